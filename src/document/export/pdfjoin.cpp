/*
 * Joins finished PDF files on a device by copying the text of their objects, without building a
 * document model. For each file, layoutOf reads the cross-reference table, the catalog and the
 * page tree through Lexer and dictionaryOf, and refuses a structure the copy could not carry over.
 * PdfJoin::add then hands out new object numbers, copies the objects through appendRenumbered and
 * notes their offsets. PdfJoin::finish writes the shared catalog, page tree and table from those
 * notes, so it has to come last. A failure in add sets m_failed, after which further adds and
 * finish return false.
 */
#include "document/export/pdfjoin.h"

#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace pinloft {

namespace {

// The joined file's own objects: its catalog and its page tree.
constexpr int kCatalog = 1;
// Copied objects are numbered from 3, because m_offsets starts with three entries. finish() spells
// 1 and 2 out in its literal text, so these constants cannot change alone.
constexpr int kPageTree = 2;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// These end a number, word or name with no white space between: /Type/Page is two names.
bool isDelimiter(char c)
{
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
    default:
        return false;
    }
}

// start and end (exclusive) are offsets into the text the lexer was given, so a token can be read
// only against that same text. Other covers strings and braces, whose content no caller looks
// into.
struct Token {
    enum Kind { Integer, Word, Name, DictOpen, DictClose, ArrayOpen, ArrayClose, Other };
    Kind kind = Other;
    qsizetype start = 0;
    qsizetype end = 0;
};

// The tokens of PDF object syntax, enough to tell references, names and nesting apart from
// the strings that may hold the same characters.
class Lexer
{
public:
    explicit Lexer(QByteArrayView text) : m_text(text) {}

    // The next token; nothing at the end, or where the text is no PDF syntax.
    std::optional<Token> next()
    {
        skipSpaceAndComments();
        if (m_at >= m_text.size())
            return std::nullopt;
        const qsizetype start = m_at;
        const char c = m_text[m_at];
        Token::Kind kind = Token::Other;
        // A whole string becomes one token, so that (5 0 R) inside a title is not taken for a
        // reference.
        if (c == '(') {
            if (!skipLiteralString())
                return std::nullopt;
        } else if (c == '<' && peek(1) == '<') {
            m_at += 2;
            kind = Token::DictOpen;
        } else if (c == '>' && peek(1) == '>') {
            m_at += 2;
            kind = Token::DictClose;
        } else if (c == '<') {
            const qsizetype close = m_text.indexOf('>', m_at);
            if (close < 0)
                return std::nullopt;
            m_at = close + 1;
        } else if (c == '[' || c == ']') {
            ++m_at;
            kind = c == '[' ? Token::ArrayOpen : Token::ArrayClose;
        } else if (c == '{' || c == '}') {
            ++m_at;
        } else if (c == '/') {
            ++m_at;
            skipRegular();
            kind = Token::Name;
        } else if (c == ')' || c == '>') {
            // A closing character that nothing opened: the text is no PDF syntax from here on, and
            // callers see the same result as at its end.
            return std::nullopt;
        } else {
            skipRegular();
            // Unsigned digits alone make an Integer; -1 and 0.5 come out as Word, which keeps them
            // from passing as object numbers, counts or offsets.
            kind = std::all_of(m_text.begin() + start, m_text.begin() + m_at, [](char d) { return d >= '0' && d <= '9'; })
                       ? Token::Integer
                       : Token::Word;
        }
        return Token{kind, start, m_at};
    }

