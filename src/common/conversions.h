#pragma once
// Conversions between the forms in which values are stored (integers in settings arrays,
// packed colour integers 0xRRGGBB, byte strings) and the forms in which they are shown.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>

namespace pinloft {

// Booleans in settings arrays: sense true stores on as 1, sense false stores it inverted.
qint64 gConvBI(bool value, bool sense);
bool gConvIB(qint64 n, bool sense);

// Colour integers are red * 65536 + green * 256 + blue; -1 means transparent where a
// record allows it. Colours built here are always opaque.
qint64 gClrCtoI(const QColor &colour);
QColor gClrItoC(qint64 n);
QString gClrItoH(qint64 n);
QString gClrCtoH(const QColor &colour);

// The floating-point colours of attributed text: components in 0.0..1.0.
QColor gClrPtoC(const QColor &p);
QColor gClrCtoPtr(const QColor &colour);
QColor gClrTransparent();

// The field of count bits starting at bit first, shifted down; 0 for a negative first or a
// non-positive count.
qint64 gBitR(qint64 value, qint64 first, qint64 count);
bool gChkOnOff(qint64 value, qint64 bit);

// The unsigned number packed in bytes: big-endian, or little-endian for 1, 2 and 4 bytes
// when littleEndian is non-zero (other lengths are traced and read big-endian).
qint64 gBinToInt(const QByteArray &bytes, qint64 littleEndian);

// True when every character is an ASCII digit; true for the empty text.
bool gChkNumber(const QString &text);

} // namespace pinloft
