#include "common/verticallayout.h"

#include "common/drawntext.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace pinloft {

namespace {

// Unlimited extent for a box side of 0 or less.
constexpr qreal kUnbounded = 1e7;

// Pairs of a horizontal character and its vertical presentation form.
constexpr std::pair<char32_t, char32_t> kVerticalForms[] = {
    {0x2013, 0xFE32}, {0x2014, 0xFE31}, {0x2015, 0xFE31}, {0x2025, 0xFE30}, {0x2026, 0xFE19},
    {0x3001, 0xFE11}, {0x3002, 0xFE12}, {0x3008, 0xFE3F}, {0x3009, 0xFE40}, {0x300A, 0xFE3D},
    {0x300B, 0xFE3E}, {0x300C, 0xFE41}, {0x300D, 0xFE42}, {0x300E, 0xFE43}, {0x300F, 0xFE44},
    {0x3010, 0xFE3B}, {0x3011, 0xFE3C}, {0x3014, 0xFE39}, {0x3015, 0xFE3A}, {0x3016, 0xFE17},
    {0x3017, 0xFE18}, {0xFF01, 0xFE15}, {0xFF08, 0xFE35}, {0xFF09, 0xFE36}, {0xFF0C, 0xFE10},
    {0xFF1A, 0xFE13}, {0xFF1B, 0xFE14}, {0xFF1F, 0xFE16}, {0xFF3B, 0xFE47}, {0xFF3D, 0xFE48},
    {0xFF3F, 0xFE33}, {0xFF5B, 0xFE37}, {0xFF5D, 0xFE38},
};

char32_t presentationForm(char32_t c)
{
    for (const auto &[from, to] : kVerticalForms) {
        if (from == c)
            return to;
    }
    return 0;
}

// Characters that stand upright in vertical writing: CJK scripts, full-width forms and the
// symbols Japanese text keeps upright.
bool standsUpright(char32_t c)
{
    const auto in = [c](char32_t lo, char32_t hi) { return c >= lo && c <= hi; };
    return in(0x1100, 0x115F) || in(0x2E80, 0xA4CF) || in(0xA960, 0xA97F) || in(0xAC00, 0xD7FF)
        || in(0xF900, 0xFAFF) || in(0xFE10, 0xFE1F) || in(0xFE30, 0xFE4F) || in(0xFF01, 0xFFEF)
        || in(0x20000, 0x3FFFD) || in(0x1F000, 0x1FAFF) || in(0x2100, 0x218F)
        || in(0x2460, 0x24FF) || in(0x25A0, 0x27BF) || c == 0xA7 || c == 0xA9 || c == 0xAE
        || c == 0xB1 || c == 0xB6 || in(0xBC, 0xBE) || c == 0xD7 || c == 0xF7 || c == 0x2020
        || c == 0x2021 || c == 0x2030 || c == 0x203B;
}

// Characters whose horizontal shape must be turned to read vertically (long vowel mark, wave
// dashes, full-width relations).
bool turnsUpright(char32_t c)
{
    switch (c) {
    case 0x30FC: case 0xFF70: case 0x301C: case 0xFF5E: case 0x3030: case 0x30A0: case 0xFF0D:
    case 0xFF1C: case 0xFF1D: case 0xFF1E:
        return true;
    default:
        return false;
    }
}

bool isSmallKana(char32_t c)
{
    static const QString small = QStringLiteral("ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ");
    return (c >= 0x31F0 && c <= 0x31FF) || (c < 0x10000 && small.contains(QChar(char16_t(c))));
}

bool isCommaOrStop(char32_t c)
{
    return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E;
}

bool isAsciiAlnum(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the font's own family has the character. QFontMetricsF::inFontUcs4 also counts the
// fall-back families Qt would draw it in, which would set a lone form in another typeface.
bool canShow(const QFont &font, char32_t c)
{
    return QRawFont::fromFont(font).supportsCharacter(c);
}

enum class Orient { Upright, Turned, Run };

struct Glyph {
    Orient orient = Orient::Run;
    char32_t shown = 0;
    QPointF shiftEm; // offset of an upright glyph in ems (right, down)
};

Glyph classify(char32_t c, const QFont &font, bool fullWidth)
{
    if (fullWidth && isAsciiAlnum(c))
        return {Orient::Upright, c + 0xFEE0, {}};
    if (const char32_t form = presentationForm(c)) {
        if (canShow(font, form))
            return {Orient::Upright, form, {}};
        if (isCommaOrStop(c)) // horizontal forms sit bottom left; vertical ones top right
            return {Orient::Upright, c, {0.6, -0.6}};
        if (c == 0xFF01 || c == 0xFF1F)
            return {Orient::Upright, c, {}};
        return {Orient::Turned, c, {}};
    }
    if (c == 0xFF0E)
        return {Orient::Upright, c, {0.6, -0.6}};
    if (turnsUpright(c))
        return {Orient::Turned, c, {}};
    if (isSmallKana(c))
        return {Orient::Upright, c, {0.1, -0.1}};
    if (standsUpright(c))
        return {Orient::Upright, c, {}};
    return {Orient::Run, c, {}};
}

char32_t codePointAt(const QString &text, int i)
{
    const QChar hi = text.at(i);
    if (hi.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(hi, text.at(i + 1));
    return hi.unicode();
}

qreal emOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

QList<QTextLayout::FormatRange> clipFormats(const QList<QTextLayout::FormatRange> &formats,
                                            int from, int to)
{
    QList<QTextLayout::FormatRange> out;
    for (const auto &f : formats) {
        const int s = std::max(f.start, from);
        const int e = std::min(f.start + f.length, to);
        if (s < e)
            out.append({s - from, e - s, f.format});
    }
    return out;
}

// The format of a text of that length when one range covers it all. (Ranges of one format
// side by side are not the same: Qt shapes each apart.)
std::optional<QTextCharFormat> soleFormat(const QList<QTextLayout::FormatRange> &formats, int length)
{
    if (formats.size() != 1 || formats.front().start != 0 || formats.front().length != length)
        return std::nullopt;
    return formats.front().format;
}

// Whether Qt lays out and draws text in this format as it does the same text in the format's
// font with no formats, drawn with the format's foreground as the pen: the format holds only
// font properties, a foreground, no underline or a single one (which the font carries), and
// what Qt's layout does not read (a paragraph's alignment, the program's own properties).
bool fontAndInkOnly(const QTextCharFormat &format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const int key = it.key();
        if (key >= QTextFormat::FirstFontProperty && key <= QTextFormat::LastFontProperty)
            continue;
        if (key == QTextFormat::TextUnderlineStyle) {
            const int style = it.value().toInt();
            if (style != QTextCharFormat::NoUnderline && style != QTextCharFormat::SingleUnderline)
                return false;
            continue;
        }
        if (key != QTextFormat::ForegroundBrush && key != QTextFormat::BlockAlignment && key < QTextFormat::UserProperty)
            return false;
    }
    return true;
}

std::vector<int> graphemeBounds(const QString &text)
{
    std::vector<int> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
        bounds.push_back(b);
    if (bounds.back() != text.size())
        bounds.push_back(int(text.size()));
    return bounds;
}

} // namespace

struct VerticalLayout::Para {
    int start = 0; // document position of the first character
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::optional<Qt::Alignment> given; // the paragraph's own alignment, when it has one
    Qt::Alignment alignment = Qt::AlignLeft;
    std::vector<int> formatOf; // per code unit: index into formats, -1 for none
    std::unique_ptr<QTextLayout> layout; // horizontal writing only
    // The pen of a layout made in its text's one format's font, without formats (which make
    // Qt look the font up anew for every run of one script, a kana or kanji run of Japanese).
    std::optional<QPen> ink;
};

struct VerticalLayout::Piece {
    Orient orient = Orient::Upright;
    int para = 0;
    int start = 0; // paragraph offset
    int length = 0;
    QString text; // upright and turned pieces: what is drawn
    QFont font;
    QTextCharFormat format;
    QPointF shift;
    qreal top = 0;
    qreal extent = 0;
    qreal thickness = 0;
    std::shared_ptr<QTextLayout> run; // a turned run of Latin text, drawn line by line
    int runStart = 0;                 // paragraph offset of the run's text
    qreal runX0 = 0;                  // the piece's part of the run's line
    qreal runX1 = 0;
    // Upright and turned pieces: their text shaped once, at the first draw.
    struct Shaped {
        QTextLayout layout;
        qreal width = 0;
        qreal em = 0;
    };
    mutable std::shared_ptr<const Shaped> shaped;
    const Shaped &shapedText() const;
    // Run pieces: the layout that draws the piece's part of its run, its baseline at y 0 and
    // its part starting at x 0. A run that spans several columns has each part shaped on its
    // own at the first draw: the whole run drawn clipped to each column would still put all
    // its text into a PDF (or a printer) once for each column.
    mutable std::shared_ptr<QTextLayout> part;
    const QTextLayout &runPart() const;
    bool wholeRun() const { return start == runStart && length == run->text().size(); }
};

const VerticalLayout::Piece::Shaped &VerticalLayout::Piece::shapedText() const
{
    if (!shaped) {
        auto made = std::make_shared<Shaped>();
        made->layout.setText(text);
        made->layout.setFont(font);
        made->layout.beginLayout();
        QTextLine line = made->layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(1e6);
            // The baseline at the layout's origin, where drawText puts it.
            line.setPosition(QPointF(0, -line.ascent()));
        }
        made->layout.endLayout();
        made->width = QFontMetricsF(font).horizontalAdvance(text);
        made->em = emOf(font);
        shaped = std::move(made);
    }
    return *shaped;
}

