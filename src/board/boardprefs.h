#pragma once
// Names of the document settings (Page::pPref, pPrefS) that the board pane reads, indexed as the
// document indexes them.

namespace pinloft::docpref {

inline constexpr int FontSize = 1;
inline constexpr int SheetWidth = 3, SheetHeight = 4;
inline constexpr int Paper = 5;                 // PaperUnbounded: a sheet of unbounded size
inline constexpr long long PaperUnbounded = 999;
inline constexpr int EditorBackground = 10;
inline constexpr int WindowBackground = 11;
inline constexpr int MaxX = 27, MaxY = 28, MinX = 29, MinY = 30; // the sheet bounds
inline constexpr int StyledText = 31;           // 0 plain text, otherwise styled text
inline constexpr int SizeMode = 33;             // 0 the sheet follows the page setup
inline constexpr int GridShown = 39;            // the grid is shown when the document opens
inline constexpr int GridUse = 40;              // 0 items on even lines, 1 on odd lines, 2 any line
inline constexpr int GridPitchX = 41, GridPitchY = 42;

} // namespace pinloft::docpref

namespace pinloft::docprefS {
inline constexpr int FontName = 1;
} // namespace pinloft::docprefS
