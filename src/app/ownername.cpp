/*
 * Works out from the stored mode, name and colour what the window is to show, and returns it as
 * plain values without touching a widget.
 */
#include "app/ownername.h"

#include "common/appsettings.h"

namespace pinloft {

OwnerNameDisplay ownerNameDisplay(const AppSettings &settings)
{
    OwnerNameDisplay d;
    d.title = kWindowTitle;
    const qint64 mode = settings.gPref[pref::OwnerDisplay];
    const QString &name = settings.gPrefS[prefS::OwnerName];
    // An empty name in mode 1 matches neither branch, so the labels stay hidden.
    if (mode == 1 && !name.isEmpty()) {
        d.labelsVisible = true;
        d.name = name;
        d.colour = settings.gPref[pref::OwnerColour];
    } else if (mode == 2) {
        d.title = kWindowTitle + QStringLiteral("\u3000所有者：") + name;
    }
    return d;
}

} // namespace pinloft
