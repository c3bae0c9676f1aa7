#include "platform/durableshare.h"
#include "platform/disklog.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"

#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft {
namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A file put into a batch's folder from another folder's file is that very file only when it
// holds the bytes asked for; else the bytes are written. Either way the file there is left as
// it was, and the new one holds the bytes.
TEST(DurableShare, SharesAFileOnlyWhenItHoldsTheBytes)
{
    const QByteArray bytes = "picture bytes";
    struct Case {
        const char *name;
        // Makes the file at from (beside a file "other" in the same folder).
        std::function<void(const QString &from)> make;
        bool seenAsSaved; // the stamp of the file as a save left it is given
        bool shared;
        // Changes the file at from after it was seen.
        std::function<void(const QString &from)> after = [](const QString &) {};
    };
    // A later write, past the tick of the file system's clock that stamped the first.
    const auto rewriteInPlace = [](const QString &from) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QFile file(from);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write("PICTURE BYTES");
    };
    const std::vector<Case> cases = {
        {"the same bytes, read", [&](const QString &from) { test::writeFile(from, bytes); }, false, true},
        {"the same bytes, as saved", [&](const QString &from) { test::writeFile(from, bytes); }, true, true},
        {"other bytes of the same size", [&](const QString &from) { test::writeFile(from, "PICTURE BYTES"); }, false, false},
        {"longer", [&](const QString &from) { test::writeFile(from, bytes + "!"); }, false, false},
        {"missing", [](const QString &) {}, false, false},
        {"a link to a file of the bytes",
         [&](const QString &from) {
             test::writeFile(from + ".target", bytes);
             QFile::link(from + ".target", from);
         },
         false, false},
        {"rewritten in place since saved", [&](const QString &from) { test::writeFile(from, bytes); }, true, false,
         rewriteInPlace},
        {"replaced since saved", [&](const QString &from) { test::writeFile(from, bytes); }, true, false,
         [](const QString &from) { QFile::remove(from), test::writeFile(from, "PICTURE BYTES"); }},
        {"replaced by the same bytes since saved", [&](const QString &from) { test::writeFile(from, bytes); }, true,
         true, [&](const QString &from) { QFile::remove(from), test::writeFile(from, bytes); }},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString from = dir.filePath("old/1128.png");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("old")) && QDir().mkpath(dir.filePath("new")));
        c.make(from);
        const std::optional<durable::PlacedFile> seen = c.seenAsSaved ? durable::placedFileAt(from) : std::nullopt;
        c.after(from);
        const QByteArray before = test::readFile(from);
        durable::FolderBatch batch(dir.filePath("new"));
        const QString path = dir.filePath("new/1130.png");
        durable::PlacedFile placed;
        ASSERT_TRUE(durable::placeFile(path, bytes, from, seen, batch, &placed)) << c.name;
        ASSERT_TRUE(batch.flush()) << c.name;
        EXPECT_EQ(test::readFile(path), bytes) << c.name;
        EXPECT_EQ(inodeOf(path) == inodeOf(from), c.shared) << c.name;
        EXPECT_EQ(test::readFile(from), before) << c.name;
        EXPECT_EQ(std::optional(placed), durable::placedFileAt(path)) << c.name;
    }
}

// A shared file costs the disk no flush of its own: its data is there already, and only its
// folder's new entry is flushed, once with the batch's other files.
TEST(DurableShare, ASharedFileIsFlushedOnlyAsAnEntryOfItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("old")) && QDir().mkpath(dir.filePath("new/PICT")));
    const auto bytesOf = [](int k) { return QByteArray("png ").append(char('0' + k)); };
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(test::writeFile(dir.filePath("old/%1.png").arg(k), bytesOf(k)));
    durable::DiskLog log;
    durable::FolderBatch batch(dir.filePath("new"));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(durable::placeFile(dir.filePath("new/PICT/%1.png").arg(k), bytesOf(k),
                                       dir.filePath("old/%1.png").arg(k), std::nullopt, batch));
    ASSERT_TRUE(durable::writeFile(dir.filePath("new/DataFork"), "data", &batch));
    ASSERT_TRUE(batch.flush());
    EXPECT_EQ(log.count(durable::DiskStep::FileFlush), 1) << "the data file only";
    QStringList folders;
    for (const durable::DiskEvent &e : log.events())
        if (e.step == durable::DiskStep::FolderFlush)
            folders << QDir(dir.path()).relativeFilePath(e.path);
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"new", "new/PICT"}));
}

// A file written into a batch's folder where a file lies already takes the name with a file
// of its own: the one there may be shared with a bundle being replaced, which must keep its
// bytes.
TEST(DurableShare, AWriterNeverWritesIntoASharedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("old")) && QDir().mkpath(dir.filePath("new")));
    ASSERT_TRUE(test::writeFile(dir.filePath("old/1128.png"), "the old picture"));
    durable::FolderBatch batch(dir.filePath("new"));
    ASSERT_TRUE(durable::placeFile(dir.filePath("new/1128.png"), "the old picture", dir.filePath("old/1128.png"),
                                   std::nullopt, batch));
    ASSERT_EQ(inodeOf(dir.filePath("new/1128.png")), inodeOf(dir.filePath("old/1128.png")));
    ASSERT_TRUE(durable::writeFile(dir.filePath("new/1128.png"), "new", &batch));
    ASSERT_TRUE(batch.flush());
    EXPECT_EQ(test::readFile(dir.filePath("new/1128.png")), "new");
    EXPECT_EQ(test::readFile(dir.filePath("old/1128.png")), "the old picture");
}

} // namespace
} // namespace pinloft
