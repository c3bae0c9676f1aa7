#pragma once
// The program's own styled text (runs of text with font, size, style flags and colour) and
// its byte form, the styled-text string kept under "style" in item records, parts palette
// entries, clipboard and undo records and older documents.
//
// The string is the concatenation of one record per run, with no header or terminator:
//   0  bold (1/0)   1  italic (1/0)   2  underline (1/0)
//   3  size, signed 16-bit big-endian, truncated toward zero
//   5  colour, 4 bytes: 0, red, green, blue (the colour integer as a big-endian 32-bit word)
//   9  font name in UTF-8, then a 0 byte
//      run text in UTF-8, then a 0 byte
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <span>

namespace pinloft {

struct StyleRun {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 0;  // points, which are pixels on the 72 dpi board
    qint64 colour = 0; // colour integer red * 65536 + green * 256 + blue
    QString font;      // empty: the run names no font
    QString text;
    bool operator==(const StyleRun &) const = default;
};

struct StyledText {
    QList<StyleRun> runs;
    QString text() const;
    bool operator==(const StyledText &) const = default;
};

// The styled-text string of the runs. Characters U+0000, which the format cannot hold, are
// left out of font names and texts.
QByteArray gStyleGet(const StyledText &styled);

// A run whose text lies in a longer string (style.text is not used), so that a long text's
// string is written straight from where the text is held.
struct StyleRunText {
    StyleRun style;
    QStringView text;
};
QByteArray gStyleGet(std::span<const StyleRunText> runs);

// The runs of a styled-text string. Data that ends inside a record gives the complete runs
// before it and sets *ok to false; *ok is true otherwise.
StyledText gStyleSet(const QByteArray &data, bool *ok = nullptr);

// As gStyleSet, but a run that names no font gets defaultFont.
StyledText gStyleSetAlt(const QByteArray &data, const QString &defaultFont, bool *ok = nullptr);

// A font name as stored bytes (UTF-8, or Shift_JIS in older strings) as text, with the
// Japanese display names of the Hiragino and Kozuka families turned into English names.
QString gStyleSetFnameCocoa(const QByteArray &name);

} // namespace pinloft
