#pragma once
// Program-wide values set once by the start-up sequence and read everywhere.
#include <QString>

namespace pinloft {

inline const QString gCR = QStringLiteral("\n"); // the platform's line end
inline const QString gSP = QStringLiteral(":");  // where the preferences dialog splits paths into popup rows
inline QString gDefFont; // the default font name; never empty after start-up
inline qint64 gOSver = 0;    // macOS major * 100 + minor; 0 on other systems
inline bool gBigSur = false; // macOS 11 and later
inline bool gTahoe = false;  // macOS 26 and later

// Binder printing applies it when set; nothing sets it.
inline QString gPgSet;

// The version number of a "major.minor[.patch]" text: 10.15.7 gives 1015, 11 gives 1100.
qint64 gOSverOf(const QString &productVersion);
// Sets gOSver and raises gBigSur (from 1016) and gTahoe (from 2600); never lowers them.
void gGetOSInfoFrom(const QString &productVersion);
// The running system's version: macOS reports its own; every other system gives 0.
void gGetOSInfo();

// Ticks (sixtieths of a second) since the program started.
qint64 gTickCount();

} // namespace pinloft
