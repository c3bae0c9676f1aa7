/*
 * Decoding walks the bytes once, turns each lead and trail byte into an index into one flat
 * double-byte table, and falls back to a sorted list for codes that stand for several UTF-16
 * units. Encoding goes the other way, one UTF-16 unit at a time, by binary search in a table
 * sorted by Unicode value. Both directions replace what they cannot map and carry on, so neither
 * reports failure through its result.
 */
#include "common/japanese/macjapanese.h"

#include "common/japanese/macjapanese_table.h"

#include <algorithm>

namespace pinloft {

namespace {

using namespace macjapanese;

// Closes the gap between the two lead ranges: 0x81 to 0x9F give 0 to 30, and 0xE0 to 0xFC go on
// from 31 to 59. A result of -1 sends the byte to the single-byte table.
int leadIndex(uchar b)
{
    if (b >= 0x81 && b <= 0x9F)
        return b - 0x81;
    if (b >= 0xE0 && b <= 0xFC)
        return b - 0xE0 + (0x9F - 0x81 + 1);
    return -1;
}

// 0x7F is no trail byte, so the second range follows directly on the first: 0x7E gives 62 and 0x80
// gives 63.
int trailIndex(uchar b)
{
    if (b >= 0x40 && b <= 0x7E)
        return b - 0x40;
    if (b >= 0x80 && b <= 0xFC)
        return b - 0x80 + (0x7E - 0x40 + 1);
    return -1;
}

// The binary search needs kSequences in ascending order of code.
const char16_t *sequenceFor(char16_t code)
{
    const Sequence *end = kSequences + kSequenceCount;
    const Sequence *it = std::lower_bound(kSequences, end, code,
                                          [](const Sequence &s, char16_t c) { return s.code < c; });
    return it != end && it->code == code ? it->text : nullptr;
}

} // namespace

QString decodeMacJapanese(const QByteArray &bytes, MacJapaneseDecodeInfo *info)
{
    QString out;
    out.reserve(bytes.size());
    if (info) {
        *info = MacJapaneseDecodeInfo();
        info->unitAtByte.resize(bytes.size() + 1);
    }
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = uchar(bytes[i]);
        const qsizetype before = out.size();
        qsizetype length = 1;
        const int lead = leadIndex(b);
        if (lead < 0) {
            const char16_t c = kSingle[b];
            if (c == kUndefined) {
                out.append(QChar::ReplacementCharacter);
                if (info)
                    ++info->invalid;
            } else {
                out.append(QChar(c));
                if (info && b >= 0xA1 && b <= 0xDF)
                    ++info->halfwidthKana;
            }
        } else {
            // A lead byte at the very end of the input takes the same path as one with a bad trail
            // byte. Length stays 1, so the following byte is decoded afresh.
            const int trail = i + 1 < n ? trailIndex(uchar(bytes[i + 1])) : -1;
            if (trail < 0) {
                out.append(QChar::ReplacementCharacter);
                if (info)
                    ++info->invalid;
            } else {
                length = 2;
                const char16_t c = kDouble[lead * kTrailCount + trail];
                const char16_t *sequence = c == kSequenceMark
                    ? sequenceFor(char16_t(b << 8 | uchar(bytes[i + 1]))) : nullptr;
                if (sequence) {
                    out.append(QString::fromUtf16(sequence));
                } else if (c == kUndefined || c == kSequenceMark) {
                    out.append(QChar::ReplacementCharacter);
                } else {
                    out.append(QChar(c));
                }
                if (info) {
                    if (c == kUndefined || (c == kSequenceMark && !sequence))
                        ++info->invalid;
                    else
                        ++info->doubleByte;
                }
            }
        }
        if (info) {
            // With a plain byte followed by a double-byte character of one unit, the entries are
            // 0, 1, 2, 2, the last one being written after the loop.
            info->unitAtByte[i] = before;
            for (qsizetype k = 1; k < length; ++k)
                info->unitAtByte[i + k] = out.size();
        }
        i += length;
    }
    if (info)
        info->unitAtByte[n] = out.size();
    return out;
}

QByteArray encodeMacJapanese(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    const EncodePair *end = kEncode + kEncodeCount;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // The high surrogate stays in u for the lookup, so the whole pair gives one question mark
        // instead of two.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // nothing beyond the basic plane is in the encoding
        const EncodePair *it = std::lower_bound(kEncode, end, u,
                                                [](const EncodePair &p, char16_t c) { return p.unicode < c; });
        if (it == end || it->unicode != u) {
            out.append('?');
        } else if (it->code < 0x100) {
            out.append(char(it->code));
        } else {
            // The lead byte goes first, the order in which decoding reads it.
            out.append(char(it->code >> 8));
            out.append(char(it->code & 0xFF));
        }
    }
    return out;
}

} // namespace pinloft
