#include "common/quickdraw/quickdrawpictdraw.h"

#include "common/drawntext.h"
#include "common/japanese/macjapanese.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextCodec>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace pinloft::pict {

namespace {

// What all the drawing of one picture may cost together, in pixels drawn: a few pictures of
// the largest size, so that a picture repeating a large shape or bitmap ends early.
constexpr qint64 kMaxDrawnPixels = 4 * kMaxPixels;
// Each drawing opcode costs at least this much, so that many tiny ones end early too; text
// costs more, shaping and font lookup being slower than filling.
constexpr qint64 kOpCost = 256;
constexpr qint64 kTextCost = 4096;
// The cost of each rectangle of a region and each point of a polygon.
constexpr qint64 kPieceCost = 16;
// QuickDraw sizes its text up to 32767; larger than this is no text of a card picture.
constexpr int kMaxTextSize = 1024;
constexpr int kSystemTextSize = 12;
// Text whose glyphs would come out larger than this on the picture, in either direction, is
// drawn as outlines (see Canvas::text).
constexpr double kMostGlyphPixels = 256;

bool penDraws(const DrawState &state)
{
    return state.penSize.x() > 0 && state.penSize.y() > 0;
}

// The inside of a frame: the bounds made smaller by the pen on every side; empty when the
// pen covers them.
std::optional<QRectF> insideFrame(const QRectF &bounds, QPoint pen)
{
    const QRectF inside = bounds.adjusted(pen.x(), pen.y(), -pen.x(), -pen.y());
    if (inside.width() <= 0 || inside.height() <= 0)
        return std::nullopt;
    return inside;
}

QRgb mix(QRgb a, QRgb b, double share)
{
    const auto blend = [share](int x, int y) { return int(std::lround(x * share + y * (1.0 - share))); };
    return qRgb(blend(qRed(a), qRed(b)), blend(qGreen(a), qGreen(b)), blend(qBlue(a), qBlue(b)));
}

// A pattern in a transfer mode. Patterns are drawn as one colour: copy mixes the foreground
// and background colours by the share of black bits, "or" and "bic" lay the foreground or
// background colour over at that share, xor inverts where most bits are black.
std::optional<Ink> patternInk(const Pattern &pattern, int mode, const DrawState &state)
{
    const QRgb ink = pattern.colour.value_or(state.foreground);
    double black = pattern.colour ? 1.0 : pattern.black;
    if (mode >= 32) // arithmetic modes draw the pattern's colour; "transparent" leaves white
        mode = mode == 36 ? 9 : mode == 50 ? 10 : 8;
    if (mode & 4)
        black = 1.0 - black;
    switch (mode & 3) {
    case 0:
        return Ink{mix(ink, state.backColour, black), 1.0, false};
    case 1:
        if (black <= 0.0)
            return std::nullopt;
        return Ink{ink, black, false};
    case 2:
        if (black < 0.5)
            return std::nullopt;
        return Ink{qRgb(255, 255, 255), 1.0, true};
    default:
        if (black <= 0.0)
            return std::nullopt;
        return Ink{state.backColour, black, false};
    }
}

// Erosion of a region by d pixels on both sides along one axis. A region eroded by a is
// eroded by a + b when intersected with itself shifted by b both ways, for b up to 2a + 1,
// so large insets take few steps.
QRegion erode(QRegion region, int d, bool horizontal)
{
    qint64 done = 0;
    while (done < d && !region.isEmpty()) {
        const int step = int(std::min<qint64>(d - done, 2 * done + 1));
        const QPoint shift = horizontal ? QPoint(step, 0) : QPoint(0, step);
        region = region.intersected(region.translated(shift)).intersected(region.translated(-shift));
        done += step;
    }
    return region;
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Text bytes in the Mac's script encoding: Mac Japanese when the font is a Japanese one or
// the bytes read cleanly as such (the older documents are Japanese), else Mac Roman.
// Control characters draw nothing.
QString decodeText(const QByteArray &bytes, bool japaneseFont, bool *japanese)
{
    QString text;
    *japanese = japaneseFont;
    if (isAscii(bytes)) {
        text = QString::fromLatin1(bytes);
    } else {
        MacJapaneseDecodeInfo info;
        text = decodeMacJapanese(bytes, &info);
        if (japaneseFont || info.invalid == 0) {
            *japanese = true;
        } else {
            static QTextCodec *const macRoman = QTextCodec::codecForName("macintosh");
            text = macRoman ? macRoman->toUnicode(bytes) : QString::fromLatin1(bytes);
        }
    }
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

enum class Family { Sans, Serif, Mono };

struct KnownFont {
    int number;
    const char *name;
    Family family;
};

// The fonts of the classic system by number; 0 (system) and 1 (application) are sans.
constexpr KnownFont kKnownFonts[] = {
    {2, "New York", Family::Serif}, {3, "Geneva", Family::Sans},     {4, "Monaco", Family::Mono},
    {5, "Venice", Family::Serif},   {6, "London", Family::Serif},    {7, "Athens", Family::Serif},
    {8, "San Francisco", Family::Sans}, {9, "Toronto", Family::Sans}, {11, "Cairo", Family::Sans},
    {12, "Los Angeles", Family::Sans}, {20, "Times", Family::Serif}, {21, "Helvetica", Family::Sans},
    {22, "Courier", Family::Mono},  {23, "Symbol", Family::Serif},
};

// Font numbers 16384 to 16895 are those of the Japanese script.
bool isJapaneseFont(const DrawState &state)
{
    if (state.font >= 16384 && state.font < 16896)
        return true;
    const QByteArray name = state.fontNames.value(state.font);
    if (!isAscii(name))
        return true;
    for (const char *japanese : {"Osaka", "Kyoto", "Tokyo", "Heisei", "Hiragino"})
        if (name.startsWith(japanese))
            return true;
    return false;
}

Family familyOf(const QString &name)
{
    const QString lower = name.toLower();
    for (const char *mono : {"mono", "courier", "monaco", "等幅"})
        if (lower.contains(QString::fromUtf8(mono)))
            return Family::Mono;
    if (lower.contains(QLatin1String("sans")) || lower.contains(QString::fromUtf8("ゴシック")))
        return Family::Sans;
    for (const char *serif : {"times", "new york", "palatino", "bookman", "century", "garamond", "georgia",
                              "baskerville", "serif", "mincho", "明朝"})
        if (lower.contains(QString::fromUtf8(serif)))
            return Family::Serif;
    return Family::Sans;
}

// The font of the state. A named Latin font comes first, for the system's substitutes of the
// Mac's fonts, then the generic family; Japanese text takes a Japanese family outright, so that
// its ideographs do not fall back to a Chinese font's forms.
QFont fontFor(const DrawState &state, bool japanese)
{
    const QByteArray bytes = state.fontNames.value(state.font);
    QString name = isAscii(bytes) ? QString::fromLatin1(bytes) : decodeMacJapanese(bytes);
    Family family = Family::Sans;
    if (name.isEmpty()) {
        for (const KnownFont &known : kKnownFonts)
            if (known.number == state.font) {
                name = QLatin1String(known.name);
                family = known.family;
            }
    } else {
        family = familyOf(name);
    }
    QStringList families;
    if (japanese) {
        switch (family) {
        case Family::Serif:
            families = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAPMincho"),
                        QStringLiteral("Hiragino Mincho ProN")};
            break;
        case Family::Mono:
            families = {QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic"),
                        QStringLiteral("Osaka")};
            break;
        case Family::Sans:
            families = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                        QStringLiteral("Hiragino Sans"), QStringLiteral("Osaka")};
            break;
        }
    } else if (!name.isEmpty()) {
        families.append(name);
    }
    families.append(family == Family::Serif  ? QStringLiteral("serif")
                    : family == Family::Mono ? QStringLiteral("monospace")
                                             : QStringLiteral("sans-serif"));
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(family == Family::Serif  ? QFont::Serif
                      : family == Family::Mono ? QFont::TypeWriter
                                               : QFont::SansSerif);
    font.setPixelSize(state.textSize > 0 ? std::min(state.textSize, kMaxTextSize) : kSystemTextSize);
    font.setBold(state.face & 0x01);
    font.setItalic(state.face & 0x02);
    font.setUnderline(state.face & 0x04);
    if (state.face & 0x20)
        font.setStretch(QFont::Condensed);
    else if (state.face & 0x40)
        font.setStretch(QFont::Expanded);
    return font;
}

// Sets the painter's composition for an ink and gives the colour it fills with: inversion is
// an exclusive or with white, any other ink its colour at its opacity.
QColor useInk(QPainter *painter, const Ink &ink)
{
    if (ink.invert) {
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        return Qt::white;
    }
    QColor colour = QColor::fromRgb(ink.colour);
    colour.setAlphaF(float(ink.opacity));
    return colour;
}

} // namespace

