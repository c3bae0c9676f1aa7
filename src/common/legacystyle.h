#pragma once
// Text items of the oldest document format: Shift-JIS text plus TextEdit style runs ("styl"
// data from the resource fork), turned into text with styled runs.
#include "common/styledtext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinloft {

// One styled stretch of the decoded text. Offsets and lengths count UTF-16 units of the text.
struct LegacyStyleRun {
    qsizetype offset = 0;
    qsizetype length = 0;
    QString fontName;
    qint64 size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint64 colour = 0; // colour integer red * 65536 + green * 256 + blue
};

// Text not covered by a run (before the first run, or all of it without runs) is unstyled.
struct LegacyStyledText {
    QString text;
    QList<LegacyStyleRun> runs; // in text order, none empty, none overlapping
};

// Classic text with its style runs as the program's styled text; stretches no run covers
// take the document's font (no font name) at plainSize.
StyledText styledFromLegacy(const LegacyStyledText &legacy, double plainSize);

// Maps classic Mac font numbers to font names through the font list ("fontID.txt": one line
// per font, the decimal number, a tab, the name) and applies style runs to text.
class TextAreaLegacyStyle
{
public:
    // The font list shipped with the program.
    static const QString kFontListPath;

    QList<qint64> fontID;
    QStringList fontNam;

    // Fills the lists from the font list file; when it is missing, says so once and leaves
    // them empty, so that every number gives the default font.
    void LoadList(const QString &path = kFontListPath);
    // The name listed first for the number, else the application's default font name.
    QString GetFontName(qint64 number) const;
    // The Shift-JIS text decoded, with the runs of the style data (big-endian, as stored in
    // the resource fork). Empty style data gives the text unstyled.
    LegacyStyledText SetLegacyStyledText(const QByteArray &text, const QByteArray &style) const;
};

} // namespace pinloft
