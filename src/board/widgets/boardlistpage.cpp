/*
 * Shows a board's items and figures as two tables with a draggable bar between them. The pane
 * fills both through setItems and setFigures, and each cell carries its row's object number, which
 * selection and the context menu read back. Dragging moves just the bar; its release stores the
 * new separator, lays the lists out again and tells the pane through separatorMoved. The wanted
 * separator is kept as given and limited only when the lists are laid out.
 */
#include "board/widgets/boardlistpage.h"

#include "board/board.h"
#include "board/boardlayout.h"
#include "document/draw/drawfeedback.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>

namespace pinloft {

namespace {

constexpr int kListTop = 24;
constexpr int kBarHeight = 8;
constexpr int kBottomMargin = 18;
constexpr int kLimitUpper = 120; // pSepYLimU
constexpr int kLimitLower = 100; // pSepYLimL
// Item data role that holds the object number, apart from the text shown in the cell.
constexpr int kNumberRole = Qt::UserRole + 1;

// Both lists are read-only and select whole rows. The custom context menu policy is what makes
// them send customContextMenuRequested, on which the row menus rest.
QTableWidget *makeList(QWidget *parent, const QString &name, const QStringList &headings)
{
    auto *list = new QTableWidget(0, int(headings.size()), parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(headings);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->horizontalHeader()->setStretchLastSection(true);
    list->horizontalHeader()->setSectionsMovable(false);
    return list;
}

} // namespace

// The bar between the lists: the pointer becomes a splitter over it and a drag moves it.
class BoardListPage::Bar : public QWidget
{
public:
    explicit Bar(BoardListPage *page) : QWidget(page), m_page(page)
    {
        setObjectName(QStringLiteral("Canvas1"));
        setCursor(Qt::SplitVCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        DrawSeparatorBar(g, size(), m_dragging);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_dragging = true;
        // The press point inside the bar is taken off each later position so that the bar does not
        // jump to the pointer: pressed 3 pixels down and dragged to page height 203, the bar is
        // asked for at 200.
        m_grab = event->position().toPoint().y();
        update();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_dragging)
            return;
        const int y = mapTo(m_page, event->position().toPoint()).y() - m_grab;
        m_top = separatorDragPosition(y, m_page->height(), kLimitUpper, kLimitLower);
        move(0, int(m_top));
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (!m_dragging)
            return;
        m_dragging = false;
        update();
        // m_top stays 0 when no move followed the press, so a plain click on the bar leaves the
        // separator alone and reports nothing.
        if (m_top > 0) {
            m_page->setSeparator(m_top);
            Q_EMIT m_page->separatorMoved(m_top);
        }
        m_top = 0;
    }

private:
    BoardListPage *m_page;
    bool m_dragging = false;
    int m_grab = 0;
    qint64 m_top = 0;
};

BoardListPage::BoardListPage(QWidget *parent) : QWidget(parent)
{
    m_items = makeList(this, QStringLiteral("Listbox1"),
                       {QStringLiteral("番号"), QStringLiteral("グループ"), QStringLiteral("種別"),
                        QStringLiteral("始点x"), QStringLiteral("始点y"), QStringLiteral("本文")});
    m_items->setAccessibleName(QStringLiteral("アイテム"));
    m_figures = makeList(this, QStringLiteral("Listbox2"),
                         {QStringLiteral("番号"), QStringLiteral("グループ"), QStringLiteral("種別"),
                          QStringLiteral("始点x"), QStringLiteral("始点y")});
    m_figures->setAccessibleName(QStringLiteral("図形"));
    m_bar = new Bar(this);
    for (QTableWidget *list : {m_items, m_figures}) {
        const bool figures = list == m_figures;
        connect(list, &QWidget::customContextMenuRequested, this, [this, list, figures](const QPoint &at) {
            const QTableWidgetItem *cell = list->itemAt(at);
            if (!cell)
                return;
            // A cell that was hit means column 0 has one too, as fill sets the cells of a row from
            // column 0 on.
            const QTableWidgetItem *first = list->item(cell->row(), 0);
            Q_EMIT rowMenuRequested(figures, first->data(kNumberRole).toLongLong(),
                                    list->viewport()->mapToGlobal(at));
        });
    }
}

QWidget *BoardListPage::Canvas1() const
{
    return m_bar;
}

// Replaces all rows and the selection. The number is stored in every cell, so any of them can
// identify its row; texts beyond the last heading are left out.
void BoardListPage::fill(QTableWidget *list, const QList<Row> &rows)
{
    list->clearContents();
    list->setRowCount(int(rows.size()));
    list->clearSelection();
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        for (int c = 0; c < row.cells.size() && c < list->columnCount(); ++c) {
            auto *cell = new QTableWidgetItem(row.cells.at(c));
            cell->setData(kNumberRole, row.number);
            list->setItem(r, c, cell);
        }
        // Select adds to what is already selected, so several marked rows stay selected together,
        // and Rows extends the one index to the whole row.
        if (row.selected)
            list->selectionModel()->select(list->model()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    list->resizeColumnsToContents();
}

void BoardListPage::setItems(const QList<Row> &rows)
{
    fill(m_items, rows);
}

void BoardListPage::setFigures(const QList<Row> &rows)
{
    fill(m_figures, rows);
}

// Gives the object numbers in the order shown, and among them those of the selected rows. A row
// without a first cell has no number and is passed over.
ListSelection BoardListPage::selection(bool figures) const
{
    const QTableWidget *list = figures ? m_figures : m_items;
    ListSelection result;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QTableWidgetItem *first = list->item(r, 0);
        if (!first)
            continue;
        const qint64 number = first->data(kNumberRole).toLongLong();
        result.rows.append(number);
        if (list->selectionModel()->isRowSelected(r, QModelIndex()))
            result.selected.append(number);
    }
    return result;
}

void BoardListPage::setSeparator(qint64 top)
{
    m_separator = top;
    layoutLists();
}

void BoardListPage::resizeEvent(QResizeEvent *)
{
    layoutLists();
}

// Limits the separator for this layout only: m_separator keeps its value, so a page that shrinks
// and grows again gets its old division back.
void BoardListPage::layoutLists()
{
    const int w = qMax(0, width() - 2);
    // Never below the lower limit of 44, as std::clamp needs its bounds in order: a height of 590
    // gives 532, while a height of 80 would give 22 and is raised to 44.
    const qint64 lowest = std::max(kListTop + 20, height() - kBottomMargin - 40);
    const int bar = int(std::clamp<qint64>(m_separator, kListTop + 20, lowest));
    // The lists end one pixel short of the right-hand column, as the pane's layout has it.
    const ListLayout l = listLayout(w + 2 + kSideColumnWidth + 1, height(), 2, kListTop, bar, kBarHeight);
    m_items->setGeometry(2, kListTop, int(l.width), int(l.itemsHeight));
    m_bar->setGeometry(0, int(l.barTop), int(l.width) + 2, kBarHeight);
    m_figures->setGeometry(2, int(l.figuresTop), int(l.width), int(l.figuresHeight));
}

} // namespace pinloft
