/*
 * Takes palette parts and board object records dropped on a canvas and has the pane's board make
 * objects of them. The event filter settles whether the data is of these kinds and whether the
 * view allows it; queuePartsDrop then copies what it needs out of the mime data and leaves the
 * making to a zero-delay timer. Data of other kinds passes through the filter unanswered.
 */
#include "board/widgets/boardpartsdrop.h"

#include "board/boardrecord.h"
#include "board/widgets/containerboard.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace pinloft {

namespace {

const QString kPartMarker = QStringLiteral("from_Fennik_of_Pinloft");
// The palette's own type for the marker text; plain text holding it is taken as well.
const QString kPartType = QStringLiteral("application/x-pinloft-fennik");

// The palette's own type wins over plain text. Plain text counts only when it holds the marker;
// otherwise the result is empty.
QString partDragText(const QMimeData &data)
{
    if (data.hasFormat(kPartType))
        return QString::fromUtf8(data.data(kPartType));
    return data.hasText() && data.text().contains(kPartMarker) ? data.text() : QString();
}

} // namespace

bool isPartsDropData(const QMimeData &data)
{
    return partDragText(data).contains(kPartMarker) || data.hasFormat(QString::fromLatin1(kMimeBoardRecordZ))
           || data.hasFormat(QString::fromLatin1(kMimeBoardRecord));
}

bool queuePartsDrop(ContainerBoard &pane, const QMimeData &data, const QPoint &panePoint)
{
    if (!isPartsDropData(data) || pane.board().st.pMode != ViewNormal)
        return false;
    // The call runs later from the event loop, by which time the pane may have been closed.
    QPointer<ContainerBoard> target(&pane);
    const QPoint at = pane.board().dropViewPosition(panePoint);
    if (const QString marker = partDragText(data); marker.contains(kPartMarker)) {
        // The entry number is the second field between colons: text ending in the marker and ":7"
        // gives 7.
        const qint64 entry = recordInteger(marker.section(QLatin1Char(':'), 1, 1));
        QTimer::singleShot(0, &pane, [target, at, entry] {
            if (target)
                target->board().MakeItemDropFennik(entry, at.x(), at.y());
        });
        return true;
    }
    // When the data offers both record types, the Z one is used.
    const QString type = QString::fromLatin1(data.hasFormat(QString::fromLatin1(kMimeBoardRecordZ)) ? kMimeBoardRecordZ
                                                                                                      : kMimeBoardRecord);
    const QString record = QString::fromUtf8(data.data(type));
    const QString text = data.hasText() ? data.text() : QString();
    const QByteArray style = data.data(QString::fromLatin1(kMimeBoardStyle));
    // Picture and styled text stay unset when the data has none, so that the board can tell a
    // missing one from an empty one.
    std::optional<QImage> picture;
    if (data.hasImage())
        picture = qvariant_cast<QImage>(data.imageData());
    std::optional<QByteArray> styled;
    if (data.hasFormat(QString::fromLatin1(kMimeBoardStyledText)))
        styled = data.data(QString::fromLatin1(kMimeBoardStyledText));
    QTimer::singleShot(0, &pane, [target, at, record, text, style, picture, styled] {
        if (target)
            target->board().MakeItemDropRecord(record, text, style, picture, styled, at.x(), at.y());
    });
    return true;
}

BoardPartsDropFilter::BoardPartsDropFilter(ContainerBoard &pane, QWidget *canvas)
    : QObject(canvas), m_pane(pane), m_canvas(canvas)
{
    canvas->setAcceptDrops(true);
    canvas->installEventFilter(this);
}

bool BoardPartsDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_canvas)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Returning false leaves the event to the canvas and its other filters.
        if (!drag->mimeData() || !isPartsDropData(*drag->mimeData()))
            return false;
        // The data is ours but the view is not the normal one: the drag is refused here and goes
        // no further.
        if (m_pane.board().st.pMode != ViewNormal) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData() || !isPartsDropData(*drop->mimeData()))
            return false;
        const QPoint panePoint = m_canvas->mapTo(&m_pane, drop->position().toPoint());
        if (queuePartsDrop(m_pane, *drop->mimeData(), panePoint)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace pinloft
