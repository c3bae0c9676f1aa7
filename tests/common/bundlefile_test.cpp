/*
 * Checks which file inside a package folder is read as its data and which path is handed out for
 * writing. The fixture builds a real folder in a temporary directory, and each test compares the
 * two lookups on it. Reading leaves the folder alone, while asking for the write path may rename a
 * file, so the order of the calls matters.
 */
#include "common/bundlefile.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

class BundleFile : public ::testing::Test {
protected:
    // A package folder holding the given entries; names ending in "/" are folders.
    QString package(const QString &name, const QStringList &entries)
    {
        // Each file's content is its own entry name, so a test can tell after a rename which file
        // it is reading.
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(QDir().mkpath(path));
        for (const QString &entry : entries) {
            const QString child = path + "/" + entry;
            if (entry.endsWith('/'))
                EXPECT_TRUE(QDir().mkpath(child));
            else
                EXPECT_TRUE(test::writeFile(child, entry.toUtf8()));
        }
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(BundleFile, DataForkComesFirst)
{
    const QString p = package("Plan.pnld", {"DataFork", "Plan", "notes.txt"});
    EXPECT_EQ(gBundleGetFile(p), p + "/DataFork");
    EXPECT_EQ(gBundlePutFile(p), p + "/DataFork");
    // "Plan" would qualify by name, but with a "DataFork" present the write lookup must not rename
    // it over that file.
    EXPECT_TRUE(QFile::exists(p + "/Plan"));
}

TEST_F(BundleFile, FileNamedLikeThePackageIsRenamedForWriting)
{
    const QString p = package("Plan.pnld", {"Plan", "PICT/", "notes.txt"});
    EXPECT_EQ(gBundleGetFile(p), p + "/Plan");
    EXPECT_EQ(gBundlePutFile(p), p + "/DataFork");
    EXPECT_EQ(test::readFile(p + "/DataFork"), "Plan");
    EXPECT_FALSE(QFile::exists(p + "/Plan"));
    // The rename changes what a later read finds: the same call gave "Plan" before it.
    EXPECT_EQ(gBundleGetFile(p), p + "/DataFork");
}

TEST_F(BundleFile, StrayFileIsReadButNeverTakenForWriting)
{
    const QString p = package("Plan.pnlds", {".DS_Store", "PICT/", "data", "zeta"});
    // The dot file and the folder are passed over, and "data" wins over "zeta".
    EXPECT_EQ(gBundleGetFile(p), p + "/data");
    // Writing goes to a new "DataFork"; the stray file stays as it was.
    EXPECT_EQ(gBundlePutFile(p), p + "/DataFork");
    // Only a path is returned; creating the file is left to the caller.
    EXPECT_FALSE(QFile::exists(p + "/DataFork"));
    EXPECT_EQ(test::readFile(p + "/data"), "data");
}

TEST_F(BundleFile, PackageWithoutPlainFiles)
{
    const QString p = package("Plan.pnlds", {".DS_Store", "PICT/"});
    EXPECT_EQ(gBundleGetFile(p), std::nullopt);
    EXPECT_EQ(gBundlePutFile(p), p + "/DataFork");
    EXPECT_FALSE(QFile::exists(p + "/DataFork"));

    const QString empty = package("New.pnlds", {});
    EXPECT_EQ(gBundlePutFile(empty), empty + "/DataFork");
    EXPECT_TRUE(QDir(empty).isEmpty());
}

TEST_F(BundleFile, SingleFileDocumentIsItsOwnDataFile)
{
    const QString file = dir.filePath("Old.pnl");
    ASSERT_TRUE(test::writeFile(file, "old"));
    EXPECT_EQ(gBundleGetFile(file), file);
    // Never renamed to "DataFork".
    EXPECT_EQ(gBundlePutFile(file), std::nullopt);
    EXPECT_EQ(test::readFile(file), "old");
}
