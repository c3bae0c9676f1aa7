#include "app/startupwarmup.h"

#include "app/startupfont.h"

#include <QBuffer>
#include <QImageReader>

namespace pinloft {

FontConfigWarmUp::FontConfigWarmUp()
    // Reading fontconfig's configuration takes longer than connecting to the display, and the
    // window cannot measure a word before it. FcInit keeps the configuration it loads, so Qt's
    // own call later finds it ready; the start's own font questions are answered beside it.
    : m_thread([] { startupFontAnswers(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

ImageReaderWarmUp::ImageReaderWarmUp()
    // The first image read loads every image-format plugin and the libraries behind them, and
    // the menu bar reads its extension icon while it is made. Qt keeps the plugins loaded.
    : m_thread([] {
          QBuffer nothing;
          nothing.open(QIODevice::ReadOnly);
          QImageReader(&nothing, "png").canRead();
      })
{
}

ImageReaderWarmUp::~ImageReaderWarmUp()
{
    m_thread.join();
}

} // namespace pinloft
