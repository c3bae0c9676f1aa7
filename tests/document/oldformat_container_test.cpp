// Container documents: the own container of named files, and the reader of the named files
// inside it (header, settings, items, group, effect).
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/bundletools.h"
#include "common/styledtext.h"
#include "common/stylerun_maker.h"
#include "document/archive/oldformat_container.h"
#include "document/oldformat_maker.h"
#include "document/pagerecords.h"
#include "document/pagetesthost.h"
#include "platform/container.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

using test::OldStream;

TEST(Container, WritesAndOpensNamedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("volume");
    // An empty file, a name outside ASCII and a length beyond 16 bits each have to survive the
    // round trip, in the order given.
    const QList<container::NamedFile> files{{"header", "abc"}, {"empty", {}}, {"名前", QByteArray(70000, 'x')}};
    ASSERT_TRUE(container::write(path, files));
    // Starts at a value other than the expected one, so that the check below shows open() did set
    // it.
    container::OpenStatus status = container::OpenStatus::Missing;
    const auto volume = container::Volume::open(path, &status);
    ASSERT_TRUE(volume);
    EXPECT_EQ(status, container::OpenStatus::Ok);
    EXPECT_EQ(volume->names(), (QList<QString>{"header", "empty", "名前"}));
    EXPECT_EQ(volume->child("header"), "abc");
    // child() gives an optional: a stored empty file is present and equals an empty array, while
    // the unknown name below gives no value.
    EXPECT_EQ(volume->child("empty"), QByteArray());
    EXPECT_EQ(volume->child("名前")->size(), 70000);
    EXPECT_FALSE(volume->child("items"));
    EXPECT_FALSE(volume->contains("items"));

    // One name that is too long makes encode() give nothing at all, rather than a shortened name.
    EXPECT_FALSE(container::encode({{QString(256, 'n'), "x"}}));
}

