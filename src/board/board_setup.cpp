// Set-up of a board: the view defaults, making and loading the document, the sheet size from
// the page setup, and what the document asks of its pane.
#include "board/board.h"
#include "board/boardshell.h"

#include "common/docprefs.h"

#include <utility>

namespace pinloft {

Board::Board(BoardView &view) : m_view(view) {}

Board::~Board()
{
    removeUndoJournal();
    if (page.pBrd == this)
        page.pBrd = nullptr;
}

bool Board::unbounded() const
{
    return pref(docpref::Paper) == docpref::PaperUnbounded;
}

void Board::InitVal()
{
    st.pSgX = -1;
    st.pSgY = -1;
    st.pDsel = 1;
    st.pDselPrev = 0;
    m_editor.EditFieldDisable();
    st.pSepYLimU = 120;
    st.pSepYLimL = 100;
    const QSize canvas = m_view.canvasRect().size();
    st.pOSXmin = 0;
    st.pOSYmin = 0;
    st.pOSXmax = canvas.width();
    st.pOSYmax = canvas.height();
    st.pOSWidth = st.pOSXmax - st.pOSXmin;
    st.pOSHeight = st.pOSYmax - st.pOSYmin;
    st.segment = 0;
}

bool Board::InitApp()
{
    st.pResize = true;
    InitVal();
    page.pBrd = this;
    page.pIdxPath = pIdxPath;
    page.pOpened = std::exchange(pOpened, std::nullopt);
    page.pInEnc = pInEnc;
    page.pStyleInit = InitTextStyle();
    page.pDateM = pDateM;
    page.InitApp();
    st.pMode = ViewNormal;

    if (!pIdxPath.isEmpty() && pInport) {
        if (!page.LoadFileText())
            return false;
        // The imported text has no file yet: it is a new, changed document.
        page.pDoc.clear();
        wChanged(true);
        SetSizePaper();
    } else if (!pIdxPath.isEmpty()) {
        if (!page.LoadFile())
            return false;
        InitOffset();
        // Drawn while the user looks and edits, the preview costs the first save only the
        // redraw around what changed.
        page.drawPreviewAhead();
    } else {
        SetSizePaper();
        page.pDateC = QDateTime::currentDateTime();
        page.pDateM = page.pDateC;
    }

    m_editor.InitEditField1(pref(docpref::Styled) >= 1);
    SetToggleMenuCaption();
    st.pEoffs = true;
    ToggleMenuItem(QStringLiteral("Grid"), pref(docpref::GridShown) < 1);
    st.pSepY = qint64(m_view.paneSize().height() / 2.0);
    if (!unbounded()) {
        st.viewRow = 0;
        st.viewPopupEnabled = false;
    }
    m_groups.ActiveGroup2();
    st.pResize = false;
    m_view.viewModeChanged();
    m_view.documentResized();
    return true;
}

void Board::InitOffset()
{
    st.pOSXmin = pref(docpref::MinX);
    st.pOSYmin = pref(docpref::MinY);
    st.pOSXmax = pref(docpref::MaxX);
    st.pOSYmax = pref(docpref::MaxY);
    st.pOSWidth = st.pOSXmax - st.pOSXmin;
    st.pOSHeight = st.pOSYmax - st.pOSYmin;
    st.pOSXoff = st.pOSXmin;
    st.pOSYoff = st.pOSYmin;
}

void Board::SetSizePaper()
{
    if (pref(docpref::SizeMode) != 0)
        return;
    const QSize printable = m_view.shell().printableSize();
    page.pPref[docpref::SheetWidth] = printable.width();
    page.pPref[docpref::SheetHeight] = printable.height();
}


QSize Board::canvasSize() const
{
    return m_view.canvasRect().size();
}

void Board::wChanged(bool changed)
{
    m_changed = changed;
    m_view.shell().showSaveState(changed);
}

QObject *Board::parentWindow() const
{
    return m_view.shell().dialogParent();
}

PageViewState Board::viewState() const
{
    PageViewState state;
    const QSize pane = m_view.paneSize();
    state.width = pane.width();
    state.height = pane.height();
    state.separator = st.pSepY;
    const QPoint scroll = m_view.scrollPosition();
    state.scrollX = scroll.x();
    state.scrollY = scroll.y();
    return state;
}

void Board::savedAs(const QString &path, const QString &title)
{
    pIdxPath = path;
    pTitle = title;
    m_view.shell().documentRenamed(path, title);
}

void Board::UndoSize()
{
    InitOffset();
    m_view.documentResized();
}

} // namespace pinloft
