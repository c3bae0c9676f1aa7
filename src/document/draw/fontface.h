#pragma once
// Font names as documents and the font chooser give them: a family ("Noto Sans CJK JP"), a
// family and style, which is a face's full name ("Noto Sans CJK JP Bold"), or a PostScript name
// ("NotoSansCJKjp-Regular", or its family part "NotoSansCJKjp" as a styled run keeps it). Qt
// knows families only; the others are found through fontconfig as the face they name. Stored
// names are never rewritten: the face is looked up where a font is made to draw.
#include <QFont>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

#include <optional>

namespace pinloft {

struct NamedFace {
    QString family;
    int weight = QFont::Normal; // QFont's scale (OpenType's, 100 to 900)
    bool italic = false;
    bool operator==(const NamedFace &) const = default;
};

// The face a name that is no family names; nothing for a family or an unknown name (Qt's own
// substitutes then apply).
std::optional<NamedFace> namedFace(const QString &name);

// Sets the font to the named family, or to the family, weight and slant of the named face.
void setFontName(QFont &font, const QString &name);

// The format with the face its font name names set as family, weight and slant, for drawing;
// the format itself when its name is a family.
QTextCharFormat withNamedFace(const QTextCharFormat &format);

// Makes Qt take the face names among the document's formats (and defaultName) for their
// faces' families, for text that Qt lays out from formats holding stored names (the editor);
// a format's weight and slant, or the document's default font's, still apply. On the GUI
// thread only: Qt's table of substitutes has no lock.
void useFaceNamesAsFamilies(const QTextDocument &document, const QString &defaultName);

} // namespace pinloft
