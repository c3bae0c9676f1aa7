#include "common/picture.h"

#include "common/encodepicture.h"
#include "common/photopng.h"
#include "platform/picturebytes.h"
#include "platform/task.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <functional>
#include <mutex>

namespace pinloft {

namespace {

quint64 nextKey()
{
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

struct Picture::Data {
    const quint64 key = nextKey();
    QByteArray bytes; // the file, or empty
    QImage pixels;    // the pixels of a picture made in the program, or null
    QSize size;
    QMutex pngLock;   // the encoding below is made once, by whichever thread saves first
    std::optional<QByteArray> png;
    std::atomic<bool> encoded{false}; // png is set: told without waiting for an encoding under way
    Task<> ahead;     // the encoding begun ahead of a save; set once, under pngLock
};

namespace {

bool isPng(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.startsWith(signature);
}

// The PNG file of a file of another format, a photograph pasted or dropped, encoded fast while
// the user waits for the save; empty when it cannot be decoded or stopped says so first.
QByteArray pngOfFile(const QByteArray &bytes, const std::function<bool()> &stopped = {})
{
    const QImage decoded = picturebytes::decode(bytes);
    if (stopped && stopped())
        return {};
    QByteArray png = photoPng(decoded, stopped).value_or(QByteArray());
    if (png.isEmpty() && !(stopped && stopped()))
        png = encodePicture(decoded, "png", kFastPngQuality);
    return png;
}

} // namespace

Picture::Picture(const QImage &image)
{
    if (image.isNull())
        return;
    d = std::make_shared<Data>();
    d->pixels = image;
    d->size = image.size();
}

Picture Picture::fromBytes(const QByteArray &bytes)
{
    Picture picture;
    QSize size = picturebytes::declaredSize(bytes);
    if (!size.isValid()) {
        // A format that tells its size only with its pixels is decoded once, to learn it.
        const QImage image = picturebytes::decode(bytes);
        if (image.isNull())
            return picture;
        picture = Picture(image);
        picture.d->bytes = bytes;
        return picture;
    }
    picture.d = std::make_shared<Data>();
    picture.d->bytes = bytes;
    picture.d->size = size;
    return picture;
}

quint64 Picture::key() const
{
    return d ? d->key : 0;
}

QSize Picture::size() const
{
    return d ? d->size : QSize();
}

bool Picture::hasPixels() const
{
    return d && !d->pixels.isNull();
}

QImage Picture::image() const
{
    if (!d)
        return {};
    return d->pixels.isNull() ? picturebytes::decode(d->bytes) : d->pixels;
}

QImage Picture::scaled(QSize within) const
{
    if (!d)
        return {};
    if (d->pixels.isNull())
        return picturebytes::decode(d->bytes, within);
    if (d->size.width() <= within.width() && d->size.height() <= within.height())
        return d->pixels;
    return d->pixels.scaled(d->size.scaled(within, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
}

QByteArray Picture::bytes() const
{
    return d ? d->bytes : QByteArray();
}

std::optional<QByteArray> Picture::pngFile() const
{
    if (!d)
        return std::nullopt;
    if (isPng(d->bytes))
        return d->bytes;
    bool ahead = false;
    {
        QMutexLocker lock(&d->pngLock);
        if (d->png)
            return d->png;
        ahead = d->ahead.valid();
    }
    if (ahead) {
        try {
            d->ahead.wait(); // set once: read without the lock, which the worker takes at its end
        } catch (const std::exception &) {
            // It failed (no memory): encoded below.
        }
    }
    QMutexLocker lock(&d->pngLock);
    if (!d->png) {
        // Pixels made here are encoded as the writer encodes them by default, so that the same
        // pixels make the same file as before.
        const QByteArray png = d->bytes.isEmpty() ? encodePicture(d->pixels, "png") : pngOfFile(d->bytes);
        if (png.isEmpty())
            return std::nullopt;
        d->png = std::move(png);
        d->encoded = true;
    }
    return d->png;
}

bool Picture::hasPngFile() const
{
    return !d || isPng(d->bytes) || d->encoded;
}

void Picture::encodeAhead() const
{
    if (!d || d->bytes.isEmpty() || isPng(d->bytes))
        return;
    // Held by a thread encoding it now: nothing to begin.
    const std::unique_lock lock(d->pngLock, std::try_to_lock);
    if (!lock.owns_lock() || d->png || d->ahead.valid())
        return;
    d->ahead = Task<>::start(
        [weak = std::weak_ptr<Data>(d), bytes = d->bytes] {
            const auto gone = [&weak] { return weak.expired(); };
            QByteArray png = pngOfFile(bytes, gone);
            const std::shared_ptr<Data> data = weak.lock();
            if (!data || png.isEmpty())
                return;
            QMutexLocker done(&data->pngLock);
            if (!data->png) {
                data->png = std::move(png);
                data->encoded = true;
            }
        },
        TaskPriority::Normal, oneAtATimePool());
}

bool operator==(const Picture &a, const Picture &b)
{
    if (a.d == b.d)
        return true;
    if (!a.d || !b.d)
        return false;
    if (!a.d->bytes.isEmpty() && !b.d->bytes.isEmpty() && a.d->bytes == b.d->bytes)
        return true;
    if (a.d->size != b.d->size)
        return false;
    // The same pixels, whether held or read from a file (decoded whole: for tests and checks).
    const QImage x = a.image(), y = b.image();
    return x.format() == y.format() ? x == y
                                    : x.convertToFormat(QImage::Format_ARGB32) == y.convertToFormat(QImage::Format_ARGB32);
}

} // namespace pinloft
