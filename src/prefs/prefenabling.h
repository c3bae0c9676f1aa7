#pragma once
// Which controls of the preferences window are enabled, as a function of the values the
// controls hold. The window applies it after the fill, after every change the user makes and
// after every reset; it never changes a value, and a disabled control is still saved.
#include "prefs/prefdialogfields.h"

namespace pinloft {

void PrefDlgEnabling(PrefDialogFields &f);

} // namespace pinloft
