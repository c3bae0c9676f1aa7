#pragma once
// The pictures of picture cards as the screen shows them: decoded at the size they are shown,
// on worker threads, and kept within a bound in bytes (those drawn least lately go first). A
// picture not yet decoded is asked for and drawn as a placeholder; `ready` says when pictures
// have come, so the window paints again. The window's thread never decodes: a document of
// many large pictures opens and scrolls while they come.
#include "common/picture.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThreadPool>

#include <optional>

namespace pinloft {

class PictureCache : public QObject
{
    Q_OBJECT
public:
    // Several screens of pictures at their shown sizes.
    static constexpr qint64 kDefaultBytes = 256LL * 1024 * 1024;
    // Two decodes at a time: each may hold a large picture whole while it is scaled.
    static constexpr int kDecoders = 2;
    explicit PictureCache(qint64 maxBytes = kDefaultBytes, QObject *parent = nullptr);
    ~PictureCache() override;

    // The picture at that size (at most its own): when it is decoded, the picture (null when
    // its file cannot be decoded); otherwise nothing, and its decode is started.
    std::optional<QImage> shown(const Picture &picture, QSize size);

    qint64 bytes() const;
    qint64 maxBytes() const { return m_maxBytes; }
    // How many decodes were started so far.
    qint64 decodes() const;
    // The sizes the picture was asked for that are kept or being decoded.
    QList<QSize> sizesOf(const Picture &picture) const;
    // Waits until no decode is running (tests, and the end of the program).
    void waitForDone();

Q_SIGNALS:
    // Pictures have come since the last signal; sent on the cache's thread, once per turn of
    // its event loop however many came.
    void ready();

private:
    struct Key {
        quint64 picture;
        int width, height;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &k, size_t seed = 0) { return qHashMulti(seed, k.picture, k.width, k.height); }
    };
    void arrived(const Key &key, const QImage &image);

    const qint64 m_maxBytes;
    mutable QMutex m_lock;
    QCache<Key, QImage> m_kept;
    QSet<Key> m_pending;
    bool m_signalPending = false;
    qint64 m_decodes = 0;
    QThreadPool m_pool;
};

// The screen's cache, made on first use on the program's thread.
PictureCache &gPictureCache();

} // namespace pinloft
