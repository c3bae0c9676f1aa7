// What screen readers are told has the keyboard focus in the main window: the board, then each
// card Tab steps to, rather than the area out of sight that takes the board's keys; and the
// toolbar's name.
#include "app/appwiring.h"
#include "app/shellhooks.h"
#include "app/widgets/boardtab.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/window1.h"
#include "board/widgets/boardcanvas.h"
#include "common/preffolder.h"
#include "document/undo/undofolder.h"
#include "openwindowfixture.h"

#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

struct Told {
    QAccessible::Role role;
    QString name;
    bool focused;
    friend bool operator==(const Told &, const Told &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Told &t)
    {
        return out << int(t.role) << " " << t.name.toStdString() << (t.focused ? " focused" : "");
    }
};

std::vector<Told> gTold;

void recordFocus(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface *told = event->accessibleInterface())
        gTold.push_back({told->role(), told->text(QAccessible::Name), bool(told->state().focused)});
}

struct ScreenReaderFocus : test::OpenWindowTest {
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        // Deleting a card records its undo step first.
        QDir().mkpath(gPrefFolderPath());
        InitUndoFolder();
        showWindow();
        m_previous = QAccessible::installUpdateHandler(recordFocus);
        gTold.clear();
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(m_previous);
        OpenWindowTest::TearDown();
    }
    // What screen readers find has the focus on the board, once the events due are handled:
    // the card or figure the keys act on, else the board itself while it takes the keys.
    Told focusOn(QAccessibleInterface *list)
    {
        QApplication::processEvents();
        if (QAccessibleInterface *child = list->focusChild())
            return {child->role(), child->text(QAccessible::Name), bool(child->state().focused)};
        if (list->state().focused)
            return {list->role(), list->text(QAccessible::Name), true};
        return {};
    }
    // What screen readers were last told has the focus. Qt tells them only while a platform
    // back end listens, which the offscreen platform has not.
    std::optional<Told> lastTold() const
    {
        if (!QAccessible::isActive())
            return std::nullopt;
        return gTold.empty() ? Told{} : gTold.back();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    QAccessible::UpdateHandler m_previous = nullptr;
};

TEST_F(ScreenReaderFocus, TheBoardAndEachCardTabStepsToHaveTheFocus)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    auto *tab = dynamic_cast<BoardTab *>(window->currentPane());
    ASSERT_NE(tab, nullptr);
    for (const char *text : {"Hello card one", "Second card"})
        tab->board().objects().MakeItemText(QString::fromLatin1(text), 10, 10, false, std::nullopt);
    tab->board().objects().MakeFigure2(QStringLiteral("rect"), 1, 0, -1, 0, 0, 50, 50, false, false);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(tab->canvas()->CanvasBack());
    window->EditField1()->setFocus();
    const Told board{QAccessible::List, QStringLiteral("ボード"), true};
    EXPECT_EQ(focusOn(list), board);
    if (const auto told = lastTold())
        EXPECT_EQ(*told, board);

    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        Told told;
    } steps[] = {
        {Qt::Key_Tab, {}, {QAccessible::ListItem, QStringLiteral("Hello card one"), true}},
        {Qt::Key_Tab, {}, {QAccessible::ListItem, QStringLiteral("Second card"), true}},
        {Qt::Key_Tab, {}, {QAccessible::ListItem, QStringLiteral("Hello card one"), true}},
        // The deleted card leaves the focus with the board.
        {Qt::Key_Backspace, {}, board},
        {Qt::Key_Backtab, Qt::ShiftModifier, {QAccessible::ListItem, QStringLiteral("矩形"), true}},
    };
    for (const auto &step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(focusOn(list), step.told) << step.key;
        if (const auto told = lastTold())
            EXPECT_EQ(*told, step.told) << step.key;
    }
    EXPECT_EQ(QApplication::focusWidget(), window->EditField1());

    // Elsewhere the keys no longer reach the board, and no object of it has the focus.
    const size_t before = gTold.size();
    window->toolbar()->searchField()->setFocus();
    press(Qt::Key_A);
    EXPECT_EQ(focusOn(list), Told{});
    for (int i = 0; i < list->childCount(); ++i)
        EXPECT_FALSE(list->child(i)->state().focused) << i;
    for (size_t i = before; i < gTold.size(); ++i)
        EXPECT_NE(gTold[i].role, QAccessible::ListItem);
    // Back on the board, the figure it left has the focus again.
    window->EditField1()->setFocus();
    const Told figure{QAccessible::ListItem, QStringLiteral("矩形"), true};
    EXPECT_EQ(focusOn(list), figure);
    if (const auto told = lastTold())
        EXPECT_EQ(*told, figure);
}

TEST_F(ScreenReaderFocus, TheToolbarHasAName)
{
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->toolbar())->text(QAccessible::Name),
              QStringLiteral("ツールバー"));
}

} // namespace
