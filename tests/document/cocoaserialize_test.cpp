/*
 * Writes archives with CocoaSerialize, to bytes or to files, loads them again and checks what each
 * kind of element keeps, loses or leaves alone in its destination. AddHeader has to come first
 * because it starts the root array; the later Add calls append to it, and the Restore calls name
 * an element by its position, the header being 0. Record lists have a first slot that is not
 * stored, so most comparisons start at index 1. A failed load gives a null root, which is why the
 * tests assert the root before they restore from it.
 */
#include "document/archive/cocoaserialize.h"
#include "platform/bplistreader.h"
#include "platform/extattr.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

using namespace pinloft;

namespace {

// The checks here are EXPECT because an ASSERT can't be used in a function that returns a value.
// When saving fails the result is null, and the caller's own ASSERT on the root ends the test.
ArchiveRoot roundTrip(const CocoaSerialize &s)
{
    const std::optional<QByteArray> bytes = s.SaveBytes();
    EXPECT_TRUE(bytes);
    return bytes ? CocoaSerialize::LoadBytes(*bytes) : nullptr;
}

// A card with both styled and plain text. Only the styled bytes are stored, so a test that
// compares a restored card first resets item in its expected copy. An empty text still gives itemA
// the 16 bytes of its prefix.
ItemRecord textCard(qint64 x, const char *text)
{
    ItemRecord r;
    r.kind = QStringLiteral("text");
    r.itemA = QByteArray("bplist00 styled ") + text;
    r.item = QString::fromUtf8(text);
    r.gno = 0;
    r.frame = 1;
    r.bkclr = 16777215;
    r.x = x;
    r.y = -15;
    r.w = 120;
    r.h = 40;
    r.uflg = 0;
    r.selected = true;
    r.locked = false;
    return r;
}

// A card without styled text, so its item is stored and comes back. The position, size and flags
// stay unset, which lets the comparisons notice a restore that invents values for them.
ItemRecord linkCard(const char *kind, const char *path)
{
    ItemRecord r;
    r.kind = QString::fromLatin1(kind);
    r.item = QStringLiteral("見出し");
    r.path = QString::fromUtf8(path);
    r.enco = QStringLiteral("auto");
    r.scale = 100;
    return r;
}

// Only the kind is set: a restored deleted card equals this one only if no other field came back
// with it.
ItemRecord deleted()
{
    ItemRecord r;
    r.kind = QStringLiteral("del");
    return r;
}

} // namespace

TEST(CocoaSerialize, IntegersKeepTheirLow32Bits)
{
    // The archive holds the low 32 bits as an unsigned number and the restore reads them as
    // signed. So -100 is stored as 4294967296 - 100 = 4294967196 and comes back as -100, while
    // 2147483648 is stored unchanged but comes back negative, and 4294967296 has nothing left but
    // 0.
    const struct {
        qint64 value;
        qint64 stored;
        qint64 restored;
    } cases[] = {
        {0, 0, 0},
        {2147483647, 2147483647, 2147483647},
        {-1, 4294967295, -1},
        {-100, 4294967196, -100},
        {2147483648, 2147483648, -2147483648},
        {4294967296, 0, 0},
        {-2147483648, 2147483648, -2147483648},
    };
    std::vector<qint64> values;
    for (const auto &c : cases)
        values.push_back(c.value);
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(values);
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);
    // Starts at 7, which is none of the expected results, so an element that the restore skipped
    // would show.
    std::vector<qint64> restored(values.size(), 7);
    ASSERT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 1, restored));
    for (size_t i = 0; i < values.size(); ++i) {
        // The stored number is checked apart from the restored one; a pair of matching mistakes in
        // writing and reading would otherwise cancel out.
        EXPECT_EQ(archiveElement(root, 1).at(qsizetype(i)).toInteger(), cases[i].stored) << cases[i].value;
        EXPECT_EQ(restored[i], cases[i].restored) << cases[i].value;
    }
}

