/*
 * Holds the run's one page setup, which starts as the locale's default paper.
 */
#include "common/printdialog.h"

#include <QLocale>
#include <QPageSize>

namespace pinloft {

PrintDialogState &gPrintDialog()
{
    static PrintDialogState state{defaultPageLayout(), false};
    return state;
}

QPageLayout defaultPageLayout()
{
    // Only US imperial gives Letter; UK imperial gets A4, like metric.
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Point);
}

} // namespace pinloft
