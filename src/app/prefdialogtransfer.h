#pragma once
// Carries the application settings into the preferences dialog and, after a confirm, back.
// The dialog is described here as plain values by control name, so the transfer runs and is
// tested without a window; the dialog's widgets mirror these values.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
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
    QString pRpath;
    QString pDpath;
    bool pReturn = false;
    qint64 PagePanel1 = 0;

    // As the dialog is created: every box and button off except the two "ask" encoding
    // buttons, every popup with fixed rows on row 0, every field empty.
    static PrefDialogFields initial();
};

// The dialog's own operations on its controls, which the transfer calls.
void SetDocPopUp1(PrefDialogFields &f, const QString &path);
void SetDocPopUp2(PrefDialogFields &f, const QString &path);
void SetFontSize(PrefDialogFields &f, qint64 size);  // "PopupMenu4"
void SetFontSizeB(PrefDialogFields &f, qint64 size); // "PopupMenu9"
void SetStyleParam(PrefDialogFields &f, qint64 n);
qint64 GetStyleParam(const PrefDialogFields &f);
void SetTextEncIn(PrefDialogFields &f, qint64 n);
void SetTextEncOut(PrefDialogFields &f, qint64 n);
qint64 GetTextEncIn(const PrefDialogFields &f);
qint64 GetTextEncOut(const PrefDialogFields &f);
void InitPopup(PrefDialogFields &f, const QString &popup);
// Turns a radio button on and the others of its group off.
void setRadio(PrefDialogFields &f, const QString &button);

// Every setting the dialog offers into its controls, in the dialog's order.
void FillPrefDialog(PrefDialogFields &f);
// Every control back into the settings.
void ReadBackPrefDialog(const PrefDialogFields &f);

struct PrefDialogHost {
    // Shows the dialog modally on the given page; sets pReturn and PagePanel1.
    std::function<void(PrefDialogFields &, qint64 page)> run;
    std::function<void()> setOwnerName; // the main window's owner-name display
    std::function<void()> redrawTabBar;
};

// The Preferences command: fill, show, and on a confirm read back and apply what shows at
// once. The page that was showing is remembered either way. No file is written.
void GenPrefDlg(const PrefDialogHost &host);

} // namespace pinloft
