#include "platform/savemark.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <fcntl.h>

namespace pinloft {
namespace {

// A mark comes after the marks it is given, also those of a clock far ahead and those beyond
// the range of a signed number, and reads back as it was made.
TEST(SaveMark, ASequenceAheadOfTheClockIsFollowedByOne)
{
    QTemporaryDir dir;
    const quint64 hourAhead = quint64(QDateTime::currentMSecsSinceEpoch() + 3600 * 1000) * 1000000u;
    for (const quint64 after : {hourAhead, (quint64(1) << 63) + 5}) {
        SCOPED_TRACE(after);
        const QByteArray name = QFile::encodeName(dir.filePath(QString::number(after) + ".lock"));
        const savemark::Held held(AT_FDCWD, name, after);
        ASSERT_TRUE(held.made());
        EXPECT_EQ(held.sequence(), after + 1);
        const std::optional<savemark::Mark> read = savemark::read(AT_FDCWD, name);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->sequence, after + 1);
        EXPECT_EQ(read->host, savemark::thisHost());
    }
}

} // namespace
} // namespace pinloft
