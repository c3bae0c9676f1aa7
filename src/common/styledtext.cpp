#include "common/styledtext.h"

#include "common/textencoding.h"
#include "platform/task.h"

#include <QStringEncoder>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>


namespace pinloft {

namespace {

constexpr qsizetype kFixedPart = 9; // flags, size and colour before the font name

// The number of bytes valid UTF-16 takes as UTF-8: each half of a surrogate pair counts two.
qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = text.size();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        bytes += (unit >= 0x80) + (unit >= 0x800 && !QChar::isSurrogate(unit));
    }
    return bytes;
}

// Valid UTF-16 as UTF-8 at `out`; returns the end. A long card's text is encoded in pieces
// on several threads, cut between characters: the pieces' sizes are counted first, so that
// each is encoded straight into its place rather than apart and copied.
char *appendUtf8(QStringView text, char *out)
{
    const auto encode = [](QStringView part, char *to) {
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        return utf8.appendToBuffer(to, part);
    };
    constexpr qsizetype kPiece = 256 * 1024;
    const qsizetype pieces = std::min<qsizetype>({text.size() / kPiece, QThread::idealThreadCount(), 4});
    if (pieces < 2)
        return encode(text, out);
    std::vector<QStringView> parts;
    qsizetype from = 0;
    for (qsizetype k = 1; k <= pieces; ++k) {
        qsizetype cut = k == pieces ? text.size() : text.size() * k / pieces;
        if (cut < text.size() && text[cut].isLowSurrogate())
            ++cut;
        parts.push_back(text.sliced(from, cut - from));
        from = cut;
    }
    // Where each piece goes: after the pieces before it. The last piece's size is not needed.
    std::vector<Task<qsizetype>> sizes;
    for (size_t k = 1; k + 1 < parts.size(); ++k)
        sizes.push_back(Task<qsizetype>::beside([part = parts[k]] { return utf8Size(part); }));
    std::vector<char *> places{out, out + utf8Size(parts[0])};
    for (const Task<qsizetype> &size : sizes)
        places.push_back(places.back() + size.get());
    std::vector<Task<char *>> later;
    for (size_t k = 1; k < parts.size(); ++k)
        later.push_back(Task<char *>::beside([=, part = parts[k], to = places[k]] { return encode(part, to); }));
    encode(parts[0], out);
    char *end = out;
    for (const Task<char *> &piece : later)
        end = piece.get();
    return end;
}

// Japanese display names (or their tails, for the Hiragino families) and the English names
// they stand for. Order matters: the first key found in a name decides, and the trailing
// blanks of some keys keep them from matching the ProN/StdN families.
struct FontNameRow {
    const char *key;
    const char *english;
};
constexpr FontNameRow kFontNames[] = {
    {"ギノ角ゴ Pro W3", "Hiragino Kaku Gothic Pro W3"},
    {"ギノ角ゴ Pro W6", "Hiragino Kaku Gothic Pro W6"},
    {"ギノ角ゴ ProN W3", "Hiragino Kaku Gothic ProN W3"},
    {"ギノ角ゴ ProN W6", "Hiragino Kaku Gothic ProN W6"},
    {"ギノ角ゴ Std ", "Hiragino Kaku Gothic Std"},
    {"ギノ角ゴ StdN", "Hiragino Kaku Gothic StdN"},
    {"ギノ丸ゴ Pro ", "Hiragino Maru Gothic Pro"},
    {"ギノ丸ゴ ProN", "Hiragino Maru Gothic ProN"},
    {"ギノ明朝 Pro W3", "Hiragino Mincho Pro W3"},
    {"ギノ明朝 Pro W6", "Hiragino Mincho Pro W6"},
    {"ギノ明朝 ProN W3", "Hiragino Mincho ProN W3"},
    {"ギノ明朝 ProN W6", "Hiragino Mincho ProN W6"},
    {"小塚ゴシック Pr6N B", "Kozuka Gothic Pr6N B"},
    {"小塚ゴシック Pr6N EL", "Kozuka Gothic Pr6N EL"},
    {"小塚ゴシック Pr6N H", "Kozuka Gothic Pr6N H"},
    {"小塚ゴシック Pr6N L", "Kozuka Gothic Pr6N L"},
    {"小塚ゴシック Pr6N M", "Kozuka Gothic Pr6N M"},
    {"小塚ゴシック Pr6N R", "Kozuka Gothic Pr6N R"},
    {"小塚明朝 Pr6N B", "Kozuka Mincho Pr6N B"},
    {"小塚明朝 Pr6N EL", "Kozuka Mincho Pr6N EL"},
    {"小塚明朝 Pr6N H", "Kozuka Mincho Pr6N H"},
    {"小塚明朝 Pr6N L", "Kozuka Mincho Pr6N L"},
    {"小塚明朝 Pr6N M", "Kozuka Mincho Pr6N M"},
    {"小塚明朝 Pr6N R", "Kozuka Mincho Pr6N R"},
};

