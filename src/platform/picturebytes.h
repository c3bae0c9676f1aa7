#pragma once
// Picture files from outside go to Qt's decoders through here. The PNG decoder sets aside
// as many bytes as a chunk's length field claims before it reads the chunk, so a file of a
// few bytes can ask for a gigabyte; such a file is cut at that chunk before it is decoded.
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace pinloft::picturebytes {

// The bytes as a decoder may see them: unchanged unless they are a PNG file with a chunk
// that claims more bytes than follow it; then the chunks before it and an end chunk.
QByteArray bounded(const QByteArray &bytes);

// The size the picture's header declares, read without its pixels; invalid when the bytes
// hold no picture or their format tells its size only with the pixels.
QSize declaredSize(const QByteArray &bytes);

// The picture the bytes hold (a null image when none), decoded from bounded(bytes). With a
// valid within, a picture larger than it is decoded straight to fit within it, keeping its
// proportions (a JPEG file is then never held whole); a smaller one at its own size.
QImage decode(const QByteArray &bytes, QSize within = {});

} // namespace pinloft::picturebytes
