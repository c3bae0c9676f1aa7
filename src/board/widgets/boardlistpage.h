#pragma once
// The list view of a board: the item list above, the figure list below and the separator bar
// between them, which the user drags to share the height. Rows carry their object numbers,
// several rows can be selected, and a contextual click on a row reports its object.
#include "board/boardview.h"

#include <QStringList>
#include <QWidget>

class QTableWidget;

namespace pinloft {

class BoardListPage : public QWidget
{
    Q_OBJECT
public:
    struct Row {
        qint64 number = 0;
        QStringList cells;
        bool selected = false;
    };

    explicit BoardListPage(QWidget *parent = nullptr);

    void setItems(const QList<Row> &rows);
    void setFigures(const QList<Row> &rows);
    ListSelection selection(bool figures) const;

    // The separator's top in this page's coordinates; the lists are laid out around it.
    void setSeparator(qint64 top);
    qint64 separator() const { return m_separator; }

    QTableWidget *Listbox1() const { return m_items; }
    QTableWidget *Listbox2() const { return m_figures; }
    QWidget *Canvas1() const;

Q_SIGNALS:
    // The separator was dragged to a new top.
    void separatorMoved(qint64 top);
    void rowMenuRequested(bool figures, qint64 number, const QPoint &globalPosition);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Bar;
    void fill(QTableWidget *list, const QList<Row> &rows);
    void layoutLists();

    QTableWidget *m_items = nullptr;
    QTableWidget *m_figures = nullptr;
    Bar *m_bar = nullptr;
    qint64 m_separator = 280;
};

} // namespace pinloft