TEST(CocoaSerialize, IntegerArraysKeepTheDestinationSize)
{
    // Element 0 holds 80, the number of values after it, and element i holds i * 10, so each value
    // tells which position it came from.
    std::array<qint64, 81> pPref{};
    pPref[0] = 80;
    for (int i = 1; i <= 80; ++i)
        pPref[size_t(i)] = i * 10;
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(pPref);
    s.AddArrayInteger(std::span<const qint64>());
    s.AddArrayInteger(std::array<qint64, 3>{2, 5, 6});
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(archiveElement(root, 1).count(), 81);
    EXPECT_EQ(archiveElement(root, 1).at(0).toInteger(), 80);
    EXPECT_EQ(archiveElement(root, 2).count(), 0);

    // Longer archive: the first 21 numbers fill the 21 elements.
    std::array<qint64, 21> shorter{};
    // The destination decides how much is taken: of the 81 archived numbers the last one to arrive
    // is number 20, which is 20 * 10 = 200.
    ASSERT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 1, shorter));
    EXPECT_EQ(shorter[0], 80);
    EXPECT_EQ(shorter[20], 200);

    // Shorter archive (an older or damaged file): the rest keeps its defaults.
    QList<qint64> model(21, -7);
    // Element 3 holds just 2, 5 and 6, so model[2] becomes 6 and everything from model[3] on keeps
    // its -7.
    ASSERT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 3, model));
    EXPECT_EQ(model.size(), 21);
    EXPECT_EQ(model[2], 6);
    EXPECT_EQ(model[3], -7);
    EXPECT_EQ(model[20], -7);

    // No such element, or not an array: nothing changes.
    EXPECT_FALSE(CocoaSerialize::RestoreArrayInteger(root, 9, model));
    EXPECT_FALSE(CocoaSerialize::RestoreArrayInteger(root, -1, model));
    EXPECT_EQ(model[0], 2);
}

TEST(CocoaSerialize, StringArrays)
{
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver1"));
    s.AddArrayString(QStringList{QStringLiteral("2"), QString(), QStringLiteral("ヒラギノ角ゴ")});
    s.AddArrayString(QStringList());
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);

    // A list takes the archived size.
    QStringList fonts(20, QStringLiteral("old"));
    // The list starts with 20 strings and ends with 3, so none of the old ones may remain.
    // Restoring the empty array below must likewise clear it and still report success.
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 1, fonts));
    // The null string saved in the middle is compared with an empty one. Qt treats the two as
    // equal, so this doesn't settle which of them comes back.
    EXPECT_EQ(fonts, (QStringList{QStringLiteral("2"), QStringLiteral(""), QStringLiteral("ヒラギノ角ゴ")}));
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 2, fonts));
    EXPECT_TRUE(fonts.isEmpty());

    // Settings keep the model's size: missing strings keep their defaults.
    std::array<QString, 11> pPrefS;
    pPrefS.fill(QStringLiteral("default"));
    // The same element as above, now into a fixed array: strings 0 to 2 are replaced and 3 to 10
    // keep their default.
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 1, pPrefS));
    EXPECT_EQ(pPrefS[2], QStringLiteral("ヒラギノ角ゴ"));
    EXPECT_EQ(pPrefS[3], QStringLiteral("default"));
    EXPECT_EQ(pPrefS[10], QStringLiteral("default"));
}

TEST(CocoaSerialize, HeaderAndCallingOrder)
{
    CocoaSerialize s;
    s.AddArrayString(QStringList{QStringLiteral("lost")}); // before AddHeader: nothing to append to
    EXPECT_FALSE(s.OutAry.has_value());
    EXPECT_FALSE(s.SaveBytes());
    s.AddHeader(QStringLiteral("ver1"));
    s.AddArrayString(QStringList{QStringLiteral("dropped")});
    // A second AddHeader starts the root array over, so the ver1 header and the dropped strings
    // go. That leaves the new header and one array, the count of 2 checked below.
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayString(QStringList{QStringLiteral("kept")});
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->root().count(), 2);
    QString tag = QStringLiteral("unchanged");
    CocoaSerialize::RestoreHeader(root, 0, tag);
    EXPECT_EQ(tag, QStringLiteral("ver2"));
    EXPECT_EQ(archiveElement(root, 1).at(0).toText(), QStringLiteral("kept"));

    // A null root is accepted and clears the tag. Callers can thus restore the header straight
    // after a failed load without seeing the tag of an earlier document.
    CocoaSerialize::RestoreHeader(nullptr, 0, tag);
    EXPECT_EQ(tag, QString());
}

