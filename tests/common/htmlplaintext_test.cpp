// The plain text of HTML read in one pass, checked against Qt's own import of the same HTML,
// and where they part on purpose against the text a browser shows.
#include "common/htmlplaintext.h"

#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

QString qtPlainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

QString plainText(const QString &html)
{
    return htmlPlainText(html, html.size() + 16).value_or(QStringLiteral("(too long)"));
}

} // namespace

TEST(HtmlPlainText, GivesQtsTextForOrdinaryHtml)
{
    const char *const cases[] = {
        // White space, and where it is kept.
        "plain",
        "a  b \t c\nd",
        "  lead and trail  ",
        "<p>one </p><p> two</p>",
        "<b>a</b> <i>b</i>",
        "a <b> b</b>",
        "<p>x<b> <i>y</i></b></p>",
        "<pre>a  b\n  c\n</pre>",
        "<pre>\n\na\n\n</pre>",
        "<pre>a\r\nb</pre>",
        "x<pre>a</pre>y",
        "<p style=\"white-space:pre\">a  b</p>",
        "<p style=\"white-space: pre-wrap\">a  b\nc</p>",
        "<p style=\"white-space:pre-line\">a  b\nc</p>",
        "a<span style=\"white-space:pre\">  </span>b",
        // Blocks and lines.
        "<p>one</p><p>two</p>",
        "x<p>one</p>y",
        "<div>a</div><div>b</div>",
        "<div><b>a</b></div>b",
        "<div>a<br></div>b",
        "<p>a</p>\n<p>b</p>",
        "<p>a</p>\n\n<p>b</p>\n",
        "<p>x</p>\ny",
        "<p>a</p>  <b>y</b>",
        "<p>a</p>x<b>y</b>",
        "<p>x</p><p></p>",
        "<p></p><p>x</p>",
        "<p>x</p><p></p><p>y</p>",
        "<p>a<p>b",
        "<h1>Title</h1>body",
        "x<blockquote><p>q</p></blockquote>y",
        "<center>c</center>d",
        "<dl><dt>t</dt><dd>d</dd></dl>",
        "<div>\n  <p>a</p>\n</div>",
        "<P>up</P><BR>x",
        "a<br>b<br>",
        "a <br> b",
        "<br>a",
        "<p>a<br></p><p>b</p>",
        "a<hr>b",
        "a<hr><p>b</p>",
        "<img src=\"x.png\">a",
        "a<img src=x><p>b</p>",
        // Lists and tables.
        "x<ul><li>a</li><li>b</li></ul>y",
        "<ol><li>a<li>b</ol>",
        "<ul>\n  <li>a</li>\n  <li>b</li>\n</ul>",
        "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>",
        "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
        "x<table><tr><td>a</td><td>b</td></tr></table>y",
        "<p>x</p><table><tr><td>a</td></tr></table><p>y</p>",
        "<table>\n  <tr>\n    <th>h</th>\n    <td></td>\n  </tr>\n</table>\nz",
        "<table><caption>cap</caption><tr><td><p>a</p><p>b</p></td></tr></table>",
        "<table><tr><td>a<table><tr><td>n</td></tr></table></td><td>b</td></tr></table>",
        "<td>a</td><td>b</td>",
        "<table></table>x",
        // References, comments, what is not shown, and HTML as browsers copy it.
        "&amp; &lt; &gt; &quot; &apos; &nbsp; &#65; &#x42; &copy; &eacute;&Omega;&omega;&hellip;&euro;",
        "&bogus; &amp &AMP;&Amp; a&b c &#150; &#x9f; &#65 x&amp",
        "a<!-- hid -->b<!-- <p>x</p> -->c",
        "<p>a<!-- c -->  b</p>",
        "<html><head><title>T</title><style>p { color: red }</style></head><body>b</body></html>",
        "<meta charset=\"utf-8\"><span>x</span>",
        "<!DOCTYPE html><html>x</html>",
        "x<style>p { }</style>y",
        "<html><body>\n<!--StartFragment--><span>a</span><!--EndFragment-->\n</body></html>",
        "<p title=\"a>b\">x</p><p title='y'>y</p>",
        "a < b",
        "a<b",
        "a>b",
        "<unknown>x</unknown>y",
        "<p>Hello <b>world</b></p><p>二行目</p>",
        // Qt's own rich text, as another Qt program copies it.
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n</style></head><body>\n"
        "<p style=\"margin:0px;\">a  b</p>\n<p style=\"margin:0px;\"><span style=\" font-weight:700;\">c</span></p>"
        "</body></html>",
    };
    for (const char *html : cases) {
        SCOPED_TRACE(html);
        const QString source = QString::fromUtf8(html);
        EXPECT_EQ(plainText(source), qtPlainText(source));
    }
}

