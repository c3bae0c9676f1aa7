/*
 * Tests the main window as a shell around its panes: menus, toolbar, palettes, tab strip, recent
 * items, start-up and closing. The fixture builds a Window1 and an App, and the tests add fake
 * panes that log the calls they receive, so a check reads either the window's state or the log of
 * the pane that should have been reached. What the program would open or write is replaced by
 * hooks that note the call. Hooks, settings and the open-document queue are shared by the whole
 * process, which is why the fixture resets the hooks and the queue.
 */
#include "common/appsettings.h"
#include "app/commandrouting.h"
#include "common/menutable.h"
#include "app/opendocqueue.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/widgets/app.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/containerpalette.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/menubarbuilder.h"
#include "app/widgets/partspaletteslot.h"
#include "app/widgets/window1.h"
#include "parts/widgets/containerparts.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "mainwindow_fakes.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace pinloft;
using pinloft::test::FakeWidgetPane;

namespace {

// The colours are filled and the scripted interaction installed before the window exists, so both
// are in place for whatever it draws or asks from the start.
struct Shell : ::testing::Test {
    void SetUp() override
    {
        test::fillShellColours();
        // The open-document queue waits for the window again, whatever an earlier test left.
        gOpenDocQueue().reset();
        scripted = test::installScriptedUi();
        window = std::make_unique<Window1>();
        app = std::make_unique<App>(*window);
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The App was built on the window and therefore goes first. The hooks are emptied last,
        // because tests install lambdas that refer to their own locals, which are gone by now.
        window->setQuitting(true);
        app.reset();
        window.reset();
        gShellHooks() = ShellHooks{};
    }
    // The fake is both a widget and a pane, so it is passed twice, once in each role. The new tab
    // comes to the front.
    FakeWidgetPane *add(PaneKind kind, const QString &title)
    {
        auto *pane = new FakeWidgetPane(kind, title);
        window->addTab(pane, pane);
        return pane;
    }
    QAction *action(const char *name) { return window->menus()->action(QString::fromLatin1(name)); }
    QAction *button(qint64 tag) { return window->toolbar()->button(tag); }
    // Clicks a tab by its position, counted from 1. With tabs 150 wide, tab 2 is hit at x = 150 +
    // 60 = 210. The offset of 60 keeps clear of the close button near the left end, and y = 10 is
    // the middle of the strip.
    void clickTab(qint64 position)
    {
        const int x = int((position - 1) * window->book().pTabWidth + 60);
        QTest::mouseClick(window->canvasBack(), Qt::LeftButton, {}, QPoint(x, 10));
    }

    ScriptedUserInteraction *scripted = nullptr;
    std::unique_ptr<Window1> window;
    std::unique_ptr<App> app;
};

} // namespace

