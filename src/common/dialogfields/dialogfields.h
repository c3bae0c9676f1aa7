#pragma once
// A dialog's controls as plain values by control name: what each check box, radio button,
// popup, text field, label and swatch holds and whether it is enabled or shown. The code that
// fills and reads a dialog and the dialog's own handlers work on these values; the widgets only
// mirror them, so everything but the painting runs and is tested without a window.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>

namespace pinloft {

struct DialogFields {
    struct Swatch {
        qint64 Clr = 0;
        QString Caption;
        friend bool operator==(const Swatch &, const Swatch &) = default;
    };

    std::map<QString, bool> checks;            // check boxes and radio buttons
    std::map<QString, qint64> rows;            // popup menus: the selected row, -1 for none
    std::map<QString, QStringList> popupRows;  // rows the caller puts into a popup
    std::map<QString, QString> texts;          // text fields and labels
    std::map<QString, Swatch> swatches;
    std::map<QString, bool> enabled;           // controls not listed are enabled
    std::map<QString, bool> visible;           // controls not listed are shown

    bool on(const QString &control) const;
    qint64 row(const QString &popup) const;
    QString text(const QString &control) const;
    bool isEnabled(const QString &control) const;
    bool isVisible(const QString &control) const;
    // Turns one radio button of a group on and the others off.
    void setRadio(std::initializer_list<const char *> group, const QString &button);

    friend bool operator==(const DialogFields &, const DialogFields &) = default;
};

// A field's text as the dialogs read numbers: the leading decimal number, its fraction dropped;
// text that does not begin with a number gives 0.
qint64 leadingNumber(const QString &text);

} // namespace pinloft
