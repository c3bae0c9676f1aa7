/*
 * Turns the settings into scrambled bytes and back. Writer and Reader keep the position in those
 * bytes, so sections must be read in the order they were written: a tag, the gPref numbers, the
 * gPref2 numbers (absent from "pref2"), the strings, then an optional block of long values. The
 * number and string sections each begin with their own count, so a file with fewer or more entries
 * than the arrays still reads. Both readers fill a copy of the settings and hand it over only once
 * the required sections have come through.
 */
#include "app/preffileformat.h"

#include "platform/binarystream.h"
#include "document/archive/enigma.h"

#include <QFile>

#include <limits>

namespace pinloft {

namespace {

constexpr qsizetype kPlainPerString = 127; // 254 scrambled characters fill a counted string
constexpr char kLongTag[] = "pinloft:long";
// The bound is the highest index, so the count is one more.
constexpr int kPrefSCount = kPrefSBound + 1;

bool isPathIndex(qint64 i)
{
    return i >= prefS::PathFirst && i <= prefS::PathLast;
}

// Text of any length through the text scrambler, in pieces it can take.
QByteArray scrambleLong(const QByteArray &plain)
{
    QByteArray out;
    for (qsizetype at = 0; at < plain.size(); at += Enigma::kMaxEncodeLength)
        out += Enigma::Encode(plain.mid(at, Enigma::kMaxEncodeLength), Enigma::kStringKey).value_or(QByteArray());
    return out;
}

// The pieces must match those of scrambleLong: each plain byte becomes two scrambled characters,
// hence twice kMaxEncodeLength. One piece that fails to decode rejects the whole text.
std::optional<QByteArray> unscrambleLong(const QByteArray &scrambled)
{
    QByteArray out;
    const qsizetype piece = 2 * Enigma::kMaxEncodeLength;
    for (qsizetype at = 0; at < scrambled.size(); at += piece) {
        const auto plain = Enigma::Decode(scrambled.mid(at, piece), Enigma::kStringKey);
        if (!plain)
            return std::nullopt;
        out += *plain;
    }
    return out;
}

class Writer
{
public:
    explicit Writer(QByteArray *out) : m_w(out) {}
    void scrambled(const QByteArray &plain)
    {
        m_w.writePString(Enigma::Encode(cutUtf8(plain, kPlainPerString), Enigma::kStringKey).value_or(QByteArray()));
    }
    void number(qint64 n) { scrambled(QByteArray::number(n)); }
    void run(const QByteArray &plain) { m_w.writeBytes32(scrambleLong(plain)); }

private:
    BinaryWriter m_w;
};

// Every call consumes the next field. A counted string and a run have different length prefixes,
// so asking for the wrong kind loses the place for all that follows.
class Reader
{
public:
    explicit Reader(const QByteArray &file) : m_r(file) {}
    std::optional<QByteArray> scrambled()
    {
        const auto field = m_r.readPString();
        if (!field)
            return std::nullopt;
        return Enigma::Decode(*field, Enigma::kStringKey);
    }
    std::optional<qint64> number()
    {
        const auto text = scrambled();
        if (!text)
            return std::nullopt;
        // Text without digits gives 0 rather than a failure; only a field that can't be read or
        // decoded gives nullopt.
        return numberOfText(*text);
    }
    std::optional<QByteArray> run()
    {
        const auto bytes = m_r.readBytes32();
        if (!bytes)
            return std::nullopt;
        return unscrambleLong(*bytes);
    }
    bool atEnd() const { return m_r.atEnd(); }

private:
    BinaryReader m_r;
};

// Slots past the file's count keep what they held, which is how settings unknown to a shorter file
// survive. A failure midway leaves the array partly overwritten, so callers pass a copy.
template <size_t N>
bool readNumbers(Reader &r, std::array<qint64, N> &into)
{
    const auto count = r.number();
    if (!count)
        return false;
    // Values beyond the array are read past, not stored.
    for (qint64 i = 0; i < *count; ++i) {
        const auto value = r.number();
        if (!value)
            return false;
        if (i < qint64(N))
            into[size_t(i)] = *value;
    }
    return true;
}

// The string section: paths as runs, every other entry as a counted string.
bool readStrings(Reader &r, std::array<QString, kPrefSCount> &into)
{
    const auto count = r.number();
    if (!count)
        return false;
    for (qint64 i = 0; i < *count; ++i) {
        const auto bytes = isPathIndex(i) ? r.run() : r.scrambled();
        if (!bytes)
            return false;
        if (i < kPrefSCount)
            into[size_t(i)] = isPathIndex(i) ? QFile::decodeName(*bytes) : QString::fromUtf8(*bytes);
    }
    return true;
}

// The block of values too long for their counted strings. Wrong in any way, it is dropped.
void readLongValues(Reader &r, std::array<QString, kPrefSCount> &into)
{
    // A file without long values simply ends here.
    if (r.atEnd() || r.scrambled() != QByteArray(kLongTag))
        return;
    const auto count = r.number();
    if (!count)
        return;
    // Filled aside and copied back at the end, so a block that breaks off midway leaves all the
    // cut values in place.
    std::array<QString, kPrefSCount> values = into;
    for (qint64 i = 0; i < *count; ++i) {
        const auto index = r.number();
        const auto bytes = r.run();
        if (!index || !bytes)
            return;
        // Paths are refused here because they are already stored whole as runs.
        if (*index > prefS::Bound && *index < kPrefSCount && !isPathIndex(*index))
            values[size_t(*index)] = QString::fromUtf8(*bytes);
    }
    into = values;
}

} // namespace

qint64 numberOfText(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == ' ' || text.at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) {
        negative = text.at(i) == '-';
        ++i;
    }
    qint64 n = 0;
    // Below this limit one more digit can't overflow: n is at most max / 10 - 10, and ten times
    // that plus 9 stays under max. Since n is never negative, negating it is in range too. "-12.5"
    // stops at the point and gives -12.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 9;
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i) {
        if (n < limit)
            n = n * 10 + (text.at(i) - '0'); // beyond, the value only needs to stay out of range
    }
    return negative ? -n : n;
}

