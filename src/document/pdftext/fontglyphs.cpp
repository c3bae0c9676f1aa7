/*
 * Looks up glyph numbers in installed fonts through a process-wide cache keyed by PostScript name.
 * A first request asks fontconfig for the file, opens it with FreeType and stores the outcome;
 * later requests return the same shared object. One lock covers the cache and the opening of
 * faces, and each face has its own lock for lookups.
 */
#include "document/pdftext/fontglyphs.h"

#include <QMutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

namespace pinloft {

namespace {

class FreeTypeGlyphs final : public FontGlyphs
{
public:
    explicit FreeTypeGlyphs(FT_Face face) : m_face(face) {}
    ~FreeTypeGlyphs() override { FT_Done_Face(m_face); }
    unsigned glyphOf(char32_t c) const override
    {
        // A face is not to be used by two threads at once.
        QMutexLocker lock(&m_mutex);
        return FT_Get_Char_Index(m_face, c);
    }
    unsigned glyphOf(char32_t c, char32_t selector) const override
    {
        QMutexLocker lock(&m_mutex);
        return FT_Face_GetCharVariantIndex(m_face, c, selector);
    }

private:
    FT_Face m_face;
    mutable QMutex m_mutex;
};

struct Faces {
    QMutex mutex;
    // Opened on first use and not closed here, because the faces need it for as long as they live.
    FT_Library library = nullptr;
    std::map<std::string, std::shared_ptr<FontGlyphs>> byName; // nullptr: not installed
};

Faces &faces()
{
    static Faces f;
    return f;
}

// The file and face index of the installed font of that PostScript name.
bool locate(const std::string &name, std::string &file, int &index)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcObjectSet *wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet *found = FcFontList(nullptr, pattern, wanted);
    bool located = false;
    if (found) {
        for (int i = 0; i < found->nfont && !located; ++i) {
            FcChar8 *path = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            // The path belongs to the font set, so it is copied before the set is destroyed. The
            // first match with a file wins; the index picks the face within a collection file and
            // stays 0 if none is given.
            file = reinterpret_cast<const char *>(path);
            index = 0;
            FcPatternGetInteger(found->fonts[i], FC_INDEX, 0, &index);
            located = true;
        }
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return located;
}

std::shared_ptr<FontGlyphs> open(FT_Library library, const std::string &name)
{
    std::string file;
    int index = 0;
    if (!locate(name, file, index))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0)
        return nullptr;
    // Lookups pass Unicode code points, so a face without such a map is of no use. It is closed by
    // hand because no FreeTypeGlyphs owns it yet.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::make_shared<FreeTypeGlyphs>(face);
}

} // namespace

std::shared_ptr<FontGlyphs> FontGlyphs::byPostScriptName(const QByteArray &name)
{
    QByteArray bare = name.startsWith('/') ? name.mid(1) : name;
    // "/ABCDEF+Sans" is looked up as "Sans", so differently tagged subsets of one font share an
    // entry.
    if (bare.size() > 7 && bare.at(6) == '+')
        bare = bare.mid(7);
    Faces &f = faces();
    QMutexLocker lock(&f.mutex);
    if (!f.library && FT_Init_FreeType(&f.library) != 0) {
        f.library = nullptr;
        return nullptr;
    }
    const std::string key = bare.toStdString();
    const auto known = f.byName.find(key);
    if (known != f.byName.end())
        return known->second;
    std::shared_ptr<FontGlyphs> glyphs = open(f.library, key);
    // Failures are stored as well: a font installed later isn't noticed until the program
    // restarts. A failed FreeType start, by contrast, is tried again on the next call.
    f.byName.emplace(key, glyphs);
    return glyphs;
}

} // namespace pinloft
