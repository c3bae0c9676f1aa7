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
    if (other.m_runs.isEmpty())
        return;
    // The other's runs are merged and canonical already: only the first may join the last.
    auto run = other.m_runs.cbegin();
    if (!m_runs.isEmpty() && m_runs.last().format == run->format)
        m_runs.last().length += (run++)->length;
    m_runs.append(QList<Run>(run, other.m_runs.cend()));
}

void AttributedString::append(const AttributedString &other, qsizetype from, qsizetype length)
{
    from = std::clamp<qsizetype>(from, 0, other.m_text.size());
    const qsizetype to = from + std::clamp<qsizetype>(length, 0, other.m_text.size() - from);
    if (from == to)
        return;
    m_text.append(QStringView(other.m_text).sliced(from, to - from));
    // The runs are cut at the ends only: inside, they already differ from their neighbours.
    bool first = true;
    qsizetype start = 0;
    for (const Run &run : other.m_runs) {
        const qsizetype end = start + run.length;
        if (end > from) {
            const qsizetype part = std::min(end, to) - std::max(start, from);
            if (std::exchange(first, false) && !m_runs.isEmpty() && m_runs.last().format == run.format)
                m_runs.last().length += part;
            else
                m_runs.append({part, run.format});
        }
        if (end >= to)
            break;
        start = end;
    }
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

namespace {

// The alignment a character reads with inside its block.
QTextCharFormat blockAlignmentOf(const QTextBlock &block)
{
    return withBlockAlignment(QTextCharFormat(), block);
}

// The characters [from, to) of one block as the attributed string reads them, paragraph end
// included when it lies in the range.
void appendBlockRange(AttributedString &result, const QTextBlock &block, qsizetype from, qsizetype to)
{
    const qsizetype start = block.position();
    const qsizetype separator = start + block.length() - 1;
    if (from <= start) {
        // From the block's start its fragments are read in order, up to the range's end.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const qsizetype at = fragment.position();
            if (at >= to)
                break;
            QString text = fragment.text().left(to - at);
            text.replace(QChar::LineSeparator, u'\n');
            result.append(text, withBlockAlignment(fragment.charFormat(), block));
        }
    } else if (from < separator) {
        // A range that starts inside a long paragraph is read character by character, so a
        // small range costs little however long the paragraph is.
        QTextCursor cursor(block);
        const qsizetype last = std::min(to, separator);
        for (qsizetype at = from; at < last; ++at) {
            cursor.setPosition(int(at));
            cursor.setPosition(int(at + 1), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            if (text == QString(QChar::LineSeparator))
                text = QStringLiteral("\n");
            result.append(text, withBlockAlignment(cursor.charFormat(), block));
        }
    }
    // The separator before a block carries that block's character format: reading it from
    // there keeps the formats of empty lines through a round trip. It ends this paragraph, so
    // it takes this block's alignment.
    const QTextBlock next = block.next();
    if (next.isValid() && separator >= from && separator < to)
        result.append(QStringLiteral("\n"), withBlockAlignment(next.charFormat(), block));
}

// Sets or clears the block's alignment as the character format says.
void alignBlockAs(QTextCursor &cursor, const QTextBlock &block, const QTextCharFormat &format)
{
    QTextBlockFormat blockFormat = block.blockFormat();
    const bool aligned = format.hasProperty(QTextFormat::BlockAlignment);
    if (aligned == blockFormat.hasProperty(QTextFormat::BlockAlignment)
        && (!aligned || int(blockFormat.alignment()) == format.intProperty(QTextFormat::BlockAlignment)))
        return;
    if (aligned)
        blockFormat.setAlignment(Qt::Alignment(format.intProperty(QTextFormat::BlockAlignment)));
    else
        blockFormat.clearProperty(QTextFormat::BlockAlignment);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(blockFormat);
}

} // namespace

AttributedString gAttrStringGetRange(const QTextDocument &area, qsizetype from, qsizetype to)
{
    const qsizetype end = area.characterCount() - 1;
    from = std::clamp<qsizetype>(from, 0, end);
    to = std::clamp<qsizetype>(to, from, end);
    AttributedString result;
    for (QTextBlock block = area.findBlock(int(from)); block.isValid() && block.position() < to; block = block.next())
        appendBlockRange(result, block, from, to);
    return result;
}

AttributedString gAttrStringGetPtr(const QTextDocument &area)
{
    return gAttrStringGetRange(area, 0, area.characterCount() - 1);
}

void gAttrStringReplaceRange(QTextDocument &area, qsizetype from, qsizetype length, const AttributedString &p)
{
    const qsizetype end = area.characterCount() - 1;
    from = std::clamp<qsizetype>(from, 0, end);
    length = std::clamp<qsizetype>(length, 0, end - from);
    // The text after the range keeps its paragraph's alignment.
    const QTextCharFormat tailAlignment = blockAlignmentOf(area.findBlock(int(from + length)));

    QTextCursor cursor(&area);
    cursor.beginEditBlock();
    cursor.setPosition(int(from));
    cursor.setPosition(int(from + length), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    qsizetype pos = 0;
    for (const AttributedString::Run &run : p.runs()) {
        cursor.insertText(p.string().mid(pos, run.length), run.format);
        pos += run.length;
    }
    // Alignment rides on the characters of the attributed string; the document keeps it on
    // its blocks, taken from each block's first character.
    const qsizetype insertedEnd = from + p.length();
    qsizetype runIndex = 0, runStart = 0;
    for (QTextBlock block = area.findBlock(int(from)); block.isValid() && block.position() <= insertedEnd;
         block = block.next()) {
        const qsizetype first = block.position();
        if (first < from)
            continue;
        if (first == insertedEnd) {
            alignBlockAs(cursor, block, tailAlignment);
            break;
        }
        while (runStart + p.runs()[runIndex].length <= first - from)
            runStart += p.runs()[runIndex++].length;
        alignBlockAs(cursor, block, p.runs()[runIndex].format);
    }
    cursor.endEditBlock();
}

void gAttrStringSetPtr(QTextDocument &area, const AttributedString &p)
{
    // Replacing the whole content is no step the user can undo.
    const bool undo = area.isUndoRedoEnabled();
    area.setUndoRedoEnabled(false);
    area.clear();
    gAttrStringReplaceRange(area, 0, 0, p);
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
