#pragma once
// The drawing cache a document keeps (document/draw/drawcache.h), made when first asked for. A
// copied document starts without one; an assigned one keeps its own, which follows the
// records it is drawn from. Its faces take their room from the program's budget, so it is used
// on the program's thread only.
#include <memory>

namespace pinloft {

struct DrawCache;

class DrawCacheSlot
{
public:
    DrawCacheSlot();
    DrawCacheSlot(const DrawCacheSlot &);
    DrawCacheSlot &operator=(const DrawCacheSlot &);
    ~DrawCacheSlot();
    DrawCache *get() const;

private:
    mutable std::unique_ptr<DrawCache> m_cache;
};

} // namespace pinloft
