#pragma once
// Names of the document settings that the export and printing commands read (Page::pPref
// and Page::pPrefS), so that the commands say what they read.
#include <QtGlobal>

namespace pinloft::docpref {

inline constexpr int FontSize = 1;
inline constexpr int SheetWidth = 3, SheetHeight = 4;
inline constexpr int Paper = 5;
inline constexpr qint64 PaperUnbounded = 999;
inline constexpr int WindowBackground = 11, DocumentBackground = 12;
inline constexpr int MinX = 29, MinY = 30;
inline constexpr int Styled = 31;
inline constexpr int SizeMode = 33; // 0: the sheet takes the printable area of the page setup
inline constexpr int PrintWithoutBackground = 34;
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

} // namespace pinloft::docpref

namespace pinloft::docprefS {
inline constexpr int FontName = 1;
inline constexpr int HeaderFooterText = 3;
} // namespace pinloft::docprefS
