#include "binder/binderthumbs.h"

#include "binder/binderscan.h"

#include <algorithm>

namespace pinloft {

BinderThumbnails::BinderThumbnails(qint64 maxBytes) : m_cache(maxBytes)
{
}

QImage BinderThumbnails::get(qint64 n, const BinderEntry &entry)
{
    if (!entry.pict)
        return {};
    if (const QImage *kept = m_cache.object(n))
        return *kept;
    ++m_reads;
    // A picture that cannot be read is kept as a null one too, so it is not read at every
    // paint; it costs one unit.
    auto *image = new QImage(gBinderPreview(entry.path));
    const qint64 cost = std::max<qint64>(image->sizeInBytes(), 1);
    const QImage shown = *image;
    m_cache.insert(n, image, cost); // one larger than the whole bound is drawn, not kept
    return shown;
}

void BinderThumbnails::clear()
{
    m_cache.clear();
}

} // namespace pinloft
