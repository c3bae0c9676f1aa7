#include "platform/regularfile.h"

#include "support/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

QByteArray lastLine(const QByteArray &text)
{
    return text.trimmed().split('\n').last();
}

// The kernel's own files say they are empty and give their bytes a page at a time: the bound
// holds all the same, and one within it is read to its end, not to its first short read.
TEST(RegularFile, AFileGivingMoreThanItsSizeSaidIsBoundedAndReadWhole)
{
    const struct {
        const char *path;
        qint64 bound;
        regularfile::Status status;
    } cases[] = {
        {"/proc/self/status", 16, regularfile::Status::TooLarge},
        {"/proc/self/status", 1 << 20, regularfile::Status::Ok},
        {"/proc/self/maps", 1 << 20, regularfile::Status::Ok}, // more than one page
    };
    for (const auto &c : cases) {
        const QString path = QString::fromLatin1(c.path);
        QFile whole(path);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray expected = whole.readAll();

        const regularfile::Result read = regularfile::read(path, c.bound);
        QByteArray into("left from before");
        const regularfile::Status intoStatus = regularfile::readInto(into, path, c.bound);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(intoStatus, c.status) << c.path;
        for (const QByteArray &bytes : {read.bytes, into}) {
            if (c.status != regularfile::Status::Ok) {
                EXPECT_TRUE(bytes.isEmpty()) << c.path;
                continue;
            }
            // The process's figures and mappings may change a little from one read to the next.
            EXPECT_NEAR(double(bytes.count('\n')), double(expected.count('\n')), 8) << c.path;
            EXPECT_EQ(lastLine(bytes).left(20), lastLine(expected).left(20)) << c.path;
            EXPECT_TRUE(bytes.endsWith('\n')) << c.path;
        }
    }
}

// A large file is read in parts at once; every byte lands in its place, and the bound holds.
TEST(RegularFile, ALargeFileIsReadWholeInParts)
{
    QTemporaryDir dir;
    QByteArray content(qsizetype(17) << 20, '\0');
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 / 4096 + i);
    const QString path = dir.filePath("large");
    ASSERT_TRUE(test::writeFile(path, content));
    const regularfile::Result read = regularfile::read(path, content.size());
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.bytes == content);
    QByteArray into;
    ASSERT_EQ(regularfile::readInto(into, path, content.size() + 1), regularfile::Status::Ok);
    EXPECT_TRUE(into == content);
    EXPECT_EQ(regularfile::read(path, content.size() - 1).status, regularfile::Status::TooLarge);
}

} // namespace
} // namespace pinloft
