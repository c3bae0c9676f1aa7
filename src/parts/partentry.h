#pragma once
// Reading the values of a part entry and telling its kinds apart. Entries made on the board
// hold integers and Booleans, entries read from a clip set hold text; these helpers read both.
#include "document/model/records.h"

#include <QString>

namespace pinloft {

// "text" and "text2": parts whose content is their own text.
bool partIsTextKind(const QString &kind);
// The kinds that keep their picture under "pict" and a scale: "pict", "pictFile", "tbloFile".
bool partHasPicture(const QString &kind);
// The seven link kinds, which keep a "path".
bool partIsLinkKind(const QString &kind);
// The kinds that keep text under "item": the text kinds and the link kinds with a caption.
bool partHasItemText(const QString &kind);

// The entry's kind in the letter case the clip set uses ("TEXTFILE" reads as "textFile"),
// empty when it has none.
QString partKind(const PartEntry &entry);

// The decimal number at the start of a value's text, truncated toward zero; 0 when there is
// none. Numbers beyond 32 bits are cut to the 32-bit range, as the stored files hold them.
qint64 partInt(const PlistValue &value);

} // namespace pinloft