Pattern Pattern::fromBits(const uchar *bits)
{
    int set = 0;
    for (int i = 0; i < 8; ++i)
        set += std::popcount(unsigned(bits[i]));
    return Pattern{set / 64.0, std::nullopt};
}

Canvas::Canvas(const QRect &frame) : m_frame(frame), m_space(frame), m_clip(frame) {}

Canvas::~Canvas() = default;

void Canvas::setSpace(const QRect &space)
{
    m_space = space;
    m_mappingChanged = true;
}

// The picture's coordinates after an origin change are the earlier ones moved by it; the
// clip region, kept in picture coordinates, moves along as QuickDraw maps it anew.
void Canvas::moveOrigin(QPoint delta)
{
    m_origin += delta;
    m_mappingChanged = true;
}

void Canvas::setClip(const QRegion &clip)
{
    m_clip = clip;
    m_mappingChanged = true;
}

bool Canvas::spend(qint64 pixels)
{
    m_spent += std::max<qint64>(pixels, 0);
    if (m_spent > kMaxDrawnPixels)
        m_exhausted = true;
    return !m_exhausted;
}

QTransform Canvas::mapping() const
{
    QTransform mapping = QTransform::fromScale(double(m_frame.width()) / m_space.width(),
                                               double(m_frame.height()) / m_space.height());
    mapping.translate(-(m_space.left() + m_origin.x()), -(m_space.top() + m_origin.y()));
    return mapping;
}

