#pragma once
// A photograph's PNG file, made in a fraction of the time Qt's writer takes: each row is
// filtered by the average of the pixels to its left and above, and the rows are compressed
// as runs (zlib's Z_RLE). On a photograph that is three to ten times as fast as the writer at
// its default level, for a file no larger; a save waits for it when photographs were pasted.
#include <QByteArray>
#include <QImage>

#include <functional>
#include <optional>

namespace pinloft {

// The PNG file of an opaque picture of 8-bit colour channels (Format_RGB32) that carries no
// text: its resolution and colour space go with it. Nothing for any other picture, which
// Qt's writer takes, and nothing once stopped, asked between rows, says so.
std::optional<QByteArray> photoPng(const QImage &image, const std::function<bool()> &stopped = {});

} // namespace pinloft
