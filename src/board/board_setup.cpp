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
    if (m_page.pBrd == this)
        m_page.pBrd = nullptr;
}

void Board::InitVal()
{
    m_state.pSgX = -1;
    m_state.pSgY = -1;
    m_state.pDsel = 1;
    m_state.pDselPrev = 0;
    m_editor.EditFieldDisable();
    m_views.reset();
    const QSize canvas = m_view.canvasRect().size();
    m_sheet.reset(canvas.width(), canvas.height());
}

bool Board::InitApp()
{
    m_state.pResize = true;
    InitVal();
    m_page.pBrd = this;
    m_page.pIdxPath = m_opening.path;
    m_page.pOpened = std::exchange(m_opening.file, std::nullopt);
    m_page.pInEnc = m_opening.encoding;
    m_page.pStyleInit = InitTextStyle();
    m_page.pDateM = m_opening.modified;
    m_page.InitApp();

    if (!m_opening.path.isEmpty() && m_opening.textImport) {
        if (!m_page.LoadFileText())
            return false;
        // The imported text has no file yet: it is a new, changed document.
        m_page.pDoc.clear();
        wChanged(true);
        SetSizePaper();
    } else if (!m_opening.path.isEmpty()) {
        if (!m_page.LoadFile())
            return false;
        m_sheet.InitOffset();
        // Drawn while the user looks and edits, the preview costs the first save only the
        // redraw around what changed.
        m_page.drawPreviewAhead();
    } else {
        SetSizePaper();
        m_page.pDateC = QDateTime::currentDateTime();
        m_page.pDateM = m_page.pDateC;
    }

    m_editor.InitEditField1(pref(docpref::Styled) >= 1);
    SetToggleMenuCaption();
    m_state.pEoffs = true;
    ToggleMenuItem(QStringLiteral("Grid"), pref(docpref::GridShown) < 1);
    m_views.placeSeparator(qint64(m_view.paneSize().height() / 2.0));
    if (!m_sheet.unbounded())
        m_views.followSheet(false);
    m_groups.ActiveGroup2();
    m_state.pResize = false;
    m_view.viewModeChanged();
    m_view.documentResized();
    return true;
}

void Board::SetSizePaper()
{
    if (pref(docpref::SizeMode) != 0)
        return;
    const QSize printable = m_view.shell().printableSize();
    m_page.pPref[docpref::SheetWidth] = printable.width();
    m_page.pPref[docpref::SheetHeight] = printable.height();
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
    state.separator = m_views.state().pSepY;
    const QPoint scroll = m_view.scrollPosition();
    state.scrollX = scroll.x();
    state.scrollY = scroll.y();
    return state;
}

void Board::savedAs(const QString &path, const QString &title)
{
    m_opening.path = path;
    m_opening.title = title;
    m_view.shell().documentRenamed(path, title);
}

void Board::UndoSize()
{
    m_sheet.InitOffset();
    m_view.documentResized();
}

void Board::UndoZero(qint64 dx, qint64 dy)
{
    m_sheet.MoveZeroPopint2(dx, dy);
    m_view.documentResized();
}

} // namespace pinloft
