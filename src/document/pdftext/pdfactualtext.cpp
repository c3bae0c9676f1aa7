#include "document/pdftext/pdfactualtext_p.h"

#include "document/pdftext/contenttokens_p.h"
#include "document/pdftext/fontglyphs.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QHash>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pinloft {

namespace {

// The glyphs of one font that a page drew for other text than the font's map gives, with
// the text of each drawing of them on the page, in the order drawn.
struct PageFont {
    const FontReading *font = nullptr;
    std::map<unsigned, std::vector<QString>> drawnAs; // glyph number → the text of each drawing
};

// One "<glyphs> Tj" of a content stream.
struct Shown {
    size_t stream = 0;
    size_t start = 0; // of the string
    size_t end = 0;   // after "Tj"
    const PageFont *font = nullptr;
    std::vector<unsigned> cids;
};

std::string actualTextOf(const QString &text)
{
    std::string hex = "<FEFF";
    for (const QChar unit : text) {
        char u[8];
        std::snprintf(u, sizeof u, "%04X", unsigned(unit.unicode()));
        hex += u;
    }
    return hex + ">";
}

// The "<glyphs> Tj" of a content stream in the fonts given, with the font in force at each;
// font carries over from the page's stream before.
void findShown(const std::string &content, size_t stream, const std::map<std::string, PageFont> &fonts,
               const PageFont *&font, std::vector<Shown> &shown)
{
    std::pair<size_t, size_t> back[2] = {};
    const auto token = [&](int k) { return std::string_view(content).substr(back[k].first, back[k].second); };
    forEachToken(content, [&](std::string_view word, size_t i) {
        const size_t end = i + word.size();
        if (word == "Tf") {
            const auto it = fonts.find(std::string(token(0)));
            font = it == fonts.end() ? nullptr : &it->second;
        } else if (word == "Tj" && font && token(1).size() >= 2 && token(1).front() == '<') {
            const std::string_view hex = token(1).substr(1, token(1).size() - 2);
            Shown s{stream, back[1].first, end, font, {}};
            for (size_t k = 0; k + 4 <= hex.size(); k += 4)
                s.cids.push_back(unsigned(std::stoul(std::string(hex.substr(k, 4)), nullptr, 16)));
            for (const unsigned cid : s.cids) {
                if (font->drawnAs.count(cid)) {
                    shown.push_back(std::move(s));
                    break;
                }
            }
        }
        back[0] = back[1];
        back[1] = {i, word.size()};
    });
}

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

// The glyph number a character drawn with its marks or variation selector takes: the variant
// the selector chooses, or the plain glyph when the writer drew no variant; the glyph of the
// character that the whole composes to; 0 when the marks take glyphs of their own.
template <typename CidOfGlyph>
unsigned cidOfCluster(const FontGlyphs &font, const CidOfGlyph &cidOfGlyph, const char32_t *cluster, qsizetype size)
{
    if (size == 2 && isSelector(cluster[1])) {
        const unsigned variant = cidOfGlyph(font.glyphOf(cluster[0], cluster[1]));
        return variant ? variant : cidOfGlyph(font.glyphOf(cluster[0]));
    }
    const QList<uint> composed = QString::fromUcs4(cluster, size).normalized(QString::NormalizationForm_C).toUcs4();
    return composed.size() == 1 ? cidOfGlyph(font.glyphOf(composed[0])) : 0;
}

// Whether some drawing in the font may read back as other text than it stood for: a code
// point drawn anywhere in the file whose glyph the font's map gives another text. Marks and
// variation selectors, drawn in one glyph with their base, are left to each page's own look.
bool mayMisread(const FontReading &font, const DrawnText &drawn)
{
    if (!font.glyphs)
        return false;
    for (const char32_t c : drawn.order()) {
        if (isMark(c))
            return true;
        const unsigned g = font.glyphs->glyphOf(c);
        const auto cid = g ? font.cidOfGlyph.find(g) : font.cidOfGlyph.end();
        if (cid == font.cidOfGlyph.end() || cid->second == 0)
            continue;
        const auto mapped = font.text.find(cid->second);
        if (mapped == font.text.end() || mapped->second != drawn.sourceOf(c))
            return true;
    }
    return false;
}

// The fonts of the page whose glyphs it drew for other text than their map gives, by their
// resource name, among the fonts that may misread. A glyph stands for a character, or for a
// character with the marks or the variation selector drawn in the same glyph.
std::map<std::string, PageFont> pageFonts(QPDFObjectHandle fontResources, const std::map<QPDFObjGen, FontReading> &fonts,
                                          const std::set<QPDFObjGen> &misreading, const QList<char32_t> &drawnOnPage,
                                          const DrawnText &drawn)
{
    std::map<std::string, PageFont> found;
    for (const std::string &name : fontResources.getKeys()) {
        const QPDFObjGen object = fontResources.getKey(name).getObjGen();
        const auto it = misreading.count(object) ? fonts.find(object) : fonts.end();
        if (it == fonts.end() || !it->second.glyphs)
            continue;
        const FontReading &font = it->second;
        const auto cidOfGlyph = [&font](unsigned g) {
            const auto at = g ? font.cidOfGlyph.find(g) : font.cidOfGlyph.end();
            return at == font.cidOfGlyph.end() ? 0u : at->second;
        };
        // What the page drew in this font, in order: the text of each glyph and its number.
        struct Drawn {
            qsizetype at, size;
            unsigned cid;
        };
        std::vector<Drawn> inOrder;
        inOrder.reserve(size_t(drawnOnPage.size()));
        QHash<char32_t, unsigned> cidOfChar;
        const char32_t *seq = drawnOnPage.constData();
        for (qsizetype at = 0; at < drawnOnPage.size();) {
            qsizetype size = 1;
            while (at + size < drawnOnPage.size() && isMark(seq[at + size]))
                ++size;
            if (size > 1) {
                if (const unsigned cid = cidOfCluster(*font.glyphs, cidOfGlyph, seq + at, size)) {
                    inOrder.push_back({at, size, cid});
                    at += size;
                    continue;
                }
            }
            for (qsizetype k = at; k < at + size; ++k) {
                auto known = cidOfChar.constFind(seq[k]);
                if (known == cidOfChar.constEnd())
                    known = cidOfChar.insert(seq[k], cidOfGlyph(font.glyphs->glyphOf(seq[k])));
                inOrder.push_back({k, 1, *known});
            }
            at += size;
        }
        const auto textOf = [&](const Drawn &d) {
            if (d.size == 1)
                return drawn.sourceOf(seq[d.at]);
            QString text;
            for (qsizetype k = d.at; k < d.at + d.size; ++k)
                text += drawn.sourceOf(seq[k]);
            return text;
        };
        // The glyphs drawn for some other text than the map gives.
        std::set<unsigned> misread;
        QHash<char32_t, bool> checked;
        for (const Drawn &d : inOrder) {
            if (d.cid == 0 || misread.count(d.cid))
                continue;
            if (d.size == 1) {
                if (checked.contains(seq[d.at]))
                    continue;
                checked.insert(seq[d.at], true);
            }
            const auto mapped = font.text.find(d.cid);
            if (mapped == font.text.end() || mapped->second != textOf(d))
                misread.insert(d.cid);
        }
        if (misread.empty())
            continue;
        PageFont page{&font, {}};
        for (const Drawn &d : inOrder) {
            if (misread.count(d.cid))
                page.drawnAs[d.cid].push_back(textOf(d));
        }
        found.emplace(name, std::move(page));
    }
    return found;
}

} // namespace

