#include "platform/filestamp.h"

#include "support/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace pinloft {
namespace {

// Sets the file's modification time as a file system would record it.
bool setTime(const QString &path, qint64 seconds, long nanoseconds)
{
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Another program rewrites "beta" as "BETA" in place, the same size, and the file keeps its
// time: the change is seen wherever the stamp could not have told it.
TEST(FileSight, AChangeThatKeepsTheStampIsSeenWhereTheStampCannotTell)
{
    constexpr qint64 kNow = -1; // the second the case runs in: a loaded machine takes seconds
    struct Case {
        const char *what;
        qint64 seconds;
        long nanoseconds;
        bool seen; // the in-place change is found
    };
    const Case cases[] = {
        {"whole seconds, long ago", 1600000000, 0, true},
        {"whole seconds, this second", kNow, 0, true},
        {"fine time, this second", kNow, 250000000, true},
        // Nobody writes a file of last year within the tick it was written in.
        {"fine time, long ago", 1600000000, 250000000, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("DataFork");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(path, "alpha beta"));
        const qint64 seconds = c.seconds == kNow ? QDateTime::currentSecsSinceEpoch() : c.seconds;
        ASSERT_TRUE(setTime(path, seconds, c.nanoseconds));
        const std::optional<FileSight> seen = sightOf(path);
        ASSERT_TRUE(seen);
        EXPECT_FALSE(changedSince(path, *seen)) << "nothing changed yet";
        // A file system of whole seconds (ext2, FAT) drops the fraction: its stamps never tell.
        const bool wholeSeconds = seen->stamp.nanoseconds == 0;

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(6));
        ASSERT_EQ(file.write("BETA"), 4);
        file.close();
        ASSERT_TRUE(setTime(path, seconds, c.nanoseconds));
        ASSERT_EQ(fileStampOf(path), seen->stamp);
        EXPECT_EQ(changedSince(path, *seen), c.seen || wholeSeconds);
    }
    // A stamp that moved says so by itself, and a file that went has changed too.
    const std::optional<FileSight> seen = sightOf(path);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(setTime(path, 1600000001, 250000000));
    EXPECT_TRUE(changedSince(path, *seen));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(changedSince(path, *seen));
}

} // namespace
} // namespace pinloft
