/*
 * Builds the window with a board tab and a binder tab and checks the exact places of the palettes,
 * the tab strip and the page. The panes are fakes, so only the window's own layout is measured.
 */
#include "app/widgets/app.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/containerpalette.h"
#include "app/widgets/partspaletteslot.h"
#include "app/widgets/window1.h"
#include "mainwindow_fakes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStackedWidget>
#include <QTest>

using namespace pinloft;
using pinloft::test::FakeWidgetPane;

// The window with two tabs as the user sees it. With PINLOFT_HOLD_MS set (under a real
// display) it stays up that long, so the screen can be photographed.
TEST(MainWindowLayout, PalettesLeftStripAndPageRight)
{
    test::fillShellColours();
    Window1 window;
    App app(window);
    window.InitApp();
    window.resize(1100, 720);
    auto *a = new FakeWidgetPane(PaneBoard, QStringLiteral("企画メモ"));
    auto *b = new FakeWidgetPane(PaneBinder, QStringLiteral("資料"));
    window.addTab(a, a);
    window.addTab(b, b);
    window.showTab(1);
    a->changed = true;
    // The window is told of the change explicitly, since setting the fake's flag notifies nobody.
    window.StatusSaveSet(true);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QWidget *central = window.centralWidget();
    // The left column is 115 wide: the figure palette takes the top 130 and the parts fill the
    // rest. The canvas gets the remaining width, and its top 20 belong to the tab strip.
    EXPECT_EQ(window.ContainerPalette1()->geometry(), QRect(0, 0, 115, 130));
    EXPECT_EQ(window.ContainerParts1()->geometry(), QRect(0, 130, 115, central->height() - 130));
    EXPECT_EQ(window.canvasBack()->geometry(), QRect(115, 0, central->width() - 115, central->height()));
    EXPECT_EQ(window.PagePanel1()->geometry().top(), 20);
    EXPECT_EQ(window.PagePanel1()->currentWidget(), a);
    EXPECT_EQ(window.book().pTabWidth, 150);

    // An unset variable reads as 0, so a normal run does not wait.
    const int hold = qEnvironmentVariableIntValue("PINLOFT_HOLD_MS");
    if (hold > 0)
        QTest::qWait(hold);
    window.setQuitting(true);
}
