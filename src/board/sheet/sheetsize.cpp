// The sheet size chosen in the document settings: which source gives the new size, the warning
// when objects would lie outside it, and storing it.
#include "board/sheet/boardsheet.h"

#include "board/boardcontext.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "document/page/page.h"
#include "board/boardshell.h"

#include "board/boardlayout.h"
#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"

#include <algorithm>

namespace pinloft {

namespace {

bool outside(qint64 a, qint64 b, qint64 limit)
{
    return std::min(a, b) < 0 || std::max(a, b) > limit;
}

} // namespace

bool BoardSheet::SetSizeWinFlow(qint64 width, qint64 height) const
{
    const QString del = QStringLiteral("del");
    for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
        const ItemRecord &item = m_page.pCItem[n];
        if (item.kind.value_or(QString()) == del)
            continue;
        const qint64 x = item.x.value_or(0), y = item.y.value_or(0);
        if (outside(x, x + item.w.value_or(0), width) || outside(y, y + item.h.value_or(0), height))
            return true;
    }
    for (qint64 n = 1; n <= m_page.pDIcnt && n < m_page.pDItem.size(); ++n) {
        const FigureRecord &f = m_page.pDItem[n];
        if (f.kind.value_or(QString()) == del)
            continue;
        if (outside(f.x1.value_or(0), f.x2.value_or(0), width) || outside(f.y1.value_or(0), f.y2.value_or(0), height))
            return true;
    }
    return false;
}

void BoardSheet::SetSizeDoc(qint64 width, qint64 height, qint64 paper, qint64 sizeMode)
{
    if (SetSizeWinFlow(width, height))
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("書類外に出てしまうオブジェクトがあります。"),
                     QStringLiteral("リスト表示で座標を書き換える等して下さい。"));
    auto &pref = m_page.pPref;
    pref[docpref::SheetWidth] = width;
    pref[docpref::SheetHeight] = height;
    pref[docpref::Paper] = paper;
    if (paper != docpref::PaperUnbounded) {
        pref[docpref::SizeMode] = sizeMode;
        pref[docpref::MaxX] = 0;
        pref[docpref::MaxY] = 0;
        pref[docpref::MinX] = 0;
        pref[docpref::MinY] = 0;
    } else {
        // Bounds emptied by a paper of fixed size would leave an unbounded sheet without room.
        pref[docpref::MaxX] = std::max(pref[docpref::MaxX], pref[docpref::MinX] + width);
        pref[docpref::MaxY] = std::max(pref[docpref::MaxY], pref[docpref::MinY] + height);
    }
    // The extent and the view offsets follow the new bounds, as when the document is opened;
    // marks, hits and the pointer readout all measure from them.
    InitOffset();
    // The canvas draws the document anew at its new size.
    m_page.pOffScr = QImage();
    m_view.documentResized();
    m_view.requestPaint(0);
}

void BoardSheet::GenPrefDlg2(qint64 paper, qint64 mode)
{
    const qint64 storedPaper = pref(docpref::Paper);
    const qint64 storedMode = pref(docpref::SizeMode);
    const bool unboundedBefore = storedPaper == docpref::PaperUnbounded;
    const bool unboundedNow = paper == docpref::PaperUnbounded;
    int source = 0; // 0 none, 1 page setup, 2 paper table (page setup dropped), 3 paper table, 4 canvas
    if (unboundedBefore && !unboundedNow) {
        if (mode == 0)
            source = 1;
        if (mode == 1)
            source = 2;
    } else if (storedMode == 0 && mode == 1) {
        source = 2;
    } else if (storedMode == 1 && mode == 0) {
        source = 1;
    }
    if (storedPaper < 6 && (storedMode == 0 || storedMode == 1) && unboundedNow)
        source = 4;
    if (storedMode == 1 && storedPaper != paper && !unboundedNow)
        source = 3;
    if (source == 0)
        return;

    qint64 width = 0, height = 0;
    if (source == 2 || source == 3) {
        const qint64 row = std::clamp<qint64>(paper, 0, 4);
        width = gAppSettings().gPref[size_t(pref::PaperFirst + 2 * row)];
        height = gAppSettings().gPref[size_t(pref::PaperFirst + 2 * row + 1)];
        if (source == 2)
            m_page.pPrefS[docprefS::PageSetup].clear();
    } else if (source == 1) {
        const QSize printable = m_view.shell().printableSize();
        width = printable.width();
        height = printable.height();
    } else {
        // The room the pane gives the canvas.
        const QRect canvas = m_view.canvasRect();
        const QSize pane = m_view.paneSize();
        const CanvasRoom room = canvasRoom(pane.width(), pane.height(), canvas.left(), canvas.top());
        width = room.width;
        height = room.height;
    }
    SetSizeDoc(width, height, paper, mode);
}

} // namespace pinloft
