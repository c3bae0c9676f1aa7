/*
 * Walks the chunks of PNG data by their length fields and cuts before the first one that runs past
 * the end; other formats pass unchanged. Both declaredSize and decode send their bytes through
 * bounded before a reader sees them.
 */
#include "platform/picturebytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace pinloft::picturebytes {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kChunkFrame = 12; // length, type and CRC around a chunk's data
constexpr char kEndChunk[] = "\0\0\0\0IEND\xae\x42\x60\x82";

} // namespace

QByteArray bounded(const QByteArray &bytes)
{
    if (!bytes.startsWith(QByteArrayView(kSignature, kSignatureSize)))
        return bytes;
    qsizetype at = kSignatureSize;
    while (bytes.size() - at >= kChunkFrame) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // The length is compared with what remains after the frame: with 20 bytes left, 8 passes
        // and 9 stops the walk.
        if (length > quint32(bytes.size() - at - kChunkFrame))
            break;
        if (QByteArrayView(bytes.constData() + at + 4, 4) == "IEND")
            return bytes;
        at += kChunkFrame + qsizetype(length);
    }
    if (at == bytes.size())
        return bytes; // ends without an end chunk: the decoder stops at the end of the bytes
    // A remainder too short for a chunk's frame is dropped here too.
    QByteArray cut = bytes.left(at);
    // The end chunk begins with zero bytes, so its size must be given explicitly.
    cut.append(kEndChunk, kChunkFrame);
    return cut;
}

QSize declaredSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bounded(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

QImage decode(const QByteArray &bytes, QSize within)
{
    if (!within.isValid() || within.isEmpty())
        return QImage::fromData(bounded(bytes));
    QBuffer buffer;
    buffer.setData(bounded(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // 4000x3000 within 1000x1000 becomes 1000x750. A 10000x1 picture within 100x100 would come to
    // 100x0, so each side is raised to at least 1.
    if (size.isValid() && (size.width() > within.width() || size.height() > within.height()))
        reader.setScaledSize(size.scaled(within, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace pinloft::picturebytes
