#pragma once
// HTML's character references ("&amp;", "&#x3042;") as Qt's HTML import reads them.
#include <QStringView>

namespace pinloft {

// The character the reference's name (between "&" and ";") stands for, or 0 for none. A
// number naming no character gives U+FFFD; 128 to 159 are the characters of Windows-1252 there.
char32_t htmlCharacterReference(QStringView name);

} // namespace pinloft
