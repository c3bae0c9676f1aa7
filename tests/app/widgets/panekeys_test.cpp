// F6 and Shift+F6 take the keyboard round the parts of the main window, and F10 opens the menu
// bar, while Tab stays with the board.
#include "app/appwiring.h"
#include "app/shellhooks.h"
#include "app/widgets/boardtab.h"
#include "app/widgets/containerpalette.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/partspaletteslot.h"
#include "app/widgets/window1.h"
#include "board/widgets/boardsidebar.h"
#include "openwindowfixture.h"
#include "parts/widgets/containerparts.h"

#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Opens the real main window, makes it active and presses keys on whichever widget holds the
// focus, so each key takes the route a user's would. After a press, focusedPart() turns the
// focused widget into a short name, which lets a test compare a whole walk through the window with
// a list. Each test starts from EditField1, with or without an open board, because the stops
// depend on that.
struct PaneKeys : test::OpenWindowTest {
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        showWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // With no focused widget the key goes to the window itself, so a lost focus shows as a
        // wrong part and not as a crash.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // The part of the window that has the keyboard focus.
    QString focusedPart()
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("none");
        if (focus == window->EditField1())
            return QStringLiteral("board");
        auto *tab = dynamic_cast<BoardTab *>(window->currentPane());
        if (tab && tab->sideBar()->isAncestorOf(focus))
            return QStringLiteral("side bar");
        if (focus == window->toolbar()->searchField())
            return QStringLiteral("search");
        if (window->ContainerPalette1()->isAncestorOf(focus))
            return QStringLiteral("figures");
        if (window->ContainerParts1()->isAncestorOf(focus))
            return QStringLiteral("parts");
        // Any other widget answers with its object name, so a failed comparison prints where the
        // focus really went.
        return focus->objectName();
    }
};

TEST_F(PaneKeys, F6GoesRoundTheWindowBothWaysAndTabStaysOnTheBoard)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    auto *tab = dynamic_cast<BoardTab *>(window->currentPane());
    ASSERT_NE(tab, nullptr);
    for (const char *text : {"a", "b"})
        tab->board().objects().MakeItemText(QString::fromLatin1(text), 10, 10, false, std::nullopt);
    window->EditField1()->setFocus();

    // Five stops and then the first again: the sixth press proves that the walk closes into a
    // ring.
    const QStringList round{"side bar", "search", "figures", "parts", "board", "side bar"};
    QStringList went;
    for (int i = 0; i < round.size(); ++i) {
        press(Qt::Key_F6);
        went << focusedPart();
    }
    EXPECT_EQ(went, round);
    went.clear();
    for (int i = 0; i < round.size(); ++i) {
        press(Qt::Key_F6, Qt::ShiftModifier);
        went << focusedPart();
    }
    // The forward walk ended on the side bar, so the first step back is the board. The sixth
    // returns to the board, where the Tab presses below need the focus.
    EXPECT_EQ(went, (QStringList{"board", "parts", "figures", "search", "side bar", "board"}));

    // On the board Tab steps the cards and keeps the focus.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(tab->board().state().pCsel, 2);
    EXPECT_EQ(focusedPart(), QStringLiteral("board"));
    // In the figure palette the current tool's button takes it, and Space chooses a tool there.
    press(Qt::Key_F6, Qt::ShiftModifier);
    // From the board the first Shift+F6 reaches the parts and this second one the figures.
    press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(focusedPart(), QStringLiteral("figures"));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("PaletteBtn0"));
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_EQ(window->ContainerPalette1()->pIndexF(), 1);
    EXPECT_EQ(tab->board().state().pDrawMode, 1);
}

TEST_F(PaneKeys, WithoutABoardF6StopsOnlyWhereThereIsSomethingToDo)
{
    // The palettes work only for a board: the search field is all there is.
    window->EditField1()->setFocus();
    // The second press starts in the search field and must stay there, since no other stop is
    // left.
    for (int i = 0; i < 2; ++i) {
        press(Qt::Key_F6);
        EXPECT_EQ(focusedPart(), QStringLiteral("search")) << i;
    }
}

TEST_F(PaneKeys, F10OpensTheFirstMenu)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    window->EditField1()->setFocus();
    QAction *first = nullptr;
    for (QAction *title : window->menuBar()->actions())
        if (!first && title->isVisible() && title->isEnabled())
            first = title;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
    press(Qt::Key_F10);
    EXPECT_EQ(window->menuBar()->activeAction(), first);
    ASSERT_NE(first->menu(), nullptr);
    EXPECT_TRUE(first->menu()->isVisible());
    // The popup would otherwise stay open when the fixture takes the window down.
    first->menu()->hide();
}

} // namespace
