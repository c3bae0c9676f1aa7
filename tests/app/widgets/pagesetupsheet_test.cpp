#include "app/widgets/pagesetupsheet.h"

#include "app/pagesetup.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace pinloft;

TEST(PageSetupSheetTest, ConfirmedChoicesBecomeTheSavedPageSetup)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    gPrintDialog() = PrintDialogState{defaultPageLayout(), false};
    const QPageLayout before = gPrintDialog().printInfo;

    // Cancelled, even after changes in the sheet: the setup stays and is not marked for saving.
    ui->pageSetupAnswers.push_back([](QPrinter &printer) {
        printer.setPageSize(QPageSize(QPageSize::B5));
        return false;
    });
    PageSetup(nullptr);
    EXPECT_EQ(gPrintDialog().printInfo, before);
    EXPECT_FALSE(gPrintDialog().saved);

    // Confirmed: the sheet opened on the saved setup, and its paper, orientation and margins
    // are now the program's.
    QPageSize::PageSizeId opened = QPageSize::Custom;
    ui->pageSetupAnswers.push_back([&opened](QPrinter &printer) {
        opened = printer.pageLayout().pageSize().id();
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
                                          QPageLayout::Point));
        return true;
    });
    PageSetup(nullptr);
    EXPECT_EQ(opened, before.pageSize().id());
    EXPECT_EQ(gPrintDialog().printInfo.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(gPrintDialog().printInfo.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(gPrintDialog().printInfo.margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
    EXPECT_TRUE(gPrintDialog().saved);
    EXPECT_EQ(ui->pageSetups, 2);
    gPrintDialog() = PrintDialogState{defaultPageLayout(), false};
}
