#include "platform/picturebytes.h"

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
        if (length > quint32(bytes.size() - at - kChunkFrame))
            break;
        if (QByteArrayView(bytes.constData() + at + 4, 4) == "IEND")
            return bytes;
        at += kChunkFrame + qsizetype(length);
    }
    if (at == bytes.size())
        return bytes; // ends without an end chunk: the decoder stops at the end of the bytes
    QByteArray cut = bytes.left(at);
    cut.append(kEndChunk, kChunkFrame);
    return cut;
}

QImage decode(const QByteArray &bytes)
{
    return QImage::fromData(bounded(bytes));
}

} // namespace pinloft::picturebytes
