#pragma once
// The preferences window as plain values by control name: what every check box, radio
// button, popup, field, swatch and chip popup holds and whether it is enabled. The transfer
// fills and reads these values, the window's logic works on them, and the widgets only
// mirror them, so everything but the painting runs and is tested without a window.
#include <QString>
#include <QStringList>

#include <array>
#include <map>

namespace pinloft {

struct PrefDialogFields {
    struct Swatch {
        qint64 Clr = 0;
        QString Caption;
    };
    struct ChipPopup {
        qint64 row = -1;
        std::array<qint64, 8> clrArray{};
        bool effective = false;
    };

    std::map<QString, bool> checks;  // check boxes and radio buttons
    std::map<QString, qint64> rows;  // popup menus: the selected row, -1 for none
    std::map<QString, QStringList> popupRows; // the rows of the two path popups
    std::map<QString, QString> texts; // text and numeric fields
    std::map<QString, Swatch> swatches;
    std::map<QString, ChipPopup> chips;
    std::map<QString, bool> enabled; // controls not listed are enabled
    QString pRpath;
    QString pDpath;
    bool pReturn = false;
    qint64 PagePanel1 = 0;

    // As the dialog is created: every box and button off except the two "ask" encoding
    // buttons, every popup with fixed rows on row 0, every field empty.
    static PrefDialogFields initial();
};

// What the window needs from the program beyond the settings it shows.
struct PrefDlgContext {
    // The controls as the first-start settings fill them: the source of every reset.
    PrefDialogFields firstStart;
    // The Open dialog's filter for the start-up document (documents of the current format).
    QStringList documentFilters;
    QStringList documentBundleExtensions;
    // The page buttons' large icons (macOS 11 and later).
    bool largeIcons = false;
};

bool isOn(const PrefDialogFields &f, const QString &control);
qint64 rowOf(const PrefDialogFields &f, const QString &popup);
QString textOf(const PrefDialogFields &f, const QString &field);
bool isEnabled(const PrefDialogFields &f, const QString &control);

// The control names of a family: ("RadioButton", 4) gives "RadioButton4".
QString controlName(const char *prefix, int number);

// The dialog's own operations on its controls.
void SetDocPopUp1(PrefDialogFields &f, const QString &path);
void SetDocPopUp2(PrefDialogFields &f, const QString &path);
void SetFontSize(PrefDialogFields &f, qint64 size);  // "PopupMenu4"
void SetFontSizeB(PrefDialogFields &f, qint64 size); // "PopupMenu9"
// The size a font-size popup shows; 0 without a row.
qint64 fontSizeOfRow(const PrefDialogFields &f, const QString &popup);
void SetStyleParam(PrefDialogFields &f, qint64 n);
qint64 GetStyleParam(const PrefDialogFields &f);
void SetTextEncIn(PrefDialogFields &f, qint64 n);
void SetTextEncOut(PrefDialogFields &f, qint64 n);
qint64 GetTextEncIn(const PrefDialogFields &f);
qint64 GetTextEncOut(const PrefDialogFields &f);
// The eight rows of a chip popup: palette colours 1 to 7, the custom colour kept, row 0.
void InitPopup(PrefDialogFields &f, const QString &popup, const std::array<qint64, 7> &palette);
// Turns a radio button on and the others of its group off.
void setRadio(PrefDialogFields &f, const QString &button);

} // namespace pinloft
