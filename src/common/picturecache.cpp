#include "common/picturecache.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>

namespace pinloft {

PictureCache::PictureCache(qint64 maxBytes, QObject *parent)
    : QObject(parent), m_maxBytes(maxBytes), m_kept(maxBytes)
{
    m_pool.setMaxThreadCount(kDecoders);
}

PictureCache::~PictureCache()
{
    m_pool.clear();
    m_pool.waitForDone();
}

std::optional<QImage> PictureCache::shown(const Picture &picture, QSize size)
{
    if (picture.isNull())
        return QImage();
    if (picture.hasPixels())
        return picture.image();
    size = size.boundedTo(picture.size()).expandedTo(QSize(1, 1));
    const Key key{picture.key(), size.width(), size.height()};
    QMutexLocker lock(&m_lock);
    if (const QImage *kept = m_kept.object(key))
        return *kept;
    if (m_pending.contains(key))
        return std::nullopt;
    m_pending.insert(key);
    ++m_decodes;
    // The job holds the picture, so its file lives while it is decoded.
    m_pool.start([this, picture, size, key] { arrived(key, picture.scaled(size)); });
    return std::nullopt;
}

void PictureCache::arrived(const Key &key, const QImage &image)
{
    QMutexLocker lock(&m_lock);
    m_pending.remove(key);
    // A picture that cannot be decoded is kept as a null one, so it is not decoded at every
    // paint; one larger than the whole bound is drawn once and decoded again when next shown.
    m_kept.insert(key, new QImage(image), std::max<qint64>(image.sizeInBytes(), 1));
    if (std::exchange(m_signalPending, true))
        return;
    lock.unlock();
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                QMutexLocker relock(&m_lock);
                m_signalPending = false;
            }
            Q_EMIT ready();
        },
        Qt::QueuedConnection);
}

qint64 PictureCache::bytes() const
{
    QMutexLocker lock(&m_lock);
    return m_kept.totalCost();
}

qint64 PictureCache::decodes() const
{
    QMutexLocker lock(&m_lock);
    return m_decodes;
}

QList<QSize> PictureCache::sizesOf(const Picture &picture) const
{
    QMutexLocker lock(&m_lock);
    QList<QSize> sizes;
    QList<Key> keys = m_kept.keys();
    keys.append(m_pending.values());
    for (const Key &key : keys) {
        if (key.picture == picture.key())
            sizes.append(QSize(key.width, key.height));
    }
    return sizes;
}

void PictureCache::waitForDone()
{
    m_pool.waitForDone();
}

PictureCache &gPictureCache()
{
    static PictureCache *cache = new PictureCache(PictureCache::kDefaultBytes, QCoreApplication::instance());
    return *cache;
}

} // namespace pinloft