const QTextLayout &VerticalLayout::Piece::runPart() const
{
    if (wholeRun())
        return *run;
    if (!part) {
        const int from = start - runStart;
        auto made = std::make_shared<QTextLayout>(run->text().mid(from, length), run->font());
        made->setFormats(clipFormats(run->formats(), from, from + length));
        made->setTextOption(run->textOption());
        made->setCacheEnabled(true);
        made->beginLayout();
        QTextLine line = made->createLine();
        line.setPosition(QPointF(0, 0));
        made->endLayout();
        part = std::move(made);
    }
    return *part;
}

struct VerticalLayout::Line {
    int para = 0;
    int start = 0; // document positions
    int end = 0;
    QRectF rect;
    int textLine = -1; // horizontal: line of the paragraph's QTextLayout
    int firstPiece = 0;
    int pieceCount = 0;
    std::vector<Stop> stops; // vertical: caret places along the column
};

VerticalLayout::VerticalLayout() = default;
VerticalLayout::~VerticalLayout() = default;

void VerticalLayout::setUflg(qint64 uflg)
{
    m_uflg = uflg;
}

void VerticalLayout::setFont(const QFont &font)
{
    m_font = font;
}

int VerticalLayout::lineCount() const
{
    return int(m_lines.size());
}

void VerticalLayout::setText(const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    m_paras.clear();
    int start = 0;
    const auto add = [&](int end) {
        auto p = std::make_unique<Para>();
        p->start = start;
        p->text = text.mid(start, end - start);
        p->formats = clipFormats(formats, start, end);
        m_paras.push_back(std::move(p));
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            add(i);
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    add(int(text.size()));
}

void VerticalLayout::setDocument(const QTextDocument &document)
{
    QList<Paragraph> paragraphs;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        paragraphs.append({b.text(), b.textFormats(),
                           b.blockFormat().hasProperty(QTextFormat::BlockAlignment)
                               ? std::optional(b.blockFormat().alignment())
                               : std::nullopt});
    setParagraphs(paragraphs);
}

void VerticalLayout::setParagraphs(const QList<Paragraph> &paragraphs, int start)
{
    m_paras.clear();
    for (const Paragraph &in : paragraphs) {
        auto p = std::make_unique<Para>();
        p->start = start;
        p->text = in.text;
        p->formats = in.formats;
        p->given = in.alignment;
        start += int(in.text.size()) + 1;
        m_paras.push_back(std::move(p));
    }
    if (m_paras.empty()) {
        m_paras.push_back(std::make_unique<Para>());
        m_paras.back()->start = start;
    }
}

int VerticalLayout::textLength() const
{
    return m_paras.empty() ? 0 : m_paras.back()->start + int(m_paras.back()->text.size());
}

QTextCharFormat VerticalLayout::formatAt(const Para &para, int offset) const
{
    const int k = offset < int(para.formatOf.size()) ? para.formatOf[offset] : -1;
    return k < 0 ? QTextCharFormat() : para.formats.at(k).format;
}

QFont VerticalLayout::fontAt(const Para &para, int offset) const
{
    return formatAt(para, offset).font().resolve(m_font);
}

void VerticalLayout::doLayout()
{
    m_pieces.clear();
    m_lines.clear();
    if (m_paras.empty())
        m_paras.push_back(std::make_unique<Para>());
    for (auto &p : m_paras) {
        p->layout.reset();
        p->formatOf.assign(p->text.size(), -1);
        for (int k = 0; k < p->formats.size(); ++k) {
            const auto &f = p->formats.at(k);
            const int e = std::min<int>(f.start + f.length, int(p->text.size()));
            for (int i = std::max(0, f.start); i < e; ++i)
                p->formatOf[i] = k;
        }
        // Styled text carries a paragraph's alignment on its characters.
        const QTextCharFormat first = formatAt(*p, 0);
        p->alignment = p->given ? *p->given
                       : first.hasProperty(QTextFormat::BlockAlignment)
                           ? Qt::Alignment(first.intProperty(QTextFormat::BlockAlignment))
                           : Qt::AlignLeft;
        p->alignment &= Qt::AlignHorizontal_Mask;
    }
    m_laidOutTo = textLength();
    if (isVertical())
        layoutVertical();
    else
        layoutHorizontal();
}

void VerticalLayout::layoutHorizontal()
{
    qreal y = 0;
    std::optional<qreal> stop; // lines starting below this are not needed
    for (int pi = 0; pi < int(m_paras.size()); ++pi) {
        Para &p = *m_paras[pi];
        if (stop && y >= *stop) {
            m_laidOutTo = p.start - 1;
            break;
        }
        // A paragraph is laid out from a head of its text, long enough to reach the needed
        // lines; a head that does not is doubled. Greedy line breaking gives the lines of a
        // head that end well before its cut the same breaks as the whole paragraph's.
        const int needed = m_neededPos < 0 ? -1 : stop ? 0 : m_neededPos - p.start;
        if (needed < 0 || needed > p.text.size()) {
            layoutParagraphHorizontally(pi, int(p.text.size()), y, stop);
            continue;
        }
        constexpr int kHead = 4096;
        for (qint64 cut = qint64(needed) + kHead;; cut *= 2) {
            if (layoutParagraphHorizontally(pi, int(std::min<qint64>(cut, p.text.size())), y, stop))
                break;
        }
        if (stop && !m_lines.empty() && m_lines.back().para == pi && m_lines.back().end < p.start + p.text.size()) {
            m_laidOutTo = m_lines.back().end;
            break;
        }
    }
}

// Lays out the first cut characters of paragraph index from y, no lines starting below stop
// (set once the needed position's line is laid out). False, with nothing kept, when the head
// is shorter than the paragraph and its lines do not end well before the cut.
bool VerticalLayout::layoutParagraphHorizontally(int index, int cut, qreal &y, std::optional<qreal> &stop)
{
    Para &p = *m_paras[index];
    const bool bounded = m_box.width() > 0;
    const qreal width = bounded ? m_box.width() : kUnbounded;
    const bool whole = cut >= p.text.size();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QString text = whole ? p.text : p.text.left(cut);
    const QList<QTextLayout::FormatRange> formats = whole ? p.formats : clipFormats(p.formats, 0, cut);
    const std::optional<QTextCharFormat> sole = soleFormat(formats, int(text.size()));
    p.ink.reset();
    if (sole && fontAndInkOnly(*sole)) {
        p.layout = std::make_unique<QTextLayout>(text, sole->font().resolve(m_font));
        // The pen Qt's layout takes for a run with a foreground.
        if (sole->hasProperty(QTextFormat::ForegroundBrush))
            p.ink = QPen(sole->foreground(), 0);
    } else {
        p.layout = std::make_unique<QTextLayout>(text, m_font);
        p.layout->setFormats(formats);
    }
    // Lines are aligned within the box; without one there is nothing to align them in.
    option.setAlignment(bounded ? p.alignment : Qt::AlignLeft);
    p.layout->setTextOption(option);
    p.layout->setCacheEnabled(true);
    std::vector<Line> lines;
    qreal at = y;
    std::optional<qreal> until = stop;
    int longest = 0;
    bool stopped = false;
    p.layout->beginLayout();
    for (;;) {
        if (until && at >= *until) {
            stopped = true;
            break;
        }
        QTextLine tl = p.layout->createLine();
        if (!tl.isValid())
            break;
        tl.setLineWidth(width);
        tl.setPosition(QPointF(0, at));
        at += tl.height();
        Line line;
        line.para = index;
        line.start = p.start + tl.textStart();
        line.end = line.start + tl.textLength();
        const QRectF natural = tl.naturalTextRect();
        line.rect = QRectF(natural.x(), tl.y(), std::max<qreal>(natural.width(), 1), tl.height());
        line.textLine = tl.lineNumber();
        longest = std::max(longest, tl.textLength());
        if (!until && m_neededPos >= 0 && line.end >= m_neededPos)
            until = at + m_neededBeyond;
        lines.push_back(std::move(line));
    }
    p.layout->endLayout();
    if (!whole) {
        const int lastEnd = lines.empty() ? 0 : lines.back().end - p.start;
        if (!stopped || qint64(lastEnd) + 2 * qint64(longest) + 16 > cut)
            return false;
    }
    y = at;
    stop = until;
    for (Line &line : lines)
        m_lines.push_back(std::move(line));
    return true;
}

void VerticalLayout::layoutVertical()
{
    m_widthBeyond = -1;
    for (int pi = 0; pi < int(m_paras.size()); ++pi) {
        const Para &p = *m_paras[pi];
        if (enoughColumns()) {
            m_laidOutTo = p.start - 1;
            break;
        }
        // As in horizontal writing, a paragraph is laid out from a head of its text long
        // enough to reach the needed columns; a head that does not is doubled.
        const int needed = m_neededPos < 0 ? -1 : std::max(m_neededPos - p.start, 0);
        if (needed < 0 || needed > p.text.size()) {
            layoutParagraphVertically(pi, int(p.text.size()));
            continue;
        }
        const size_t lines = m_lines.size(), pieces = m_pieces.size();
        const qreal widthBeyond = m_widthBeyond;
        constexpr int kHead = 4096;
        for (qint64 cut = qint64(needed) + kHead;; cut *= 2) {
            if (layoutParagraphVertically(pi, int(std::min<qint64>(cut, p.text.size()))))
                break;
            m_lines.resize(lines);
            m_pieces.resize(pieces);
            m_widthBeyond = widthBeyond;
        }
        if (enoughColumns() && !m_lines.empty() && m_lines.back().end < p.start + p.text.size()) {
            m_laidOutTo = m_lines.back().end;
            break;
        }
    }
    // Columns follow one another from the box's right edge leftwards.
    qreal right = std::max<qreal>(m_box.width(), 0);
    for (Line &line : m_lines) {
        const qreal width = columnWidth(line);
        right -= width;
        line.rect = QRectF(right, 0, width, line.stops.back().along);
    }
    alignColumns();
}

qreal VerticalLayout::columnWidth(const Line &line) const
{
    qreal width = 0;
    for (int k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k)
        width = std::max(width, m_pieces[k].thickness);
    return width > 0 ? width : QFontMetricsF(m_font).ascent() + QFontMetricsF(m_font).descent();
}

bool VerticalLayout::enoughColumns() const
{
    return m_neededPos >= 0 && m_widthBeyond >= m_neededBeyond;
}

// Moves the characters of each column along it as its paragraph is aligned: left is the
// column's top, right its bottom; a justified column, but the last of its paragraph, spreads
// its pieces over the whole length.
void VerticalLayout::alignColumns()
{
    if (m_box.height() <= 0)
        return;
    const qreal length = m_box.height();
    for (size_t li = 0; li < m_lines.size(); ++li) {
        Line &line = m_lines[li];
        const Qt::Alignment alignment = m_paras[line.para]->alignment;
        if (line.pieceCount == 0)
            continue;
        // Spaces at the column's end hang below it, as they do at the end of a row.
        const QString &text = m_paras[line.para]->text;
        int last = line.pieceCount - 1;
        while (last > 0) {
            const Piece &piece = m_pieces[line.firstPiece + last];
            if (!text.mid(piece.start, piece.length).trimmed().isEmpty())
                break;
            --last;
        }
        const Piece &end = m_pieces[line.firstPiece + last];
        const qreal spare = length - (end.top + end.extent);
        if (spare <= 0)
            continue;
        const bool lastOfParagraph = li + 1 == m_lines.size() || m_lines[li + 1].para != line.para;
        qreal shift = 0, gap = 0;
        if (alignment & Qt::AlignHCenter)
            shift = spare / 2;
        else if (alignment & Qt::AlignRight)
            shift = spare;
        else if ((alignment & Qt::AlignJustify) && !lastOfParagraph && last > 0)
            gap = spare / last;
        if (shift == 0 && gap == 0)
            continue;
        // Stops move with the piece they end in.
        std::vector<qreal> tops;
        for (int k = 0; k < line.pieceCount; ++k) {
            Piece &piece = m_pieces[line.firstPiece + k];
            tops.push_back(piece.top);
            piece.top += shift + std::min(k, last) * gap;
        }
        for (Stop &stop : line.stops) {
            int k = 0;
            while (k + 1 < int(tops.size()) && tops[k + 1] < stop.along)
                ++k;
            stop.along += shift + std::min(k, last) * gap;
        }
        line.rect.setTop(line.rect.top() + shift);
        line.rect.setHeight(line.stops.back().along - line.rect.top());
    }
}

void VerticalLayout::closeColumn(int paragraph, int start, std::vector<Stop> &stops)
{
    Line line;
    line.para = paragraph;
    line.start = start;
    line.end = stops.back().pos;
    line.firstPiece = m_lines.empty() ? 0 : m_lines.back().firstPiece + m_lines.back().pieceCount;
    line.pieceCount = int(m_pieces.size()) - line.firstPiece;
    line.stops = std::move(stops);
    stops = {{line.end, 0}};
    m_lines.push_back(std::move(line));
    if (m_neededPos < 0)
        return;
    if (m_widthBeyond >= 0)
        m_widthBeyond += columnWidth(m_lines.back());
    else if (m_lines.back().end >= m_neededPos)
        m_widthBeyond = 0;
}

// Lays out the first cut characters of paragraph pi, no columns past the needed ones. False,
// with the columns made left for the caller to drop, when the head is shorter than the
// paragraph and its columns do not end well before the cut.
bool VerticalLayout::layoutParagraphVertically(int pi, int cut)
{
    const Para &p = *m_paras[pi];
    const qreal length = m_box.height() > 0 ? m_box.height() : kUnbounded;
    const bool fullWidth = m_uflg == 2;
    const bool whole = cut >= p.text.size();
    const std::vector<int> bounds = graphemeBounds(whole ? p.text : p.text.left(cut));
    const size_t firstLine = m_lines.size();
    // Whether the head reached far enough: its last column ends well before the cut.
    const auto enoughHead = [&] {
        if (whole)
            return true;
        int longest = 0;
        for (size_t k = firstLine; k < m_lines.size(); ++k)
            longest = std::max(longest, m_lines[k].end - m_lines[k].start);
        const int lastEnd = m_lines.empty() ? 0 : m_lines.back().end - p.start;
        return qint64(lastEnd) + 2 * qint64(longest) + 16 <= cut;
    };

    int columnStart = p.start;
    std::vector<Stop> stops{{columnStart, 0}};
    qreal y = 0;
    const auto newColumn = [&] {
        closeColumn(pi, columnStart, stops);
        columnStart = stops.back().pos;
        y = 0;
    };
    const auto glyphAt = [&](size_t cluster) {
        const int at = bounds[cluster];
        return classify(codePointAt(p.text, at), fontAt(p, at), fullWidth);
    };

    for (size_t i = 0; i + 1 < bounds.size();) {
        const int a = bounds[i];
        const Glyph g = glyphAt(i);
        if (g.orient != Orient::Run) {
            const int b = bounds[i + 1];
            Piece piece;
            piece.orient = g.orient;
            piece.para = pi;
            piece.start = a;
            piece.length = b - a;
            piece.font = fontAt(p, a);
            piece.format = formatAt(p, a);
            const int firstUnits = codePointAt(p.text, a) > 0xFFFF ? 2 : 1;
            piece.text = QString::fromUcs4(&g.shown, 1) + p.text.mid(a + firstUnits, b - a - firstUnits);
            const QFontMetricsF fm(piece.font);
            const qreal em = emOf(piece.font);
            piece.shift = g.shiftEm * em;
            piece.extent = std::max(fm.horizontalAdvance(piece.text), em * 0.5);
            piece.thickness = fm.ascent() + fm.descent();
            // A comma or full stop that does not fit hangs below the column rather than
            // starting the next one.
            const bool hangs = isCommaOrStop(codePointAt(p.text, a));
            if (y > 0 && y + piece.extent > length && !hangs) {
                newColumn();
                if (enoughColumns())
                    return enoughHead();
            }
            piece.top = y;
            y += piece.extent;
            stops.push_back({p.start + b, y});
            m_pieces.push_back(std::move(piece));
            ++i;
            continue;
        }

        // A run of text that lies on its side: Latin letters, digits, spaces and the like.
        // It is shaped once as one line and broken into columns at line-break opportunities;
        // spaces at a break hang below the column.
        size_t j = i + 1;
        while (j + 1 < bounds.size() && glyphAt(j).orient == Orient::Run)
            ++j;
        const int e = bounds[j];
        const QString runText = p.text.mid(a, e - a);
        auto run = std::make_shared<QTextLayout>(runText, m_font);
        run->setFormats(clipFormats(p.formats, a, e));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        run->setTextOption(option);
        run->setCacheEnabled(true);
        run->beginLayout();
        QTextLine tl = run->createLine();
        tl.setPosition(QPointF(0, 0));
        run->endLayout();

        std::vector<qreal> xs; // x of each cluster boundary of the run (indices i..j)
        std::vector<bool> breakable;
        QTextBoundaryFinder lineBreaks(QTextBoundaryFinder::Line, runText);
        for (size_t c = i; c <= j; ++c) {
            const int offset = bounds[c] - a;
            xs.push_back(tl.cursorToX(offset));
            lineBreaks.setPosition(offset);
            breakable.push_back(c == j || lineBreaks.isAtBoundary());
        }
        const auto widthTo = [&](size_t from, size_t to) { // without the spaces before 'to'
            while (to > from && runText.at(bounds[i + to] - a - 1).isSpace())
                --to;
            return xs[to] - xs[from];
        };
        const size_t last = j - i;
        for (size_t from = 0; from < last;) {
            size_t fit = from, fitBreak = from;
            for (size_t to = from + 1; to <= last; ++to) {
                if (y + widthTo(from, to) > length + 0.01)
                    break;
                fit = to;
                if (breakable[to])
                    fitBreak = to;
            }
            size_t to = fitBreak;
            if (to == from) {
                if (y > 0) {
                    newColumn();
                    if (enoughColumns())
                        return enoughHead();
                    continue;
                }
                to = std::max(fit, from + 1); // a word longer than a column is broken anywhere
            }
            Piece piece;
            piece.orient = Orient::Run;
            piece.para = pi;
            piece.start = bounds[i + from];
            piece.length = bounds[i + to] - piece.start;
            piece.run = run;
            piece.runStart = a;
            piece.runX0 = xs[from];
            piece.runX1 = xs[to];
            piece.top = y;
            piece.extent = xs[to] - xs[from];
            piece.thickness = tl.ascent() + tl.descent();
            for (size_t c = from + 1; c <= to; ++c)
                stops.push_back({p.start + bounds[i + c], y + xs[c] - xs[from]});
            y += piece.extent;
            m_pieces.push_back(std::move(piece));
            from = to;
            if (from < last) {
                newColumn();
                if (enoughColumns())
                    return enoughHead();
            }
        }
        i = j;
    }
    if (!whole)
        return false;
    newColumn();
    return true;
}

QRectF VerticalLayout::boundingRect() const
{
    QRectF r;
    for (const Line &line : m_lines)
        r = r.isNull() ? line.rect : r.united(line.rect);
    return r;
}

int VerticalLayout::lineForPosition(int pos) const
{
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line &line = m_lines[i];
        if (pos < line.start || pos > line.end)
            continue;
        // At a wrap the position belongs to the start of the next line.
        const bool wrapped = pos == line.end && i + 1 < int(m_lines.size())
            && m_lines[i + 1].para == line.para && m_lines[i + 1].start == pos;
        if (!wrapped)
            return i;
    }
    return m_lines.empty() || pos < m_lines.front().start ? 0 : int(m_lines.size()) - 1;
}

