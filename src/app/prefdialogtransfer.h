#pragma once
// Carries the application settings into the preferences dialog and, after a confirm, back.
// The dialog is described by plain values by control name (prefs/prefdialogfields.h), so the
// transfer runs and is tested without a window; the dialog's widgets mirror these values.
#include "common/appsettings.h"
#include "prefs/prefdialogfields.h"

#include <functional>

namespace pinloft {

// Every setting the dialog offers into its controls, in the dialog's order.
void FillPrefDialog(PrefDialogFields &f);
void FillPrefDialog(PrefDialogFields &f, AppSettings &settings);
// Every control back into the settings.
void ReadBackPrefDialog(const PrefDialogFields &f);
void ReadBackPrefDialog(const PrefDialogFields &f, AppSettings &settings);

// The controls as they show the first-start settings: what the resets put back.
PrefDialogFields FirstStartPrefDialog();

struct PrefDialogHost {
    // Shows the dialog modally on the given page; sets pReturn and PagePanel1.
    std::function<void(PrefDialogFields &, const PrefDlgContext &, qint64 page)> run;
    std::function<void()> setOwnerName; // the main window's owner-name display
    std::function<void()> redrawTabBar;
    // The Open dialog's filter for the start-up document.
    QStringList documentFilters;
    QStringList documentBundleExtensions;
};

// The Preferences command: fill, show, and on a confirm read back and apply what shows at
// once. The page that was showing is remembered either way. No file is written.
void GenPrefDlg(const PrefDialogHost &host);

} // namespace pinloft
