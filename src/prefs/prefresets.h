#pragma once
// The "初期値に戻す" buttons: each puts the controls of its own tab back to what the
// first-start settings show, and touches nothing else. The settings change only when the
// window is then saved.
#include "prefs/prefdialogfields.h"

namespace pinloft {

void SetDefault1(PrefDialogFields &f, const PrefDialogFields &firstStart);  // object
void SetDefault2(PrefDialogFields &f, const PrefDialogFields &firstStart);  // grid
void SetDefault3(PrefDialogFields &f, const PrefDialogFields &firstStart);  // colours but the editor's
void SetDefault4(PrefDialogFields &f, const PrefDialogFields &firstStart);  // the editor's colour
void SetDefault5(PrefDialogFields &f, const PrefDialogFields &firstStart);  // paper
void SetDefault6(PrefDialogFields &f, const PrefDialogFields &firstStart);  // print/PDF
void SetDefault7(PrefDialogFields &f, const PrefDialogFields &firstStart);  // binder, general
void SetDefault8(PrefDialogFields &f, const PrefDialogFields &firstStart);  // binder, print/PDF
void SetDefault9(PrefDialogFields &f, const PrefDialogFields &firstStart);  // HTML
void SetDefault10(PrefDialogFields &f, const PrefDialogFields &firstStart); // binder, HTML
void SetDefault11(PrefDialogFields &f, const PrefDialogFields &firstStart); // text import/export

// The reset of a reset button by the button's name ("PushButton1" ...); false for a name
// that is no reset button.
bool PushResetButton(PrefDialogFields &f, const QString &button, const PrefDialogFields &firstStart);

} // namespace pinloft
