#include "find/findprefilter.h"

#include <QString>

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#define PINLOFT_FIND_WIDE 1
#include <immintrin.h>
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

#if defined(PINLOFT_FIND_WIDE)
// The look of contains, 32 places at a time, where the processor can: from at on, the places
// whose bytes at the pattern's first and last position (in either case) are right go to
// matchesAt. at is left where the narrower look goes on.
template<typename Match>
__attribute__((target("avx2"))) bool containsWide(const uchar *hay, qsizetype n, qsizetype m, const uchar ends[4],
                                                  qsizetype &at, const Match &matchesAt)
{
    const __m256i first = _mm256_set1_epi8(char(ends[0]));
    const __m256i firstUpper = _mm256_set1_epi8(char(ends[1]));
    const __m256i last = _mm256_set1_epi8(char(ends[2]));
    const __m256i lastUpper = _mm256_set1_epi8(char(ends[3]));
    for (; at + m + 31 <= n; at += 32) {
        const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(hay + at));
        const __m256i stops = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(hay + at + m - 1));
        const __m256i both =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(starts, first), _mm256_cmpeq_epi8(starts, firstUpper)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(stops, last), _mm256_cmpeq_epi8(stops, lastUpper)));
        for (auto candidates = unsigned(_mm256_movemask_epi8(both)); candidates != 0; candidates &= candidates - 1)
            if (matchesAt(at + std::countr_zero(candidates)))
                return true;
    }
    return false;
}

// The marker look of holdsTextPropertyList, 32 places at a time, as containsWide.
template<typename Marks>
__attribute__((target("avx2"))) bool markedWide(const uchar *bytes, qsizetype n, qsizetype &at, const Marks &marksAt)
{
    const __m256i open = _mm256_set1_epi8('<');
    const __m256i p = _mm256_set1_epi8('p');
    const __m256i question = _mm256_set1_epi8('?');
    const __m256i d = _mm256_set1_epi8('d');
    for (; at + 33 <= n; at += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + at + 1));
        const __m256i follows = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(next, p), _mm256_cmpeq_epi8(next, question)),
                                                _mm256_cmpeq_epi8(next, d));
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(here, open), follows);
        for (auto candidates = unsigned(_mm256_movemask_epi8(both)); candidates != 0; candidates &= candidates - 1)
            if (marksAt(at + std::countr_zero(candidates)))
                return true;
    }
    return false;
}

bool wideAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#endif

// "<plist", "<?xml" or "<dict" anywhere, in one pass.
bool holdsTextPropertyList(QByteArrayView data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    const qsizetype n = data.size();
    const auto marksAt = [&](qsizetype at) {
        const QByteArrayView rest = data.sliced(at);
        return rest.startsWith("<plist") || rest.startsWith("<?xml") || rest.startsWith("<dict");
    };
    qsizetype at = 0;
#if defined(PINLOFT_FIND_WIDE)
    if (wideAvailable() && markedWide(bytes, n, at, marksAt))
        return true;
#endif
#if defined(__SSE2__)
    // A '<' alone is common in binary data: only one followed by 'p', '?' or 'd' is looked at.
    const __m128i open = _mm_set1_epi8('<');
    const __m128i p = _mm_set1_epi8('p');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i d = _mm_set1_epi8('d');
    for (; at + 17 <= n; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at + 1));
        const __m128i follows =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, p), _mm_cmpeq_epi8(next, question)), _mm_cmpeq_epi8(next, d));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(here, open), follows);
        for (auto candidates = unsigned(_mm_movemask_epi8(both)); candidates != 0; candidates &= candidates - 1)
            if (marksAt(at + std::countr_zero(candidates)))
                return true;
    }
#endif
    for (; at < n; ++at)
        if (bytes[at] == '<' && marksAt(at))
            return true;
    return false;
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
    qsizetype at = 0;
#if defined(PINLOFT_FIND_WIDE)
    const uchar ends[4] = {pat[0], folds[0] ? upperAscii(pat[0]) : pat[0], pat[m - 1],
                           folds[m - 1] ? upperAscii(pat[m - 1]) : pat[m - 1]};
    if (wideAvailable() && containsWide(hay, n, m, ends, at, matchesAt))
        return true;
#endif
#if defined(__SSE2__)
    // Most of a data file is no text: 16 places are ruled out at once when the pattern's
    // first or last byte (in either case) is not where it would have to be.
    const __m128i first = _mm_set1_epi8(char(pat[0]));
    const __m128i firstUpper = _mm_set1_epi8(char(folds[0] ? upperAscii(pat[0]) : pat[0]));
    const __m128i last = _mm_set1_epi8(char(pat[m - 1]));
    const __m128i lastUpper = _mm_set1_epi8(char(folds[m - 1] ? upperAscii(pat[m - 1]) : pat[m - 1]));
    for (; at + m + 15 <= n; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + at + m - 1));
        const __m128i both =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(starts, firstUpper)),
                          _mm_or_si128(_mm_cmpeq_epi8(ends, last), _mm_cmpeq_epi8(ends, lastUpper)));
        for (auto candidates = unsigned(_mm_movemask_epi8(both)); candidates != 0; candidates &= candidates - 1)
            if (matchesAt(at + std::countr_zero(candidates)))
                return true;
    }
#endif
    for (; at + m <= n; ++at)
        if (matchesAt(at))
            return true;
    return false;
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
