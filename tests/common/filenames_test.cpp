/*
 * Checks how names and paths are split and how a missing extension is added to a file. The tests
 * of splitting use strings alone. The AddExtension fixture works on real files: gFileAddExtF takes
 * a path variable, renames the file and updates the variable, so the checks look at both. It obeys
 * gPref[86], which belongs to the shared settings; the fixture sets it to 1 before each test and
 * to 0 afterwards.
 */
#include "common/appsettings.h"
#include "common/filenames.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(FileNames, BodyAndExtension)
{
    struct Case {
        const char *name, *body, *extension;
    };
    // Digits after the last dot belong to the name, so Draft.2 stays whole, and so does a name
    // ending in a dot. Of several dots the last one splits: archive.tar.gz gives archive.tar and
    // gz.
    const Case cases[] = {
        {"Report.pnlds", "Report", "pnlds"},
        {"archive.tar.gz", "archive.tar", "gz"},
        {"Notes", "Notes", ""},
        {"Draft.2", "Draft.2", ""},
        {"Draft.2024", "Draft.2024", ""},
        {"Plan.", "Plan.", ""},
        {".profile", "", "profile"},
        {"a..b", "a.", "b"},
        {"メモ.テキスト", "メモ", "テキスト"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        // Starting from a wrong value shows that both strings are overwritten even when the result
        // is empty.
        QString body = "stale";
        QString extension = "stale";
        gExtractBodyAndExtn(QString::fromUtf8(c.name), body, extension);
        EXPECT_EQ(body, QString::fromUtf8(c.body)) << c.name;
        EXPECT_EQ(extension, QString::fromUtf8(c.extension)) << c.name;
    }
}

TEST(FileNames, ExtensionWithoutDigitRule)
{
    EXPECT_EQ(gExtractExtn("Draft.2"), "2");
    EXPECT_EQ(gExtractExtn("Notes"), "");
    EXPECT_EQ(gExtractExtn("Plan."), "");
    EXPECT_EQ(gExtractExtention("/u/Docs/Board.PNLDS/"), "PNLDS");
    EXPECT_EQ(gExtractExtention("/u/Docs.d/Board"), "");
    EXPECT_EQ(gExtractExtentionAlt(std::nullopt, "pnlds"), "pnlds");
    EXPECT_EQ(gExtractExtentionAlt(QString("/u/a.pnl"), "pnlds"), "pnl");
}

TEST(FileNames, PathBelowFolder)
{
    struct Case {
        const char *base, *path, *result;
    };
    // The base must end at a slash in the path: Docs2 begins with the same letters as Docs but
    // lies elsewhere. Letter case counts, and an empty base gives an empty result.
    const Case cases[] = {
        {"/Users/u/Docs", "/Users/u/Docs/Sub/b.pnlds", "Sub/b.pnlds"},
        {"/Users/u/Docs/", "/Users/u/Docs/Sub/b.pnlds", "Sub/b.pnlds"},
        {"/Users/u/Docs", "/Users/u/Docs2/b.pnlds", ""},
        {"/Users/u/Docs", "/Users/u/Docs", ""},
        // Only a leading folder counts, wherever else its name turns up.
        {"/x/Docs", "/x/Docs/a/x/Docs/b", "a/x/Docs/b"},
        {"/x/Docs", "/y/x/Docs/b", ""},
        {"/x/docs", "/x/Docs/b", ""},
        {"", "/x/Docs/b", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gExtractPath(c.base, c.path, false), c.result) << c.base << " " << c.path;
}

class AddExtension : public ::testing::Test {
protected:
    void SetUp() override { gAppSettings().gPref[86] = 1; }
    void TearDown() override { gAppSettings().gPref[86] = 0; }
    QString make(const QString &name, const QByteArray &bytes = "doc")
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(AddExtension, RenamesOnlyNamesWithoutExtension)
{
    QString memo = make("Memo");
    gFileAddExtF(memo, "pnl");
    EXPECT_EQ(memo, dir.filePath("Memo.pnl"));
    EXPECT_EQ(test::readFile(memo), "doc");
    EXPECT_FALSE(QFile::exists(dir.filePath("Memo")));

    // The 2 is no extension by the digit rule, so pnl is added behind it.
    QString plan = make("Plan.2");
    gFileAddExtF(plan, "pnl");
    EXPECT_EQ(plan, dir.filePath("Plan.2.pnl"));

    QString package = make("Memo.pnlds");
    gFileAddExtF(package, "pnl");
    EXPECT_EQ(package, dir.filePath("Memo.pnlds"));
    EXPECT_TRUE(QFile::exists(package));
}

TEST_F(AddExtension, OffNeverRenames)
{
    gAppSettings().gPref[86] = 0;
    QString memo = make("Memo");
    gFileAddExtF(memo, "pnl");
    EXPECT_EQ(memo, dir.filePath("Memo"));
    EXPECT_TRUE(QFile::exists(memo));
}

TEST_F(AddExtension, NeverReplacesAnExistingFile)
{
    const QString other = make("Memo.pnl", "other");
    QString memo = make("Memo", "saved");
    // Memo.pnl is taken, so the path and both files stay as they were.
    gFileAddExtF(memo, "pnl");
    EXPECT_EQ(memo, dir.filePath("Memo"));
    EXPECT_EQ(test::readFile(memo), "saved");
    EXPECT_EQ(test::readFile(other), "other");
}
