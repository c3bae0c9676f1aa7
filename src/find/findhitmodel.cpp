/*
 * Keeps the hits of a search and makes each cell's text from them on request. Hits are added in
 * batches at the end, and reset() clears them and sets the mode that decides what the path column
 * shows for every row.
 */
#include "find/findhitmodel.h"

#include <QDir>

namespace pinloft {

FindHitModel::FindHitModel(QObject *parent) : QAbstractTableModel(parent) {}

void FindHitModel::reset(qint64 mode)
{
    beginResetModel();
    m_hits.clear();
    m_mode = mode;
    endResetModel();
}

void FindHitModel::append(const QList<FindHit> &hits)
{
    // An empty batch would give a last row before the first, which beginInsertRows does not
    // accept. With 3 rows held, 2 more are announced as rows 3 to 4.
    if (hits.isEmpty())
        return;
    const int first = int(m_hits.size());
    beginInsertRows({}, first, first + int(hits.size()) - 1);
    m_hits.append(hits);
    endInsertRows();
}

int FindHitModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_hits.size());
}

int FindHitModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindHitModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_hits.size())
        return {};
    const FindHit &hit = m_hits[index.row()];
    switch (index.column()) {
    case NameColumn:
        return hit.name;
    case NumberColumn:
        return QString::number(hit.itemNo);
    case PathColumn:
        return m_mode == FindScopeOpen ? QString::number(hit.tab) : QDir::toNativeSeparators(hit.path);
    default:
        return {};
    }
}

QVariant FindHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers keep the base class's numbering.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("書類名");
    case NumberColumn:
        return QStringLiteral("番号");
    case PathColumn:
        return QStringLiteral("パス");
    default:
        return {};
    }
}

} // namespace pinloft