TEST_F(Shell, EmptyWindow)
{
    // Page 0 of the stack is the window's own page with the hint, shown while there is no tab.
    EXPECT_EQ(window->PagePanel1()->currentIndex(), 0);
    EXPECT_EQ(window->canvasBack()->Label1()->text(), QStringLiteral("書類を開くと、ここに表示されます。"));
    window->updateMenus();
    EXPECT_FALSE(action("FileSave")->isEnabled());
    EXPECT_FALSE(action("FileClose")->isEnabled());
    EXPECT_FALSE(action("WinNextTab")->isEnabled());
    // New opens through the program's own opener; without it New would do nothing and is off.
    EXPECT_TRUE(action("FileNew")->isEnabled());
    gShellHooks().DocOpen2 = {};
    window->updateMenus();
    EXPECT_FALSE(action("FileNew")->isEnabled());
    // The preferences window needs nothing installed: the item and the button are live.
    EXPECT_TRUE(action("EditPref")->isEnabled());
    EXPECT_TRUE(button(TagPref)->isEnabled());
    gShellHooks() = ShellHooks{};
    EXPECT_EQ(action("DocNewText")->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    // The [*] is Qt's placeholder for the modified mark and stays in the title text even when the
    // document is unchanged.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pinloft II[*]"));
}

TEST_F(Shell, ThePalettesWorkOnlyWhileABoardIsInFront)
{
    // Returns whether the palettes work, after checking that both agree and that each caption is
    // grey exactly when its palette is off.
    const auto enabled = [this] {
        const QColor grey(127, 127, 127);
        const bool parts = window->ContainerParts1()->isEnabled();
        const bool figures = window->ContainerPalette1()->isEnabled();
        EXPECT_EQ(parts, figures);
        EXPECT_EQ(window->ContainerParts1()->Label1()->palette().color(QPalette::WindowText) != grey, parts);
        EXPECT_EQ(window->ContainerPalette1()->Label1()->palette().color(QPalette::WindowText) != grey, figures);
        return parts;
    };
    EXPECT_FALSE(enabled()) << "no tab at all";
    EXPECT_FALSE(window->partsPane()->isEnabled());
    add(PaneBoard, QStringLiteral("A"));
    EXPECT_TRUE(enabled());
    // A find tab in front turns the palettes off although a board is still open behind it: the
    // pane in front counts, not the panes present.
    add(PaneFind, QStringLiteral("F"));
    EXPECT_FALSE(enabled());
    clickTab(1);
    EXPECT_TRUE(enabled());
    // Both closes use position 1, because the second tab moves up once the first is gone.
    window->CloseFile(1);
    window->CloseFile(1);
    EXPECT_EQ(window->book().tabCount(), 0);
    EXPECT_FALSE(enabled()) << "the last tab closed";
}

TEST_F(Shell, ClipSetFileDialogsCallTheFilesAsThePaletteDoes)
{
    window->partsPane()->ContextualMenuAction(QStringLiteral("開く..."));
    window->partsPane()->ContextualMenuAction(QStringLiteral("別名で保存..."));
    // Opening accepts both extensions, while saving offers only the newer kind of the two filters,
    // the one ending in s; the name before the brackets is the same in both.
    ASSERT_EQ(scripted->fileRequests.size(), 2);
    EXPECT_EQ(scripted->fileRequests[0].nameFilters, QStringList{QStringLiteral("拡張クリップボード (*.fnkd *.fnkds)")});
    EXPECT_EQ(scripted->fileRequests[1].nameFilters, QStringList{QStringLiteral("拡張クリップボード (*.fnkds)")});
}

TEST_F(Shell, SaveStateFollowsThePaneInFront)
{
    FakeWidgetPane *a = add(PaneBoard, QStringLiteral("A"));
    // The flag is set before the second tab is added, so A is a changed document behind an
    // unchanged one when the window is first checked.
    a->changed = true;
    FakeWidgetPane *b = add(PaneBoard, QStringLiteral("B"));
    // B is in front and unchanged, so the window shows no modified mark in spite of A.
    EXPECT_FALSE(window->isWindowModified());
    clickTab(1);
    EXPECT_EQ(window->book().pDocIdxCurrent, 1);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(button(TagSave)->isEnabled());
    window->updateMenus();
    EXPECT_TRUE(action("FileSave")->isEnabled());
    // The toolbar's Save reaches the pane shown.
    button(TagSave)->trigger();
    EXPECT_TRUE(a->calls.contains(QStringLiteral("menu:FileSave")));
    EXPECT_FALSE(b->calls.contains(QStringLiteral("menu:FileSave")));
    EXPECT_TRUE(a->calls.contains(QStringLiteral("toggle")));  // the grid captions of the board chosen
}

TEST_F(Shell, AfterCloseTheButtonsFollowThePaneNowInFront)
{
    FakeWidgetPane *a = add(PaneBoard, QStringLiteral("A"));
    a->changed = true;
    add(PaneBoard, QStringLiteral("B"));
    // The command closes the pane in front, B. The window then has to read the state of A again,
    // which has unsaved changes, instead of keeping that of B.
    window->runCommand(QStringLiteral("FileClose"));
    EXPECT_EQ(window->book().tabCount(), 1);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(button(TagSave)->isEnabled());
    EXPECT_TRUE(button(TagSaveAs)->isEnabled());
    EXPECT_TRUE(button(TagPrint)->isEnabled());
    window->CloseFile(1);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(button(TagSaveAs)->isEnabled());
    // The one page left is the window's own page with the hint.
    EXPECT_EQ(window->PagePanel1()->count(), 1);
    EXPECT_FALSE(window->ContainerPalette1()->isEnabled());
}

TEST_F(Shell, CloseRefusedByThePaneKeepsTheTab)
{
    FakeWidgetPane *a = add(PaneBoard, QStringLiteral("A"));
    // The fake now refuses to close, as a board does when the user cancels the question about
    // saving.
    a->cancelClose = true;
    // Release inside the close button of tab 1.
    QTest::mouseClick(window->canvasBack(), Qt::LeftButton, {}, QPoint(15, 10));
    // Exactly one request: a single click must not ask the pane twice.
    EXPECT_EQ(a->calls.count(QStringLiteral("close")), 1);
    EXPECT_EQ(window->book().tabCount(), 1);
    a->cancelClose = false;
    QTest::mouseClick(window->canvasBack(), Qt::LeftButton, {}, QPoint(15, 10));
    EXPECT_EQ(window->book().tabCount(), 0);
}

TEST_F(Shell, ClosingTheWindowWhenAPaneCancelsClosesNothing)
{
    QStringList written;
    // Stands in for writing the preferences, so the test can tell whether the window got as far as
    // that.
    gShellHooks().WritePref = [&] { written << QStringLiteral("pref3"); };
    FakeWidgetPane *a = add(PaneBoard, QStringLiteral("A"));
    FakeWidgetPane *b = add(PaneBoard, QStringLiteral("B"));
    FakeWidgetPane *c = add(PaneBinder, QStringLiteral("C"));
    b->cancelClose = true;
    // Panes are asked in tab order. A agrees, B refuses and C is never asked. A must keep its tab
    // although it agreed, so no tab may go before all have answered.
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->book().tabCount(), 3);
    EXPECT_TRUE(a->calls.contains(QStringLiteral("close")));
    EXPECT_FALSE(c->calls.contains(QStringLiteral("close")));
    EXPECT_TRUE(written.isEmpty());
    EXPECT_FALSE(app->isQuitting());
    // Agreed: the files are written and the window goes.
    b->cancelClose = false;
    window->close();
    EXPECT_EQ(written, QStringList{QStringLiteral("pref3")});
    EXPECT_TRUE(app->isQuitting());
    EXPECT_FALSE(window->isVisible());
    // Closing also stores the width of the window in the settings.
    EXPECT_EQ(gAppSettings().gPref2[3], window->geometry().width());
}

