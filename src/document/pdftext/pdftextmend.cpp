// The text layer of a PDF that Qt's writer made (document/export/pdftextlayer.h), built as the module
// of document/export/pdftextmodule.h.
#include "document/export/pdftextmodule.h"

#include "document/pdftext/fontglyphs.h"
#include "document/pdftext/pdfcolumns_p.h"
#include "document/pdftext/pdffontobjects_p.h"
#include "document/pdftext/pdfglyphcodes_p.h"
#include "document/pdftext/pdfsplice_p.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QHash>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace pinloft {

namespace {

// Glyph number (CID) → text, as a ToUnicode map holds it.
using TextMap = std::map<unsigned, QString>;

QString fromUtf16Hex(const std::string &hex)
{
    QString text;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4)
        text.append(QChar(char16_t(std::stoul(hex.substr(i, 4), nullptr, 16))));
    return text;
}

// Qt's ToUnicode map: bfchar pairs and bfrange runs (a start text counting up, or a list).
TextMap readToUnicode(const std::string &cmap)
{
    std::vector<std::string> tokens;
    for (size_t i = 0; i < cmap.size();) {
        const char c = cmap[i];
        if (c == '<') {
            const size_t end = cmap.find('>', i);
            if (end == std::string::npos)
                break;
            tokens.push_back(cmap.substr(i, end - i + 1));
            i = end + 1;
        } else if (c == '[' || c == ']') {
            tokens.emplace_back(1, c);
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < cmap.size() && std::isalpha(static_cast<unsigned char>(cmap[end])))
                ++end;
            tokens.push_back(cmap.substr(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
    const auto hex = [](const std::string &t) { return t.size() >= 2 && t.front() == '<' ? t.substr(1, t.size() - 2) : std::string(); };
    const auto number = [&hex](const std::string &t) { return unsigned(std::stoul("0" + hex(t), nullptr, 16)); };
    TextMap map;
    enum { None, Char, Range } in = None;
    for (size_t i = 0; i < tokens.size();) {
        const std::string &t = tokens[i];
        if (t == "beginbfchar") {
            in = Char;
            ++i;
        } else if (t == "beginbfrange") {
            in = Range;
            ++i;
        } else if (t.front() != '<') {
            in = t == "endbfchar" || t == "endbfrange" ? None : in;
            ++i;
        } else if (in == Char && i + 1 < tokens.size()) {
            map[number(t)] = fromUtf16Hex(hex(tokens[i + 1]));
            i += 2;
        } else if (in == Range && i + 2 < tokens.size()) {
            const unsigned lo = number(t), hi = number(tokens[i + 1]);
            if (tokens[i + 2] == "[") {
                i += 3;
                for (unsigned cid = lo; i < tokens.size() && tokens[i] != "]"; ++i, ++cid)
                    map[cid] = fromUtf16Hex(hex(tokens[i]));
                ++i;
            } else {
                QString text = fromUtf16Hex(hex(tokens[i + 2]));
                for (unsigned cid = lo; cid <= hi && cid - lo < 0x10000 && !text.isEmpty(); ++cid) {
                    map[cid] = text;
                    text.back() = QChar(char16_t(text.back().unicode() + 1));
                }
                i += 3;
            }
        } else {
            ++i;
        }
    }
    return map;
}

std::string writeToUnicode(const TextMap &map)
{
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<unsigned, QString>> entries;
    for (const auto &[cid, text] : map) {
        if (cid > 0 && cid <= 0xFFFF && !text.isEmpty())
            entries.emplace_back(cid, text);
    }
    const auto hex4 = [&out](unsigned v) {
        static constexpr char digits[] = "0123456789ABCDEF";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += digits[(v >> shift) & 0xF];
    };
    // At most 100 entries to a block.
    for (size_t at = 0; at < entries.size(); at += 100) {
        const size_t n = std::min<size_t>(100, entries.size() - at);
        out += std::to_string(n) + " beginbfchar\n";
        for (size_t k = at; k < at + n; ++k) {
            out += '<';
            hex4(entries[k].first);
            out += "> <";
            for (const QChar unit : entries[k].second)
                hex4(unit.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

char32_t soleCodePoint(const QString &text)
{
    const QList<uint> ucs = text.toUcs4();
    return ucs.size() == 1 ? char32_t(ucs[0]) : 0;
}

struct FontText {
    TextMap text;        // glyph number → the text it stands for
    UprightShifts shift; // glyph number → its offset when it stands upright in a column
    std::map<unsigned, unsigned> cidOfGlyph; // glyph of the font file → glyph number
};

// The text each glyph of the font stands for, as Qt named it (qt) and as the document drew it.
// glyphCount gives the number of glyphs the font embeds, numbered from 0.
FontText mended(const TextMap &qt, const std::function<unsigned()> &glyphCount, const FontGlyphs *font,
                const DrawnText &drawn)
{
    FontText result;
    TextMap &out = result.text;
    // The glyphs of the drawn code points that stood set off their place.
    QHash<unsigned, QPointF> shiftOf;
    if (font) {
        for (auto it = drawn.uprightShifts().begin(); it != drawn.uprightShifts().end(); ++it) {
            if (const unsigned g = font->glyphOf(it.key()))
                shiftOf.insert(g, it.value());
        }
    }
    const auto place = [&](unsigned cid, unsigned g) {
        result.cidOfGlyph.emplace(g, cid);
        if (shiftOf.contains(g))
            result.shift[cid] = shiftOf.value(g);
    };
    // The drawn code points by the glyph they take in this font, the first drawn first, and
    // the glyphs of those beyond U+FFFF in the order drawn.
    QHash<unsigned, QString> byGlyph;
    std::vector<unsigned> beyondOrder;
    if (font) {
        for (const char32_t c : drawn.order()) {
            const unsigned g = font->glyphOf(c);
            if (g == 0 || byGlyph.contains(g))
                continue;
            byGlyph.insert(g, drawn.sourceOf(c));
            if (c > 0xFFFF)
                beyondOrder.push_back(g);
        }
    }
    std::set<unsigned> placed;
    for (const auto &[cid, text] : qt) {
        const char32_t c = soleCodePoint(text);
        const unsigned g = font && c ? font->glyphOf(c) : 0;
        if (g != 0)
            place(cid, g);
        if (g != 0 && byGlyph.contains(g)) {
            out[cid] = byGlyph.value(g);
            placed.insert(g);
            continue;
        }
        // Not drawn as such: the compatibility form's own character when the document drew
        // that one (a ligature's letters, a radical's ideograph of the same glyph).
        const QString plain = text.normalized(QString::NormalizationForm_KC);
        const char32_t p = soleCodePoint(plain);
        const bool sameGlyph = !font || (p && font->glyphOf(p) == g);
        const QList<uint> letters = plain.toUcs4();
        const bool allDrawn = std::all_of(letters.begin(), letters.end(), [&](uint l) { return drawn.contains(l); });
        out[cid] = plain != text && !plain.isEmpty() && allDrawn && (p == 0 || sameGlyph) ? plain : text;
    }
    // Glyphs Qt named by nothing are those reached only beyond U+FFFF. The writer numbers
    // glyphs in the order first drawn, so the unnamed numbers take those drawn glyphs in the
    // order drawn, when they are as many.
    if (beyondOrder.empty())
        return result;
    std::vector<unsigned> unnamed;
    const unsigned count = glyphCount();
    for (unsigned cid = 1; cid < count; ++cid) {
        if (!qt.count(cid))
            unnamed.push_back(cid);
    }
    std::vector<unsigned> beyond;
    for (const unsigned g : beyondOrder) {
        if (!placed.count(g))
            beyond.push_back(g);
    }
    if (!unnamed.empty() && beyond.size() == unnamed.size()) {
        for (size_t k = 0; k < unnamed.size(); ++k) {
            out[unnamed[k]] = byGlyph.value(beyond[k]);
            place(unnamed[k], beyond[k]);
        }
    }
    return result;
}

std::optional<QByteArray> mendPdfText(const QByteArray &pdf, const DrawnText &drawn)
{
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        doc.processMemoryFile("pdf", pdf.constData(), size_t(pdf.size()));
        bool changed = false;
        // Each Type0 font: its object, its text map as Qt wrote it and as drawn.
        struct Mended {
            QPDFObjectHandle font;
            QPDFObjectHandle toUnicode;
            TextMap qt;
            FontText text;
        };
        std::vector<Mended> mendedFonts;
        std::map<QPDFObjGen, FontReading> readings;
        std::vector<std::shared_ptr<FontGlyphs>> opened;
        for (auto &entry : typeZeroFonts(pdf, doc)) {
            QPDFObjectHandle &font = entry.second;
            if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font")
                || !font.getKey("/Subtype").isNameAndEquals("/Type0"))
                continue;
            QPDFObjectHandle toUnicode = font.getKey("/ToUnicode");
            QPDFObjectHandle name = font.getKey("/BaseFont");
            if (!toUnicode.isStream() || !name.isName())
                continue;
            const std::shared_ptr<Buffer> data = toUnicode.getStreamData(qpdf_dl_generalized);
            TextMap qt = readToUnicode(std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize()));
            const std::shared_ptr<FontGlyphs> glyphs = FontGlyphs::byPostScriptName(QByteArray::fromStdString(name.getName()));
            FontText text = mended(qt, [&font] { return glyphCountOf(font); }, glyphs.get(), drawn);
            readings[font.getObjGen()] = {text.text, text.cidOfGlyph, glyphs.get(), font};
            opened.push_back(glyphs);
            mendedFonts.push_back({font, toUnicode, std::move(qt), std::move(text)});
        }
        // Drawings of a glyph for another text than its map gives take codes of their own.
        const std::map<QPDFObjGen, AddedCodes> added = giveDrawingsTheirText(doc, readings, drawn);
        std::map<QPDFObjGen, FontShifts> shifts;
        // The maps to write anew, by their objects.
        std::map<QPDFObjGen, std::string> maps;
        for (Mended &m : mendedFonts) {
            FontText &text = m.text;
            unsigned glyphCount = 0;
            const auto codes = added.find(m.font.getObjGen());
            if (codes != added.end()) {
                for (const auto &[code, from] : codes->second) {
                    text.text[code] = from.text;
                    const auto shift = text.shift.find(from.cid);
                    if (shift != text.shift.end())
                        text.shift[code] = shift->second;
                }
                glyphCount = codes->second.rbegin()->first + 1;
                addCodesToFont(doc, m.font, codes->second);
                changed = true;
            }
            if (drawn.hasUprightColumns()) {
                FontShifts &upright = shifts[m.font.getObjGen()];
                if (!text.shift.empty())
                    upright = {std::move(text.shift), std::max(glyphCount, glyphCountOf(m.font)), {}};
                upright.text = text.text;
            }
            if (text.text != m.qt)
                maps[m.toUnicode.getObjGen()] = writeToUnicode(text.text);
        }
        if (!changed && !drawn.hasUprightColumns()) {
            if (maps.empty())
                return pdf;
            // Only maps change (most files): they are written in place of Qt's.
            if (std::optional<QByteArray> spliced = withStreamsReplaced(pdf, doc, maps))
                return spliced;
        }
        for (auto &[object, map] : maps)
            doc.getObject(object).replaceStreamData(std::move(map), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        changed = changed || !maps.empty();
        if (drawn.hasUprightColumns()) {
            setUprightTextInColumns(doc, shifts);
            changed = true;
        }
        if (!changed)
            return pdf;
        QPDFWriter writer(doc);
        writer.setOutputMemory();
        // The other streams go over as they are, never decoded; the rewritten ones are
        // compressed.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

} // namespace pinloft

extern "C" Q_DECL_EXPORT bool pinloft_mend_pdf_text(const QByteArray &pdf, const pinloft::DrawnText &drawn,
                                                    QByteArray &mended)
{
    static_assert(std::is_same_v<decltype(&pinloft_mend_pdf_text), pinloft::MendPdfTextEntry>);
    std::optional<QByteArray> text = pinloft::mendPdfText(pdf, drawn);
    if (!text)
        return false;
    mended = std::move(*text);
    return true;
}
