/*
 * Copies preference values between the maps of a PrefDialogFields and the widgets under a root,
 * matching each entry to a widget by object name and type. Showing walks the maps in a fixed
 * order, since popup rows must be in place before a row can be selected. Pulling goes the other
 * way but reads back just what a user can change: row lists, captions and enabled states are shown
 * and not pulled. Colour chip popups have a map of their own, so both directions skip their names
 * in the plain row map.
 */
#include "prefs/widgets/prefmirror.h"

#include "common/widgets/clrcanvas.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/popupcolorchip.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pinloft {

namespace {

// Searches the whole tree below root and gives null when no widget has both this name and this
// type, so each caller tests the result.
template <typename Control>
Control *find(QWidget *root, const QString &name)
{
    return root->findChild<Control *>(name);
}

void showRows(QComboBox *popup, const QStringList &rows)
{
    QStringList shown;
    for (int i = 0; i < popup->count(); ++i)
        shown.append(popup->itemText(i));
    // Refilling would drop the current selection, so a popup that already shows these texts in
    // this order is left alone.
    if (shown == rows)
        return;
    popup->clear();
    popup->addItems(rows);
}

void showChips(PopupColorChip *popup, const PrefDialogFields::ChipPopup &chip, QWidget *window)
{
    // An empty popup is filled only once the field has a row. InitPopup receives entries 0 to 6 as
    // the palette, so entry 7 is copied on its own beforehand.
    if (popup->count() == 0 && chip.row >= 0) {
        popup->clrArray[7] = chip.clrArray[7];
        std::array<qint64, 7> palette{};
        std::copy(chip.clrArray.begin(), chip.clrArray.begin() + 7, palette.begin());
        popup->InitPopup(window, palette);
    }
    if (popup->clrArray != chip.clrArray) {
        popup->clrArray = chip.clrArray;
        popup->SetColorChip();
    }
    // The row is selected after the filling above, because an index can't be selected in an empty
    // popup.
    popup->setCurrentIndex(int(chip.row));
    popup->effective = chip.effective;
}

} // namespace

void showPrefFields(QWidget *root, const PrefDialogFields &f)
{
    // Buttons that come on first, so that a group never passes through two on.
    for (const bool pass : {true, false}) {
        for (const auto &[name, on] : f.checks) {
            if (on != pass)
                continue;
            if (auto *button = find<QAbstractButton>(root, name))
                showButton(button, on);
        }
    }
    for (const auto &[name, rows] : f.popupRows) {
        if (auto *popup = find<QComboBox>(root, name)) {
            // Changes made here are not the user's, so the popup's signals are held back until the
            // end of the block.
            const QSignalBlocker quiet(popup);
            showRows(popup, rows);
        }
    }
    // Has to follow the popupRows loop: a refill there loses the selection, and the comparison
    // with currentIndex here then puts it back.
    for (const auto &[name, row] : f.rows) {
        if (f.chips.count(name))
            continue;
        if (auto *popup = find<QComboBox>(root, name); popup && popup->currentIndex() != row) {
            const QSignalBlocker quiet(popup);
            popup->setCurrentIndex(int(row));
        }
    }
    for (const auto &[name, text] : f.texts) {
        // Setting an unchanged text would still move the cursor to the end and clear the undo
        // history of the field.
        if (auto *field = find<QLineEdit>(root, name); field && field->text() != text) {
            const QSignalBlocker quiet(field);
            field->setText(text);
        }
    }
    for (const auto &[name, swatch] : f.swatches) {
        if (auto *canvas = find<ClrCanvas>(root, name)) {
            canvas->setClr(swatch.Clr);
            canvas->Caption = swatch.Caption;
        }
    }
    for (const auto &[name, chip] : f.chips) {
        if (auto *popup = find<PopupColorChip>(root, name)) {
            const QSignalBlocker quiet(popup);
            showChips(popup, chip, root->window());
        }
    }
    for (const auto &[name, on] : f.enabled) {
        if (auto *control = find<QWidget>(root, name))
            control->setEnabled(on);
    }
}

// Walks the entries already in f and adds none, so a control is read back only if its field
// exists.
void pullPrefFields(QWidget *root, PrefDialogFields &f)
{
    for (auto &[name, on] : f.checks) {
        if (auto *button = find<QAbstractButton>(root, name))
            on = button->isChecked();
    }
    for (auto &[name, row] : f.rows) {
        if (f.chips.count(name))
            continue;
        // A popup without a selection gives -1, which is stored as it is.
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
    for (auto &[name, chip] : f.chips) {
        if (auto *popup = find<PopupColorChip>(root, name)) {
            chip.row = popup->currentIndex();
            chip.clrArray = popup->clrArray;
        }
    }
}

} // namespace pinloft
