/*
 * Converts text between byte encodings by way of QString, and guesses which Japanese encoding some
 * bytes are in. Two sets of names meet here: program names, which gEncGet turns into a
 * TextEncoding, and internet names, which gEncGuessJapanese gives and programName translates. A
 * conversion runs decode and then encode, which pass Mac Japanese to its own functions, Unicode
 * forms to Qt's built-in converters, and JIS and EUC to converters looked up by name. Those last
 * may be absent at run time, so the inner functions return an optional and the outer ones choose
 * the fallback.
 */
#include "common/textencoding.h"

#include "common/japanese/macjapanese.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextCodec>

#include <optional>

namespace pinloft {

namespace {

const QString kDefault = QStringLiteral("デフォルト");

// The ICU name of an encoding that Qt converts by name.
const char *icuName(TextEncoding encoding)
{
    return encoding == TextEncoding::Iso2022Jp ? "ISO-2022-JP" : "EUC-JP";
}

// Qt's own converter is tried first, then the QTextCodec of the same name. The result is nullopt
// when neither exists, not when the bytes are malformed.
std::optional<QString> decodeByName(const QByteArray &bytes, TextEncoding encoding)
{
    QStringDecoder decoder(icuName(encoding), QStringConverter::Flag::Stateless);
    if (decoder.isValid())
        return decoder.decode(bytes);
    if (QTextCodec *codec = QTextCodec::codecForName(icuName(encoding)))
        return codec->toUnicode(bytes);
    return std::nullopt;
}

std::optional<QByteArray> encodeByNameAsIs(const QString &text, TextEncoding encoding)
{
    QByteArray bytes;
    QStringEncoder encoder(icuName(encoding), QStringConverter::Flag::Stateless);
    if (encoder.isValid()) {
        bytes = encoder.encode(text);
    } else if (QTextCodec *codec = QTextCodec::codecForName(icuName(encoding))) {
        bytes = codec->fromUnicode(text);
    } else {
        return std::nullopt;
    }
    // ISO-2022-JP text ends in ASCII; the converter leaves that last switch out.
    if (encoding == TextEncoding::Iso2022Jp) {
        // The last escape tells which character set the text ends in. For example, あ encodes as
        // ESC $ B 24 22, so ESC ( B is appended; plain ASCII has no escape, gives -1 and stays as
        // it is.
        const qsizetype escape = bytes.lastIndexOf('\x1B');
        if (escape >= 0 && bytes.mid(escape, 3) != "\x1B(B" && bytes.mid(escape, 3) != "\x1B(J")
            bytes.append("\x1B(B");
    }
    return bytes;
}

QString decodeUtf16(const QByteArray &bytes, TextEncoding order)
{
    QByteArray body = bytes;
    // A mark in the bytes overrides the order passed in. The name "UTF-16" means big-endian to
    // gEncGet, so this is how a text starting with FF FE is still read as little-endian.
    if (bytes.startsWith("\xFE\xFF")) {
        order = TextEncoding::Utf16BE;
        body = bytes.mid(2);
    } else if (bytes.startsWith("\xFF\xFE")) {
        order = TextEncoding::Utf16LE;
        body = bytes.mid(2);
    }
    QStringDecoder decoder(order == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    return decoder.decode(body);
}

// One character (a code point, as one or two UTF-16 units) at a time.
template <typename Visit>
void forEachCharacter(const QString &text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        // The bound is tested before the next unit is read. An unpaired surrogate, also one at the
        // very end, is visited alone as a single unit.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        visit(QStringView(text).mid(i, length));
        i += length;
    }
}

// True when the converter by name holds the character: it comes back from a round trip.
bool holdsByName(QStringView character, TextEncoding encoding)
{
    if (character.size() == 1 && character.front().isSurrogate())
        return false;
    const std::optional<QByteArray> bytes = encodeByNameAsIs(character.toString(), encoding);
    return bytes && decodeByName(*bytes, encoding) == character;
}

// The converters by name write what they cannot hold in their own way (ISO-2022-JP a SUB
// control, EUC-JP a private-use code); here it becomes '?' as in every other encoding.
std::optional<QByteArray> encodeByName(const QString &text, TextEncoding encoding)
{
    // A text the encoding holds completely costs one round trip; the slow pass by character runs
    // only when the comparison fails. A missing converter is passed on as nullopt.
    const std::optional<QByteArray> whole = encodeByNameAsIs(text, encoding);
    if (!whole || decodeByName(*whole, encoding) == text)
        return whole;
    QString held;
    held.reserve(text.size());
    forEachCharacter(text, [&](QStringView c) {
        if (holdsByName(c, encoding))
            held += c;
        else
            held += u'?';
    });
    // The cleaned text is encoded in one go, not joined from encoded characters, since in
    // ISO-2022-JP each piece would bring its own escapes. A surrogate pair was visited as one
    // character, so it has become one '?', not two.
    return encodeByNameAsIs(held, encoding);
}

std::optional<QString> decode(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // decode() returns a proxy that refers to the decoder, so it is turned into a QString
        // while the decoder still exists.
        return QString(decoder.decode(bytes));
    }
    case TextEncoding::MacJapanese:
        return decodeMacJapanese(bytes);
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE:
        return decodeUtf16(bytes, encoding);
    case TextEncoding::Iso2022Jp:
    case TextEncoding::EucJp:
        return decodeByName(bytes, encoding);
    }
    return std::nullopt;
}