// Saves every kind of element in one archive, restores it into a destination prepared like a new
// document and compares field by field. The positions given to the Restore calls, 0 to 7, must
// follow the order of the Add calls.
TEST(CocoaSerialize, WholeDocumentThroughBytes)
{
    std::array<qint64, 81> pPref{};
    std::array<qint64, 21> pPref2{};
    std::array<QString, 11> pPrefS;
    std::array<QString, 21> pPrefS2;
    for (size_t i = 0; i < pPref.size(); ++i)
        pPref[i] = qint64(i) * 3 - 1;
    // Set after the loop, which would otherwise leave -1 here. That loop value, i * 3 - 1, still
    // puts a negative number at index 0 only until this line; the negative case is kept by
    // pPref2[5].
    pPref[0] = 80;
    pPref2[0] = 20;
    pPref2[5] = -1;
    pPrefS[0] = QStringLiteral("10");
    pPrefS[1] = QStringLiteral("Osaka");
    pPrefS2[0] = QStringLiteral("20");
    pPrefS2[20] = QStringLiteral("最後");

    // Slot 0 is a placeholder that isn't stored. The five cards appended after it therefore come
    // back at indices 1 to 5, and the restored list has 6 records.
    ItemRecords items(1);
    items.append(textCard(10, "abc"));
    items.append(deleted());
    items.append(linkCard("textFile", "/home/u/メモ.txt"));
    items.append(deleted());
    ItemRecord effects = textCard(-40, "\tTAB\nline");
    // The effect, its string, the style and the picture are kept in memory only. They are set here
    // so that the check after the restore can show that none of them was archived.
    effects.setEffect(true);
    effects.setEffStr(QStringLiteral("shadow"));
    effects.setStyle(QByteArray("runs"));
    effects.setPict(QImage(2, 2, QImage::Format_RGB32));
    items.append(effects);

    FigureRecords figures(1);
    FigureRecord line;
    line.kind = QStringLiteral("lineTB");
    line.gno = 2;
    line.x1 = -40;
    line.y1 = 0;
    line.x2 = 300;
    line.y2 = 20;
    line.pen = 2;
    line.color = 0xFF0000;
    line.colorF = -1;
    line.selected = false;
    figures.append(line);
    FigureRecord gone;
    gone.kind = QStringLiteral("del");
    gone.gno = 0;
    figures.append(gone);
    FigureRecord rect = line;
    rect.kind = QStringLiteral("rect");
    // Unset rather than false: the archive has to tell a missing flag from a false one, and the
    // line above carries the false one.
    rect.selected.reset();
    figures.append(rect);

    GroupRecords groups(1);
    groups[0].gno = 0;
    // A name other than the destination's, so a group 0 that was archived or restored by mistake
    // would replace the destination's name and be noticed.
    groups[0].gnam = QStringLiteral("renamed group 0, not stored");
    for (int g = 1; g <= 2; ++g) {
        GroupRecord group;
        group.gno = g;
        group.gnam = QStringLiteral("グループ%1").arg(g);
        group.gact = g == 1;
        groups.append(group);
    }

    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(pPref);
    s.AddArrayInteger(pPref2);
    s.AddArrayString(pPrefS);
    s.AddArrayString(pPrefS2);
    s.AddDictionaryBoardC(items);
    s.AddDictionaryBoardD(figures);
    s.AddDictionaryBoardG(groups);
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->root().count(), 8);

    // A fresh document: set-up made group 0 and the empty record slots.
    std::array<qint64, 81> pPrefIn{};
    std::array<qint64, 21> pPref2In{};
    std::array<QString, 11> pPrefSIn;
    std::array<QString, 21> pPrefS2In;
    ItemRecords itemsIn(1);
    FigureRecords figuresIn(1);
    GroupRecords groupsIn(1);
    groupsIn[0].gno = 0;
    groupsIn[0].gnam = QStringLiteral("未分類");
    groupsIn[0].gact = true;
    // Copied before the restore, since the same list is the destination and its first group has to
    // be compared with what it was.
    const GroupRecord group0 = groupsIn[0];
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    EXPECT_EQ(tag, QStringLiteral("ver2"));
    EXPECT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 1, pPrefIn));
    EXPECT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 2, pPref2In));
    EXPECT_TRUE(CocoaSerialize::RestoreArrayString(root, 3, pPrefSIn));
    EXPECT_TRUE(CocoaSerialize::RestoreArrayString(root, 4, pPrefS2In));
    EXPECT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 5, itemsIn));
    EXPECT_TRUE(CocoaSerialize::RestoreDictionaryBoardD(root, 6, figuresIn));
    EXPECT_TRUE(CocoaSerialize::RestoreDictionaryBoardG(root, 7, groupsIn));

    EXPECT_EQ(pPrefIn, pPref);
    EXPECT_EQ(pPref2In, pPref2);
    EXPECT_EQ(pPrefSIn[1], QStringLiteral("Osaka"));
    EXPECT_EQ(pPrefSIn[2], QStringLiteral(""));
    EXPECT_EQ(pPrefS2In, pPrefS2);

    // Items keep their numbers and kinds; text cards lose their plain text, and nothing
    // kept only in memory comes back.
    ASSERT_EQ(itemsIn.size(), 6);
    ItemRecord expected1 = items[1];
    // The card has styled text, so its plain text isn't stored. The file card at index 3 has none
    // and is compared whole.
    expected1.item.reset();
    EXPECT_EQ(itemsIn[1], expected1);
    EXPECT_EQ(itemsIn[2], deleted());
    EXPECT_EQ(itemsIn[3], items[3]);
    EXPECT_EQ(itemsIn[4], deleted());
    EXPECT_EQ(itemsIn[5].itemA, effects.itemA);
    EXPECT_EQ(itemsIn[5].x, -40);
    EXPECT_FALSE(itemsIn[5].item || itemsIn[5].effect() || itemsIn[5].effStr() || itemsIn[5].style() || itemsIn[5].pict());

    ASSERT_EQ(figuresIn.size(), 4);
    EXPECT_EQ(figuresIn[1], line);
    EXPECT_EQ(figuresIn[2], gone);
    EXPECT_EQ(figuresIn[3], rect);
    EXPECT_FALSE(figuresIn[3].selected.has_value());

    ASSERT_EQ(groupsIn.size(), 3);
    EXPECT_EQ(groupsIn[0], group0);
    EXPECT_EQ(groupsIn[1], groups[1]);
    EXPECT_EQ(groupsIn[2], groups[2]);
}