    QByteArrayView text(const Token &t) const { return m_text.sliced(t.start, t.end - t.start); }
    qsizetype at() const { return m_at; }

private:
    char peek(qsizetype ahead) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }

    // Comments go the way of white space, so a reference written inside one yields no tokens. The
    // line break is left for the next round of the loop.
    void skipSpaceAndComments()
    {
        while (m_at < m_text.size()) {
            if (isSpace(m_text[m_at])) {
                ++m_at;
            } else if (m_text[m_at] == '%') {
                while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text[m_at] != '\r')
                    ++m_at;
            } else {
                break;
            }
        }
    }

    void skipRegular()
    {
        while (m_at < m_text.size() && !isSpace(m_text[m_at]) && !isDelimiter(m_text[m_at]))
            ++m_at;
    }

    // Starts on the opening parenthesis and stops after its partner. Balanced inner pairs belong
    // to the string: in (a(b)c) the depth goes 1, 2, 1, 0. False when the text ends first.
    bool skipLiteralString()
    {
        int depth = 0;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            // Steps over the escaped character as well, so that \) does not close the string.
            if (c == '\\') {
                ++m_at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// -1 for digits that do not fit an int; callers treat numbers below 1 as no object.
int numberOf(QByteArrayView digits)
{
    bool ok = false;
    const int n = QByteArray(digits.data(), digits.size()).toInt(&ok);
    return ok ? n : -1;
}

// One object of a file: its number and where its text stands.
struct Span {
    int number = 0;
    qsizetype start = 0;
    qsizetype end = 0;
};

// What a file's structure says: its objects in the order they stand, and its catalog, page
// tree and document information.
struct FileLayout {
    qsizetype firstObject = 0;
    std::vector<Span> objects; // by where they stand
    std::vector<qsizetype> byNumber; // index into objects + 1, 0 for none
    // Object numbers, 0 for none, which is free as a mark because object 0 is never in use. A
    // layout that layoutOf returns has a catalog and a page tree, but info may stay 0.
    int root = 0;
    int info = 0;
    int pages = 0;
    std::vector<int> kids;
    qint64 count = 0;

    // The text between an object's "obj" and its last "endobj", or an empty view for a number the
    // file does not hold, which dictionaryOf then refuses. The first "obj" could be the one inside
    // "endobj", which the end < obj + 3 test catches.
    QByteArrayView body(const QByteArray &file, int number) const
    {
        if (number <= 0 || size_t(number) >= byNumber.size() || byNumber[size_t(number)] == 0)
            return {};
        const Span &span = objects[size_t(byNumber[size_t(number)] - 1)];
        QByteArrayView text = QByteArrayView(file).sliced(span.start, span.end - span.start);
        const qsizetype obj = text.indexOf("obj");
        const qsizetype end = text.lastIndexOf("endobj");
        return obj < 0 || end < obj + 3 ? QByteArrayView() : text.sliced(obj + 3, end - obj - 3);
    }
};

// The values of a dictionary's keys at its top level: each key with the tokens of its value.
struct DictEntry {
    QByteArrayView key;
    std::vector<Token> value;
};

// The keys are views into text and the tokens are offsets into it, so text must outlive the result
// and be passed along with it. Nothing when text does not open with a dictionary or ends before it
// closes.
std::optional<std::vector<DictEntry>> dictionaryOf(QByteArrayView text)
{
    Lexer lex(text);
    std::optional<Token> t = lex.next();
    if (!t || t->kind != Token::DictOpen)
        return std::nullopt;
    std::vector<DictEntry> entries;
    int depth = 1;
    while ((t = lex.next())) {
        if (depth == 1 && t->kind == Token::DictClose)
            return entries;
        // A name is a key only once the key before it has a value: in /Type /Catalog /Pages 2 0 R,
        // /Catalog arrives while /Type is still empty and so becomes its value, and /Pages opens
        // the next entry. Names inside nested dictionaries or arrays stay part of the value.
        if (depth == 1 && t->kind == Token::Name && (entries.empty() || !entries.back().value.empty())) {
            entries.push_back({lex.text(*t), {}});
            continue;
        }
        if (entries.empty())
            return std::nullopt;
        if (t->kind == Token::DictOpen || t->kind == Token::ArrayOpen)
            ++depth;
        else if (t->kind == Token::DictClose || t->kind == Token::ArrayClose)
            --depth;
        entries.back().value.push_back(*t);
    }
    return std::nullopt;
}

// The references among tokens, in order.
std::vector<int> referencesIn(const std::vector<Token> &tokens, QByteArrayView text)
{
    std::vector<int> refs;
    for (size_t i = 2; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Word && text.sliced(tokens[i].start, tokens[i].end - tokens[i].start) == "R"
            && tokens[i - 1].kind == Token::Integer && tokens[i - 2].kind == Token::Integer)
            refs.push_back(numberOf(text.sliced(tokens[i - 2].start, tokens[i - 2].end - tokens[i - 2].start)));
    }
    return refs;
}

const DictEntry *entryOf(const std::vector<DictEntry> &dict, QByteArrayView key)
{
    const auto it = std::find_if(dict.begin(), dict.end(), [&](const DictEntry &e) { return e.key == key; });
    return it == dict.end() ? nullptr : &*it;
}

// The value has to be exactly one reference of three tokens, such as 2 0 R. 0 for a missing key or
// another kind of value, which body() then answers with an empty view.
int referenceOf(const std::vector<DictEntry> &dict, QByteArrayView key, QByteArrayView text)
{
    const DictEntry *e = entryOf(dict, key);
    if (!e || e->value.size() != 3)
        return 0;
    const std::vector<int> refs = referencesIn(e->value, text);
    return refs.size() == 1 ? refs.front() : 0;
}

bool onlyKeys(const std::vector<DictEntry> &dict, std::initializer_list<QByteArrayView> keys)
{
    return std::all_of(dict.begin(), dict.end(), [&](const DictEntry &e) {
        return std::find(keys.begin(), keys.end(), e.key) != keys.end();
    });
}

// Reads the file from its end: startxref gives the table's offset, the table the objects, the
// trailer the catalog, and that the page tree. Nothing whenever a step finds something add() could
// not copy correctly.
std::optional<FileLayout> layoutOf(const QByteArray &file)
{
    const qsizetype startxref = file.lastIndexOf("startxref");
    if (startxref < 0)
        return std::nullopt;
    Lexer tail(QByteArrayView(file).sliced(startxref + 9));
    const std::optional<Token> at = tail.next();
    if (!at || at->kind != Token::Integer)
        return std::nullopt;
    const qsizetype table = QByteArray(tail.text(*at).data(), tail.text(*at).size()).toLongLong();
    if (table <= 0 || table >= startxref || !QByteArrayView(file).sliced(table).startsWith("xref"))
        return std::nullopt;

    // The table: sections of a first number and a count, each entry an offset, a generation
    // and n or f; then the trailer.
    FileLayout layout;
    Lexer lex(QByteArrayView(file).sliced(table + 4, startxref - table - 4));
    std::optional<Token> t;
    int highest = 0;
    // Each turn reads one section header, such as "0 9", and its entries. The loop ends on the
    // first token that is no integer, which must be the word trailer.
    while ((t = lex.next()) && t->kind == Token::Integer) {
        const int first = numberOf(lex.text(*t));
        const std::optional<Token> count = lex.next();
        if (first < 0 || !count || count->kind != Token::Integer)
            return std::nullopt;
        const int n = numberOf(lex.text(*count));
        for (int k = 0; k < n; ++k) {
            const std::optional<Token> offset = lex.next();
            const std::optional<Token> gen = lex.next();
            const std::optional<Token> use = lex.next();
            if (!offset || !gen || !use || offset->kind != Token::Integer)
                return std::nullopt;
            // A free entry names no object, but it still takes up a number: k counts on, so the
            // entries after it keep theirs.
            if (lex.text(*use) != "n")
                continue;
            // The copy writes generation 0 in headers and references, so an object of another
            // generation would lose its identity.
            if (lex.text(*gen) != "00000" && lex.text(*gen) != "0")
                return std::nullopt;
            const qsizetype where = QByteArray(lex.text(*offset).data(), lex.text(*offset).size()).toLongLong();
            if (where <= 0 || where >= table)
                return std::nullopt;
            layout.objects.push_back({first + k, where, 0});
            highest = std::max(highest, first + k);
        }
    }
    if (!t || lex.text(*t) != "trailer" || layout.objects.empty())
        return std::nullopt;
    const std::optional<std::vector<DictEntry>> trailer = dictionaryOf(QByteArrayView(file).sliced(table + 4 + lex.at(), startxref - table - 4 - lex.at()));
    // /Prev and /XRefStm point to further tables whose objects would be left out, and encrypted
    // data can depend on the object numbers, which add() changes.
    if (!trailer || entryOf(*trailer, "/Prev") || entryOf(*trailer, "/Encrypt") || entryOf(*trailer, "/XRefStm"))
        return std::nullopt;
    const QByteArrayView trailerText = QByteArrayView(file).sliced(table + 4 + lex.at(), startxref - table - 4 - lex.at());
    layout.root = referenceOf(*trailer, "/Root", trailerText);
    layout.info = referenceOf(*trailer, "/Info", trailerText);

    std::sort(layout.objects.begin(), layout.objects.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    layout.firstObject = layout.objects.front().start;
    layout.byNumber.assign(size_t(highest) + 1, 0);
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        Span &span = layout.objects[i];
        // An object runs up to the start of the next one, hence the sort by position; the last
        // runs up to the table. Trailing white space is copied along.
        span.end = i + 1 < layout.objects.size() ? layout.objects[i + 1].start : table;
        // Two objects of one number, as the references to it could not tell them apart.
        if (layout.byNumber[size_t(span.number)] != 0)
            return std::nullopt;
        layout.byNumber[size_t(span.number)] = qsizetype(i) + 1;
    }

    // One catalog of nothing but its pages, over one flat tree whose root passes nothing on
    // to its pages.
    const QByteArrayView catalogText = layout.body(file, layout.root);
    const std::optional<std::vector<DictEntry>> catalog = dictionaryOf(catalogText);
    // The joined file gets a catalog of its own, so another key here, such as an outline, would be
    // lost without notice.
    if (!catalog || !onlyKeys(*catalog, {"/Type", "/Pages"}))
        return std::nullopt;
    layout.pages = referenceOf(*catalog, "/Pages", catalogText);
    const QByteArrayView treeText = layout.body(file, layout.pages);
    const std::optional<std::vector<DictEntry>> tree = dictionaryOf(treeText);
    // Pages can inherit entries such as /Resources or /MediaBox from the tree's root, which is
    // replaced in the joined file. /ProcSet is let through and dropped.
    if (!tree || !onlyKeys(*tree, {"/Type", "/Kids", "/Count", "/ProcSet"}))
        return std::nullopt;
    const DictEntry *kids = entryOf(*tree, "/Kids");
    const DictEntry *count = entryOf(*tree, "/Count");
    if (!kids || !count || count->value.size() != 1 || count->value.front().kind != Token::Integer)
        return std::nullopt;
    layout.kids = referencesIn(kids->value, treeText);
    layout.count = numberOf(treeText.sliced(count->value.front().start, count->value.front().end - count->value.front().start));
    // In a flat tree each kid is one page. Two kids with a count of 20 would mean nested nodes,
    // whose pages are not listed here.
    if (layout.kids.empty() || layout.count != qint64(layout.kids.size()))
        return std::nullopt;
    return layout;
}

// text with each reference to an object given its number in numbers, up to a stream's data,
// which goes over as it is; false for a reference to an object the file does not hold.
bool appendRenumbered(QByteArray &out, QByteArrayView text, const std::vector<int> &numbers)
{
    Lexer lex(text);
    qsizetype copied = 0;
    // The two tokens before the current one, the older first: a reference's R follows them.
    std::optional<Token> before[2];
    while (const std::optional<Token> t = lex.next()) {
        const QByteArrayView word = lex.text(*t);
        // The data after this word is arbitrary bytes that could look like references. The
        // dictionary before it, with a /Length that may itself be a reference, has been handled by
        // now.
        if (t->kind == Token::Word && word == "stream")
            break;
        if (t->kind == Token::Word && word == "R" && before[0] && before[1] && before[0]->kind == Token::Integer
            && before[1]->kind == Token::Integer) {
            const int old = numberOf(lex.text(*before[0]));
            // Objects that were not carried over, such as a later file's document information,
            // have number 0 here, so a reference to one fails the whole file.
            if (old <= 0 || size_t(old) >= numbers.size() || numbers[size_t(old)] == 0)
                return false;
            // Copies what stands since the last reference, then the new one. With numbers[7] at
            // 12, "/Font 7 0 R" gives "/Font 12 0 R", and copied moves behind the R.
            out.append(text.sliced(copied, before[0]->start - copied));
            out += QByteArray::number(numbers[size_t(old)]);
            out += QByteArrayView(" 0 R");
            copied = t->end;
        }
        before[0] = before[1];
        before[1] = t;
    }
    out.append(text.sliced(copied));
    return true;
}

} // namespace

