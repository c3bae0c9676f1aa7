#pragma once
// The list of installed fonts: PostScript names and display names as two parallel lists,
// built from fontconfig on a worker thread and kept between runs in the cache "fontList".
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace pinloft::FontList {

// A consistent copy of the two lists: element i of each names the same font.
struct Names {
    QStringList gFontFull;  // PostScript names
    QStringList gFontFullL; // display names in the user's language
};
Names gFontNames();
// True once a build has finished (the lists are then complete).
bool gFontDidEnd();

// Builds the list on the calling thread and publishes it whole.
void gFontListInitFull();
// Starts the build on a worker thread; the caller does not wait.
void startFontListThread();
// Waits for a running build to finish (quitting, tests).
void waitForFontListThread();

// Reads the cache "fontList" of folder; false (lists unchanged) when it is missing or its
// tag is not "ver1".
bool gFontListLoadSerial(const QString &folder);
// Writes the cache into folder when there is none yet or force is set; a list that is not
// complete (a build still running) is never written. False when nothing was written.
bool gFontListSaveSerial(const QString &folder, bool force);

// Look-ups between the two names; "System" when the name is not in the list.
QString gFontOriginalName(const QString &displayName);
QString gFontLocalName(const QString &postScriptName);

// Start-up: the cache of the preference folder unless rebuilding is asked for (gPref2(8)),
// else a build on the worker thread.
void InitFontList(const QString &prefFolder, qint64 rebuildEveryStart);
// Quitting: writes the cache once, when the preference folder has none.
void SaveFontList(const QString &prefFolder);

// Forgets everything (tests).
void resetForTest();

} // namespace pinloft::FontList