// Records enough to be filled by several threads, each a stretch of its own, come whole and
// in order: the first and last of every stretch too, and records that the destination held
// before, which start empty rather than keep their old fields, whether the destination has
// room for them all already or not, holds more than the archive or shares its records with
// another list, which keeps them. The destination's first record stays as it was.
TEST(CocoaSerialize, ManyRecordsComeWholeAndInOrder)
{
    ItemRecords items{ItemRecord()};
    for (int i = 0; i < 70001; ++i) {
        // Every fourth record is a file card, whose item is stored, among text cards, whose item
        // is not. The y values repeat in threes while x differs on each text card, so records that
        // changed places would be noticed.
        ItemRecord r = i % 4 ? textCard(i, QByteArray::number(i).constData()) : linkCard("textFile", "/共有/a");
        r.y = i / 3;
        items.append(r);
    }
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryBoardC(items);
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);

    const ItemRecord first = linkCard("pict", "/最初");
    // An archive of 70001 records and the destination's first one need room for 70002. The 80000
    // held records show that a longer list is cut to the archive's length rather than left with
    // old cards at its end.
    const struct {
        const char *name;
        qsizetype held; // records the destination holds after its first
        qsizetype room; // records it has room for
        bool shared;
    } cases[] = {
        {"a few held", 100, 0, false},
        {"room for all", 100, 70002, false},
        {"more held than archived", 80000, 0, false},
        {"shared with another list", 100, 70002, true},
        {"shared, without room", 100, 0, true},
    };
    for (const auto &c : cases) {
        ItemRecords restored{first};
        // Room is reserved before the old records are appended and before the list is copied, so
        // that each case reaches the restore in the state its name gives.
        restored.reserve(c.room);
        for (qsizetype i = 0; i < c.held; ++i)
            restored.append(linkCard("webFile", "http://old"));
        // Taken last, after the list is filled, so the two still share their records when the
        // restore starts to write.
        const ItemRecords other = c.shared ? restored : ItemRecords();
        ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, restored)) << c.name;
        ASSERT_EQ(restored.size(), items.size()) << c.name;
        EXPECT_EQ(restored[0], first) << c.name;
        for (qsizetype i = 1; i < items.size(); ++i) {
            ItemRecord expected = items[i];
            if (expected.itemA)
                expected.item.reset(); // stored as styled text only
            // ASSERT ends the test at the first wrong record, where EXPECT could print tens of
            // thousands of failures.
            ASSERT_EQ(restored[i], expected) << c.name << " " << i;
        }
        if (c.shared) {
            ASSERT_EQ(other.size(), c.held + 1) << c.name;
            EXPECT_EQ(other[0], first) << c.name;
            EXPECT_EQ(other.last(), linkCard("webFile", "http://old")) << c.name;
        }
    }
}

