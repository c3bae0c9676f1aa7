/*
 * Writes the fixed opening lines of an HTML page to the caller's stream, filling in the title and
 * background colour. The page declares UTF-8 but the stream's encoding is not set here, so the
 * stream must already write UTF-8.
 */
#include "common/htmlheader.h"

#include "common/conversions.h"

namespace pinloft {

void gHTMLHeader(QTextStream &stream, const QString &title, qint64 background)
{
    const QString lines[] = {
        R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)",
        "<HTML>",
        "<HEAD>",
        "    <TITLE>" + title.toHtmlEscaped() + "</TITLE>",
        R"(    <META http-equiv="Content-Type" content="text/html; charset=UTF-8">)",
        R"(    <META name="generater" content="Pinloft Ver. 1.3.4">)",
        "</HEAD>",
        "<BODY>",
        R"(<BODY bgcolor="#)" + gClrItoH(background) + R"(">)",
        R"(<BODY text="#000000" link="#0000ff" alink="#ff00ff" vlink="#ff00ff">)",
        "",
    };
    // The empty last entry leaves a blank line before the content.
    for (const QString &line : lines)
        stream << line << '\n';
}

} // namespace pinloft
