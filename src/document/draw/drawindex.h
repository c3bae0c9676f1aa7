#pragma once
// Where the cards and figures of a document lie, filed in square cells of the sheet, so that
// a drawing pass visits only the objects it can show instead of every record.
//
// Records are changed in place from many places (the board's commands and mouse, undo, loads,
// pastes). Given the lists' change notes (recordchanges.h), sync() looks again only at the
// records noted since its last pass; without them, or when the notes can't tell, it compares
// every record's placement with what was filed. Either way it re-files only the objects that
// moved, grew, shrank, came or went, so a query after a sync never misses an object.
#include "document/model/recordchanges.h"
#include "document/model/records.h"

#include <QHash>

#include <array>
#include <vector>

namespace pinloft {

class DrawIndex
{
public:
    // A rectangle of document coordinates, edges included.
    struct Area {
        double left = 0, top = 0, right = -1, bottom = -1;
    };

    // Files objects 1 to each count as the records now place them; itemChanges and
    // figureChanges, when given, are the notes of the lists items and figures.
    void sync(const ItemRecords &items, qint64 itemCount, const FigureRecords &figures, qint64 figureCount,
              const RecordChanges *itemChanges = nullptr, const RecordChanges *figureChanges = nullptr);

    // The numbers, ascending, of the items (cards) and figures whose filed box may meet area;
    // a superset of those that do. The box of an item is x, y to x + w, y + h; that of a
    // figure spans its two end points (pens and arrowheads are the caller's margin).
    void items(const Area &area, std::vector<qint32> &out) const;
    void figures(const Area &area, std::vector<qint32> &out) const;

    // The widest pen of the filed figures (0 to 1000).
    qint64 widestPen() const;
    qint64 itemCount() const { return m_items.count(); }
    qint64 figureCount() const { return m_figures.count(); }

private:
    struct Box {
        qint64 left = 0, top = 0, right = -1, bottom = -1;
        friend bool operator==(const Box &, const Box &) = default;
    };

    // One kind of object in cells of 256 x 256 document pixels; an object spanning many cells
    // or lying far out is kept in a list that every query returns.
    class Layer
    {
    public:
        qint64 count() const { return qint64(m_boxes.size()) - 1; }
        // Shrinks or grows the layer to objects 1 to count, unfiling those beyond it.
        void resize(qint64 count);
        const Box &box(qint64 n) const { return m_boxes[size_t(n)]; }
        void place(qint64 n, const Box &box);
        void query(const Area &area, std::vector<qint32> &out) const;

    private:
        void file(qint32 n, const Box &box);
        void unfile(qint32 n, const Box &box);
        static bool wide(const Box &box);
        std::vector<Box> m_boxes{Box{}}; // element 0 unused, as in the records
        QHash<quint64, std::vector<qint32>> m_cells;
        std::vector<qint32> m_wide;
        // Holds every box filed in cells since the layer was last emptied (it never shrinks).
        Box m_reach;
        mutable std::vector<quint32> m_seen; // the last query that returned each object
        mutable quint32 m_query = 0;
    };

    // Re-files objects 1 to count of layer: those noted since mark when the notes tell, else
    // every one; place(n) files object n anew.
    template<class Place>
    void syncLayer(Layer &layer, qint64 count, const RecordChanges *changes, RecordChanges::Mark &mark, Place place);
    void placeItem(qint64 n, const ItemRecord &r);
    void placeFigure(qint64 n, const FigureRecord &f);
    void resizePens(qint64 count);

    Layer m_items;
    Layer m_figures;
    RecordChanges::Mark m_itemMark;
    RecordChanges::Mark m_figureMark;
    std::vector<qint64> m_changed;
    // The pen of each filed figure, and how many figures have each pen width.
    std::vector<qint16> m_pens{0};
    std::array<qint64, 1001> m_penCounts{};
};

} // namespace pinloft
