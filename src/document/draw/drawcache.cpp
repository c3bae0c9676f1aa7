/*
 * Makes a document's draw cache at the first get and ties its text cache to the face budget of the
 * program.
 */
#include "document/draw/drawcache.h"

#include "document/draw/drawcacheslot.h"

namespace pinloft {

DrawCacheSlot::DrawCacheSlot() = default;

// Defined here, where DrawCache is a complete type and can be deleted.
DrawCacheSlot::~DrawCacheSlot() = default;

DrawCache *DrawCacheSlot::get() const
{
    if (!m_cache) {
        m_cache = std::make_unique<DrawCache>();
        m_cache->text.shareBudget(programFaceBudget());
    }
    return m_cache.get();
}

} // namespace pinloft
