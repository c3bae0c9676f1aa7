#pragma once
// Start-up work that needs no window, done on a thread of its own while the main thread
// connects to the display, reads the preferences and builds the window. It waits for its
// thread when it ends.
#include <thread>

namespace pinloft {

// Loads fontconfig's configuration and answers the start's font questions
// (startupFontAnswers); made before the application object.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Waits until fontconfig is ready: before the first use of a font.
    void wait();

private:
    std::thread m_thread;
};

} // namespace pinloft
