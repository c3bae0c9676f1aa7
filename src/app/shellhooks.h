#pragma once
// The services of neighbouring parts of the program that the main window calls: document
// opening and recent items, the preference files, find in files, the key
// assignment window. Each is a hook that its owner installs at start-up; an empty hook
// does nothing, so the shell runs before its neighbours exist.
#include <QString>

#include <functional>

namespace pinloft {

class Pane;

struct ShellHooks {
    // The application's start-up sequence (settings, colour tables, preference files), run
    // before the main window is made.
    std::function<void()> AppInitApp;

    // Document opening and recent items.
    std::function<void(const QString &kind, const QString &path)> DocOpen2;  // "doc" or "bind"
    std::function<void()> DocOpen;
    std::function<void()> DocOpenBind;
    std::function<void()> DocOpenInport;
    std::function<void()> OpenRecent;
    std::function<void(qint64 index)> FileRecentItem;
    std::function<void()> MenuClearRecent;
    std::function<void()> RestorePrevious;
    std::function<void()> SavePrevious;
    std::function<void()> SaveRecent;
    // The parts palette saves its clip set when it has changed.
    std::function<void()> PartsCloseWin;
    // The open-document event's classification of a path: 1 document, 2 binder, 3 document by
    // file kind, 4 folder as binder, 0 unregistered. Empty: the built-in rule by extension.
    std::function<qint64(const QString &path)> classifyOpenedPath;

    // Preferences and the other application files.
    std::function<void()> WritePref;  // "pref3", after the window's geometry went into gPref2
    std::function<void()> SavePinfo;
    std::function<void()> SaveFontList;
    std::function<void()> SaveClr;
    // A stored folder path as a native path. Empty: the stored path is taken as it is.
    std::function<QString(const QString &stored)> asAbsPosix;

    std::function<void()> HelpKey;
};

ShellHooks &gShellHooks();

// Calls a hook when one is installed.
template <typename Hook, typename... Args>
void callHook(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace pinloft