PdfJoin::PdfJoin(QIODevice *device) : m_device(device) {}

bool PdfJoin::write(const QByteArray &bytes)
{
    if (m_device->write(bytes) != bytes.size()) {
        m_failed = true;
        return false;
    }
    // Offsets in the table are built on this count, so it must match what the device has taken.
    m_written += bytes.size();
    return true;
}

bool PdfJoin::add(const QByteArray &file)
{
    if (m_failed)
        return false;
    const std::optional<FileLayout> layout = layoutOf(file);
    if (!layout) {
        m_failed = true;
        return false;
    }
    const bool first = m_written == 0;
    QByteArray out;
    out.reserve(file.size() + 4096);
    if (first) {
        // The header and the line of high bytes that marks the file as binary.
        out.append(file.constData(), layout->firstObject);
    }
    // Every object but the file's catalog and page tree, and but the first file's document
    // information, is numbered next in the joined file; the pages' parent is its tree.
    std::vector<int> numbers(layout->byNumber.size(), 0);
    numbers[size_t(layout->pages)] = kPageTree;
    // Numbers are settled before anything is copied, since an object may refer to one further on.
    // If a first file has catalog 1, tree 2, information 3 and objects 4 to 6, then 3 to 6 keep
    // their numbers; a second file laid out alike has its 4 to 6 become 7 to 9.
    for (const Span &span : layout->objects) {
        if (span.number == layout->root || span.number == layout->pages || (!first && span.number == layout->info))
            continue;
        numbers[size_t(span.number)] = int(m_offsets.size());
        m_offsets.push_back(0);
    }
    if (first && layout->info > 0)
        m_info = numbers[size_t(layout->info)];
    for (const int kid : layout->kids) {
        if (kid <= 0 || size_t(kid) >= numbers.size() || numbers[size_t(kid)] == 0) {
            m_failed = true;
            return false;
        }
        m_kids.push_back(numbers[size_t(kid)]);
    }
    m_count += layout->count;
    for (const Span &span : layout->objects) {
        const int number = numbers[size_t(span.number)];
        // The catalog, the page tree and a later file's information are not copied; finish()
        // writes the joined catalog and tree.
        if (number == 0 || number == kPageTree)
            continue;
        const QByteArrayView text = QByteArrayView(file).sliced(span.start, span.end - span.start);
        // The table's offset must lead exactly to this object's number, otherwise the wrong bytes
        // would be copied under it.
        const QByteArray head = QByteArray::number(span.number) + ' ';
        const qsizetype obj = text.indexOf("obj");
        if (!text.startsWith(head) || obj < 0) {
            m_failed = true;
            return false;
        }
        // Taken before the number is appended, so that it points at the object's first digit; out
        // holds what this file adds behind the m_written bytes already on the device.
        m_offsets[size_t(number)] = m_written + out.size();
        out += QByteArray::number(number);
        out += QByteArrayView(" 0 obj");
        if (!appendRenumbered(out, text.sliced(obj + 3), numbers)) {
            m_failed = true;
            return false;
        }
    }
    // The file goes out in one piece once all its objects are copied, so a refused file leaves no
    // bytes on the device.
    return write(out);
}