TEST(Container, OtherAndDamagedFilesAreTold)
{
    QTemporaryDir dir;
    const QByteArray whole = *container::encode({{"header", "abc"}, {"pref", "0123"}});
    struct Case {
        const char *what;
        QByteArray bytes;
        container::OpenStatus status;
    };
    // The first 8 bytes decide between the two failures. Without the mark a file is NotContainer,
    // even when empty; with it, a rest that does not add up is Damaged. Counts and lengths far
    // beyond the bytes present, or negative, must be refused too. Lengths are passed explicitly
    // because a literal holding zero bytes would otherwise end at the first of them.
    const Case cases[] = {
        {"another program's volume", QByteArray("\x00\x00\x01\x00 volume of the framework", 28), container::OpenStatus::NotContainer},
        {"empty file", {}, container::OpenStatus::NotContainer},
        {"mark only", whole.left(8), container::OpenStatus::Damaged},
        {"cut inside a file", whole.left(whole.size() - 1), container::OpenStatus::Damaged},
        {"huge count", QByteArray(container::kMark, 8) + QByteArray("\x7F\xFF\xFF\xFF", 4), container::OpenStatus::Damaged},
        {"negative count", QByteArray(container::kMark, 8) + QByteArray("\xFF\xFF\xFF\xFF", 4), container::OpenStatus::Damaged},
        {"huge length", QByteArray(container::kMark, 8) + QByteArray("\0\0\0\1\1a\x7F\xFF\xFF\xFF", 10), container::OpenStatus::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("f");
        ASSERT_TRUE(test::writeFile(path, c.bytes));
        container::OpenStatus status = container::OpenStatus::Ok;
        EXPECT_FALSE(container::Volume::open(path, &status));
        EXPECT_EQ(status, c.status);
    }
    // A path with nothing there is told apart from an empty file, which is NotContainer above.
    container::OpenStatus status = container::OpenStatus::Ok;
    EXPECT_FALSE(container::Volume::open(dir.filePath("missing"), &status));
    EXPECT_EQ(status, container::OpenStatus::Missing);
}

// Starts each test with a complete, readable document in files, as named parts not yet on the
// disk. A test adds, replaces or drops parts, writes the container, points the page at it and
// calls LoadContent2.
class ContainerDocumentTest : public test::ScriptedDocumentTest
{
protected:
    void SetUp() override
    {
        ScriptedDocumentTest::SetUp();
        newPage();
        // Set and written before items() is called below, which puts this path into the second
        // item.
        linked = dir.filePath("linked.txt");
        ASSERT_TRUE(test::writeFile(linked, "hello"));
        files = {
            {"header", OldStream().header("panel:a:b:c:5").bytes()},
            {"pref", settings(61, 2)},
            {"pref2", settings(5, 1)},
            {"items", items()},
        };
    }

    // count integers (element i holds 100 + i) and strings "s0", "s1", ...
    static QByteArray settings(qint32 count, qint32 strings)
    {
        // For example, settings(61, 2) writes 61, then 100 to 160, then 2, "s0" and "s1". The
        // values rise with the index, so a reader that is off by one place shows a wrong number.
        OldStream s;
        s.i32(count);
        for (qint32 i = 0; i < count; ++i)
            s.i32(100 + i);
        s.i32(strings);
        for (qint32 i = 0; i < strings; ++i)
            s.str("s" + QByteArray::number(i));
        return s.bytes();
    }

    // The ten strings that open each item here, whatever its kind. The caller then adds the fields
    // of that kind, in the order the reader expects them.
    static void common(OldStream &s, const QByteArray &kind, const QByteArray &gno)
    {
        s.str(kind).str(gno).str("1").str("0").str("").str("0").str("1").str("2").str("3").str("4");
    }

    QByteArray items() const
    {
        // Five items, then one figure. The items carry group numbers 0, 2, 5, 2 and 0; only the
        // lost picture has 5. The fields follow each other with no item lengths between them, so a
        // field left unread would put the reader out of step for the items after it.
        OldStream s;
        s.i32(5);
        common(s, "text", "0");
        s.run(gStyleGet(StyledText{{test::makeRun("line\rnext", "", 12, 0)}})).run("");
        common(s, "textFile", "2");
        s.run(gAlsPath_ex(linked));
        common(s, "pictFile", "5");
        s.run("").str("100"); // lost: becomes "del", its scale still read
        common(s, "pict", "2");
        s.str("100");
        common(s, "text", "0");
        s.run(gStyleGet(StyledText{{test::makeRun("five", "", 12, 0)}})).run("");
        // The count of figures, then the single figure, whose second string is its group number 9.
        s.i32(1);
        s.str("oval").str("9").str("0").str("1").str("").str("0").str("0").str("5").str("5");
        return s.bytes();
    }

    QString writeSingleFile()
    {
        const QString path = dir.filePath("board.pnl");
        EXPECT_TRUE(container::write(path, files));
        // For a single file both paths name the container itself and pDirName is empty; a bundle
        // sets pDirName instead.
        page.pDoc = path;
        page.pIdxPath = path;
        page.pDirName.clear();
        return path;
    }

    // Compares the page with records taken just before a failed load. The item count is checked
    // against 0, so this suits a page that had no items yet.
    void expectUnchanged(const test::PageRecords &before)
    {
        EXPECT_EQ(page.pPref, before.pref);
        EXPECT_EQ(page.pPrefS, before.prefS);
        EXPECT_EQ(page.pPref2, before.pref2);
        EXPECT_EQ(page.pCIcnt, 0);
        EXPECT_EQ(page.pCItem, before.items);
        EXPECT_EQ(page.pDItem, before.figures);
        EXPECT_EQ(page.pGroup, before.groups);
        EXPECT_FALSE(host.changed);
    }

    QString linked;
    QList<container::NamedFile> files;
};

TEST_F(ContainerDocumentTest, ReadsTheWholeDocument)
{
    // Taken before the load: the file's 61 integers fill indexes 0 to 60, so index 70 must keep
    // this value.
    const qint64 defaultPref70 = page.pPref[70];
    OldStream effect;
    // The first string is the index, and its last field announces 3 records. Each record begins
    // with an item number: "3" goes to item 3, "5.9" to item 5 by the part before the dot, and "0"
    // matches no item.
    effect.str("x\ty\tz\t3").str("3\tglow").str("5.9\tshade").str("0\tnobody");
    files.append({"effect", effect.bytes()});
    writeSingleFile();

    ASSERT_TRUE(page.LoadContent2(true).ok());
    // Settings the file holds; the rest keep the defaults.
    EXPECT_EQ(page.pPref[0], 100);
    EXPECT_EQ(page.pPref[60], 160);
    EXPECT_EQ(page.pPref[70], defaultPref70);
    EXPECT_EQ(page.pPrefS[1], "s1");
    EXPECT_EQ(page.pPref2[4], 104);
    EXPECT_EQ(page.pPrefS2[0], "s0");

    ASSERT_EQ(page.pCIcnt, 5);
    EXPECT_EQ(page.pCItem[1].item, "line\nnext");
    EXPECT_TRUE(page.pCItem[1].itemA.has_value());
    EXPECT_TRUE(host.changed); // the line end was changed
    EXPECT_EQ(page.pCItem[2].path, linked);
    // The lost picture keeps its place as item 3, so the items after it keep their numbers and the
    // effects still find them.
    EXPECT_EQ(page.pCItem[3].kind, "del");
    EXPECT_EQ(page.pCItem[3].path, "");
    EXPECT_EQ(page.pCItem[4].scale, 100);
    EXPECT_EQ(page.pCItem[5].item, "five");
    // Only the lost picture is reported; the linked text file was found.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "ファイルの所在が不明です。このデータは無視します。");
    ASSERT_EQ(page.pDIcnt, 1);
    EXPECT_EQ(page.pDItem[1].gno, 9);

    // Effects go to their items; a record for no item is skipped.
    EXPECT_EQ(page.pEffIdx, "x\ty\tz\t3");
    EXPECT_EQ(page.pCItem[3].effStr(), "3\tglow");
    EXPECT_EQ(page.pCItem[5].effStr(), "5.9\tshade");
    EXPECT_EQ(page.pCItem[5].effect(), true);
    EXPECT_EQ(page.pCItem[1].effect(), false);

    // No "group" file: one group per number of the items, deleted ones included.
    ASSERT_EQ(page.pGroup.size(), 3);
    EXPECT_EQ(page.pGroup[0].gnam, QStringLiteral("未分類"));
    EXPECT_EQ(page.pGroup[2].gno, 5);
    EXPECT_TRUE(page.pDateC.isValid());
}

TEST_F(ContainerDocumentTest, BundleWithGroupFileAndHeaderOnlyRead)
{
    // The leading 0 still yields one group, so it is not a plain count. After it come the group's
    // number 7, its name and a flag.
    OldStream group;
    group.i32(0).i32(7).str("mine").str("True");
    files.append({"group", group.bytes()});
    // A bundle is a folder with the container in its DataFork; pDoc names the folder and pDirName
    // its name without the extension.
    const QString bundle = dir.filePath("Plan.pnld");
    ASSERT_TRUE(QDir().mkpath(bundle));
    ASSERT_TRUE(container::write(bundle + "/DataFork", files));
    page.pDoc = bundle;
    page.pDirName = "Plan";

    ASSERT_TRUE(page.LoadContent2(true).ok());
    // The group file decides alone: the items' own numbers 0, 2 and 5 add no groups.
    ASSERT_EQ(page.pGroup.size(), 1);
    EXPECT_EQ(page.pGroup[0].gno, 7);
    EXPECT_EQ(page.pGroup[0].gnam, "mine");

    Page settingsOnly;
    settingsOnly.InitApp();
    settingsOnly.pDoc = bundle;
    settingsOnly.pDirName = "Plan";
    // With false the settings are read but the items are not, though the same container holds
    // five.
    ASSERT_TRUE(settingsOnly.LoadContent2(false).ok());
    EXPECT_EQ(settingsOnly.pPref[1], 101);
    EXPECT_EQ(settingsOnly.pCIcnt, 0);
}

TEST_F(ContainerDocumentTest, OriginalVolumesAreRefusedWithAMessage)
{
    const QString path = dir.filePath("old.pnl");
    ASSERT_TRUE(test::writeFile(path, QByteArray("\x00\x00\x00\x02 a volume of the framework", 31)));
    page.pDoc = path;
    page.pIdxPath = path;
    // Taken after the paths are set and before the load, so that any difference comes from the
    // load.
    const test::PageRecords before = test::PageRecords::of(page);
    EXPECT_FALSE(page.LoadContent2(true).ok());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "書類を開けません。");
    EXPECT_TRUE(ui->cautions[0].explanation.startsWith("この形式の書類には対応していません。"));
    expectUnchanged(before);
}

