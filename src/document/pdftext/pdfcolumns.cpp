#include "document/pdftext/pdfcolumns_p.h"

#include "common/drawntext.h"
#include "document/pdftext/contenttokens_p.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/Buffer.hh>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pinloft {

namespace {

// A glyph's vertical origin lies this far above its horizontal one (below when negative), in
// thousandths of an em: at the foot of the ideographic em box, where text readers, which take
// a character to run one em down from its origin, then find it in its square. Each upright
// text object's place is moved by as much, so the glyph is drawn where it was.
constexpr int kOriginRise = -120;

// The vertical metrics of glyphCount glyphs: every glyph advances down one em, its vertical
// origin kOriginRise above its horizontal one; a glyph set off its place is moved by its
// position vector. The text matrix turns y up. A glyph that ends a square of several glyphs
// (closing) advances by nothing: a reader spreads the square's text over the span from its
// first glyph to the end of its last one, which its own square then holds. From the first
// glyph of an entry of its own on, each glyph has one: Poppler finds a glyph inside a range
// only in the first range.
std::string verticalMetrics(const UprightShifts &shifts, const std::set<unsigned> &closing, unsigned glyphCount)
{
    const std::string plain = "-1000 0 " + std::to_string(kOriginRise);
    if (shifts.empty() && closing.empty())
        return "[0 65535 " + plain + "]";
    const unsigned first = std::min(shifts.empty() ? ~0u : shifts.begin()->first, closing.empty() ? ~0u : *closing.begin());
    const unsigned end = std::max({glyphCount, shifts.empty() ? 0u : shifts.rbegin()->first + 1,
                                   closing.empty() ? 0u : *closing.rbegin() + 1});
    std::string w2 = "[";
    if (first > 0)
        w2 += "0 " + std::to_string(first - 1) + " " + plain + " ";
    w2 += std::to_string(first) + " [";
    for (unsigned cid = first; cid < end; ++cid) {
        const auto it = shifts.find(cid);
        const QPointF shift = it == shifts.end() ? QPointF() : it->second;
        w2 += (closing.count(cid) ? "0 " : "-1000 ") + std::to_string(std::lround(-1000 * shift.x())) + " "
            + std::to_string(std::lround(kOriginRise + 1000 * shift.y())) + " ";
    }
    return w2 + "]]";
}

// A copy of a Type0 font in vertical mode, whose glyphs placed where the horizontal font put
// them look the same.
QPDFObjectHandle verticalCopy(QPDF &doc, QPDFObjectHandle font, const FontShifts &shifts)
{
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() != 1)
        return QPDFObjectHandle::newNull();
    QPDFObjectHandle cid = descendants.getArrayItem(0).shallowCopy();
    cid.replaceKey("/DW2", QPDFObjectHandle::parse("[" + std::to_string(kOriginRise) + " -1000]"));
    cid.replaceKey("/W2", QPDFObjectHandle::parse(verticalMetrics(shifts.shift, {}, shifts.glyphCount)));
    QPDFObjectHandle vertical = font.shallowCopy();
    vertical.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-V"));
    vertical.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({doc.makeIndirectObject(cid)}));
    return doc.makeIndirectObject(vertical);
}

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

// A font of the page as the upright text is set in it: the name of its vertical copy and the
// text of its glyphs.
struct ColumnFont {
    std::string copyName;
    const std::map<unsigned, QString> *text = nullptr;
};

