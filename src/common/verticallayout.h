#pragma once
// Text layout in horizontal or Japanese vertical writing, for any QPainter.
//
// Qt lays text out only horizontally, so vertical writing is built here: columns run top to
// bottom and follow one another from right to left; CJK characters stand upright, Latin
// letters and digits are turned a quarter turn clockwise, punctuation takes its vertical
// form (or is turned or shifted when the font lacks that form). Horizontal writing is left
// to QTextLayout, behind the same interface, so an editor can switch between the two.
//
// Positions are those of a QTextDocument: each paragraph separator counts one. Fonts should
// carry pixel sizes (document coordinates are 72 per inch).
//
// Use: set the writing mode, font, text and box size, call doLayout(), then draw(). The box's
// top-left is the layout's origin; vertical columns start at the box's right edge.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextDocument;

namespace pinloft {

class VerticalLayout
{
public:
    struct Paragraph {
        QString text;
        QList<QTextLayout::FormatRange> formats; // positions relative to the paragraph
        // Left, centre, right or justified along the line; none: the alignment the first
        // character's format carries (QTextFormat::BlockAlignment), else left.
        std::optional<Qt::Alignment> alignment;
    };
    // A range drawn as selected; background may be NoBrush.
    struct Highlight {
        int start = 0;
        int end = 0;
        QBrush background;
        QBrush foreground;
    };

    VerticalLayout();
    ~VerticalLayout();
    VerticalLayout(const VerticalLayout &) = delete;
    VerticalLayout &operator=(const VerticalLayout &) = delete;

    // The item's "uflg": 0 horizontal, 1 vertical, 2 vertical with half-width letters and
    // digits shown full-width. Other values count as horizontal.
    void setUflg(qint64 uflg);
    qint64 uflg() const { return m_uflg; }
    bool isVertical() const { return m_uflg == 1 || m_uflg == 2; }

    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    void setTextColor(const QColor &colour) { m_colour = colour; }

    // Splits at line ends (LF, CR, CR LF, U+2028, U+2029); formats use positions of text.
    void setText(const QString &text, const QList<QTextLayout::FormatRange> &formats = {});
    void setDocument(const QTextDocument &document);
    // Paragraphs that follow one another; the first starts at document position start, so a
    // caller may hand over only the part of a long text it shows (a long paragraph from a
    // place inside it, its lines broken from there).
    void setParagraphs(const QList<Paragraph> &paragraphs, int start = 0);

    void setBoxSize(const QSizeF &size) { m_box = size; }
    QSizeF boxSize() const { return m_box; }
    // Lays out only the lines up to the one holding position and those within beyond after
    // it (rows starting within beyond below it, columns within beyond to its left), so that a
    // long text shows its part around a caret without shaping the rest; a negative position
    // lays out all.
    void setNeeded(int position, qreal beyond)
    {
        m_neededPos = position;
        m_neededBeyond = beyond;
    }
    // The position where the laid-out lines end: textLength() when all is laid out.
    int laidOutTo() const { return m_laidOutTo; }

    void doLayout();

    // Area covered by the laid-out text, in layout coordinates (may pass the box).
    QRectF boundingRect() const;
    void draw(QPainter *painter, const QPointF &origin) const;
    void draw(QPainter *painter, const QPointF &origin, const Highlight &highlight) const;

    // A thin rectangle across the line (vertical) or up the line (horizontal) at pos.
    QRectF cursorRect(int pos) const;
    int hitTest(const QPointF &point) const;
    // Lines are rows (horizontal) or columns (vertical), in reading order.
    int lineCount() const;
    QRectF lineRect(int line) const;
    int lineForPosition(int pos) const;
    int lineStart(int line) const;
    int lineEnd(int line) const;
    int textLength() const;

    // What vertical writing draws for one character: a vertical presentation form, or the
    // character itself when it has none (or the font cannot show it).
    static char32_t verticalForm(char32_t c, const QFont &font);

private:
    struct Para;
    struct Piece;
    struct Line;
    struct Stop {
        int pos;
        qreal along;
    };

    void layoutHorizontal();
    bool layoutParagraphHorizontally(int index, int cut, qreal &y, std::optional<qreal> &stop);
    void layoutVertical();
    bool layoutParagraphVertically(int index, int cut);
    qreal columnWidth(const Line &line) const;
    // The columns past the needed one fill the width asked for.
    bool enoughColumns() const;
    void alignColumns();
    static qreal alongIn(const Line &line, int pos);
    void closeColumn(int paragraph, int start, std::vector<Stop> &stops);
    QFont fontAt(const Para &para, int offset) const;
    QTextCharFormat formatAt(const Para &para, int offset) const;
    void drawPiece(QPainter *painter, const Piece &piece, const Line &line, const QPointF &origin,
                   const Highlight &highlight) const;

    qint64 m_uflg = 0;
    QFont m_font;
    QColor m_colour = Qt::black;
    QSizeF m_box;
    std::vector<std::unique_ptr<Para>> m_paras;
    std::vector<Piece> m_pieces;
    std::vector<Line> m_lines;
    int m_neededPos = -1;
    qreal m_neededBeyond = 0;
    int m_laidOutTo = 0;
    qreal m_widthBeyond = -1; // vertical: width of the columns after the needed one; -1 before it
};

} // namespace pinloft