bool markActualText(QPDF &doc, const std::map<QPDFObjGen, FontReading> &fonts, const DrawnText &drawn)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
    if (size_t(drawn.pages().size()) != pages.size())
        return false;
    // Most files draw every glyph for the text its map gives: their pages need no look.
    std::set<QPDFObjGen> misreading;
    for (const auto &[object, font] : fonts) {
        if (mayMisread(font, drawn))
            misreading.insert(object);
    }
    if (misreading.empty())
        return false;
    bool marked = false;
    for (size_t p = 0; p < pages.size(); ++p) {
        QPDFObjectHandle page = pages[p].getObjectHandle();
        QPDFObjectHandle fontResources = page.getKey("/Resources").getKey("/Font");
        if (!fontResources.isDictionary())
            continue;
        const std::map<std::string, PageFont> misread =
            pageFonts(fontResources, fonts, misreading, drawn.pages()[qsizetype(p)], drawn);
        if (misread.empty())
            continue;
        QPDFObjectHandle contents = page.getKey("/Contents");
        std::vector<QPDFObjectHandle> streams;
        if (contents.isStream())
            streams.push_back(contents);
        else if (contents.isArray())
            streams = contents.getArrayAsVector();
        std::vector<std::string> content;
        std::vector<Shown> shown;
        const PageFont *font = nullptr;
        for (size_t s = 0; s < streams.size(); ++s) {
            if (!streams[s].isStream()) {
                content.emplace_back();
                continue;
            }
            const std::shared_ptr<Buffer> data = streams[s].getStreamData(qpdf_dl_generalized);
            content.emplace_back(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
            findShown(content.back(), s, misread, font, shown);
        }
        // The k-th drawing of a glyph stands for the k-th code point drawn in it, where the
        // page set that glyph as often as it drew those code points.
        std::map<std::pair<const PageFont *, unsigned>, size_t> count;
        for (const Shown &s : shown) {
            for (const unsigned cid : s.cids)
                ++count[{s.font, cid}];
        }
        std::map<std::pair<const PageFont *, unsigned>, size_t> next;
        std::vector<std::string> out(content.size());
        std::vector<size_t> copied(content.size(), 0);
        for (const Shown &s : shown) {
            QString actual;
            bool differs = false;
            for (const unsigned cid : s.cids) {
                const auto mapped = s.font->font->text.find(cid);
                const QString byMap = mapped == s.font->font->text.end() ? QString() : mapped->second;
                const auto as = s.font->drawnAs.find(cid);
                const size_t k = next[{s.font, cid}]++;
                if (as == s.font->drawnAs.end() || as->second.size() != count[{s.font, cid}]) {
                    actual += byMap;
                    continue;
                }
                const QString &source = as->second[k];
                differs = differs || source != byMap;
                actual += source;
            }
            if (!differs)
                continue;
            std::string &o = out[s.stream];
            o.append(content[s.stream], copied[s.stream], s.start - copied[s.stream]);
            o += "/Span <</ActualText " + actualTextOf(actual) + ">> BDC ";
            o.append(content[s.stream], s.start, s.end - s.start);
            o += " EMC";
            copied[s.stream] = s.end;
        }
        for (size_t s = 0; s < streams.size(); ++s) {
            if (copied[s] == 0)
                continue;
            out[s].append(content[s], copied[s], std::string::npos);
            streams[s].replaceStreamData(std::move(out[s]), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            marked = true;
        }
    }
    return marked;
}

} // namespace pinloft
