#include "common/globals.h"
#include "app/pagesetup.h"
#include "app/startup.h"
#include "document/undo/undofolder.h"
#include "prefstestutil.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace pinloft;
using test::PrefsFixture;

namespace {
const QStringList kOrder = {"TickCount", "GetOSInfo", "InitVal", "InitColor", "InitColorTxt", "InitColorBG",
                            "InitColorChip", "InitDefaults", "InitMenu", "InitPref", "InitPref2", "LoadPref",
                            "InitUndoFolder", "RemoveWriteLeftovers", "InitFontList", "LoadClr", "OpenPinfo"};
} // namespace

TEST_F(PrefsFixture, StartUpRunsItsStepsInOrder)
{
    makeFolder();
    ASSERT_TRUE(test::writeFile(file(QStringLiteral("txtclr")), QByteArray::fromHex("00" "00000001" "00abcdef")));
    gAppSettings() = AppSettings{};
    QStringList steps;
    qint64 fontSizeAtMenu = -1;
    bool undoReadyAtFontList = false;
    StartupHooks hooks;
    hooks.onStep = [&steps](const char *step) { steps.append(QString::fromLatin1(step)); };
    // The menu comes before the settings defaults; the font list after the saved settings.
    hooks.initMenu = [&] { fontSizeAtMenu = gAppSettings().gPref[10]; };
    hooks.initFontList = [&] { undoReadyAtFontList = !gUndoProcessFolder().isEmpty(); };
    InitApp(hooks);
    EXPECT_EQ(steps, kOrder);
    EXPECT_EQ(fontSizeAtMenu, 0);
    EXPECT_TRUE(undoReadyAtFontList);
    EXPECT_FALSE(gDefFont.isEmpty());
    EXPECT_EQ(gAppSettings().gPrefS[1], gDefFont);
    EXPECT_EQ(gSP, QStringLiteral(":"));
    EXPECT_EQ(gCR, QStringLiteral("\n"));
    EXPECT_EQ(gAppSettings().gClrTxt[0], 0xABCDEF);
    EXPECT_EQ(ui->cautions.size(), 1); // the folder holds no preference file
}

// A program ended while it wrote its files (a second TERM at a logout) left their fresh copies
// in the preference folder: the next start removes them, but not one that a running program
// is still writing, nor the files themselves or what only looks alike.
TEST_F(PrefsFixture, StartUpRemovesTheFreshCopiesOfWritesCutShort)
{
    makeFolder();
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {".previous.new-1x2y3", true}, {".recent3.new-a", true}, {".pref3.new-9zldr", true},
        {"previous", false},          {"recent3", false},       {".previous.new-", false},
        {".previous.new-ABC", false}, {"previous.new-abc", false}, {".notes.new-abc.txt", false},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(test::writeFile(file(QString::fromLatin1(c.name)), "x"));
    // A write under way in another program keeps its fresh file.
    QFile writing(file(QStringLiteral(".txtclr.new-busy1")));
    ASSERT_TRUE(writing.open(QIODevice::WriteOnly));
    InitApp({});
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(file(QString::fromLatin1(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(writing.exists());
}

TEST_F(PrefsFixture, AFailingStepDoesNotSkipTheRest)
{
    StartupHooks hooks;
    QStringList steps;
    hooks.onStep = [&steps](const char *step) { steps.append(QString::fromLatin1(step)); };
    hooks.initMenu = [] { throw std::runtime_error("menu"); };
    hooks.initFontList = [] { throw 1; };
    InitApp(hooks);
    EXPECT_EQ(steps, kOrder);
    EXPECT_EQ(gAppSettings().gPref[0], 100);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(gPrintDialog().printInfo.isValid());
}

TEST_F(PrefsFixture, QuitWritesTheFilesInOrder)
{
    makeFolder();
    gPrintDialog().saved = true;
    QStringList order;
    QuitHooks hooks;
    hooks.closeMainWindow = [&order] { order.append("close"); return false; };
    hooks.mainWindow.frame = [] { return std::optional<QRect>(QRect(30, 40, 800, 600)); };
    hooks.saveFontList = [&] {
        order.append("fontList");
        // The preferences and the page setup are written before the font list, the colours after.
        EXPECT_TRUE(QFileInfo::exists(file("pref3")));
        EXPECT_TRUE(QFileInfo::exists(file("pinfo")));
        EXPECT_FALSE(QFileInfo::exists(file("txtclr")));
    };
    EXPECT_FALSE(Event_CancelClose(hooks));
    EXPECT_EQ(order, (QStringList{"close", "fontList"}));
    EXPECT_TRUE(QFileInfo::exists(file("txtclr")));
    const auto &q = gAppSettings().gPref2;
    EXPECT_EQ((std::array{q[1], q[2], q[3], q[4]}), (std::array<qint64, 4>{30, 40, 800, 600}));

    test::fillDefaults();
    LoadPref();
    EXPECT_EQ(gAppSettings().gPref2[3], 800);
}

TEST_F(PrefsFixture, CancelledQuitWritesNothing)
{
    makeFolder();
    gPrintDialog().saved = true;
    bool fontListSaved = false;
    QuitHooks hooks;
    hooks.closeMainWindow = [] { return true; };
    hooks.saveFontList = [&fontListSaved] { fontListSaved = true; };
    EXPECT_TRUE(Event_CancelClose(hooks));
    {
        // A modal dialog is up: only a beep, the tabs are not even asked.
        AppMenuDisabler modal;
        hooks.closeMainWindow = [] { ADD_FAILURE() << "asked to close"; return false; };
        EXPECT_TRUE(Event_CancelClose(hooks));
        EXPECT_EQ(ui->beeps, 1);
    }
    EXPECT_FALSE(fontListSaved);
    EXPECT_TRUE(QDir(folder).isEmpty());
}
