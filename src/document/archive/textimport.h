#pragma once
// Cutting a plain text into the paragraphs of a text import: one card per empty line, the
// cards cascading down and to the right from (100, 100) by 10 pixels.
#include <QList>
#include <QString>
#include <QStringList>

namespace pinloft {

struct ImportCard {
    QString text; // the paragraph's lines, each followed by the line end
    qint64 x = 0;
    qint64 y = 0;
    friend bool operator==(const ImportCard &, const ImportCard &) = default;
};

// The lines of a text without their ends; CR, LF and CR LF all end a line. A text ending with
// a line end has no empty line after it; an empty text is one empty line.
QStringList gImportLines(const QString &text);

// Every empty line closes a card, also an empty one; a last paragraph that no empty line
// closes becomes a card at the position that follows.
QList<ImportCard> gImportCards(const QStringList &lines, const QString &lineEnd);

} // namespace pinloft
