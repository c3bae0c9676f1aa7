// Every code of the Mac Japanese tables against Apple's published mapping (as Perl's Encode
// carries it) and CP932 (glibc's iconv): where the program's table differs from both, the
// place and its reason are listed here.
#include "common/japanese/macjapanese.h"

#include <QHash>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>

using namespace pinloft;

namespace {

// Apple's decoding of every code and encoding of every character of the basic plane, with
// Windows' best fit (Encode's cp932) beside it: "D code text|-", "E char apple|- bestfit|-".
const char *const kAppleDump = R"PERL(
use strict; use warnings; use Encode ();
my @leads = (0x81 .. 0x9F, 0xE0 .. 0xFC);
my @trails = (0x40 .. 0x7E, 0x80 .. 0xFC);
my %lead = map { $_ => 1 } @leads;
sub dec { my $s = eval { Encode::decode('MacJapanese', shift, Encode::FB_CROAK) };
          return ($@ || !defined $s) ? '-' : join(',', map { sprintf '%X', ord } split //, $s); }
sub enc { my ($e, $u) = @_; my $b = eval { Encode::encode($e, chr($u), Encode::FB_CROAK) };
          return '-' if $@ || !defined $b || $b eq ''; my $c = 0; $c = $c * 256 + ord($_) for split //, $b;
          return sprintf '%X', $c; }
for my $b (0 .. 0xFF) { print "D ", sprintf('%X', $b), " ", dec(chr($b)), "\n" unless $lead{$b}; }
for my $l (@leads) { for my $t (@trails) { printf "D %X %s\n", $l * 256 + $t, dec(chr($l) . chr($t)); } }
for my $u (0x80 .. 0xFFFF) { next if $u >= 0xD800 && $u <= 0xDFFF;
                             printf "E %X %s %s\n", $u, enc('MacJapanese', $u), enc('cp932', $u); }
)PERL";

struct AppleTable {
    std::map<int, QString> decoded; // every code; empty where Apple has none
    QHash<char16_t, int> encoded;
    QHash<char16_t, int> bestFit;
};

std::optional<AppleTable> appleTable()
{
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromLatin1(kAppleDump)});
    if (!perl.waitForFinished(120000) || perl.exitCode() != 0)
        return std::nullopt;
    AppleTable table;
    const QList<QByteArray> lines = perl.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3 && f[0] == "D") {
            QString text;
            if (f[2] != "-")
                for (const QByteArray &unit : f[2].split(','))
                    text.append(QChar(char16_t(unit.toInt(nullptr, 16))));
            table.decoded[f[1].toInt(nullptr, 16)] = text;
        } else if (f.size() == 4 && f[0] == "E") {
            const char16_t u = char16_t(f[1].toInt(nullptr, 16));
            if (f[2] != "-")
                table.encoded.insert(u, f[2].toInt(nullptr, 16));
            if (f[3] != "-")
                table.bestFit.insert(u, f[3].toInt(nullptr, 16));
        }
    }
    return table;
}

QByteArray bytesOf(int code)
{
    QByteArray bytes;
    if (code >= 0x100)
        bytes.append(char(code >> 8));
    bytes.append(char(code & 0xFF));
    return bytes;
}

int codeOf(const QByteArray &bytes)
{
    int c = 0;
    for (const char b : bytes)
        c = c * 256 + uchar(b);
    return c;
}

// One conversion of glibc's iconv; nothing when it refuses the input or leaves some of it.
std::optional<QByteArray> convert(iconv_t cd, const QByteArray &in)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray source = in;
    char out[64];
    char *inp = source.data();
    char *outp = out;
    size_t inLeft = size_t(source.size()), outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
        return std::nullopt;
    return QByteArray(out, int(sizeof out - outLeft));
}

QString withoutHints(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() >= 0xF860 && c.unicode() <= 0xF87F; });
    return text;
}

QString hex(const QString &text)
{
    QStringList units;
    for (const QChar c : text)
        units << QString::number(c.unicode(), 16).toUpper();
    return text.isEmpty() ? QStringLiteral("-") : units.join(u',');
}

enum class Reason {
    // Apple decodes the code to a character with a transcoding hint (U+F860-U+F87F: a vertical
    // form, a boxed or rotated variant, a sequence read as one); the program gives the plain
    // characters, which every other reader knows. CP932 does not define the code.
    HintDropped,
    // A character neither Apple nor iconv's CP932 takes: written as Windows' best fit does
    // (« as ≪, µ as μ), rather than lost as '?'.
    WindowsBestFit,
};

} // namespace

