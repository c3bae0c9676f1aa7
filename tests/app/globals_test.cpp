/*
 * Checks how a system version string becomes gOSver and two flags, and which font name comes out
 * when a family is missing. The version, the flags and the preferences are globals shared by the
 * tests, so a test first puts the state it depends on in place.
 */
#include "common/globals.h"
#include "app/startupfont.h"
#include "prefstestutil.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(GlobalsTest, VersionNumberAndFlags)
{
    const struct {
        const char *version;
        // Major times 100 plus minor: "10.15.7" gives 10 * 100 + 15 = 1015 and the third part is
        // ignored. Text without a leading number gives 0.
        qint64 number;
        bool bigSur;
        bool tahoe;
    } cases[] = {
        {"10.15.7", 1015, false, false}, {"10.16", 1016, true, false}, {"11.0", 1100, true, false},
        {"11", 1100, true, false},       {"26.0.1", 2600, true, true}, {"10.12", 1012, false, false},
        {"", 0, false, false},           {"abc.x", 0, false, false},
    };
    for (const auto &c : cases) {
        // gGetOSInfoFrom only raises the flags, so without this reset "10.12" would still show
        // those of "26.0.1".
        gBigSur = gTahoe = false;
        gGetOSInfoFrom(QString::fromLatin1(c.version));
        EXPECT_EQ(gOSver, c.number) << c.version;
        EXPECT_EQ(gBigSur, c.bigSur) << c.version;
        EXPECT_EQ(gTahoe, c.tahoe) << c.version;
    }
}

TEST(GlobalsTest, FlagsAreNeverLowered)
{
    gGetOSInfoFrom(QStringLiteral("26.0"));
    gGetOSInfoFrom(QStringLiteral("10.15"));
    EXPECT_EQ(gOSver, 1015);
    EXPECT_TRUE(gBigSur);
    EXPECT_TRUE(gTahoe);
}

TEST(GlobalsTest, DefaultFontIsNeverEmpty)
{
    // At this point of start-up the "Osaka" substitute is still empty.
    gAppSettings().gPrefS[16].clear();
    const QString font = GetSystemFont();
    EXPECT_FALSE(font.isEmpty());
    EXPECT_FALSE(defaultJapaneseFont().isEmpty());
    if (!QFontDatabase::hasFamily(QStringLiteral("Osaka")) && !QFontDatabase::families().contains(QStringLiteral("system")))
        EXPECT_EQ(font, defaultJapaneseFont());
}

TEST(GlobalsTest, OsakaFallback)
{
    test::fillDefaults();
    // An unknown family comes back unchanged; only "Osaka" has a substitute here.
    EXPECT_EQ(gFontOsakaAlt(QStringLiteral("No Such Font 123")), QStringLiteral("No Such Font 123"));
    if (!QFontDatabase::hasFamily(QStringLiteral("Osaka")))
        EXPECT_EQ(gFontOsakaAlt(QStringLiteral("Osaka")), QStringLiteral("ヒラギノ角ゴ ProN W3"));
}