// Where Qt's import loses or splits text that a browser shows, the text is the browser's.
TEST(HtmlPlainText, KeepsWhatQtsImportLoses)
{
    const struct {
        const char *html;
        const char16_t *text;
    } cases[] = {
        {"x<script>if (a<b) c</script>y", u"xy"},          // Qt reads the script's "<b" as a tag and loses y
        {"<head><title>t</title></head>x", u"x"},          // Qt loses what follows the head
        {"a\u3000\u3000b&ensp;c", u"a\u3000\u3000b\u2002c"}, // wide spaces are text, not HTML's white space
        {"&#0;&#xD800;&#1114112;", u"\ufffd\ufffd\ufffd"},  // references to no character
        {"<p>a</p><b>x<i>y</i></b>", u"a\nxy"},            // Qt breaks the line inside the inline text
        {"<div>a</div>b", u"a\nb"},                        // Qt joins the lines
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(plainText(QString::fromUtf8(c.html)), QString::fromUtf16(c.text));
    }
}

// Script, style and title end only at their own end tag, written in any letter case; of a page
// copied from a browser only the part it marks as chosen is taken.
TEST(HtmlPlainText, EndsHiddenTextAtItsEndTagAndTakesOnlyTheChosenFragment)
{
    const struct {
        const char *html;
        const char16_t *text;
    } cases[] = {
        {"x<SCRIPT>if (a<b) c</SCRIPT>y", u"xy"},
        {"x<Style>p { }</sTyLe>y", u"xy"},
        {"<TITLE>t</Title>x", u"x"},
        {"x<script>a</scripts>b</script >y", u"xy"}, // a longer name is no end tag
        {"x<style>a</style\nb>y", u"xy"},
        {"before<!--StartFragment--><b>chosen</b><!--EndFragment-->after", u"chosen"},
        {"<!--EndFragment-->before<!--StartFragment-->chosen<!--EndFragment-->after", u"chosen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(plainText(QString::fromUtf8(c.html)), QString::fromUtf16(c.text));
    }
}

TEST(HtmlPlainText, StopsPastTheLimit)
{
    const QString html = QStringLiteral("<p>abc</p><p>def</p>"); // "abc\ndef"
    EXPECT_EQ(htmlPlainText(html, 7), QStringLiteral("abc\ndef"));
    EXPECT_EQ(htmlPlainText(html, 6), std::nullopt);
    // Collapsed white space and markup do not count.
    EXPECT_EQ(htmlPlainText(QStringLiteral("<b>a</b>      <i>b</i>"), 3), QStringLiteral("a b"));
}

// A page of a span per character, and deep nesting with end tags of nothing open: each in one
// pass (Qt's import takes minutes on the first at this size).
TEST(HtmlPlainText, ManyElements)
{
    constexpr int kCount = 300000;
    QString spans, expected;
    for (int i = 0; i < kCount; ++i) {
        const QChar c = QChar(u'a' + i % 26);
        spans += QStringLiteral("<span style=\"color:#123\">") + c + QStringLiteral("</span>");
        expected += c;
    }
    EXPECT_EQ(htmlPlainText(spans, kCount), expected);

    const QString nested = QStringLiteral("<b>x").repeated(kCount) + QStringLiteral("</q>").repeated(kCount)
                           + QStringLiteral("<p>y");
    EXPECT_EQ(htmlPlainText(nested, 2 * kCount), QString(kCount, u'x') + QStringLiteral("\ny"));

    // Paragraphs opened and closed over many inline elements left open in a block.
    const QString paragraphs = QStringLiteral("<p>a<div>") + QStringLiteral("<i>").repeated(kCount)
                               + QStringLiteral("<p>b</p>").repeated(kCount / 10);
    EXPECT_EQ(htmlPlainText(paragraphs, 4 * kCount)->count(u'b'), kCount / 10);
}
