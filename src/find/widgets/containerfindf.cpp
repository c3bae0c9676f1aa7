// The panel's controls, their places and edge locks, its start-up and the splitter between
// the hit list and the preview.
#include "find/widgets/containerfindf.h"

#include "common/userinteraction.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace pinloft {

namespace {

// Milliseconds from a click in the list to Timer1_Action, which by then can see the row the list
// selected. A further click restarts the wait.
constexpr int kTimerPeriod = 50;
const QString kScopeFolder = QStringLiteral("書類フォルダ内の全書類");
const QString kScopeOpen = QStringLiteral("開いている全ての書類");

// The splitter bar: an outline while it is dragged, else nothing.
class SplitterBar : public QWidget
{
public:
    // Keeps a reference to the panel's own flag, so the panel changes the flag and calls update()
    // to show or hide the outline. The flag must outlive the bar.
    SplitterBar(const bool &dragging, QWidget *parent) : QWidget(parent), m_dragging(dragging)
    {
        // The bar lies over the panel; letting the mouse through sends presses and moves to the
        // panel's handlers, which do the dragging.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_dragging)
            return;
        QPainter p(this);
        p.setPen(QColor(150, 150, 150));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }

private:
    const bool &m_dragging;
};

QFont panelFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

ContainerFindF::ContainerFindF(FindHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("ContainerFindF"));
    resize(kDesignedWidth, kDesignedHeight);
    // Moves must arrive with no button down too, for mouseMoveEvent to notice the pointer over the
    // bar.
    setMouseTracking(true);
    CreateControls();
    m_job = new FindSearchJob(this);
    connect(m_job, &FindSearchJob::hitsFound, this, &ContainerFindF::appendHits);
    connect(m_job, &FindSearchJob::progress, this, &ContainerFindF::showProgress);
    connect(m_job, &FindSearchJob::finished, this, &ContainerFindF::finishSearch);
    // Comes after CreateControls, as it fills the popup and may write into the preview.
    InitApp();
}

ContainerFindF::~ContainerFindF()
{
    // The job waits for its worker; nothing it posts reaches this panel any more.
    delete m_job;
}

void ContainerFindF::CreateControls()
{
    const QFont font = panelFont();
    // The flags are left, top, right, bottom. Rectangles are for the designed size, from which
    // applyLocks works by differences.
    const auto place = [this, &font](QWidget *w, const char *name, QRect r, bool l, bool t, bool rt, bool b) {
        w->setObjectName(QLatin1String(name));
        w->setFont(font);
        w->setGeometry(r);
        m_locks.push_back(Lock{w, l, t, rt, b});
    };
    m_label1 = new QLabel(QStringLiteral("検索文字列"), this);
    place(m_label1, "Label1", {10, 5, 70, 20}, true, true, false, false);
    m_label2 = new QLabel(QStringLiteral("対象書類"), this);
    place(m_label2, "Label2", {10, 35, 70, 20}, true, true, false, false);
    m_textField1 = new QLineEdit(this);
    place(m_textField1, "TextField1", {78, 5, 200, 22}, true, true, true, false);
    m_popupMenu1 = new QComboBox(this);
    place(m_popupMenu1, "PopupMenu1", {78, 35, 200, 20}, true, true, false, false);
    m_pushButton1 = new QPushButton(QStringLiteral("検索"), this);
    place(m_pushButton1, "PushButton1", {313, 5, 80, 20}, false, true, true, false);
    m_pushButton1->setEnabled(false);
    m_pushButton1->setDefault(true);
    m_pushButton2 = new QPushButton(QStringLiteral("次を検索"), this);
    place(m_pushButton2, "PushButton2", {313, 34, 80, 20}, false, true, true, false);

    m_listbox1 = new QTreeView(this);
    // From -1 and 404 wide, the list reaches one pixel past each side of the 402 wide panel.
    // Without a bottom lock it keeps its height when the panel grows, and the preview takes the
    // difference.
    place(m_listbox1, "Listbox1", {-1, 63, 404, 83}, true, true, true, false);
    m_hitModel = new FindHitModel(this);
    m_listbox1->setModel(m_hitModel);
    m_listbox1->setRootIsDecorated(false);
    m_listbox1->setUniformRowHeights(true);
    m_listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listbox1->setSortingEnabled(false);
    m_listbox1->setDragEnabled(false);
    m_listbox1->header()->setSectionsMovable(false);
    m_listbox1->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_listbox1->header()->setStretchLastSection(false);
    // Clicks and resizes are delivered to the viewport, not to the view itself, so the filter has
    // to sit there.
    m_listbox1->viewport()->installEventFilter(this);

    m_textArea1 = new QTextEdit(this);
    place(m_textArea1, "TextArea1", {-1, 154, 404, 92}, true, true, true, true);
    m_textArea1->setReadOnly(true);
    m_textArea1->setAcceptRichText(true);
    m_textArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_canvas1 = new SplitterBar(m_sepMflg, this);
    // Fills the gap between the list's bottom, 63 + 83 = 146, and the preview's top at 154.
    place(m_canvas1, "Canvas1", {-1, 146, 404, 8}, true, true, true, false);

    // The line under the preview: how far a running search has come.
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progressLabel"));
    QFont small = font;
    small.setPixelSize(10);
    m_progress->setFont(small);
    m_progress->setGeometry(10, 246, 382, 14);
    // Locked to the bottom but not the top, so it moves with the lower edge and keeps its height.
    m_locks.push_back(Lock{m_progress, true, false, true, true});

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kTimerPeriod);
    m_timer1->setSingleShot(true);

    setTabOrder(m_textField1, m_popupMenu1);
    setTabOrder(m_popupMenu1, m_pushButton1);
    setTabOrder(m_pushButton1, m_pushButton2);
    setTabOrder(m_pushButton2, m_listbox1);
    setTabOrder(m_listbox1, m_textArea1);

    connect(m_textField1, &QLineEdit::textChanged, this, [this] { TextField1_TextChange(); });
    // Return only starts a search. The button also stops one, so Return is ignored while a search
    // runs.
    connect(m_textField1, &QLineEdit::returnPressed, this, [this] {
        if (m_pushButton1->isEnabled() && !searching())
            PushButton1_Action();
    });
    connect(m_pushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_pushButton2, &QPushButton::clicked, this, [this] { ShowNextText(); });
    // setModel gave the list a new selection model, so this must come after it; setting another
    // model would lose the connection.
    connect(m_listbox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Listbox1_Change(); });
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    // The cancel key stops a running search.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts only while the focus is within this panel, which may share its window with other
    // tabs.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { cancelSearch(); });
    fitColumns();
}

