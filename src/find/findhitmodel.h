#pragma once
// The hit list's rows as a table model over the hits themselves: "書類名", "番号" and "パス"
// (the document's file, or the tab number in a search of open documents). A row's texts are
// made only when a view asks for them, so tens of thousands of hits cost the list no more than
// their count, and appending a batch or clearing all is one step for the view.
#include "find/findsearch.h"

#include <QAbstractTableModel>
#include <QList>

namespace pinloft {

class FindHitModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, NumberColumn, PathColumn, ColumnCount };

    explicit FindHitModel(QObject *parent = nullptr);

    const QList<FindHit> &hits() const { return m_hits; }
    // Empties the list; the rows appended next are of a search of this scope.
    void reset(qint64 mode);
    void append(const QList<FindHit> &hits);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<FindHit> m_hits;
    qint64 m_mode = FindScopeFolder;
};

} // namespace pinloft
