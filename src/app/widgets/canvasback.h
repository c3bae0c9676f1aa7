#pragma once
// CanvasBack: the background of the document area with the self-drawn tab strip across its
// top, the page panel under the strip and the small canvases that carry the tabs while one
// is dragged. The bookkeeping lives in TabBook; this widget draws it and feeds it the mouse.
#include "app/widgets/tabpainter.h"

#include <QWidget>

#include <vector>

class QLabel;
class QStackedWidget;

namespace pinloft {

class TabBook;

class CanvasBack : public QWidget
{
    Q_OBJECT
public:
    CanvasBack(TabBook &book, QWidget *parent = nullptr);

    QStackedWidget *PagePanel1() const { return m_pages; }
    QLabel *Label1() const { return m_label; }
    CloseButtonPictures &closePictures() { return m_pictures; }

    const TabBook &book() const { return m_book; }
    // Makes the tab at a position current, as a click on it does (a screen reader's press).
    void chooseTab(qint64 position);

    void setActive(bool active);
    bool pActive() const { return m_active; }
    // Places the drag canvases where the bookkeeping puts them; makes missing ones.
    void placeTabCanvases();

Q_SIGNALS:
    // A release inside a close button without movement.
    void closeRequested(qint64 position);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TabCanvas;
    void paintDragTab(QPainter &p, qint64 canvas);
    TabLook lookOf(qint64 tab, bool current, bool active) const;

    TabBook &m_book;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_label = nullptr;
    QWidget *m_separator = nullptr;
    std::vector<QWidget *> m_canvases;  // element k-1 is tab canvas k
    CloseButtonPictures m_pictures;
    bool m_active = false;
    bool m_pressTaken = false;
};

} // namespace pinloft
