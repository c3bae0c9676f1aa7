#pragma once
// Fitting a caution box's lines: a path too long for the box is shortened in its middle,
// where a path says least; the words around it stay whole.
#include <QString>

class QFontMetrics;

namespace pinloft {

// The line with its paths (runs holding "/" between brackets, quotes or spaces) cut in the
// middle until the line fits the width, each to no less than half of it; a line without a
// path, or one that fits, comes back unchanged. The rest then wraps as words do.
QString fitPathsInLine(const QString &line, const QFontMetrics &metrics, int width);

} // namespace pinloft