// A template is a document without cards, figures or groups: the placeholder slot alone gives an
// array of no elements. The eight elements must all be there even so, because the restores go by
// position.
TEST(CocoaSerialize, TemplateHasEmptyRecordArrays)
{
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    // The braces set the first number to 80 and the rest to zero, so the array still has all its
    // 81 elements.
    s.AddArrayInteger(std::array<qint64, 81>{80});
    s.AddArrayInteger(std::array<qint64, 21>{20});
    s.AddArrayString(std::array<QString, 11>{});
    s.AddArrayString(std::array<QString, 21>{});
    s.AddDictionaryBoardC(ItemRecords(1));
    s.AddDictionaryBoardD(FigureRecords(1));
    s.AddDictionaryBoardG(GroupRecords(1));
    const ArchiveRoot root = roundTrip(s);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->root().count(), 8);
    for (int i = 5; i <= 7; ++i)
        EXPECT_EQ(archiveElement(root, i).count(), 0) << i;

    // Empty record arrays leave the destination as it was.
    ItemRecords items(3);
    items[2].kind = QStringLiteral("text");
    // An empty array counts as success but doesn't shorten the list, unlike an archive with
    // records, which sets the destination's length.
    EXPECT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 5, items));
    EXPECT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].kind, QStringLiteral("text"));
}

TEST(CocoaSerialize, SaveAndLoadFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DataFork"));
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayString(QStringList{QStringLiteral("a")});
    const Result saved = s.SaveData(path, true, QDateTime(QDate(2010, 3, 1), QTime(9, 5, 7)));
    ASSERT_TRUE(saved) << saved.message().toStdString();

    ArchiveRoot root;
    EXPECT_TRUE(CocoaSerialize::LoadData(path, root));
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    EXPECT_EQ(tag, QStringLiteral("ver2"));

    // A second save writes the same root array again.
    ASSERT_TRUE(s.SaveData(path, false, std::nullopt));
    EXPECT_TRUE(CocoaSerialize::LoadData(path));

    // root still holds the archive loaded above. The failed load has to clear it, or the caller
    // would go on with the previous document, and the header restored from it then empties the
    // tag.
    const Result missing = CocoaSerialize::LoadData(dir.filePath(QStringLiteral("missing")), root);
    EXPECT_FALSE(root);
    EXPECT_EQ(missing.message(), QStringLiteral("ファイルがありません。"));
    CocoaSerialize::RestoreHeader(root, 0, tag);
    EXPECT_EQ(tag, QString());

    // A failed write is reported and leaves nothing behind.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/DataFork"));
    const Result refused = s.SaveData(unwritable, false, std::nullopt);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.message().isEmpty());
    EXPECT_FALSE(QFile::exists(unwritable));
    // Without AddHeader there is no root array to write, so the save is refused. It must be
    // refused before the existing file is touched, which the load below confirms.
    CocoaSerialize empty;
    EXPECT_FALSE(empty.SaveData(path, false, std::nullopt));
    EXPECT_TRUE(CocoaSerialize::LoadData(path)); // the earlier file is still there
}

TEST(CocoaSerialize, SaveKeepsTheHiddenExtensionAndFinderInfo)
{
    // Made in the home folder because the file system of the usual temporary folder may not keep
    // user extended attributes.
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/archiveXXXXXX"));
    const QString path = dir.filePath(QStringLiteral("DataFork"));
    // The file has to exist with its Finder info before the save, as the test is about carrying
    // that info over to the newly written data.
    ASSERT_TRUE(test::writeFile(path, "old"));
    QByteArray info(32, '\0');
    info.replace(0, 8, "PnldPnlt");
    if (!extattr::write(path, extattr::kFinderInfo, info))
        GTEST_SKIP() << "no user extended attributes on this file system";
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    ASSERT_TRUE(s.SaveData(path, true, std::nullopt));
    QByteArray now = extattr::read(path, extattr::kFinderInfo).value_or(QByteArray());
    ASSERT_EQ(now.size(), 32);
    EXPECT_EQ(now.left(8), QByteArray("PnldPnlt"));
    // The second argument of SaveData sets bit 0x10 of byte 9 when true and clears it when false.
    // The eight code bytes at the front must survive both saves.
    EXPECT_EQ(uchar(now[9]) & 0x10, 0x10);
    ASSERT_TRUE(s.SaveData(path, false, std::nullopt));
    now = extattr::read(path, extattr::kFinderInfo).value_or(QByteArray());
    EXPECT_EQ(now.left(8), QByteArray("PnldPnlt"));
    EXPECT_EQ(uchar(now[9]) & 0x10, 0);
}

