// The bytes of a saved archive are fixed: documents written by earlier versions and by the
// other platform compare equal, and the writer's reused buffers never show through.
#include "archivesample.h"
#include "document/archive/cocoaserialize.h"
#include "platform/bplistwriter.h"

#include "support/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <optional>

namespace pinloft {
namespace {

QByteArray fixture()
{
    return test::readFile(test::fixturePath(QStringLiteral("archive/document.bplist")));
}

// A property list of about size bytes, its texts made of fill.
QByteArray largeList(char fill, int size)
{
    PlistArray texts;
    for (int i = 0; i < size / 1000; ++i)
        texts.emplace_back(QString(999, QLatin1Char(fill)) + QString::number(i));
    return bplist::write(PlistValue(std::move(texts)));
}

// A document archive of n cards, each with a text and numbers of its own.
QByteArray largeArchive(int n)
{
    ItemRecords items{ItemRecord()};
    for (int i = 1; i <= n; ++i) {
        ItemRecord r;
        r.kind = QStringLiteral("text");
        r.item = QStringLiteral("見出し %1").arg(i);
        r.bkclr = 16777215 - i;
        r.x = -i;
        items.append(r);
    }
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryBoardC(items);
    return s.SaveBytes().value_or(QByteArray());
}

TEST(ArchiveBytes, SavedBytesAreUnchanged)
{
    const QByteArray expected = fixture();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(test::sampleArchive(), expected);
    // Again, in buffers that a larger save used and left behind.
    const QByteArray large = largeList('a', 3 << 20);
    EXPECT_EQ(test::sampleArchive(), expected);
    EXPECT_EQ(test::sampleArchive(), expected);
    // And with the text and number tables that a larger document archive left behind.
    const QByteArray document = largeArchive(5000);
    EXPECT_EQ(test::sampleArchive(), expected);
}

TEST(ArchiveBytes, ADocumentReadAndSavedAgainKeepsItsBytes)
{
    const QByteArray saved = fixture();
    const ArchiveRoot root = CocoaSerialize::LoadBytes(saved);
    ASSERT_TRUE(root);
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    std::array<qint64, 12> pref{};
    std::array<QString, 4> prefS;
    ItemRecords items;
    FigureRecords figures;
    GroupRecords groups;
    ASSERT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 1, pref));
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 2, prefS));
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 3, items));
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardD(root, 4, figures));
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardG(root, 5, groups));
    CocoaSerialize s;
    s.AddHeader(tag);
    s.AddArrayInteger(pref);
    s.AddArrayString(prefS);
    s.AddDictionaryBoardC(items);
    s.AddDictionaryBoardD(figures);
    s.AddDictionaryBoardG(groups);
    EXPECT_EQ(s.SaveBytes(), saved);
}

TEST(ArchiveBytes, AnOutputThatIsStillHeldIsNeverWrittenOver)
{
    const QByteArray first = largeList('a', 2 << 20);
    const QByteArray copy(first.constData(), first.size());
    const QByteArray second = largeList('b', 2 << 20);
    EXPECT_EQ(first, copy);
    EXPECT_NE(second, first);
    EXPECT_EQ(bplist::read(second).value_or(PlistValue()).array().front().toText().front(), u'b');
}

TEST(ArchiveBytes, TheFormatTagIsReadWithoutLoading)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DataFork");
    ASSERT_TRUE(test::writeFile(file, fixture()));
    QString tag;
    EXPECT_TRUE(CocoaSerialize::LoadHeaderTag(file, tag));
    EXPECT_EQ(tag, QStringLiteral("ver2"));

    for (const QByteArray &bytes : {fixture().left(fixture().size() - 40), QByteArray("not an archive")}) {
        ASSERT_TRUE(test::writeFile(file, bytes));
        const Result read = CocoaSerialize::LoadHeaderTag(file, tag);
        EXPECT_FALSE(read.message().isEmpty());
        EXPECT_EQ(tag, QString());
    }
    const Result missing = CocoaSerialize::LoadHeaderTag(dir.filePath("missing"), tag);
    EXPECT_FALSE(missing.message().isEmpty());
    EXPECT_EQ(tag, QString());
}

