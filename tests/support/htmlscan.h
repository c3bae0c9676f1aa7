#pragma once
// A small HTML tokenizer for tests: the tags of a page as a browser's tokenizer reads them
// (names lower-cased, attributes with quoted or bare values, entities left as written), so a
// test can look for script elements, event-handler attributes and link targets.
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace pinloft::test {

struct HtmlTag {
    QString name; // "a", "/a", "img", ...
    QMap<QString, QString> attributes;
};

inline QString htmlUnescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

inline QList<HtmlTag> htmlTags(const QString &html)
{
    QList<HtmlTag> tags;
    qsizetype i = 0;
    const qsizetype n = html.size();
    auto space = [&](qsizetype k) { return k < n && html[k].isSpace(); };
    while (i < n) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        ++i;
        if (i < n && html[i] == u'!') { // doctype or comment
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // A "<" not followed by a letter or "/" is text to a browser.
        if (i >= n || !(html[i].isLetter() || html[i] == u'/'))
            continue;
        HtmlTag tag;
        while (i < n && !space(i) && html[i] != u'>')
            tag.name += html[i++].toLower();
        while (i < n && html[i] != u'>') {
            while (space(i) || (i < n && html[i] == u'/'))
                ++i;
            QString name;
            while (i < n && !space(i) && html[i] != u'>' && html[i] != u'=')
                name += html[i++].toLower();
            while (space(i))
                ++i;
            QString value;
            if (i < n && html[i] == u'=') {
                ++i;
                while (space(i))
                    ++i;
                if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                    const QChar quote = html[i++];
                    const qsizetype end = html.indexOf(quote, i);
                    value = html.mid(i, (end < 0 ? n : end) - i);
                    i = end < 0 ? n : end + 1;
                } else {
                    while (i < n && !space(i) && html[i] != u'>')
                        value += html[i++];
                }
            }
            if (!name.isEmpty())
                tag.attributes.insert(name, htmlUnescape(value));
        }
        ++i;
        tags.append(tag);
    }
    return tags;
}

inline QString readUtf8(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace pinloft::test