QRectF VerticalLayout::lineRect(int line) const
{
    return line >= 0 && line < int(m_lines.size()) ? m_lines[line].rect : QRectF();
}

int VerticalLayout::lineStart(int line) const
{
    return line >= 0 && line < int(m_lines.size()) ? m_lines[line].start : 0;
}

int VerticalLayout::lineEnd(int line) const
{
    return line >= 0 && line < int(m_lines.size()) ? m_lines[line].end : 0;
}

QRectF VerticalLayout::cursorRect(int pos) const
{
    if (m_lines.empty())
        return {};
    const Line &line = m_lines[lineForPosition(pos)];
    if (line.textLine >= 0) {
        const Para &p = *m_paras[line.para];
        const QTextLine tl = p.layout->lineAt(line.textLine);
        const int offset = std::clamp(pos - p.start, 0, int(p.text.size()));
        return QRectF(tl.cursorToX(offset), tl.y(), 1, tl.height());
    }
    return QRectF(line.rect.x(), alongIn(line, pos), line.rect.width(), 1);
}

qreal VerticalLayout::alongIn(const Line &line, int pos)
{
    qreal along = line.stops.front().along;
    for (const Stop &s : line.stops) {
        if (s.pos > pos)
            break;
        along = s.along;
    }
    return along;
}

