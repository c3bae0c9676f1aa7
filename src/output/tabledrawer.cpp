#include "output/tablefile.h"

#include "document/linkresolve.h"

namespace pinloft {

void installTableFileDrawer()
{
    setTableFileDrawer([](const QString &file) { return Tabulo().OpenAsTabulo(file); });
}

} // namespace pinloft
