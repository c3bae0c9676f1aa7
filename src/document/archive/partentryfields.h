#pragma once
// The packed values of a part entry as clip sets keep them, current and older alike: three
// texts of TAB-joined fields, "info" (kind, frame, background, locked, effect, flags),
// "xywh" (place and size) and "SxSy" (the cell). A field past the end of its text reads as
// empty text; an empty locked or effect reads as false and empty flags as 0. The effect text
// is set empty, as neither form stores it.
#include "document/model/records.h"

#include <QString>

namespace pinloft {

void gPartEntryReadInfo(PartEntry &entry, const QString &packed);
void gPartEntryReadXywh(PartEntry &entry, const QString &packed);
void gPartEntryReadSxSy(PartEntry &entry, const QString &packed);

} // namespace pinloft
