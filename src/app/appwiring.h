#pragma once
// Connects the application's start-up and quit steps (settings, preference files, font list)
// to the shell's hooks, in one place.

namespace pinloft {

void installApplicationHooks();

} // namespace pinloft
