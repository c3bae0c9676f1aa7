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
// position vector. The text matrix turns y up. From the first glyph set off on, each glyph has
// an entry of its own: Poppler finds a glyph inside a range only in the first range.
std::string verticalMetrics(const UprightShifts &shifts, unsigned glyphCount)
{
    const std::string plain = "-1000 0 " + std::to_string(kOriginRise);
    if (shifts.empty())
        return "[0 65535 " + plain + "]";
    const unsigned first = shifts.begin()->first;
    const unsigned end = std::max(glyphCount, shifts.rbegin()->first + 1);
    std::string w2 = "[";
    if (first > 0)
        w2 += "0 " + std::to_string(first - 1) + " " + plain + " ";
    w2 += std::to_string(first) + " [";
    for (unsigned cid = first; cid < end; ++cid) {
        const auto it = shifts.find(cid);
        if (it == shifts.end()) {
            w2 += plain + " ";
            continue;
        }
        w2 += "-1000 " + std::to_string(std::lround(-1000 * it->second.x())) + " "
            + std::to_string(std::lround(kOriginRise + 1000 * it->second.y())) + " ";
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
    cid.replaceKey("/W2", QPDFObjectHandle::parse(verticalMetrics(shifts.shift, shifts.glyphCount)));
    QPDFObjectHandle vertical = font.shallowCopy();
    vertical.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-V"));
    vertical.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({doc.makeIndirectObject(cid)}));
    return doc.makeIndirectObject(vertical);
}

// The page content with "/F size Tf" renamed to the vertical copy's name where the pen in force
// is the upright pen ("<limit> M 0 j" set within the current q … Q).
std::string renameUprightFonts(const std::string &content, const std::map<std::string, std::string> &vertical)
{
    std::string out;
    out.reserve(content.size() + content.size() / 16);
    size_t copied = 0;
    std::vector<bool> saved;
    bool upright = false;
    bool uprightLimit = false;
    double rise = 0; // the move the next Td takes up, in text space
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
        } else if (word == "Tf" && upright && token(1).size() > 1 && token(1).front() == '/') {
            const auto it = vertical.find(std::string(token(1)));
            if (it != vertical.end()) {
                out.append(content, copied, back[1].first - copied);
                out += it->second;
                copied = back[1].first + back[1].second;
                rise = number(2) * kOriginRise / 1000;
            }
        } else if (word == "Td" && rise != 0) {
            char moved[32];
            std::snprintf(moved, sizeof moved, "%.6f", number(2) + rise);
            out.append(content, copied, back[2].first - copied);
            out += moved;
            copied = back[2].first + back[2].second;
            rise = 0;
        } else if (word == "ET") {
            rise = 0;
        }
        back[0] = back[1];
        back[1] = back[2];
        back[2] = {i, word.size()};
    });
    if (copied == 0)
        return content;
    out.append(content, copied, std::string::npos);
    return out;
}

} // namespace

void setUprightTextInColumns(QPDF &doc, const std::map<QPDFObjGen, FontShifts> &shifts)
{
    static const FontShifts none;
    std::map<QPDFObjGen, QPDFObjectHandle> copies;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(doc).getAllPages()) {
        QPDFObjectHandle fonts = page.getObjectHandle().getKey("/Resources").getKey("/Font");
        if (!fonts.isDictionary())
            continue;
        std::map<std::string, std::string> vertical;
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
            vertical[name] = copyName;
        }
        for (const auto &[name, copyName] : vertical)
            fonts.replaceKey(copyName, copies[fonts.getKey(name).getObjGen()]);
        if (vertical.empty())
            continue;
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        std::vector<QPDFObjectHandle> streams;
        if (contents.isStream())
            streams.push_back(contents);
        else if (contents.isArray())
            streams = contents.getArrayAsVector();
        for (QPDFObjectHandle &stream : streams) {
            if (!stream.isStream())
                continue;
            const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
            const std::string content(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
            std::string renamed = renameUprightFonts(content, vertical);
            if (renamed != content)
                stream.replaceStreamData(std::move(renamed), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
    }
}

} // namespace pinloft
