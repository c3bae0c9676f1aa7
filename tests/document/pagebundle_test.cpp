#include "document/page/pagebundle.h"

#include "common/findercomments.h"
#include "platform/disklog.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "support/steporder.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        return [data](const QString &folder, durable::FolderBatch &) {
            if (test::writeFile(folder + "/DataFork", data) && test::writeFile(folder + "/PICT/1128.png", data))
                return Result::success();
            return Result::failure(QStringLiteral("cannot write ") + folder);
        };
    }
    // Only the bundle itself, no scratch folder, lies in the folder once the old contents'
    // removal has ended.
    QStringList entries() const
    {
        filetree::waitForRemovals();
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
    const BundleFiller failing = [](const QString &folder, durable::FolderBatch &) {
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

// A bundle whose name is not UTF-8, held open as a board holds it: saved under the name it has
// now by its bytes, held again once replaced, and never saved once it has left its folder.
TEST_F(ReplaceBundleTest, AHeldBundleIsSavedUnderItsNameNowByItsBytes)
{
    const auto raw = [&](const QByteArray &name) { return nativename::join(dir.path(), name); };
    const auto names = [&] {
        filetree::waitForRemovals();
        QList<QByteArray> listed = nativename::list(dir.path());
        std::sort(listed.begin(), listed.end());
        return listed;
    };
    const QByteArray longName = QByteArray(90, '\xff') + ".pnlds"; // decoded: too long for a name
    const QByteArray sjisName("\x8f\x91\x97\xde.pnlds");         // "書類" in Shift_JIS
    ASSERT_TRUE(gReplaceBundle(bundle, owned, writing("one")));
    ASSERT_TRUE(test::writeFile(bundle + "/notes/keep.txt", "mine"));
    ASSERT_EQ(::rename(QFile::encodeName(bundle).constData(), raw(longName).constData()), 0);
    // What an ended save of it left, and a running one's.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const QByteArray dead = '.' + longName + ".saving-" + QByteArray::number(ended) + "-3";
    const QByteArray running = '.' + longName + ".saving-" + QByteArray::number(::getppid()) + "-1";
    for (const QByteArray &left : {dead, QByteArray(dead + ".old"), running})
        ASSERT_EQ(::mkdir(raw(left).constData(), 0755), 0);

    nativename::Held held(raw(longName));
    ASSERT_TRUE(held.valid());
    const bool comments = gSetComment(held.path(), QStringLiteral("メモ")) == 0;
    EXPECT_EQ(held.readableName().toUtf8().size(), 255);
    const QString path = held.path();
    const Result saved = gReplaceBundle(held, owned, writing("two"));
    ASSERT_TRUE(saved) << saved.message().toStdString();
    const nativename::Handle reread(raw(longName));
    EXPECT_EQ(test::readFile(reread.path() + "/DataFork"), "two");
    EXPECT_EQ(test::readFile(reread.path() + "/notes/keep.txt"), "mine");
    if (comments)
        EXPECT_EQ(gGetComment(reread.path()), QStringLiteral("メモ"));
    EXPECT_EQ(held.path(), path);
    EXPECT_EQ(test::readFile(held.path() + "/DataFork"), "two") << "the handle leads to the new bundle";
    EXPECT_EQ(names(), (QList<QByteArray>{running, longName}));

    // Renamed meanwhile (by the binder, by the bytes of the names): saved under the new name.
    ASSERT_EQ(::rename(raw(longName).constData(), raw(sjisName).constData()), 0);
    ASSERT_TRUE(gReplaceBundle(held, owned, writing("three")));
    const nativename::Handle renamed(raw(sjisName));
    EXPECT_EQ(test::readFile(renamed.path() + "/DataFork"), "three");
    EXPECT_EQ(names(), (QList<QByteArray>{running, sjisName}));

    // Moved out of its folder, or another bundle in its place: not saved, nothing touched.
    ASSERT_TRUE(QDir().mkdir(dir.filePath("away")));
    ASSERT_EQ(::rename(raw(sjisName).constData(), raw("away/" + sjisName).constData()), 0);
    ASSERT_EQ(::mkdir(raw(sjisName).constData(), 0755), 0);
    const Result refused = gReplaceBundle(held, owned, writing("four"));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("保存できません"))) << refused.message().toStdString();
    EXPECT_EQ(test::readFile(held.path() + "/DataFork"), "three");
    const nativename::Handle stranger(raw(sjisName));
    EXPECT_EQ(QDir(stranger.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(names(), (QList<QByteArray>{running, "away", sjisName}));
    filetree::removeTree(dir.path()); // Qt's removal does not see the raw names
}

// Where each kind of disk step first and last happened in a log, and at which path.
using test::StepOrder;

// A save writes every file, makes them durable in one pass of its own files (each flushed
// once, never the whole file system, which would wait for other programs' writes too), each of
// its folders once, moves the new folder in, and then flushes the parent: the new name is on
// the disk when the save reports success. Carried-over files and saves of many files follow
// the same order.
TEST_F(ReplaceBundleTest, FlushesAllFilesBeforeTheMoveAndTheFoldersAfterIt)
{
    using durable::DiskStep;
    ASSERT_TRUE(gReplaceBundle(bundle, owned, writing("one")));
    ASSERT_TRUE(test::writeFile(bundle + "/notes/keep.txt", "mine"));
    const QString parent = QFileInfo(bundle).absolutePath();
    for (const int pictures : {2, 300}) {
        SCOPED_TRACE(pictures);
        const BundleFiller durableFiles = [pictures](const QString &folder, durable::FolderBatch &batch) {
            Result written = durable::writeFile(folder + "/DataFork", "two", &batch);
            if (written && !QDir().mkpath(folder + "/PICT"))
                return Result::failure(QStringLiteral("no PICT folder"));
            for (int k = 0; k < pictures && written; ++k)
                written = durable::writeFile(folder + QStringLiteral("/PICT/%1.png").arg(1128 + k), "png", &batch);
            return written;
        };
        durable::DiskLog log;
        const Result saved = gReplaceBundle(bundle, owned, durableFiles);
        ASSERT_TRUE(saved) << saved.message().toStdString();
        const StepOrder order{log.events()};

        // The data file, the pictures and the carried-over note, each flushed once.
        EXPECT_EQ(order.count(DiskStep::FileFlush), pictures + 2);
        const int moved = order.last(DiskStep::Rename, bundle);
        ASSERT_GE(moved, 0);
        EXPECT_LT(order.last(DiskStep::FileFlush), moved);
        // The bundle, "PICT" and "notes" before the move, each once; the move within the
        // parent changes only the parent's entries, flushed after it.
        EXPECT_EQ(order.count(DiskStep::FolderFlush), 4);
        EXPECT_EQ(order.last(DiskStep::FolderFlush), int(order.events.size()) - 1);
        EXPECT_GT(order.first(DiskStep::FolderFlush, parent), moved);
        EXPECT_LT(order.first(DiskStep::FolderFlush), moved);

        EXPECT_EQ(test::readFile(bundle + "/DataFork"), "two");
        EXPECT_EQ(test::readFile(bundle + QStringLiteral("/PICT/%1.png").arg(1127 + pictures)), "png");
        EXPECT_EQ(test::readFile(bundle + "/notes/keep.txt"), "mine");
        EXPECT_EQ(entries(), QStringList{"Plan.pnlds"});
    }
}

// A file written anywhere else is still flushed, put in place and its folder flushed at once.
TEST(DurableFile, WritesOutsideABundleFlushBeforeTheirRename)
{
    using durable::DiskStep;
    QTemporaryDir dir;
    durable::DiskLog log;
    ASSERT_TRUE(durable::writeFile(dir.filePath("pref3"), "settings"));
    const StepOrder order{log.events()};
    ASSERT_EQ(order.events.size(), 3u);
    EXPECT_EQ(order.first(DiskStep::FileFlush), 0);
    EXPECT_EQ(order.first(DiskStep::Rename, dir.filePath("pref3")), 1);
    EXPECT_EQ(order.first(DiskStep::FolderFlush, QFileInfo(dir.path()).absoluteFilePath()), 2);
}

} // namespace
} // namespace pinloft
