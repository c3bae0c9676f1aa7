/*
 * Checks the opening lines of an HTML page that gHTMLHeader writes to a stream from a title and a
 * background colour.
 */
#include "common/htmlheader.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

QStringList header(const QString &title, qint64 background)
{
    QString text;
    QTextStream stream(&text);
    gHTMLHeader(stream, title, background);
    stream.flush();
    // The text ends with a line end, so eleven lines split into twelve items, the last one empty.
    return text.split('\n');
}

} // namespace

TEST(HtmlHeader, WritesTheElevenLines)
{
    const QStringList lines = header("日本語の題", 0x808080);
    const QStringList expected{
        R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)",
        "<HTML>",
        "<HEAD>",
        "    <TITLE>日本語の題</TITLE>",
        R"(    <META http-equiv="Content-Type" content="text/html; charset=UTF-8">)",
        R"(    <META name="generater" content="Pinloft Ver. 1.3.4">)",
        "</HEAD>",
        "<BODY>",
        R"(<BODY bgcolor="#808080">)",
        R"(<BODY text="#000000" link="#0000ff" alink="#ff00ff" vlink="#ff00ff">)",
        "",
        "", // after the last line end
    };
    EXPECT_EQ(lines, expected);
}

TEST(HtmlHeader, TitleAndColourEdges)
{
    // Item 3 is the title line and item 8 the background. The colour has six hex digits in
    // capitals, padded with zeros: 0 becomes #000000.
    EXPECT_EQ(header("", 0)[3], "    <TITLE></TITLE>");
    EXPECT_EQ(header("", 0)[8], R"(<BODY bgcolor="#000000">)");
    EXPECT_EQ(header("", 0xFFFFFF)[8], R"(<BODY bgcolor="#FFFFFF">)");
    // The title is text, never markup.
    EXPECT_EQ(header(R"(A & B <script>"x")", 0)[3],
              "    <TITLE>A &amp; B &lt;script&gt;&quot;x&quot;</TITLE>");
}
