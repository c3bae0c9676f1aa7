#pragma once
// The page setup of the whole run and its file "pinfo" in the preference folder. The file
// is this program's own small format (paper, orientation, margins); the page-setup sheet
// and printing read and change the layout in memory.
#include <QByteArray>
#include <QPageLayout>

#include <optional>

namespace pinloft {

struct PrintDialogState {
    QPageLayout printInfo;
    bool saved = false; // set when the user confirms the page-setup sheet; never cleared
};
PrintDialogState &gPrintDialog();

// Paper by the locale's measurement system (A4, or Letter in the US), portrait.
QPageLayout defaultPageLayout();

// The counted string "pinfo:1", then Int32 fields: page size id, width and height in
// thousandths of a point, orientation, margin units, and the left, top, right and bottom
// margins in thousandths of those units.
QByteArray WritePinfo(const QPageLayout &layout);
// Nothing for a damaged or foreign file, or one that makes no usable layout.
std::optional<QPageLayout> ReadPinfo(const QByteArray &file);

// At start-up: the layout from "pinfo", else the default.
void OpenPinfo();
// At quitting, only after the page setup was confirmed during the run.
bool SavePinfo();

} // namespace pinloft
