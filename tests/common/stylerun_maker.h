#pragma once
// Builds a style run in the order a test reads best: text and font first, flags last.
#include "common/styledtext.h"

namespace pinloft::test {

inline StyleRun makeRun(const QString &text, const QString &font, double size, qint64 colour,
                        bool bold = false, bool italic = false, bool underline = false)
{
    return StyleRun{bold, italic, underline, size, colour, font, text};
}

} // namespace pinloft::test
