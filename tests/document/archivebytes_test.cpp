// The bytes of a saved archive are fixed: documents written by earlier versions and by the
// other platform compare equal, and the writer's reused buffers never show through.
#include "archivesample.h"
#include "document/archive/cocoaserialize.h"
#include "platform/bplistwriter.h"

#include "support/testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
} // namespace pinloft
