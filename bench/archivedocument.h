/*
 * Builds a document from formulas alone, so equal counts give equal content, packs it into an
 * archive and unpacks it again. makeDocument fills the value that save writes as a header and
 * seven sections. The load that takes bytes parses them into an ArchiveRoot and hands it to the
 * other load, which fetches each section by its position. Saving and loading therefore share one
 * fixed order: a section added or moved in one must be matched in the other.
 */
#pragma once
// The document that the archive benchmarks save and load: settings arrays, item, figure and
// group records of a realistic mix, in the layout of a document's data file.
#include "document/archive/cocoaserialize.h"

#include <array>

namespace pinloft::benchdoc {

struct Document {
    std::array<qint64, 81> pPref{};
    std::array<qint64, 21> pPref2{};
    std::array<QString, 11> pPrefS;
    std::array<QString, 21> pPrefS2;
    // Each of the three lists starts with a blank record at index 0, so the real records are
    // counted from 1.
    ItemRecords items{ItemRecord()};
    FigureRecords figures{FigureRecord()};
    GroupRecords groups{GroupRecord()};
};

inline Document makeDocument(int itemCount, int figureCount)
{
    Document d;
    for (size_t i = 0; i < d.pPref.size(); ++i)
        d.pPref[i] = qint64(i) * 37 - 5;
    d.pPrefS.fill(QStringLiteral("Hiragino Kaku Gothic Pro"));
    static const char *const kinds[] = {"text", "text", "text", "pict", "textFile", "webFile", "del"};
    for (int i = 1; i <= itemCount; ++i) {
        ItemRecord r;
        // Three of every seven cards are text. Card 4 takes kinds[4], textFile, so it gets a
        // title, a path and an encoding, and lies at x 148, y 364 with a size of 124 by 44.
        r.kind = QString::fromLatin1(kinds[i % 7]);
        if (*r.kind == u"text")
            r.itemA = QByteArray(400, char('a' + i % 26)); // an attributed-string archive
        else
            r.item = QStringLiteral("カード %1 の見出し").arg(i);
        if (*r.kind == u"textFile" || *r.kind == u"webFile") {
            r.path = QStringLiteral("/home/user/資料/file%1.txt").arg(i);
            r.enco = QStringLiteral("auto");
        }
        r.gno = i % 5;
        r.frame = i % 3;
        r.bkclr = 16777215 - i;
        r.x = (i * 37) % 4000;
        r.y = (i * 91) % 3000;
        r.w = 120 + i % 50;
        r.h = 40 + i % 30;
        r.uflg = 0;
        r.scale = 100;
        r.selected = i % 11 == 0;
        r.locked = false;
        d.items.append(r);
    }
    for (int i = 1; i <= figureCount; ++i) {
        FigureRecord f;
        f.kind = QStringLiteral("lineTE");
        f.gno = 0;
        f.x1 = i;
        f.y1 = i * 2;
        f.x2 = i + 100;
        f.y2 = i * 2 + 50;
        f.pen = 1 + i % 4;
        f.color = i * 1000;
        f.colorF = -1;
        f.selected = false;
        d.figures.append(f);
    }
    for (int g = 1; g <= 10; ++g) {
        GroupRecord group;
        group.gno = g;
        group.gnam = QStringLiteral("グループ%1").arg(g);
        group.gact = true;
        d.groups.append(group);
    }
    return d;
}

inline QByteArray save(const Document &d)
{
    CocoaSerialize s;
    // The order of these calls sets the positions that load asks for: header 0, integer arrays 1
    // and 2, string arrays 3 and 4, items 5, figures 6, groups 7.
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(d.pPref);
    s.AddArrayInteger(d.pPref2);
    s.AddArrayString(d.pPrefS);
    s.AddArrayString(d.pPrefS2);
    s.AddDictionaryBoardC(d.items);
    s.AddDictionaryBoardD(d.figures);
    s.AddDictionaryBoardG(d.groups);
    return *s.SaveBytes();
}

// The document in an archive (null when it could not be read); false when it is none.
inline bool load(const ArchiveRoot &root, Document &d)
{
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    // Tested before anything is written to d, so a refused archive leaves the caller's document as
    // it was.
    if (tag != u"ver2")
        return false;
    CocoaSerialize::RestoreArrayInteger(root, 1, d.pPref);
    CocoaSerialize::RestoreArrayInteger(root, 2, d.pPref2);
    CocoaSerialize::RestoreArrayString(root, 3, d.pPrefS);
    CocoaSerialize::RestoreArrayString(root, 4, d.pPrefS2);
    CocoaSerialize::RestoreDictionaryBoardC(root, 5, d.items);
    CocoaSerialize::RestoreDictionaryBoardD(root, 6, d.figures);
    CocoaSerialize::RestoreDictionaryBoardG(root, 7, d.groups);
    return true;
}

inline bool load(const QByteArray &bytes, Document &d)
{
    return load(CocoaSerialize::LoadBytes(bytes), d);
}

} // namespace pinloft::benchdoc
