#include "document/pagebundle.h"

#include "common/findercomments.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

class ReplaceBundleTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString bundle = dir.filePath("Plan.pnlds");
    const QStringList owned{"DataFork", "PICT"};

    static BundleFiller writing(const QByteArray &data)
    {
        return [data](const QString &folder) {
            if (test::writeFile(folder + "/DataFork", data) && test::writeFile(folder + "/PICT/1128.png", data))
                return Result::success();
            return Result::failure(QStringLiteral("cannot write ") + folder);
        };
    }
    // Only the bundle itself, no scratch folder, lies in the folder.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(ReplaceBundleTest, MakesANewBundle)
{
    const Result made = gReplaceBundle(bundle, owned, writing("one"));
    ASSERT_TRUE(made) << made.message().toStdString();
    EXPECT_EQ(test::readFile(bundle + "/DataFork"), "one");
    EXPECT_EQ(entries(), QStringList{"Plan.pnlds"});
}

TEST_F(ReplaceBundleTest, ReplacesOwnedEntriesAndKeepsTheRest)
{
    ASSERT_TRUE(gReplaceBundle(bundle, owned, writing("one")));
    ASSERT_TRUE(test::writeFile(bundle + "/PICT/1129.png", "stale"));
    ASSERT_TRUE(test::writeFile(bundle + "/notes/keep.txt", "mine"));
    const bool comments = gSetComment(bundle, QStringLiteral("メモ")) == 0;

    ASSERT_TRUE(gReplaceBundle(bundle, owned, writing("two")));
    EXPECT_EQ(test::readFile(bundle + "/DataFork"), "two");
    EXPECT_FALSE(QFile::exists(bundle + "/PICT/1129.png"));
    EXPECT_EQ(test::readFile(bundle + "/notes/keep.txt"), "mine");
    EXPECT_EQ(entries(), QStringList{"Plan.pnlds"});
    if (!comments)
        GTEST_SKIP() << "no user extended attributes on this file system: the comment was not checked";
    EXPECT_EQ(gGetComment(bundle), QStringLiteral("メモ"));
}

TEST_F(ReplaceBundleTest, FailedWriteLeavesTheOldBundle)
{
    ASSERT_TRUE(gReplaceBundle(bundle, owned, writing("one")));
    const BundleFiller failing = [](const QString &folder) {
        test::writeFile(folder + "/DataFork", "half");
        return Result::failure(QStringLiteral("disk full"));
    };
    const Result failed = gReplaceBundle(bundle, owned, failing);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), QStringLiteral("disk full"));
    EXPECT_EQ(failed.detail(), bundle);
    EXPECT_EQ(test::readFile(bundle + "/DataFork"), "one");
    EXPECT_EQ(entries(), QStringList{"Plan.pnlds"});
}

TEST_F(ReplaceBundleTest, RefusesPathsThatCannotHoldABundle)
{
    ASSERT_TRUE(test::writeFile(dir.filePath("file"), "x"));
    const Result inFile = gReplaceBundle(dir.filePath("file/Plan.pnlds"), owned, writing("one"));
    EXPECT_FALSE(inFile);
    EXPECT_FALSE(inFile.message().isEmpty());
    EXPECT_FALSE(gReplaceBundle(dir.filePath("file"), owned, writing("one")));
    EXPECT_EQ(test::readFile(dir.filePath("file")), "x");
    EXPECT_EQ(entries(), QStringList{"file"});
}

} // namespace
} // namespace pinloft