QByteArray cutUtf8(const QByteArray &text, qsizetype maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The text is longer than maxBytes, so this index is valid. With 126 ASCII bytes, a three-byte
    // character and a maximum of 127, byte 127 is a continuation byte; end steps back to 126 and
    // the character is left out whole.
    qsizetype end = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text.at(end)) & 0xC0) == 0x80)
        --end;
    return text.left(end);
}

QByteArray WritePref3(const AppSettings &settings)
{
    QByteArray out;
    Writer w(&out);
    w.scrambled(kPref3Tag);
    // Both number forms of the settings (plain and the "########" pattern) are the plain
    // decimal digits for every value this program stores.
    const qint64 n1 = qBound<qint64>(0, settings.gPref[pref::Bound], kPrefBound) + 1;
    w.number(n1);
    for (qint64 i = 0; i < n1; ++i)
        w.number(settings.gPref[size_t(i)]);
    const qint64 n2 = qBound<qint64>(0, settings.gPref2[pref2::Bound], kPref2Bound) + 1;
    w.number(n2);
    for (qint64 i = 0; i < n2; ++i)
        w.number(settings.gPref2[size_t(i)]);
    w.number(kPrefSCount);
    QList<int> longOnes;
    for (int i = 0; i < kPrefSCount; ++i) {
        if (isPathIndex(i)) {
            w.run(QFile::encodeName(settings.gPrefS[size_t(i)]));
            continue;
        }
        const QByteArray text = settings.gPrefS[size_t(i)].toUtf8();
        w.scrambled(text);
        // Tests the uncut size: 127 bytes fit the field, 128 go into the block as well.
        if (text.size() > kPlainPerString)
            longOnes.append(i);
    }
    if (!longOnes.isEmpty()) {
        w.scrambled(kLongTag);
        w.number(longOnes.size());
        for (const int i : longOnes) {
            w.number(i);
            w.run(settings.gPrefS[size_t(i)].toUtf8());
        }
    }
    return out;
}

bool ReadPref3(const QByteArray &file, AppSettings &settings)
{
    // Starts from the current settings, so entries the file doesn't hold keep their values.
    AppSettings read = settings;
    Reader r(file);
    if (!r.scrambled()) // the tag is not examined, but it must be there
        return false;
    if (!readNumbers(r, read.gPref) || !readNumbers(r, read.gPref2) || !readStrings(r, read.gPrefS))
        return false;
    readLongValues(r, read.gPrefS);
    settings = read;
    return true;
}

std::optional<qint64> ReadPref2(const QByteArray &file, AppSettings &settings)
{
    AppSettings read = settings;
    Reader r(file);
    const auto header = r.scrambled();
    if (!header)
        return std::nullopt;
    const QList<QByteArray> fields = header->split(':');
    // A header "pref:21" gives 21; one without a colon gives 0.
    const qint64 version = fields.size() > 1 ? numberOfText(fields.at(1)) : 0;
    if (!readNumbers(r, read.gPref) || !readStrings(r, read.gPrefS))
        return std::nullopt;
    // Only these two arrays are handed over, as this format has no gPref2 section.
    settings.gPref = read.gPref;
    settings.gPrefS = read.gPrefS;
    return version;
}

} // namespace pinloft
