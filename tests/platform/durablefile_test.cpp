/*
 * Checks against a real file system that a save replaces a file whole or leaves it as it was, that
 * reads refuse what is not a regular file within a size bound, and that tree removal and copying
 * treat links as links. Each test builds its own temporary folder or small disk, acts on it, then
 * looks at the bytes, kinds and names left there. No state passes between tests, so their order
 * does not matter. Tests that need a mounted disk or extended attributes skip where the system
 * offers none.
 */
#include "platform/durablefile.h"
#include "platform/extattr.h"
#include "platform/filetree.h"
#include "platform/regularfile.h"

#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace pinloft {
namespace {

// Hidden and system entries are listed too, so a leftover dot file, FIFO or broken link shows up.
// Sorting by name lets callers compare against a fixed list.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(DurableFile, FullDiskFailsEveryWayAndKeepsTheOldFile)
{
    test::SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString path = disk.filePath("pref3");
    // The old file must be in place before the disk is filled, since afterwards there is no room
    // to create it.
    ASSERT_TRUE(durable::writeFile(path, "old settings"));
    ASSERT_TRUE(disk.fill());

    // Large and small writes alike: the small one only fails at the flush to the disk on
    // some file systems, and must not be reported as written.
    for (const qsizetype size : {qsizetype(10), qsizetype(300 * 1024)}) {
        const Result refused = durable::writeFile(path, QByteArray(size, 'n'));
        EXPECT_FALSE(refused) << size;
        EXPECT_TRUE(refused.message().contains(QStringLiteral("ディスクの空き容量が足りません。")))
            << refused.message().toStdString();
        // The message is the text for the user; the path it concerns travels separately in the
        // detail.
        EXPECT_EQ(refused.detail(), path);
        EXPECT_EQ(test::readFile(path), "old settings");
        EXPECT_EQ(namesIn(disk.path()), (QStringList{"filler", "pref3"})) << "no temporary file is left";
    }
    // Used step by step, the writer meets the full disk in write(), keeps the errno for
    // errorCode(), and must then refuse to commit, or a partial file would replace the old
    // settings.
    durable::Writer writer(path);
    ASSERT_TRUE(writer.open());
    EXPECT_FALSE(writer.write(QByteArray(64 * 1024, 'w')));
    EXPECT_EQ(writer.errorCode(), ENOSPC);
    EXPECT_FALSE(writer.commit()) << "a failed writer never commits";

    // The earlier failures must not stick to the path: once there is room, the same save succeeds.
    disk.makeRoom();
    EXPECT_TRUE(durable::writeFile(path, "new settings"));
    EXPECT_EQ(test::readFile(path), "new settings");
}

// A large replaced file is freed after its replacement's commit returns: the disk must get
// its room back all the same, or a document saved again and again fills it.
TEST(DurableFile, ALargeReplacedFileGivesItsRoomBackOnceRemovalsEnd)
{
    // Old and new lie on the disk together during a save: two copies take 1400 KiB of the 2048,
    // but three would need 2100. A copy that was never freed would therefore soon make a save
    // fail.
    test::SmallDisk disk(2 * 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString path = disk.filePath("DataFork");
    const QByteArray contents(700 * 1024, 'd');
    ASSERT_TRUE(durable::writeFile(path, contents));
    // Removals are waited for before the baseline too, so that it is measured in the same settled
    // state as the readings in the loop.
    filetree::waitForRemovals();
    const qint64 freeWithOne = QStorageInfo(disk.path()).bytesFree();
    for (int save = 1; save <= 4; ++save) {
        ASSERT_TRUE(durable::writeFile(path, contents)) << save;
        filetree::waitForRemovals();
        EXPECT_EQ(QStorageInfo(disk.path()).bytesFree(), freeWithOne) << save;
    }
    EXPECT_EQ(namesIn(disk.path()), QStringList{"DataFork"});
}

TEST(DurableFile, ReplacesALinkInsteadOfWritingThroughItAndKeepsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("system-file");
    ASSERT_TRUE(test::writeFile(target, "precious"));
    const QString link = dir.filePath("pref3");
    ASSERT_TRUE(QFile::link(target, link));
    // The name is a link at this point. The save must put a regular file in its place and leave
    // the target's bytes alone.
    ASSERT_TRUE(durable::writeFile(link, "settings"));
    EXPECT_EQ(test::readFile(target), "precious");
    EXPECT_EQ(filetree::kindOf(link), filetree::Kind::File);
    EXPECT_EQ(test::readFile(link), "settings");

    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so finding it
    // after the next save shows that the mode came from the replaced file.
    ASSERT_EQ(::chmod(QFile::encodeName(link).constData(), 0640), 0);
    ASSERT_TRUE(durable::writeFile(link, "again"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The attribute is set on the fresh file, which then takes the name: the file is in place
// with its bytes and its attribute, and nothing else is left in the folder.
TEST(DurableFile, AFileWrittenWithAnAttributeTakesItsNameWithIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pinloft.FindWinPos");
    ASSERT_TRUE(durable::writeFile(path, "old"));
    // Eight characters are padded with 24 zero bytes, so the comparison below also catches a value
    // cut at its first zero.
    const QByteArray info = QByteArray("prefqWv1").leftJustified(32, '\0');
    ASSERT_TRUE(durable::writeFile(path, "new", extattr::kFinderInfo, info));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"Pinloft.FindWinPos"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    // The save succeeds even where the attribute cannot be kept, so the name and bytes are checked
    // before the test may skip.
    if (const std::optional<QByteArray> kept = extattr::read(path, extattr::kFinderInfo))
        EXPECT_EQ(*kept, info);
    else
        GTEST_SKIP() << "this file system keeps no extended attributes";
}

// Bytes written ahead at offsets take the place of those before them there, and the file
// ends where it was cut, whatever was written beyond.
TEST(DurableFile, AFileWrittenAheadHoldsItsLastBytesUpToItsEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DataFork");
    ASSERT_TRUE(durable::writeFile(path, "old contents"));
    durable::Writer writer(path);
    // No open() call comes first here. The contents go from "abcdef" to "abXYef" to "12XYef", and
    // the cut at 4 leaves "12XY".
    ASSERT_TRUE(writer.writeAhead(0, "abcdef"));
    ASSERT_TRUE(writer.writeAhead(2, "XY"));
    ASSERT_TRUE(writer.writeAhead(0, "12"));
    ASSERT_TRUE(writer.truncate(4));
    EXPECT_EQ(test::readFile(path), "old contents") << "not in place before the commit";
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(test::readFile(path), "12XY");
    EXPECT_EQ(namesIn(dir.path()), QStringList{"DataFork"});
}

// The result holds the new path when something was moved, and is empty when the name is a plain
// file or is missing, as neither stands in the way of a save.
TEST(DurableFile, MovesAsideWhatIsNotAPlainFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath("plain"), "x"));
    EXPECT_FALSE(durable::moveAsideUnlessPlain(dir.filePath("plain")));
    EXPECT_FALSE(durable::moveAsideUnlessPlain(dir.filePath("missing")));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("link")));
    ASSERT_TRUE(test::makeFifo(dir.filePath("fifo")));
    for (const char *name : {"link", "fifo"}) {
        const std::optional<QString> aside = durable::moveAsideUnlessPlain(dir.filePath(name));
        ASSERT_TRUE(aside) << name;
        // The entry keeps its old name as a prefix, and the original name is free afterwards.
        EXPECT_TRUE(QFileInfo(*aside).fileName().startsWith(QString::fromLatin1(name) + ".aside-"));
        EXPECT_EQ(filetree::kindOf(dir.filePath(name)), filetree::Kind::Missing);
    }
    EXPECT_EQ(filetree::kindOf(dir.filePath("plain")), filetree::Kind::File);
}

TEST(RegularFile, ReadsOnlyPlainFilesOfBoundedSizeAndNeverBlocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath("small"), "12345"));
    ASSERT_TRUE(test::makeFifo(dir.filePath("fifo")));
    ASSERT_TRUE(QFile::link(dir.filePath("fifo"), dir.filePath("link-to-fifo")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("link-to-device")));
    ASSERT_TRUE(QFile::link(dir.filePath("small"), dir.filePath("link-to-small")));
    QDir().mkpath(dir.filePath("folder"));

    // The bound is inclusive: the five-byte file passes at 5 and is too large at 4. Links are
    // followed and judged by their target, so a link to a plain file reads well while one to a
    // FIFO or device is refused.
    const struct {
        const char *name;
        qint64 bound;
        regularfile::Status status;
    } cases[] = {
        {"small", 5, regularfile::Status::Ok},
        {"link-to-small", 100, regularfile::Status::Ok},
        {"small", 4, regularfile::Status::TooLarge},
        {"fifo", 100, regularfile::Status::NotRegular},
        {"link-to-fifo", 100, regularfile::Status::NotRegular},
        {"link-to-device", 100, regularfile::Status::NotRegular},
        {"folder", 100, regularfile::Status::NotRegular},
        {"missing", 100, regularfile::Status::Missing},
    };
    for (const auto &c : cases) {
        regularfile::Result result;
        // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends. The
        // time limit turns such a hang into a failure.
        ASSERT_TRUE(test::endsWithin(5s, [&] { result = regularfile::read(dir.filePath(c.name), c.bound); })) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        if (c.status == regularfile::Status::Ok)
            EXPECT_EQ(result.bytes, "12345");
        else
            EXPECT_FALSE(regularfile::describe(result).isEmpty());
        // The same answer from the opener that leaves the reading to its caller.
        QFile file;
        regularfile::Status opened{};
        ASSERT_TRUE(test::endsWithin(5s, [&] { opened = regularfile::open(file, dir.filePath(c.name), c.bound); }))
            << c.name;
        EXPECT_EQ(opened, c.status) << c.name;
        // The caller gets an open file only with Ok; after a refusal there is nothing to close.
        EXPECT_EQ(file.isOpen(), c.status == regularfile::Status::Ok) << c.name;
        if (file.isOpen())
            EXPECT_EQ(file.readAll(), "12345");
    }
    // A cancelled read gives nothing.
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(regularfile::read(dir.filePath("small"), 100, &cancel).status, regularfile::Status::Cancelled);
}