int VerticalLayout::hitTest(const QPointF &point) const
{
    if (m_lines.empty())
        return 0;
    const bool vertical = m_lines.front().textLine < 0;
    int best = 0;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QRectF &r = m_lines[i].rect;
        const qreal lo = vertical ? r.left() : r.top();
        const qreal hi = vertical ? r.right() : r.bottom();
        const qreal v = vertical ? point.x() : point.y();
        const qreal d = v < lo ? lo - v : (v >= hi ? v - hi + 0.001 : 0);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    const Line &line = m_lines[best];
    if (!vertical) {
        const Para &p = *m_paras[line.para];
        return p.start + p.layout->lineAt(line.textLine).xToCursor(point.x());
    }
    int pos = line.start;
    bestDistance = std::numeric_limits<qreal>::max();
    for (const Stop &s : line.stops) {
        const qreal d = std::abs(s.along - point.y());
        if (d < bestDistance) {
            bestDistance = d;
            pos = s.pos;
        }
    }
    return pos;
}

void VerticalLayout::draw(QPainter *painter, const QPointF &origin) const
{
    draw(painter, origin, Highlight());
}

void VerticalLayout::draw(QPainter *painter, const QPointF &origin, const Highlight &highlight) const
{
    // Only the pen changes here; saving the whole painter's state would cost a PDF page more.
    // It is the pen Qt's layout takes for a run with a foreground (a cosmetic one), so that
    // a PDF's state changes only with the colour.
    const QPen callersPen = painter->pen();
    const QPen pen(m_colour, 0);
    painter->setPen(pen);
    const bool selecting = highlight.start < highlight.end;
    if (m_lines.empty() || m_lines.front().textLine >= 0) {
        for (const auto &p : m_paras) {
            if (!p->layout)
                continue;
            QList<QTextLayout::FormatRange> selections;
            const int s = std::max(highlight.start - p->start, 0);
            const int e = std::min(highlight.end - p->start, int(p->text.size()));
            if (selecting && s < e) {
                QTextCharFormat f;
                f.setBackground(highlight.background);
                f.setForeground(highlight.foreground);
                selections.append({s, e - s, f});
            }
            noteDrawnLayout(painter, *p->layout);
            if (p->ink)
                painter->setPen(*p->ink);
            p->layout->draw(painter, origin, selections);
            if (p->ink)
                painter->setPen(pen);
        }
        painter->setPen(callersPen);
        return;
    }
    for (const Line &line : m_lines) {
        if (selecting && highlight.background.style() != Qt::NoBrush) {
            const int s = std::max(highlight.start, line.start);
            const int e = std::min(highlight.end, line.end);
            if (s < e) {
                const qreal top = alongIn(line, s);
                const qreal bottom = alongIn(line, e);
                painter->fillRect(QRectF(line.rect.x(), top, line.rect.width(), bottom - top)
                                      .translated(origin),
                                  highlight.background);
            }
        }
        for (int k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k)
            drawPiece(painter, m_pieces[k], line, origin, highlight);
    }
    painter->setPen(callersPen);
}

