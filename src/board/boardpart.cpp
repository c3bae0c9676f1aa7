/*
 * Reads one setting through the const page, marking no record changed.
 */
#include "board/boardpart.h"

#include "document/page/page.h"

namespace pinloft {

qint64 BoardPart::pref(int index) const
{
    return page().pPref[size_t(index)];
}

} // namespace pinloft
