#include "document/pdftext/pdfglyphcodes_p.h"

#include "document/pdftext/contenttokens_p.h"
#include "document/pdftext/fontglyphs.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace pinloft {

namespace {

// How far past the next drawn code point a glyph is looked for, when the page set glyphs that
// the drawn text does not hold (text drawn without being told) or drew text set as no glyph.
constexpr qsizetype kLookAhead = 64;

bool isSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return isSelector(c) || category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// A font of the file as the pages are matched to the drawn text.
struct Font {
    const FontReading *reading = nullptr;
    bool misreading = false;            // some drawing may read as other text than it stood for
    std::map<unsigned, unsigned> glyphOfCid; // glyph number → glyph of the font file
    QHash<char32_t, unsigned> glyphOfChar;   // looked up once
    std::map<std::tuple<unsigned, QString, bool>, unsigned> codes; // (glyph number, text, silent) → its code
    unsigned next = 0;                  // the next code free to add
    AddedCodes added;

    unsigned glyphOf(char32_t c)
    {
        auto known = glyphOfChar.constFind(c);
        if (known == glyphOfChar.constEnd())
            known = glyphOfChar.insert(c, reading->glyphs->glyphOf(c));
        return *known;
    }
    QString mapped(unsigned cid) const
    {
        const auto it = reading->text.find(cid);
        return it == reading->text.end() ? QString() : it->second;
    }
    // The code that shows the glyph of cid read as text (or, silent, shows nothing); 0 when no
    // code is left.
    unsigned codeFor(unsigned cid, const QString &text, bool silent = false)
    {
        const auto known = codes.find({cid, text, silent});
        if (known != codes.end())
            return known->second;
        if (next > 0xFFFF)
            return 0;
        const unsigned code = next++;
        codes.emplace(std::make_tuple(cid, text, silent), code);
        added[code] = {cid, text, silent};
        return code;
    }
};

// Whether some drawing in the font may read back as other text than it stood for: a code
// point drawn anywhere in the file whose glyph the font's map gives another text. Marks and
// variation selectors, drawn in one glyph with their base, are left to each page's own look.
// suspects gathers the code points that may.
bool mayMisread(Font &font, const DrawnText &drawn, std::set<char32_t> &suspects)
{
    if (!font.reading->glyphs)
        return false;
    bool may = false;
    for (const char32_t c : drawn.order()) {
        if (isMark(c)) {
            suspects.insert(c);
            may = true;
            continue;
        }
        const unsigned g = font.glyphOf(c);
        const auto cid = g ? font.reading->cidOfGlyph.find(g) : font.reading->cidOfGlyph.end();
        if (cid == font.reading->cidOfGlyph.end() || cid->second == 0)
            continue;
        if (font.mapped(cid->second) != drawn.sourceOf(c)) {
            suspects.insert(c);
            may = true;
        }
    }
    return may;
}

// The page's drawn code points matched one by one to the glyphs it set.
class PageMatch
{
public:
    explicit PageMatch(const QList<DrawnText::Code> &codes) : m_codes(codes) {}

    // The text the glyph of cid in font, set next on the page, stood for; empty when the drawn
    // text holds no code point of that glyph where the page has come to.
    QString next(Font &font, unsigned cid)
    {
        const auto g = font.glyphOfCid.find(cid);
        if (g == font.glyphOfCid.end() || g->second == 0)
            return QString();
        const qsizetype end = std::min(m_codes.size(), m_at + kLookAhead);
        for (qsizetype at = m_at; at < end; ++at) {
            if (const qsizetype length = drawnAs(font, cid, g->second, at)) {
                QString text;
                for (qsizetype k = at; k < at + length; ++k) {
                    const char32_t source = m_codes[k].source;
                    text += QString::fromUcs4(&source, 1);
                }
                m_at = at + length;
                return text;
            }
        }
        return QString();
    }

private:
    // How many code points from at the glyph stands for; 0 when it stands for none there. A
    // character with its marks or variation selector may be drawn in one glyph (the variant
    // the selector chooses, or the plain glyph when the font has none; the glyph of what the
    // whole composes to), and a ligature's glyph for the letters its name gives.
    qsizetype drawnAs(Font &font, unsigned cid, unsigned glyph, qsizetype at) const
    {
        const char32_t c = m_codes[at].shown;
        qsizetype cluster = 1;
        while (at + cluster < m_codes.size() && isMark(m_codes[at + cluster].shown))
            ++cluster;
        if (cluster == 2 && isSelector(m_codes[at + 1].shown)) {
            // A variant the file does not embed was not drawn: the writer drew the plain glyph.
            const unsigned variant = font.reading->glyphs->glyphOf(c, m_codes[at + 1].shown);
            const bool variantSet = variant != 0 && font.reading->cidOfGlyph.count(variant);
            if (variant == glyph || (!variantSet && font.glyphOf(c) == glyph))
                return 2;
        } else if (cluster > 1) {
            QList<char32_t> whole;
            for (qsizetype k = at; k < at + cluster; ++k)
                whole.append(m_codes[k].shown);
            const QList<uint> composed =
                QString::fromUcs4(whole.constData(), whole.size()).normalized(QString::NormalizationForm_C).toUcs4();
            if (composed.size() == 1 && font.glyphOf(composed[0]) == glyph)
                return cluster;
        }
        if (font.glyphOf(c) == glyph)
            return 1;
        const QList<uint> letters = font.mapped(cid).normalized(QString::NormalizationForm_KC).toUcs4();
        if (letters.size() < 2 || at + letters.size() > m_codes.size())
            return 0;
        for (qsizetype k = 0; k < letters.size(); ++k) {
            if (m_codes[at + k].shown != letters[k])
                return 0;
        }
        return letters.size();
    }

