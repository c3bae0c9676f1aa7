#pragma once
// The widgets of the preferences window as a mirror of its fields: showing the fields in the
// widgets found by name, and reading the user's changes back. Fields without a widget (the
// controls the window keeps out of sight) keep their values.
#include "prefs/prefdialogfields.h"

class QWidget;

namespace pinloft {

void showPrefFields(QWidget *root, const PrefDialogFields &f);
void pullPrefFields(QWidget *root, PrefDialogFields &f);

} // namespace pinloft
