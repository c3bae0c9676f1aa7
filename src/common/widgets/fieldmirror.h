#pragma once
// A dialog's widgets as a mirror of its fields (common/dialogfields/dialogfields.h): showing the fields in
// the widgets found by object name, and reading the user's changes back. Fields without a
// widget keep their values. Popup rows "-" become separators.
#include "common/dialogfields/dialogfields.h"

class QAbstractButton;
class QComboBox;
class QWidget;

namespace pinloft {

void showFields(QWidget *root, const DialogFields &f);
void pullFields(QWidget *root, DialogFields &f);
// Turns a check box or radio button on or off without signals, also a radio button whose
// group is left with none on.
void showButton(QAbstractButton *button, bool on);
// Fills a popup with rows, "-" rows as separators.
void fillPopup(QComboBox *popup, const QStringList &rows);

} // namespace pinloft
