#pragma once
// What a document keeps between drawing passes: the spatial index of its objects and the
// laid-out text of its cards. Both check what they hold against the records at each pass, so
// they never show a stale picture; they only save work.
#include "document/drawindex.h"
#include "document/drawtextcache.h"

namespace pinloft {

struct DrawCache {
    DrawIndex index;
    CardTextCache text;
};

} // namespace pinloft
