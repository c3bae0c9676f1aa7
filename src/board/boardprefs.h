#pragma once
// Names of the document settings (Page::pPref) that only the board pane reads, beside the
// document's own names, indexed as the document indexes them.
#include "document/exportprefs.h"

namespace pinloft::docpref {

// Background of new cards of each kind, and 1 where the kind takes the document background.
inline constexpr int PictItemBackground = 16, PictItemFollowsDocument = 17;
inline constexpr int LinkItemBackground = 18, LinkItemFollowsDocument = 19;
inline constexpr int ChildItemBackground = 20, ChildItemFollowsDocument = 21;
inline constexpr int BinderItemFollowsDocument = 23;
// How far the next card from the menu, or a pasted copy, steps aside.
inline constexpr int NewItemStepX = 37, NewItemStepY = 38;
inline constexpr int GridShown = 39;            // the grid is shown when the document opens
inline constexpr int GridUse = 40;              // 0 items on even lines, 1 on odd lines, 2 any line

} // namespace pinloft::docpref
