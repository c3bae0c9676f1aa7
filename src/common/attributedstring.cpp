#include "common/attributedstring.h"

#include <QFont>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace pinloft {

namespace {

// QTextFormat compares its properties in the order they were set; rebuilt in key order, equal
// attributes compare equal however they were reached.
QTextCharFormat rebuiltInKeyOrder(const QTextCharFormat &format)
{
    QTextCharFormat canonical;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        canonical.setProperty(it.key(), it.value());
    return canonical;
}

// Long styled text repeats a few formats over millions of runs. The last few are kept with
// their canonical forms: a repeated format costs no rebuilding, and its runs share one
// format, which compares with another copy of itself at once (archiving, journalling).
QTextCharFormat canonicalFormat(const QTextCharFormat &format)
{
    struct Kept {
        QTextCharFormat given;
        QTextCharFormat canonical;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    for (const Kept &k : kept) {
        if (k.given == format)
            return k.canonical;
    }
    Kept &k = kept[next];
    next = (next + 1) % kept.size();
    k.given = format;
    k.canonical = rebuiltInKeyOrder(format);
    return k.canonical;
}

} // namespace

AttributedString::AttributedString(const QString &text, const QTextCharFormat &format)
{
    append(text, format);
}

QTextCharFormat AttributedString::formatAt(qsizetype position) const
{
    qsizetype end = 0;
    for (const Run &run : m_runs) {
        end += run.length;
        if (position < end)
            return position >= 0 ? run.format : QTextCharFormat();
    }
    return QTextCharFormat();
}

void AttributedString::append(const QString &text, const QTextCharFormat &format)
{
    m_text += text;
    appendRun(text.size(), format);
}

void AttributedString::append(const AttributedString &other)
{
    m_text += other.m_text;
    for (const Run &run : other.m_runs)
        appendRun(run.length, run.format);
}

void AttributedString::addAttributes(const QTextCharFormat &format, qsizetype start, qsizetype length)
{
    const qsizetype size = m_text.size();
    if (length <= 0 || start >= size)
        return;
    const qsizetype from = std::max<qsizetype>(start, 0);
    const qsizetype to = length >= size ? size : std::min(start + length, size);
    if (to <= from)
        return;

    const QList<Run> old = std::exchange(m_runs, {});
    qsizetype pos = 0;
    for (const Run &run : old) {
        const qsizetype end = pos + run.length;
        const qsizetype a = std::clamp(from, pos, end);
        const qsizetype b = std::clamp(to, pos, end);
        QTextCharFormat merged = run.format;
        merged.merge(format);
        appendRun(a - pos, run.format);
        appendRun(b - a, merged);
        appendRun(end - b, run.format);
        pos = end;
    }
}

void AttributedString::appendRun(qsizetype length, const QTextCharFormat &format)
{
    if (length <= 0)
        return;
    const QTextCharFormat canonical = canonicalFormat(format);
    if (!m_runs.isEmpty() && m_runs.last().format == canonical)
        m_runs.last().length += length;
    else
        m_runs.append({length, canonical});
}

void setCharFontName(QTextCharFormat &format, const QString &name)
{
    if (!name.isEmpty())
        format.setFontFamilies(QStringList{name});
}

void setCharFontSize(QTextCharFormat &format, double size)
{
    // Qt has no font below one pixel: such sizes leave the document's size in force.
    if (!(size >= 1) || size > std::numeric_limits<int>::max())
        return;
    format.clearProperty(QTextFormat::FontPointSize);
    format.setProperty(QTextFormat::FontPixelSize, int(size));
}

QString charFontName(const QTextCharFormat &format)
{
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty())
            return families.first();
    }
    return format.stringProperty(QTextFormat::FontFamily);
}

double charFontSize(const QTextCharFormat &format, const QFont &defaultFont)
{
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize);
    if (format.hasProperty(QTextFormat::FontPointSize))
        return format.doubleProperty(QTextFormat::FontPointSize);
    return defaultFont.pixelSize() > 0 ? defaultFont.pixelSize() : defaultFont.pointSizeF();
}

AttributedString gAttrStringDuplicate(const AttributedString &p)
{
    return p;
}

QString gAttrStringText(const AttributedString &p)
{
    return p.string();
}

