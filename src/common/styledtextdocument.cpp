/*
 * Converts between a document's character formats and styled runs, with an attributed string as
 * the step between in both directions. Reading reduces each format to the attributes a run holds
 * and merges equal neighbours; writing builds a format from each run and replaces the document's
 * content. The byte form is made from views of the text, without a StyledText in between.
 */
#include "common/styledtextdocument.h"

#include "common/attributedstring.h"
#include "common/conversions.h"

#include <QFont>
#include <QTextDocument>

#include <vector>

namespace pinloft {

namespace {

StyleRun runOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    StyleRun run;
    // DemiBold counts as bold and Medium does not; formatOf writes back only Bold or Normal, so
    // finer weights do not survive a round trip.
    run.bold = format.fontWeight() > QFont::Medium;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.size = charFontSize(format, defaultFont);
    // Text with no foreground of its own is stored as 0, which is black.
    run.colour = format.hasProperty(QTextFormat::ForegroundBrush) ? gClrCtoI(format.foreground().color()) : 0;
    run.font = charFontName(format);
    return run;
}

QTextCharFormat formatOf(const StyleRun &run)
{
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setForeground(gClrItoC(run.colour));
    setCharFontName(format, run.font);
    setCharFontSize(format, run.size);
    return format;
}

// The text is left out, since runs to be joined differ in it. A style field added to StyleRun has
// to be compared here too, or runs differing only in it would be merged.
bool sameStyle(const StyleRun &a, const StyleRun &b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.size == b.size
        && a.colour == b.colour && a.font == b.font;
}

} // namespace

StyledText styledTextFromDocument(const QTextDocument &area)
{
    return styledTextOf(gAttrStringGetPtr(area), area.defaultFont());
}

StyledText styledTextOf(const AttributedString &attributed, const QFont &defaultFont)
{
    StyledText styled;
    qsizetype pos = 0;
    for (const AttributedString::Run &piece : attributed.runs()) {
        StyleRun run = runOf(piece.format, defaultFont);
        run.text = attributed.string().mid(pos, piece.length);
        pos += piece.length;
        if (!styled.runs.isEmpty() && sameStyle(styled.runs.last(), run))
            styled.runs.last().text += run.text;
        else
            styled.runs.append(run);
    }
    return styled;
}

QByteArray gStyleGet(const AttributedString &attributed, const QFont &defaultFont)
{
    std::vector<StyleRunText> runs;
    const QStringView text = attributed.string();
    qsizetype pos = 0;
    for (const AttributedString::Run &piece : attributed.runs()) {
        const StyleRun style = runOf(piece.format, defaultFont);
        // Unlike mid, sliced does not shorten a length that is too long, so the run lengths must
        // not add up to more than the text.
        const QStringView part = text.sliced(pos, piece.length);
        pos += piece.length;
        // Neighbouring runs lie side by side in the text.
        if (!runs.empty() && sameStyle(runs.back().style, style))
            runs.back().text = QStringView(runs.back().text.data(), runs.back().text.size() + part.size());
        else
            runs.push_back({style, part});
    }
    return gStyleGet(runs);
}

void setStyledText(QTextDocument &area, const StyledText &styled)
{
    AttributedString attributed;
    for (const StyleRun &run : styled.runs)
        attributed.append(run.text, formatOf(run));
    gAttrStringSetPtr(area, attributed);
}

QByteArray gStyleGet(const QTextDocument &area)
{
    return gStyleGet(gAttrStringGetPtr(area), area.defaultFont());
}

} // namespace pinloft
