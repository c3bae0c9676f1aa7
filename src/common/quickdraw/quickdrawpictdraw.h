#pragma once
// The drawing side of a QuickDraw picture's playback, for the picture decoder only: the pen,
// pattern, colour and text state QuickDraw keeps, and the canvas that draws lines, shapes,
// text and bitmaps with it into the picture's image, within a budget of work per picture.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <optional>

class QPainter;

namespace pinloft::pict {

// The largest picture image; pictures of the older documents are a few hundred pixels on a side.
inline constexpr qint64 kMaxPixels = 8 * 1024 * 1024;

// A pattern drawn as one colour: the share of its black bits (black bits take the foreground
// colour, white bits the background colour), or the average colour of a colour pattern.
struct Pattern {
    double black = 1.0;
    std::optional<QRgb> colour;

    static Pattern fromBits(const uchar *bits); // the 8 bytes of an 8 by 8 bit pattern
};

// What a shape opcode does, in the order of the opcodes' low three bits.
enum class Verb { Frame, Paint, Erase, Invert, Fill };

// The state of the graphics port while a picture plays, as DrawPicture starts it.
struct DrawState {
    QPoint penSize{1, 1};
    int penMode = 8; // patCopy
    Pattern pen;
    Pattern fill;
    Pattern background{0.0, std::nullopt};
    QRgb foreground = qRgb(0, 0, 0);
    QRgb backColour = qRgb(255, 255, 255);
    QSize ovalSize;
    int font = 0;
    int face = 0;
    int textMode = 1; // srcOr
    int textSize = 0; // 0: the system size
    QPointF textRatio{1.0, 1.0};
    QHash<int, QByteArray> fontNames; // from the fontName opcode, by font number
};

// How a shape or line changes the pixels it covers: a colour laid over them, at an opacity
// (a pattern's share of drawing bits), or their inversion.
struct Ink {
    QRgb colour = qRgb(0, 0, 0);
    double opacity = 1.0;
    bool invert = false;
};

// The picture's image and the one painter that draws into it. The image is made on the first
// thing drawn. Coordinates are the picture's: the canvas maps them through the picture's
// source rectangle and origin onto the frame, and clips to the picture's clip region.
class Canvas
{
public:
    explicit Canvas(const QRect &frame);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    void setSpace(const QRect &space);
    void moveOrigin(QPoint delta);
    void setClip(const QRegion &clip);

    // Charges work, in pixels drawn; false once the picture has spent its budget, after
    // which nothing more is drawn.
    bool spend(qint64 pixels);
    bool exhausted() const { return m_exhausted; }

    void drawImage(const QImage &image, const QRectF &target, const QRectF &source,
                   const std::optional<QRegion> &mask);
    void line(QPoint from, QPoint to, const DrawState &state);
    void rect(Verb verb, const QRect &r, const DrawState &state);
    void roundRect(Verb verb, const QRect &r, const DrawState &state);
    void oval(Verb verb, const QRect &r, const DrawState &state);
    void arc(Verb verb, const QRect &r, int startAngle, int arcAngle, const DrawState &state);
    void polygon(Verb verb, const QPolygon &points, const DrawState &state);
    void region(Verb verb, const QRegion &region, const DrawState &state);
    // Bytes of the Mac's script encoding, with the baseline's left end at the point.
    void text(QPoint at, const QByteArray &bytes, const DrawState &state);

    // The image; null while nothing was drawn. Ends the painting.
    QImage finish();

private:
    QTransform mapping() const;
    QPainter *prepare();
    std::optional<Ink> inkFor(Verb verb, const DrawState &state) const;
    void fill(const QPainterPath &path, const Ink &ink);
    void fillRegion(const QRegion &region, const Ink &ink);
    void paintShape(Verb verb, const QPainterPath &path, qint64 cost, const DrawState &state);
    qint64 frameCost(const QRect &bounds, const DrawState &state) const;
    QPainterPath lineArea(QPoint from, QPoint to, QPoint pen, qint64 &cost) const;
    qint64 visibleArea(const QRectF &r) const;
    QRectF visibleRect() const;
    double areaScale() const;

    QRect m_frame;
    QRect m_space;
    QPoint m_origin;
    QRegion m_clip;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    bool m_mappingChanged = true;
    bool m_drawn = false;
    bool m_exhausted = false;
    qint64 m_spent = 0;
};

} // namespace pinloft::pict