bool gAttrStringCompare(const AttributedString &lhs, const AttributedString &rhs)
{
    return lhs == rhs;
}

namespace {

// The character format with its block's alignment, which is where the document keeps it.
QTextCharFormat withBlockAlignment(QTextCharFormat format, const QTextBlock &block)
{
    format.clearProperty(QTextFormat::BlockAlignment);
    const QTextBlockFormat blockFormat = block.blockFormat();
    if (blockFormat.hasProperty(QTextFormat::BlockAlignment))
        format.setProperty(QTextFormat::BlockAlignment, int(blockFormat.alignment()));
    return format;
}

} // namespace

AttributedString gAttrStringGetPtr(const QTextDocument &area)
{
    AttributedString result;
    for (QTextBlock block = area.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, u'\n');
            result.append(text, withBlockAlignment(fragment.charFormat(), block));
        }
        // The separator before a block carries that block's character format: reading it
        // from there keeps the formats of empty lines through a round trip. It ends this
        // paragraph, so it takes this block's alignment.
        const QTextBlock next = block.next();
        if (next.isValid())
            result.append(QStringLiteral("\n"), withBlockAlignment(next.charFormat(), block));
    }
    return result;
}

void gAttrStringSetPtr(QTextDocument &area, const AttributedString &p)
{
    // Replacing the whole content is no step the user can undo.
    const bool undo = area.isUndoRedoEnabled();
    area.setUndoRedoEnabled(false);
    area.clear();
    QTextCursor cursor(&area);
    cursor.beginEditBlock();
    qsizetype pos = 0;
    for (const AttributedString::Run &run : p.runs()) {
        cursor.insertText(p.string().mid(pos, run.length), run.format);
        pos += run.length;
    }
    // Alignment rides on the characters of the attributed string; the document keeps it on
    // its blocks, taken from each block's first character.
    for (QTextBlock block = area.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat format = p.formatAt(block.position());
        if (!format.hasProperty(QTextFormat::BlockAlignment))
            continue;
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(Qt::Alignment(format.intProperty(QTextFormat::BlockAlignment)));
        cursor.setPosition(block.position());
        cursor.mergeBlockFormat(blockFormat);
    }
    cursor.endEditBlock();
    area.setUndoRedoEnabled(undo);
}

void gAttrStringSetText(QTextDocument &area, const QString &text)
{
    gAttrStringSetPtr(area, gAttrStringGenFromText(text));
}

AttributedString gAttrStringGenFromText(const QString &text)
{
    return AttributedString(text);
}

AttributedString gAttrStringGenWithParam(const QString &text, const QString &fontName, double size,
                                         const QColor &colour, qint64 paragraph, qint64 vertical)
{
    AttributedString p = gAttrStringGenFromText(text);
    return gAttrStringSetWithParam(p, fontName, size, colour, paragraph, vertical);
}

AttributedString &gAttrStringSetWithParam(AttributedString &p, const QString &fontName, double size,
                                          const QColor &colour, qint64 paragraph, qint64 vertical)
{
    QTextCharFormat format;
    if (fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0)
        setCharFontName(format, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    else
        setCharFontName(format, fontName);
    setCharFontSize(format, size);
    format.setFontUnderline(false);
    if (colour.isValid())
        format.setForeground(colour);
    if (paragraph != kDefaultParagraph)
        format.setProperty(AttrLineBreakMode, int(paragraph));
    if (vertical == 1)
        format.setProperty(AttrVerticalForms, true);
    p.addAttributes(format, 0, p.length());
    return p;
}

AttributedString &gAttrStringSetVertical(AttributedString &p)
{
    QTextCharFormat format;
    format.setProperty(AttrVerticalForms, true);
    p.addAttributes(format, 0, p.length());
    return p;
}

AttributedString gAttrStringAddAttr(const AttributedString &p, const AttributedString &q)
{
    AttributedString result = p;
    result.append(q);
    return result;
}

AttributedString &gAttrStringSetBGcolor(AttributedString &p, const NSRange &range, const QColor &colour)
{
    QTextCharFormat format;
    format.setBackground(colour);
    p.addAttributes(format, range.location, range.length);
    return p;
}

} // namespace pinloft
