#pragma once
// The font manager as the font chooser sheet asks it, on fontconfig: font collections, the
// fonts of a collection, the typefaces of a family and the names shown for them.
//
// A collection's raw name is a fontconfig pattern; the sheet offers three: every font (":"),
// the fonts that cover Japanese (":lang=ja") and the fixed-width fonts (":spacing=mono").
// Families and faces are named in Japanese where the font carries a Japanese name.
#include <QList>
#include <QString>
#include <QStringList>

namespace pinloft::FontCollections {

struct Descriptor {
    QString family;         // the family name, not localised
    QString postScriptName;
    QString shownFamily;    // the family name in Japanese where there is one, else family
};

struct Member {
    QString postScriptName;
    QString face;           // the face (style) name, not localised
};

// Raw names of the collections, in the order the sheet lists them.
QStringList collectionNames();
// The text a collection is listed with.
QString CollectionName(const QString &rawName);
// The fonts of a collection, grouped by family; empty for an unknown pattern.
QList<Descriptor> fontDescriptorsInCollection(const QString &rawName);
// The typefaces of a family, lightest and upright first.
QList<Member> availableMembersOfFontFamily(const QString &family);
// The family's name in Japanese where it has one, else the name given; with a face, that
// face's name in the same way.
QString localizedNameForFamily(const QString &family, const QString &face = QString());
// The (not localised) family of a font by PostScript name; empty when there is no such font.
QString familyOfPostScriptName(const QString &postScriptName);

} // namespace pinloft::FontCollections
