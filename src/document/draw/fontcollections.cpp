/*
 * Answers the font chooser's questions by listing fonts from fontconfig and reading names out of
 * the returned patterns. Each public lookup goes through list(), which fetches a fixed set of
 * properties. Names are then chosen by language: the English one, or the first, identifies a font
 * or face, and the Japanese one is for display. No results are kept between calls, so each lookup
 * asks fontconfig again. The unlocalised family and face names handed out are the ones the other
 * lookups compare against, so pass those back and not the Japanese ones.
 */
#include "document/draw/fontcollections.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

namespace pinloft::FontCollections {

namespace {

const char *const kAll = ":";
const char *const kJapanese = ":lang=ja";
const char *const kMono = ":spacing=mono";

struct FontSetDeleter {
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Gives an empty string when there is no value at index, which the loops over a property's values
// take as the end of the list. The pattern keeps ownership of the characters, so they are copied
// into the QString here.
QString fcString(FcPattern *pattern, const char *object, int index)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

// A property the font lacks reads as 0, so such a font sorts ahead of those with a higher value.
int fcInt(FcPattern *pattern, const char *object)
{
    int value = 0;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// A name of a font by language: the English one (or the first) as the font's own name,
// the Japanese one for showing.
struct Names {
    QString plain;
    QString japanese;
};

// Name and language are parallel lists, matched by index. For example, values "A" (ja) and "B"
// (en) give plain "B" and japanese "A"; with "A" (ja) alone, both are "A". The first name in each
// language wins, and both stay empty when the font has no name at all.
Names names(FcPattern *pattern, const char *object, const char *langObject)
{
    Names n;
    QString first;
    for (int i = 0;; ++i) {
        const QString name = fcString(pattern, object, i);
        if (name.isEmpty())
            break;
        const QString lang = fcString(pattern, langObject, i);
        if (first.isEmpty())
            first = name;
        if (n.plain.isEmpty() && lang.startsWith(u"en"))
            n.plain = name;
        if (n.japanese.isEmpty() && lang.startsWith(u"ja"))
            n.japanese = name;
    }
    if (n.plain.isEmpty())
        n.plain = first;
    return n;
}

// The pattern stays the caller's to destroy. The fonts returned carry only the properties named
// here, so any other property read from them must be added to this list first.
FontSet list(FcPattern *pattern)
{
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_POSTSCRIPT_NAME,
                                            FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FontSet fonts(FcFontList(nullptr, pattern, objects));
    FcObjectSetDestroy(objects);
    return fonts;
}

// The fonts whose given name (family, PostScript name) is the text.
FontSet listBy(const char *object, const QString &text)
{
    FcPattern *pattern = FcPatternCreate();
    const QByteArray value = text.toUtf8();
    FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8 *>(value.constData()));
    FontSet fonts = list(pattern);
    FcPatternDestroy(pattern);
    return fonts;
}

FontSet listFamily(const QString &family)
{
    return listBy(FC_FAMILY, family);
}

// Fonts whose family list names the family among its names (a font may carry several).
bool isOfFamily(FcPattern *font, const QString &family)
{
    for (int i = 0;; ++i) {
        const QString name = fcString(font, FC_FAMILY, i);
        if (name.isEmpty())
            return false;
        // An exact comparison, stricter than fontconfig's own matching of names, which ignores
        // case.
        if (name == family)
            return true;
    }
}

} // namespace

QStringList collectionNames()
{
    return {QLatin1String(kAll), QLatin1String(kJapanese), QLatin1String(kMono)};
}

QString CollectionName(const QString &rawName)
{
    if (rawName == QLatin1String(kAll))
        return QStringLiteral("すべてのフォント");
    if (rawName == QLatin1String(kJapanese))
        return QStringLiteral("日本語");
    if (rawName == QLatin1String(kMono))
        return QStringLiteral("等幅");
    return rawName;
}

QList<Descriptor> fontDescriptorsInCollection(const QString &rawName)
{
    QList<Descriptor> descriptors;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(rawName.toUtf8().constData()));
    if (!pattern)
        return descriptors;
    FontSet fonts = list(pattern);
    FcPatternDestroy(pattern);
    std::set<QString> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        const QString psName = fcString(font, FC_POSTSCRIPT_NAME, 0);
        // A font file can turn up more than once under one PostScript name; only the first is
        // kept. Nameless fonts are dropped because the name is their key, as are those whose name
        // starts with a dot.
        if (psName.isEmpty() || psName.startsWith(u'.') || !seen.insert(psName).second)
            continue;
        const Names family = names(font, FC_FAMILY, FC_FAMILYLANG);
        descriptors.append({family.plain, psName, family.japanese.isEmpty() ? family.plain : family.japanese});
    }
    // fontconfig lists in no order of its own; a family's fonts stand together.
    std::stable_sort(descriptors.begin(), descriptors.end(),
                     [](const Descriptor &a, const Descriptor &b) { return a.family < b.family; });
    return descriptors;
}

// The family may be given in any language the font names it in, since isOfFamily looks through all
// of them.
QList<Member> availableMembersOfFontFamily(const QString &family)
{
    struct Found {
        Member member;
        int weight, slant, width;
    };
    QList<Found> found;
    FontSet fonts = listFamily(family);
    std::set<QString> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        const QString psName = fcString(font, FC_POSTSCRIPT_NAME, 0);
        if (psName.isEmpty() || !seen.insert(psName).second || !isOfFamily(font, family))
            continue;
        found.append({{psName, names(font, FC_STYLE, FC_STYLELANG).plain},
                      fcInt(font, FC_WEIGHT), fcInt(font, FC_SLANT), fcInt(font, FC_WIDTH)});
    }
    // Width decides first, then weight, slant and face name. Within one width, Regular (weight 80,
    // slant 0), Italic (80, 100) and Bold (200, 0) come out in that order, but a condensed Bold
    // still precedes a Regular of normal width.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.width, a.weight, a.slant, a.member.face) < std::tie(b.width, b.weight, b.slant, b.member.face);
    });
    QList<Member> members;
    for (const Found &f : found)
        members.append(f.member);
    return members;
}

QString localizedNameForFamily(const QString &family, const QString &face)
{
    FontSet fonts = listFamily(family);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        if (!isOfFamily(font, family))
            continue;
        // Without a face, the first font of the family settles the answer, even when a later one
        // has a Japanese name.
        if (face.isEmpty()) {
            const Names n = names(font, FC_FAMILY, FC_FAMILYLANG);
            return n.japanese.isEmpty() ? family : n.japanese;
        }
        // The face is matched by the same unlocalised style name that availableMembersOfFontFamily
        // gives out; fonts with other styles are passed over.
        const Names n = names(font, FC_STYLE, FC_STYLELANG);
        if (n.plain == face)
            return n.japanese.isEmpty() ? face : n.japanese;
    }
    return face.isEmpty() ? family : face;
}

QString familyOfPostScriptName(const QString &postScriptName)
{
    const FontSet fonts = listBy(FC_POSTSCRIPT_NAME, postScriptName);
    if (!fonts || fonts->nfont == 0)
        return QString();
    return names(fonts->fonts[0], FC_FAMILY, FC_FAMILYLANG).plain;
}

} // namespace pinloft::FontCollections
