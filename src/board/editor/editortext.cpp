/*
 * Moves a card's text between its stored forms and text documents. Loading sets the document's
 * default font first, then puts in either the styled text or, for plain editing, the bare
 * characters with one format over them all. Reading a text back as the editor would hold it runs
 * through that same loading with a scratch document, so both go through the same conversions. The
 * remaining functions fill in missing fonts for other readers and convert undo values.
 */
#include "board/editor/editortext.h"

#include "common/styledtext.h"
#include "common/styledtextdocument.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawtext.h"
#include "document/draw/fontface.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace pinloft {

namespace {

// An empty name or "System" leaves Qt's default family. The size is kept within 1 to 4096, since
// Qt refuses a pixel size of 0 or less: 0 becomes 1 and 5000 becomes 4096.
QFont documentFont(const EditorTextStyle &style)
{
    QFont font;
    if (!style.fontName.isEmpty() && style.fontName != QLatin1String("System"))
        setFontName(font, style.fontName);
    font.setPixelSize(int(std::clamp<qint64>(style.fontSize, 1, 4096)));
    return font;
}

} // namespace

AttributedString cardStyledText(const ItemRecord &card)
{
    // An itemA that yields no text falls through to the next form instead of leaving the card
    // empty.
    if (std::optional<AttributedString> text = decodeItemA(card))
        return *text;
    if (card.style() && !card.style()->isEmpty()) {
        // The style string is applied to a document, so a scratch one is filled and read back as
        // styled text.
        QTextDocument scratch;
        setStyledText(scratch, gStyleSet(*card.style()));
        return gAttrStringGetPtr(scratch);
    }
    return AttributedString(card.item.value_or(QString()));
}

void loadEditorText(QTextDocument &document, const AttributedString &text, const EditorTextStyle &style)
{
    if (style.rich) {
        setEditorText(document, text, style);
        return;
    }
    document.setDefaultFont(documentFont(style));
    gAttrStringSetText(document, text.string());
    QTextCharFormat format;
    if (!style.fontName.isEmpty())
        setCharFontName(format, style.fontName);
    setCharFontSize(format, double(style.fontSize));
    // The selection spans the whole document, so every paragraph gets the format, not just the one
    // the cursor starts in.
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
}

void setEditorText(QTextDocument &document, const AttributedString &text, const EditorTextStyle &style)
{
    document.setDefaultFont(documentFont(style));
    gAttrStringSetPtr(document, text);
}

AttributedString editorFormOf(const AttributedString &text, const EditorTextStyle &style)
{
    QTextDocument scratch;
    loadEditorText(scratch, text, style);
    return gAttrStringGetPtr(scratch);
}

AttributedString withDrawnAttributes(const AttributedString &text, const EditorTextStyle &style)
{
    const bool named = !style.fontName.isEmpty() && style.fontName != QLatin1String("System");
    AttributedString drawn;
    qsizetype at = 0;
    // Runs carry only their lengths, so at sums those passed: runs of 3 and 2 characters take the
    // text from 0 and from 3.
    for (const AttributedString::Run &run : text.runs()) {
        QTextCharFormat f = run.format;
        if (named && charFontName(f).isEmpty())
            setCharFontName(f, style.fontName);
        // A size counts as given in pixels or in points; testing one alone would overwrite the
        // other.
        if (!f.hasProperty(QTextFormat::FontPixelSize) && !f.hasProperty(QTextFormat::FontPointSize))
            setCharFontSize(f, double(std::clamp<qint64>(style.fontSize, 1, 4096)));
        drawn.append(text.string().mid(at, run.length), f);
        at += run.length;
    }
    return drawn;
}

// An archive that is present but has no bytes stays a data value; only an absent one becomes null.
PlistValue styledValue(const std::optional<QByteArray> &archive)
{
    return archive ? PlistValue(*archive) : PlistValue();
}

// An archive that cannot be decoded gives an empty text too, so callers can't tell the two apart.
AttributedString archivedText(const QByteArray &archive)
{
    std::optional<ArchivedText> text = DecodeNSData(archive, 0);
    return text ? text->decoded : AttributedString();
}

} // namespace pinloft
