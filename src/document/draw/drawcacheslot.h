#pragma once
// The drawing cache a document keeps (document/draw/drawcache.h), made when first asked for.
// Its faces take their room from the program's budget, so it is used on the window's thread
// only (drawDocOf's caller says when; the budget checks it).
#include <memory>

namespace pinloft {

struct DrawCache;

// Whether a pass uses what the document keeps between passes (its index, its cards' laid-out
// text and faces). Only the thread that changes the document, the window's, may: a pass
// elsewhere, or one that reads only the settings, says None.
enum class KeptDrawing { Used, None };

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
