/*
 * Pins down the small conversions between stored integers and the values the program works with:
 * booleans, colours, hexadecimal text, bit ranges, packed bytes and digit strings. Where a pair of
 * functions exists, one is fed the other's result to show nothing is lost. The rest are checked at
 * their edges, such as empty input, bits out of range and too many bytes.
 */
#include "common/conversions.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(Conversions, BooleanSettingsInBothSenses)
{
    // The second argument picks the sense: with true a positive number means yes, with false zero
    // does.
    EXPECT_TRUE(gConvIB(2, true));
    EXPECT_FALSE(gConvIB(-1, true));
    EXPECT_TRUE(gConvIB(0, false));
    EXPECT_FALSE(gConvIB(5, false));
    for (bool sense : {true, false})
        for (bool v : {true, false})
            EXPECT_EQ(gConvIB(gConvBI(v, sense), sense), v);
}

TEST(Conversions, ColourIntegersRoundTrip)
{
    EXPECT_EQ(gClrCtoI(gClrItoC(0xFF99CC)), 0xFF99CC);
    EXPECT_EQ(gClrItoC(0), QColor(0, 0, 0));
    EXPECT_EQ(gClrItoC(0xFFFFFF), QColor(255, 255, 255));
    EXPECT_EQ(gClrItoC(0x123456).alpha(), 255);
    // -1 (transparent in records) still makes a valid colour for the chooser.
    EXPECT_TRUE(gClrItoC(-1).isValid());
    for (int v = 0; v < 256; ++v) {
        // The three channels differ for nearly every v, so a swapped pair would show: v = 100
        // gives (100, 155, 50).
        const QColor c(v, 255 - v, v / 2);
        EXPECT_EQ(gClrPtoC(gClrCtoPtr(c)), c) << v;
    }
    EXPECT_EQ(gClrTransparent().alpha(), 0);
}

TEST(Conversions, HexadecimalColours)
{
    EXPECT_EQ(gClrItoH(0), "000000");
    EXPECT_EQ(gClrItoH(0x010101), "010101");
    EXPECT_EQ(gClrItoH(0x0A0B0C), "0A0B0C");
    EXPECT_EQ(gClrCtoH(QColor(255, 1, 16)), "FF0110");
}

TEST(Conversions, BitFields)
{
    struct Case { qint64 value, first, count, expected; };
    // Bits count from the lowest: 0xABCD shifted right by 4 is 0xABC, and its low 8 bits are 0xBC.
    // A range past bit 63 is cut short, so 10 bits from bit 62 give just 3, and a negative start
    // or count gives 0.
    const Case cases[] = {
        {0x4000, 14, 1, 1}, {0xABCD, 4, 8, 0xBC}, {0x7FFF, 3, 0, 0}, {0x7FFF, -1, 2, 0},
        {-1, 0, 64, -1}, {-1, 63, 1, 1}, {-1, 62, 10, 3}, {1, 64, 1, 0}, {0x5, 0, -3, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gBitR(c.value, c.first, c.count), c.expected) << c.value << " " << c.first << " " << c.count;
    EXPECT_TRUE(gChkOnOff(0x100, 8));
    EXPECT_FALSE(gChkOnOff(0x100, 9));
}

TEST(Conversions, PackedBytes)
{
    // Mode 0 reads the high byte first, 1 × 256 + 2 = 258; mode 1 reverses a pair, 2 × 256 + 1 =
    // 513.
    EXPECT_EQ(gBinToInt(QByteArray("\x01\x02", 2), 0), 258);
    EXPECT_EQ(gBinToInt(QByteArray("\x01\x02", 2), 1), 513);
    EXPECT_EQ(gBinToInt(QByteArray("\x01\x02\x03\x04", 4), 0), 0x01020304);
    EXPECT_EQ(gBinToInt(QByteArray("\x01\x02\x03\x04", 4), 1), 0x04030201);
    // Three bytes are not reversed even in mode 1.
    EXPECT_EQ(gBinToInt(QByteArray("\x01\x02\x03", 3), 1), 0x010203);
    EXPECT_EQ(gBinToInt(QByteArray("\xFF", 1), 1), 255);
    EXPECT_EQ(gBinToInt(QByteArray(), 0), 0);
    EXPECT_EQ(gBinToInt(QByteArray(), 1), 0);
    // Four set bytes stay positive, with no sign extension from 32 bits.
    EXPECT_EQ(gBinToInt(QByteArray("\xFF\xFF\xFF\xFF", 4), 1), 0xFFFFFFFFLL);
    // Longer than eight bytes wraps instead of overflowing.
    EXPECT_EQ(gBinToInt(QByteArray(12, '\xFF'), 0), -1);
}

TEST(Conversions, DecimalDigitsOnly)
{
    // An empty string passes, so callers that need a digit must check for emptiness themselves.
    EXPECT_TRUE(gChkNumber(QString()));
    EXPECT_TRUE(gChkNumber("2024"));
    EXPECT_FALSE(gChkNumber("12a"));
    EXPECT_FALSE(gChkNumber(" 1"));
    // Full-width digits are refused, though Unicode classes them as decimal digits.
    EXPECT_FALSE(gChkNumber(QStringLiteral("２０２４")));
}
