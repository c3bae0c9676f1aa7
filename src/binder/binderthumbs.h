#pragma once
// The thumbnails of an open binder, read from the documents when they are first drawn and
// kept within a memory bound: a binder of thousands of documents holds only what was shown
// lately, never every picture at once.
#include "binder/binderentry.h"

#include <QCache>
#include <QImage>

namespace pinloft {

class BinderThumbnails
{
public:
    // The default bound holds several screens of thumbnails.
    static constexpr qint64 kDefaultBytes = 48LL * 1024 * 1024;
    explicit BinderThumbnails(qint64 maxBytes = kDefaultBytes);

    // The thumbnail of the entry numbered n; null when it has none or it cannot be read.
    QImage get(qint64 n, const BinderEntry &entry);
    // The thumbnail kept of the entry numbered n, read by no one; null when none is kept.
    QImage kept(qint64 n) const;
    // Keeps the thumbnail of the entry numbered n that was read elsewhere (by an export).
    void keep(qint64 n, const QImage &image);
    // Forgets every picture (a new scan numbers the entries afresh).
    void clear();

    qint64 bytes() const { return m_cache.totalCost(); }
    qint64 maxBytes() const { return m_cache.maxCost(); }
    // How many pictures were read from the documents so far.
    qint64 reads() const { return m_reads; }

private:
    QCache<qint64, QImage> m_cache;
    qint64 m_reads = 0;
};

} // namespace pinloft
