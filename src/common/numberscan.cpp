/*
 * Moves one index forward over the text and notes where the number starts and ends, converting
 * nothing.
 */
#include "common/numberscan.h"

namespace pinloft {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

NumberSpan gScanNumber(const QByteArray &text, bool withExponent)
{
    NumberSpan span;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    span.start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    // Digits may stand on either side of the point: "5." and ".5" both count, while "-." is not
    // found although its end still lies past the point.
    span.found = i > digitsFrom;
    if (i < text.size() && text[i] == '.') {
        const qsizetype fractionFrom = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        span.found = span.found || i > fractionFrom;
    }
    if (span.found && withExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is tried on a second index, so "12e+" ends at 2, before the "e", and
        // "12e+3" at 5.
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        const qsizetype exponentFrom = j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        if (j > exponentFrom)
            i = j;
    }
    span.end = i;
    return span;
}

} // namespace pinloft
