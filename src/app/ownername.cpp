#include "app/ownername.h"

#include "common/appsettings.h"

namespace pinloft {

OwnerNameDisplay ownerNameDisplay(const AppSettings &settings)
{
    OwnerNameDisplay d;
    d.title = kWindowTitle;
    const qint64 mode = settings.gPref[87];
    const QString &name = settings.gPrefS[2];
    if (mode == 1 && !name.isEmpty()) {
        d.labelsVisible = true;
        d.name = name;
        d.colour = settings.gPref[88];
    } else if (mode == 2) {
        d.title = kWindowTitle + QStringLiteral("\u3000所有者：") + name;
    }
    return d;
}

} // namespace pinloft
