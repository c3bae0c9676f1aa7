#pragma once
// A small document archive that touches every kind of stored value: settings arrays with
// negative and large numbers and empty and Japanese strings; cards of every kind with styled
// text, paths and encodings; figures; groups; enough records for two-byte references.
#include "document/archive/cocoaserialize.h"

#include <array>

namespace pinloft::test {

inline QByteArray sampleArchive()
{
    std::array<qint64, 12> pref{};
    for (size_t i = 0; i < pref.size(); ++i)
        pref[i] = qint64(i) * 1000003 - 7;
    pref[3] = -1;
    std::array<QString, 4> prefS{QStringLiteral("Hiragino Kaku Gothic Pro"), QString(), QStringLiteral("未分類"),
                                 QStringLiteral("20")};
    ItemRecords items{ItemRecord()};
    static const char *const kinds[] = {"text", "pict", "textFile", "webFile", "del"};
    for (int i = 1; i <= 60; ++i) {
        ItemRecord r;
        r.kind = QString::fromLatin1(kinds[i % 5]);
        if (*r.kind == u"text" && i % 2 == 0)
            r.itemA = QByteArray("\x00\x01styled\xff", 9).repeated(i % 3 + 1);
        r.item = QStringLiteral("カード %1").arg(i % 17); // shared texts among unique ones
        if (*r.kind == u"textFile") {
            r.path = QStringLiteral("/home/user/資料/file%1.txt").arg(i);
            r.enco = QStringLiteral("auto");
        }
        r.gno = i % 4;
        r.frame = i % 3;
        r.bkclr = 16777215 - i * 4099;
        r.x = i * 97 - 500;
        r.y = qint64(i) << 30;
        r.w = 120;
        r.h = 40 + i % 3;
        if (i % 7 != 0)
            r.uflg = 0;
        r.scale = 100;
        r.selected = i % 11 == 0;
        r.locked = i % 13 == 0;
        items.append(r);
    }
    FigureRecords figures{FigureRecord()};
    for (int i = 1; i <= 8; ++i) {
        FigureRecord f;
        f.kind = QString::fromLatin1(i % 2 ? "lineTE" : "oval");
        f.gno = 1;
        f.x1 = -i;
        f.y1 = i * 70000;
        f.x2 = i + 100;
        f.y2 = i * 2 + 50;
        f.pen = 1 + i % 4;
        f.color = i * 1000;
        f.colorF = -1;
        f.selected = i == 3;
        figures.append(f);
    }
    GroupRecords groups{GroupRecord()};
    for (int g = 1; g <= 3; ++g) {
        GroupRecord group;
        group.gno = g;
        group.gnam = QStringLiteral("グループ%1").arg(g);
        group.gact = g != 2;
        groups.append(group);
    }
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(pref);
    s.AddArrayString(prefS);
    s.AddDictionaryBoardC(items);
    s.AddDictionaryBoardD(figures);
    s.AddDictionaryBoardG(groups);
    return s.SaveBytes().value_or(QByteArray());
}

} // namespace pinloft::test
