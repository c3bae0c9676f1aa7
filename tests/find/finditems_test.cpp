#include "findfixture.h"

#include "../common/xattrprobe.h"
#include "document/archive/cocoaserialize.h"
#include "find/finditems.h"
#include "find/findprefilter.h"
#include "find/findsearch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace pinloft;

namespace {

struct FindReaders : ::testing::Test {
    QString path(const QString &name) const { return dir.filePath(name); }
    // kind:text of each item read, "-" for an item without text.
    static QStringList summary(const FindDocument &doc)
    {
        QStringList out;
        for (qint64 n = 1; n <= doc.pCIcnt; ++n)
            out << doc.pCItem[n].kind + u':' + doc.pCItem[n].text;
        return out;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FindReaders, CurrentFormatKeepsItemNumbersAndReadsStyledAndPlainText)
{
    ASSERT_TRUE(test::makeCurrentDocument(path("A.pnlds"), {"text:りんご", "del", "plain:Apple", "link:りんご", "pict"}));
    FindDocument doc;
    ASSERT_EQ(FindContent2(path("A.pnlds"), doc), FindReadStatus::Read);
    EXPECT_EQ(summary(doc), (QStringList{"text:りんご", "del:", "text:Apple", "textFile:", "pict:"}));
    EXPECT_EQ(gFindItemText(doc, 3), QStringLiteral("Apple"));
    EXPECT_EQ(gFindItemText(doc, 4), std::nullopt); // a link card has no text to search
    EXPECT_EQ(gFindItemText(doc, 6), std::nullopt);

    // A document without items right after one with items: nothing of the earlier is left.
    ASSERT_TRUE(test::makeCurrentDocument(path("Empty.pnlds"), {}));
    ASSERT_EQ(FindContent2(path("Empty.pnlds"), doc), FindReadStatus::Read);
    EXPECT_EQ(doc.pCIcnt, 0);
    EXPECT_EQ(doc.pCItem.size(), 1);
}

TEST_F(FindReaders, APackageIsReadAlikeByItsPathAndAsAClassifiedFile)
{
    // The data file under "DataFork", under the package's own name, or the package a plain
    // file: read by path as the opener's classification of the same file reads it, also by a
    // reader that keeps one buffer for all (the larger document first, so that a smaller one
    // read after it shows whether anything of it is left).
    ASSERT_TRUE(test::makeCurrentDocument(path("Large.pnlds"), QStringList(200, "text:みかん")));
    ASSERT_TRUE(test::makeCurrentDocument(path("Fork.pnlds"), {"text:りんご", "plain:Apple"}));
    ASSERT_TRUE(QDir().mkpath(path("Named.pnlds")));
    ASSERT_TRUE(QFile::copy(path("Fork.pnlds/DataFork"), path("Named.pnlds/Named")));
    ASSERT_TRUE(QFile::copy(path("Fork.pnlds/DataFork"), path("Flat.pnlds")));
    ASSERT_TRUE(QDir().mkpath(path("Linked.pnlds")));
    ASSERT_TRUE(QFile::link(path("Fork.pnlds/DataFork"), path("Linked.pnlds/DataFork")));
    ASSERT_TRUE(test::makeContainerPackage(path("Old.PNLD"), {"text:Banana"}));
    QByteArray scratch;
    for (const char *name :
         {"Large.pnlds", "Fork.pnlds", "Named.pnlds", "Flat.pnlds", "Linked.pnlds", "Old.PNLD", "Missing.pnlds"}) {
        FindDocument byPath;
        FindDocument byKind;
        FindDocument byReader;
        EXPECT_EQ(FindContent2(path(name), byPath), FindContent2(DocumentFile::of(path(name)), byKind)) << name;
        EXPECT_EQ(FindContent2(path(name), byReader, nullptr, nullptr, &scratch), FindReadStatus::Read) << name;
        EXPECT_EQ(summary(byPath), summary(byKind)) << name;
        EXPECT_EQ(summary(byReader), summary(byKind)) << name;
        EXPECT_EQ(byPath.pCIcnt == 0, qstrcmp(name, "Missing.pnlds") == 0) << name;
    }
}

TEST_F(FindReaders, APrefilteredReadKeepsEveryCardThatCanMatch)
{
    // Cards whose styled text cannot hold the words are left undecoded; the search over
    // what is read must find exactly what it finds in the whole document.
    const QStringList cards{"text:りんごとみかん", "text:りんごだけ", "plain:みかん and りんご", "text:APPLE pie",
                            "text:<plist>apple</plist>", QStringLiteral("text:\u017Fun"), "pict", "text:みかん"};
    ASSERT_TRUE(test::makeCurrentDocument(path("P.pnlds"), cards));
    FindDocument whole;
    ASSERT_EQ(FindContent2(path("P.pnlds"), whole), FindReadStatus::Read);
    const QList<QStringList> searches{{"りんご", "みかん"}, {"apple"}, {"Pie", "apple"}, {"sun"}, {"みかん"},
                                      {"plist"}, {"ない"}};
    for (const QStringList &words : searches) {
        const FindPrefilter prefilter(words);
        FindDocument filtered;
        ASSERT_EQ(FindContent2(path("P.pnlds"), filtered, &prefilter), FindReadStatus::Read);
        EXPECT_EQ(FindContent3(filtered, words), FindContent3(whole, words)) << qPrintable(words.join(u' '));
    }
    // Something was left out, or the test shows nothing.
    const FindPrefilter prefilter({"みかん"});
    FindDocument filtered;
    FindContent2(path("P.pnlds"), filtered, &prefilter);
    EXPECT_EQ(gFindItemText(filtered, 2), QString());
    EXPECT_EQ(gFindItemText(filtered, 8), QStringLiteral("みかん"));
}

TEST_F(FindReaders, FormatTags)
{
    for (const char *tag : {"ver1", "ver2", "ver3", ""}) {
        CocoaSerialize s;
        s.AddHeader(QString::fromLatin1(tag));
        for (int i = 1; i <= 4; ++i)
            s.AddArrayInteger({});
        s.AddDictionaryBoardC(test::findCards({"plain:x"}));
        FindDocument doc;
        FindContent2II(*s.SaveBytes(), doc);
        EXPECT_EQ(doc.pCIcnt, qstrcmp(tag, "ver1") == 0 || qstrcmp(tag, "ver2") == 0 ? 1 : 0) << tag;
    }
}

TEST_F(FindReaders, ContainerFormatsByPackageAndByName)
{
    const QStringList cards{"text:line\rnext", "pict", "text:Banana"};
    ASSERT_TRUE(test::makeContainerPackage(path("Old.pnld"), cards));
    ASSERT_TRUE(test::makeContainerDocument(path("old.pnl"), cards));
    for (const QString &file : {path("Old.pnld"), path("old.pnl")}) {
        FindDocument doc;
        ASSERT_EQ(FindContent2(file, doc), FindReadStatus::Read) << qPrintable(file);
        EXPECT_EQ(summary(doc), (QStringList{"text:line\nnext", "pict:", "text:Banana"}));
    }
    // A package without the file "items": no items, no message.
    ASSERT_TRUE(QDir().mkpath(path("Bare.pnld")));
    ASSERT_TRUE(container::write(path("Bare.pnld/DataFork"), {{"header", "x"}}));
    FindDocument doc;
    EXPECT_EQ(FindContent2(path("Bare.pnld"), doc), FindReadStatus::Read);
    EXPECT_EQ(doc.pCIcnt, 0);
}

TEST_F(FindReaders, OldestFormatConvertsShiftJis)
{
    if (!test::hasUserXattrs(QDir(dir.path())))
        GTEST_SKIP() << "no extended attributes here: the Mac codes cannot be set";
    ASSERT_TRUE(test::writeFile(path("oldest"), test::oldestDocumentBytes({"text:日本語の本文", "pict", "text:two"})));
    ASSERT_TRUE(test::setMacCodes(path("oldest"), "PanlqWv4"));
    FindDocument doc;
    ASSERT_EQ(FindContent2(path("oldest"), doc), FindReadStatus::Read);
    EXPECT_EQ(summary(doc), (QStringList{"text:日本語の本文", "pict:", "text:two"}));

    // Named like the container format, the oldest format is still read by its codes, or by
    // its header where the codes were lost.
    for (const char *name : {"coded.pnl", "lost.pnl"}) {
        ASSERT_TRUE(test::writeFile(path(name), test::oldestDocumentBytes({"text:名前だけ"})));
        if (QString::fromLatin1(name) == u"coded.pnl")
            ASSERT_TRUE(test::setMacCodes(path(name), "PanlqWv4"));
        ASSERT_EQ(FindContent2(path(name), doc), FindReadStatus::Read) << name;
        EXPECT_EQ(summary(doc), (QStringList{"text:名前だけ"})) << name;
    }

    // Another program's file of the same type is not registered.
    ASSERT_TRUE(test::writeFile(path("foreign"), "x"));
    ASSERT_TRUE(test::setMacCodes(path("foreign"), "PanlXXXX"));
    EXPECT_EQ(FindContent2(path("foreign"), doc), FindReadStatus::Unregistered);
}

TEST_F(FindReaders, DamagedFilesGiveWhatTheyHoldAndNoMore)
{
    // A current-format data file cut short is no archive at all.
    ASSERT_TRUE(test::makeCurrentDocument(path("Cut.pnlds"), {"plain:apple"}));
    const QByteArray whole = test::readFile(path("Cut.pnlds/DataFork"));
    ASSERT_TRUE(test::writeFile(path("Cut.pnlds/DataFork"), whole.left(whole.size() / 2)));
    FindDocument doc;
    EXPECT_EQ(FindContent2(path("Cut.pnlds"), doc), FindReadStatus::Read);
    EXPECT_EQ(doc.pCIcnt, 0);

    // A container whose items end early; garbage in place of a container.
    const QByteArray items = test::containerItems({"text:one", "text:two"});
    ASSERT_TRUE(container::write(path("cut.pnl"), {{"items", items.left(items.size() - 10)}}));
    EXPECT_EQ(FindContent2(path("cut.pnl"), doc), FindReadStatus::Read);
    EXPECT_EQ(doc.pCIcnt, 0);
    ASSERT_TRUE(test::writeFile(path("junk.pnl"), QByteArray(100, '\xFF')));
    EXPECT_EQ(FindContent2(path("junk.pnl"), doc), FindReadStatus::Read);
    EXPECT_EQ(doc.pCIcnt, 0);

    // A package folder without any data file.
    QDir().mkpath(path("Hollow.pnlds"));
    EXPECT_EQ(FindContent2(path("Hollow.pnlds"), doc), FindReadStatus::Read);
    EXPECT_EQ(doc.pCIcnt, 0);
}

TEST_F(FindReaders, OpenDocumentTakesTheStyledText)
{
    ItemRecords items = test::findCards({"text:styled", "plain:plain", "del"});
    // The board's styled text wins over a plain text that may lag behind it.
    items[1].item = QStringLiteral("stale");
    const FindDocument doc = FindContentTab(items, 3);
    EXPECT_EQ(summary(doc), (QStringList{"text:styled", "text:plain", "del:"}));
    EXPECT_EQ(FindContentTab(items, 0).pCIcnt, 0);
    EXPECT_EQ(FindContentTab(items, 99).pCIcnt, 3); // never past the records
}

TEST(FindAttributedText, PlainTextEqualsTheFullDecoding)
{
    for (const QString &text : {QString(), QStringLiteral("ascii"), QStringLiteral("日本語\nと English")}) {
        AttributedString styled = gAttrStringGenWithParam(text, QStringLiteral("Osaka"), 14, Qt::red, 999, 0);
        const QByteArray archive = attributedArchive(styled);
        EXPECT_EQ(attributedPlainText(archive), attributedFromArchive(archive)->string());
    }
    EXPECT_EQ(attributedPlainText("not an archive"), std::nullopt);
    EXPECT_EQ(attributedPlainText(QByteArray()), std::nullopt);
}
