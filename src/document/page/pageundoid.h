#pragma once
// Undo identifiers of documents: the time of day as six digits, hour first. Documents set up
// within the same second would share one, so later ones in this process get a suffix; the
// undo folder is per process, so other processes cannot collide.
#include <QString>
#include <QTime>

namespace pinloft {

// "HHMMSS" of the time.
QString gUndoTimeDigits(const QTime &time);
// An identifier no earlier call of this process has given: the six digits, followed by "-"
// and a count when the plain digits were given already.
QString gUndoIdentifier(const QTime &time);

} // namespace pinloft
