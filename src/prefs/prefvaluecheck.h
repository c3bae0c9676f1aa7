#pragma once
// The numbers and names the window refuses to store: sizes, pitches and paper sides the
// program cannot draw with, and an empty hidden-name prefix of binders (which would hide
// every document). The first such control, with the page and tab that show it.
#include "prefs/prefdialogfields.h"

#include <optional>

namespace pinloft {

struct PrefValueProblem {
    QString control;
    int page = 0;
    QString tabPanel; // "TabPanel1" or "TabPanel2"
    int tab = 0;
    QString message;
};

std::optional<PrefValueProblem> CheckPrefValues(const PrefDialogFields &f);

// A numeric field's text as the settings take it: the leading digits, 0 for none.
qint64 numericFieldValue(const QString &text);

} // namespace pinloft