TEST(CocoaSerialize, UnreadableFilesLoadAsNothing)
{
    QTemporaryDir dir;
    CocoaSerialize good;
    good.AddHeader(QStringLiteral("ver2"));
    good.AddArrayInteger(std::array<qint64, 3>{2, 1, 1});
    const QByteArray bytes = *good.SaveBytes();
    // The damage differs in how far a reader gets. Losing 10 bytes cuts into the 32-byte trailer
    // that ends a binary property list; the middle cut puts the whole trailer back after half of
    // the data, so its offsets no longer fit; and the root that is no array is a sound archive of
    // the wrong shape.
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"empty file", QByteArray()},
        {"text file", QByteArray("ver2\nnot an archive\n")},
        {"truncated archive", bytes.left(bytes.size() - 10)},
        {"cut in the middle", bytes.left(bytes.size() / 2) + bytes.right(32)},
        {"root that is no array", *keyedarchive::write(PlistValue(QStringLiteral("ver2")))},
        {"plain property list", QByteArray("bplist00") + bytes.mid(8, 4)},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(test::writeFile(path, c.data));
        ArchiveRoot root;
        const Result read = CocoaSerialize::LoadData(path, root);
        EXPECT_FALSE(root) << c.name;
        // All the cases give the one message for damaged data, which differs from that for a
        // missing file.
        EXPECT_EQ(read.message(), QStringLiteral("データが壊れているか、この形式ではありません。")) << c.name;
        QString tag = QStringLiteral("x");
        CocoaSerialize::RestoreHeader(root, 0, tag);
        EXPECT_EQ(tag, QString()) << c.name;
    }
}

// The records of a large document come whole from its file, read by several threads: texts
// of their own on every page, and texts that the first records hold and later ones share.
TEST(CocoaSerialize, ALargeDataFileGivesEveryRecordAsSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DataFork"));
    ItemRecords items{ItemRecord()};
    for (int i = 0; i < 12000; ++i) {
        // About 20 MB in all.
        ItemRecord r = textCard(i, QByteArray::number(i * 7919).repeated(220).constData());
        // Every third card is a picture that also has styled text. Its item is lost as well, so it
        // is the presence of itemA and not the kind that decides this.
        r.kind = QString::fromLatin1(i % 3 ? "text" : "pict");
        // Five paths serve all the cards, so later records refer to strings that the first ones
        // brought into the archive.
        r.path = QStringLiteral("/共有/%1").arg(i % 5);
        items.append(r);
    }
    FigureRecords figures{FigureRecord()};
    FigureRecord figure;
    figure.kind = QStringLiteral("rect");
    figure.x1 = 3;
    figures.append(figure);
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryBoardC(items);
    s.AddDictionaryBoardD(figures);
    ASSERT_TRUE(s.SaveData(path, false, std::nullopt));

    const ArchiveRoot root = CocoaSerialize::LoadData(path);
    ASSERT_TRUE(root);
    ItemRecords restored{ItemRecord()};
    FigureRecords restoredFigures{FigureRecord()};
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, restored));
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardD(root, 2, restoredFigures));
    ASSERT_EQ(restored.size(), items.size());
    for (qsizetype i = 1; i < items.size(); ++i) {
        ItemRecord expected = items[i];
        expected.item.reset(); // stored as styled text only
        ASSERT_EQ(restored[i], expected) << i;
    }
    EXPECT_EQ(restoredFigures, figures);
    // Read again from the start, the first records are still there.
    ItemRecords again{ItemRecord()};
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, again));
    EXPECT_EQ(again, restored);
    EXPECT_FALSE(root->exhausted());
}

