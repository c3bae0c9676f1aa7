#include "platform/mappedfile.h"

#include "support/testutil.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace pinloft {
namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    return bytes;
}

// Every byte of the mapping, looked at one by one as a reader would.
QByteArray everyByte(const MappedFile &file)
{
    const QByteArrayView view = file.bytes();
    QByteArray seen(view.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < view.size(); ++i)
        seen[i] = *static_cast<const volatile char *>(view.data() + i);
    return seen;
}

// Another program shortens or rewrites the file while it is mapped: looking at every byte
// ends nothing, the pages lost read as zeros, the bytes still in the file as they were, and
// the change is told. Pages let go come back from the file as they were.
TEST(MappedFile, AFileChangedWhileMappedIsToldAndItsLostPagesReadAsZeros)
{
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    const qsizetype size = 5 * page + 100;
    const struct {
        const char *name;
        qsizetype cutTo; // -1: not shortened
        bool rewritten;
        bool unchanged;
    } cases[] = {
        {"left alone", -1, false, true},
        {"cut inside its last page", size - 50, false, false},
        {"cut to half", size / 2, false, false},
        {"cut to nothing", 0, false, false},
        {"rewritten in place", -1, true, false},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data"));
        const QByteArray content = pattern(size);
        ASSERT_TRUE(test::writeFile(path, content));
        MappedFile mapped;
        ASSERT_TRUE(mapped.map(path, size)) << c.name;
        ASSERT_EQ(mapped.bytes().size(), size);
        mapped.letGo(page / 2, 3 * page);
        if (c.cutTo >= 0)
            ASSERT_TRUE(QFile::resize(path, c.cutTo)) << c.name;
        if (c.rewritten) {
            QFile inPlace(path);
            ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
            ASSERT_EQ(inPlace.write(QByteArray(size, 'z')), size);
            ASSERT_TRUE(inPlace.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                            QFileDevice::FileModificationTime));
        }

        const QByteArray seen = everyByte(mapped);
        EXPECT_EQ(mapped.unchanged(), c.unchanged) << c.name;
        if (c.rewritten)
            continue;
        const qsizetype kept = c.cutTo < 0 ? size : c.cutTo;
        EXPECT_TRUE(seen.first(kept) == content.first(kept)) << c.name;
        EXPECT_EQ(seen.sliced(kept).count('\0'), size - kept) << c.name;
    }
}

// Only the mappings made here are stood in for: any other mapping's lost page ends the
// process as before.
TEST(MappedFileDeathTest, ALostPageOfAnotherMappingStillEndsTheProcess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data"));
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    ASSERT_TRUE(test::writeFile(path, pattern(4 * page)));
    MappedFile ours;
    ASSERT_TRUE(ours.map(path, 4 * page)); // the handler is in place
    EXPECT_DEATH(
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return;
            const uchar *other = file.map(0, 4 * page);
            if (!other || !QFile::resize(path, 0))
                return;
            std::fprintf(stderr, "%d\n", int(*static_cast<const volatile uchar *>(other + 2 * page)));
        },
        "");
}

} // namespace
} // namespace pinloft
