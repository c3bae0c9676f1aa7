#pragma once
// Part of the PDF text layer (pdftextlayer.h): the tokens of a page content stream as Qt's
// writer makes it, operands and operators apart by white space, glyphs in hex strings. Literal
// strings, comments and inline images, which it does not write, are stepped over whole. Much
// faster than a general tokenizer on the many small text objects of a page of text.
#include <string>
#include <string_view>
#include <vector>

namespace pinloft {

// Calls token(word, start) for each token of content in order.
template <typename Token>
void forEachToken(const std::string &content, Token &&token)
{
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; };
    for (size_t i = 0; i < content.size();) {
        if (space(content[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        if (content[i] == '(') { // a literal string, its parentheses balanced or escaped
            int depth = 0;
            for (; end < content.size(); ++end) {
                if (content[end] == '\\') {
                    ++end;
                } else if (content[end] == '(') {
                    ++depth;
                } else if (content[end] == ')' && --depth == 0) {
                    ++end;
                    break;
                }
            }
        } else if (content[i] == '%') {
            end = content.find('\n', i);
            i = end == std::string::npos ? content.size() : end;
            continue;
        } else {
            while (end < content.size() && !space(content[end]))
                ++end;
        }
        const std::string_view word = std::string_view(content).substr(i, std::min(end, content.size()) - i);
        if (word == "ID") { // inline image data up to "EI"
            const size_t ei = content.find("EI", end + 1);
            i = ei == std::string::npos ? content.size() : ei + 2;
            continue;
        }
        token(word, i);
        i = end;
    }
}

// A stretch of a content stream replaced by other text (inserted where length is 0).
struct ContentEdit {
    size_t at, length;
    std::string text;
};

// The content with its edits made, the edits in the order of their places.
inline std::string applyEdits(const std::string &content, const std::vector<ContentEdit> &edits)
{
    std::string out;
    out.reserve(content.size() + content.size() / 16);
    size_t copied = 0;
    for (const ContentEdit &edit : edits) {
        out.append(content, copied, edit.at - copied);
        out += edit.text;
        copied = edit.at + edit.length;
    }
    out.append(content, copied, std::string::npos);
    return out;
}

} // namespace pinloft
