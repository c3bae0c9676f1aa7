#include "common/offeredpicture.h"

#include <QBuffer>
#include <QMimeData>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A PNG file of a few dozen bytes whose text chunk, before the pixels, claims 1.5 GB.
QByteArray pngClaimingMuchBeforeItsPixels()
{
    const QByteArray sound = encoded(filled(QSize(1, 1), Qt::red), "PNG");
    QByteArray claim(4, '\0');
    qToBigEndian<quint32>(1500u * 1024 * 1024, claim.data());
    claim += QByteArray("tEXtComment\0x", 13);
    const qsizetype pixels = sound.indexOf("IDAT") - 4;
    return sound.left(pixels) + claim + sound.mid(pixels);
}

// Another program's data as the platform hands it over: the formats listed, each made only
// when asked for, and the pixel form listed for every picture (made from the bytes by Qt's
// decoders when asked for). It tells which formats were asked for.
class OtherProgramsData : public QMimeData
{
public:
    mutable QSet<QString> asked;

protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        asked.insert(format);
        return QMimeData::retrieveData(format, type);
    }
};

// A picture of another program is read from the first picture format offered whose header
// tells a picture; its pixel form is never asked for, so Qt's decoders never see its bytes
// unchecked. The pixel form is taken only from data this program made.
TEST(OfferedPicture, AnotherProgramsPictureComesFromTheFirstReadableFileAndNeverFromItsPixelForm)
{
    const QByteArray claiming = pngClaimingMuchBeforeItsPixels();
    ASSERT_LT(claiming.size(), 160);
    const QByteArray bmp = encoded(filled(QSize(5, 3), Qt::blue), "BMP");
    const QByteArray png = encoded(filled(QSize(7, 2), Qt::green), "PNG");
    const QByteArray pixelForm = encoded(filled(QSize(9, 9), Qt::black), "PNG");
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, QByteArray>> formats;
        QSize size; // invalid: no picture
    };
    const Case cases[] = {
        {"a PNG file whose chunk claims more than it holds", {{"image/png", claiming}, {"application/x-qt-image", pixelForm}}, {}},
        {"a broken file before a readable one", {{"image/png", claiming}, {"image/bmp", bmp}, {"application/x-qt-image", pixelForm}}, QSize(5, 3)},
        {"a file of nonsense before a readable one", {{"image/jpeg", QByteArray(64, 'j')}, {"image/png", png}}, QSize(7, 2)},
        {"two readable files", {{"image/png", png}, {"image/bmp", bmp}}, QSize(7, 2)},
        {"the pixel form alone", {{"application/x-qt-image", pixelForm}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OtherProgramsData data;
        for (const auto &[format, bytes] : c.formats)
            data.setData(QString::fromLatin1(format), bytes);
        const Picture picture = offeredPicture(data);
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_FALSE(data.asked.contains(QStringLiteral("application/x-qt-image")));
    }
}

// This program's own copy of a picture card holds the picture as pixels, and a paste takes
// them as they are.
TEST(OfferedPicture, ThisProgramsOwnPictureIsTakenAsItsPixels)
{
    QImage image = filled(QSize(4, 3), Qt::magenta);
    image.setPixel(1, 2, qRgb(1, 2, 3));
    QMimeData data;
    data.setImageData(image);
    const Picture picture = offeredPicture(data);
    ASSERT_TRUE(picture.hasPixels());
    EXPECT_EQ(picture.image(), image);
}

} // namespace
} // namespace pinloft
