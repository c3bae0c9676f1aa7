#include "board/widgets/boarddrop.h"

#include "board/board.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace pinloft {

BoardDropTarget::BoardDropTarget(Board &board, QWidget *canvas) : QObject(canvas), m_board(board)
{
    canvas->setAcceptDrops(true);
    canvas->installEventFilter(this);
}

bool BoardDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData() && !boardDragItems(*drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData())
            return true;
        const QList<BoardDragItem> items = boardDragItems(*drop->mimeData());
        drop->acceptProposedAction();
        const QPoint at = drop->position().toPoint();
        m_board.Event_DropObject(items, at.x(), at.y());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace pinloft
