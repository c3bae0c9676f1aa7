#pragma once
// The picture another program offers on the clipboard or in a drag. It is read from the bytes
// of a picture type offered (image/png, image/jpeg, …), in the order offered, and goes the way
// of a picture file: its header is read now, its pixels only where it is shown, through the
// guard against chunks that claim more than they hold. The clipboard's own decoding
// (QMimeData::imageData) is used only for a picture of this program itself, which is no file.
#include "common/picture.h"

class QMimeData;

namespace pinloft {

// True when a picture is offered (in any picture type), readable or not.
bool offersPicture(const QMimeData &data);
// The picture offered; null when none of the offered types holds one.
Picture offeredPicture(const QMimeData &data);

} // namespace pinloft
