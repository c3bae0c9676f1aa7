#include "document/archive/enigma.h"

#include <array>

namespace pinloft::Enigma {

// Format constants, chosen once for this program. Changing any of them makes every
// preference file and scrambled header written before unreadable.
const QByteArray kStringKey = QByteArrayLiteral("Pq");
const QByteArray kDataKey = QByteArrayLiteral("k7W");

namespace {

// Each ASCII digit and letter exactly once; a character's index is its digit value.
constexpr char kAlphabet[] = "uSHIFbAVe2vPgO4W8YURaody6XDfTtZ0KCxkB5lrMQ37zJhiE1wsmjN9pGLnqc";
constexpr int kRadix = 62;
static_assert(sizeof(kAlphabet) - 1 == kRadix);

// The numbers 0 to 100, each once.
constexpr std::array<int, 101> kCodeTable = {
    17, 59, 19, 16, 88, 76, 57, 99, 25, 73, 65, 40, 55, 34, 43, 96, 90, 52, 63, 74, 45,
    64, 6,  27, 83, 0,  68, 95, 36, 13, 86, 89, 51, 49, 21, 97, 38, 35, 50, 44, 48, 79,
    11, 82, 60, 75, 10, 92, 78, 4,  3,  24, 29, 28, 22, 20, 71, 15, 70, 8,  62, 61, 39,
    81, 58, 80, 33, 32, 9,  18, 5,  54, 67, 47, 100, 31, 30, 2, 69, 94, 1,  66, 26, 41,
    37, 98, 84, 93, 87, 23, 77, 72, 14, 7,  42, 56, 91, 53, 85, 12, 46};

// Maps printable ASCII (32 to 126) onto table indices 0 to 94.
constexpr int kCharOffset = 32;
// The shift of the data pair.
constexpr int kByteOffset = 77;

int digitValue(char c)
{
    for (int i = 0; i < kRadix; ++i) {
        if (kAlphabet[i] == c)
            return i;
    }
    return -1;
}

int charValue(char c)
{
    return static_cast<unsigned char>(c) - kCharOffset;
}

} // namespace

qint64 Initialize(const QByteArray &key)
{
    if (key.isEmpty())
        return 1;
    qint64 k = charValue(key.at(0));
    for (const char c : key) {
        if (k < 0 || k >= static_cast<qint64>(kCodeTable.size()))
            return 0; // a lookup outside the table: the key is not printable ASCII
        k = kCodeTable[static_cast<size_t>(k)] + charValue(c);
        if (k > 100)
            k -= 101;
    }
    return k;
}

std::optional<QByteArray> Encode(const QByteArray &text, const QByteArray &key)
{
    if (text.size() > kMaxEncodeLength)
        return std::nullopt;
    const qint64 keyNumber = Initialize(key);
    QByteArray result;
    result.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qint64 position = i + 1;
        const qint64 v = static_cast<unsigned char>(text.at(i)) ^ (keyNumber ^ position);
        if (v < 0 || v >= kRadix * kRadix)
            return std::nullopt; // only a key number outside 0..127 gets here
        result.append(kAlphabet[v / kRadix]);
        result.append(kAlphabet[v % kRadix]);
    }
    return result;
}

std::optional<QByteArray> Decode(const QByteArray &scrambled, const QByteArray &key)
{
    if (scrambled.size() % 2 != 0)
        return std::nullopt;
    const qint64 keyNumber = Initialize(key);
    QByteArray result;
    result.reserve(scrambled.size() / 2);
    for (qsizetype i = 0; i < scrambled.size(); i += 2) {
        const int d1 = digitValue(scrambled.at(i));
        const int d2 = digitValue(scrambled.at(i + 1));
        if (d1 < 0 || d2 < 0)
            return std::nullopt;
        const qint64 position = i / 2 + 1;
        const qint64 b = (d1 * kRadix + d2) ^ (keyNumber ^ position);
        if (b < 0 || b > 255)
            return std::nullopt;
        result.append(static_cast<char>(b));
    }
    return result;
}

namespace {
std::optional<QByteArray> shift(const QByteArray &data, const QByteArray &key, int sign)
{
    if (key.isEmpty())
        return std::nullopt;
    QByteArray result(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const int c = static_cast<unsigned char>(data.at(i));
        const int k = static_cast<unsigned char>(key.at(i % key.size()));
        result[i] = static_cast<char>((c + sign * (k - kByteOffset)) & 0xFF);
    }
    return result;
}
} // namespace

std::optional<QByteArray> nEncode(const QByteArray &data, const QByteArray &key)
{
    return shift(data, key, 1);
}

std::optional<QByteArray> nDecode(const QByteArray &data, const QByteArray &key)
{
    return shift(data, key, -1);
}

} // namespace pinloft::Enigma
