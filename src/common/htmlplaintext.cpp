#include "common/htmlplaintext.h"

#include "common/htmlentities.h"

#include <QHash>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace pinloft {

namespace {

enum class Kind : quint8 {
    Unknown, // any other name: inline, and no new line after a closed block
    Inline,
    Block,
    Paragraph, // closes an open paragraph
    ListItem,  // closes an open list item
    Pre,
    Body,   // ends the head
    Head,   // its contents are not shown
    Hidden, // script, style, title: their text is skipped unread
    Void,   // meta, link
    Break,
    Rule,
    Image,
    Table,
    TablePart, // tbody, thead, tfoot, tr
    Cell,      // td, th, caption: each on a line of its own
};

struct Element {
    const char *name;
    Kind kind;
};

// Sorted by name, for the binary search.
constexpr Element kElements[] = {
    {"a", Kind::Inline},        {"address", Kind::Inline}, {"b", Kind::Inline},      {"big", Kind::Inline},
    {"blockquote", Kind::Block}, {"body", Kind::Body},     {"br", Kind::Break},      {"caption", Kind::Cell},
    {"center", Kind::Block},    {"cite", Kind::Inline},    {"code", Kind::Inline},   {"dd", Kind::Block},
    {"dfn", Kind::Inline},      {"div", Kind::Block},      {"dl", Kind::Block},      {"dt", Kind::Block},
    {"em", Kind::Inline},       {"font", Kind::Inline},    {"h1", Kind::Block},      {"h2", Kind::Block},
    {"h3", Kind::Block},        {"h4", Kind::Block},       {"h5", Kind::Block},      {"h6", Kind::Block},
    {"head", Kind::Head},       {"hr", Kind::Rule},        {"html", Kind::Inline},   {"i", Kind::Inline},
    {"img", Kind::Image},       {"kbd", Kind::Inline},     {"li", Kind::ListItem},   {"link", Kind::Void},
    {"meta", Kind::Void},       {"nobr", Kind::Inline},    {"ol", Kind::Block},      {"p", Kind::Paragraph},
    {"pre", Kind::Pre},         {"qt", Kind::Body},        {"s", Kind::Inline},      {"samp", Kind::Inline},
    {"script", Kind::Hidden},   {"small", Kind::Inline},   {"span", Kind::Inline},   {"strong", Kind::Inline},
    {"style", Kind::Hidden},    {"sub", Kind::Inline},     {"sup", Kind::Inline},    {"table", Kind::Table},
    {"tbody", Kind::TablePart}, {"td", Kind::Cell},        {"tfoot", Kind::TablePart}, {"th", Kind::Cell},
    {"thead", Kind::TablePart}, {"title", Kind::Hidden},   {"tr", Kind::TablePart},  {"tt", Kind::Inline},
    {"u", Kind::Inline},        {"ul", Kind::Block},       {"var", Kind::Inline},
};
constexpr int kElementCount = int(std::size(kElements));

int elementIndex(QStringView name)
{
    // Names are compared in lower-case ASCII; no element's name is longer than ten letters.
    char lower[11] = {};
    if (name.isEmpty() || name.size() >= qsizetype(sizeof lower))
        return -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 128)
            return -1;
        lower[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    const auto *end = std::end(kElements);
    const auto *found = std::lower_bound(std::begin(kElements), end, lower,
                                         [](const Element &e, const char *n) { return std::strcmp(e.name, n) < 0; });
    return found != end && std::strcmp(found->name, lower) == 0 ? int(found - std::begin(kElements)) : -1;
}

const int kDiv = elementIndex(u"div");
const int kMeta = elementIndex(u"meta");
const int kTable = elementIndex(u"table");

enum class WhiteSpace : quint8 { Normal, Pre, PreWrap, PreLine, NoWrap };

bool keepsNewLines(WhiteSpace ws)
{
    return ws != WhiteSpace::Normal && ws != WhiteSpace::NoWrap;
}

// The white space HTML collapses. Unlike Qt's import, ideographic and other wide spaces are
// text: a Japanese page's indentation stays as it is.
bool collapsible(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isTagSpace(QChar c)
{
    return c.unicode() < 128 ? collapsible(c) : c.isSpace() && c != QChar::ParagraphSeparator;
}

// The white-space property of an inline style, if it names one.
std::optional<WhiteSpace> styleWhiteSpace(QStringView style)
{
    std::optional<WhiteSpace> ws;
    for (QStringView declaration : style.tokenize(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0 || declaration.left(colon).trimmed().compare(u"white-space", Qt::CaseInsensitive) != 0)
            continue;
        const QStringView value = declaration.mid(colon + 1).trimmed();
        const std::pair<const char16_t *, WhiteSpace> values[] = {{u"normal", WhiteSpace::Normal},
                                                                  {u"pre", WhiteSpace::Pre},
                                                                  {u"pre-wrap", WhiteSpace::PreWrap},
                                                                  {u"pre-line", WhiteSpace::PreLine},
                                                                  {u"nowrap", WhiteSpace::NoWrap}};
        for (const auto &[name, mode] : values)
            if (value.compare(QStringView(name), Qt::CaseInsensitive) == 0)
                ws = mode;
    }
    return ws;
}

struct Open {
    int element; // index in kElements, or -1 for a name of no known element
    Kind kind;
    WhiteSpace ws;
    QString name;         // for an unknown element
    qsizetype innerBlock; // where the innermost element not inline is open, this one or below; -1 for none
};

bool isInline(Kind kind)
{
    return kind == Kind::Inline || kind == Kind::Unknown;
}

class Converter
{
public:
    Converter(QStringView html, qsizetype maxLength, const std::atomic<bool> *stop)
        : m_html(html), m_max(maxLength), m_stop(stop)
    {
        m_out.reserve(std::min(html.size(), maxLength) + 1);
        m_openKnown.fill(0);
    }

    std::optional<QString> run();

private:
    QChar at(qsizetype i) const { return i < m_html.size() ? m_html[i] : QChar(); }
    WhiteSpace ws() const { return m_textEdit ? WhiteSpace::PreWrap : m_open.empty() ? WhiteSpace::Normal : m_open.back().ws; }
    bool hidden() const { return m_hidden > 0; }
    bool inTableStructure() const
    {
        return !m_open.empty() && (m_open.back().kind == Kind::Table || m_open.back().kind == Kind::TablePart);
    }

    static bool shownOtherwise(QChar c)
    {
        const char16_t u = c.unicode();
        return u == QChar::Nbsp || u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xfdd0
               || u == 0xfdd1;
    }
    void put(QChar c)
    {
        // What toPlainText() makes of the characters it does not show as they are.
        switch (c.unicode()) {
        case QChar::Nbsp:
            c = u' ';
            break;
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xfdd0:
        case 0xfdd1:
            c = u'\n';
            break;
        default:
            break;
        }
        m_out.append(c);
    }
    // A new line that begins a block (or a table's frame or cell).
    void newBlock()
    {
        m_out.append(u'\n');
        m_hasBlock = true;
        m_removeSpace = true;
    }
    // Text after a closed block goes on a line of its own.
    void blockForText()
    {
        if (m_blockClosed && !m_hasBlock)
            newBlock();
        m_blockClosed = false;
        m_afterBlock = false;
    }
    void openBlock()
    {
        if (!m_hasBlock)
            newBlock();
        m_hasBlock = true;
        m_removeSpace = true;
        m_blockClosed = false;
        m_afterBlock = false;
    }
    void flushPreNewLine()
    {
        if (m_pendingNewLine) {
            m_pendingNewLine = false;
            m_out.append(u'\n');
            m_hasBlock = false;
        }
    }

    QStringView parseWord();
    qsizetype parseEntity(qsizetype from, char32_t &code) const;
    void text(qsizetype end);
    void tag();
    void openTag(int element, QString name);
    void closeTag(QStringView name);
    void push(int element, Kind kind, WhiteSpace ws, QString name = {});
    // Closes the innermost element, with what its end shows.
    enum class Closed { Inline, Block, Table };
    Closed pop();
    void popUntil(const std::function<bool(const Open &)> &stop);
    void skipRaw(QStringView name);
    int &openCount(int element, const QString &name)
    {
        return element >= 0 ? m_openKnown[element] : m_openUnknown[name];
    }

    QStringView m_html;
    qsizetype m_max;
    const std::atomic<bool> *m_stop;
    qsizetype m_pos = 0;
    QString m_out;
    std::vector<Open> m_open;
    std::array<int, kElementCount> m_openKnown;
    QHash<QString, int> m_openUnknown;
    std::vector<int> m_tableCells; // cells begun in each open table
    int m_hidden = 0;
    bool m_textEdit = false;
    bool m_seenRichTextName = false;
    bool m_hasBlock = true;    // the current line is an empty block the next block may take
    // Since the last text or start tag: whether the end tags closed a block, and whether the
    // outermost element they closed was one (or a table).
    bool m_blockClosed = false;
    bool m_afterBlock = false;
    bool m_lastWasClose = false;
    qsizetype m_lastBreak = -1; // the output's length after the last <br>
    bool m_removeSpace = true;
    bool m_pendingNewLine = false; // a <pre>'s last new line, dropped when the <pre> ends next
    QString m_run;
};

void Converter::push(int element, Kind kind, WhiteSpace ws, QString name)
{
    const qsizetype innerBlock = !isInline(kind) ? qsizetype(m_open.size()) : m_open.empty() ? -1 : m_open.back().innerBlock;
    m_open.push_back({element, kind, ws, std::move(name), innerBlock});
    ++openCount(element, m_open.back().name);
    if (kind == Kind::Head)
        ++m_hidden;
}

Converter::Closed Converter::pop()
{
    Open top = std::move(m_open.back());
    m_open.pop_back();
    --openCount(top.element, top.name);
    switch (top.kind) {
    case Kind::Head:
        --m_hidden;
        return Closed::Inline;
    case Kind::Table:
        if (m_tableCells.back() > 0 && !hidden()) {
            // The table's end is a line of its own; text after it goes on the next.
            newBlock();
            m_hasBlock = false;
        }
        m_tableCells.pop_back();
        return Closed::Table;
    case Kind::Block:
    case Kind::Paragraph:
    case Kind::ListItem:
    case Kind::Pre:
    case Kind::Body:
    case Kind::Cell:
        return Closed::Block;
    default:
        return Closed::Inline;
    }
}

void Converter::popUntil(const std::function<bool(const Open &)> &stop)
{
    while (!m_open.empty() && !stop(m_open.back()))
        pop();
}

QStringView Converter::parseWord()
{
    const QChar quote = at(m_pos);
    if (quote == u'"' || quote == u'\'') {
        const qsizetype end = m_html.indexOf(quote, m_pos + 1);
        const qsizetype stop = end < 0 ? m_html.size() : end;
        const QStringView word = m_html.mid(m_pos + 1, stop - m_pos - 1);
        m_pos = end < 0 ? stop : end + 1;
        return word;
    }
    const qsizetype from = m_pos;
    while (m_pos < m_html.size()) {
        const QChar c = m_html[m_pos];
        if (c == u'>' || c == u'<' || c == u'=' || isTagSpace(c) || (c == u'/' && at(m_pos + 1) == u'>'))
            break;
        ++m_pos;
    }
    return m_html.mid(from, m_pos - from);
}

// Reads a character reference whose "&" is at from; returns where the text goes on, or from
// when it is no reference (the "&" is then text).
qsizetype Converter::parseEntity(qsizetype from, char32_t &code) const
{
    qsizetype p = from + 1;
    while (p < m_html.size() && p - from <= 9) {
        const QChar c = m_html[p];
        if (c.isSpace())
            return from;
        if (c == u';')
            break;
        ++p;
    }
    if (p - from > 9 || p == from + 1)
        return from;
    code = htmlCharacterReference(m_html.mid(from + 1, p - from - 1));
    if (!code)
        return from;
    return p < m_html.size() ? p + 1 : p;
}

void Converter::text(qsizetype end)
{
    // The run with its references read, then decided on as a whole: Qt drops a lone white-space
    // character between a closed block and the next tag.
    QStringView run = m_html.mid(m_pos, end - m_pos);
    if (run.contains(u'&')) {
        m_run.resize(0);
        for (qsizetype p = m_pos; p < end;) {
            char32_t code = 0;
            const qsizetype next = m_html[p] == u'&' ? parseEntity(p, code) : p;
            if (next == p) {
                m_run.append(m_html[p++]);
            } else {
                m_run.append(QStringView(QChar::fromUcs4(code)));
                p = next;
            }
        }
        run = m_run;
    }
    const bool spaceOnly = std::all_of(run.begin(), run.end(), collapsible);
    m_pos = end;
    if (hidden() || run.isEmpty())
        return;
    if (spaceOnly && (inTableStructure() || (m_afterBlock && run.size() == 1 && end < m_html.size())))
        return;
    flushPreNewLine();
    if (!spaceOnly)
        blockForText();
    m_blockClosed = false;
    m_afterBlock = false;
    m_lastWasClose = false;

    const WhiteSpace mode = ws();
    const qsizetype before = m_out.size();
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run[i];
        if (!collapsible(c)) {
            // Characters shown as they are go in at once.
            qsizetype j = i;
            while (j < run.size() && !collapsible(run[j]) && !shownOtherwise(run[j]))
                ++j;
            if (j > i) {
                m_out.append(run.mid(i, j - i));
                i = j - 1;
            } else {
                put(c);
            }
            m_removeSpace = false;
        } else if (m_textEdit) {
            // Qt's own rich text: its new lines are paragraphs, not the source's line ends.
            if (c != u'\n' && c != u'\r')
                put(c);
        } else if (mode == WhiteSpace::Pre || mode == WhiteSpace::PreWrap) {
            if (c == u'\r' && mode == WhiteSpace::Pre)
                continue;
            if (c == u'\n' && i + 1 == run.size() && end < m_html.size()) {
                m_pendingNewLine = true; // the next tag may be the end of the <pre>
                continue;
            }
            put(c);
            m_removeSpace = false;
        } else if (mode == WhiteSpace::PreLine && c == u'\n') {
            put(c);
            m_removeSpace = true;
        } else if (!m_removeSpace) {
            put(u' ');
            m_removeSpace = true;
        }
        if (m_out.size() > m_max)
            return;
    }
    if (m_out.size() > before)
        m_hasBlock = false;
}

void Converter::skipRaw(QStringView name)
{
    // Script and style text is not HTML: only its own end tag ends it.
    qsizetype p = m_pos;
    while ((p = m_html.indexOf(u"</", p)) >= 0) {
        // The name, in any case, and nothing more of a name after it.
        const qsizetype after = p + 2 + name.size();
        if (m_html.mid(p + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (after >= m_html.size() || m_html[after] == u'>' || m_html[after] == u'/' || isTagSpace(m_html[after])))
            break;
        p += 2;
    }
    if (p < 0) {
        m_pos = m_html.size();
        return;
    }
    const qsizetype close = m_html.indexOf(u'>', p);
    m_pos = close < 0 ? m_html.size() : close + 1;
}

void Converter::openTag(int element, QString name)
{
    const Kind kind = element >= 0 ? kElements[element].kind : Kind::Unknown;
    m_lastWasClose = false;
    m_afterBlock = false;
    // The attributes: only a style's white space and Qt's rich-text mark matter here.
    std::optional<WhiteSpace> styled;
    bool selfClosed = false;
    while (m_pos < m_html.size() && m_html[m_pos] != u'>') {
        const QChar c = m_html[m_pos];
        if (isTagSpace(c)) {
            ++m_pos;
            continue;
        }
        if (c == u'/') {
            selfClosed = true;
            ++m_pos;
            continue;
        }
        const QStringView key = parseWord();
        if (key.isEmpty()) {
            ++m_pos;
            continue;
        }
        while (m_pos < m_html.size() && isTagSpace(m_html[m_pos]))
            ++m_pos;
        QStringView value;
        if (at(m_pos) == u'=') {
            ++m_pos;
            while (m_pos < m_html.size() && isTagSpace(m_html[m_pos]))
                ++m_pos;
            value = parseWord();
        }
        if (key.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0) {
            styled = styleWhiteSpace(value);
        } else if (kind == Kind::Void && element == kMeta) {
            if (key.compare(QLatin1StringView("name"), Qt::CaseInsensitive) == 0 && value == QLatin1StringView("qrichtext"))
                m_seenRichTextName = true;
            else if (key.compare(QLatin1StringView("content"), Qt::CaseInsensitive) == 0 && value == QLatin1StringView("1") && m_seenRichTextName)
                m_textEdit = true;
        }
    }
    ++m_pos;

    switch (kind) {
    case Kind::Hidden:
        if (!selfClosed)
            skipRaw(QString::fromLatin1(kElements[element].name));
        m_afterBlock = true;
        return;
    case Kind::Void:
        m_afterBlock = true;
        return;
    case Kind::Body:
        // The page's body ends its head.
        while (hidden())
            pop();
        break;
    case Kind::Paragraph:
        // A paragraph ends the open one, and the inline elements in it.
        if (!m_open.empty()) {
            const qsizetype inner = m_open.back().innerBlock;
            if (inner >= 0 && m_open[size_t(inner)].kind == Kind::Paragraph)
                while (qsizetype(m_open.size()) > inner)
                    pop();
        }
        break;
    case Kind::ListItem:
        if (!m_open.empty() && m_open.back().kind == Kind::ListItem)
            pop();
        break;
    case Kind::Cell:
    case Kind::TablePart:
        // Cells and rows belong to a table: the open cell ends, and one is made when none is open.
        if (m_tableCells.empty()) {
            push(kTable, Kind::Table, ws());
            m_tableCells.push_back(0);
        }
        popUntil([&](const Open &o) {
            return o.kind == Kind::Table || (o.kind == Kind::TablePart && (kind == Kind::Cell || o.element != element));
        });
        break;
    default:
        break;
    }

    WhiteSpace mode = ws();
    if (kind == Kind::Pre)
        mode = WhiteSpace::Pre;
    if (styled)
        mode = *styled;
    const bool block = kind == Kind::Block || kind == Kind::Paragraph || kind == Kind::ListItem
                       || kind == Kind::Pre || kind == Kind::Body;

    if (!hidden()) {
        if (kind == Kind::Inline || kind == Kind::Break || kind == Kind::Image) {
            flushPreNewLine();
            if (m_blockClosed)
                m_hasBlock = false;
        }
        if (block) {
            flushPreNewLine();
            openBlock();
        } else if (kind == Kind::Table) {
            flushPreNewLine();
        } else if (kind == Kind::Cell) {
            // The table's start and each cell's begin a line; a table of no cell shows nothing.
            newBlock();
            ++m_tableCells.back();
            m_hasBlock = true;
            m_removeSpace = true;
            m_blockClosed = false;
        } else if (kind == Kind::Break || kind == Kind::Image) {
            blockForText();
            put(kind == Kind::Break ? QChar(QChar::LineSeparator) : QChar(QChar::ObjectReplacementCharacter));
            if (kind == Kind::Break)
                m_lastBreak = m_out.size();
            m_removeSpace = kind == Kind::Break;
            m_hasBlock = false;
        } else if (kind == Kind::Rule) {
            // A rule is a line of its own, even at the start.
            flushPreNewLine();
            newBlock();
            m_hasBlock = false;
            m_blockClosed = true;
            m_afterBlock = true;
        }
    }

    if (kind == Kind::Break || kind == Kind::Image || kind == Kind::Rule)
        return;
    if (kind == Kind::Table)
        m_tableCells.push_back(0);
    push(element, kind, mode, element >= 0 ? QString() : std::move(name));
    // A <pre>'s first new line belongs to its start tag.
    if (keepsNewLines(mode) && block && at(m_pos) == u'\n' && m_pos < m_html.size() - 1)
        ++m_pos;
    if (selfClosed)
        pop();
}

void Converter::closeTag(QStringView name)
{
    const int element = elementIndex(name);
    const QString unknown = element >= 0 ? QString() : name.toString().toLower();
    if (openCount(element, unknown) == 0) {
        flushPreNewLine();
        return; // an end with no start
    }
    // A <pre>'s last new line belongs to its end tag.
    bool endsPre = false;
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->element == element && it->name == unknown) {
            endsPre = keepsNewLines(it->ws) && !isInline(it->kind);
            break;
        }
    }
    if (endsPre)
        m_pendingNewLine = false;
    flushPreNewLine();
    bool blockClosed = m_lastWasClose && m_blockClosed;
    bool nonInline = false;
    while (!m_open.empty()) {
        const Open &top = m_open.back();
        const bool last = top.element == element && top.name == unknown;
        // A <div> that ends with a line break ends no further line.
        const bool divAfterBreak = top.element == kDiv && m_lastBreak == m_out.size();
        nonInline = nonInline || !isInline(top.kind);
        const Closed closed = pop();
        // Text after a table goes on the line after its end, not on one more.
        if (closed == Closed::Table)
            blockClosed = false;
        else if (closed == Closed::Block && !divAfterBreak)
            blockClosed = true;
        if (last)
            break;
    }
    m_blockClosed = blockClosed;
    m_afterBlock = m_afterBlock || nonInline;
    m_lastWasClose = true;
}

