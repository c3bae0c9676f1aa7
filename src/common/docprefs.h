#pragma once
// Names of the document settings (Page::pPref, pPrefS and pPref2), indexed as the stored
// documents index them, so that the code says what it reads.
#include <QtGlobal>

namespace pinloft::docpref {

inline constexpr int Bound = 0;
inline constexpr qint64 kBound = 80;
inline constexpr int FontSize = 1;
inline constexpr int SheetWidth = 3, SheetHeight = 4;
inline constexpr int Paper = 5;
inline constexpr qint64 PaperUnbounded = 999;
inline constexpr int NewItemX = 6, NewItemY = 7, NewItemWidth = 8, NewItemHeight = 9;
inline constexpr int EditorBackground = 10;
inline constexpr int WindowBackground = 11, DocumentBackground = 12;
inline constexpr int FollowWindow = 13; // 1: the document background is the window colour
inline constexpr int TextItemBackground = 14;
inline constexpr int TextItemFollowsDocument = 15; // 1: text cards take the document background
inline constexpr int PictureItemBackground = 16, PictureItemFollowsDocument = 17;
inline constexpr int LinkItemBackground = 18, LinkItemFollowsDocument = 19;
inline constexpr int ChildItemBackground = 20, ChildItemFollowsDocument = 21;
inline constexpr int BinderItemBackground = 22, BinderItemFollowsDocument = 23;
inline constexpr int MaxX = 27, MaxY = 28, MinX = 29, MinY = 30; // the sheet bounds
inline constexpr int Styled = 31;
inline constexpr int NewItemFrame = 32;
inline constexpr int SizeMode = 33; // 0: the sheet takes the printable area of the page setup
inline constexpr int PrintWithoutBackground = 34;
inline constexpr int MinObjectWidth = 35, MinObjectHeight = 36;
inline constexpr int NewItemStepX = 37, NewItemStepY = 38; // how far the next new or pasted card steps aside
inline constexpr int GridShown = 39; // 1: the grid shows when the document opens
inline constexpr int GridUse = 40;   // 0 items on even lines, figures on odd; 1 the reverse; 2 any line
inline constexpr int GridPitchX = 41, GridPitchY = 42;
inline constexpr int GridMultiplierX = 43, GridMultiplierY = 44;
inline constexpr int HeaderFooter = 45;
inline constexpr int HtmlMode = 50;
inline constexpr int HtmlTextPageOff = 51; // stored inverted: 0 means on
inline constexpr int HtmlApplyStyles = 52, HtmlStyleParts = 53;
inline constexpr int HtmlOwnPictures = 54;
inline constexpr int HtmlTitleOff = 55; // stored inverted: 0 means on
inline constexpr int HtmlDocumentBackground = 56;
inline constexpr int HtmlTables = 57;
inline constexpr int HtmlTableBackground = 58; // table cards keep their own background
inline constexpr int TextExportEncoding = 62; // 1: ask each time
inline constexpr int TextExportExtras = 63;   // 1 byte-order mark, 2 XML line, 3 both
inline constexpr int Last = 80;
// Stored, read by nothing; a new document holds 0 there.
inline constexpr int kUnused[] = {2, 24, 25, 26, 80};

} // namespace pinloft::docpref

namespace pinloft::docprefS {
inline constexpr int Bound = 0;
inline constexpr int FontName = 1;
inline constexpr int PageSetup = 2; // the document's own page setup; empty when it has none
inline constexpr int HeaderFooterText = 3;
inline constexpr int Last = 10;
} // namespace pinloft::docprefS

// The second settings: the board pane's view state as the last save left it.
namespace pinloft::docpref2 {
inline constexpr int Bound = 0;
inline constexpr qint64 kBound = 20;
inline constexpr int PaneLeft = 1, PaneTop = 2, PaneWidth = 3, PaneHeight = 4;
inline constexpr int Separator = 5;
inline constexpr int ScrollX = 6, ScrollY = 7;
} // namespace pinloft::docpref2
