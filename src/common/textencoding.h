#pragma once
// The program's one vocabulary of text encodings. Callers name an encoding by a short name:
// "デフォルト" (here UTF-8), "Shift-JIS" (Mac Japanese), "UTF-8", "UTF-16" (big-endian), "JIS"
// (ISO-2022-JP) and "EUC" (EUC-JP); any other name means the default. Text in an encoding is
// a byte array; the conversions take and give bytes.
#include <QByteArray>
#include <QString>

namespace pinloft {

enum class TextEncoding {
    Utf8,
    MacJapanese,
    Utf16BE,
    Utf16LE, // only for files whose byte-order mark says so; no name of the table
    Iso2022Jp,
    EucJp,
};

// The encoding of a name of the table; every other name (also "Auto", "UTF-16LE" and the
// empty name) gives the default, UTF-8.
TextEncoding gEncGet(const QString &name);

// Bytes to text and back. Invalid input becomes U+FFFD, characters the target cannot hold
// become '?'. UTF-16 input honours a leading byte-order mark of either order and drops it,
// as UTF-8 input drops its mark; UTF-16 output has none.
QString gEncDecode(const QByteArray &bytes, TextEncoding encoding);
QByteArray gEncEncode(const QString &text, TextEncoding encoding);

// How many characters of text the encoding cannot hold (gEncEncode writes each as '?'). A
// lone surrogate counts in every encoding.
qsizetype gEncUnencodable(const QString &text, TextEncoding encoding);

// The text converted from the source encoding to the target. Two names of the same encoding
// give the input back unchanged. The source name may be "Auto": the encoding is guessed.
QByteArray gEncText(const QByteArray &text, const QString &sourceName, const QString &targetName);
// The same without "Auto".
QByteArray gEncTextEtc(const QByteArray &text, const QString &sourceName, const QString &targetName);
// Marks bytes as UTF-8 without converting them; with byte arrays this is the bytes themselves.
QByteArray gEncDefUTF8(const QByteArray &text);

// True when the bytes are well-formed UTF-8 (the empty text included).
bool gIsUTF8(const QByteArray &bytes);
// The internet name of the guessed Japanese encoding ("Shift_JIS", "EUC-JP", "ISO-2022-JP",
// "UTF-8", "UTF-16"), or empty when the bytes show no sign of one (empty or plain ASCII).
QString gEncGuessJapanese(const QByteArray &bytes);
// The program's name of the guessed encoding; "デフォルト" when nothing is guessed.
QString gEncTextGetEnc(const QByteArray &text);

// The text converted to UTF-8, "Shift-JIS" or "UTF-16" from its guessed encoding. The
// fallback is an internet name taken when nothing is guessed; a fallback that is no
// internet name leaves such a text unchanged.
QByteArray gEncUTF8alt(const QByteArray &text, const QString &fallbackName);
QByteArray gEncSJISalt(const QByteArray &text, const QString &fallbackName);
QByteArray gEncUTF16alt(const QByteArray &text, const QString &fallbackName);

} // namespace pinloft