QByteArray headerArchive(const char *tag)
{
    CocoaSerialize s;
    s.AddHeader(QString::fromLatin1(tag));
    return s.SaveBytes().value_or(QByteArray());
}

// The binary list with the offset-table entry of every object set to at (all ones: beyond the
// file), or its trailer naming the offset table at table.
QByteArray withOffsets(QByteArray list, std::optional<quint64> at, std::optional<quint64> table = std::nullopt)
{
    uchar *trailer = reinterpret_cast<uchar *>(list.data()) + list.size() - 32;
    const int width = trailer[6];
    const quint64 count = qFromBigEndian<quint64>(trailer + 8);
    const quint64 start = qFromBigEndian<quint64>(trailer + 24);
    for (quint64 i = 0; at && i < count; ++i)
        for (int b = 0; b < width; ++b)
            list[qsizetype(start + i * width + b)] = char(*at >> (8 * (width - 1 - b)));
    if (table)
        qToBigEndian<quint64>(*table, trailer + 24);
    return list;
}

// What the kernel counts as read by this process so far (/proc/self/io's rchar).
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

TEST(ArchiveBytes, TheFormatTagOfEveryKindOfDataFile)
{
    // The first version's tag in the XML form.
    const QByteArray xml = test::readFile(test::fixturePath(QStringLiteral("archive/header-ver1.xml")));
    ASSERT_FALSE(xml.isEmpty());
    const QString damaged = QStringLiteral("データが壊れているか、この形式ではありません。");
    const QByteArray good = fixture();
    const struct {
        const char *name;
        QByteArray bytes;
        QString tag;
        QString message;
    } cases[] = {
        {"document", good, QStringLiteral("ver2"), QString()},
        {"first version", headerArchive("ver1"), QStringLiteral("ver1"), QString()},
        {"unknown tag", headerArchive("ver9"), QStringLiteral("ver9"), QString()},
        {"xml", xml, QStringLiteral("ver1"), QString()},
        {"truncated", good.left(good.size() - 40), QString(), damaged},
        {"half", good.left(good.size() / 2), QString(), damaged},
        {"offsets beyond the file", withOffsets(good, ~quint64(0)), QString(), damaged},
        {"offsets into the header", withOffsets(good, 3), QString(), damaged},
        {"offset table beyond the file", withOffsets(good, std::nullopt, quint64(good.size()) * 2), QString(),
         damaged},
        {"xml cut short", xml.left(xml.size() / 2), QString(), damaged},
        {"no archive", QByteArray("not an archive"), QString(), damaged},
        {"empty", QByteArray(), QString(), damaged},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("DataFork");
    for (const auto &c : cases) {
        ASSERT_TRUE(test::writeFile(file, c.bytes));
        QString tag = QStringLiteral("left over");
        const Result read = CocoaSerialize::LoadHeaderTag(file, tag);
        EXPECT_EQ(tag, c.tag) << c.name;
        EXPECT_EQ(read.message(), c.message) << c.name;
    }
}

// The check before an open looks at a few objects, however large the document.
TEST(ArchiveBytes, TheFormatCheckReadsOnlyTheObjectsOnItsWay)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("DataFork");
    const QByteArray large = largeArchive(30000);
    ASSERT_GT(large.size(), 1 << 20);
    ASSERT_TRUE(test::writeFile(file, large));
    QString tag;
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    EXPECT_TRUE(CocoaSerialize::LoadHeaderTag(file, tag));
    const qint64 read = bytesReadSoFar() - before;
    EXPECT_EQ(tag, QStringLiteral("ver2"));
    EXPECT_LT(read, 64 << 10);
}

} // namespace
} // namespace pinloft