void Converter::tag()
{
    // At "<": Qt reads a tag whatever follows, as it does "< b" and "a<b".
    ++m_pos;
    while (m_pos < m_html.size() && isTagSpace(m_html[m_pos]))
        ++m_pos;
    if (at(m_pos) == u'!') {
        ++m_pos;
        if (at(m_pos) == u'-' && at(m_pos + 1) == u'-') {
            const qsizetype end = m_html.indexOf(u"-->", m_pos + 2);
            m_pos = end < 0 ? m_html.size() : end + 3;
        } else {
            const qsizetype end = m_html.indexOf(u'>', m_pos);
            m_pos = end < 0 ? m_html.size() : end + 1;
        }
        // White space after a comment or declaration is dropped outside preformatted text.
        if (!m_textEdit && !keepsNewLines(ws()))
            while (m_pos < m_html.size() && isTagSpace(m_html[m_pos]))
                ++m_pos;
        return;
    }
    if (at(m_pos) == u'/') {
        ++m_pos;
        const QStringView name = parseWord().trimmed();
        const qsizetype end = m_html.indexOf(u'>', m_pos);
        m_pos = end < 0 ? m_html.size() : end + 1;
        closeTag(name);
        return;
    }
    const QStringView name = parseWord();
    if (name.isEmpty()) {
        const qsizetype end = m_html.indexOf(u'>', m_pos);
        m_pos = end < 0 ? m_html.size() : end + 1;
        return;
    }
    const int element = elementIndex(name);
    openTag(element, element >= 0 ? QString() : name.toString().toLower());
}

