// Set-up of a new document object: undo identifier, settings from the application settings,
// the second settings and group 0.
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "document/page/pagehost.h"
#include "document/page/pageundoid.h"

namespace pinloft {

namespace {

// The sheet when the paper choice names no paper that can be measured (no pane for 999, or
// an index outside the paper table): A4 portrait at 72 pixels per inch.
constexpr qint64 kDefaultSheetWidth = 595;
constexpr qint64 kDefaultSheetHeight = 842;
// PaperFirst to PaperLast is inclusive, hence the + 1, and two values make one paper: ten values
// would give 5 papers, with valid indexes 0 to 4.
constexpr qint64 kPaperCount = (pref::PaperLast - pref::PaperFirst + 1) / 2; // width, height pairs

} // namespace

// Puts a new page into its starting state. The settings steps overwrite the entries they handle,
// but InitGroup appends, so running this again on the same object adds another group record.
void Page::InitApp()
{
    pUndoFile = gUndoIdentifier(QTime::currentTime());
    // Zero means no cards yet. The text import puts its first card at index 1 of pCItem, so this
    // counter is also the index of the last card.
    pCIcnt = 0;
    pDIcnt = 0;
    pNotFind = true;
    InitPref();
    InitPref2();
    InitGroup();
}

// Fills pPref and pPrefS from the application settings. The sheet size is worked out first because
// it depends on the paper choice; most other values are plain copies through the table below.
void Page::InitPref()
{
    const auto &g = gAppSettings().gPref;
    const qint64 paper = g[pref::Paper];
    qint64 w = kDefaultSheetWidth;
    qint64 h = kDefaultSheetHeight;
    // This value is a marker and not a table index, so it is tested before the range check. The
    // sheet takes the canvas size of this moment; without a board the A4 default stays.
    if (paper == pref::PaperUnbounded) {
        if (pBrd) {
            const QSize canvas = pBrd->canvasSize();
            w = canvas.width();
            h = canvas.height();
        }
    } else if (paper >= 0 && paper < kPaperCount) {
        // Paper n has its width at PaperFirst + 2n and its height one further: paper 0 reads
        // offsets 0 and 1, paper 3 reads offsets 6 and 7. The range check above keeps a negative
        // or too large choice from reading outside the pairs.
        w = g[pref::PaperFirst + 2 * paper];
        h = g[pref::PaperFirst + 1 + 2 * paper];
    }

    // Pairs cross over: the application's new-item position and size are the document's
    // 6..9, its step and minimum size the document's 37/38 and 35/36.
    struct Copy {
        // Index written in pPref.
        int document;
        // Index read in the application's gPref.
        int application;
    };
    namespace d = docpref;
    // The paper choice is copied as it stands, even when it names no measurable paper; only the
    // sheet size falls back to A4 then. The sheet size has no row here because it is derived.
    static constexpr Copy kCopies[] = {
        {d::FontSize, pref::FontSize},
        {d::Paper, pref::Paper},
        {d::NewItemX, pref::NewItemX},
        {d::NewItemY, pref::NewItemY},
        {d::NewItemWidth, pref::NewItemWidth},
        {d::NewItemHeight, pref::NewItemHeight},
        {d::EditorBackground, pref::EditorBackground},
        {d::WindowBackground, pref::WindowBackground},
        {d::DocumentBackground, pref::DocumentBackground},
        {d::FollowWindow, pref::DocumentFollowsWindow},
        {d::TextItemBackground, pref::TextItemBackground},
        {d::TextItemFollowsDocument, pref::TextItemFollowsDocument},
        {d::PictureItemBackground, pref::PictureItemBackground},
        {d::PictureItemFollowsDocument, pref::PictureItemFollowsDocument},
        {d::LinkItemBackground, pref::LinkItemBackground},
        {d::LinkItemFollowsDocument, pref::LinkItemFollowsDocument},
        {d::ChildItemBackground, pref::ChildItemBackground},
        {d::ChildItemFollowsDocument, pref::ChildItemFollowsDocument},
        {d::BinderItemBackground, pref::BinderItemBackground},
        {d::BinderItemFollowsDocument, pref::BinderItemFollowsDocument},
        {d::Styled, pref::Styled},
        {d::NewItemFrame, pref::NewItemFrame},
        {d::SizeMode, pref::SizeMode},
        {d::PrintWithoutBackground, pref::PrintWithoutBackground},
        {d::MinObjectWidth, pref::MinWidth},
        {d::MinObjectHeight, pref::MinHeight},
        {d::NewItemStepX, pref::StepX},
        {d::NewItemStepY, pref::StepY},
        {d::GridShown, pref::GridShown},
        {d::GridUse, pref::GridUse},
        {d::GridPitchX, pref::GridPitchX},
        {d::GridPitchY, pref::GridPitchY},
        {d::GridMultiplierX, pref::GridMultiplierX},
        {d::GridMultiplierY, pref::GridMultiplierY},
        {d::HeaderFooter, pref::HeaderFooter},
        {d::HtmlMode, pref::HtmlMode},
        {d::HtmlTextPageOff, pref::HtmlTextPageOff},
        {d::HtmlApplyStyles, pref::HtmlApplyStyles},
        {d::HtmlStyleParts, pref::HtmlStyleParts},
        {d::HtmlOwnPictures, pref::HtmlOwnPictures},
        {d::HtmlTitleOff, pref::HtmlTitleOff},
        {d::HtmlDocumentBackground, pref::HtmlDocumentBackground},
        {d::HtmlTables, pref::HtmlTables},
        {d::HtmlTableBackground, pref::HtmlTableBackground},
        {d::TextExportEncoding, pref::TextEncodingOut},
        {d::TextExportExtras, pref::TextExtras},
    };
    pPref[docpref::Bound] = docpref::kBound;
    // Zeroed before the copies, so an index that also stood in the table would end with its copied
    // value.
    for (int unused : docpref::kUnused)
        pPref[unused] = 0;
    pPref[docpref::SheetWidth] = w;
    pPref[docpref::SheetHeight] = h;
    for (const Copy &c : kCopies)
        pPref[c.document] = g[c.application];
    // The sheet bounds start as the rectangle (0, 0)-(W, H).
    pPref[docpref::MaxX] = w;
    pPref[docpref::MaxY] = h;
    pPref[docpref::MinX] = 0;
    pPref[docpref::MinY] = 0;

    const auto &gs = gAppSettings().gPrefS;
    pPrefS[docprefS::Bound] = QStringLiteral("10");
    pPrefS[docprefS::FontName] = gs[prefS::DefaultFont];
    pPrefS[docprefS::PageSetup].clear();
    pPrefS[docprefS::HeaderFooterText] = gs[prefS::HeaderText];
    // Clears the entries after the header text up to and including Last. It runs after the copies,
    // so an entry filled above must not have a higher index than HeaderFooterText, or it would be
    // emptied again.
    for (int i = docprefS::HeaderFooterText + 1; i <= docprefS::Last; ++i)
        pPrefS[i].clear();
}

void Page::InitPref2()
{
    setPref2Defaults(pPref2, pPrefS2);
}

// Works on the arrays passed in, so it can also fill a pair that is not the page's own. Index 20
// is the last of the 21 elements. In prefS2 only the Bound entry and entry 20 are written; the
// others keep what they held.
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

// Makes sure that the first group record exists and is the active, unclassified group 0. It can be
// repeated: a filled list gains no record, and only these three fields of its first record are
// overwritten.
void Page::ensureGroupZero()
{
    if (pGroup.isEmpty())
        pGroup.append(GroupRecord{});
    // Taken after the append, which may move the list's storage and would leave an earlier
    // reference dangling.
    GroupRecord &zero = pGroup[0];
    zero.gno = 0;
    zero.gnam = QStringLiteral("未分類");
    zero.gact = true;
}

// Tells the user that settings were changed and should be saved, when pCaution is exactly 1. The
// flag is not reset here, so another call shows the dialog again.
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
