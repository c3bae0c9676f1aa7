/*
 * Shows the group model's rows in a table with a strip of buttons, and hands the user's clicks and
 * edits back to the model. The model holds the truth: refresh copies its rows, selected row and
 * delete state into the widgets, and the slots write a change into the model and then call its
 * handler. Filling the table raises the same signals as the user does, so m_filling marks the fill
 * and the slots return at once while it is set. Table row i must stand for rows[i] throughout.
 */
#include "board/widgets/grouppanel.h"

#include "board/groups/containergroup.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinloft {

namespace {

QToolButton *stripButton(QWidget *parent, const QString &caption, const QString &name, int width)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    QFont f = b->font();
    f.setPixelSize(10);
    b->setFont(f);
    b->setFixedSize(width, 19);
    // A click leaves the keys where they were; Tab reaches the button.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// These are the table's column indexes and are also passed to the model's cell handlers, so they
// must keep step with the header labels.
enum Column { ColShown = 0, ColNumber = 1, ColName = 2, ColFilled = 3 };

} // namespace

GroupPanel::GroupPanel(ContainerGroup &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ContainerGroup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);

    auto *title = new QLabel(QStringLiteral("グループ"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setPixelSize(12);
    title->setFont(tf);
    layout->addWidget(title);

    auto *strip = new QHBoxLayout;
    strip->setSpacing(0);
    m_new = stripButton(this, QStringLiteral("新規"), QStringLiteral("BevelNew"), 42);
    m_del = stripButton(this, QStringLiteral("削除"), QStringLiteral("BevelDel"), 42);
    m_wback = stripButton(this, QStringLiteral("書き戻し"), QStringLiteral("BevelWback"), 52);
    strip->addSpacing(6);
    strip->addWidget(m_new);
    strip->addWidget(m_del);
    strip->addSpacing(11);
    strip->addWidget(m_wback);
    strip->addStretch();
    layout->addLayout(strip);

    m_list = new QTableWidget(0, 4, this);
    m_list->setObjectName(QStringLiteral("Listbox1"));
    m_list->setAccessibleName(QStringLiteral("グループ"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("表示"), QStringLiteral("No."), QStringLiteral("名前"), QString()});
    // The column is hidden but still filled by refresh.
    m_list->setColumnHidden(ColFilled, true);
    // Sorting would move table rows away from the model rows of the same index, and edits would
    // then land on the wrong group.
    m_list->setSortingEnabled(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens an editor by itself; cellDoubleClicked opens it after asking the
    // model.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The call without a column sets every section, so the stretch for the name must come after
    // it.
    m_list->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_list->setColumnWidth(ColShown, 38);
    m_list->setColumnWidth(ColNumber, 38);
    QFont lf = m_list->font();
    lf.setPixelSize(12);
    m_list->setFont(lf);
    layout->addWidget(m_list, 1);

    connect(m_list, &QTableWidget::itemChanged, this, &GroupPanel::cellChanged);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { cellDoubleClicked(row); });
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &GroupPanel::selectionChanged);
    connect(m_new, &QToolButton::clicked, this, [this] {
        // The model acts first, and refresh then picks up its new rows, selection and delete
        // state.
        m_model.BevelNew_Action();
        refresh();
    });
    connect(m_del, &QToolButton::clicked, this, [this] {
        m_model.BevelDel_Action();
        refresh();
    });
    connect(m_wback, &QToolButton::clicked, this, [this] { m_model.BevelWback_Action(); });

    // The model gets its open event before the first fill, so the table shows the rows as that
    // event left them.
    m_model.Event_Open();
    refresh();
}

void GroupPanel::refresh()
{
    // Set before the first change to the table, because setting items and selecting rows both
    // raise signals that would otherwise reach the model as user actions.
    m_filling = true;
    m_list->clearContents();
    m_list->setRowCount(int(m_model.rows.size()));
    for (int i = 0; i < m_model.rows.size(); ++i) {
        const GroupRow &row = m_model.rows[i];
        auto *shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        shown->setCheckState(row.shown ? Qt::Checked : Qt::Unchecked);
        // The table takes ownership of each item, and clearContents deletes those of the fill
        // before.
        m_list->setItem(i, ColShown, shown);
        auto *number = new QTableWidgetItem(row.number);
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_list->setItem(i, ColNumber, number);
        auto *name = new QTableWidgetItem(row.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        m_list->setItem(i, ColName, name);
        m_list->setItem(i, ColFilled, new QTableWidgetItem(row.filledShown));
    }
    // A selectedRow outside the table, such as -1, clears the selection.
    if (m_model.selectedRow >= 0 && m_model.selectedRow < m_list->rowCount())
        m_list->selectRow(int(m_model.selectedRow));
    else
        m_list->clearSelection();
    m_del->setEnabled(m_model.deleteEnabled);
    // Cleared only after the selection is restored, or selectRow would come back to the model
    // through Listbox1_Change.
    m_filling = false;
}

void GroupPanel::cellChanged(QTableWidgetItem *item)
{
    if (m_filling)
        return;
    const int row = item->row();
    if (row < 0 || row >= m_model.rows.size())
        return;
    if (item->column() == ColShown) {
        const bool shown = item->checkState() == Qt::Checked;
        // itemChanged reports any change to the item, not just the check mark, so an unchanged
        // state is not passed on as a toggle.
        if (shown == m_model.rows[row].shown)
            return;
        // The row is updated before the handler is called, so the handler finds the new value
        // there.
        m_model.rows[row].shown = shown;
        m_model.Listbox1_CellAction(row, ColShown);
    } else if (item->column() == ColName) {
        m_model.rows[row].name = item->text();
        // With the editor's text committed to the item, this stands for the cell losing focus and
        // pairs with the CellGotFocus sent when editing began.
        m_model.Listbox1_CellLostFocus(row, ColName);
    }
}

void GroupPanel::cellDoubleClicked(int row)
{
    // The model's selectedRow decides which name is edited, not the row clicked, and the model can
    // refuse by returning false.
    Q_UNUSED(row)
    if (!m_model.Listbox1_DoubleClick())
        return;
    const int selected = int(m_model.selectedRow);
    m_model.Listbox1_CellGotFocus(selected, ColName);
    // item() gives null for a row outside the table, and then no editor opens.
    if (QTableWidgetItem *name = m_list->item(selected, ColName))
        m_list->editItem(name);
}

void GroupPanel::selectionChanged()
{
    if (m_filling)
        return;
    const QList<QTableWidgetItem *> selected = m_list->selectedItems();
    // Whole rows are selected one at a time, so the first item's row speaks for all; an empty
    // selection is passed as -1.
    m_model.Listbox1_Change(selected.isEmpty() ? -1 : selected.first()->row());
    // Read after the call, since the model may change it in answer to the new selection.
    m_del->setEnabled(m_model.deleteEnabled);
}

} // namespace pinloft