std::optional<QByteArray> encode(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::MacJapanese:
        return encodeMacJapanese(text);
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE: {
        QStringEncoder encoder(encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return QByteArray(encoder.encode(text));
    }
    case TextEncoding::Iso2022Jp:
    case TextEncoding::EucJp:
        return encodeByName(text, encoding);
    }
    return std::nullopt;
}

// Steps through the bytes one character at a time: 8E leads a two-byte half-width kana, 8F a
// three-byte character, A1 to FE a two-byte one. A lead byte without its trail bytes, also when
// the end cuts it off, counts as one invalid byte, and reading resumes at the very next byte. A4
// 41 gives a count of 1, as 41 is then read as ASCII. The pointer must not be null.
bool isValidEucJp(const QByteArray &bytes, qsizetype *invalid)
{
    const auto inRange = [&bytes](qsizetype i, uchar low, uchar high) {
        return i < bytes.size() && uchar(bytes[i]) >= low && uchar(bytes[i]) <= high;
    };
    *invalid = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            i += 1;
        } else if (b == 0x8E && inRange(i + 1, 0xA1, 0xDF)) {
            i += 2;
        } else if (b == 0x8F && inRange(i + 1, 0xA1, 0xFE) && inRange(i + 2, 0xA1, 0xFE)) {
            i += 3;
        } else if (b >= 0xA1 && b <= 0xFE && inRange(i + 1, 0xA1, 0xFE)) {
            i += 2;
        } else {
            ++*invalid;
            i += 1;
        }
    }
    return *invalid == 0;
}

// The encoding is made of 7-bit bytes, so a single high byte rules it out. ESC ( B is not among
// the signs, since it merely selects ASCII.
bool looksLikeIso2022Jp(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    for (const char *escape : {"\x1B$B", "\x1B$@", "\x1B(J", "\x1B(I", "\x1B$(D"})
        if (bytes.contains(escape))
            return true;
    return false;
}

// Well-formed big-endian UTF-16 of kana, kanji and full-width forms (and ASCII).
bool looksLikeUtf16BE(const QByteArray &bytes)
{
    // The test looks at the high byte of each pair alone, and an odd last byte is not looked at;
    // gEncGuessJapanese asks only about even lengths.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const uchar high = uchar(bytes[i]);
        if (!(high == 0x00 || high == 0x30 || (high >= 0x4E && high <= 0x9F) || high == 0xFF))
            return false;
    }
    return true;
}

