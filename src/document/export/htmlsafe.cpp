/*
 * Turns document text, file paths and addresses into strings that can stand in an exported page.
 * The line and address functions both rely on htmlText for escaping, and htmlAddressLink asks
 * htmlLinkAllowed before it writes a link.
 */
#include "document/export/htmlsafe.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace pinloft {

QString htmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString htmlLines(const QString &text)
{
    QString unified = text;
    // CR LF is replaced first: with lone CRs handled before it, one CR LF would become two line
    // ends and show as two breaks.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    QStringList lines = unified.split(u'\n');
    // Escaped before the join, so the break tags put between the lines are not escaped with them.
    for (QString &line : lines)
        line = htmlText(line);
    return lines.join(QLatin1String("<BR>"));
}

QString htmlFileLink(const QString &relativePath)
{
    QStringList segments = relativePath.split(u'/');
    // Encoded one segment at a time because toPercentEncoding would turn a slash into %2F.
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(u'/');
}

bool htmlLinkAllowed(const QString &address)
{
    const QString trimmed = address.trimmed();
    for (const QChar c : trimmed) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    static const QRegularExpression allowed(QStringLiteral("^(https?://[^/?#\\s]+|mailto:[^\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return allowed.match(trimmed).hasMatch();
}

QString htmlAddressLink(const QString &address)
{
    if (!htmlLinkAllowed(address))
        return htmlText(address);
    const QString shown = htmlText(address);
    // The target is trimmed as it was for the check, while the shown text keeps its outer spaces.
    return QStringLiteral("<A href=\"") + htmlText(address.trimmed()) + QStringLiteral("\">") + shown +
           QStringLiteral("</A>");
}

} // namespace pinloft
