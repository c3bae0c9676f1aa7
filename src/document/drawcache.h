#pragma once
// What a document keeps between drawing passes: the spatial index of its objects and the
// laid-out text of its cards. Both check what they hold against the records at each pass, so
// they never show a stale picture; they only save work.
#include "document/drawindex.h"
#include "document/drawtextcache.h"
#include "document/drawunderlay.h"

#include <optional>

namespace pinloft {

struct DrawCache {
    DrawIndex index;
    CardTextCache text;
    // During a pass on a screen picture, what lies beneath its cards.
    std::optional<PassUnderlay> underlay;
};

} // namespace pinloft
