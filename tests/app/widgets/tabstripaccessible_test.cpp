// The self-drawn tab strip for screen readers: a page-tab list named "タブ" before the pages,
// a page tab per tab with its title, the current one selected, and a press that chooses it.
#include "app/tabbook.h"
#include "app/widgets/canvasback.h"
#include "mainwindow_fakes.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStackedWidget>
#include <gtest/gtest.h>

using namespace pinloft;
using pinloft::test::FakePane;

TEST(TabStripAccessible, TabsAreAPageTabListWithTheCurrentOneSelected)
{
    FakePane a{PaneBoard, QStringLiteral("計画")};
    FakePane b{PaneBinder, QStringLiteral("資料")};
    TabBook book;
    CanvasBack back{book};
    back.resize(685, 590);
    back.PagePanel1()->addWidget(new QWidget);
    back.PagePanel1()->addWidget(new QWidget);
    book.appendTab(&a, 685);
    book.appendTab(&b, 685);
    book.showTab(1);
    back.show();

    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(&back);
    ASSERT_NE(area, nullptr);
    ASSERT_GE(area->childCount(), 2); // the list, then the pages
    QAccessibleInterface *list = area->child(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("タブ"));
    EXPECT_EQ(list->parent(), area);
    EXPECT_EQ(area->indexOfChild(list), 0);
    EXPECT_EQ(area->child(1)->object(), back.PagePanel1());
    ASSERT_EQ(list->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface *tab = list->child(i);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), book.GetFileName(i + 1));
        EXPECT_FALSE(tab->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(bool(tab->state().selected), i == 0) << i;
        EXPECT_EQ(tab->parent(), list);
        EXPECT_EQ(list->indexOfChild(tab), i);
        EXPECT_TRUE(list->rect().contains(tab->rect())) << i;
    }

    // A screen reader's press chooses the tab as a click does.
    QAccessibleInterface *second = list->child(1);
    ASSERT_NE(second->actionInterface(), nullptr);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(book.pDocIdxCurrent, 2);
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
}
