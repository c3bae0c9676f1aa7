#pragma once
// Whether the cards of a document cross, as the table mode of the HTML export must refuse:
// the page is cut into table cells along the cards' edges, which fails when they overlap.
#include "document/model/records.h"

namespace pinloft {

class Page;

// True when the second rectangle (left, top, right, bottom) crosses the first: they overlap
// with some area, and the second does not reach past the first on both sides of an axis.
// Rectangles that only touch do not cross; the rule is not symmetric.
bool ItemCrossChk2(qint64 l1, qint64 t1, qint64 r1, qint64 b1, qint64 l2, qint64 t2, qint64 r2, qint64 b2);

// True when two unlocked, undeleted cards cross, the earlier card (lower number) taken as the
// first rectangle. Cards of hidden groups count; figures do not.
bool ItemCrossChk(const ItemRecords &items, qint64 count);
bool ItemCrossChk(const Page &page);

} // namespace pinloft
