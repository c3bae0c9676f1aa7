/*
 * Writes an image through libpng into a byte array in memory. Pictures that the RGB rows could not
 * carry in full are turned away first; then the header, resolution and profile go out, followed by
 * one converted row at a time. Any failure or stop drops the partial output and answers nothing.
 */
#include "common/photopng.h"

#include <QColorSpace>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace pinloft {

namespace {

// The io pointer is the byte array handed to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void noFlush(png_structp) {}

} // namespace

std::optional<QByteArray> photoPng(const QImage &image, const std::function<bool()> &stopped)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32 || !image.textKeys().isEmpty())
        return std::nullopt;
    QByteArray profile;
    // A colour space that yields no ICC profile would be lost in the file, so the picture is
    // refused.
    if (image.colorSpace().isValid()) {
        profile = image.colorSpace().iccProfile();
        if (profile.isEmpty())
            return std::nullopt;
    }
    // Made before the jump point: libpng reports a failure by a jump back here, which leaves
    // them to their destructors.
    QByteArray out;
    // Half the raw size as a first guess: 4000 by 3000 pixels reserve 18,000,000 bytes. The array
    // still grows if that is too little.
    out.reserve(qsizetype(image.width()) * image.height() * 3 / 2);
    std::vector<png_byte> row(size_t(image.width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    // Must come before the calls below that can fail: libpng's default error handler jumps here,
    // and without a jump point it aborts the program.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One axis may be unset; qMax keeps a negative value from turning into a huge unsigned one.
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(qMax(0, image.dotsPerMeterX())), png_uint_32(qMax(0, image.dotsPerMeterY())),
                     PNG_RESOLUTION_METER);
    if (!profile.isEmpty())
        png_set_iCCP(png, info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.constData()), png_uint_32(profile.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_AVG);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_buffer_size(png, 256 * 1024);
    // Writes the chunks that precede the pixels, so size, resolution and profile must be set by
    // now.
    png_write_info(png, info);
    // Read once: QImage's accessors are calls into Qt, which the compiler cannot take out of
    // the loop over the pixels.
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        if (stopped && stopped()) {
            png_destroy_write_struct(&png, &info);
            return std::nullopt;
        }
        // QRgb is read as a whole number, so the channels come out right in either byte order; the
        // unused top byte is dropped.
        const auto *pixel = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        png_byte *to = row.data();
        for (int x = 0; x < width; ++x, to += 3) {
            to[0] = png_byte(qRed(pixel[x]));
            to[1] = png_byte(qGreen(pixel[x]));
            to[2] = png_byte(qBlue(pixel[x]));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace pinloft