TEST_F(ContainerDocumentTest, BadFilesFailWithAMessageAndChangeNothing)
{
    // Announces one item and gives its common strings, then ends where the text should follow.
    OldStream cutItems;
    cutItems.i32(1);
    common(cutItems, "text", "0");
    struct Case {
        const char *what;
        QString name;        // the named file replaced ...
        QByteArray bytes;    // ... by these bytes
        bool remove = false; // ... or removed
        QString explanation = QStringLiteral("(4)");
    };
    const QString damaged;
    // Two kinds of failure: a header that is present but wrong gets the format message with "(4)",
    // while a part that is missing or cut short gets the general one. Cutting the settings at 100
    // bytes leaves the count and 24 of the 61 integers.
    const Case cases[] = {
        {"other format word", "header", OldStream().header("clip:1:2:3:4").bytes(), false, "(4)"},
        {"unscrambled header", "header", OldStream().str("panel").bytes(), false, "(4)"},
        {"no header", "header", {}, true, damaged},
        {"no pref2", "pref2", {}, true, damaged},
        {"settings cut short", "pref", settings(61, 2).left(100), false, damaged},
        {"huge settings count", "pref", OldStream().i32(0x7FFFFFFF).bytes(), false, damaged},
        {"no items", "items", {}, true, damaged},
        {"items cut short", "items", cutItems.bytes(), false, damaged},
        {"group cut short", "group", OldStream().i32(3).i32(0).str("a").bytes(), false, damaged},
        {"empty effect index", "effect", OldStream().str("").bytes(), false, damaged},
    };
    // Each round changes files, so it is restored from this copy first and the cases do not add
    // up.
    const QList<container::NamedFile> good = files;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        files = good;
        // The old part goes first, so the name is not stored twice. The good document has no
        // "group" or "effect", so for those cases nothing is erased and the bad part is simply
        // added.
        files.erase(std::remove_if(files.begin(), files.end(), [&](const auto &f) { return f.name == c.name; }), files.end());
        if (!c.remove)
            files.append({c.name, c.bytes});
        writeSingleFile();
        const test::PageRecords before = test::PageRecords::of(page);
        // Cleared so that the single message counted below belongs to this case.
        ui->cautions.clear();
        EXPECT_FALSE(page.LoadContent2(true).ok());
        ASSERT_EQ(ui->cautions.size(), 1);
        if (c.explanation.isEmpty()) {
            EXPECT_EQ(ui->cautions[0].message, "書類を開けません。");
        } else {
            EXPECT_EQ(ui->cautions[0].message, "書類の形式が正しくないので、開けません。");
            EXPECT_EQ(ui->cautions[0].explanation, c.explanation);
        }
        expectUnchanged(before);
    }
}

TEST(ContainerEffects, IndexAndRecords)
{
    OldStream s;
    // The index announces 5 records but two follow, and those two are returned.
    s.str("a\tb\tc\t5").str("1\tx").str("2\ty");
    const auto effects = gReadContainerEffects(s.bytes());
    ASSERT_TRUE(effects); // fewer records than announced: those the file holds
    EXPECT_EQ(effects->records, (QList<QByteArray>{"1\tx", "2\ty"}));
    // Without its last byte the final record is cut inside, which fails the whole read instead of
    // giving the one record before it. No bytes at all fail as well, since the index is required.
    EXPECT_FALSE(gReadContainerEffects(s.bytes().left(s.bytes().size() - 1)));
    EXPECT_FALSE(gReadContainerEffects({}));
}

} // namespace
} // namespace pinloft