std::optional<QString> Converter::run()
{
    while (m_pos < m_html.size()) {
        if (m_out.size() > m_max || (m_stop && m_stop->load(std::memory_order_relaxed)))
            return std::nullopt;
        if (m_html[m_pos] == u'<') {
            tag();
            continue;
        }
        qsizetype end = m_html.indexOf(u'<', m_pos);
        text(end < 0 ? m_html.size() : end);
    }
    flushPreNewLine();
    while (!m_open.empty())
        pop();
    if (m_out.size() > m_max)
        return std::nullopt;
    return m_out;
}

} // namespace

std::optional<QString> htmlPlainText(QStringView html, qsizetype maxLength, const std::atomic<bool> *stop)
{
    // A page copied from a browser marks the part that was chosen.
    static const QString start = QStringLiteral("<!--StartFragment-->");
    static const QString end = QStringLiteral("<!--EndFragment-->");
    static const QString richTextMark = QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />");
    QString marked;
    if (const qsizetype from = html.indexOf(start); from >= 0) {
        const qsizetype to = html.indexOf(end, from);
        QStringView fragment = from < to ? html.mid(from, to - from) : html.mid(from);
        if (html.contains(richTextMark)) {
            marked = richTextMark + fragment.toString();
            fragment = marked;
        }
        return Converter(fragment, maxLength, stop).run();
    }
    return Converter(html, maxLength, stop).run();
}

} // namespace pinloft
