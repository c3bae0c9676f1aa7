/*
 * Filters the drag events of one widget and answers them by whether boardDragItems finds anything
 * in the data. A drop that holds items is accepted, its place is worked out at once, and the items
 * go to the pane's clipboard from a zero-delay timer. The filter is a child of the widget it
 * watches, so it ends with that widget.
 */
#include "board/widgets/boarddrop.h"

#include "board/board.h"
#include "board/widgets/containerboard.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace pinloft {

BoardDropTarget::BoardDropTarget(ContainerBoard &pane, QWidget *canvasArea)
    : QObject(canvasArea), m_pane(pane), m_area(canvasArea)
{
    canvasArea->setAcceptDrops(true);
    canvasArea->installEventFilter(this);
}

bool BoardDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's enter and move events both derive from QDropEvent, so one cast serves the two
        // cases.
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData() && !boardDragItems(*drag->mimeData()).isEmpty()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Read out now, because the mime data belongs to the drag and may be gone when the timer
        // fires.
        const QList<BoardDragItem> items = drop->mimeData() ? boardDragItems(*drop->mimeData()) : QList<BoardDragItem>();
        if (items.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        const QPoint panePoint = m_area->mapTo(&m_pane, drop->position().toPoint());
        const QPoint at = m_pane.board().clipboard().dropViewPosition(panePoint);
        // Runs once the drag has ended; dropped with the canvas if the tab closes first.
        QTimer::singleShot(0, this, [this, items, at] { m_pane.board().clipboard().Event_DropObject(items, at.x(), at.y()); });
        return true;
    }
    default:
        return false;
    }
}

} // namespace pinloft
