#pragma once
// QuickDraw pictures ("PICT"), as the resource forks of older documents and clip sets keep
// them. The bitmap opcodes are drawn (BitsRect, BitsRgn, PackBitsRect, PackBitsRgn,
// DirectBitsRect, DirectBitsRgn: 1 to 32 bits per pixel, PackBits and unpacked rows, with
// the clip region and the mask regions); every other opcode is stepped over by its length.
// Version 1 (byte opcodes) and version 2 (word opcodes, also the extended form) pictures are
// read, with or without the 512-byte header of a picture file.
#include <QByteArray>
#include <QImage>

namespace pinloft::pict {

// The picture drawn into an image of its frame on white; null when the bytes are no picture,
// are damaged before anything was drawn, or hold no bitmap (drawings of lines, shapes and
// text are not rendered).
QImage decode(const QByteArray &bytes);

} // namespace pinloft::pict
