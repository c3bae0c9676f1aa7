#pragma once
// The page setup of the whole run, as the page-setup sheet leaves it and printing reads it.
// Its file "pinfo" in the preference folder is read and written by app/pagesetup.h.
#include <QPageLayout>

namespace pinloft {

struct PrintDialogState {
    QPageLayout printInfo;
    bool saved = false; // set when the user confirms the page-setup sheet; never cleared
};
PrintDialogState &gPrintDialog();

// Paper by the locale's measurement system (A4, or Letter in the US), portrait.
QPageLayout defaultPageLayout();

} // namespace pinloft
