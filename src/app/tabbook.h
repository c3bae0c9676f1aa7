#pragma once
// The bookkeeping of the main window's tabs, without widgets: which page of the page panel
// holds which pane, the order of the tabs on the strip, the current tab, the tab width, the
// hit boundaries of the strip and the press/drag/release gesture that reorders tabs.
//
// Pages keep the order in which tabs were added (page 0 is the empty page); the strip's order
// is pDocumentIndex, which only a drag changes. Arrays indexed by page or tab position leave
// element 0 unused, so their last index is the number of tabs.
#include "common/panehost.h"

#include <QString>

#include <functional>
#include <vector>

namespace pinloft {

// The record of one press and drag on the strip.
struct Hmov {
    qint64 tabNo = 0;   // the pressed tab
    qint64 downX = 0;   // x of the press
    qint64 grabX = 0;   // x of the press from the pressed tab's left edge
    bool moved = false;    // a horizontal drag is under way
    bool pressed = false;  // the last press lay on a tab
    bool arranged = false; // the tab canvases stand over the strip for this drag
};

// A small canvas that draws one tab while a drag is under way; parked out of sight otherwise.
struct TabCanvasPlace {
    qint64 left = 0;
    qint64 top = kParkedTop;
    qint64 width = 0;
    static constexpr qint64 kParkedTop = -50;
};

class TabBook
{
public:
    static constexpr qint64 kStripHeight = 20;
    static constexpr qint64 kRightMargin = 205;  // the strip's right end that tabs never reach
    static constexpr qint64 kMaxTabWidth = 150;
    static constexpr qint64 kCloseSize = 12;

    // Element p: the pane on page p.
    std::vector<Pane *> pDocument{nullptr};
    // Element i: the page shown by the tab at position i.
    std::vector<qint64> pDocumentIndex{0};
    qint64 pDocIdxCurrent = 0;
    qint64 pTabWidth = kMaxTabWidth;
    std::vector<TabCanvasPlace> pTabCanvas{TabCanvasPlace{}};
    std::vector<qint64> pTabIdx{0};
    std::vector<qint64> pTabIdx0{0};
    qint64 pTabCurrentPos = 0;
    qint64 pMouseTabNo = 0;
    bool pCloseBtnInside = false;
    Hmov pHmov;

    // Runs whenever the current page is set, also by the program and to the same page.
    std::function<void(qint64 page)> onPageChanged;
    // Runs when a press has chosen another tab.
    std::function<void(qint64 position)> onTabChosen;

    qint64 tabCount() const { return qint64(pDocument.size()) - 1; }
    qint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(qint64 page);
    // The position of the tab that shows a page; 0 for none.
    qint64 positionOfPage(qint64 page) const;

    // The kind of the pane a tab holds, and the pane; 0 and none for position 0.
    PaneKind GetBrdBnd(qint64 position, Pane **pane = nullptr) const;
    Pane *paneAt(qint64 position) const;
    Pane *paneOnPage(qint64 page) const;
    // The panes in tab order.
    std::vector<Pane *> panesInTabOrder() const;
    // The first tab whose pane has this path; -1 for an empty path or none.
    qint64 ChkWinOpen(const QString &path) const;

    // Adds a tab: the pane on a new last page, its tab rightmost and current, page shown.
    void appendTab(Pane *pane, qint64 panelWidth);
    void GenWinAppend(qint64 panelWidth);
    void ResetTabWidth(qint64 panelWidth);
    // The closer's bookkeeping once the pane has agreed; answers the removed pane.
    Pane *removeTab(qint64 position, qint64 panelWidth);
    void FileCloseIndex(qint64 position);

    bool SwitchTab(qint64 x, qint64 y);
    void ChangeTab(qint64 step);
    // Makes the tab at a position current and shows its page.
    void showTab(qint64 position);

    // The strip: close buttons, titles, chip colours, hover.
    void GetCloseBtnCod(qint64 tab, qint64 &left, qint64 &top, qint64 &size) const;
    bool insideCloseBtn(qint64 tab, qint64 x, qint64 y) const;
    QString GetFileName(qint64 tab) const;
    qint64 BgColorize(qint64 tab) const;
    qint64 GetTabNo(qint64 x) const;

    // The drag display.
    void TabAssign();
    qint64 TabGetIndex(qint64 canvas) const;

    // The mouse on the strip. MouseDown answers whether the press is taken; MouseUp answers
    // the tab whose close button was released on (0 for none), which the caller closes;
    // MouseMove answers whether the strip needs a repaint and sets the help tag.
    bool MouseDown(qint64 x, qint64 y);
    void MouseDrag(qint64 x, qint64 y);
    qint64 MouseUp(qint64 x, qint64 y);
    bool MouseMove(qint64 x, qint64 y);
    QString helpTag() const { return m_helpTag; }
    void TabSlide(qint64 x);
    void TabSlideIdx(qint64 direction);
    void TabReorder(qint64 x);

private:
    void parkCanvases();
    void ShowHelpTag(qint64 tab, qint64 y);

    qint64 m_currentPage = 0;
    QString m_helpTag;
};

} // namespace pinloft