void ContainerFindF::InitApp()
{
    // These repeat the geometry set in CreateControls: the bar's height and top. The limits keep
    // the divide 120 from the panel's top and 100 from its bottom.
    m_sepH = 8;
    m_sepY = 146;
    m_sepYLimU = 120;
    m_sepYLimL = 100;
    if (SetPopUp()) {
        m_textField1->setFocus();
        return;
    }
    gUi().beep();
    m_textArea1->setPlainText(QStringLiteral("検索対象が見つかりません。\nフォルダ内検索を行うためには、書類フォルダを設定して下さい。"));
}

bool ContainerFindF::SetPopUp()
{
    const bool open = !m_host.openDocuments().isEmpty();
    if (!m_host.documentFolder().isEmpty())
        m_popupMenu1->addItem(kScopeFolder);
    // With no document folder this entry comes first, so an index alone does not tell the scope.
    if (open)
        m_popupMenu1->addItem(kScopeOpen);
    if (m_popupMenu1->count() == 0)
        return false;
    m_popupMenu1->setCurrentIndex(0);
    return true;
}

void ContainerFindF::TextField1_TextChange()
{
    // During a search the button is what stops it, so emptying the field must not disable it.
    if (!searching())
        m_pushButton1->setEnabled(!m_textField1->text().isEmpty());
}

void ContainerFindF::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The locks work on the change since the last layout, so the old size is replaced only
    // afterwards. Event_Resized reads the preview's new position and must follow.
    applyLocks(m_laidOut, size());
    m_laidOut = size();
    Event_Resized();
    fitColumns();
}

void ContainerFindF::applyLocks(QSize from, QSize to)
{
    const int dw = to.width() - from.width();
    const int dh = to.height() - from.height();
    if (dw == 0 && dh == 0)
        return;
    // Opposite locks stretch a control, a lone right or bottom lock moves it, and otherwise it
    // stays. From 402 to 502 wide, the search field grows from 200 to 300 and the find button
    // moves from 313 to 413.
    for (const Lock &l : m_locks) {
        QRect r = l.control->geometry();
        if (l.right && l.left)
            r.setWidth(r.width() + dw);
        else if (l.right)
            r.moveLeft(r.left() + dw);
        if (l.bottom && l.top)
            r.setHeight(r.height() + dh);
        else if (l.bottom)
            r.moveTop(r.top() + dh);
        l.control->setGeometry(r);
    }
}