TEST_F(Shell, KeysReachTheBoardAndClipboardFallsToTheTextField)
{
    FakeWidgetPane *board = add(PaneBoard, QStringLiteral("A"));
    window->activateWindow();
    // The key catcher is the widget through which typed keys reach the board in front.
    window->EditField1()->setFocus();
    QTest::keyClick(window->EditField1(), Qt::Key_A);
    QTest::keyClick(window->EditField1(), Qt::Key_Escape);
    EXPECT_TRUE(board->calls.contains(QStringLiteral("key:a")));
    // The log holds the character of the key, and Escape is the control character 1b.
    EXPECT_TRUE(board->calls.contains(QStringLiteral("key:\x1b")));

    QLineEdit *field = window->toolbar()->searchField();
    field->setText(QStringLiteral("言葉"));
    field->selectAll();
    field->setFocus();
    QApplication::clipboard()->clear();
    // The board is offered the copy first. When it declines, runCommand returns false and the
    // focused text field copies its selection.
    board->fncAnswer = false;
    EXPECT_FALSE(window->runCommand(QStringLiteral("EditCopy")));
    EXPECT_TRUE(board->calls.contains(QStringLiteral("fnc:EditCopy")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("言葉"));
    // Now the board takes the command, so the text field must stay out of it: the clipboard,
    // emptied just before, remains empty.
    board->fncAnswer = true;
    QApplication::clipboard()->clear();
    EXPECT_TRUE(window->runCommand(QStringLiteral("EditCopy")));
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(Shell, DisabledShortcutDoesNotFire)
{
    FakeWidgetPane *board = add(PaneBoard, QStringLiteral("A"));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->EditField1()->setFocus();
    // The document is unchanged and Save is off, so the shortcut must not reach the pane.
    QTest::keyClick(window->EditField1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(board->calls.contains(QStringLiteral("menu:FileSave")));
    board->changed = true;
    window->StatusSaveSet(true);  // what the board's wChanged does
    QTest::keyClick(window->EditField1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(board->calls.contains(QStringLiteral("menu:FileSave")));
    // A shortcut that fired is used up and must not arrive at the board a second time as a typed
    // letter.
    EXPECT_FALSE(board->calls.contains(QStringLiteral("key:s")));
}

// A command's key, or an item of a menu opened a moment ago, acts by the state at that moment:
// no enabling pass runs between the change and the key.
TEST_F(Shell, ACommandActsByTheStateWhenItsKeyIsPressed)
{
    using Step = std::function<void(Shell &, FakeWidgetPane &)>;
    const Step nothing = [](Shell &, FakeWidgetPane &) {};
    // The names are captured by value, since the step runs later, when the argument of this helper
    // is gone.
    const auto enable = [](QStringList names) { return Step([names](Shell &, FakeWidgetPane &p) { p.enables = names; }); };
    const auto edited = [](bool on) {
        return Step([on](Shell &s, FakeWidgetPane &p) {
            p.changed = on;
            s.window->StatusSaveSet(on); // what the board's wChanged does
        });
    };
    // Opens a second tab that can undo while the first cannot. The right answer then depends on
    // asking the new front pane.
    const Step tabWithUndo = [](Shell &s, FakeWidgetPane &) { s.add(PaneBoard, QStringLiteral("B"))->enables = {QStringLiteral("EditUndo")}; };
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z), save(Qt::ControlModifier, Qt::Key_S);
    // Each case runs in three stages: set up a state and let the menus take it in, change the
    // state, then press the key or choose the item. For example, when nothing is left to undo, the
    // pass saw Undo as possible, the change withdraws it, and the key must do nothing.
    const struct {
        const char *what;
        Step before; // then the menus' last pass
        Step change; // then at once the key or the item
        bool byItem;
        QKeyCombination key;
        const char *command;
        bool acts;
    } cases[] = {
        {"Undo with nothing to undo", nothing, nothing, false, undo, "EditUndo", false},
        {"Undo right after a change", nothing, enable({QStringLiteral("EditUndo")}), false, undo, "EditUndo", true},
        {"Undo once nothing is left to undo", enable({QStringLiteral("EditUndo")}), enable({}), false, undo, "EditUndo", false},
        {"Save of an unchanged document", nothing, nothing, false, save, "FileSave", false},
        {"Save right after an edit", nothing, edited(true), false, save, "FileSave", true},
        {"Save once saved", edited(true), edited(false), false, save, "FileSave", false},
        {"Undo in a tab just opened", nothing, tabWithUndo, false, undo, "EditUndo", true},
        {"Save chosen in a menu opened before the save", edited(true), edited(false), true, save, "FileSave", false},
    };
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto &c : cases) {
        FakeWidgetPane *first = add(PaneBoard, QStringLiteral("A"));
        c.before(*this, *first);
        // The last enabling pass before the change, so what the menus show may be out of date when
        // the command comes.
        window->updateMenus();
        c.change(*this, *first);
        // The front pane is looked up after the change, because one of the changes opens a new tab
        // over the first.
        auto *front = dynamic_cast<FakeWidgetPane *>(window->currentPane());
        ASSERT_NE(front, nullptr) << c.what;
        if (c.byItem) {
            action(c.command)->trigger();
        } else {
            window->EditField1()->setFocus();
            QTest::keyClick(window->EditField1(), c.key.key(), c.key.keyboardModifiers());
        }
        EXPECT_EQ(front->calls.contains(QStringLiteral("menu:") + QLatin1String(c.command)), c.acts) << c.what;
        // A refused shortcut must not fall through to the board as typing either.
        EXPECT_FALSE(front->calls.join(u' ').contains(QStringLiteral("key:"))) << c.what;
        // Each case starts from an empty window. Closing position 1 until nothing is left works
        // because the remaining tabs move up.
        while (window->book().tabCount() > 0)
            window->CloseFile(1);
    }
}

TEST_F(Shell, SearchFieldFindsInTheBoardShown)
{
    FakeWidgetPane *board = add(PaneBoard, QStringLiteral("A"));
    FakeWidgetPane *binder = add(PaneBinder, QStringLiteral("B"));
    QLineEdit *field = window->toolbar()->searchField();
    field->setText(QStringLiteral("赤 青"));
    // The binder is in front, so the search field must leave it alone.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(binder->calls.isEmpty());
    clickTab(1);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(board->calls.contains(QStringLiteral("find:赤 青")));
    field->clear();
    // The log is emptied so that the check below sees only what Return does with an empty field,
    // which is nothing.
    board->calls.clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(board->calls.isEmpty());
}

TEST_F(Shell, FigurePaletteSetsTheToolOfTheBoardShown)
{
    FakeWidgetPane *a = add(PaneBoard, QStringLiteral("A"));
    FakeWidgetPane *b = add(PaneBoard, QStringLiteral("B"));
    ContainerPalette *palette = window->ContainerPalette1();
    EXPECT_TRUE(palette->PaletteBtn(0)->isChecked());
    // Choosing a tool sets the mode of the board in front, B; A keeps mode 0.
    QTest::mouseClick(palette->PaletteBtn(5), Qt::LeftButton);
    EXPECT_EQ(palette->pIndexF(), 5);
    EXPECT_EQ(b->drawMode(), 5);
    EXPECT_EQ(a->drawMode(), 0);
    // The buttons exclude each other: exactly the chosen one is down.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(palette->PaletteBtn(i)->isChecked(), i == 5);
    add(PaneBinder, QStringLiteral("C"));
    EXPECT_FALSE(palette->isEnabled());
    EXPECT_FALSE(window->ContainerParts1()->isEnabled());
    EXPECT_EQ(palette->Label1()->palette().color(QPalette::WindowText), QColor(127, 127, 127));
    palette->ButtonSelect(3);  // no board shown: only the palette's own choice
    EXPECT_EQ(palette->pIndexF(), 3);
    EXPECT_EQ(b->drawMode(), 5);
    // Back on a board, the palette works again and its caption returns from grey to black.
    clickTab(1);
    EXPECT_TRUE(palette->isEnabled());
    EXPECT_EQ(palette->Label1()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(Shell, OwnerNameLeavesTheTitleWhenSwitchedOff)
{
    AppSettings &s = gAppSettings();
    s.gPrefS[2] = QStringLiteral("山田");
    // This setting says where the owner's name goes: 2 puts it in the window title, 1 on a label
    // in the parts palette, 0 hides it.
    s.gPref[87] = 2;
    window->SetOwnerName();
    // An ideographic space parts the program's name from the owner, and the placeholder for the
    // modified mark has to stay at the end.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pinloft II\u3000所有者：山田[*]"));
    EXPECT_FALSE(window->ContainerParts1()->Label3()->isVisible());
    s.gPref[87] = 1;
    // The colour is a number with red in the high byte, so 0xFF0000 comes out as (255, 0, 0).
    s.gPref[88] = 0xFF0000;
    window->SetOwnerName();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pinloft II[*]"));
    EXPECT_TRUE(window->ContainerParts1()->Label3()->isVisible());
    EXPECT_EQ(window->ContainerParts1()->Label3()->text(), QStringLiteral("山田"));
    EXPECT_EQ(window->ContainerParts1()->Label3()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    s.gPref[87] = 0;
    window->SetOwnerName();
    EXPECT_FALSE(window->ContainerParts1()->Label2()->isVisible());
}

TEST_F(Shell, FindPanelTabIsMadeOnce)
{
    add(PaneBoard, QStringLiteral("A"));
    window->runCommand(QStringLiteral("FindFindFile"));
    add(PaneBoard, QStringLiteral("B"));
    // The find tab already exists at position 2, so the second command brings it forward from
    // behind B instead of making another.
    window->runCommand(QStringLiteral("FindFindFile"));
    int made = 0;
    // Counts the find tabs over all positions, which run from 1 to the count inclusive.
    for (qint64 i = 1; i <= window->book().tabCount(); ++i)
        made += window->GetBrdBnd(i) == PaneFind ? 1 : 0;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(window->book().pDocIdxCurrent, 2);
    EXPECT_EQ(window->GetBrdBnd(2), PaneFind);
    window->updateMenus();
    EXPECT_TRUE(action("FileClose")->isEnabled());
    EXPECT_FALSE(action("FindFindNext")->isEnabled());
    EXPECT_EQ(window->book().GetFileName(2), QStringLiteral("ファイル検索"));
}

TEST_F(Shell, RecentItemsFamily)
{
    qint64 chosen = -1;
    gShellHooks().FileRecentItem = [&](qint64 index) { chosen = index; };
    window->updateMenus(); // the family is live now that someone opens its items
    // The newest item comes first.
    for (const char *name : {"c", "b", "a"})
        gRecentList().MenuAddRecent(QStringLiteral("/docs/%1.pnlds").arg(QLatin1String(name)),
                                    QStringLiteral("%1.pnlds").arg(QLatin1String(name)));
    QList<QAction *> recent = window->menus()->recentActions();
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent[2]->objectName(), QStringLiteral("FileRecentItem"));
    EXPECT_EQ(recent[2]->text(), QStringLiteral("c"));
    // The names were added as c, b, a, and the newest comes first, so c is last. The hook receives
    // its index counted from 0, which is 2.
    recent[2]->trigger();
    EXPECT_EQ(chosen, 2);
    window->runCommand(QStringLiteral("FileRecentClear"));
    // The actions are fetched again, since the list taken before describes the menu as it was. An
    // emptied list still shows one entry, saying there is none.
    recent = window->menus()->recentActions();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0]->text(), QStringLiteral("＜なし＞"));
}

TEST_F(Shell, StartUpOpensTheQueueOrElseTheStartUpAction)
{
    QStringList opened;
    gShellHooks().DocOpen2 = [&](const QString &kind, const DocumentFile &file) { opened << kind + u':' + file.path; };
    // On its own this setting would open an untitled document at start-up. The queued document
    // takes its place, so only one opening is expected.
    gAppSettings().gPref[12] = 1;
    // Documents that exist: a missing one is only said to be missing.
    QTemporaryDir dir;
    // Paths are compared as text, so the folder is resolved first in case the temporary folder is
    // reached through a link.
    const QString a = QDir(dir.path()).canonicalPath() + QStringLiteral("/a.pnlds");
    const QString b = QDir(dir.path()).canonicalPath() + QStringLiteral("/b.pnld");
    ASSERT_TRUE(QDir().mkdir(a) && QDir().mkdir(b));
    // Before InitApp the queue only holds the document; InitApp opens it and marks the queue
    // ready.
    gOpenDocQueue().openDocument(a);
    window->InitApp();
    EXPECT_EQ(opened, QStringList{QStringLiteral("doc:") + a});
    EXPECT_TRUE(gOpenDocQueue().isReady());
    // Once the queue is ready, a document goes straight to the opener.
    gOpenDocQueue().openDocument(b);
    EXPECT_EQ(opened.last(), QStringLiteral("doc:") + b);
    EXPECT_TRUE(window->menus()->action(QStringLiteral("WinWindow1"))->isChecked());
}

TEST_F(Shell, StartUpDocumentMissing)
{
    QStringList opened;
    gShellHooks().DocOpen2 = [&](const QString &kind, const DocumentFile &file) { opened << kind + u':' + file.path; };
    // Start-up action 2 opens one fixed document, given by a folder and a name in two separate
    // settings. The folder exists and the name does not, so a caution appears and the opener is
    // not called.
    gAppSettings().gPref[12] = 2;
    gAppSettings().gPrefS[19] = QDir::tempPath();
    gAppSettings().gPrefS[14] = QStringLiteral("no-such-document.pnlds");
    window->InitApp();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(scripted->cautions.size(), 1);
    EXPECT_EQ(scripted->cautions[0].message, QStringLiteral("指定されたファイルが見つかりません。"));
}

TEST_F(Shell, TabNavigationByMenuAndKeysGoesRound)
{
    add(PaneBoard, QStringLiteral("A"));
    window->updateMenus();
    EXPECT_FALSE(action("WinNextTab")->isEnabled()) << "one tab: nowhere to go";
    add(PaneBoard, QStringLiteral("B"));
    window->updateMenus();
    EXPECT_TRUE(action("WinPrevTab")->isEnabled());
    EXPECT_TRUE(action("WinNextTab")->isEnabled());
    // B at position 2 is in front. The first step back gives 1, and the second wraps round to the
    // last tab, 2.
    action("WinPrevTab")->trigger();
    EXPECT_EQ(window->book().pDocIdxCurrent, 1);
    action("WinPrevTab")->trigger();
    EXPECT_EQ(window->book().pDocIdxCurrent, 2);
    EXPECT_TRUE(action("WinNextTab")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_PageDown)));
    EXPECT_TRUE(action("WinPrevTab")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_PageUp)));
    // shortcut() returns the first of an action's shortcuts, the one a menu shows, so Ctrl+Tab has
    // to come before Ctrl+PageDown in the list.
    EXPECT_EQ(action("WinNextTab")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Tab));
}

