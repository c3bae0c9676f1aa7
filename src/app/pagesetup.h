#pragma once
// The file "pinfo" in the preference folder, which keeps the page setup of the run
// (common/printdialog.h) between runs. The file is this program's own small format (paper,
// orientation, margins); the page-setup sheet and printing read and change the layout in memory.
#include "common/printdialog.h"

#include <QByteArray>
#include <QPageLayout>

#include <optional>

namespace pinloft {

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
