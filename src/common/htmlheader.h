#pragma once
// The head of every exported HTML page, up to and including the BODY start tags.
#include <QString>
#include <QTextStream>

namespace pinloft {

// Writes the page head for the raw title (escaped here; callers pass it unescaped) and the
// background colour integer. The caller writes the content and the closing tags.
void gHTMLHeader(QTextStream &stream, const QString &title, qint64 background);

} // namespace pinloft
