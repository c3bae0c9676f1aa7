#include "app/startupwarmup.h"

#include <QBuffer>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

namespace pinloft {

StartupWarmUp::StartupWarmUp()
    // Reading fontconfig's configuration takes longer than connecting to the display, and the
    // window cannot measure a word before it. FcInit keeps the configuration it loads, so Qt's
    // own call later finds it ready.
    : m_fonts([] { FcInit(); })
{
}

StartupWarmUp::~StartupWarmUp()
{
    waitForFonts();
    if (m_images.joinable())
        m_images.join();
}

void StartupWarmUp::startImageReaders()
{
    // The first image read loads every image-format plugin and the libraries behind them, and
    // the menu bar reads its extension icon while it is made. Qt keeps the plugins loaded for
    // the whole program.
    m_images = std::thread([] {
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader(&nothing, "png").canRead();
    });
}

void StartupWarmUp::waitForFonts()
{
    if (m_fonts.joinable())
        m_fonts.join();
}

} // namespace pinloft
