#pragma once
// What the owner-name setting shows: the caption and name under the parts palette, or the
// name in the window title.
#include <QString>

namespace pinloft {

struct AppSettings;

inline const QString kWindowTitle = QStringLiteral("Pinloft II");

struct OwnerNameDisplay {
    bool labelsVisible = false;
    QString name;        // the text of the name label
    qint64 colour = 0;   // its colour integer
    QString title;       // the window title
};

// Reads gPref(87) (0 none, 1 bottom left, 2 title), gPref(88) and gPrefS(2). Outside mode 2
// the title is the plain window title, so a name leaves the title when its display is off.
OwnerNameDisplay ownerNameDisplay(const AppSettings &settings);

} // namespace pinloft
