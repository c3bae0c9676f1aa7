/*
 * Hands the sheet a temporary printer carrying the stored layout and copies the layout back only
 * when the sheet is confirmed.
 */
#include "app/widgets/pagesetupsheet.h"

#include "app/pagesetup.h"
#include "common/userinteraction.h"

#include <QPrinter>

namespace pinloft {

void PageSetup(QObject *parent)
{
    QPrinter printer;
    printer.setPageLayout(gPrintDialog().printInfo);
    if (!gUi().runPageSetup(printer, parent))
        return;
    gPrintDialog().printInfo = printer.pageLayout();
    gPrintDialog().saved = true;
}

} // namespace pinloft
