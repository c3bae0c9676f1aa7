#pragma once
// A picture's file in a given format, made in memory.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace pinloft {

// The file's bytes; empty when the picture can't be written in that format (a null picture).
// quality is the writer's, -1 its default.
inline QByteArray encodePicture(const QImage &picture, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(picture))
        return {};
    return bytes;
}

// The quality at which Qt's PNG writer compresses with zlib's fastest level. On a photograph
// the default level searches five to ten times as long (seconds for one of 24 megapixels)
// for a file a tenth or a sixth smaller.
inline constexpr int kFastPngQuality = 80;

} // namespace pinloft