// Older strings hold Japanese font names in Mac Japanese: bytes that are not valid UTF-8 are
// read so.
QString decodeFontName(const QByteArray &name)
{
    return gEncDecode(name, gIsUTF8(name) ? TextEncoding::Utf8 : TextEncoding::MacJapanese);
}

// The bytes from pos up to the next 0 byte, or nothing when the data ends first.
bool readCString(const QByteArray &data, qsizetype pos, QByteArray &out)
{
    const qsizetype end = data.indexOf('\0', pos);
    if (end < 0)
        return false;
    out = data.mid(pos, end - pos);
    return true;
}

StyledText readRuns(const QByteArray &data, const QString *defaultFont, bool *ok)
{
    StyledText styled;
    bool complete = true;
    qsizetype p = 0;
    while (p < data.size()) {
        QByteArray name;
        QByteArray text;
        if (data.size() - p < kFixedPart || !readCString(data, p + kFixedPart, name)
            || !readCString(data, p + kFixedPart + name.size() + 1, text)) {
            complete = false;
            break;
        }
        const uchar *bytes = reinterpret_cast<const uchar *>(data.constData()) + p;
        StyleRun run;
        run.bold = bytes[0] != 0;
        run.italic = bytes[1] != 0;
        run.underline = bytes[2] != 0;
        run.size = qFromBigEndian<qint16>(bytes + 3);
        run.colour = qFromBigEndian<quint32>(bytes + 5) & 0xFFFFFF;
        run.font = gStyleSetFnameCocoa(name);
        if (defaultFont && run.font.isEmpty())
            run.font = *defaultFont;
        run.text = QString::fromUtf8(text);
        styled.runs.append(run);
        p += kFixedPart + name.size() + 1 + text.size() + 1;
    }
    if (ok)
        *ok = complete;
    return styled;
}

} // namespace

QString StyledText::text() const
{
    QString all;
    for (const StyleRun &run : runs)
        all += run.text;
    return all;
}

QByteArray gStyleGet(const StyledText &styled)
{
    std::vector<StyleRunText> runs;
    runs.reserve(size_t(styled.runs.size()));
    for (const StyleRun &run : styled.runs)
        runs.push_back({run, run.text});
    return gStyleGet(runs);
}

QByteArray gStyleGet(std::span<const StyleRunText> runs)
{
    // One buffer for the whole string, at most three bytes a UTF-16 unit: a long text is
    // neither copied into runs nor encoded apart and appended. Room left over is handed back.
    qsizetype room = 0;
    for (const StyleRunText &run : runs)
        room += kFixedPart + 3 * (run.style.font.size() + run.text.size()) + 2;
    QByteArray data(room, Qt::Uninitialized);
    char *const start = data.data();
    char *out = start;
    // Characters U+0000 are left out: each string ends with one.
    const auto put = [&](QStringView text) {
        char *const from = out;
        if (text.isValidUtf16()) {
            out = appendUtf8(text, out);
        } else {
            // QString::toUtf8 puts '?' for a lone half of a surrogate pair.
            const QByteArray bytes = text.toUtf8();
            out = std::copy(bytes.begin(), bytes.end(), out);
        }
        if (std::memchr(from, 0, size_t(out - from)))
            out = std::remove(from, out, '\0');
        *out++ = '\0';
    };
    for (const StyleRunText &run : runs) {
        uchar *head = reinterpret_cast<uchar *>(out);
        head[0] = run.style.bold ? 1 : 0;
        head[1] = run.style.italic ? 1 : 0;
        head[2] = run.style.underline ? 1 : 0;
        const double size = std::isfinite(run.style.size) ? std::trunc(run.style.size) : 0.0;
        const double limited = std::clamp<double>(size, std::numeric_limits<qint16>::min(),
                                                  std::numeric_limits<qint16>::max());
        qToBigEndian<qint16>(qint16(limited), head + 3);
        qToBigEndian<quint32>(quint32(run.style.colour & 0xFFFFFF), head + 5);
        out += kFixedPart;
        put(run.style.font);
        put(run.text);
    }
    data.resize(out - start);
    data.squeeze();
    return data;
}

StyledText gStyleSet(const QByteArray &data, bool *ok)
{
    return readRuns(data, nullptr, ok);
}

StyledText gStyleSetAlt(const QByteArray &data, const QString &defaultFont, bool *ok)
{
    return readRuns(data, &defaultFont, ok);
}

QString gStyleSetFnameCocoa(const QByteArray &name)
{
    const QString decoded = decodeFontName(name);
    for (const FontNameRow &row : kFontNames) {
        if (decoded.contains(QString::fromUtf8(row.key), Qt::CaseInsensitive))
            return QString::fromUtf8(row.english);
    }
    return decoded;
}

} // namespace pinloft
