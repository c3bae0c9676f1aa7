// libFuzzer target for the QuickDraw picture decoder. Besides "no crash, no hang", it checks
// that a picture is never larger than its decoder's bounds allow.
#include "common/quickdraw/quickdrawpict.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "pict_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // text needs fonts, and fonts the application
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = pinloft::pict::decode(bytes);
    if (!image.isNull() && qint64(image.width()) * image.height() > 8 * 1024 * 1024)
        std::abort();
    return 0;
}
