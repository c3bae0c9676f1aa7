#pragma once
// The start-up sequence that turns the application's open event into a ready program, and
// the saves of quitting. The steps that belong to the menus, the font list and the main
// window come in as hooks, so the order is the same whoever provides them.
#include "app/preffile.h"

#include <functional>

namespace pinloft {

struct StartupHooks {
    std::function<void()> initMenu;     // hides the find-in-files window item, About image
    std::function<void()> initFontList; // the font-list cache or its builder thread
    // Told the name of each step before it runs ("InitVal", "LoadPref", ...).
    std::function<void(const char *step)> onStep;
};

// Reads the system version and sets gDefFont.
void InitVal();

// The sixteen steps in their order. A step that fails is traced and the rest still run, so
// one bad file or hook never leaves the later settings unfilled.
void InitApp(const StartupHooks &hooks);

struct QuitHooks {
    // Asks every tab to close; true when one refused.
    std::function<bool()> closeMainWindow;
    MainWindowFrame mainWindow;
    std::function<void()> saveFontList;
};

// The quit routine: true when the quit is cancelled (nothing is then saved); otherwise the
// preferences, the page setup, the font-list cache and the text colours are saved, in this
// order, and the answer is false.
bool CloseApp(const QuitHooks &hooks);
// The application's quit request: refused with a beep while a modal dialog is up.
bool Event_CancelClose(const QuitHooks &hooks);

} // namespace pinloft