// The program's name for an internet name; empty for any name outside the table.
QString programName(const QString &internetName)
{
    if (internetName == u"Shift_JIS")
        return QStringLiteral("Shift-JIS");
    if (internetName == u"UTF-16" || internetName == u"UNICODE-2-0")
        return QStringLiteral("UTF-16");
    if (internetName == u"UTF-8")
        return QStringLiteral("UTF-8");
    if (internetName == u"EUC-JP")
        return QStringLiteral("EUC");
    if (internetName == u"ISO-2022-JP")
        return QStringLiteral("JIS");
    return QString();
}

QByteArray convertFromGuess(const QByteArray &text, const QString &fallbackName, const QString &targetName)
{
    QString guess = gEncGuessJapanese(text);
    if (guess.isEmpty())
        guess = fallbackName;
    // A name outside the table has to stop here: gEncGet would take the empty name for UTF-8, and
    // the text would be decoded as that.
    const QString source = programName(guess);
    if (source.isEmpty() || gEncGet(source) == gEncGet(targetName))
        return text;
    return gEncTextEtc(text, source, targetName);
}

} // namespace

// Names are matched exactly, case included. Utf16LE is never returned, so a caller that needs it
// must pass the enum value itself.
TextEncoding gEncGet(const QString &name)
{
    if (name == kDefault)
        return TextEncoding::Utf8;
    if (name == u"Shift-JIS")
        return TextEncoding::MacJapanese;
    if (name == u"UTF-8")
        return TextEncoding::Utf8;
    if (name == u"UTF-16")
        return TextEncoding::Utf16BE;
    if (name == u"JIS")
        return TextEncoding::Iso2022Jp;
    if (name == u"EUC")
        return TextEncoding::EucJp;
    return TextEncoding::Utf8;
}

// Without a converter each byte becomes the Latin-1 character of the same value, so no byte is
// dropped.
QString gEncDecode(const QByteArray &bytes, TextEncoding encoding)
{
    return decode(bytes, encoding).value_or(QString::fromLatin1(bytes));
}

// Without a converter for the target the bytes returned are UTF-8, not the encoding asked for.
QByteArray gEncEncode(const QString &text, TextEncoding encoding)
{
    return encode(text, encoding).value_or(text.toUtf8());
}

qsizetype gEncUnencodable(const QString &text, TextEncoding encoding)
{
    const bool unicode = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf16BE
                         || encoding == TextEncoding::Utf16LE;
    const bool byName = encoding == TextEncoding::Iso2022Jp || encoding == TextEncoding::EucJp;
    // Most texts come back whole; only the others are looked at character by character.
    const bool whole = !unicode && gEncDecode(gEncEncode(text, encoding), encoding) == text;
    qsizetype count = 0;
    // The order of the tests matters. Lone surrogates are counted before the shortcuts can skip
    // them, and a real '?' is passed over because it encodes to the same byte that marks a
    // failure. In EUC-JP, "a?" followed by an emoji gives 1.
    forEachCharacter(text, [&](QStringView c) {
        if (c.size() == 1 && c.front().isSurrogate())
            ++count; // a lone surrogate, which no encoding holds
        else if (unicode || whole || c == u"?")
            return;
        else if (byName ? !holdsByName(c, encoding) : encodeMacJapanese(c.toString()) == "?")
            ++count;
    });
    return count;
}

QByteArray gEncTextEtc(const QByteArray &text, const QString &sourceName, const QString &targetName)
{
    const TextEncoding source = gEncGet(sourceName);
    const TextEncoding target = gEncGet(targetName);
    // Skipping the round trip also keeps malformed bytes, which decoding would replace.
    if (source == target)
        return text;
    // The inner functions are used here, not gEncDecode and gEncEncode, so that a missing
    // converter on either side gives the input back instead of a Latin-1 or UTF-8 substitute.
    const std::optional<QString> decoded = decode(text, source);
    if (!decoded)
        return text;
    return encode(*decoded, target).value_or(text);
}

