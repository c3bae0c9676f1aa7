/*
 * Checks the small file that keeps the find window's place and the arithmetic that brings a window
 * back onto a screen. The tests save into a temporary folder or plant hand-made bytes there, then
 * look at what OpenWinPos and gFindWinRect make of them. gKeepOnScreen gets made-up screens, so
 * its results do not depend on the machine's display.
 */
#include "platform/binarystream.h"
#include "find/findwinpos.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pinloft;

TEST(FindWinPos, WritesThirtyTwoBytesAndReadsThemBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveWinPos(dir.path(), QRect(30, 40, 500, 300), 146));
    const QByteArray bytes = test::readFile(QDir(dir.path()).filePath("findWin3"));
    // A length byte and 7 letters, a 4-byte count and five 4-byte values: 8 + 4 + 20 = 32.
    ASSERT_EQ(bytes.size(), 32);
    EXPECT_EQ(bytes.left(8), QByteArray("\x07" "findWin"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("\0\0\0\x05", 4));
    EXPECT_EQ(OpenWinPos(dir.path()), (QList<qint64>{30, 40, 500, 300, 146}));
    EXPECT_EQ(gFindWinRect(*OpenWinPos(dir.path())), QRect(30, 40, 500, 300));
    // No folder: nothing written.
    EXPECT_FALSE(SaveWinPos(dir.filePath("missing"), QRect(0, 0, 1, 1), 0));
}

TEST(FindWinPos, DoubtfulFilesAreAsGoodAsNone)
{
    QTemporaryDir dir;
    // The count is written as given while values says how many numbers really follow, so the two
    // can disagree.
    const auto file = [](qint32 count, int values) {
        QByteArray b;
        BinaryWriter w(&b);
        w.writePString("findWin");
        w.writeInt32(count);
        for (int i = 0; i < values; ++i)
            w.writeInt32(100 + i);
        return b;
    };
    struct Case {
        QByteArray bytes;
        bool usable;
    } cases[] = {
        {file(5, 5), true},
        {file(4, 4), true},          // the splitter value is not needed
        {file(3, 3), false},         // fewer than the window's place
        {file(5, 3), false},         // ends before the values it announces
        {file(-1, 0), false},
        {file(1000000, 5), false},   // far more than any writer writes
        {QByteArray("\x07" "find"), false},
        {QByteArray(), false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(test::writeFile(QDir(dir.path()).filePath("findWin3"), c.bytes));
        EXPECT_EQ(OpenWinPos(dir.path()).has_value(), c.usable) << c.bytes.toHex().constData();
    }
    QFile::remove(QDir(dir.path()).filePath("findWin3"));
    EXPECT_FALSE(OpenWinPos(dir.path()));
    EXPECT_FALSE(gFindWinRect({10, 10, 0, 200}));
}

TEST(FindWinPos, KeptOnAScreen)
{
    const QList<QRect> screens{{0, 0, 1400, 900}, {1400, 0, 1000, 800}};
    EXPECT_EQ(gKeepOnScreen(QRect(100, 100, 402, 260), screens), QRect(100, 100, 402, 260));
    // Touching neither screen, the window lands on the first: 1400 - 402 = 998 across, and -300
    // becomes 0.
    EXPECT_EQ(gKeepOnScreen(QRect(5000, -300, 402, 260), screens), QRect(998, 0, 402, 260));
    // The second screen holds this one: 2400 - 402 = 1998 and 800 - 260 = 540.
    EXPECT_EQ(gKeepOnScreen(QRect(2300, 700, 402, 260), screens), QRect(1998, 540, 402, 260));
    EXPECT_EQ(gKeepOnScreen(QRect(10, 10, 3000, 3000), screens), QRect(0, 0, 1400, 900));
    EXPECT_EQ(gKeepOnScreen(QRect(1, 2, 3, 4), {}), QRect(1, 2, 3, 4));
}
