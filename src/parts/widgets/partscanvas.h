#pragma once
// The palette canvas (CanvasBack): every pointer event of the palette arrives here and goes
// to the pane's operations; it paints the column the pane draws. A click gives it the keys, so
// that the board's delete keys delete the selected part.
#include <QWidget>

namespace pinloft {

class ContainerParts;

class PartsCanvas : public QWidget
{
    Q_OBJECT
public:
    PartsCanvas(ContainerParts &pane, QWidget *parent);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ContainerParts &m_pane;
    QPoint m_pressAt;
    bool m_dragArmed = false;
};

} // namespace pinloft
