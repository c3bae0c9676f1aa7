#include "platform/mappedfile.h"

#include "support/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace pinloft {
namespace {

// A file shortened by another program while it is mapped: its vanished pages read as zeros
// instead of ending the program, and the mapping says so.
TEST(MappedFile, AFileShortenedWhileMappedReadsAsZerosAndSaysSo)
{
    QTemporaryDir dir;
    const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    QByteArray content(4 * page, 'x');
    content[3 * page + 1] = 'y';
    const QString path = dir.filePath("data");
    ASSERT_TRUE(test::writeFile(path, content));
    const MappedFile::Opened opened = MappedFile::open(path, content.size());
    ASSERT_TRUE(opened.ok());
    const QByteArray &bytes = opened.file->bytes();
    ASSERT_EQ(bytes, content);
    EXPECT_FALSE(opened.file->shortened());

    ASSERT_TRUE(QFile::resize(path, page + 10));
    // Told by the file's size before any vanished page is met.
    EXPECT_TRUE(opened.file->shortened());
    EXPECT_FALSE(opened.file->faulted());
    EXPECT_EQ(bytes.size(), content.size()); // the view keeps its length
    EXPECT_EQ(bytes[3 * page + 1], '\0');
    EXPECT_TRUE(opened.file->faulted());
    EXPECT_EQ(bytes[0], 'x'); // what the file still holds reads as before
    EXPECT_EQ(bytes[page + 9], 'x');

    // Another file mapped afterwards starts unmarked.
    ASSERT_TRUE(test::writeFile(dir.filePath("other"), content));
    const MappedFile::Opened other = MappedFile::open(dir.filePath("other"), content.size());
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.file->bytes(), content);
    EXPECT_FALSE(other.file->shortened());
}

// Pages a reader let go are read again from the file: the same bytes while the file stands,
// zeros and a mark once it was shortened. Ranges that cover no whole page let nothing go.
TEST(MappedFile, ReleasedPagesReadAgainAsTheFileHoldsThem)
{
    QTemporaryDir dir;
    const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    QByteArray content(4 * page + 100, 'x');
    for (qsizetype i = 0; i < content.size(); i += 7)
        content[i] = char('a' + i % 26);
    const QString path = dir.filePath("data");
    ASSERT_TRUE(test::writeFile(path, content));
    const MappedFile::Opened opened = MappedFile::open(path, content.size());
    ASSERT_TRUE(opened.ok());
    const QByteArray &bytes = opened.file->bytes();
    const struct {
        qsizetype begin, end;
    } ranges[] = {{0, page}, {page / 2, 3 * page + 1}, {10, 20}, {3 * page, content.size()},
                  {0, content.size() + page}, {2 * page, page}};
    for (const auto &r : ranges) {
        opened.file->release(r.begin, r.end);
        EXPECT_EQ(bytes, content) << r.begin << "-" << r.end;
    }
    EXPECT_FALSE(opened.file->faulted());

    opened.file->release(0, content.size());
    ASSERT_TRUE(QFile::resize(path, page + 10));
    EXPECT_EQ(bytes[page + 9], content[page + 9]);
    EXPECT_EQ(bytes[2 * page + 1], '\0');
    EXPECT_TRUE(opened.file->faulted());
}

// Only the mapped files' faults are answered: one anywhere else ends the program as before.
TEST(MappedFileDeathTest, AFaultOutsideTheMappedFilesStillEndsTheProgram)
{
    QTemporaryDir dir;
    const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    const QString path = dir.filePath("data");
    ASSERT_TRUE(test::writeFile(path, QByteArray(2 * page, 'x')));
    const MappedFile::Opened guarded = MappedFile::open(path, 2 * page);
    ASSERT_TRUE(guarded.ok());

    const QString plain = dir.filePath("plain");
    ASSERT_TRUE(test::writeFile(plain, QByteArray(2 * page, 'x')));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    void *map = mmap(nullptr, size_t(2 * page), PROT_READ, MAP_PRIVATE, file.handle(), 0);
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_TRUE(QFile::resize(plain, 10));
    const volatile char *beyond = static_cast<const char *>(map) + page + 1;
    EXPECT_DEATH((void)*beyond, "");
    munmap(map, size_t(2 * page));
}

} // namespace
} // namespace pinloft