void ContainerFindF::Event_Resized()
{
    const qint64 bottom = height();
    // At the designed height the bar may be as low as 260 - 100 = 160, so 146 stays. At height 230
    // the limit is 130 and the divide moves up, taking the room from the list.
    if (bottom - m_sepYLimL < m_sepY) {
        m_sepY = bottom - m_sepYLimL;
        MoveSepLine(m_sepY);
        m_canvas1->move(m_canvas1->x(), int(m_sepY));
    } else {
        // The locks leave the preview's top alone, so the bar is set directly above it.
        m_sepY = m_textArea1->y() - m_sepH;
        m_canvas1->move(m_canvas1->x(), int(m_sepY));
    }
}

void ContainerFindF::fitColumns()
{
    const int w = m_listbox1->viewport()->width();
    m_listbox1->setColumnWidth(0, w * 60 / 100);
    // The second column takes the remainder, so rounding loses no pixel: 403 splits into 241 and
    // 162.
    m_listbox1->setColumnWidth(1, w - w * 60 / 100);
    m_listbox1->setColumnHidden(FindHitModel::PathColumn, true);
}

// Does two jobs. With the left button down and m_sepFlg set it drags the bar; otherwise it sets
// m_sepFlg by whether the pointer is over the bar, and mousePressEvent and mouseReleaseEvent rely
// on that flag.
void ContainerFindF::mouseMoveEvent(QMouseEvent *event)
{
    const qint64 y = qint64(event->position().y());
    if (event->buttons() & Qt::LeftButton && m_sepFlg) {
        // A drag step: only the bar follows the mouse, drawn as an outline.
        m_sepMflg = true;
        m_sepDragged = true;
        if (y < m_sepYLimU)
            m_sepYtmp = m_sepYLimU;
        else if (y > height() - m_sepYLimL)
            m_sepYtmp = height() - m_sepYLimL;
        else
            m_sepYtmp = y;
        // The list and preview keep their sizes until the release, when MoveSepLine gets
        // m_sepYtmp.
        m_canvas1->move(m_canvas1->x(), int(m_sepYtmp + m_sepDy - m_sepH));
        m_canvas1->raise();
        m_canvas1->update();
        update();
        return;
    }
    m_sepFlg = m_sepY < y && y < m_sepY + m_sepH;
    if (m_sepFlg)
        setCursor(Qt::SplitVCursor);
    else
        unsetCursor();
}

void ContainerFindF::mousePressEvent(QMouseEvent *event)
{
    if (!m_sepFlg) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The distance from the pointer to the preview's top, kept so the bar does not jump to the
    // pointer when the drag starts.
    m_sepDy = m_textArea1->y() - qint64(event->position().y());
    m_sepDragged = false;
    event->accept();
}

void ContainerFindF::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the repaint, so that the outline disappears.
    m_sepMflg = false;
    m_canvas1->update();
    // A press without a drag leaves the divide where it is.
    if (m_sepFlg && m_sepDragged)
        MoveSepLine(m_sepYtmp);
    else if (m_sepFlg)
        m_canvas1->move(m_canvas1->x(), int(m_sepY));
    m_sepDragged = false;
    QWidget::mouseReleaseEvent(event);
}

// Takes a pointer position, not the bar's top; m_sepDy makes up the difference. Pressed at 150
// with the preview at 154, m_sepDy is 4. Released at 130, the preview starts at 134, the bar at
// 126, and the list, starting at 63, becomes 63 high.
void ContainerFindF::MoveSepLine(qint64 y)
{
    const qint64 d = m_sepDy;
    const qint64 h = m_sepH;
    m_listbox1->resize(m_listbox1->width(), int(std::max<qint64>(0, y + d - h - m_listbox1->y())));
    // Read before the preview moves, so its lower edge stays put while its top follows the divide.
    const qint64 previewBottom = m_textArea1->y() + m_textArea1->height();
    m_textArea1->setGeometry(m_textArea1->x(), int(y + d), m_textArea1->width(),
                             int(std::max<qint64>(0, previewBottom - y - d)));
    m_canvas1->move(m_canvas1->x(), int(m_textArea1->y() - h));
    m_sepY = y + d - h;
    // A new list height can bring or remove the vertical scroll bar, which changes the width the
    // columns share.
    fitColumns();
    update();
}

} // namespace pinloft