QPainter *Canvas::prepare()
{
    if (m_exhausted)
        return nullptr;
    if (!m_painter) {
        m_image = QImage(m_frame.size(), QImage::Format_RGB32);
        if (m_image.isNull()) {
            m_exhausted = true;
            return nullptr;
        }
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_mappingChanged = true;
    }
    if (m_mappingChanged) {
        m_mappingChanged = false;
        // Clipping to a region of many rectangles is work of its own. Given in the image's
        // pixels, the painter keeps it as rectangles rather than as a path to fill.
        if (!spend(qint64(m_clip.rectCount()) * kPieceCost))
            return nullptr;
        const QTransform picture = mapping();
        m_painter->resetTransform();
        m_painter->setClipRegion(picture.map(m_clip));
        m_painter->setTransform(picture);
    }
    return m_painter.get();
}

// Image pixels per square unit of the picture's coordinates.
double Canvas::areaScale() const
{
    return double(m_frame.width()) / m_space.width() * m_frame.height() / m_space.height();
}

QRectF Canvas::visibleRect() const
{
    return QRectF(m_space).translated(m_origin);
}

// The pixels of the image a rectangle of the picture covers.
qint64 Canvas::visibleArea(const QRectF &r) const
{
    const QRectF seen = r.normalized().intersected(visibleRect());
    return qint64(std::ceil(seen.width() * seen.height() * areaScale()));
}

void Canvas::fill(const QPainterPath &path, const Ink &ink)
{
    QPainter *painter = prepare();
    if (!painter)
        return;
    painter->save();
    painter->fillPath(path, useInk(painter, ink));
    painter->restore();
    m_drawn = true;
}

// A region is filled in the image's pixels through the clip, which keeps it as rectangles.
void Canvas::fillRegion(const QRegion &region, const Ink &ink)
{
    QPainter *painter = prepare();
    if (!painter)
        return;
    const QRegion pixels = mapping().map(region);
    painter->save();
    painter->resetTransform();
    painter->setClipRegion(pixels, Qt::IntersectClip);
    painter->fillRect(pixels.boundingRect(), useInk(painter, ink));
    painter->restore();
    m_drawn = true;
}

