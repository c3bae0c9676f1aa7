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
#include <QString>

class QPaintDevice;
class QPainter;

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
    bool isEmpty() const { return m_order.isEmpty(); }

private:
    void note(char32_t shown, const QString &source);

    QHash<char32_t, QString> m_source;
    QList<char32_t> m_order;
};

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
inline void noteDrawnText(const QPainter *painter, const QString &text)
{
    noteDrawnText(painter, text, text);
}

} // namespace pinloft