void VerticalLayout::drawPiece(QPainter *painter, const Piece &piece, const Line &line,
                               const QPointF &origin, const Highlight &highlight) const
{
    const int docStart = m_paras[piece.para]->start + piece.start;
    const qreal axis = origin.x() + line.rect.center().x();
    const qreal top = origin.y() + piece.top;

    if (piece.orient == Orient::Run) {
        const QTextLine tl = piece.run->lineAt(0);
        // Turned a quarter clockwise: the text's baseline runs down the screen and its tops
        // face right; the middle of its ascent and descent lies on the column's axis.
        painter->save();
        painter->translate(axis - (tl.ascent() - tl.descent()) / 2, top);
        painter->rotate(90);
        const bool whole = piece.wholeRun();
        const QTextLayout &part = piece.runPart();
        const QPointF at = whole ? QPointF(-piece.runX0, -tl.ascent()) : QPointF(0, -part.lineAt(0).ascent());
        const QRectF band(0, -tl.ascent() - 1, piece.runX1 - piece.runX0, tl.ascent() + tl.descent() + 2);
        painter->setClipRect(band, Qt::IntersectClip);
        QList<QTextLayout::FormatRange> selections;
        const int partDoc = m_paras[piece.para]->start + (whole ? piece.runStart : piece.start);
        const int s = std::max(highlight.start, docStart) - partDoc;
        const int e = std::min(highlight.end, docStart + piece.length) - partDoc;
        if (s < e) {
            QTextCharFormat f;
            f.setForeground(highlight.foreground);
            selections.append({s, e - s, f});
        }
        noteDrawnText(painter, part.text());
        part.draw(painter, at, selections, band);
        painter->restore();
        return;
    }

    const Piece::Shaped &shaped = piece.shapedText();
    const qreal em = shaped.em;
    const bool selected = docStart >= highlight.start && docStart < highlight.end;
    QBrush ink = piece.format.foreground();
    if (selected && highlight.foreground.style() != Qt::NoBrush)
        ink = highlight.foreground;
    else if (ink.style() == Qt::NoBrush)
        ink = m_colour;
    const QRectF cell(axis - line.rect.width() / 2, top, line.rect.width(), piece.extent);
    if (!selected && piece.format.background().style() != Qt::NoBrush)
        painter->fillRect(cell, piece.format.background());

    // A vertical form stands for the character the text holds.
    const QString source = m_paras[piece.para]->text.mid(piece.start, piece.length);
    painter->save();
    painter->setFont(piece.font);
    const qreal width = shaped.width;
    // The ideographic em box's centre lies about 0.38 em above the baseline.
    if (piece.orient == Orient::Turned) {
        noteDrawnText(painter, piece.text, source);
        painter->setPen(QPen(ink, 0));
        painter->translate(axis, top + piece.extent / 2);
        painter->rotate(90);
        shaped.layout.draw(painter, QPointF(-width / 2, 0.38 * em));
    } else {
        const bool fontShifts = noteUprightText(painter, piece.text, source, piece.shift / em);
        painter->setPen(uprightPen(ink));
        const QPointF base(axis - width / 2, top + piece.extent / 2 + 0.38 * em);
        shaped.layout.draw(painter, fontShifts ? base : base + piece.shift);
    }
    painter->restore();
    if (piece.format.fontUnderline()) // the under side of vertical text is its left
        painter->fillRect(QRectF(cell.left() + 1, cell.top(), 1, cell.height()), ink);
}

char32_t VerticalLayout::verticalForm(char32_t c, const QFont &font)
{
    const char32_t form = presentationForm(c);
    return form && canShow(font, form) ? form : c;
}

} // namespace pinloft
