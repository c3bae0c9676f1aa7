#pragma once
// The text drawn on a paint device, kept while a PDF is made so that the file's text layer
// can say which character each glyph stands for. A glyph that several code points share (an
// ideograph and its Kangxi radical, a vertical form and its horizontal character) is read back
// as the text the document held.
//
// The drawing code reports what it draws through noteDrawnText(); nothing is kept unless a
// DrawnTextScope watches the painter's device, so screen painting pays one atomic load.
#include <QHash>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>

#include <bitset>

class QPaintDevice;
class QPainter;
class QTextLayout;

namespace pinloft {

class DrawnText
{
public:
    // shown: the code points drawn; source: the text they stand for. With as many code points
    // in both, each shown code point stands for the source code point at its place; otherwise
    // each stands for itself.
    void add(const QString &shown, const QString &source);
    void add(const QString &text) { add(text, text); }

    // The text a drawn code point stands for (the first one met), empty when never drawn.
    QString sourceOf(char32_t shown) const { return m_source.value(shown); }
    bool contains(char32_t shown) const { return m_source.contains(shown); }
    // The distinct code points drawn, in the order first drawn.
    const QList<char32_t> &order() const { return m_order; }
    // Starts the next page: what is drawn from now on is on it.
    void beginPage() { m_pages.append(QList<Code>()); }
    // One code point drawn and the one it stands for.
    struct Code {
        char32_t shown;
        char32_t source;
    };
    // Every code point drawn on each page, in the order drawn: the text a glyph drawn more than
    // once stands for, where several code points share it, is told by its place among them.
    const QList<QList<Code>> &pages() const { return m_pages; }
    bool isEmpty() const { return m_order.isEmpty(); }
    // Whether some of the text stood upright in vertical writing (drawn with uprightPen()).
    bool hasUprightColumns() const { return m_upright; }
    void setHasUprightColumns() { m_upright = true; }
    // An upright character set off its place in the column (right and down, in ems), which
    // was drawn in its place for the PDF's font to set it off.
    void setUprightShift(char32_t shown, QPointF em) { m_shifts.insert(shown, em); }
    const QHash<char32_t, QPointF> &uprightShifts() const { return m_shifts; }

private:
    // Keeps the text of a code point drawn for the first time.
    void learn(char32_t c, char32_t from);

    static constexpr char32_t kBmp = 0x10000;
    QHash<char32_t, QString> m_source;
    // The BMP code points m_source holds.
    std::bitset<kBmp> m_seenBmp;
    QList<char32_t> m_order;
    QList<QList<Code>> m_pages;
    QHash<char32_t, QPointF> m_shifts;
    bool m_upright = false;
};

// The pen of characters standing upright in vertical writing. Its miter join and limit change
// nothing drawn (glyphs are filled, not stroked) but are written into a PDF with the text, so
// that the text layer can read those characters as columns rather than as rows across them.
inline constexpr double kUprightMiterLimit = 7.375;
inline QPen uprightPen(const QBrush &ink)
{
    QPen pen(ink, 0);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(kUprightMiterLimit);
    return pen;
}

// While it lives, text reported for painters on device is added to drawn. Scopes of different
// devices may live at once, on any thread.
class DrawnTextScope
{
public:
    DrawnTextScope(const QPaintDevice *device, DrawnText &drawn);
    ~DrawnTextScope();
    DrawnTextScope(const DrawnTextScope &) = delete;
    DrawnTextScope &operator=(const DrawnTextScope &) = delete;

private:
    const QPaintDevice *m_device;
};

void noteDrawnText(const QPainter *painter, const QString &shown, const QString &source);
// The same for characters drawn upright in a vertical column with uprightPen(), the first set
// off its place by shiftEm. True when the text is kept: the character is then to be drawn in
// its place, and the PDF's font sets it off (a text reader reads it within its column).
bool noteUprightText(const QPainter *painter, const QString &shown, const QString &source, QPointF shiftEm);
inline void noteDrawnText(const QPainter *painter, const QString &text)
{
    noteDrawnText(painter, text, text);
}
// The text of the lines laid out in layout, which drawing it sets; lines not made are not drawn.
void noteDrawnLayout(const QPainter *painter, const QTextLayout &layout);

} // namespace pinloft