bool PdfJoin::finish()
{
    if (m_failed || m_kids.empty())
        return false;
    QByteArray out;
    // The catalog and tree can stand behind the pages because readers find objects by offset; the
    // kids and their count are complete only now.
    m_offsets[kCatalog] = m_written;
    out += QByteArrayView("1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n");
    m_offsets[kPageTree] = m_written + out.size();
    out += QByteArrayView("2 0 obj\n<<\n/Type /Pages\n/Kids \n[\n");
    for (const int kid : m_kids) {
        out += QByteArray::number(kid);
        out += QByteArrayView(" 0 R\n");
    }
    out += QByteArrayView("]\n/Count ");
    out += QByteArray::number(m_count);
    out += QByteArrayView("\n>>\nendobj\n");
    const qint64 table = m_written + out.size();
    out += QByteArrayView("xref\n0 ");
    out += QByteArray::number(qsizetype(m_offsets.size()));
    out += QByteArrayView("\n0000000000 65535 f \n");
    char entry[24];
    for (size_t n = 1; n < m_offsets.size(); ++n) {
        // A table entry is exactly 20 bytes, with the space before the line break counted: offset
        // 17 gives "0000000017 00000 n " and a newline. Readers compute an entry's place from that
        // width.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[n]));
        out += entry;
    }
    out += QByteArrayView("trailer\n<<\n/Size ");
    // /Size is the highest object number plus one, which is the length of m_offsets with its
    // unused entry 0.
    out += QByteArray::number(qsizetype(m_offsets.size()));
    if (m_info > 0) {
        out += QByteArrayView("\n/Info ");
        out += QByteArray::number(m_info);
        out += QByteArrayView(" 0 R");
    }
    out += QByteArrayView("\n/Root 1 0 R\n>>\nstartxref\n");
    out += QByteArray::number(table);
    out += QByteArrayView("\n%%EOF\n");
    return write(out);
}

} // namespace pinloft