// The page content with "/F size Tf" renamed to the vertical copy's name where the pen in force
// is the upright pen ("<limit> M 0 j" set within the current q … Q), and each upright text
// object of several glyphs marked with their text as one.
std::string renameUprightFonts(const std::string &content, const std::map<std::string, ColumnFont> &vertical,
                               std::map<std::string, std::set<unsigned>> &closing)
{
    using Edit = ContentEdit;
    std::vector<Edit> edits;
    std::vector<bool> saved;
    bool upright = false;
    bool uprightLimit = false;
    double rise = 0; // the move the next Td takes up, in text space
    // The upright text object being read: where it starts, the font in force, its glyphs' text
    // and how many.
    struct TextObject {
        size_t start = 0;
        const ColumnFont *font = nullptr;
        std::string fontName;
        unsigned last = 0; // the last glyph
        QString text;
        int glyphs = 0;
    } object;
    bool inObject = false;
    // The last three tokens before the current one: start and length.
    std::pair<size_t, size_t> back[3] = {};
    const auto token = [&](int k) { return std::string_view(content).substr(back[k].first, back[k].second); };
    const auto number = [&](int k) { return std::atof(std::string(token(k)).c_str()); };
    forEachToken(content, [&](std::string_view word, size_t i) {
        if (word == "q") {
            saved.push_back(upright);
        } else if (word == "Q") {
            if (!saved.empty()) {
                upright = saved.back();
                saved.pop_back();
            }
        } else if (word == "M") {
            uprightLimit = std::abs(number(2) - kUprightMiterLimit) < 1e-6;
        } else if (word == "j") {
            upright = uprightLimit && number(2) == 0;
            uprightLimit = false;
        } else if (word == "BT") {
            inObject = upright;
            object = TextObject{i};
        } else if (word == "Tf" && upright && token(1).size() > 1 && token(1).front() == '/') {
            const auto it = vertical.find(std::string(token(1)));
            object.font = it == vertical.end() ? nullptr : &it->second;
            object.fontName = token(1);
            if (it != vertical.end()) {
                edits.push_back({back[1].first, back[1].second, it->second.copyName});
                rise = number(2) * kOriginRise / 1000;
            }
        } else if (word == "Td" && rise != 0) {
            char moved[32];
            std::snprintf(moved, sizeof moved, "%.6f", number(2) + rise);
            edits.push_back({back[2].first, back[2].second, moved});
            rise = 0;
        } else if (word == "Tj" && inObject && token(2).size() >= 2 && token(2).front() == '<') {
            const std::string_view hex = token(2).substr(1, token(2).size() - 2);
            for (size_t k = 0; k + 4 <= hex.size(); k += 4) {
                ++object.glyphs;
                object.last = unsigned(std::stoul(std::string(hex.substr(k, 4)), nullptr, 16));
                if (!object.font || !object.font->text)
                    continue;
                const auto text = object.font->text->find(object.last);
                if (text != object.font->text->end())
                    object.text += text->second;
            }
        } else if (word == "ET") {
            rise = 0;
            if (inObject && object.glyphs > 1 && object.font && !object.text.isEmpty()) {
                edits.push_back({object.start, 0, "/Span <</ActualText " + actualTextOf(object.text) + ">> BDC "});
                edits.push_back({i + word.size(), 0, " EMC"});
                closing[object.fontName].insert(object.last);
            }
            inObject = false;
        }
        back[0] = back[1];
        back[1] = back[2];
        back[2] = {i, word.size()};
    });
    if (edits.empty())
        return content;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    return applyEdits(content, edits);
}

} // namespace

void setUprightTextInColumns(QPDF &doc, const std::map<QPDFObjGen, FontShifts> &shifts)
{
    static const FontShifts none;
    std::map<QPDFObjGen, QPDFObjectHandle> copies;
    std::map<QPDFObjGen, std::set<unsigned>> closingOf;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(doc).getAllPages()) {
        QPDFObjectHandle fonts = page.getObjectHandle().getKey("/Resources").getKey("/Font");
        if (!fonts.isDictionary())
            continue;
        std::map<std::string, ColumnFont> vertical;
        for (const std::string &name : fonts.getKeys()) {
            QPDFObjectHandle font = fonts.getKey(name);
            if (!font.isIndirect() || !font.getKey("/Subtype").isNameAndEquals("/Type0")
                || !font.getKey("/Encoding").isNameAndEquals("/Identity-H"))
                continue;
            auto made = copies.find(font.getObjGen());
            if (made == copies.end()) {
                const auto own = shifts.find(font.getObjGen());
                const FontShifts &offsets = own == shifts.end() ? none : own->second;
                made = copies.emplace(font.getObjGen(), verticalCopy(doc, font, offsets)).first;
            }
            if (made->second.isNull())
                continue;
            std::string copyName = name + "V";
            while (fonts.hasKey(copyName) && !(fonts.getKey(copyName).getObjGen() == made->second.getObjGen()))
                copyName += "V";
            const auto own = shifts.find(font.getObjGen());
            vertical[name] = {copyName, own == shifts.end() ? nullptr : &own->second.text};
        }
        for (const auto &[name, column] : vertical)
            fonts.replaceKey(column.copyName, copies[fonts.getKey(name).getObjGen()]);
        if (vertical.empty())
            continue;
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        std::vector<QPDFObjectHandle> streams;
        if (contents.isStream())
            streams.push_back(contents);
        else if (contents.isArray())
            streams = contents.getArrayAsVector();
        std::map<std::string, std::set<unsigned>> closing;
        for (QPDFObjectHandle &stream : streams) {
            if (!stream.isStream())
                continue;
            const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
            const std::string content(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
            std::string renamed = renameUprightFonts(content, vertical, closing);
            if (renamed != content)
                stream.replaceStreamData(std::move(renamed), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
        for (const auto &[name, glyphs] : closing) {
            if (fonts.hasKey(name))
                closingOf[fonts.getKey(name).getObjGen()].insert(glyphs.begin(), glyphs.end());
        }
    }
    // The glyphs that end squares of several glyphs advance by nothing.
    for (const auto &[font, glyphs] : closingOf) {
        const auto copy = copies.find(font);
        if (copy == copies.end() || copy->second.isNull())
            continue;
        const auto own = shifts.find(font);
        const FontShifts &offsets = own == shifts.end() ? none : own->second;
        copy->second.getKey("/DescendantFonts").getArrayItem(0).replaceKey(
            "/W2", QPDFObjectHandle::parse(verticalMetrics(offsets.shift, glyphs, offsets.glyphCount)));
    }
}

} // namespace pinloft
