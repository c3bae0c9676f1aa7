// Documents of the older formats: the container bundle ".pnld", the single files of types
// "Pnl2" and "Panl". Their readers are not part of this program yet, so opening one says so
// instead of showing an empty board that a later save would write over the old file's name.
#include "document/page.h"

namespace pinloft {

qint64 Page::LoadContent2(bool whole)
{
    Q_UNUSED(whole);
    reportUnknownFormat();
    return 1;
}

bool Page::LoadOldBoard()
{
    reportUnknownFormat();
    return false;
}

} // namespace pinloft
