#pragma once
// The drawing cache a document keeps (document/draw/drawcache.h), made when first asked for.
// Its faces take their room from the program's budget, so it is used on the program's thread
// only.
#include <memory>

namespace pinloft {

struct DrawCache;

class DrawCacheSlot
{
public:
    DrawCacheSlot();
    ~DrawCacheSlot();
    DrawCache *get() const;

private:
    mutable std::unique_ptr<DrawCache> m_cache;
};

} // namespace pinloft
