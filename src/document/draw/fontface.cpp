/*
 * Resolves a font name that may be a full or PostScript name, such as one naming a single bold
 * face, into a family, weight and italic flag that Qt can select. namedFace does the lookup
 * through fontconfig and remembers each answer. The other functions apply that answer to a QFont,
 * to a character format or to Qt's substitution table. A name that is already a family, or is
 * unknown, gives no face, and the font or format keeps the name it has.
 */
#include "document/draw/fontface.h"

#include "common/attributedstring.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTextDocument>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace pinloft {

namespace {

// The fonts whose property (FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME) is name.
FcFontSet *fontsWith(const char *property, const QByteArray &name)
{
    // Returns null for an empty result as well as a failed one, so a non-null set has at least one
    // font and fonts[0] can be read. The caller must destroy it.
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcObjectSet *wanted = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet *found = FcFontList(nullptr, pattern, wanted);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (found && found->nfont == 0) {
        FcFontSetDestroy(found);
        return nullptr;
    }
    return found;
}

NamedFace faceOf(FcPattern *font)
{
    NamedFace face;
    FcChar8 *family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        face.family = QString::fromUtf8(reinterpret_cast<const char *>(family));
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // Fontconfig's weight scale differs from OpenType's: regular is 80 there and 400 here, bold
    // 200 and 700. The conversion gives -1 for a weight outside its scale, and the clamp keeps the
    // result within QFont's range of 1 to 1000.
    face.weight = std::clamp(FcWeightToOpenType(weight), 1, 1000);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // Oblique counts as italic too.
    face.italic = slant != FC_SLANT_ROMAN;
    return face;
}

std::optional<NamedFace> lookUp(const QString &name)
{
    if (!FcInit())
        return std::nullopt;
    const QByteArray utf8 = name.toUtf8();
    // A family name wins over a face of the same name: Qt finds it unaided, and fixing a weight
    // here would override the one the caller asked for.
    if (FcFontSet *family = fontsWith(FC_FAMILY, utf8)) {
        FcFontSetDestroy(family);
        return std::nullopt;
    }
    // A PostScript name's family part stands for the family's regular face.
    const QList<QPair<const char *, QByteArray>> tries{{FC_FULLNAME, utf8},
                                                       {FC_POSTSCRIPT_NAME, utf8},
                                                       {FC_POSTSCRIPT_NAME, utf8 + "-Regular"},
                                                       {FC_POSTSCRIPT_NAME, utf8 + "-Roman"}};
    // The order matters: an exact name is tried before the guessed suffixes. A name "Foo" that is
    // no family, full name or PostScript name resolves to "Foo-Regular", and to "Foo-Roman" only
    // if that is missing too.
    for (const auto &[property, value] : tries) {
        if (FcFontSet *found = fontsWith(property, value)) {
            const NamedFace face = faceOf(found->fonts[0]);
            FcFontSetDestroy(found);
            if (!face.family.isEmpty())
                return face;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<NamedFace> namedFace(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    // Cards are drawn on several threads, each asking for the same few names.
    static QMutex mutex;
    // Names without a face are remembered as well, so ordinary family names are not searched
    // again. Entries are never dropped, so a font installed later under a name already asked for
    // goes unnoticed until restart.
    static QHash<QString, std::optional<NamedFace>> known;
    // Held through the lookup, so threads asking for the same new name search only once.
    QMutexLocker lock(&mutex);
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return *it;
    const std::optional<NamedFace> face = lookUp(name);
    known.insert(name, face);
    return face;
}

// With a resolved face, weight and italic are overwritten, so set any bold or italic of your own
// afterwards. Otherwise only the family changes.
void setFontName(QFont &font, const QString &name)
{
    const std::optional<NamedFace> face = namedFace(name);
    if (!face) {
        font.setFamily(name);
        return;
    }
    font.setFamily(face->family);
    font.setWeight(QFont::Weight(face->weight));
    font.setItalic(face->italic);
}

QTextCharFormat withNamedFace(const QTextCharFormat &format)
{
    const std::optional<NamedFace> face = namedFace(charFontName(format));
    if (!face)
        return format;
    QTextCharFormat drawn = format;
    drawn.setFontFamilies(QStringList{face->family});
    // A run's own bold or italic trait adds to the face's.
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? std::max(format.fontWeight(), face->weight)
                                                                    : face->weight;
    // The heavier weight wins: a bold run (700) in a light face (300) is drawn at 700, while in a
    // 900 face it stays 900.
    drawn.setFontWeight(weight);
    drawn.setFontItalic(face->italic || format.fontItalic());
    return drawn;
}

void useFaceNamesAsFamilies(const QTextDocument &document, const QString &defaultName)
{
    QStringList names{defaultName};
    for (const QTextFormat &format : document.allFormats()) {
        if (format.isCharFormat())
            names.append(charFontName(format.toCharFormat()));
    }
    static QSet<QString> done;
    for (const QString &name : std::as_const(names)) {
        if (done.contains(name))
            continue;
        done.insert(name);
        // A substitution maps only to a family and holds for the whole process; weight and slant
        // are not carried, and withNamedFace supplies those.
        if (const std::optional<NamedFace> face = namedFace(name))
            QFont::insertSubstitution(name, face->family);
    }
}

} // namespace pinloft
