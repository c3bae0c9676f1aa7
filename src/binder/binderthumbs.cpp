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
    const QImage shown = gBinderPreview(entry, QSize(int(entry.w), int(entry.h)));
    keep(n, shown);
    return shown;
}

void BinderThumbnails::keep(qint64 n, const QImage &image)
{
    ++m_reads;
    // A picture that cannot be read is kept as a null one too, so it is not read at every
    // paint; it costs one unit. One larger than the whole bound is drawn, not kept.
    m_cache.insert(n, new QImage(image), std::max<qint64>(image.sizeInBytes(), 1));
}

QImage BinderThumbnails::kept(qint64 n) const
{
    const QImage *image = m_cache.object(n);
    return image ? *image : QImage();
}

void BinderThumbnails::clear()
{
    m_cache.clear();
}

} // namespace pinloft
