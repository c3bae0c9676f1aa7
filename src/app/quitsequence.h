#pragma once
// Quitting in order: every board and binder is asked in tab order and any may cancel; only
// when all agree are the application's files written, in a fixed order.
#include "common/panehost.h"

#include <functional>
#include <vector>

namespace pinloft {

// Window1.CloseApp: true when a pane cancelled (then nothing is written); otherwise writes the
// list of open documents and the recent items.
bool CloseAppPanes(const std::vector<Pane *> &panesInTabOrder);

// App.CloseApp: the panes, then the preferences (storeGeometry first puts the main window's
// place into gPref2), the page setup, the font-list cache and the text colours.
bool AppCloseApp(const std::vector<Pane *> &panesInTabOrder, const std::function<void()> &storeGeometry);

// What a quit writes once every pane agreed, without asking anything: the list of open
// documents, the recent items, then (after storeGeometry) the preferences, the page setup,
// the font-list cache and the text colours. The end of a session (a logout, SIGTERM or
// SIGHUP) writes them so, since nobody is there to answer.
void AppWriteFiles(const std::function<void()> &storeGeometry);

// App.Event_CancelClose: refuses with a beep while a modal dialog is up; true refuses.
bool AppEventCancelClose(const std::vector<Pane *> &panesInTabOrder, const std::function<void()> &storeGeometry);

} // namespace pinloft