QByteArray gEncText(const QByteArray &text, const QString &sourceName, const QString &targetName)
{
    // "Auto" has to be caught before gEncGet, which would read it as an unknown name and so as
    // UTF-8.
    if (sourceName == u"Auto")
        return gEncTextEtc(text, gEncTextGetEnc(text), targetName);
    return gEncTextEtc(text, sourceName, targetName);
}

QByteArray gEncDefUTF8(const QByteArray &text)
{
    return text;
}

// Rebuilds the code point of each sequence, because lead and trail patterns alone would let
// forbidden values through. For E3 81 82 the code goes 0x3, 0xC1, 0x3042, which is あ; E0 80 80
// gives 0 and fails as overlong.
bool gIsUTF8(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        qsizetype length;
        uint code;
        // C0 and C1 could only begin overlong forms, and F5 upwards only values past U+10FFFF, so
        // they are refused as lead bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end is invalid, and this check keeps the loop below inside the
        // array.
        if (i + length > n)
            return false;
        for (qsizetype k = 1; k < length; ++k) {
            const uchar c = uchar(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = code << 6 | (c & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF
            || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

QString gEncGuessJapanese(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16");
    // Japanese text in the byte encodings never holds a NUL; UTF-16 text nearly always does.
    if (bytes.size() % 2 == 0 && bytes.contains('\0'))
        return QStringLiteral("UTF-16");
    // This must come before the ASCII test: ISO-2022-JP bytes are all below 0x80 and would pass
    // for plain ASCII.
    if (looksLikeIso2022Jp(bytes))
        return QStringLiteral("ISO-2022-JP");
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    if (ascii)
        return QString();
    // UTF-8 has the stricter byte pattern and seldom fits by chance, so it is tried before the two
    // looser encodings.
    if (gIsUTF8(bytes))
        return QStringLiteral("UTF-8");
    MacJapaneseDecodeInfo sjis;
    decodeMacJapanese(bytes, &sjis);
    qsizetype eucInvalid = 0;
    const bool euc = isValidEucJp(bytes, &eucInvalid);
    // Both readings fit, so the kind of characters decides. あ in EUC-JP is A4 A2, which Shift_JIS
    // reads as two half-width katakana and no double-byte character: 2 > 0 gives EUC-JP. A tie
    // gives Shift_JIS.
    if (sjis.invalid == 0 && euc) {
        // EUC-JP read as Shift_JIS falls apart into half-width katakana.
        return sjis.halfwidthKana > sjis.doubleByte ? QStringLiteral("EUC-JP") : QStringLiteral("Shift_JIS");
    }
    if (sjis.invalid == 0)
        return QStringLiteral("Shift_JIS");
    if (euc)
        return QStringLiteral("EUC-JP");
    // Kanji in UTF-16 without a mark or ASCII: neither byte encoding reads it cleanly.
    if (bytes.size() % 2 == 0 && looksLikeUtf16BE(bytes))
        return QStringLiteral("UTF-16");
    // Nothing fits exactly, so the reading with fewer invalid places wins, and Shift_JIS when they
    // are equal.
    return eucInvalid < sjis.invalid ? QStringLiteral("EUC-JP") : QStringLiteral("Shift_JIS");
}

QString gEncTextGetEnc(const QByteArray &text)
{
    // The names the guesser returns are all in programName's table, so an empty name here means
    // that nothing was guessed.
    const QString name = programName(gEncGuessJapanese(text));
    return name.isEmpty() ? kDefault : name;
}

// The fallback counts only when the guess is empty, that is for empty or plain ASCII bytes;
// otherwise the guess wins.
QByteArray gEncUTF8alt(const QByteArray &text, const QString &fallbackName)
{
    return convertFromGuess(text, fallbackName, QStringLiteral("UTF-8"));
}

QByteArray gEncSJISalt(const QByteArray &text, const QString &fallbackName)
{
    return convertFromGuess(text, fallbackName, QStringLiteral("Shift-JIS"));
}

QByteArray gEncUTF16alt(const QByteArray &text, const QString &fallbackName)
{
    return convertFromGuess(text, fallbackName, QStringLiteral("UTF-16"));
}

} // namespace pinloft
