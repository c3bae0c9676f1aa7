#include "common/legacystyle.h"

#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/conversions.h"
#include "common/japanese/macjapanese.h"
#include "common/textencoding.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

// The font list lives in a resource of the core library; a static library needs it pulled in.
static void initLegacyStyleResource()
{
    Q_INIT_RESOURCE(legacystyle);
}

namespace pinloft {

namespace {

constexpr qsizetype kRecordSize = 20;

// A list of some thousand fonts is a few hundred kilobytes.
constexpr qint64 kMaxFontList = qint64(4) << 20;

// The list's bytes: the program's own list from its resources, any other only when it is a
// plain file of a list's size.
std::optional<QByteArray> readList(const QString &path)
{
    if (path.startsWith(u':')) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    regularfile::Result file = regularfile::read(path, kMaxFontList);
    if (!file.ok())
        return std::nullopt;
    return std::move(file.bytes);
}

qint64 field(const QByteArray &style, qsizetype at, qsizetype width)
{
    return gBinToInt(style.mid(at, width), 0);
}

// The decimal value of the text's start, truncated toward zero; 0 when it holds no number.
qint64 leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? qint64(match.captured(0).trimmed().toDouble()) : 0;
}

} // namespace

const QString TextAreaLegacyStyle::kFontListPath = QStringLiteral(":/data/fontID.txt");

void TextAreaLegacyStyle::LoadList(const QString &path)
{
    static const bool resourceReady = (initLegacyStyleResource(), true);
    Q_UNUSED(resourceReady);
    const std::optional<QByteArray> list = readList(path);
    if (!list) {
        gCautionDlg1(nullptr, QStringLiteral("fontIDリストが見つかりませんでした。"),
                     QStringLiteral("systemをフォント名として使います。"));
        return;
    }
    // Names were Shift-JIS in the original lists; a list written as UTF-8 reads as well.
    const QByteArray &bytes = *list;
    const QString content = gIsUTF8(bytes) ? QString::fromUtf8(bytes) : decodeMacJapanese(bytes);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : content.split(lineEnd)) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        fontID.append(leadingNumber(fields[0]));
        fontNam.append(fields.size() > 1 ? fields[1] : QString());
    }
}

QString TextAreaLegacyStyle::GetFontName(qint64 number) const
{
    const qsizetype at = fontID.indexOf(number);
    if (at >= 0 && at < fontNam.size())
        return fontNam[at];
    return gAppSettings().gPrefS[prefS::DefaultFont];
}

LegacyStyledText TextAreaLegacyStyle::SetLegacyStyledText(const QByteArray &text, const QByteArray &style) const
{
    LegacyStyledText result;
    if (text.isEmpty())
        return result;
    MacJapaneseDecodeInfo info;
    result.text = decodeMacJapanese(text, &info);
    if (style.size() < 2)
        return result;

    // Only whole records count; offsets are clamped into the text and never go backwards, so
    // runs neither overlap nor reach past the end.
    const qsizetype count = std::min<qsizetype>(field(style, 0, 2), (style.size() - 2) / kRecordSize);
    QList<qsizetype> starts;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype start = qsizetype(std::min<qint64>(field(style, 2 + kRecordSize * k, 4), text.size()));
        starts.append(starts.isEmpty() ? start : std::max(start, starts.last()));
    }
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype b = 2 + kRecordSize * k;
        const qsizetype end = k + 1 < count ? starts[k + 1] : text.size();
        // A run boundary inside a double-byte character leaves the character to the run
        // that holds its first byte.
        const qsizetype from = info.unitAtByte[starts[k]];
        const qsizetype to = info.unitAtByte[end];
        if (to <= from)
            continue;
        const qint64 face = field(style, b + 10, 2);
        LegacyStyleRun run;
        run.offset = from;
        run.length = to - from;
        run.fontName = GetFontName(field(style, b + 8, 2));
        run.size = field(style, b + 12, 2);
        run.bold = gChkOnOff(face, 8);
        run.italic = gChkOnOff(face, 9);
        run.underline = gChkOnOff(face, 10);
        // The high byte of each 16-bit colour component.
        run.colour = field(style, b + 14, 1) * 65536 + field(style, b + 16, 1) * 256 + field(style, b + 18, 1);
        result.runs.append(run);
    }
    return result;
}

StyledText styledFromLegacy(const LegacyStyledText &legacy, double plainSize)
{
    StyledText styled;
    qsizetype at = 0;
    const auto plain = [&](qsizetype to) {
        if (to > at)
            styled.runs.append(StyleRun{false, false, false, plainSize, 0, QString(), legacy.text.mid(at, to - at)});
    };
    for (const LegacyStyleRun &run : legacy.runs) {
        plain(run.offset);
        styled.runs.append(StyleRun{run.bold, run.italic, run.underline, double(run.size), run.colour, run.fontName,
                                    legacy.text.mid(run.offset, run.length)});
        at = run.offset + run.length;
    }
    plain(legacy.text.size());
    return styled;
}

} // namespace pinloft