std::optional<Ink> Canvas::inkFor(Verb verb, const DrawState &state) const
{
    switch (verb) {
    case Verb::Invert:
        return Ink{qRgb(255, 255, 255), 1.0, true};
    case Verb::Erase:
        return patternInk(state.background, 8, state);
    case Verb::Fill:
        return patternInk(state.fill, 8, state);
    case Verb::Frame:
    case Verb::Paint:
        break;
    }
    return patternInk(state.pen, state.penMode, state);
}

void Canvas::drawImage(const QImage &image, const QRectF &target, const QRectF &source,
                       const std::optional<QRegion> &mask)
{
    QPainter *painter = prepare();
    if (!painter)
        return;
    if (mask) {
        painter->save();
        const QTransform picture = painter->transform();
        painter->resetTransform();
        painter->setClipRegion(picture.map(*mask), Qt::IntersectClip);
        painter->setTransform(picture);
    }
    painter->drawImage(target, image, source);
    if (mask)
        painter->restore();
    m_drawn = true;
}

// The pixels a pen leaves going from one point to another. QuickDraw's pen is a rectangle
// hanging below and to the right of each point of the line, so each row of what it leaves is
// one run: from the leftmost to the rightmost point of the line in the rows the pen reaches
// from, widened by the pen. Only the rows in view are made.
QPainterPath Canvas::lineArea(QPoint from, QPoint to, QPoint pen, qint64 &cost) const
{
    if (from.y() > to.y())
        std::swap(from, to);
    const int dy = to.y() - from.y();
    const int dx = to.x() - from.x();
    const int step = dx < 0 ? -1 : 1;
    const qint64 n = std::max(std::abs(dx), dy);
    // The leftmost and rightmost point of the line in each of its rows.
    std::vector<int> left(size_t(dy) + 1, std::numeric_limits<int>::max());
    std::vector<int> right(size_t(dy) + 1, std::numeric_limits<int>::min());
    for (qint64 i = 0; i <= n; ++i) {
        const auto rounded = [n, i](qint64 span) { return n == 0 ? 0 : (2 * i * span + n) / (2 * n); };
        const size_t y = size_t(rounded(dy));
        const int x = from.x() + step * int(rounded(std::abs(dx)));
        left[y] = std::min(left[y], x);
        right[y] = std::max(right[y], x);
    }
    cost += n;
    const QRectF seen = visibleRect();
    const qint64 firstRow = std::max<qint64>(0, qint64(std::floor(seen.top())) - from.y());
    const qint64 lastRow = std::min<qint64>(qint64(dy) + pen.y() - 1, qint64(std::ceil(seen.bottom())) - from.y());
    QPainterPath area;
    int runLeft = 0;
    int runRight = 0;
    qint64 runTop = -1;
    const auto close = [&](qint64 bottom) {
        if (runTop < 0)
            return;
        const QRectF run(runLeft, double(from.y() + runTop), double(runRight) - runLeft, double(bottom - runTop));
        cost += visibleArea(run);
        area.addRect(run);
    };
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        // The rows of the line whose pen reaches this row; x runs one way along them.
        const size_t first = size_t(std::max<qint64>(0, row - pen.y() + 1));
        const size_t last = size_t(std::min<qint64>(dy, row));
        const int l = step > 0 ? left[first] : left[last];
        const int r = (step > 0 ? right[last] : right[first]) + pen.x();
        if (runTop < 0 || l != runLeft || r != runRight) {
            close(row);
            runLeft = l;
            runRight = r;
            runTop = row;
        }
    }
    close(lastRow + 1);
    cost += std::max<qint64>(0, lastRow - firstRow + 1);
    return area;
}

void Canvas::line(QPoint from, QPoint to, const DrawState &state)
{
    if (!penDraws(state))
        return;
    const std::optional<Ink> ink = inkFor(Verb::Frame, state);
    if (!ink)
        return;
    qint64 cost = kOpCost;
    const QPainterPath area = lineArea(from, to, state.penSize, cost);
    if (spend(cost) && !area.isEmpty())
        fill(area, *ink);
}

void Canvas::paintShape(Verb verb, const QPainterPath &path, qint64 cost, const DrawState &state)
{
    const std::optional<Ink> ink = inkFor(verb, state);
    if (!ink || path.isEmpty())
        return;
    if (spend(kOpCost + cost))
        fill(path, *ink);
}