// A whole file is read into a buffer of its size: nothing is grown to find its end.
TEST(RegularFile, ReadsAWholeFileIntoRoomOfItsSize)
{
    QTemporaryDir dir;
    const QByteArray content(1 << 20, 'x');
    ASSERT_TRUE(test::writeFile(dir.filePath("large"), content));
    ASSERT_TRUE(test::writeFile(dir.filePath("empty"), QByteArray()));

    const regularfile::Result large = regularfile::read(dir.filePath("large"), 4 << 20);
    ASSERT_TRUE(large.ok());
    EXPECT_EQ(large.bytes, content);
    // Room taken by the 4 MiB bound instead of the 1 MiB file would fail here.
    EXPECT_LT(large.bytes.capacity(), 2 * content.size());

    // An empty file fits a bound of zero and is a success without bytes, which ok() tells apart
    // from a failure.
    const regularfile::Result empty = regularfile::read(dir.filePath("empty"), 0);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.isEmpty());
}

// A reader of many files keeps one buffer: each file comes whole into the room the larger
// ones before it left, and a failed read leaves nothing of them in it.
TEST(RegularFile, ReadsFileAfterFileIntoOneBuffer)
{
    QTemporaryDir dir;
    const QByteArray large(256 << 10, 'L');
    ASSERT_TRUE(test::writeFile(dir.filePath("large"), large));
    ASSERT_TRUE(test::writeFile(dir.filePath("small"), "small"));
    ASSERT_TRUE(test::makeFifo(dir.filePath("fifo")));

    QByteArray buffer;
    ASSERT_EQ(regularfile::readInto(buffer, dir.filePath("large"), 1 << 20), regularfile::Status::Ok);
    EXPECT_EQ(buffer, large);
    // The address is kept only for comparison, to show that the next read did not reallocate.
    const char *room = buffer.constData();
    ASSERT_EQ(regularfile::readInto(buffer, dir.filePath("small"), 1 << 20), regularfile::Status::Ok);
    EXPECT_EQ(buffer, "small");
    EXPECT_EQ(buffer.constData(), room); // no new buffer for the smaller file
    EXPECT_EQ(regularfile::readInto(buffer, dir.filePath("fifo"), 1 << 20), regularfile::Status::NotRegular);
    EXPECT_TRUE(buffer.isEmpty());
    // One byte under the file's size is enough to refuse it.
    EXPECT_EQ(regularfile::readInto(buffer, dir.filePath("large"), large.size() - 1), regularfile::Status::TooLarge);
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(FileTree, RemovingNeverFollowsALink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath("elsewhere/keep.txt"), "keep"));
    ASSERT_TRUE(test::writeFile(dir.filePath("tree/sub/own.txt"), "own"));
    // This link lies inside the tree and top-link is itself the path removed; both lead to the
    // folder that must survive.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("tree/sub/link")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("top-link")));

    EXPECT_TRUE(filetree::removeTree(dir.filePath("top-link")));
    EXPECT_EQ(filetree::kindOf(dir.filePath("top-link")), filetree::Kind::Missing);
    EXPECT_TRUE(filetree::removeTree(dir.filePath("tree")));
    EXPECT_EQ(filetree::kindOf(dir.filePath("tree")), filetree::Kind::Missing);
    EXPECT_EQ(test::readFile(dir.filePath("elsewhere/keep.txt")), "keep");
    // A missing path counts as removed, so callers need not check for it first.
    EXPECT_TRUE(filetree::removeTree(dir.filePath("missing")));
}

