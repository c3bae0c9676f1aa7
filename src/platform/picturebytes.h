#pragma once
// Picture files from outside go to Qt's decoders through here. The PNG decoder sets aside
// as many bytes as a chunk's length field claims before it reads the chunk, so a file of a
// few bytes can ask for a gigabyte; such a file is cut at that chunk before it is decoded.
#include <QByteArray>
#include <QImage>

namespace pinloft::picturebytes {

// The bytes as a decoder may see them: unchanged unless they are a PNG file with a chunk
// that claims more bytes than follow it; then the chunks before it and an end chunk.
QByteArray bounded(const QByteArray &bytes);

// The picture the bytes hold (a null image when none), decoded from bounded(bytes).
QImage decode(const QByteArray &bytes);

} // namespace pinloft::picturebytes
