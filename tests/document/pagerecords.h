#pragma once
// What a document holds of its own, as values: taken before a change or a failed read, so that a
// test can compare the document afterwards with what it held before.
#include "document/page/page.h"

namespace pinloft::test {

struct PageRecords {
    std::array<qint64, 81> pref;
    std::array<QString, 11> prefS;
    std::array<qint64, 21> pref2;
    std::array<QString, 21> prefS2;
    RecordList<ItemRecord> items;
    RecordList<FigureRecord> figures;
    GroupRecords groups;
    qint64 undoPos = 0;

    static PageRecords of(const Page &page)
    {
        return {page.pPref,  page.pPrefS, page.pPref2, page.pPrefS2,
                page.pCItem, page.pDItem, page.pGroup, page.pUndoPos};
    }
};

} // namespace pinloft::test
