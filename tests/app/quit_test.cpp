/*
 * Checks the order and the conditions of a quit. AppEventCancelClose asks the panes one after
 * another whether they can close, and returns true when the quit is called off. Only when none
 * objects are the files written, through the global shell hooks and the geometry callback passed
 * in. The fixture replaces those with recorders that append a name to one shared list, so the list
 * shows both what was written and when.
 */
#include "common/appsettings.h"
#include "app/quitsequence.h"
#include "app/shellhooks.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "routing_fakes.h"
#include "platform/filetree.h"
#include "support/testutil.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using pinloft::test::FakePane;

namespace {

// Records the order in which the application's files are written.
struct QuitSequence : ::testing::Test {
    void SetUp() override
    {
        ShellHooks &h = gShellHooks();
        const auto rec = [this](const char *what) { return [this, what] { written << QString::fromLatin1(what); }; };
        h.SavePrevious = rec("previous");
        h.SaveRecent = rec("recent");
        h.WritePref = rec("pref3");
        h.SavePinfo = rec("pinfo");
        h.SaveFontList = rec("fontList");
        h.SaveClr = rec("txtclr");
        scripted = test::installScriptedUi();
    }
    // The recorders point at this fixture, so they must leave the global hooks before it is
    // destroyed.
    void TearDown() override { gShellHooks() = ShellHooks{}; }
    std::function<void()> geometry()
    {
        return [this] { written << QStringLiteral("geometry"); };
    }
    QStringList written;
    ScriptedUserInteraction *scripted = nullptr;
};

} // namespace

// The asking stops at the first refusal: the third pane is never called, and the first has already
// been asked by then.
TEST_F(QuitSequence, SecondPaneCancelsAndNothingIsWritten)
{
    FakePane a(PaneBoard), b(PaneBinder), c(PaneBoard);
    b.cancelClose = true;
    EXPECT_TRUE(AppEventCancelClose({&a, &b, &c}, geometry()));
    EXPECT_EQ(a.calls, QStringList{QStringLiteral("close")});
    EXPECT_EQ(b.calls, QStringList{QStringLiteral("close")});
    EXPECT_TRUE(c.calls.isEmpty());
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(QuitSequence, AllAgreeWritesInOrderAndSkipsTheFindPanel)
{
    FakePane a(PaneBoard), find(PaneFind), c(PaneBinder);
    find.cancelClose = true;  // never asked
    EXPECT_FALSE(AppEventCancelClose({&a, &find, &c}, geometry()));
    EXPECT_TRUE(find.calls.isEmpty());
    EXPECT_EQ(written, (QStringList{"previous", "recent", "geometry", "pref3", "pinfo", "fontList", "txtclr"}));
    written.clear();
    EXPECT_FALSE(AppEventCancelClose({}, geometry()));  // no tab: straight to the files
    // Six hooks and the geometry callback make seven.
    EXPECT_EQ(written.size(), 7);
}

TEST_F(QuitSequence, RefusedWithABeepWhileAModalDialogIsUp)
{
    FakePane a(PaneBoard);
    {
        // The dialog counts as up for as long as this object lives, hence the inner block around
        // the call.
        AppMenuDisabler modal;
        EXPECT_TRUE(AppEventCancelClose({&a}, geometry()));
    }
    EXPECT_EQ(scripted->beeps, 1);
    EXPECT_TRUE(a.calls.isEmpty());
    EXPECT_TRUE(written.isEmpty());
}

// The old contents of a document saved just before the quit, removed on a thread of their own,
// are gone once the quit's files are written: the program does not end with them beside it.
TEST_F(QuitSequence, AQuitEndsOnlyOnceTheOldContentsOfSavesAreRemoved)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral(".Plan.pnlds.saving-1-1"));
    // Many files make the removal slow enough to be probably still running when the quit begins.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(test::writeFile(old + QStringLiteral("/PICT/%1.png").arg(i), "x"));
    filetree::removeTreeLater(old);
    EXPECT_FALSE(AppEventCancelClose({}, geometry()));
    // Checked at once, without waiting here, so the waiting has to happen inside
    // AppEventCancelClose.
    EXPECT_FALSE(QFileInfo::exists(old));
}
