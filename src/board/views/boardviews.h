#pragma once
// The views of a board: the sheet at full size, the whole sheet, the list of objects, and the
// tool strip's switch between them. Owns ViewState; the other parts read it through their
// context, and a view changes only through the functions here.
#include "board/viewstate.h"

#include <QList>
#include <QStringList>

namespace pinloft {

class BoardActs;
class BoardView;
class Page;
struct BoardState;
struct ListSelection;

// Where a dragged separator bar of the list view stops for the pointer at y: no higher than
// limitUpper, no lower than limitLower above the pane's bottom.
qint64 separatorDragPosition(qint64 y, qint64 paneHeight, qint64 limitUpper, qint64 limitLower);

class BoardViews
{
public:
    BoardViews(Page &page, BoardState &state, BoardView &view, BoardActs &acts);
    BoardViews(const BoardViews &) = delete;
    BoardViews &operator=(const BoardViews &) = delete;

    const ViewState &state() const { return m_views; }

    // A board being opened shows its sheet at full size.
    void reset();
    // The view popup follows the sheet: the whole view is offered for a sheet of unbounded
    // size only.
    void followSheet(bool unbounded);
    // The separator bar dragged to pane y.
    void placeSeparator(qint64 paneY) { m_views.pSepY = paneY; }

    // The view-mode switch (0 the board, 1 the list), the redraw button and the view popup
    // (0 actual size, 1 whole view).
    void SegmentedControl1_Action(qint64 index);
    void SegmentedControl3_Action();
    void PopupMenu1_Change(qint64 row);
    // The sheet at full size again, from the list or the whole view.
    void showSheet();

    // One row of the list view per live item and figure.
    struct ListRow {
        qint64 number = 0;
        QStringList cells;
        bool selected = false;
    };
    QList<ListRow> SetListItem() const;
    QList<ListRow> SetListFigure() const;
    // Takes the rows' selection into the objects, matching rows by object number.
    void SetSelFromList(const ListSelection &items, const ListSelection &figures);

private:
    Page &m_page;
    BoardState &m_state;
    BoardView &m_view;
    BoardActs &m_acts;
    ViewState m_views;
};

} // namespace pinloft
