#pragma once
// Start-up work that needs no window, done on a pool thread while the main thread connects to
// the display, reads the preferences and builds the window. It waits for the work when it
// ends.
#include "platform/task.h"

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
    Task<> m_work;
};

} // namespace pinloft
