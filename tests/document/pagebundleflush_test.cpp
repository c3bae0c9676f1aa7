// What a save really asks of the disk, seen through the system calls themselves: each file
// flushed while it still lies in the scratch folder, the folders after their files, the new
// name after the move; and a flush that the disk refuses fails the save.
#include "document/page/pagebundle.h"

#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "support/flushspy.h"
#include "support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace pinloft {
namespace {

using test::DiskCall;
using test::FlushSpy;

// The data file and two pictures, each through the batch.
BundleFiller durableFiles(const QByteArray &data)
{
    return [data](const QString &folder, durable::FolderBatch &batch) {
        Result written = durable::writeFile(folder + "/DataFork", data, &batch);
        if (written && !QDir().mkpath(folder + "/PICT"))
            return Result::failure(QStringLiteral("no PICT folder"));
        for (int k = 0; k < 2 && written; ++k)
            written = durable::writeFile(folder + QStringLiteral("/PICT/%1.png").arg(1128 + k), "png", &batch);
        return written;
    };
}

class BundleFlushTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gReplaceBundle(bundle, owned, durableFiles("one")));
        ASSERT_TRUE(test::writeFile(bundle + "/notes/keep.txt", "mine")); // carried over
    }

    // The folder's entries once the old contents' removal has ended.
    QStringList entries() const
    {
        filetree::waitForRemovals();
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString parent = QFileInfo(dir.path()).canonicalFilePath();
    QString bundle = parent + "/Plan.pnlds";
    const QStringList owned{"DataFork", "PICT"};
};

TEST_F(BundleFlushTest, EachFileIsFlushedInTheScratchFolderBeforeItMovesAndTheParentAfter)
{
    FlushSpy spy;
    const Result saved = gReplaceBundle(bundle, owned, durableFiles("two"));
    ASSERT_TRUE(saved) << saved.message().toStdString();
    const std::vector<DiskCall> calls = spy.calls();

    const int moved = FlushSpy::last(calls, DiskCall::Rename, "/Plan.pnlds");
    ASSERT_GE(moved, 0);
    const QString scratch = calls[size_t(moved)].path;
    ASSERT_TRUE(scratch.startsWith(parent + "/.Plan.pnlds.saving-")) << scratch.toStdString();
    for (const char *file : {"/DataFork", "/PICT/1128.png", "/PICT/1129.png", "/notes/keep.txt"}) {
        SCOPED_TRACE(file);
        const int flushed = FlushSpy::first(calls, DiskCall::DataFlush, scratch + file);
        EXPECT_GE(flushed, 0) << "never flushed";
        EXPECT_LT(flushed, moved);
    }
    for (const QString &folder : QStringList{scratch, scratch + "/PICT", scratch + "/notes"}) {
        SCOPED_TRACE(folder.toStdString());
        const int flushed = FlushSpy::first(calls, DiskCall::Flush, folder);
        EXPECT_GE(flushed, 0) << "never flushed";
        EXPECT_LT(flushed, moved);
    }
    EXPECT_GT(FlushSpy::last(calls, DiskCall::Flush, parent), moved) << "the new name is flushed after the move";
    EXPECT_EQ(test::readFile(bundle + "/DataFork"), "two");
}

// The disk refuses one flush: the save fails and says which file, the old bundle is as it was
// and no scratch folder is left behind.
TEST_F(BundleFlushTest, AFlushTheDiskRefusesFailsTheSaveAndKeepsTheOldBundle)
{
    struct Case {
        const char *refused;
        DiskCall::Kind kind;
    };
    for (const Case c : {Case{"/DataFork", DiskCall::DataFlush}, Case{"/1129.png", DiskCall::DataFlush},
                         Case{"/keep.txt", DiskCall::DataFlush}, Case{"/PICT", DiskCall::Flush}}) {
        const char *refused = c.refused;
        SCOPED_TRACE(refused);
        FlushSpy spy;
        spy.failOnce(refused, c.kind);
        const Result saved = gReplaceBundle(bundle, owned, durableFiles("two"));
        EXPECT_FALSE(saved);
        EXPECT_TRUE(QString(saved.message() + saved.detail()).contains(QString::fromLatin1(refused).mid(1)))
            << saved.message().toStdString() << " / " << saved.detail().toStdString();
        EXPECT_TRUE(saved.message().contains(QStringLiteral("ディスクの読み書きでエラーが起きました。")));
        EXPECT_EQ(test::readFile(bundle + "/DataFork"), "one");
        EXPECT_EQ(test::readFile(bundle + "/PICT/1129.png"), "png");
        EXPECT_EQ(entries(), QStringList{"Plan.pnlds"});
    }
}

// A bundle held by a handle (its name is not UTF-8) is saved within its folder by the bytes
// of the names: the folder's entries are flushed after the new bundle is exchanged in.
TEST_F(BundleFlushTest, AHeldBundlesFolderIsFlushedAfterTheSwap)
{
    const QByteArray name("\x8f\x91\x97\xde.pnlds"); // "書類" in Shift_JIS
    const QByteArray raw = nativename::join(parent, name);
    ASSERT_EQ(::rename(QFile::encodeName(bundle).constData(), raw.constData()), 0);
    nativename::Held held(raw);
    ASSERT_TRUE(held.valid());

    FlushSpy spy;
    const Result saved = gReplaceBundle(held, owned, durableFiles("two"));
    ASSERT_TRUE(saved) << saved.message().toStdString();
    const std::vector<DiskCall> calls = spy.calls();
    int swapped = -1;
    for (int i = 0; i < int(calls.size()); ++i) {
        if (calls[size_t(i)].kind == DiskCall::Rename && calls[size_t(i)].path.startsWith(parent + "/."))
            swapped = i;
    }
    ASSERT_GE(swapped, 0);
    EXPECT_LT(FlushSpy::last(calls, DiskCall::DataFlush, "/DataFork"), swapped);
    EXPECT_GT(FlushSpy::last(calls, DiskCall::Flush, parent), swapped);
    EXPECT_EQ(test::readFile(held.path() + "/DataFork"), "two");
    filetree::waitForRemovals();
    filetree::removeTree(dir.path()); // Qt's removal does not see the raw names
}

// A file written on its own is flushed under its fresh name, then takes the name, then its
// folder is flushed; a refused flush leaves the old file and no fresh one.
TEST(LastingFileFlush, TheFileIsFlushedBeforeItsRenameAndTheFolderAfter)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = folder + "/pref3";
    {
        FlushSpy spy;
        ASSERT_TRUE(durable::writeFile(path, "settings"));
        const std::vector<DiskCall> calls = spy.calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].kind, DiskCall::DataFlush);
        EXPECT_TRUE(calls[0].path.startsWith(folder + "/.pref3.new-")) << calls[0].path.toStdString();
        EXPECT_EQ(calls[1].kind, DiskCall::Rename);
        EXPECT_EQ(calls[1].path, calls[0].path);
        EXPECT_EQ(calls[1].to, path);
        EXPECT_EQ(calls[2].kind, DiskCall::Flush);
        EXPECT_EQ(calls[2].path, folder);
    }
    FlushSpy spy;
    spy.failOnce(QStringLiteral(".pref3.new-"), DiskCall::DataFlush);
    const Result written = durable::writeFile(path, "other");
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.message().contains(QStringLiteral("pref3"))) << written.message().toStdString();
    EXPECT_EQ(test::readFile(path), "settings");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"pref3"});
}

} // namespace
} // namespace pinloft
