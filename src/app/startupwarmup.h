#pragma once
// Start-up work that needs no window, done on threads of its own while the main thread
// connects to the display, reads the preferences and builds the window.
#include <thread>

namespace pinloft {

class StartupWarmUp
{
public:
    // Starts loading fontconfig's configuration; before the application object exists.
    StartupWarmUp();
    // Waits for whatever still runs.
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // Starts loading the image readers; once the application object exists.
    void startImageReaders();
    // Waits until fontconfig is ready: before the first use of a font.
    void waitForFonts();

private:
    std::thread m_fonts;
    std::thread m_images;
};

} // namespace pinloft
