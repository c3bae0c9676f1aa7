// Set-up of a new document object: undo identifier, settings from the application settings,
// the second settings and group 0.
#include "document/page.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "document/pagehost.h"
#include "document/pageundoid.h"
#include "document/exportprefs.h"

namespace pinloft {

namespace {

// The sheet when the paper choice names no paper that can be measured (no pane for 999, or
// an index outside the paper table): A4 portrait at 72 pixels per inch.
constexpr qint64 kDefaultSheetWidth = 595;
constexpr qint64 kDefaultSheetHeight = 842;
constexpr qint64 kPaperUnbounded = 999;
constexpr qint64 kPaperCount = 5;

} // namespace

void Page::InitApp()
{
    pUndoFile = gUndoIdentifier(QTime::currentTime());
    pCIcnt = 0;
    pDIcnt = 0;
    pNotFind = true;
    InitPref();
    InitPref2();
    InitGroup();
}

void Page::InitPref()
{
    const auto &g = gAppSettings().gPref;
    const qint64 paper = g[30];
    qint64 w = kDefaultSheetWidth;
    qint64 h = kDefaultSheetHeight;
    if (paper == kPaperUnbounded) {
        if (pBrd) {
            const QSize canvas = pBrd->canvasSize();
            w = canvas.width();
            h = canvas.height();
        }
    } else if (paper >= 0 && paper < kPaperCount) {
        w = g[pref::PaperFirst + 2 * paper];
        h = g[pref::PaperFirst + 1 + 2 * paper];
    }

    // Pairs cross over: the application's new-item position and size (35..38) are the
    // document's 6..9, its step and minimum size (6..9) the document's 37/38 and 35/36.
    struct Copy {
        int document;
        int application;
    };
    static constexpr Copy kCopies[] = {
        {1, 10},  {5, 30},  {6, 35},  {7, 36},  {8, 37},  {9, 38},  {10, 40}, {11, 41},
        {12, 42}, {13, 43}, {14, 44}, {15, 45}, {16, 46}, {17, 47}, {18, 48}, {19, 49},
        {20, 50}, {21, 51}, {22, 52}, {23, 53}, {31, 14}, {32, 15}, {33, 31}, {34, 32},
        {35, 8},  {36, 9},  {37, 6},  {38, 7},  {39, 60}, {40, 61}, {41, 62}, {42, 63},
        {43, 64}, {44, 65}, {45, 66}, {50, 70}, {51, 71}, {52, 72}, {53, 73}, {54, 74},
        {55, 75}, {56, 76}, {57, 77}, {58, 78}, {62, 82}, {63, 83},
    };
    pPref[docpref::Bound] = docpref::kBound;
    pPref[2] = 0;
    pPref[docpref::SheetWidth] = w;
    pPref[docpref::SheetHeight] = h;
    for (const Copy &c : kCopies)
        pPref[c.document] = g[c.application];
    pPref[24] = pPref[25] = pPref[26] = 0;
    // The sheet bounds start as the rectangle (0, 0)-(W, H).
    pPref[docpref::MaxX] = w;
    pPref[docpref::MaxY] = h;
    pPref[docpref::MinX] = 0;
    pPref[docpref::MinY] = 0;
    pPref[80] = 0;

    const auto &gs = gAppSettings().gPrefS;
    pPrefS[docprefS::Bound] = QStringLiteral("10");
    pPrefS[docprefS::FontName] = gs[prefS::DefaultFont];
    pPrefS[docprefS::PageSetup].clear();
    pPrefS[docprefS::HeaderFooterText] = gs[prefS::HeaderText];
    for (int i = 4; i <= 10; ++i)
        pPrefS[i].clear();
}

void Page::InitPref2()
{
    setPref2Defaults(pPref2, pPrefS2);
}

void Page::setPref2Defaults(std::array<qint64, 21> &pref2, std::array<QString, 21> &prefS2)
{
    pref2[docpref2::Bound] = docpref2::kBound;
    for (int i = docpref2::PaneLeft; i <= docpref2::ScrollY; ++i)
        pref2[i] = 0;
    pref2[20] = 0;
    prefS2[docpref2::Bound] = QStringLiteral("20");
    prefS2[20].clear();
}

void Page::InitGroup()
{
    pGroup.append(GroupRecord{});
    ensureGroupZero();
}

void Page::ensureGroupZero()
{
    if (pGroup.isEmpty())
        pGroup.append(GroupRecord{});
    GroupRecord &zero = pGroup[0];
    zero.gno = 0;
    zero.gnam = QStringLiteral("未分類");
    zero.gact = true;
}

void Page::InitAppCaution()
{
    if (pCaution != 1)
        return;
    gCautionDlg1(pBrd ? pBrd->parentWindow() : nullptr, QStringLiteral("バージョンアップに伴う設定値の変更を行いました。"),
                 QStringLiteral("終了時に保存して下さい。"));
    if (pBrd)
        pBrd->wChanged(true);
}

} // namespace pinloft
