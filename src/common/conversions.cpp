/*
 * Stateless conversions between stored integers, packed colours, bit fields and byte strings and
 * the values the program works with. Colours are split and joined by arithmetic on 65536 and 256,
 * while bit fields and byte strings are handled as unsigned 64-bit values so that shifts stay
 * defined and no sign bit spreads.
 */
#include "common/conversions.h"

#include "common/trace.h"

#include <algorithm>

namespace pinloft {

qint64 gConvBI(bool value, bool sense)
{
    return value == sense ? 1 : 0;
}

bool gConvIB(qint64 n, bool sense)
{
    // Any number from 1 up is on with sense true, and any number from 0 down is on with sense
    // false, so stored values need not be exactly 0 or 1.
    return sense ? n >= 1 : n < 1;
}

qint64 gClrCtoI(const QColor &colour)
{
    return qint64(colour.red()) * 65536 + colour.green() * 256 + colour.blue();
}

// The transparent mark -1 splits into 0, 0 and -1 and comes out as opaque black, so a caller that
// allows transparency must test for it first.
QColor gClrItoC(qint64 n)
{
    // Truncating division as stored files expect; out-of-range components are clamped.
    const qint64 red = n / 65536;
    const qint64 green = (n - red * 65536) / 256;
    const qint64 blue = n - red * 65536 - green * 256;
    auto clamp = [](qint64 v) { return int(std::clamp<qint64>(v, 0, 255)); };
    return QColor(clamp(red), clamp(green), clamp(blue));
}

static QString hexByte(qint64 v)
{
    return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString gClrItoH(qint64 n)
{
    const qint64 red = n / 65536;
    const qint64 rest = n - red * 65536;
    const qint64 green = rest / 256;
    const qint64 blue = rest - green * 256;
    return hexByte(red) + hexByte(green) + hexByte(blue);
}

QString gClrCtoH(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    return hexByte(qRed(rgb)) + hexByte(qGreen(rgb)) + hexByte(qBlue(rgb));
}

QColor gClrPtoC(const QColor &p)
{
    // Truncates rather than rounds: 0.5 gives 127.5 and so 127. The clamp catches components
    // outside 0.0 to 1.0.
    auto component = [](float f) { return std::clamp(int(double(f) * 255.0), 0, 255); };
    return QColor(component(p.redF()), component(p.greenF()), component(p.blueF()));
}

QColor gClrCtoPtr(const QColor &colour)
{
    return QColor::fromRgbF(colour.red() / 255.0f, colour.green() / 255.0f, colour.blue() / 255.0f, 1.0f);
}

QColor gClrTransparent()
{
    return QColor::fromRgbF(0, 0, 0, 0);
}

qint64 gBitR(qint64 value, qint64 first, qint64 count)
{
    // Shifting a 64-bit value by 64 or more is undefined, so such a first bit is answered with 0.
    if (first < 0 || first > 63 || count <= 0)
        return 0;
    const quint64 shifted = quint64(value) >> first;
    const qint64 width = std::min<qint64>(count, 64 - first);
    // A full width of 64 needs its own mask for the same reason. For value 22, first 1 and count
    // 3, 22 >> 1 is 11, and 11 & 7 gives 3.
    const quint64 mask = width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
    return qint64(shifted & mask);
}

bool gChkOnOff(qint64 value, qint64 bit)
{
    return gBitR(value, bit, 1) == 1;
}

qint64 gBinToInt(const QByteArray &bytes, qint64 littleEndian)
{
    const auto byteAt = [&bytes](qsizetype i) { return quint64(quint8(bytes.at(i))); };
    const qsizetype n = bytes.size();
    quint64 bigEndian = 0;
    for (qsizetype i = 0; i < n; ++i)
        bigEndian = (bigEndian << 8) | byteAt(i); // wraps past 8 bytes, never undefined
    // The bytes 01 02 give 258 here and 513 when read little-endian below.
    if (littleEndian == 0)
        return qint64(bigEndian);
    switch (n) {
    case 1:
        return qint64(byteAt(0));
    case 2:
        return qint64(byteAt(1) << 8 | byteAt(0));
    case 4:
        return qint64(byteAt(3) << 24 | byteAt(2) << 16 | byteAt(1) << 8 | byteAt(0));
    default:
        TRACE(QStringLiteral("len=") + QString::number(n));
        return qint64(bigEndian);
    }
}

bool gChkNumber(const QString &text)
{
    // Compared by code, so full-width digits, signs and spaces all fail.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
}

} // namespace pinloft
