#include "app/startupwarmup.h"

#include "app/startupfont.h"

namespace pinloft {

FontConfigWarmUp::FontConfigWarmUp()
    // Reading fontconfig's configuration takes longer than connecting to the display, and the
    // window cannot measure a word before it. FcInit keeps the configuration it loads, so Qt's
    // own call later finds it ready; the start's own font questions are answered beside it.
    : m_work(Task<>::beside([] { startupFontAnswers(); }))
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_work.valid())
        m_work.wait();
}

} // namespace pinloft
