#include "find/findprefilter.h"

#include <QString>

#include <cstring>

namespace pinloft {

namespace {

inline uchar lowerAscii(uchar c)
{
    return c >= 'A' && c <= 'Z' ? uchar(c + ('a' - 'A')) : c;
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

// "<plist", "<?xml" or "<dict" anywhere, in one pass.
bool holdsTextPropertyList(QByteArrayView data)
{
    const char *at = data.data();
    const char *end = at + data.size();
    while ((at = static_cast<const char *>(std::memchr(at, '<', size_t(end - at))))) {
        const QByteArrayView rest(at, end - at);
        if (rest.startsWith("<plist") || rest.startsWith("<?xml") || rest.startsWith("<dict"))
            return true;
        ++at;
    }
    return false;
}

} // namespace

FindPrefilter::FindPrefilter(const QStringList &words)
{
    for (const QString &word : words) {
        if (!searchable(word))
            continue; // such a word lets every file through
        Word w;
        w.utf8 = makePattern(word.toUtf8());
        w.utf16 = makePattern(utf16BigEndian(word));
        w.foldsFromOutsideAscii = word.contains(u's', Qt::CaseInsensitive) || word.contains(u'k', Qt::CaseInsensitive);
        m_words.append(w);
    }
    m_usable = !m_words.isEmpty();
}

FindPrefilter::Pattern FindPrefilter::makePattern(const QByteArray &bytes)
{
    // Horspool's shift table over the folded bytes.
    Pattern p;
    p.lowered.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        p.lowered[i] = char(lowerAscii(c));
        p.hasLetters = p.hasLetters || (lowerAscii(c) >= 'a' && lowerAscii(c) <= 'z');
    }
    const qsizetype m = p.lowered.size();
    p.shift.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        p.shift[uchar(p.lowered[i])] = m - 1 - i;
    return p;
}

bool FindPrefilter::contains(QByteArrayView data, const Pattern &pattern)
{
    const qsizetype m = pattern.lowered.size();
    const qsizetype n = data.size();
    if (m == 0)
        return true;
    if (!pattern.hasLetters)
        return ::memmem(data.data(), size_t(n), pattern.lowered.constData(), size_t(m)) != nullptr;
    const auto *hay = reinterpret_cast<const uchar *>(data.data());
    const auto *pat = reinterpret_cast<const uchar *>(pattern.lowered.constData());
    const uchar last = pat[m - 1];
    for (qsizetype at = 0; at + m <= n;) {
        const uchar c = lowerAscii(hay[at + m - 1]);
        if (c == last) {
            qsizetype i = m - 2;
            while (i >= 0 && lowerAscii(hay[at + i]) == pat[i])
                --i;
            if (i < 0)
                return true;
        }
        at += pattern.shift[c];
    }
    return false;
}

bool FindPrefilter::mayMatch(QByteArrayView data) const
{
    if (!m_usable)
        return true;
    // Text property lists, also one kept as a card's styled text inside the binary one.
    if (holdsTextPropertyList(data))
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
        if (contains(data, w.utf8) || contains(data, w.utf16))
            continue;
        if (w.foldsFromOutsideAscii && hasFoldingLetters())
            continue;
        return false;
    }
    return true;
}

} // namespace pinloft