// A frame is drawn inside the shape: the shape less the shape made smaller by the pen. Its
// cost is that of its band around the bounds, at most that of the whole.
qint64 Canvas::frameCost(const QRect &bounds, const DrawState &state) const
{
    const int pen = std::max(state.penSize.x(), state.penSize.y());
    const double band = 2.0 * (double(bounds.width()) + bounds.height()) * pen;
    return std::min(visibleArea(bounds), qint64(std::ceil(band * areaScale())));
}

void Canvas::rect(Verb verb, const QRect &r, const DrawState &state)
{
    if (r.isEmpty() || (verb == Verb::Frame && !penDraws(state)))
        return;
    QPainterPath path;
    path.addRect(QRectF(r));
    if (verb == Verb::Frame) {
        if (const std::optional<QRectF> inside = insideFrame(QRectF(r), state.penSize)) {
            path.addRect(*inside);
            path.setFillRule(Qt::OddEvenFill);
        }
        paintShape(verb, path, frameCost(r, state), state);
        return;
    }
    paintShape(verb, path, visibleArea(r), state);
}

void Canvas::roundRect(Verb verb, const QRect &r, const DrawState &state)
{
    if (r.isEmpty() || (verb == Verb::Frame && !penDraws(state)))
        return;
    // The corners are quarters of an oval of the oval size.
    const auto rounded = [](const QRectF &bounds, double width, double height) {
        QPainterPath path;
        if (width > 0 && height > 0)
            path.addRoundedRect(bounds, width / 2, height / 2);
        else
            path.addRect(bounds);
        return path;
    };
    const QSize oval = state.ovalSize;
    QPainterPath path = rounded(QRectF(r), oval.width(), oval.height());
    if (verb != Verb::Frame) {
        paintShape(verb, path, visibleArea(r), state);
        return;
    }
    const QPoint pen = state.penSize;
    if (const std::optional<QRectF> inside = insideFrame(QRectF(r), pen)) {
        path.addPath(rounded(*inside, oval.width() - 2.0 * pen.x(), oval.height() - 2.0 * pen.y()));
        path.setFillRule(Qt::OddEvenFill);
    }
    paintShape(verb, path, frameCost(r, state), state);
}

void Canvas::oval(Verb verb, const QRect &r, const DrawState &state)
{
    if (r.isEmpty() || (verb == Verb::Frame && !penDraws(state)))
        return;
    QPainterPath path;
    path.addEllipse(QRectF(r));
    if (verb != Verb::Frame) {
        paintShape(verb, path, visibleArea(r), state);
        return;
    }
    if (const std::optional<QRectF> inside = insideFrame(QRectF(r), state.penSize)) {
        path.addEllipse(*inside);
        path.setFillRule(Qt::OddEvenFill);
    }
    paintShape(verb, path, frameCost(r, state), state);
}

// Angles run clockwise from twelve o'clock, and 45 degrees passes through the bounds' corner
// whatever their shape, as Qt's angles on an ellipse do counter-clockwise from three o'clock.
void Canvas::arc(Verb verb, const QRect &r, int startAngle, int arcAngle, const DrawState &state)
{
    if (r.isEmpty() || arcAngle == 0 || (verb == Verb::Frame && !penDraws(state)))
        return;
    const QRectF bounds(r);
    QPainterPath wedge;
    if (std::abs(arcAngle) >= 360) {
        wedge.addEllipse(bounds);
    } else {
        wedge.moveTo(bounds.center());
        wedge.arcTo(bounds, 90.0 - startAngle, -double(arcAngle));
        wedge.closeSubpath();
    }
    if (verb != Verb::Frame) {
        paintShape(verb, wedge, visibleArea(r), state);
        return;
    }
    // A framed arc is the part of the oval's frame inside the wedge, without the radii.
    QPainterPath ring;
    ring.addEllipse(bounds);
    if (const std::optional<QRectF> inside = insideFrame(bounds, state.penSize)) {
        ring.addEllipse(*inside);
        ring.setFillRule(Qt::OddEvenFill);
    }
    paintShape(verb, ring.intersected(wedge), frameCost(r, state), state);
}

