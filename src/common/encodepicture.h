#pragma once
// A picture's file in a given format, made in memory.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace pinloft {

// The file's bytes; empty when the picture can't be written in that format (a null picture).
inline QByteArray encodePicture(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, format).write(picture))
        return {};
    return bytes;
}

} // namespace pinloft
