#pragma once
// The services of neighbouring parts of the program that the main window calls: document
// opening and recent items, the preference files. A new ShellHooks holds the program's own
// functions, so the program runs them by default; tests replace single members to watch the
// window's calls. A member that is emptied is a missing service: callHook reports it and the
// enabling pass disables the command that needs it.
#include "document/page/documentfile.h"

#include <QString>

#include <functional>

namespace pinloft {

struct ShellHooks {
    ShellHooks();

    // Document opening and recent items.
    // "doc" or "bind"; an empty file is a new untitled document.
    std::function<void(const QString &kind, const DocumentFile &file)> DocOpen2;
    std::function<void()> DocOpen;
    std::function<void()> DocOpenBind;
    std::function<void()> DocOpenInport;
    std::function<void()> OpenRecent;
    std::function<void(qint64 index)> FileRecentItem;
    std::function<void()> MenuClearRecent;
    std::function<void()> RestorePrevious;
    std::function<void()> SavePrevious;
    std::function<void()> SaveRecent;
    // The open-document event's classification of a file: 1 document, 2 binder, 3 document by
    // file kind, 4 folder as binder, 0 unregistered. Empty: the built-in rule by extension.
    std::function<qint64(const DocumentFile &file)> classifyOpenedPath;

    // Preferences and the other application files.
    std::function<void()> WritePref;  // "pref3", after the window's geometry went into gPref2
    std::function<void()> SavePinfo;
    std::function<void()> SaveFontList;
    std::function<void()> SaveClr;
    // A stored folder path as a native path. Empty: the stored path is taken as it is.
    std::function<QString(const QString &stored)> asAbsPosix;
};

ShellHooks &gShellHooks();

// A service that is missing where the program needs it: a programming error, fatal in a debug
// build and logged in a release build.
void reportMissingHook(const char *name);

// Calls a hook; reports it as missing when it was emptied.
template <typename Hook, typename... Args>
void callHook(const char *name, const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
    else
        reportMissingHook(name);
}

} // namespace pinloft