// A polygon is filled by the even-odd rule; its frame is the pen's lines from point to point.
void Canvas::polygon(Verb verb, const QPolygon &points, const DrawState &state)
{
    if (points.size() < 2)
        return;
    qint64 cost = qint64(points.size()) * kPieceCost;
    QPainterPath path;
    if (verb == Verb::Frame) {
        if (!penDraws(state))
            return;
        for (qsizetype i = 0; i + 1 < points.size(); ++i)
            path.addPath(lineArea(points[i], points[i + 1], state.penSize, cost));
    } else {
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
        path.setFillRule(Qt::OddEvenFill);
        cost += visibleArea(points.boundingRect());
    }
    paintShape(verb, path, cost, state);
}

void Canvas::region(Verb verb, const QRegion &region, const DrawState &state)
{
    if (region.isEmpty() || (verb == Verb::Frame && !penDraws(state)))
        return;
    const std::optional<Ink> ink = inkFor(verb, state);
    if (!ink)
        return;
    qint64 cost = kOpCost + qint64(region.rectCount()) * kPieceCost + visibleArea(region.boundingRect());
    // Each step of a frame's inset is a few operations on the whole region.
    if (verb == Verb::Frame)
        cost += qint64(region.rectCount()) * kPieceCost * 8;
    if (!spend(cost))
        return;
    QRegion shape = region;
    if (verb == Verb::Frame)
        shape = region.subtracted(erode(erode(region, state.penSize.x(), true), state.penSize.y(), false));
    if (!shape.isEmpty())
        fillRegion(shape, *ink);
}

void Canvas::text(QPoint at, const QByteArray &bytes, const DrawState &state)
{
    // Fonts need the GUI application; without one (a command-line tool) text is left out.
    if (bytes.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    bool japanese = false;
    const QString string = decodeText(bytes, isJapaneseFont(state), &japanese);
    if (string.isEmpty())
        return;
    const QFont font = fontFor(state, japanese);
    const QFontMetricsF metrics(font);
    const QPointF ratio = state.textRatio;
    const QRectF box(0, -metrics.ascent(), metrics.horizontalAdvance(string), metrics.ascent() + metrics.descent());
    const QRectF seen(at.x() + box.left() * ratio.x(), at.y() + box.top() * ratio.y(), box.width() * ratio.x(),
                      box.height() * ratio.y());
    if (!spend(kTextCost + visibleArea(seen)))
        return;
    QPainter *painter = prepare();
    if (!painter)
        return;
    // Pattern modes act on text as their source modes; the arithmetic ones as "or". The
    // "not" modes swap the colours, which is exact for notSrcCopy.
    int mode = state.textMode;
    if (mode >= 8)
        mode = mode < 16 ? mode - 8 : 1;
    QRgb ink = state.foreground;
    QRgb paper = state.backColour;
    if (mode & 4)
        std::swap(ink, paper);
    painter->save();
    painter->translate(at);
    painter->scale(ratio.x(), ratio.y());
    painter->setFont(font);
    switch (mode & 3) {
    case 0:
        painter->fillRect(box, QColor::fromRgb(paper));
        painter->setPen(QColor::fromRgb(ink));
        break;
    case 1:
        painter->setPen(QColor::fromRgb(ink));
        break;
    case 2:
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter->setRenderHint(QPainter::TextAntialiasing, false);
        painter->setPen(Qt::white);
        break;
    default:
        painter->setPen(QColor::fromRgb(paper));
        break;
    }
    // Qt renders small glyphs as bitmaps under the painter's whole transform. A frame mapped
    // very unevenly onto the picture stretches them thousands of pixels one way, which the
    // font library cannot render, and Qt then copies from a missing bitmap: such text is
    // filled as outlines instead.
    const QTransform device = painter->deviceTransform();
    const double stretch = std::max(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
    if (double(font.pixelSize()) * stretch > kMostGlyphPixels) {
        QPainterPath outline;
        outline.addText(QPointF(0, 0), font, string);
        painter->fillPath(outline, painter->pen().color());
    } else {
        noteDrawnText(painter, string);
        painter->drawText(QPointF(0, 0), string);
    }
    painter->restore();
    m_drawn = true;
}

QImage Canvas::finish()
{
    m_painter.reset();
    return m_drawn ? m_image : QImage();
}

} // namespace pinloft::pict
