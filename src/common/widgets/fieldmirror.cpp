/*
 * Copies a dialog's field lists into its widgets and back, matching each entry to a widget by
 * object name. showFields writes under signal blockers where a value differs, so putting a popup
 * row, text or check in place does not set off that widget's own handlers. pullFields is the
 * reverse for what a user can change. A dialog that alternates pull, handler and show keeps typed
 * entries while a handler alters other fields.
 */
#include "common/widgets/fieldmirror.h"

#include "common/widgets/clrcanvas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pinloft {

namespace {

// Searches the whole tree below root, so controls on tab or stacked pages are found too. The
// result is null when the name is missing or belongs to another kind of widget, and callers skip
// such entries.
template <typename Control>
Control *find(QWidget *root, const QString &name)
{
    return root->findChild<Control *>(name);
}

// Reads a popup back in the form its rows were given in. Qt marks separators through the
// accessible description role, and turning them into "-" again lets showFields compare the lists
// directly.
QStringList rowsOf(const QComboBox *popup)
{
    QStringList shown;
    for (int i = 0; i < popup->count(); ++i)
        shown.append(popup->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                         ? QStringLiteral("-")
                         : popup->itemText(i));
    return shown;
}

} // namespace

void showButton(QAbstractButton *button, bool on)
{
    if (button->isChecked() == on)
        return;
    const QSignalBlocker quiet(button);
    // A radio button is turned off only by turning another on; the fields may hold a group
    // with none on, as a window is made.
    const bool exclusive = button->autoExclusive();
    if (!on && exclusive)
        button->setAutoExclusive(false);
    button->setChecked(on);
    // Exclusivity comes back after the change, so that the user's next click again switches the
    // siblings off.
    button->setAutoExclusive(exclusive);
}

void fillPopup(QComboBox *popup, const QStringList &rows)
{
    const QSignalBlocker quiet(popup);
    popup->clear();
    for (const QString &row : rows) {
        if (row == QLatin1String("-"))
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row);
    }
}

void showFields(QWidget *root, const DialogFields &f)
{
    // Buttons to be on go first: moving a radio group from A to B checks B, Qt then clears A, and
    // the second pass finds A already off.
    for (const bool pass : {true, false}) {
        for (const auto &[name, on] : f.checks) {
            if (on != pass)
                continue;
            if (auto *button = find<QAbstractButton>(root, name))
                showButton(button, on);
        }
    }
    // Rows must be in place before the current row is set below, because refilling clears the
    // selection and an index beyond the old rows would not take.
    for (const auto &[name, rows] : f.popupRows) {
        if (auto *popup = find<QComboBox>(root, name); popup && rowsOf(popup) != rows)
            fillPopup(popup, rows);
    }
    for (const auto &[name, row] : f.rows) {
        if (auto *popup = find<QComboBox>(root, name); popup && popup->currentIndex() != row) {
            const QSignalBlocker quiet(popup);
            popup->setCurrentIndex(int(row));
        }
    }
    // Unchanged text is left alone, since setText would move the cursor to the end and drop the
    // selection and undo history.
    for (const auto &[name, text] : f.texts) {
        if (auto *field = find<QLineEdit>(root, name); field && field->text() != text) {
            const QSignalBlocker quiet(field);
            field->setText(text);
        } else if (auto *label = find<QLabel>(root, name); label && label->text() != text) {
            label->setText(text);
        }
    }
    for (const auto &[name, swatch] : f.swatches) {
        if (auto *canvas = find<ClrCanvas>(root, name)) {
            canvas->setClr(swatch.Clr);
            canvas->Caption = swatch.Caption;
        }
    }
    for (const auto &[name, on] : f.enabled) {
        if (auto *control = find<QWidget>(root, name))
            control->setEnabled(on);
    }
    for (const auto &[name, shown] : f.visible) {
        if (auto *control = find<QWidget>(root, name))
            control->setVisible(shown);
    }
}

// Only entries already listed are updated. Label texts, popup rows, swatch captions and the
// enabled and visible states are not read back, as they flow from fields to widgets alone.
void pullFields(QWidget *root, DialogFields &f)
{
    for (auto &[name, on] : f.checks) {
        if (auto *button = find<QAbstractButton>(root, name))
            on = button->isChecked();
    }
    for (auto &[name, row] : f.rows) {
        if (auto *popup = find<QComboBox>(root, name))
            row = popup->currentIndex();
    }
    for (auto &[name, text] : f.texts) {
        if (auto *field = find<QLineEdit>(root, name))
            text = field->text();
    }
    for (auto &[name, swatch] : f.swatches) {
        if (auto *canvas = find<ClrCanvas>(root, name))
            swatch.Clr = canvas->Clr();
    }
}

} // namespace pinloft
