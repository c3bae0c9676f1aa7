// libFuzzer target for pictures from outside: the bytes offered by another program under a
// picture type (the first input byte chooses it), read as a paste or drop reads them, then
// decoded as the screen decodes them. Besides "no crash, no hang", it checks that the PNG cut
// leaves no chunk claiming more than the bytes hold, and that a picture decoded to fit a size
// fits it.
#include "common/offeredpicture.h"
#include "platform/picturebytes.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

const char *const kTypes[] = {"image/png", "image/jpeg", "image/gif", "image/bmp", "image/x-portable-bitmap", "image/svg+xml"};

// Every chunk of a cut PNG file lies whole within it, and it ends with an end chunk.
void checkCut(const QByteArray &input)
{
    const QByteArray cut = pinloft::picturebytes::bounded(input);
    if (cut == input || !cut.startsWith("\x89PNG\r\n\x1a\n"))
        return;
    qsizetype at = 8;
    while (cut.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(cut.constData() + at);
        if (length > quint32(cut.size() - at - 12))
            std::abort();
        at += 12 + qsizetype(length);
    }
    if (at != cut.size() || !cut.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    checkCut(bytes);
    QMimeData offered;
    offered.setData(QString::fromLatin1(kTypes[data[0] % std::size(kTypes)]), bytes);
    const pinloft::Picture picture = pinloft::offeredPicture(offered);
    if (picture.isNull())
        return 0;
    const QSize shown(64, 48);
    const QImage image = picture.scaled(shown);
    if (!image.isNull() && (image.width() > shown.width() || image.height() > shown.height()))
        std::abort();
    return 0;
}
