#include "app/widgets/canvasback.h"

#include "app/tabbook.h"
#include "app/widgets/tabstripaccessible.h"

#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QToolTip>

namespace pinloft {

// One of the canvases that draw the tabs while a drag is under way.
class TabCanvas : public QWidget
{
public:
    TabCanvas(CanvasBack *back, qint64 number) : QWidget(back), m_back(back), m_number(number)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_back->paintDragTab(p, m_number);
    }

private:
    CanvasBack *m_back;
    qint64 m_number;
};

CanvasBack::CanvasBack(TabBook &book, QWidget *parent) : QWidget(parent), m_book(book)
{
    installTabStripAccessibility();
    setObjectName(QStringLiteral("CanvasBack"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PagePanel1"));
    auto *empty = new QWidget(m_pages);
    m_label = new QLabel(QStringLiteral("書類を開くと、ここに表示されます。"), empty);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    QFont f = m_label->font();
    f.setPixelSize(14);
    m_label->setFont(f);
    auto *sep = new QFrame(empty);
    sep->setObjectName(QStringLiteral("Separator1"));
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    m_separator = sep;
    m_pages->addWidget(empty);
}

void CanvasBack::chooseTab(qint64 position)
{
    if (position < 1 || position > m_book.tabCount())
        return;
    const qint64 w = m_book.pTabWidth;
    m_book.SwitchTab((position - 1) * w + w / 2, TabBook::kStripHeight / 2);
    update();
}

void CanvasBack::setActive(bool active)
{
    m_active = active;
    update();
}

void CanvasBack::resizeEvent(QResizeEvent *)
{
    // The strip stays uncovered; the left and bottom edges of the canvas stay visible.
    const int stripH = int(TabBook::kStripHeight);
    m_pages->setGeometry(1, stripH, width() - 1, height() - stripH - 1);
    const int pw = m_pages->width();
    const int ph = m_pages->height();
    // Designed for a page panel 685 wide: the text 37 from the left and 248 from the right,
    // the separator 207 from the right.
    m_label->setGeometry(37, 100, std::max(0, pw - 285), 100);
    m_separator->setGeometry(pw - 207, 0, 4, ph);
}

TabLook CanvasBack::lookOf(qint64 tab, bool current, bool active) const
{
    TabLook look;
    look.current = current;
    look.windowActive = active;
    look.chip = m_book.BgColorize(tab);
    look.title = m_book.GetFileName(tab);
    return look;
}

void CanvasBack::paintEvent(QPaintEvent *)
{
    // Every change of the tabs ends in a paint of the strip.
    tabStripChanged(*this);
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.fillRect(rect(), tabGrey(0));
    p.fillRect(1, 0, W - 1, H - 1, tabGrey(1));
    p.fillRect(0, 0, std::max(0, W - int(TabBook::kRightMargin)), int(TabBook::kStripHeight),
               m_active ? tabGrey(2) : tabGrey(9));
    if (m_book.pHmov.moved)
        return;
    const qint64 tw = m_book.pTabWidth;
    const qint64 c = m_book.pDocIdxCurrent;
    for (qint64 i = 1; i <= m_book.tabCount(); ++i) {
        TabLook look = lookOf(i, i == c, m_active);
        look.closePicture = &m_pictures.pic[i == c ? 1 : 3];
        paintTab(p, (i - 1) * tw, tw, look);
    }
    if (m_book.pCloseBtnInside && m_book.pMouseTabNo >= 1 && m_book.pMouseTabNo <= m_book.tabCount()) {
        qint64 left = 0, top = 0, size = 0;
        m_book.GetCloseBtnCod(m_book.pMouseTabNo, left, top, size);
        p.drawImage(int(left), int(top), m_pictures.pic[m_book.pMouseTabNo == c ? 2 : 4]);
    }
}

void CanvasBack::paintDragTab(QPainter &p, qint64 e)
{
    const qint64 n = m_book.tabCount();
    if (e > n || !m_book.pHmov.moved)
        return;
    const bool dragged = e == n;
    const qint64 tab = dragged ? m_book.pHmov.tabNo : m_book.TabGetIndex(e);
    TabLook look = lookOf(tab, dragged, true);
    look.chip = m_book.BgColorize(m_book.TabGetIndex(e));
    look.closePicture = &m_pictures.pic[dragged ? 1 : 3];
    paintTab(p, 0, m_book.pTabWidth, look);
}

void CanvasBack::placeTabCanvases()
{
    const auto &places = m_book.pTabCanvas;
    while (m_canvases.size() + 1 < places.size())
        m_canvases.push_back(new TabCanvas(this, qint64(m_canvases.size()) + 1));
    for (size_t k = 1; k < places.size(); ++k) {
        QWidget *w = m_canvases[k - 1];
        const TabCanvasPlace &place = places[k];
        w->setGeometry(int(place.left), int(place.top), int(std::max<qint64>(place.width, 1)),
                       int(TabBook::kStripHeight));
        w->setVisible(place.top > TabCanvasPlace::kParkedTop);
        w->update();
    }
    // The canvas of the dragged tab lies above the others.
    const size_t n = size_t(m_book.tabCount());
    if (n >= 1 && n <= m_canvases.size())
        m_canvases[n - 1]->raise();
}

void CanvasBack::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressTaken = event->button() == Qt::LeftButton && m_book.MouseDown(pos.x(), pos.y());
    update();
}

void CanvasBack::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        if (!m_pressTaken)
            return;
        m_book.MouseDrag(pos.x(), pos.y());
        placeTabCanvases();
        update();
        return;
    }
    if (m_book.MouseMove(pos.x(), pos.y()))
        update();
}

bool CanvasBack::event(QEvent *event)
{
    // The help tag is the strip's. Moves over the page panel go to the board and never reach
    // here, but its help events do, as the board shows no tag of its own: where the pointer
    // rests decides, so a rest below the strip clears the tag a tab left behind.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    if (m_book.MouseMove(help->pos().x(), help->pos().y()))
        update();
    const QString tag = m_book.helpTag();
    if (tag.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tag, this, QRect(0, 0, width(), int(TabBook::kStripHeight) + 1));
    return true;
}

void CanvasBack::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressTaken || event->button() != Qt::LeftButton)
        return;
    m_pressTaken = false;
    const QPoint pos = event->position().toPoint();
    const qint64 close = m_book.MouseUp(pos.x(), pos.y());
    placeTabCanvases();
    update();
    if (close > 0)
        Q_EMIT closeRequested(close);
}

} // namespace pinloft
