#pragma once
// The thumbnail grid's canvas: it paints through the binder view and hands the pointer, the
// wheel, double clicks and the contextual menu to it, in canvas coordinates.
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace pinloft {

class BinderView;

class BinderCanvas : public QWidget
{
public:
    BinderCanvas(BinderView &view, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void drag(const QPoint &point);

    BinderView &m_view;
    bool m_pressTaken = false;
    QPoint m_lastDrag;
    // While a dragged thumbnail is held in the band along the top or bottom edge, the grid
    // goes on scrolling although the pointer does not move.
    QTimer m_edgeScroll;
};

} // namespace pinloft
