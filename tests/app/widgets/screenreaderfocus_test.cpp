// What screen readers are told has the keyboard focus in the main window: the board, then each
// card Tab steps to, rather than the area out of sight that takes the board's keys; and the
// toolbar's name; an edit ended with Escape hands the focus straight back to the board, and the
// area out of sight is never heard of.
#include "app/appwiring.h"
#include "app/shellhooks.h"
#include "app/widgets/boardtab.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/window1.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/containerboard.h"
#include "common/widgets/verticaltextarea.h"
#include "common/preffolder.h"
#include "common/widgets/screenreaders.h"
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

void recordFocus(QAccessibleEvent &event)
{
    if (event.type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface *told = event.accessibleInterface())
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
        m_previous = listenAsScreenReader(recordFocus);
        gTold.clear();
    }
    void TearDown() override
    {
        listenAsScreenReader(m_previous);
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
    // What the program last told screen readers has the focus.
    std::optional<Told> lastTold() const
    {
        return gTold.empty() ? Told{} : gTold.back();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    ScreenReaderListener m_previous;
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

// Every object of the window's accessible tree below root, with a null for a child missing.
void collectTree(QAccessibleInterface *root, std::vector<QAccessibleInterface *> &into, int depth = 0)
{
    into.push_back(root);
    if (!root || !root->isValid() || depth > 40)
        return;
    for (int i = 0; i < root->childCount(); ++i)
        collectTree(root->child(i), into, depth + 1);
}

TEST_F(ScreenReaderFocus, EscapeEndsAnEditOnTheBoardAndTheKeyAreaIsNeverHeard)
{
    gShellHooks().DocOpen2("doc", DocumentFile{});
    auto *tab = dynamic_cast<BoardTab *>(window->currentPane());
    ASSERT_NE(tab, nullptr);
    tab->board().objects().MakeItemText(QStringLiteral("Edited card"), 10, 10, false, std::nullopt);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    tab->board().editor().openEditorOnItem(1, false);
    VerticalTextArea *editor = tab->EditField1();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), editor);

    std::vector<std::pair<QWidget *, QWidget *>> moves;
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged, [&moves](QWidget *from, QWidget *to) { moves.emplace_back(from, to); });
    press(Qt::Key_Escape);
    QObject::disconnect(watch);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(moves.size(), 1u) << "the focus passed through another control on its way";
    EXPECT_EQ(moves[0].first, editor);
    EXPECT_EQ(moves[0].second, window->EditField1());
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(tab->canvas()->CanvasBack());
    const Told board{QAccessible::List, QStringLiteral("ボード"), true};
    EXPECT_EQ(focusOn(list), board);
    if (const auto told = lastTold())
        EXPECT_EQ(*told, board);

    // Qt drops every event of an object without a valid interface: the focus the area takes,
    // or takes back when a menu closes, is never heard; and the tree holds neither the area
    // nor an empty place for it.
    QAccessibleEvent focus(window->EditField1(), QAccessible::Focus);
    EXPECT_EQ(focus.accessibleInterface(), nullptr);
    std::vector<QAccessibleInterface *> tree;
    collectTree(QAccessible::queryAccessibleInterface(window.get()), tree);
    EXPECT_GT(tree.size(), 10u);
    for (QAccessibleInterface *object : tree) {
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->isValid()) << object->text(QAccessible::Name).toStdString();
        EXPECT_NE(object->object(), window->EditField1());
    }
}

TEST_F(ScreenReaderFocus, TheToolbarHasAName)
{
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->toolbar())->text(QAccessible::Name),
              QStringLiteral("ツールバー"));
}

} // namespace
