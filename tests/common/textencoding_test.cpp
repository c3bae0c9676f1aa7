#include "common/japanese/macjapanese.h"
#include "common/textencoding.h"

#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// "日本語のテキスト" in the three byte encodings.
const QByteArray kSjisText("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67");
const QByteArray kEucText("\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8");
const QByteArray kJisText("\x1B$BF|K\\8l$N%F%-%9%H\x1B(B");
const char *const kUtf8Text = "日本語のテキスト";

} // namespace

TEST(TextEncoding, NameTable)
{
    struct Case { QString name; TextEncoding encoding; };
    const Case cases[] = {
        {"デフォルト", TextEncoding::Utf8}, {"Shift-JIS", TextEncoding::MacJapanese},
        {"UTF-8", TextEncoding::Utf8}, {"UTF-16", TextEncoding::Utf16BE},
        {"JIS", TextEncoding::Iso2022Jp}, {"EUC", TextEncoding::EucJp},
        // Not names of the table: all the default.
        {"UTF-16LE", TextEncoding::Utf8}, {"Auto", TextEncoding::Utf8}, {"", TextEncoding::Utf8},
        {"Shift_JIS", TextEncoding::Utf8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gEncGet(c.name), c.encoding) << c.name.toStdString();
}

TEST(TextEncoding, ConversionsBetweenNames)
{
    struct Case { QByteArray input; QString source, target; QByteArray expected; };
    const Case cases[] = {
        {kSjisText, "Shift-JIS", "UTF-8", utf8(kUtf8Text)},
        {utf8(kUtf8Text), "UTF-8", "Shift-JIS", kSjisText},
        {kEucText, "EUC", "UTF-8", utf8(kUtf8Text)},
        {utf8(kUtf8Text), "UTF-8", "EUC", kEucText},
        {kJisText, "JIS", "UTF-8", utf8(kUtf8Text)},
        // The encoder returns to ASCII at the end.
        {utf8(kUtf8Text), "UTF-8", "JIS", kJisText},
        {QByteArray("\x30\x42\x00\x41", 4), "UTF-16", "UTF-8", utf8("あA")},
        {utf8("あA"), "UTF-8", "UTF-16", QByteArray("\x30\x42\x00\x41", 4)},
        // A byte-order mark is honoured and dropped, also a little-endian one.
        {QByteArray("\xFE\xFF\x30\x42", 4), "UTF-16", "UTF-8", utf8("あ")},
        {QByteArray("\xFF\xFE\x42\x30", 4), "UTF-16", "UTF-8", utf8("あ")},
        {utf8("\xEF\xBB\xBF" "a"), "UTF-8", "Shift-JIS", "a"},
        {kSjisText, "Shift-JIS", "UTF-16", QByteArray("\x65\xE5\x67\x2C\x8A\x9E\x30\x6E\x30\xC6\x30\xAD\x30\xB9\x30\xC8", 16)},
        // Apple's additions to Shift_JIS: parenthesised one, Roman twelve (a sequence),
        // copyright, trademark, ellipsis and the backslash of 0x80.
        {"\x85\x5E\x85\xAB\xFD\xFE\xFF\x80", "Shift-JIS", "UTF-8", utf8("⑴XIII©™…\\")},
        {utf8("⑴©™…"), "UTF-8", "Shift-JIS", "\x85\x5E\xFD\xFE\x81\x63"},
        // CP932 decides where both define a code; Apple's reading of 0x815C still encodes.
        {"\x81\x5C\x87\x40\x5C", "Shift-JIS", "UTF-8", utf8("―①\\")},
        {utf8("—―¥"), "UTF-8", "Shift-JIS", "\x81\x5C\x81\x5C\x5C"},
        // Invalid input is replaced, never lost as a whole.
        {"a\x82", "Shift-JIS", "UTF-8", utf8("a\xEF\xBF\xBD")},
        {"a\x82\n", "Shift-JIS", "UTF-8", utf8("a\xEF\xBF\xBD\n")},
        {"\xFF", "UTF-8", "Shift-JIS", "?"},
        {utf8("😀x"), "UTF-8", "Shift-JIS", "?x"},
        // The same encoding under two names: the input as it is, valid or not.
        {"\xFF\xFE\x00", "UTF-8", "UTF-8", "\xFF\xFE\x00"},
        {QByteArray("\x00\xD8\x41", 3), "UTF-16", "UTF-16", QByteArray("\x00\xD8\x41", 3)},
        {"\x82\xA0", "UTF-8", "デフォルト", "\x82\xA0"},
        {"\x82\xA0", "UTF-16LE", "Unknown", "\x82\xA0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gEncText(c.input, c.source, c.target).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString())
            << c.source.toStdString() << " -> " << c.target.toStdString() << ": " << c.input.toHex(' ').constData();
}

TEST(TextEncoding, EmptyTextForEveryPair)
{
    const QStringList names = {"デフォルト", "Shift-JIS", "UTF-8", "UTF-16", "JIS", "EUC", "Auto", "x"};
    for (const QString &source : names)
        for (const QString &target : names)
            EXPECT_TRUE(gEncText(QByteArray(), source, target).isEmpty());
}

// Every code the Mac Japanese table decodes encodes back to a code that decodes the same, and
// where ICU's CP932 knows a code, the table agrees with it outside Apple's additions.
TEST(TextEncoding, MacJapaneseTableRoundTripsAndAgreesWithCp932)
{
    QStringDecoder cp932("windows-31j", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(cp932.isValid());
    // Codes whose text is written with another code: the vertical forms of the wave dash and
    // the double vertical line (their plain characters take the JIS codes 0x8160 and 0x8161,
    // which read back as CP932's fullwidth tilde and parallel sign), and a circled ideograph
    // whose enclosing circle has no code of its own.
    const QSet<int> oneWay = {0x879D, 0xEB60, 0xEB61};
    int decoded = 0;
    int compared = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray code = QByteArray(1, char(lead)) + char(trail);
            const QString text = decodeMacJapanese(code);
            if (text.contains(QChar::ReplacementCharacter))
                continue;
            ++decoded;
            EXPECT_EQ(decodeMacJapanese(encodeMacJapanese(text)) == text, !oneWay.contains(lead << 8 | trail))
                << code.toHex().constData();
            const QString icu = cp932.decode(code);
            const bool appleRow = lead == 0x85 || lead == 0x86 || lead == 0x88 || lead == 0xEB || lead == 0xEC;
            if (!appleRow && icu != QChar::ReplacementCharacter) {
                EXPECT_EQ(text, icu) << code.toHex().constData();
                ++compared;
            }
        }
    }
    // CP932's 7,915 two-byte codes and Apple's additions.
    EXPECT_GT(decoded, 9000);
    EXPECT_GT(compared, 7000);
}

TEST(TextEncoding, Utf8Validity)
{
    struct Case { QByteArray bytes; bool valid; };
    const Case cases[] = {
        {"", true}, {"plain", true}, {utf8(kUtf8Text), true}, {utf8("😀"), true},
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong slash
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE3\x81", false},          // cut short
        {"\x82\xA0", false},          // Shift_JIS
        {kEucText, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gIsUTF8(c.bytes), c.valid) << c.bytes.toHex(' ').constData();
}

TEST(TextEncoding, GuessOfJapaneseEncodings)
{
    struct Case { QByteArray bytes; QString internet, program; };
    const Case cases[] = {
        {"", "", "デフォルト"},
        {"plain ascii", "", "デフォルト"},
        {kSjisText, "Shift_JIS", "Shift-JIS"},
        {"\x85\x5E" "abc", "Shift_JIS", "Shift-JIS"},
        {kEucText, "EUC-JP", "EUC"},
        {kJisText, "ISO-2022-JP", "JIS"},
        {utf8(kUtf8Text), "UTF-8", "UTF-8"},
        {QByteArray("\xFE\xFF\x30\x42", 4), "UTF-16", "UTF-16"},
        {QByteArray("\xFF\xFE\x42\x30", 4), "UTF-16", "UTF-16"},
        {QByteArray("\x00" "a\x00" "b", 4), "UTF-16", "UTF-16"},
        // Half-width katakana alone is Shift_JIS, not EUC-JP.
        {"\xB1\xB2\xB3", "Shift_JIS", "Shift-JIS"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gEncGuessJapanese(c.bytes), c.internet) << c.bytes.toHex(' ').constData();
        EXPECT_EQ(gEncTextGetEnc(c.bytes), c.program) << c.bytes.toHex(' ').constData();
    }
}

TEST(TextEncoding, AutoSourceConvertsFromTheGuess)
{
    EXPECT_EQ(gEncText(kSjisText, "Auto", "UTF-8"), utf8(kUtf8Text));
    EXPECT_EQ(gEncText(kEucText, "Auto", "UTF-8"), utf8(kUtf8Text));
    EXPECT_EQ(gEncText(kJisText, "Auto", "UTF-8"), utf8(kUtf8Text));
    EXPECT_EQ(gEncText("plain", "Auto", "UTF-8"), "plain");
    EXPECT_EQ(gEncText(utf8(kUtf8Text), "Auto", "Shift-JIS"), kSjisText);
    // "Auto" is known only as a source.
    EXPECT_EQ(gEncText(kSjisText, "Shift-JIS", "Auto"), utf8(kUtf8Text));
}

TEST(TextEncoding, GuessingConversions)
{
    using Convert = QByteArray (*)(const QByteArray &, const QString &);
    struct Case { const char *what; Convert convert; QByteArray input; QString fallback; QByteArray expected; };
    const QByteArray utf16 = gEncText(utf8(kUtf8Text), "UTF-8", "UTF-16");
    const QByteArray utf16Mixed = gEncText(utf8("日本 text"), "UTF-8", "UTF-16");
    const Case cases[] = {
        {"sjis to utf8", gEncUTF8alt, kSjisText, "UTF-8", utf8(kUtf8Text)},
        {"euc to utf8", gEncUTF8alt, kEucText, "UTF-8", utf8(kUtf8Text)},
        {"utf16 to utf8", gEncUTF8alt, utf16Mixed, "UTF-8", utf8("日本 text")},
        {"utf8 stays", gEncUTF8alt, utf8(kUtf8Text), "Shift_JIS", utf8(kUtf8Text)},
        {"no guess, no internet name", gEncUTF8alt, "abc", "Shift-JIS", "abc"},
        {"sjis stays", gEncSJISalt, kSjisText, "UTF-8", kSjisText},
        {"utf8 to sjis", gEncSJISalt, utf8(kUtf8Text), "Shift_JIS", kSjisText},
        {"jis to sjis", gEncSJISalt, kJisText, "UTF-8", kSjisText},
        {"no guess, fallback utf8", gEncSJISalt, "abc", "UTF-8", "abc"},
        {"utf8 to utf16", gEncUTF16alt, utf8(kUtf8Text), "UTF-8", utf16},
        {"sjis to utf16", gEncUTF16alt, kSjisText, "UTF-8", utf16},
        {"utf16 stays", gEncUTF16alt, utf16Mixed, "UTF-8", utf16Mixed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.convert(c.input, c.fallback).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString()) << c.what;
}

TEST(TextEncoding, MarkingAsUtf8KeepsTheBytes)
{
    const QByteArray invalid("\x82\xA0\xFF", 3);
    EXPECT_EQ(gEncDefUTF8(invalid), invalid);
}
