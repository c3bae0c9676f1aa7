#pragma once
// The leading decimal number of stored text, as the older readers and the table reader find
// it: blanks and tabs skipped, an optional sign, digits with at most one decimal point.
#include <QByteArray>

namespace pinloft {

struct NumberSpan {
    qsizetype start = 0; // where the sign or the first digit is
    qsizetype end = 0;   // just after the last character of the number
    bool found = false;  // a digit stands before or after the point
};

// withExponent: an exponent ("e", optional sign, digits) joins the number when it has digits.
NumberSpan gScanNumber(const QByteArray &text, bool withExponent);

} // namespace pinloft
