#pragma once
// Mac Japanese, the encoding that the program calls "Shift-JIS": CP932 with Apple's additions
// (circled and parenthesised numbers, vertical forms, units, single bytes 0x80, 0xA0, 0xFD-0xFF).
#include <QByteArray>
#include <QList>
#include <QString>

namespace pinloft {

struct MacJapaneseDecodeInfo {
    qsizetype invalid = 0;       // byte sequences that became U+FFFD
    qsizetype doubleByte = 0;    // valid double-byte characters
    qsizetype halfwidthKana = 0; // single bytes 0xA1-0xDF
    // For each byte offset 0..size: the UTF-16 position in the result where the character
    // holding that byte ends, or begins when the offset is a character's first byte. A byte
    // offset inside a double-byte character thus belongs to the character.
    QList<qsizetype> unitAtByte;
};

// Invalid sequences become U+FFFD; a lead byte without a valid trail byte takes only itself.
QString decodeMacJapanese(const QByteArray &bytes, MacJapaneseDecodeInfo *info = nullptr);
// Characters outside the encoding become '?'.
QByteArray encodeMacJapanese(const QString &text);

} // namespace pinloft
