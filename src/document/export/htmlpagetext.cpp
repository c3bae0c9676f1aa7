// The texts of the page export: a card's text as HTML (plain, or with its character styles),
// a linked table file as an HTML table, and the linked text page of the image-map mode.
#include "document/export/htmlpage.h"

#include "common/attributedstring.h"
#include "common/conversions.h"
#include "common/htmlheader.h"
#include "document/draw/drawtext.h"
#include "document/export/htmlsafe.h"

#include <QFileInfo>

namespace pinloft {

namespace {

// The HTML size "1" to "7" of a point size.
QString htmlFontSize(double points)
{
    // The limits are exclusive: 30 points gives "6", 30.5 gives "7", 12 gives "3". Zero, the value
    // before a run has set a font, gives "1".
    if (points > 30)
        return QStringLiteral("7");
    if (points > 21)
        return QStringLiteral("6");
    if (points > 16)
        return QStringLiteral("5");
    if (points > 13)
        return QStringLiteral("4");
    if (points > 11)
        return QStringLiteral("3");
    if (points > 9)
        return QStringLiteral("2");
    return QStringLiteral("1");
}

// A style digit of the flags is on only when it is exactly 1.
struct StyleDigits {
    bool face, size, colour, bold, italic, underline;
    // Each decimal digit is cut out by remainder and division. 110100 turns on face, size and
    // bold; 200000 turns on nothing, as its first digit is 2.
    explicit StyleDigits(qint64 v)
        : face(v / 100000 == 1), size((v % 100000) / 10000 == 1), colour((v % 10000) / 1000 == 1),
          bold((v % 1000) / 100 == 1), italic((v % 100) / 10 == 1), underline(v % 10 == 1)
    {
    }
};

} // namespace

QString HTMLexport::GetTextString(qint64 n, const QString &kind, bool styled, qint64 flags) const
{
    if (styled)
        return GetTextStringStyl(n, flags);
    const ItemRecord &item = record(n);
    const QString text = item.item.value_or(QString());
    // These cards show their path first, then an empty line, then their text.
    if (kind == QLatin1String("child") || kind == QLatin1String("binder"))
        return htmlLines(item.path.value_or(QString()) + QStringLiteral("\n\n") + text);
    if (kind == QLatin1String("webFile") || kind == QLatin1String("mailFile"))
        return htmlAddressLink(text);
    if (kind == QLatin1String("textFile"))
        return htmlLines(text);
    // The stored styled text is preferred for its characters; only without it is the card's plain
    // item string converted.
    const std::optional<AttributedString> stored = decodeItemA(item);
    return htmlLines(stored ? gAttrStringText(*stored) : textOfItemString(text));
}

QString HTMLexport::GetTextStringStyl(qint64 n, qint64 flags) const
{
    const std::optional<AttributedString> stored = decodeItemA(record(n));
    // Passing styled as false matters: with true the two methods would call each other without
    // end.
    if (!stored) // a card without styled text still has its text
        return GetTextString(n, QStringLiteral("text"), false, 0);
    const StyleDigits on(flags);
    // A run without a font or colour of its own keeps the previous run's.
    QString face;
    double points = 0;
    bool bold = false, italic = false;
    QColor colour(Qt::black);
    QString result;
    qsizetype start = 0;
    for (const AttributedString::Run &run : stored->runs()) {
        const QTextCharFormat &f = run.format;
        // One of these properties is enough to take over name, size, weight and slant together; a
        // run with none of them keeps all four.
        if (f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontPixelSize) ||
            f.hasProperty(QTextFormat::FontPointSize)) {
            face = charFontName(f);
            points = charFontSize(f, QFont());
            bold = f.fontWeight() >= QFont::Bold;
            italic = f.fontItalic();
        }
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            colour = f.foreground().color();
        // Unlike font and colour, underlining is read afresh from each run and not carried over.
        const bool underlined = f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
        const bool b = bold && on.bold, i = italic && on.italic, u = underlined && on.underline;
        const bool font = on.face || on.size || on.colour;
        // Tags open in the order B, I, U, FONT and close in reverse, so they nest properly. Each
        // run closes its own, so no style reaches into the next.
        if (b)
            result += QStringLiteral("<B>");
        if (i)
            result += QStringLiteral("<I>");
        if (u)
            result += QStringLiteral("<U>");
        if (font) {
            result += QStringLiteral("<FONT");
            if (on.size)
                result += QStringLiteral(" size=\"") + htmlFontSize(points) + u'"';
            if (on.face)
                result += QStringLiteral(" face=\"") + htmlText(face) + u'"';
            if (on.colour)
                result += QStringLiteral(" color=\"#") + gClrCtoH(colour) + u'"';
            result += u'>';
        }
        // Runs carry only a length, so start adds up the earlier ones: runs of 3 and 5 characters
        // take mid(0, 3) and mid(3, 5).
        result += htmlLines(stored->string().mid(start, run.length));
        if (font)
            result += QStringLiteral("</FONT>");
        if (u)
            result += QStringLiteral("</U>");
        if (i)
            result += QStringLiteral("</I>");
        if (b)
            result += QStringLiteral("</B>");
        start += run.length;
    }
    return result;
}

QString HTMLexport::GetTbloString(qint64 n)
{
    const QString path = record(n).path.value_or(QString());
    // A card without a path, or whose file is gone or is a folder, gives an empty string and no
    // caution.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const TableFileHtml &reader = installedTableFileHtml();
    // The reader's cautions join the export's result and so reach the user with the others;
    // without an installed reader the string is empty.
    return reader ? reader(path, [this](const QString &message, const QString &explanation) {
        CautionDlgTimer({message, explanation});
    }) : QString();
}

void HTMLexport::PutTextFile(const QDir &scratch)
{
    QString page;
    QTextStream out(&page);
    gHTMLHeader(out, m_job.pTitle, m_job.pBgclr);
    // Numbers are not closed up: with a picture as card 2, the anchors are 1 and 3, as the map
    // expects. On cancelling the page is cut short, but ExportPage then gives up the export.
    for (qint64 n = 1; n <= itemCount() && !cancelled(); ++n) {
        const QString kind = record(n).kind.value_or(QString());
        if (!isHtmlTextKind(kind))
            continue;
        out << "<A name=\"" << n << "\">#" << n << "</A><BR>\n";
        out << "<BR>\n";
        // The text page is always plain; the style digits are not applied here.
        out << GetTextString(n, kind, false, 0) << "<BR>\n";
        out << "<BR><HR>\n";
        out << "\n";
    }
    out << "<BR>\n";
    // Both pages lie in the same folder, so the bare file name is enough for the way back.
    out << "<A href=\"" << htmlText(htmlFileLink(QFileInfo(m_job.pHTML).fileName())) << "\">戻る</A>\n";
    out << "\n</BODY>\n</HTML>\n";
    out.flush();
    // writeText has set m_failed as well, so the page is not put in place without its text page.
    // Export may add the same caution again; showHtmlCautions shows it once.
    if (!writeText(scratch, QStringLiteral("t") + m_job.pFname + QStringLiteral(".html"), page))
        CautionDlgTimer(cautionOutputFile());
}

} // namespace pinloft
