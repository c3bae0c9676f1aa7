#include "find/findprefilter.h"

#include <QString>

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pinloft {

namespace {

inline uchar lowerAscii(uchar c)
{
    return c >= 'A' && c <= 'Z' ? uchar(c + ('a' - 'A')) : c;
}

inline uchar upperAscii(uchar c)
{
    return c >= 'a' && c <= 'z' ? uchar(c - ('a' - 'A')) : c;
}

// Characters that have no case forms: CJK symbols, kana, ideographs, the full-width digits
// and punctuation and the half-width kana. Nothing folds onto them either.
bool caseless(char16_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40)
        || (c >= 0xFF5B && c <= 0xFF9F);
}

bool searchable(const QString &word)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word) {
        const char16_t u = c.unicode();
        // Text property lists escape these; a case-insensitive match may also meet letters
        // beyond ASCII that fold onto ASCII ones, which is dealt with per file.
        if (u == '&' || u == '<' || u == '>' || u == '"' || u == '\'')
            return false;
        if (u >= 0x80 && !caseless(u))
            return false;
    }
    return true;
}

QByteArray utf16BigEndian(const QString &word)
{
    QByteArray bytes;
    bytes.reserve(word.size() * 2);
    for (QChar c : word) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// Calls check(at) for every place at (at + span <= n) whose byte is one of firsts and whose
// byte span - 1 further on is one of lasts, until check says yes. Most of a data file is no
// text: 16 places are ruled out at once where neither end fits.
template<size_t F, size_t L, typename Check>
bool scan(const uchar *hay, qsizetype n, qsizetype span, const std::array<uchar, F> &firsts,
          const std::array<uchar, L> &lasts, const Check &check)
{
    qsizetype at = 0;
#if defined(__SSE2__)
    __m128i firstsWide[F];
    __m128i lastsWide[L];
    for (size_t i = 0; i < F; ++i)
        firstsWide[i] = _mm_set1_epi8(char(firsts[i]));
    for (size_t i = 0; i < L; ++i)
        lastsWide[i] = _mm_set1_epi8(char(lasts[i]));
    const auto oneOf = [](__m128i v, const auto &set) {
        __m128i hit = _mm_cmpeq_epi8(v, set[0]);
        for (size_t i = 1; i < std::size(set); ++i)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, set[i]));
        return hit;
    };
    for (; at + span + 15 <= n; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + at + span - 1));
        const __m128i both = _mm_and_si128(oneOf(starts, firstsWide), oneOf(ends, lastsWide));
        for (auto candidates = unsigned(_mm_movemask_epi8(both)); candidates != 0; candidates &= candidates - 1)
            if (check(at + std::countr_zero(candidates)))
                return true;
    }
#endif
    const auto in = [](uchar c, const auto &set) { return std::find(set.begin(), set.end(), c) != set.end(); };
    for (; at + span <= n; ++at)
        if (in(hay[at], firsts) && in(hay[at + span - 1], lasts) && check(at))
            return true;
    return false;
}

// "<plist", "<?xml" or "<dict" anywhere, in one pass. A '<' alone is common in binary data:
// only one followed by 'p', '?' or 'd' is looked at.
bool holdsTextPropertyList(QByteArrayView data)
{
    const auto marksAt = [&](qsizetype at) {
        const QByteArrayView rest = data.sliced(at);
        return rest.startsWith("<plist") || rest.startsWith("<?xml") || rest.startsWith("<dict");
    };
    return scan(reinterpret_cast<const uchar *>(data.data()), data.size(), 2, std::array<uchar, 1>{'<'},
                std::array<uchar, 3>{'p', '?', 'd'}, marksAt);
}

} // namespace

FindPrefilter::FindPrefilter(const QStringList &words)
{
    for (const QString &word : words) {
        if (!searchable(word))
            continue; // such a word lets every file through
        Word w;
        // Binary property lists keep a text with any character beyond ASCII as UTF-16.
        const bool ascii = std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() < 0x80; });
        w.likelier = ascii ? makePattern(word.toUtf8(), false) : makePattern(utf16BigEndian(word), true);
        w.other = ascii ? makePattern(utf16BigEndian(word), true) : makePattern(word.toUtf8(), false);
        w.foldsFromOutsideAscii = word.contains(u's', Qt::CaseInsensitive) || word.contains(u'k', Qt::CaseInsensitive);
        m_words.append(w);
    }
    m_usable = !m_words.isEmpty();
}

FindPrefilter::Pattern FindPrefilter::makePattern(const QByteArray &bytes, bool utf16)
{
    Pattern p;
    p.lowered.resize(bytes.size());
    p.folds.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = uchar(bytes[i]);
        // In UTF-16 only the low byte of a unit below 0x80 is a letter's.
        const bool letter = lowerAscii(c) != upperAscii(c) && (!utf16 || (i % 2 == 1 && bytes[i - 1] == 0));
        p.lowered[i] = char(letter ? lowerAscii(c) : c);
        p.folds[i] = char(letter);
    }
    return p;
}

bool FindPrefilter::contains(QByteArrayView data, const Pattern &pattern)
{
    const qsizetype m = pattern.lowered.size();
    const qsizetype n = data.size();
    if (m == 0)
        return true;
    const auto *hay = reinterpret_cast<const uchar *>(data.data());
    const auto *pat = reinterpret_cast<const uchar *>(pattern.lowered.constData());
    const char *folds = pattern.folds.constData();
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype i = 0; i < m; ++i)
            if ((folds[i] ? lowerAscii(hay[at + i]) : hay[at + i]) != pat[i])
                return false;
        return true;
    };
    const uchar firstUpper = folds[0] ? upperAscii(pat[0]) : pat[0];
    const uchar lastUpper = folds[m - 1] ? upperAscii(pat[m - 1]) : pat[m - 1];
    return scan(hay, n, m, std::array{pat[0], firstUpper}, std::array{pat[m - 1], lastUpper}, matchesAt);
}

bool FindPrefilter::mayMatch(QByteArrayView data) const
{
    if (!m_usable)
        return true;
    // U+017F and U+212A fold onto s and k, in UTF-16 or UTF-8.
    int foldingLetters = -1;
    const auto hasFoldingLetters = [&] {
        if (foldingLetters == -1)
            foldingLetters = data.indexOf("\x01\x7F") >= 0 || data.indexOf("\x21\x2A") >= 0
                || data.indexOf("\xC5\xBF") >= 0 || data.indexOf("\xE2\x84\xAA") >= 0;
        return foldingLetters == 1;
    };
    for (const Word &w : m_words) {
        if (contains(data, w.likelier) || contains(data, w.other))
            continue;
        if (w.foldsFromOutsideAscii && hasFoldingLetters())
            continue;
        // Text property lists, also one kept as a card's styled text inside the binary one,
        // hide their texts behind escapes and base64.
        return holdsTextPropertyList(data);
    }
    return true;
}

} // namespace pinloft
