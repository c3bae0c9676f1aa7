#include "app/textcolorfile.h"
#include "prefstestutil.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

using namespace pinloft;
using test::PrefsFixture;

namespace {
// The default text colours as the file holds them.
const QByteArray kGolden = QByteArray::fromHex(
    "06747874636c72" "00000010"
    "00000000" "00ff6402" "00dd0806" "00f20884" "0002abea" "000000d4" "00006411" "00562c05"
    "00ffffff" "00ffffff" "00ffffff" "00ffffff" "00ffffff" "00ffffff" "00ffffff" "00ffffff");
} // namespace

TEST_F(PrefsFixture, TextColourFileIsByteExact)
{
    ASSERT_EQ(kGolden.size(), 75);
    EXPECT_EQ(WriteTxtClr(gAppSettings().gClrTxt), kGolden);
    EXPECT_FALSE(SaveClr()); // no folder: nothing written
    makeFolder();
    ASSERT_TRUE(SaveClr());
    EXPECT_EQ(test::readFile(file(QStringLiteral("txtclr"))), kGolden);
}

TEST_F(PrefsFixture, TextColourFileCounts)
{
    auto &c = gAppSettings().gClrTxt;
    const auto defaults = c;
    const auto withCount = [](qint32 n, int colours) {
        QByteArray f = QByteArray::fromHex("03616263");
        for (int shift = 24; shift >= 0; shift -= 8)
            f.append(char((n >> shift) & 0xFF));
        for (int i = 0; i < colours; ++i)
            f.append(QByteArray::fromHex("00123456"));
        return f;
    };
    // Three colours replace the first three entries only.
    auto read = defaults;
    ASSERT_TRUE(ReadTxtClr(withCount(3, 3), read));
    EXPECT_EQ(read[2], 0x123456);
    EXPECT_EQ(read[3], defaults[3]);
    // A count above 16 reads 16, and entry 16 (transparent) is never touched.
    read = defaults;
    ASSERT_TRUE(ReadTxtClr(withCount(17, 17), read));
    EXPECT_EQ(read[15], 0x123456);
    EXPECT_EQ(read[16], 0xFFFFFF);
    read = defaults;
    ASSERT_TRUE(ReadTxtClr(withCount(2000000000, 16), read));
    EXPECT_EQ(read[15], 0x123456);
    // Nothing for none or a negative count; damaged files change nothing.
    for (const QByteArray &f : {withCount(0, 0), withCount(-5, 0)}) {
        read = defaults;
        EXPECT_TRUE(ReadTxtClr(f, read));
        EXPECT_EQ(read, defaults);
    }
    for (qsizetype cut = 0; cut < kGolden.size(); ++cut) {
        read = defaults;
        read[0] = 1;
        EXPECT_FALSE(ReadTxtClr(kGolden.left(cut), read)) << cut;
        EXPECT_EQ(read[0], 1) << cut;
    }
    // A colour beyond 24 bits keeps its entry.
    QByteArray bad = kGolden;
    bad.replace(11, 4, QByteArray::fromHex("7f000000"));
    read = defaults;
    read[0] = 7;
    ASSERT_TRUE(ReadTxtClr(bad, read));
    EXPECT_EQ(read[0], 7);

    makeFolder();
    ASSERT_TRUE(test::writeFile(file(QStringLiteral("txtclr")), withCount(3, 3)));
    LoadClr();
    EXPECT_EQ(c[0], 0x123456);
    ASSERT_TRUE(SaveClr()); // always sixteen colours
    EXPECT_EQ(test::readFile(file(QStringLiteral("txtclr"))).size(), 75);
}
