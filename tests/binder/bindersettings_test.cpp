/*
 * Checks how binder settings are filled from the application's preferences, written to a small
 * text file in the binder's folder and read back. The file cases start from the same known
 * defaults, so a value that differs must have come from the file. The file's name is the prefix
 * setting followed by pref, so the prefix held before a read decides which file is looked for,
 * although the file carries a prefix line of its own.
 */
#include "binder/bindersettings.h"

#include "common/appsettings.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

BinderSettings defaults()
{
    BinderSettings s;
    s.pPrefix = "_";
    s.pFname = "Osaka";
    s.pFsize = 12;
    s.pBkClr = 0xFFFFC0;
    s.pHead = 0;
    s.pFoot = "";
    s.pHTMmode = 0;
    s.pHTMttl = true;
    return s;
}

TEST(BinderSettings, InitPrefTakesTheApplicationsBinderSettings)
{
    AppSettings &app = gAppSettings();
    app.gPrefS[4] = "#";
    app.gPrefS[5] = "Font";
    app.gPrefS[7] = "- $1 -";
    app.gPref[54] = 0x102030;
    app.gPref[55] = 14;
    app.gPref[56] = 112;
    app.gPref[57] = 2;
    app.gPref[58] = 1; // stored inverted: title off
    const BinderSettings s = BinderSettings::InitPref();
    EXPECT_EQ(s.pPrefix, "#");
    EXPECT_EQ(s.pFname, "Font");
    EXPECT_EQ(s.pFoot, "- $1 -");
    EXPECT_EQ(s.pBkClr, 0x102030);
    EXPECT_EQ(s.pFsize, 14);
    EXPECT_EQ(s.pHead, 112);
    EXPECT_EQ(s.pHTMmode, 2);
    EXPECT_FALSE(s.pHTMttl);
    EXPECT_EQ(s.captionRow, 0);
}

TEST(BinderSettings, WrittenFileHasTenLinesAndReadsBack)
{
    QTemporaryDir tmp;
    BinderSettings s = defaults();
    s.pFname = "ヒラギノ角ゴ";
    s.captionRow = 1;
    s.pHead = 21;
    s.pFoot = "p $5";
    s.pHTMmode = 1;
    ASSERT_TRUE(s.SavePref(tmp.path(), QRect(1, 2, 300, 400)));
    const QByteArray file = test::readFile(QDir(tmp.path()).filePath("_pref"));
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size(), 11); // ten lines, each ended
    EXPECT_EQ(lines[0], "1\t2\t300\t400");
    EXPECT_EQ(lines[4], QByteArray::number(0xFFFFC0));
    EXPECT_EQ(lines[9], "0"); // title on is stored as 0

    BinderSettings back = defaults();
    // The font name is emptied first, so finding it again proves that it was read from the file
    // and that its Japanese text survived.
    back.pFname.clear();
    ASSERT_TRUE(back.LoadPref(tmp.path()));
    EXPECT_EQ(back.pFname, s.pFname);
    EXPECT_EQ(back.captionRow, 1);
    EXPECT_EQ(back.pHead, 21);
    EXPECT_EQ(back.pFoot, "p $5");
    EXPECT_EQ(back.pHTMmode, 1);
    EXPECT_TRUE(back.pHTMttl);
}

TEST(BinderSettings, ShortFilesKeepDefaultsForMissingLines)
{
    struct Case {
        QStringList lines;
        qint64 captionRow, head;
        QString foot;
        qint64 mode;
        bool title;
    };
    // SavePref puts the window rectangle on the first line; here plain text stands there and must
    // not disturb the values after it.
    const QStringList base{"anything at all", "#", "F", "18", "255"};
    // After base come caption row, head, foot, mode and title, in that order. The title is stored
    // inverted, so 5 gives false and 0 gives true; text that is no number, such as x or abc,
    // counts as 0.
    const QList<Case> cases{
        {base, 0, 0, "", 0, true},
        {base + QStringList{"1"}, 1, 0, "", 0, true},
        {base + QStringList{"1", "112", "$3"}, 1, 112, "$3", 0, true},
        {base + QStringList{"1", "112"}, 1, 112, "", 0, true},
        {base + QStringList{"1", "112", "$3", "2", "5"}, 1, 112, "$3", 2, false},
        {base + QStringList{"0", "x", "", "abc", "0"}, 0, 0, "", 0, true},
    };
    for (const Case &c : cases) {
        BinderSettings s = defaults();
        ApplyPrefLines(c.lines, s);
        SCOPED_TRACE(c.lines.join("|").toStdString());
        EXPECT_EQ(s.pPrefix, "#");
        EXPECT_EQ(s.pFname, "F");
        EXPECT_EQ(s.pFsize, 18);
        EXPECT_EQ(s.pBkClr, 255);
        EXPECT_EQ(s.captionRow, c.captionRow);
        EXPECT_EQ(s.pHead, c.head);
        EXPECT_EQ(s.pFoot, c.foot);
        EXPECT_EQ(s.pHTMmode, c.mode);
        EXPECT_EQ(s.pHTMttl, c.title);
    }
}

TEST(BinderSettings, NumbersAreLeadingDecimalTextHeldInRange)
{
    EXPECT_EQ(gBinderPrefNumber("12.7pt"), 12);
    EXPECT_EQ(gBinderPrefNumber(" -3"), -3);
    EXPECT_EQ(gBinderPrefNumber("abc"), 0);
    // A value beyond 64 bits is held at the largest qint64 instead of wrapping round.
    EXPECT_EQ(gBinderPrefNumber("99999999999999999999999"), std::numeric_limits<qint64>::max());
}

TEST(BinderSettings, MissingOversizedOrRenamedFilesAreNotRead)
{
    QTemporaryDir tmp;
    BinderSettings s = defaults();
    EXPECT_FALSE(s.LoadPref(tmp.path()));
    // One byte over the limit is enough for a refusal, and the font size of 12 seen afterwards
    // shows that it was left alone.
    ASSERT_TRUE(test::writeFile(QDir(tmp.path()).filePath("_pref"),
                                QByteArray(kBinderPrefMaxBytes + 1, '7')));
    EXPECT_FALSE(s.LoadPref(tmp.path()));
    EXPECT_EQ(s.pFsize, 12);

    // Written under a new prefix, read under the application's.
    QFile::remove(QDir(tmp.path()).filePath("_pref"));
    s.pPrefix = "#";
    ASSERT_TRUE(s.SavePref(tmp.path(), {}));
    EXPECT_TRUE(QFile::exists(QDir(tmp.path()).filePath("#pref")));
    // These settings still hold the prefix _, so they look for _pref while the folder has only
    // #pref.
    BinderSettings again = defaults();
    EXPECT_FALSE(again.LoadPref(tmp.path()));
    EXPECT_EQ(again.pPrefix, "_");
}

} // namespace
