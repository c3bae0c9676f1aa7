/*
 * Gives upright text in a finished PDF fonts that advance downward, leaving the other text as it
 * is. For each page, the horizontal Type0 fonts get a vertical copy, the copies join the page's
 * font resources under new names, and a token filter switches font selections to those names
 * wherever the pen state marks upright text. Copies are shared across pages by font object, so a
 * font used on many pages is copied once.
 */
#include "document/pdfcolumns_p.h"

#include "common/drawntext.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pinloft {

namespace {

// The vertical metrics of glyphCount glyphs: every glyph advances down one em; its position
// vector is 0 (the glyph keeps its horizontal origin) unless it is set off. The text matrix
// turns y up. From the first glyph set off on, each glyph has an entry of its own: Poppler
// finds a glyph inside a range only in the first range.
std::string verticalMetrics(const UprightShifts &shifts, unsigned glyphCount)
{
    if (shifts.empty())
        return "[0 65535 -1000 0 0]";
    const unsigned first = shifts.begin()->first;
    // The list reaches the last shifted glyph even when glyphCount is smaller. With glyph 5
    // shifted by (0.25, -0.5) and glyphCount 7, the result is "[0 4 -1000 0 0 5 [-1000 -250 -500
    // -1000 0 0 ]]": one range for glyphs 0 to 4, then an entry each for 5 and 6.
    const unsigned end = std::max(glyphCount, shifts.rbegin()->first + 1);
    std::string w2 = "[";
    if (first > 0)
        w2 += "0 " + std::to_string(first - 1) + " -1000 0 0 ";
    w2 += std::to_string(first) + " [";
    for (unsigned cid = first; cid < end; ++cid) {
        const auto it = shifts.find(cid);
        if (it == shifts.end()) {
            w2 += "-1000 0 0 ";
            continue;
        }
        w2 += "-1000 " + std::to_string(std::lround(-1000 * it->second.x())) + " "
            + std::to_string(std::lround(1000 * it->second.y())) + " ";
    }
    return w2 + "]]";
}

// A copy of a Type0 font in vertical mode, whose glyphs placed where the horizontal font put
// them look the same.
QPDFObjectHandle verticalCopy(QPDF &doc, QPDFObjectHandle font, const FontShifts &shifts)
{
    // A font without exactly one descendant yields null, and the caller then leaves it horizontal.
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() != 1)
        return QPDFObjectHandle::newNull();
    // Both dictionaries are copied before keys are replaced, because horizontal text goes on using
    // the original font and its metrics.
    QPDFObjectHandle cid = descendants.getArrayItem(0).shallowCopy();
    cid.replaceKey("/DW2", QPDFObjectHandle::parse("[0 -1000]"));
    cid.replaceKey("/W2", QPDFObjectHandle::parse(verticalMetrics(shifts.shift, shifts.glyphCount)));
    QPDFObjectHandle vertical = font.shallowCopy();
    // Identity-V reads the same two-byte codes as Identity-H, so the strings shown in the content
    // need no change.
    vertical.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-V"));
    vertical.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({doc.makeIndirectObject(cid)}));
    return doc.makeIndirectObject(vertical);
}

// Rewrites "/F Tf" to the vertical copy's name where the pen in force is the upright pen:
// "<limit> M 0 j" set within the current q … Q.
class UprightFonts final : public QPDFObjectHandle::TokenFilter
{
public:
    explicit UprightFonts(std::map<std::string, std::string> vertical) : m_vertical(std::move(vertical)) {}

    // Everything up to an operator is held back, spacing included, because the operator that
    // decides whether a font name changes comes after its operands.
    void handleToken(const QPDFTokenizer::Token &token) override
    {
        if (token.getType() != QPDFTokenizer::tt_word) {
            m_operands.push_back(token);
            return;
        }
        const std::string &op = token.getValue();
        // The pen belongs to the graphics state, so the upright flag is saved and restored with
        // it; a Q without a matching q leaves the flag alone.
        if (op == "q") {
            m_saved.push_back(m_upright);
        } else if (op == "Q") {
            if (!m_saved.empty()) {
                m_upright = m_saved.back();
                m_saved.pop_back();
            }
        } else if (op == "M") {
            m_uprightLimit = std::abs(lastNumber() - kUprightMiterLimit) < 1e-6;
        } else if (op == "j") {
            // The miter limit only prepares the switch and the join completes it. A join other
            // than 0, or one with no matching limit since the previous join, ends upright mode.
            m_upright = m_uprightLimit && lastNumber() == 0;
            m_uprightLimit = false;
        } else if (op == "Tf" && m_upright) {
            // Names are looked up with their leading slash, as both the tokens and the resource
            // keys carry it. Fonts without a vertical copy keep their name.
            for (QPDFTokenizer::Token &operand : m_operands) {
                if (operand.getType() != QPDFTokenizer::tt_name)
                    continue;
                const auto it = m_vertical.find(operand.getValue());
                if (it != m_vertical.end())
                    operand = QPDFTokenizer::Token(QPDFTokenizer::tt_name, it->second);
            }
        }
        flush();
        writeToken(token);
    }

    void handleEOF() override { flush(); }

private:
    double lastNumber() const
    {
        for (auto it = m_operands.rbegin(); it != m_operands.rend(); ++it) {
            if (it->getType() == QPDFTokenizer::tt_integer || it->getType() == QPDFTokenizer::tt_real)
                return std::atof(it->getValue().c_str());
        }
        // With no number among the operands, -1 can't pass for join 0.
        return -1;
    }
    void flush()
    {
        for (const QPDFTokenizer::Token &operand : m_operands)
            writeToken(operand);
        m_operands.clear();
    }

    std::map<std::string, std::string> m_vertical;
    std::vector<QPDFTokenizer::Token> m_operands;
    std::vector<bool> m_saved;
    bool m_upright = false;
    bool m_uprightLimit = false;
};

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
            // Copies are cached by object number, which a direct font doesn't have. The encoding
            // test also passes over vertical copies already added to a resource dictionary that
            // pages share.
            if (!font.isIndirect() || !font.getKey("/Subtype").isNameAndEquals("/Type0")
                || !font.getKey("/Encoding").isNameAndEquals("/Identity-H"))
                continue;
            auto made = copies.find(font.getObjGen());
            if (made == copies.end()) {
                const auto own = shifts.find(font.getObjGen());
                const FontShifts &offsets = own == shifts.end() ? none : own->second;
                // A null result is cached too, so an unsuitable font is tried once.
                made = copies.emplace(font.getObjGen(), verticalCopy(doc, font, offsets)).first;
            }
            if (made->second.isNull())
                continue;
            // "/F1" becomes "/F1V", or "/F1VV" if another font holds that name. A name that
            // already holds this very copy is used again, as happens with shared resources.
            std::string copyName = name + "V";
            while (fonts.hasKey(copyName) && !(fonts.getKey(copyName).getObjGen() == made->second.getObjGen()))
                copyName += "V";
            vertical[name] = copyName;
        }
        // The original entries stay beside the copies, since one page can set both horizontal and
        // upright text in the same font.
        for (const auto &[name, copyName] : vertical)
            fonts.replaceKey(copyName, copies[fonts.getKey(name).getObjGen()]);
        if (!vertical.empty())
            page.addContentTokenFilter(std::make_shared<UprightFonts>(std::move(vertical)));
    }
}

} // namespace pinloft
