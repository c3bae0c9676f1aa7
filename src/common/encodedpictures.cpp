/*
 * Ties a picture to its PNG bytes through QImage::cacheKey(); encode() reads the current set and
 * fills the next one, leaving the current one unchanged.
 */
#include "common/encodedpictures.h"

#include "common/encodepicture.h"

namespace pinloft {

namespace {

bool isPng(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.startsWith(signature);
}

} // namespace

void EncodedPictures::remember(const QImage &picture, const QByteArray &png)
{
    if (picture.isNull() || !isPng(png))
        return;
    m_files.insert(picture.cacheKey(), Entry{picture, png});
}

std::optional<QByteArray> EncodedPictures::find(const QImage &picture) const
{
    const auto found = m_files.constFind(picture.cacheKey());
    if (found == m_files.cend() || found->picture.isNull())
        return std::nullopt;
    return found->png;
}

std::optional<QByteArray> EncodedPictures::encode(const QImage &picture, EncodedPictures &next) const
{
    std::optional<QByteArray> png = find(picture);
    if (!png) {
        QByteArray bytes = encodePicture(picture, "png");
        if (bytes.isEmpty())
            return std::nullopt;
        png = std::move(bytes);
    }
    // Done for a kept file as well as a fresh one: once next replaces this set, a picture left out
    // here would have to be encoded again.
    next.remember(picture, *png);
    return png;
}

} // namespace pinloft
