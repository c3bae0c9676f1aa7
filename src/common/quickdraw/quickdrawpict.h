#pragma once
// QuickDraw pictures ("PICT"), as the resource forks of older documents and clip sets keep
// them, played as DrawPicture plays them into an image of the picture's frame:
// - bitmaps (BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn: 1 to
//   32 bits per pixel, PackBits and unpacked rows, with their mask regions);
// - lines, rectangles, rounded rectangles, ovals, arcs, polygons and regions, framed, painted,
//   erased, inverted and filled, and their "same" forms, with the pen's size and mode;
// - text (LongText, DHText, DVText, DHDVText) in Mac Roman or Mac Japanese, in a serif, sans
//   or monospace family for the font's number or name, at its size and face;
// all within the clip region, moved by origin changes and mapped from the extended header's
// source rectangle onto the frame. Patterns are drawn as one colour (see quickdrawpictdraw.h).
// Every other opcode (comments, QuickTime data) is stepped over by its length. Version 1
// (byte opcodes) and version 2 (word opcodes, also the extended form) pictures are read, with
// or without the 512-byte header of a picture file.
#include <QByteArray>
#include <QImage>

namespace pinloft::pict {

// The picture drawn into an image of its frame on white; null when the bytes are no picture,
// are damaged before anything was drawn, or draw nothing (also a QuickTime picture whose
// image is compressed and that draws no bitmap: its image is found by the caller). Text needs
// the GUI application for its fonts; without one it is left out.
QImage decode(const QByteArray &bytes);

} // namespace pinloft::pict
