#pragma once
// The group panel's widget: the header strip with "新規", "削除" and "書き戻し" and the list of
// groups (shown check box, number, name). It shows the rows of a ContainerGroup and hands the
// user's clicks and edits to it; the board fills the rows.
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace pinloft {

class ContainerGroup;

class GroupPanel : public QWidget
{
    Q_OBJECT
public:
    GroupPanel(ContainerGroup &model, QWidget *parent = nullptr);

    // Shows the model's rows anew.
    void refresh();

    QTableWidget *Listbox1() const { return m_list; }
    QToolButton *BevelDel() const { return m_del; }

private:
    void cellChanged(QTableWidgetItem *item);
    void cellDoubleClicked(int row);
    void selectionChanged();

    ContainerGroup &m_model;
    QTableWidget *m_list = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_del = nullptr;
    QToolButton *m_wback = nullptr;
    bool m_filling = false;
};

} // namespace pinloft