// The window goes on screen with the titles of its menus; their items, with the state the
// menus had meanwhile and their shortcuts, are there as soon as it is shown.
TEST(MainWindowMenus, TitlesFirstAndTheItemsOnceShown)
{
    test::fillShellColours();
    Window1 window;
    App app(window);
    const QList<QAction *> titles = window.menuBar()->actions();
    // With fewer titles the loops below would prove little, and with none they would pass without
    // a check.
    ASSERT_GE(titles.size(), 5);
    for (QAction *title : titles)
        EXPECT_TRUE(title->menu()->actions().isEmpty()) << title->text().toStdString();
    // The item does not exist yet. The menu table has to keep the state and hand it over when the
    // item is made.
    MainMenuBar().setChecked(QStringLiteral("WinWindow1"), true);

    window.show();
    for (QAction *title : titles)
        EXPECT_FALSE(title->menu()->actions().isEmpty()) << title->text().toStdString();
    // Looks an item up by its object name, which is the command's name, at any depth below the
    // menu bar.
    const auto item = [&](const QString &name) {
        return window.menuBar()->findChild<QAction *>(name, Qt::FindChildrenRecursively);
    };
    ASSERT_NE(item(QStringLiteral("FileSave")), nullptr);
    EXPECT_EQ(item(QStringLiteral("FileSave"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(item(QStringLiteral("WinWindow1"))->isChecked());
    window.setQuitting(true);
}