    const QList<DrawnText::Code> &m_codes;
    qsizetype m_at = 0;
};

// The text of one drawing in the pieces its codes carry: the whole, or where it holds a code
// point beyond U+FFFF and others, each such code point apart and the runs between them.
QStringList piecesOf(const QString &text)
{
    const QList<uint> ucs = text.toUcs4();
    if (ucs.size() < 2 || std::none_of(ucs.begin(), ucs.end(), [](uint c) { return c > 0xFFFF; }))
        return {text};
    QStringList pieces;
    QString run;
    for (const uint c : ucs) {
        const char32_t code = c;
        if (c <= 0xFFFF) {
            run += QString::fromUcs4(&code, 1);
            continue;
        }
        if (!run.isEmpty())
            pieces.append(std::exchange(run, QString()));
        pieces.append(QString::fromUcs4(&code, 1));
    }
    if (!run.isEmpty())
        pieces.append(run);
    return pieces;
}

void appendHex(std::string &out, unsigned code)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(code >> shift) & 0xF];
}

// Sets each glyph of the content stream that stood for another text than its map gives in a
// code of its own, font by font as the stream selects them (resource name → font; the font
// in force carries over from the page's stream before). True when the stream changed.
bool recodeStream(std::string &content, const std::map<std::string, Font *> &fonts, Font *&font, PageMatch &match)
{
    std::vector<ContentEdit> edits;
    std::pair<size_t, size_t> back[2] = {};
    const auto token = [&](int k) { return std::string_view(content).substr(back[k].first, back[k].second); };
    forEachToken(content, [&](std::string_view word, size_t i) {
        if (word == "Tf") {
            const auto it = fonts.find(std::string(token(0)));
            font = it == fonts.end() ? nullptr : it->second;
        } else if (word == "Tj" && font && token(1).size() >= 2 && token(1).front() == '<') {
            const size_t start = back[1].first + 1;
            const size_t hexLength = back[1].second - 2;
            // The glyphs again, each in the code of its text, and the silent codes after them
            // set apart as invisible text (render mode 3; the writer sets no other mode).
            std::string shown = "<";
            bool changed = false;
            // Closes the string being written and starts the next, where it holds glyphs.
            const auto silently = [&shown](unsigned code) {
                if (shown.back() == '<')
                    shown.pop_back();
                else
                    shown += "> Tj ";
                shown += "3 Tr <";
                appendHex(shown, code);
                shown += "> Tj 0 Tr <";
            };
            for (size_t k = 0; k + 4 <= hexLength; k += 4) {
                const unsigned cid = unsigned(std::stoul(content.substr(start + k, 4), nullptr, 16));
                const QString text = match.next(*font, cid);
                if (!font->misreading || text.isEmpty() || text == font->mapped(cid)) {
                    shown.append(content, start + k, 4);
                    continue;
                }
                const QStringList pieces = piecesOf(text);
                const unsigned code = pieces[0] == font->mapped(cid) ? cid : font->codeFor(cid, pieces[0]);
                appendHex(shown, code ? code : cid);
                changed = changed || code != cid;
                for (qsizetype p = 1; p < pieces.size(); ++p) {
                    if (const unsigned silent = font->codeFor(cid, pieces[p], true)) {
                        silently(silent);
                        changed = true;
                    }
                }
            }
            if (changed) {
                if (shown.back() == '<')
                    shown.resize(shown.size() - std::string_view(" <").size());
                else
                    shown += "> Tj";
                edits.push_back({back[1].first, i + word.size() - back[1].first, std::move(shown)});
            }
        }
        back[0] = back[1];
        back[1] = {i, word.size()};
    });
    if (edits.empty())
        return false;
    content = applyEdits(content, edits);
    return true;
}

