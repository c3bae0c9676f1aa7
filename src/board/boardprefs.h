#pragma once
// Names of the document settings (Page::pPref) that only the board pane reads, beside the
// document's own names, indexed as the document indexes them.
#include "document/exportprefs.h"

namespace pinloft::docpref {

inline constexpr int NewItemStepX = 37, NewItemStepY = 38; // how far a pasted copy steps aside
inline constexpr int GridShown = 39;            // the grid is shown when the document opens
inline constexpr int GridUse = 40;              // 0 items on even lines, 1 on odd lines, 2 any line

} // namespace pinloft::docpref
