#pragma once
// The application settings arrays and colour tables. Arrays keep the indexing of the stored
// files: element 0 holds the array's own upper bound.
#include <QString>

#include <array>

namespace pinloft {

struct AppSettings {
    std::array<qint64, 101> gPref{};
    std::array<qint64, 101> gPref2{};
    std::array<QString, 21> gPrefS{};
    std::array<qint64, 21> gDef{};
    std::array<qint64, 31> gClr{};
    std::array<qint64, 17> gClrTxt{};
    std::array<qint64, 21> gClrBG{};
    std::array<qint64, 21> gClrChip{};
};

// The one application-wide settings object.
AppSettings &gAppSettings();

// Indices that code outside the preferences dialog names.
namespace pref {
inline constexpr int Bound = 0;
inline constexpr int FigureToolOnce = 3; // 1: the figure palette goes back to no tool after a figure
inline constexpr int ChildDropFront = 1; // 1: after a drop onto a child card its document stays in front
inline constexpr int CopyToParts = 2; // 1: Copy also puts the item into the parts palette
inline constexpr int Beep = 4;
inline constexpr int WheelOnScrollBarOnly = 5; // above 0: the wheel scrolls a binder only over its scroll bar
inline constexpr int StepX = 6, StepY = 7;
inline constexpr int MinWidth = 8, MinHeight = 9;
inline constexpr int FontSize = 10;
inline constexpr int ShowPalette = 11;
inline constexpr int StartupAction = 12;
inline constexpr int NewInFolder = 13; // create documents in a particular folder
inline constexpr int Styled = 14;
inline constexpr int NewItemFrame = 15; // 1: new items show their outline
inline constexpr int PaperFirst = 20, PaperLast = 29; // five width, height pairs
inline constexpr int Paper = 30;                      // 0..4, or PaperUnbounded
inline constexpr qint64 PaperUnbounded = 999;
inline constexpr int SizeMode = 31;
inline constexpr int PrintWithoutBackground = 32;
inline constexpr int NewItemX = 35, NewItemY = 36, NewItemWidth = 37, NewItemHeight = 38;
inline constexpr int EditorBackground = 40, WindowBackground = 41, DocumentBackground = 42;
inline constexpr int DocumentFollowsWindow = 43;
// Each card background is followed by its flag: 1 takes the document background instead.
inline constexpr int TextItemBackground = 44, TextItemFollowsDocument = 45;
inline constexpr int PictureItemBackground = 46, PictureItemFollowsDocument = 47;
inline constexpr int LinkItemBackground = 48, LinkItemFollowsDocument = 49;
inline constexpr int ChildItemBackground = 50, ChildItemFollowsDocument = 51;
inline constexpr int BinderItemBackground = 52, BinderItemFollowsDocument = 53;
inline constexpr int BinderBackground = 54, BinderFontSize = 55, BinderHeader = 56, BinderOutput = 57;
inline constexpr int BinderTitle = 58; // stored inverted: 0 takes the folder name as the HTML title
inline constexpr int GridShown = 60, GridUse = 61, GridPitchX = 62, GridPitchY = 63;
inline constexpr int GridMultiplierX = 64, GridMultiplierY = 65;
inline constexpr int HeaderFooter = 66;
inline constexpr int HtmlMode = 70;
inline constexpr int HtmlTextPageOff = 71; // stored inverted: 0 means on
inline constexpr int HtmlApplyStyles = 72, HtmlStyleParts = 73;
inline constexpr int HtmlOwnPictures = 74;
inline constexpr int HtmlTitleOff = 75; // stored inverted: 0 means on
inline constexpr int HtmlDocumentBackground = 76, HtmlTables = 77, HtmlTableBackground = 78;
inline constexpr int TextEncodingIn = 80, TextEncodingOut = 82, TextExtras = 83;
inline constexpr int AddExtension = 86, OwnerDisplay = 87, OwnerColour = 88;
} // namespace pref

namespace pref2 {
inline constexpr int Bound = 0;
inline constexpr int WindowLeft = 1, WindowTop = 2, WindowWidth = 3, WindowHeight = 4;
inline constexpr int PrefPage = 7;
inline constexpr int NoFontCache = 8;
inline constexpr int TabLayout = 9;
inline constexpr int ChipDocument = 10, ChipBinder = 11, ChipFind = 12;
inline constexpr int Unread13 = 13, Unread14 = 14; // written with 1 and 2, read by nothing
inline constexpr int FindInWindow = 15;
// The custom chip colours gClrChip(10) to gClrChip(12), kept across starts: 0 while none
// was chosen, else kChipKept plus the colour 0xRRGGBB.
inline constexpr int KeptChipDocument = 20, KeptChipBinder = 21, KeptChipFind = 22;
inline constexpr qint64 kChipKept = 0x1000000;
} // namespace pref2

namespace prefS {
inline constexpr int Bound = 0;
inline constexpr int DefaultFont = 1, OwnerName = 2, CreatorCode = 3;
inline constexpr int BinderHidePrefix = 4, BinderFont = 5, HeaderText = 6, BinderFooter = 7;
inline constexpr int StartupDocument = 14, OsakaSubstitute = 16;
inline constexpr int PathFirst = 17, LastClipSet = 18, DocumentFolder = 19, PathLast = 19;
inline constexpr int Last = 20;
} // namespace prefS

// The bounds that element 0 of each saved array holds.
inline constexpr qint64 kPrefBound = 100;
inline constexpr qint64 kPref2Bound = 100;
inline constexpr int kPrefSBound = 20;

// The start-up fillers, in the order the start-up sequence calls them.
void InitColor();
void InitColorTxt();
void InitColorBG();
void InitColorChip();
void InitDefaults();
void InitPref();  // gPref and gPrefS; needs gClr, gDef and gDefFont first
void InitPref2();
// The same first-start values in another settings object (which holds gClr and gDef).
void InitPrefOf(AppSettings &settings);
void InitPref2Of(AppSettings &settings);

// The custom chip colour of the document (0), binder (1) or find (2) tab, kept in gPref2
// so that it outlasts the run.
void KeepChipColour(AppSettings &settings, int kind, qint64 colour);
// Puts the kept custom chip colours back into gClrChip after the settings were read.
void RestoreChipColours(AppSettings &settings);

// After values have been read from a file: gives every element 0 its bound back and puts the
// default back into every setting whose value lies outside what the program can use (a
// grid pitch or paper side of 0, a colour beyond 0xFFFFFF, a choice outside its list).
void RepairLoadedSettings(AppSettings &loaded, const AppSettings &defaults);

} // namespace pinloft