// The widths of a CIDFont's /W array: [c [w1 w2 …]] and [c1 c2 w].
std::map<unsigned, QPDFObjectHandle> widthsOf(QPDFObjectHandle w, const std::set<unsigned> &wanted)
{
    std::map<unsigned, QPDFObjectHandle> found;
    if (!w.isArray())
        return found;
    std::vector<QPDFObjectHandle> items = w.getArrayAsVector();
    for (size_t i = 0; i + 1 < items.size();) {
        if (!items[i].isInteger())
            break;
        const unsigned first = unsigned(items[i].getIntValue());
        if (items[i + 1].isArray()) {
            std::vector<QPDFObjectHandle> run = items[i + 1].getArrayAsVector();
            for (size_t k = 0; k < run.size(); ++k) {
                if (wanted.count(first + unsigned(k)))
                    found.emplace(first + unsigned(k), run[k]);
            }
            i += 2;
        } else if (i + 2 < items.size() && items[i + 1].isInteger()) {
            const unsigned last = unsigned(items[i + 1].getIntValue());
            for (const unsigned cid : wanted) {
                if (cid >= first && cid <= last)
                    found.emplace(cid, items[i + 2]);
            }
            i += 3;
        } else {
            break;
        }
    }
    return found;
}

} // namespace

unsigned glyphCountOf(QPDFObjectHandle type0)
{
    QPDFObjectHandle descendants = type0.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() < 1)
        return 0;
    QPDFObjectHandle file = descendants.getArrayItem(0).getKey("/FontDescriptor").getKey("/FontFile2");
    if (!file.isStream())
        return 0;
    const std::shared_ptr<Buffer> data = file.getStreamData(qpdf_dl_generalized);
    const unsigned char *sfnt = data->getBuffer();
    const size_t size = data->getSize();
    const auto u16 = [&](size_t at) { return at + 2 <= size ? unsigned(sfnt[at] << 8 | sfnt[at + 1]) : 0u; };
    const auto u32 = [&](size_t at) { return size_t(u16(at)) << 16 | u16(at + 2); };
    const unsigned tables = u16(4);
    for (unsigned t = 0; t < tables; ++t) {
        const size_t entry = 12 + 16 * size_t(t);
        if (entry + 16 <= size && std::memcmp(sfnt + entry, "maxp", 4) == 0)
            return u16(u32(entry + 8) + 4);
    }
    return 0;
}

void addCodesToFont(QPDF &doc, QPDFObjectHandle type0, const AddedCodes &added)
{
    QPDFObjectHandle descendants = type0.getKey("/DescendantFonts");
    if (added.empty() || !descendants.isArray() || descendants.getArrayNItems() < 1)
        return;
    QPDFObjectHandle cidFont = descendants.getArrayItem(0);
    // Each code shows the glyph its original code shows: the identity, or the font's own map.
    const unsigned codes = added.rbegin()->first + 1;
    std::string oldMap;
    QPDFObjectHandle oldGids = cidFont.getKey("/CIDToGIDMap");
    if (oldGids.isStream()) {
        const std::shared_ptr<Buffer> data = oldGids.getStreamData(qpdf_dl_generalized);
        oldMap.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
    }
    const auto gidOf = [&](unsigned cid) {
        if (!oldGids.isStream())
            return cid;
        return 2 * cid + 1 < oldMap.size() ? unsigned(uint8_t(oldMap[2 * cid]) << 8 | uint8_t(oldMap[2 * cid + 1])) : 0u;
    };
    std::string map(2 * size_t(codes), '\0');
    for (unsigned cid = 0; cid < codes; ++cid) {
        const auto it = added.find(cid);
        const unsigned gid = gidOf(it == added.end() ? cid : it->second.cid);
        map[2 * cid] = char(gid >> 8);
        map[2 * cid + 1] = char(gid & 0xFF);
    }
    cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newStream(&doc, map));
    // Each at the width of its original code.
    std::set<unsigned> originals;
    for (const auto &[code, from] : added)
        originals.insert(from.cid);
    QPDFObjectHandle w = cidFont.getKey("/W");
    const std::map<unsigned, QPDFObjectHandle> widths = widthsOf(w, originals);
    std::vector<QPDFObjectHandle> items = w.isArray() ? w.getArrayAsVector() : std::vector<QPDFObjectHandle>();
    bool widened = false;
    for (const auto &[code, from] : added) {
        const auto width = widths.find(from.cid);
        if (width == widths.end() && !from.silent)
            continue;
        items.push_back(QPDFObjectHandle::newInteger(code));
        items.push_back(QPDFObjectHandle::newArray({from.silent ? QPDFObjectHandle::newInteger(0) : width->second}));
        widened = true;
    }
    if (widened)
        cidFont.replaceKey("/W", QPDFObjectHandle::newArray(items));
}