TEST(FileTree, CopyLeavesOutFifosAndKeepsLinksAsLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeFile(dir.filePath("from/notes/a.txt"), "a"));
    ASSERT_TRUE(test::makeFifo(dir.filePath("from/notes/pipe")));
    // A copy that followed this link would read without end, hence the time limit below.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("from/zero")));
    QStringList skipped;
    // Stays empty if the copy never returns a result, so it is tested before use.
    std::optional<Result> copied;
    ASSERT_TRUE(test::endsWithin(10s, [&] { copied = filetree::copyTree(dir.filePath("from"), dir.filePath("to"), &skipped); }));
    ASSERT_TRUE(copied && copied->ok()) << (copied ? copied->message().toStdString() : std::string());
    // Skipped entries are reported by a path that starts with the source folder's own name.
    EXPECT_EQ(skipped, QStringList{"from/notes/pipe"});
    EXPECT_EQ(test::readFile(dir.filePath("to/notes/a.txt")), "a");
    EXPECT_EQ(filetree::kindOf(dir.filePath("to/notes/pipe")), filetree::Kind::Missing);
    EXPECT_EQ(filetree::kindOf(dir.filePath("to/zero")), filetree::Kind::Link);
    EXPECT_EQ(QFileInfo(dir.filePath("to/zero")).symLinkTarget(), "/dev/zero");
}

} // namespace
} // namespace pinloft
