/*
 * Keeps the order of the open tabs, the current one, and the geometry of the tab strip with its
 * mouse dragging. A pane has a page, its slot in pDocument, and a position, its place in the
 * strip; pDocumentIndex maps position to page. Both count from 1, and 0 stands for none.
 * Reordering changes only pDocumentIndex, while closing a tab renumbers the pages above it. A drag
 * runs from MouseDown through MouseDrag to MouseUp with its state in pHmov, and moves canvases
 * through pTabIdx until TabReorder commits the new order.
 */
#include "app/tabbook.h"

#include "common/appsettings.h"
#include "common/filenames.h"

#include <algorithm>
#include <cmath>

namespace pinloft {

void TabBook::setCurrentPage(qint64 page)
{
    m_currentPage = std::clamp<qint64>(page, 0, tabCount());
    // Told even when the number is the same, since after a close the same page number can name
    // another pane: closing page 2 of 3 makes the old page 3 the new page 2.
    if (onPageChanged)
        onPageChanged(m_currentPage);
}

qint64 TabBook::positionOfPage(qint64 page) const
{
    for (qint64 i = 1; i < qint64(pDocumentIndex.size()); ++i)
        if (pDocumentIndex[i] == page)
            return i;
    return 0;
}

PaneKind TabBook::GetBrdBnd(qint64 position, Pane **pane) const
{
    Pane *p = paneAt(position);
    // The caller's pointer is written in either case, with null for a position that has no tab.
    if (pane)
        *pane = p;
    return p ? p->paneKind() : PaneNone;
}

Pane *TabBook::paneAt(qint64 position) const
{
    if (position < 1 || position >= qint64(pDocumentIndex.size()))
        return nullptr;
    return paneOnPage(pDocumentIndex[position]);
}

Pane *TabBook::paneOnPage(qint64 page) const
{
    if (page < 1 || page >= qint64(pDocument.size()))
        return nullptr;
    return pDocument[page];
}

std::vector<Pane *> TabBook::panesInTabOrder() const
{
    std::vector<Pane *> panes;
    for (qint64 i = 1; i <= tabCount(); ++i)
        panes.push_back(paneAt(i));
    return panes;
}

// Answers a position in the strip, not a page, and -1 when no tab shows the file or the path is
// empty.
qint64 TabBook::ChkWinOpen(const QString &path) const
{
    if (path.isEmpty())
        return -1;
    for (qint64 i = 1; i <= tabCount(); ++i) {
        const Pane *p = paneAt(i);
        // A path through a linked folder names the open document too.
        if (p && gSameFile(p->panePath(), path))
            return i;
    }
    return -1;
}

void TabBook::appendTab(Pane *pane, qint64 panelWidth)
{
    // The pane goes in first because GenWinAppend takes the new page number from tabCount(). The
    // page is made current last, so that onPageChanged finds it in pDocumentIndex already.
    pDocument.push_back(pane);
    GenWinAppend(panelWidth);
    setCurrentPage(tabCount());
}

void TabBook::GenWinAppend(qint64 panelWidth)
{
    ResetTabWidth(panelWidth);
    const qint64 n = tabCount();
    pDocumentIndex.push_back(n);
    pDocIdxCurrent = n;
    // removeTab leaves its canvas behind, so after a close there may be one to reuse, and only
    // pTabIdx needs fitting.
    if (qint64(pTabCanvas.size()) - 1 >= n) {
        pTabIdx.resize(n + 1, 0);
        return;
    }
    TabCanvasPlace canvas;
    canvas.left = (n - 1) * pTabWidth;
    canvas.width = pTabWidth;
    pTabCanvas.push_back(canvas);
    pTabIdx.resize(pTabCanvas.size(), 0);
}

// Shares the room evenly, rounded down, up to kMaxTabWidth: 500 pixels for 3 tabs give 166 each if
// the maximum is larger.
void TabBook::ResetTabWidth(qint64 panelWidth)
{
    const qint64 room = panelWidth - kRightMargin;
    const qint64 tabs = tabCount();
    if (tabs <= 0 || room >= tabs * kMaxTabWidth)
        pTabWidth = kMaxTabWidth;
    else  // a window narrower than its minimum must still leave every tab a pixel
        pTabWidth = std::max<qint64>(1, qint64(std::floor(double(room) / double(tabs))));
}

// Takes the tab out and hands its pane back without deleting it. The tab that moves into the gap
// becomes current, or the new last one when the last was closed; after the only tab, position and
// page are both 0.
Pane *TabBook::removeTab(qint64 position, qint64 panelWidth)
{
    if (position < 1 || position > tabCount())
        return nullptr;
    const qint64 q = pDocumentIndex[position];
    Pane *removed = pDocument[q];
    pDocument.erase(pDocument.begin() + q);
    FileCloseIndex(position);
    if (position < qint64(pTabIdx.size()))
        pTabIdx.erase(pTabIdx.begin() + position);
    const qint64 last = qint64(pDocumentIndex.size()) - 1;
    if (position > last)
        position = last;
    pDocIdxCurrent = position;
    setCurrentPage(position > 0 ? pDocumentIndex[position] : 0);
    if (m_currentPage == tabCount())
        pCloseBtnInside = false;
    ResetTabWidth(panelWidth);
    return removed;
}

// Drops the position and closes the gap in the page numbers, to match the entry erased from
// pDocument. With pages 3, 1, 2 in the strip, removing position 2 (page 1) leaves 3, 2, which
// become 2, 1.
void TabBook::FileCloseIndex(qint64 position)
{
    const qint64 b = pDocumentIndex[position];
    pDocumentIndex.erase(pDocumentIndex.begin() + position);
    for (qint64 i = 1; i < qint64(pDocumentIndex.size()); ++i)
        if (pDocumentIndex[i] > b)
            --pDocumentIndex[i];
}

// False means the point lies on a close button, and then no tab is switched; true does not promise
// that a tab was chosen.
bool TabBook::SwitchTab(qint64 x, qint64 y)
{
    const qint64 n = tabCount();
    for (qint64 i = 1; i <= n; ++i)
        if (insideCloseBtn(i, x, y))
            return false;
    const qint64 w = pTabWidth;
    for (qint64 i = 1; i <= n; ++i) {
        if ((i - 1) * w < x && x < i * w && pDocumentIndex[i] != m_currentPage) {
            pDocIdxCurrent = i;
            setCurrentPage(pDocumentIndex[i]);
            if (onTabChosen)
                onTabChosen(i);
        }
    }
    return true;
}

void TabBook::ChangeTab(qint64 step)
{
    // Past the last tab comes the first again, and before the first the last.
    const qint64 n = tabCount();
    if (n < 2 || (step != 1 && step != -1))
        return;
    // Adding n keeps the dividend from going negative, as % would keep the sign. With 3 tabs, a
    // step of 1 from position 3 gives 6 % 3 + 1 = 1, and -1 from position 1 gives 2 % 3 + 1 = 3.
    showTab((pDocIdxCurrent - 1 + step + n) % n + 1);
}

// Unlike SwitchTab it does not call onTabChosen; onPageChanged is still told.
void TabBook::showTab(qint64 position)
{
    if (position < 1 || position > tabCount())
        return;
    pDocIdxCurrent = position;
    setCurrentPage(pDocumentIndex[position]);
}

// At a tab width of 100, the button of tab 2 starts at 104 for layout 1, 184 for layout 2 and 110
// otherwise.
void TabBook::GetCloseBtnCod(qint64 tab, qint64 &left, qint64 &top, qint64 &size) const
{
    size = kCloseSize;
    switch (gAppSettings().gPref2[pref2::TabLayout]) {
    case 1:
        left = (tab - 1) * pTabWidth + 4;
        break;
    case 2:
        left = tab * pTabWidth - 16;
        break;
    default:
        left = (tab - 1) * pTabWidth + 10;
        break;
    }
    top = 5;
}

bool TabBook::insideCloseBtn(qint64 tab, qint64 x, qint64 y) const
{
    // Also turns away the -1 that GetTabNo gives when no tab is under the pointer.
    if (tab < 1 || tab > tabCount())
        return false;
    qint64 bx = 0, by = 0, size = 0;
    GetCloseBtnCod(tab, bx, by, size);
    return bx < x && x < bx + size && by < y && y < by + size;
}

QString TabBook::GetFileName(qint64 tab) const
{
    const Pane *p = paneAt(tab);
    if (!p)
        return {};
    switch (p->paneKind()) {
    case PaneFind:
        return QStringLiteral("ファイル検索");
    case PaneBoard:
        return p->pTitle() + QStringLiteral(" - ページ");
    case PaneBinder:
        return p->pTitle() + QStringLiteral(" - バインダ");
    default:
        return {};
    }
}

// The number in setting serves twice: as the index of the pane kind's choice in gPref2 and, for
// choice 8, as the index of its own colour in gClrChip. A binder with choice 3 takes gClrChip[3],
// with choice 8 gClrChip[11].
qint64 TabBook::BgColorize(qint64 tab) const
{
    const AppSettings &s = gAppSettings();
    qint64 setting = 0;
    switch (GetBrdBnd(tab)) {
    case PaneBoard:
        setting = 10;
        break;
    case PaneBinder:
        setting = 11;
        break;
    case PaneFind:
        setting = 12;
        break;
    default:
        return 0xFFFFFF;
    }
    const qint64 choice = s.gPref2[setting];
    if (choice >= 1 && choice <= 7)
        return s.gClrChip[choice];
    if (choice == 8)
        return s.gClrChip[setting];
    return 0xFFFFFF;
}

qint64 TabBook::GetTabNo(qint64 x) const
{
    const qint64 w = pTabWidth;
    for (qint64 b = 1; b <= tabCount(); ++b)
        if ((b - 1) * w + 4 < x && x < b * w + 4)
            return b;
    return -1;
}

// Deals the canvases out anew for a drag: the dragged tab gets canvas n, the others 1 to n - 1
// from left to right. With 3 tabs and tab 2 dragged, tabs 1, 2, 3 take canvases 1, 3, 2.
void TabBook::TabAssign()
{
    const qint64 n = tabCount();
    const qint64 w = pTabWidth;
    const qint64 d = pHmov.tabNo;
    for (TabCanvasPlace &c : pTabCanvas)
        c.width = w;
    pTabIdx.resize(std::max<qint64>(n + 1, qint64(pTabIdx.size())), 0);
    qint64 j = 1;
    for (qint64 i = 1; i <= n; ++i) {
        if (i != d) {
            pTabCanvas[j].left = (i - 1) * w;
            pTabCanvas[j].top = 0;
            pTabIdx[i] = j;
            ++j;
        } else {
            pTabIdx[i] = n;
        }
    }
    pTabCanvas[n].left = (d - 1) * w;
    pTabCanvas[n].top = 0;
    // Canvases left over from closed tabs stay out of the strip.
    for (qint64 c = n + 1; c < qint64(pTabCanvas.size()); ++c)
        pTabCanvas[c].top = TabCanvasPlace::kParkedTop;
    // Slides swap entries of pTabIdx; this copy keeps the arrangement from the start of the drag
    // for TabGetIndex.
    pTabIdx0 = pTabIdx;
}

qint64 TabBook::TabGetIndex(qint64 canvas) const
{
    for (qint64 k = 1; k < qint64(pTabIdx0.size()); ++k)
        if (pTabIdx0[k] == canvas)
            return k;
    return 0;
}

bool TabBook::MouseDown(qint64 x, qint64 y)
{
    const qint64 n = tabCount();
    const qint64 w = pTabWidth;
    if (y > kStripHeight || x >= n * w) {
        pHmov.pressed = false;
        return false;
    }
    qint64 i = 1;
    while (i < n && !(x < i * w))
        ++i;
    // How far into the tab it was grabbed: at width 100, a press at 250 takes tab 3 with grabX 50.
    // The drag subtracts it to find the canvas's left edge.
    pHmov.grabX = x - (i - 1) * w;
    pHmov.downX = x;
    pHmov.tabNo = i;
    pHmov.pressed = true;
    // tabNo keeps the position the drag started from, while this one follows the slides.
    pTabCurrentPos = i;
    SwitchTab(x, y);
    return true;
}

void TabBook::MouseDrag(qint64 x, qint64 y)
{
    Q_UNUSED(y);
    if (x - pHmov.grabX < 0)
        return;
    if (!(pHmov.pressed && x != pHmov.downX))
        return;
    pHmov.moved = true;
    const qint64 n = tabCount();
    pTabCanvas[n].left = x - pHmov.grabX;
    if (!pHmov.arranged) {
        TabAssign();
        pHmov.arranged = true;
    }
    TabSlide(x);
}

void TabBook::TabSlide(qint64 x)
{
    const qint64 n = tabCount();
    const qint64 w = pTabWidth;
    if (x < 0 || double(x) > double(n * w) - double(w) / 2.0)
        return;
    // The middle of the dragged canvas decides. At width 100, tab 1 grabbed at 40 and now at x =
    // 95 has its middle at 105, past the border at 100, so tab 2 slides to the left edge. One call
    // moves one neighbour at most.
    const qint64 c = qint64(std::floor(double(x - pHmov.grabX) + double(w) / 2.0));
    const qint64 h = pTabCurrentPos;
    if (c > h * w && h + 1 <= n) {
        pTabCurrentPos = h + 1;
        pTabCanvas[pTabIdx[h + 1]].left = (h - 1) * w;
        TabSlideIdx(1);
    } else if (c < (h - 1) * w && h - 1 >= 1) {
        pTabCurrentPos = h - 1;
        pTabCanvas[pTabIdx[h - 1]].left = (h - 1) * w;
        TabSlideIdx(-1);
    }
}

void TabBook::TabSlideIdx(qint64 direction)
{
    const qint64 p = pTabCurrentPos;
    // TabSlide has already moved pTabCurrentPos, so the slot just left lies one step back against
    // the direction.
    const qint64 q = direction == 1 ? p - 1 : p + 1;
    std::swap(pTabIdx[q], pTabIdx[p]);
}

// Answers the tab whose close button is under the pointer, leaving the closing to the caller, or
// 0. After a drag the buttons are not looked at.
qint64 TabBook::MouseUp(qint64 x, qint64 y)
{
    if (pHmov.moved) {
        TabReorder(x);
    } else {
        for (qint64 i = 1; i <= tabCount(); ++i)
            if (insideCloseBtn(i, x, y))
                return i;
    }
    pHmov.pressed = false;
    pHmov.moved = false;
    pHmov.arranged = false;
    parkCanvases();
    return 0;
}

// The drop position comes from the pointer, not from the slides: at width 100, releasing at 250
// gives position 3, and points outside go to the first or last tab.
void TabBook::TabReorder(qint64 x)
{
    const qint64 n = tabCount();
    const qint64 w = pTabWidth;
    const qint64 s = pHmov.tabNo;
    qint64 f = 0;
    if (x < 0)
        f = 1;
    else if (x >= n * w)
        f = n;
    else
        f = x / w + 1;
    if (s >= 1 && s <= n && s != f) {
        const qint64 page = pDocumentIndex[s];
        if (s < f) {
            // Moving right, the copy goes in behind position f, and erasing the old entry shifts
            // it back to f: pages 1, 2, 3 with s = 1 and f = 3 become 1, 2, 3, 1, then 2, 3, 1.
            pDocumentIndex.insert(pDocumentIndex.begin() + f + 1, page);
            pDocumentIndex.erase(pDocumentIndex.begin() + s);
        } else {
            pDocumentIndex.insert(pDocumentIndex.begin() + f, page);
            // The copy inserted further left has pushed the old entry up by one.
            pDocumentIndex.erase(pDocumentIndex.begin() + s + 1);
        }
    }
    // Pages keep their numbers here, so the current page is still right and only its position must
    // be found again.
    pDocIdxCurrent = positionOfPage(m_currentPage);
    parkCanvases();
}

// True only when the pointer has just entered or left a close button; the help tag is renewed on
// every call.
bool TabBook::MouseMove(qint64 x, qint64 y)
{
    const bool w0 = pCloseBtnInside;
    pMouseTabNo = GetTabNo(x);
    ShowHelpTag(pMouseTabNo, y);
    const bool inside = insideCloseBtn(pMouseTabNo, x, y);
    if (inside != w0) {
        pCloseBtnInside = inside;
        return true;
    }
    return false;
}

void TabBook::ShowHelpTag(qint64 tab, qint64 y)
{
    m_helpTag = (y > kStripHeight || tab < 0) ? QString() : GetFileName(tab);
}

void TabBook::parkCanvases()
{
    for (qint64 c = 1; c < qint64(pTabCanvas.size()); ++c)
        pTabCanvas[c].top = TabCanvasPlace::kParkedTop;
}

} // namespace pinloft
