#pragma once
// Drops of parts-palette entries and of raw board object records onto the board canvas. The
// drop is accepted as a copy (the source keeps its data) and carried out right after the drop
// has ended, so that no message box opens while the drag is still in progress.
#include <QObject>
#include <QPoint>

class QMimeData;

namespace pinloft {

class ContainerBoard;

// Whether the data is a palette part or a board object record.
bool isPartsDropData(const QMimeData &data);
// Queues the board's making of the dropped object; false for data of any other kind, or
// outside the normal view.
bool queuePartsDrop(ContainerBoard &pane, const QMimeData &data, const QPoint &panePoint);

// Takes these drops on a canvas for its pane and leaves every other drop to the canvas.
class BoardPartsDropFilter : public QObject
{
public:
    BoardPartsDropFilter(ContainerBoard &pane, QWidget *canvas);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ContainerBoard &m_pane;
    QWidget *m_canvas;
};

} // namespace pinloft
