#pragma once
// The application's start-up, and the services that the model layers take from above them
// (the table drawer, the container header reader, the file chooser), installed in one place.

namespace pinloft {

// The start-up sequence (settings, colour tables, preference files), run before the main
// window is made.
void AppInitApp();
// Installs the services of the layers above into the layers below; once, at start-up.
void installApplicationHooks();

} // namespace pinloft
