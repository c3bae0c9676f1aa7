#include "document/pdftext/pdffontobjects_p.h"

#include <qpdf/QPDFXRefEntry.hh>

#include <QByteArrayView>

namespace pinloft {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Whether the object standing at offset may be a Type0 font: false only when its text plainly
// is something else, a value other than a dictionary ("N G obj << … >>") or a dictionary that
// does not name /Type0 (strings and comments in it stepped over).
bool mayBeTypeZero(QByteArrayView file, qsizetype offset)
{
    const qsizetype obj = offset < 0 ? -1 : file.indexOf("obj", offset);
    if (obj < 0 || obj - offset > 32)
        return true;
    qsizetype at = obj + 3;
    while (at < file.size() && isSpace(file[at]))
        ++at;
    if (!file.sliced(at).startsWith("<<"))
        return false;
    const qsizetype start = at;
    int depth = 0;
    while (at + 1 < file.size()) {
        const char c = file[at];
        if (c == '<' && file[at + 1] == '<') {
            ++depth;
            at += 2;
        } else if (c == '>' && file[at + 1] == '>') {
            at += 2;
            if (--depth == 0)
                return file.sliced(start, at - start).contains("/Type0");
        } else if (c == '<') {
            const qsizetype end = file.indexOf('>', at);
            if (end < 0)
                return true;
            at = end + 1;
        } else if (c == '(') {
            // Parentheses nest in a string unless escaped.
            int open = 0;
            for (; at < file.size(); ++at) {
                if (file[at] == '\\')
                    ++at;
                else if (file[at] == '(')
                    ++open;
                else if (file[at] == ')' && --open == 0)
                    break;
            }
            ++at;
        } else if (c == '%') {
            while (at < file.size() && file[at] != '\n' && file[at] != '\r')
                ++at;
        } else {
            ++at;
        }
    }
    return true;
}

} // namespace

std::map<QPDFObjGen, QPDFObjectHandle> typeZeroFonts(const QByteArray &pdf, QPDF &doc)
{
    std::map<QPDFObjGen, QPDFObjectHandle> fonts;
    const QByteArrayView file(pdf);
    for (const auto &[object, entry] : doc.getXRefTable()) {
        // An object inside an object stream, or one whose text cannot be read so, is resolved
        // to see.
        if (entry.getType() == 1 ? !mayBeTypeZero(file, qsizetype(entry.getOffset())) : entry.getType() != 2)
            continue;
        QPDFObjectHandle font = doc.getObject(object);
        if (font.isDictionary() && font.getKey("/Type").isNameAndEquals("/Font")
            && font.getKey("/Subtype").isNameAndEquals("/Type0"))
            fonts.emplace(object, font);
    }
    return fonts;
}

} // namespace pinloft