TEST(MacJapaneseTable, EveryCodeAgreesWithAppleOrCp932OrIsAListedDeparture)
{
    const std::optional<AppleTable> apple = appleTable();
    ASSERT_TRUE(apple) << "perl with Encode's MacJapanese is needed";
    ASSERT_GT(apple->decoded.size(), 11000u);
    iconv_t toUnicode = iconv_open("UTF-16LE", "CP932");
    iconv_t fromUnicode = iconv_open("CP932", "UTF-16LE");
    ASSERT_NE(toUnicode, iconv_t(-1));
    ASSERT_NE(fromUnicode, iconv_t(-1));

    const std::map<int, Reason> decodeDepartures = {
        {0xFF, Reason::HintDropped},   {0x8591, Reason::HintDropped}, {0x85AB, Reason::HintDropped},
        {0x85AC, Reason::HintDropped}, {0x85AD, Reason::HintDropped}, {0x85BF, Reason::HintDropped},
        {0x85C0, Reason::HintDropped}, {0x85C1, Reason::HintDropped}, {0x8645, Reason::HintDropped},
        {0x864B, Reason::HintDropped}, {0x865D, Reason::HintDropped}, {0x869E, Reason::HintDropped},
        {0x86CE, Reason::HintDropped}, {0x86D3, Reason::HintDropped}, {0x86D4, Reason::HintDropped},
        {0x86D5, Reason::HintDropped}, {0x86D6, Reason::HintDropped}, {0x87FB, Reason::HintDropped},
        {0x87FC, Reason::HintDropped}, {0xEB41, Reason::HintDropped}, {0xEB42, Reason::HintDropped},
        {0xEB50, Reason::HintDropped}, {0xEB5B, Reason::HintDropped}, {0xEB5D, Reason::HintDropped},
        {0xEB60, Reason::HintDropped}, {0xEB61, Reason::HintDropped}, {0xEB62, Reason::HintDropped},
        {0xEB63, Reason::HintDropped}, {0xEB6D, Reason::HintDropped}, {0xEB6E, Reason::HintDropped},
        {0xEB81, Reason::HintDropped}, {0xEC9F, Reason::HintDropped}, {0xECA1, Reason::HintDropped},
        {0xECA3, Reason::HintDropped}, {0xECA5, Reason::HintDropped}, {0xECA7, Reason::HintDropped},
        {0xECC1, Reason::HintDropped}, {0xECE1, Reason::HintDropped}, {0xECE3, Reason::HintDropped},
        {0xECE5, Reason::HintDropped}, {0xECEC, Reason::HintDropped},
    };
    const std::map<char16_t, Reason> encodeDepartures = {
        {0x00AB, Reason::WindowsBestFit}, {0x00AF, Reason::WindowsBestFit}, {0x00B5, Reason::WindowsBestFit},
        {0x00B7, Reason::WindowsBestFit}, {0x00B8, Reason::WindowsBestFit}, {0x00BB, Reason::WindowsBestFit},
    };

    std::map<int, Reason> decodeFound;
    for (const auto &[code, appleText] : apple->decoded) {
        const QByteArray bytes = bytesOf(code);
        QString own = decodeMacJapanese(bytes);
        if (own.contains(QChar::ReplacementCharacter))
            own.clear();
        const std::optional<QByteArray> utf16 = convert(toUnicode, bytes);
        const QString cp932 =
            utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16->constData()), utf16->size() / 2)
                  : QString();
        if (own == appleText || own == cp932)
            continue;
        SCOPED_TRACE(QStringLiteral("code %1: own %2, Apple %3, CP932 %4")
                         .arg(QString::number(code, 16).toUpper(), hex(own), hex(appleText), hex(cp932))
                         .toStdString());
        const auto listed = decodeDepartures.find(code);
        ASSERT_NE(listed, decodeDepartures.end()) << "a departure not listed";
        EXPECT_EQ(own, withoutHints(appleText)) << "the reason does not hold";
        EXPECT_TRUE(cp932.isEmpty()) << "the reason does not hold";
        decodeFound.insert(*listed);
    }
    EXPECT_EQ(decodeFound, decodeDepartures) << "a listed departure that is none";

    std::map<char16_t, Reason> encodeFound;
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const char16_t c = char16_t(u);
        const QByteArray encoded = encodeMacJapanese(QString(QChar(c)));
        const std::optional<int> own = encoded == "?" ? std::nullopt : std::optional<int>(codeOf(encoded));
        const std::optional<int> appleCode =
            apple->encoded.contains(c) ? std::optional<int>(apple->encoded.value(c)) : std::nullopt;
        const std::optional<QByteArray> cp = convert(fromUnicode, QByteArray(reinterpret_cast<const char *>(&c), 2));
        const std::optional<int> cp932 = cp && !cp->isEmpty() ? std::optional<int>(codeOf(*cp)) : std::nullopt;
        if (own == appleCode || own == cp932)
            continue;
        SCOPED_TRACE(QStringLiteral("U+%1: own %2, Apple %3, CP932 %4")
                         .arg(QString::number(u, 16).toUpper(), QString::number(own.value_or(-1), 16),
                              QString::number(appleCode.value_or(-1), 16), QString::number(cp932.value_or(-1), 16))
                         .toStdString());
        const auto listed = encodeDepartures.find(c);
        ASSERT_NE(listed, encodeDepartures.end()) << "a departure not listed";
        EXPECT_FALSE(appleCode || cp932) << "the reason does not hold";
        EXPECT_EQ(own, apple->bestFit.value(c, -1)) << "the reason does not hold";
        encodeFound.insert(*listed);
    }
    EXPECT_EQ(encodeFound, encodeDepartures) << "a listed departure that is none";
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
}

// The wave dash and the double vertical line, common in Japanese text, are written as every
// Shift-JIS reader takes them, not as Apple's vertical forms of the 0xEB row.
TEST(MacJapaneseTable, TheWaveDashAndTheDoubleVerticalLineTakeTheirJisCodes)
{
    EXPECT_EQ(encodeMacJapanese(QStringLiteral(u"〜‖")), QByteArray("\x81\x60\x81\x61"));
}
