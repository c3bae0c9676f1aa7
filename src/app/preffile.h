#pragma once
// The preference file "pref3" (and the older "pref2" it replaced) and the files of the
// preference folder (common/preffolder.h says where the folder is).
#include "common/preffolder.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace pinloft {

// Overlays the settings from "pref3", or else "pref2". Creates a missing folder silently;
// when the folder holds neither file, tells the user that the defaults are used. Either way
// a start without a preference file writes "pref3" with the defaults at once. A damaged
// file leaves the defaults.
void LoadPref();
// Reads "pref2" and brings its settings up to date; false when the file is missing.
bool LoadPrefOld();
// Brings settings read from a "pref2" of the given version up to date.
void LoadPrefRenew(qint64 version);

// The main window's frame as the quit routine hands it over, and how to move it.
struct MainWindowFrame {
    std::function<std::optional<QRect>()> frame; // none: the window is not there
    std::function<void(int top)> setTop;
};
// Takes the main window's frame into gPref2(1) to gPref2(4), then writes "pref3".
void SavePref(const MainWindowFrame &window);
// Writes "pref3" whole; nothing when the folder is missing. False when it could not be written.
bool SavePrefContent();

// Writes a file of the folder whole or not at all, and marks it with the preference file's
// type and creator codes when asked. False when it could not be written.
bool writePrefFolderFile(const QString &name, const QByteArray &bytes, bool prefFileType);
// The file of the folder, if it exists and is of a size a preference file can have.
std::optional<QByteArray> readPrefFolderFile(const QString &name);

// A stored path setting as this system finds it again: the path itself while something is
// there, else empty (the target is gone).
QString resolveStoredPath(const QString &stored);

} // namespace pinloft