std::map<QPDFObjGen, AddedCodes> giveDrawingsTheirText(QPDF &doc, const std::map<QPDFObjGen, FontReading> &fonts,
                                                       const DrawnText &drawn)
{
    std::map<QPDFObjGen, AddedCodes> result;
    // Most files draw every glyph for the text its map gives: their pages need no look, and
    // only the pages that drew a code point that may misread do.
    std::map<QPDFObjGen, Font> byObject;
    std::set<char32_t> suspects;
    bool any = false;
    for (const auto &[object, reading] : fonts) {
        // A code reaches its glyph through a CIDToGIDMap only in a TrueType CIDFont, the kind
        // Qt's writer embeds.
        QPDFObjectHandle type0 = reading.font;
        QPDFObjectHandle descendants = type0.getKey("/DescendantFonts");
        if (!reading.glyphs || !descendants.isArray() || descendants.getArrayNItems() != 1
            || !descendants.getArrayItem(0).getKey("/Subtype").isNameAndEquals("/CIDFontType2"))
            continue;
        Font &font = byObject[object];
        font.reading = &reading;
        font.misreading = mayMisread(font, drawn, suspects);
        any = any || font.misreading;
    }
    // Only then are the pages resolved: on a file of many pages that costs more than the rest.
    if (!any)
        return result;
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
    if (size_t(drawn.pages().size()) != pages.size())
        return result;
    for (auto &[object, font] : byObject) {
        for (const auto &[g, cid] : font.reading->cidOfGlyph)
            font.glyphOfCid.emplace(cid, g);
        if (!font.misreading)
            continue;
        // The codes added follow the font's glyphs and every code its map names.
        font.next = std::max(glyphCountOf(font.reading->font), font.reading->text.empty() ? 1u : font.reading->text.rbegin()->first + 1);
    }
    for (size_t p = 0; p < pages.size(); ++p) {
        const QList<DrawnText::Code> &codes = drawn.pages()[qsizetype(p)];
        if (std::none_of(codes.begin(), codes.end(), [&](const DrawnText::Code &c) { return suspects.count(c.shown); }))
            continue;
        QPDFObjectHandle page = pages[p].getObjectHandle();
        QPDFObjectHandle fontResources = page.getKey("/Resources").getKey("/Font");
        if (!fontResources.isDictionary())
            continue;
        std::map<std::string, Font *> named;
        bool misreading = false;
        for (const std::string &name : fontResources.getKeys()) {
            const auto it = byObject.find(fontResources.getKey(name).getObjGen());
            if (it == byObject.end())
                continue;
            named.emplace(name, &it->second);
            misreading = misreading || it->second.misreading;
        }
        if (!misreading)
            continue;
        QPDFObjectHandle contents = page.getKey("/Contents");
        std::vector<QPDFObjectHandle> streams;
        if (contents.isStream())
            streams.push_back(contents);
        else if (contents.isArray())
            streams = contents.getArrayAsVector();
        PageMatch match(codes);
        Font *font = nullptr;
        for (QPDFObjectHandle &stream : streams) {
            if (!stream.isStream())
                continue;
            const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
            std::string content(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
            if (recodeStream(content, named, font, match))
                stream.replaceStreamData(std::move(content), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
    }
    for (auto &[object, font] : byObject) {
        if (!font.added.empty())
            result.emplace(object, std::move(font.added));
    }
    return result;
}

} // namespace pinloft