// The archive holds the file's bytes as they were when it was opened: a file that another
// program shortens or rewrites in place afterwards changes nothing of what is read from it,
// small or large.
TEST(CocoaSerialize, ADataFileChangedAfterItWasOpenedGivesTheRecordsAsOpened)
{
    // The styled texts take at most 400 * 76 bytes, about 30 KB, in the first case and 4000 * 416
    // bytes, about 1.7 MB, in the second.
    const struct {
        int cards;
        int repeats;
    } cases[] = {{400, 20}, {4000, 100}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DataFork"));
        ItemRecords items{ItemRecord()};
        for (int i = 0; i < c.cards; ++i) // texts of their own, spread over the file's pages
            items.append(textCard(i, QByteArray::number(i).repeated(c.repeats).constData()));
        CocoaSerialize s;
        s.AddHeader(QStringLiteral("ver2"));
        s.AddDictionaryBoardC(items);
        ASSERT_TRUE(s.SaveData(path, false, std::nullopt));

        ArchiveRoot root;
        ASSERT_TRUE(CocoaSerialize::LoadData(path, root)) << c.cards;
        const qint64 size = QFileInfo(path).size();
        {
            // Opened without truncating, so the same file is overwritten at its old length. The
            // inner block closes it and so flushes the writes before anything is restored;
            // otherwise the old bytes could still be on disk.
            QFile inPlace(path);
            ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
            ASSERT_EQ(inPlace.write(QByteArray(size, 'z')), size);
        }
        ItemRecords restored{ItemRecord()};
        ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, restored));
        ASSERT_EQ(restored.size(), items.size());
        for (qsizetype i = 1; i < items.size(); ++i)
            EXPECT_EQ(restored[i].itemA, items[i].itemA) << c.cards << " " << i;
        // A reader that had merely mapped the file would now fault on the pages beyond byte 100,
        // and one that read on demand would come up short.
        ASSERT_TRUE(QFile::resize(path, 100));
        ItemRecords again{ItemRecord()};
        ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, again));
        EXPECT_EQ(again, restored) << c.cards;
        EXPECT_FALSE(root->exhausted());

        // Shortened before it is read, the file is no archive at all.
        ArchiveRoot shortened;
        // A new load sees the file as it is now, 100 bytes of z, while the archive opened earlier
        // goes on giving its records.
        const Result read = CocoaSerialize::LoadData(path, shortened);
        EXPECT_FALSE(read);
        EXPECT_FALSE(shortened);
        EXPECT_FALSE(read.message().isEmpty());
    }
}

// Styled texts are kept as parts of the archive's store of bytes rather than copied each:
// they stay whole once the archive is gone, and a change to one, even by the last part that
// holds the store, leaves the others as they were.
TEST(CocoaSerialize, StyledTextsOutliveTheArchiveAndEachChangesAlone)
{
    ItemRecords items{ItemRecord()};
    // The empty text still has the prefix bytes, so it makes a short part between two others. The
    // four cards come back at indices 1 to 4.
    for (const char *text : {"first", "", "second", "third"})
        items.append(textCard(1, text));
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryBoardC(items);
    ItemRecords restored{ItemRecord()};
    {
        // The root lives only inside this block. The comparisons after it therefore read texts
        // whose archive has already been let go.
        const ArchiveRoot root = roundTrip(s);
        ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, restored));
    }
    ASSERT_EQ(restored.size(), items.size());
    for (qsizetype i = 1; i < items.size(); ++i)
        EXPECT_EQ(restored[i].itemA, items[i].itemA) << i;

    // A QByteArray copy shares its bytes until one side is changed. Both kinds of change are
    // tried: one in place, and one that grows the text and, written into the shared store, would
    // run over the part that follows.
    QByteArray changed = *restored[1].itemA;
    changed[0] = 'X';
    changed.append("appended");
    EXPECT_EQ(*restored[1].itemA, *items[1].itemA);
    EXPECT_EQ(*restored[3].itemA, *items[3].itemA);

    // Held alone, the last card's text, which ends the store, grows past it.
    QByteArray last = *restored[4].itemA;
    // Cleared after the copy is taken, which leaves last as the one remaining holder. An append
    // that trusted this and wrote in place would pass the end of the store, so it has to move to a
    // larger buffer first.
    restored.clear();
    last.append(QByteArray(4096, 'y'));
    EXPECT_EQ(last, *items[4].itemA + QByteArray(4096, 'y'));
}
