#include "common/quickdraw/quickdrawpict.h"

#include "common/quickdraw/quickdrawpictdraw.h"

#include <QList>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <vector>
#include <optional>

namespace pinloft::pict {

namespace {

// Bounds that keep a damaged or hostile picture from taking the machine, besides the image's
// size (kMaxPixels) and the budget of drawing work the canvas keeps.
constexpr int kMaxOpcodes = 1 << 20;
constexpr qsizetype kMaxRegionRects = 1 << 16;
constexpr qsizetype kMaxFontNames = 256;
constexpr qsizetype kFileHeader = 512;

// Big-endian reads that never pass the end; a failed read sets the reader bad and gives 0.
class Reader
{
public:
    Reader(const QByteArray &data, qsizetype pos) : m_data(data), m_pos(pos) {}

    bool ok() const { return m_ok; }
    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    bool has(qint64 n)
    {
        if (n < 0 || n > m_data.size() - m_pos)
            m_ok = false;
        return m_ok;
    }
    quint8 u8()
    {
        if (!has(1))
            return 0;
        return quint8(m_data[m_pos++]);
    }
    quint16 u16()
    {
        if (!has(2))
            return 0;
        const quint16 v = quint16(quint8(m_data[m_pos]) << 8 | quint8(m_data[m_pos + 1]));
        m_pos += 2;
        return v;
    }
    qint16 s16() { return qint16(u16()); }
    quint32 u32()
    {
        const quint32 high = u16();
        return high << 16 | u16();
    }
    void skip(qint64 n)
    {
        if (has(n))
            m_pos += n;
    }
    const uchar *take(qint64 n)
    {
        if (!has(n))
            return nullptr;
        const uchar *p = reinterpret_cast<const uchar *>(m_data.constData()) + m_pos;
        m_pos += n;
        return p;
    }
    void alignWord(qsizetype start)
    {
        if ((m_pos - start) % 2)
            skip(1);
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos;
    bool m_ok = true;
};

QRect readRect(Reader &in)
{
    const int top = in.s16();
    const int left = in.s16();
    const int bottom = in.s16();
    const int right = in.s16();
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// A region: its size, its bounding box and, beyond ten bytes, its scan lines. Each scan line
// is a y followed by the x positions where insideness flips, both in ascending order, ended
// by 0x7FFF; a line's flips apply from its y downwards on top of those of the lines above.
std::optional<QRegion> readRegion(Reader &in)
{
    const qint64 size = in.u16();
    const QRect box = readRect(in);
    if (!in.ok() || size < 10 || !in.has(size - 10))
        return std::nullopt;
    if (size == 10)
        return QRegion(box);
    Reader lines = in;
    in.skip(size - 10);
    QList<QRect> rects; // y-x banded, as QRegion takes them
    std::vector<int> flips; // the current band's flips, ascending
    std::vector<int> line;
    std::vector<int> merged;
    int bandTop = std::numeric_limits<int>::min();
    const auto closeBand = [&](int bottom) {
        if (bandTop == std::numeric_limits<int>::min() || bottom <= bandTop)
            return true;
        if (rects.size() + qsizetype(flips.size() / 2) > kMaxRegionRects)
            return false;
        for (size_t i = 0; i + 1 < flips.size(); i += 2)
            rects.append(QRect(QPoint(flips[i], bandTop), QPoint(flips[i + 1] - 1, bottom - 1)));
        return true;
    };
    while (lines.pos() < in.pos()) {
        const int y = lines.s16();
        if (!lines.ok() || y == 0x7FFF)
            break;
        if (y <= bandTop || !closeBand(y))
            return std::nullopt;
        bandTop = y;
        line.clear();
        for (;;) {
            const int x = lines.s16();
            if (!lines.ok() || lines.pos() > in.pos())
                return std::nullopt;
            if (x == 0x7FFF)
                break;
            if (!line.empty() && x <= line.back())
                return std::nullopt;
            line.push_back(x);
        }
        // The flips of both, a position in both cancelling out.
        merged.clear();
        std::set_symmetric_difference(flips.begin(), flips.end(), line.begin(), line.end(),
                                      std::back_inserter(merged));
        flips.swap(merged);
    }
    if (!closeBand(box.bottom() + 1))
        return std::nullopt;
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

// The header of a pixel map or bit map, after its rowBytes word.
struct PixMap {
    int rowBytes = 0;
    bool isPixMap = false;
    QRect bounds;
    int packType = 0;
    int pixelSize = 1;
    int cmpCount = 1;
};

PixMap readPixMap(Reader &in, quint16 rowBytesWord)
{
    PixMap pm;
    pm.isPixMap = rowBytesWord & 0x8000;
    pm.rowBytes = rowBytesWord & 0x3FFF;
    pm.bounds = readRect(in);
    if (!pm.isPixMap)
        return pm;
    in.skip(2); // pmVersion
    pm.packType = in.u16();
    in.skip(4 + 4 + 4 + 2); // packSize, hRes, vRes, pixelType
    pm.pixelSize = in.u16();
    pm.cmpCount = in.u16();
    in.skip(2 + 4 + 4 + 4); // cmpSize, planeBytes, pmTable, pmReserved
    return pm;
}

using Palette = std::array<QRgb, 256>;

Palette readColorTable(Reader &in)
{
    Palette palette;
    palette.fill(qRgb(0, 0, 0));
    in.skip(4); // ctSeed
    const quint16 flags = in.u16();
    const int count = in.u16() + 1;
    for (int i = 0; i < count && in.ok(); ++i) {
        const quint16 value = in.u16();
        const int r = in.u16() >> 8;
        const int g = in.u16() >> 8;
        const int b = in.u16() >> 8;
        // A device table numbers its entries by position.
        const int index = (flags & 0x8000) ? i : value;
        if (index < 256)
            palette[size_t(index)] = qRgb(r, g, b);
    }
    return palette;
}

// PackBits: a flag byte n below 128 copies n + 1 units, above 128 repeats the next unit
// 257 - n times, 128 does nothing. Units are one byte, or two for 16-bit pixels.
void unpackBits(const uchar *src, qsizetype length, int unit, QByteArray &out)
{
    qsizetype o = 0;
    qsizetype i = 0;
    char *dst = out.data();
    while (i < length && o < out.size()) {
        const int n = src[i++];
        if (n < 128) {
            const qsizetype bytes = qsizetype(n + 1) * unit;
            const qsizetype copy = std::min({bytes, length - i, out.size() - o});
            std::copy_n(src + i, copy, dst + o);
            i += bytes;
            o += copy;
        } else if (n > 128) {
            if (i + unit > length)
                break;
            for (int r = 0; r < 257 - n && o + unit <= out.size(); ++r, o += unit)
                std::copy_n(src + i, unit, dst + o);
            i += unit;
        }
    }
}

class Picture
{
public:
    Picture(const QByteArray &data, qsizetype start) : m_in(data, start), m_start(start) {}

    QImage run()
    {
        m_in.skip(2); // the size, which pictures over 32 KB overflow
        const QRect frame = readRect(m_in);
        if (!m_in.ok() || frame.isEmpty() || qint64(frame.width()) * frame.height() > kMaxPixels)
            return {};
        if (!readVersion())
            return {};
        m_canvas.emplace(frame);
        for (int count = 0; count < kMaxOpcodes && m_in.ok() && !m_canvas->exhausted(); ++count) {
            const int op = m_version == 1 ? m_in.u8() : m_in.u16();
            if (!m_in.ok() || op == 0xFF)
                break;
            opcode(op);
            if (m_version == 2)
                m_in.alignWord(m_start);
        }
        const QImage image = m_canvas->finish();
        // A QuickTime picture carries its image compressed; drawings around it without a
        // bitmap are no picture of it, and the caller looks for the compressed image.
        if (m_quickTime && !m_bitmapDrawn)
            return {};
        return image;
    }

private:
    bool readVersion()
    {
        const quint8 first = m_in.u8();
        const quint8 second = m_in.u8();
        if (first == 0x11 && second == 0x01) {
            m_version = 1;
            return true;
        }
        if (first == 0x00 && second == 0x11 && m_in.u16() == 0x02FF && m_in.ok()) {
            m_version = 2;
            return true;
        }
        return false;
    }

    QPoint readPoint()
    {
        const int v = m_in.s16();
        const int h = m_in.s16();
        return QPoint(h, v);
    }

    QRgb readRgb()
    {
        const int r = m_in.u16() >> 8;
        const int g = m_in.u16() >> 8;
        const int b = m_in.u16() >> 8;
        return qRgb(r, g, b);
    }

    Pattern readPattern()
    {
        const uchar *bits = m_in.take(8);
        return bits ? Pattern::fromBits(bits) : Pattern();
    }

    // A colour pattern: the bit pattern for basic ports, then an RGB colour or a small pixel
    // map (without the baseAddr a bitmap opcode's pixel map has), drawn as its average colour.
    Pattern readPixPat()
    {
        const quint16 type = m_in.u16();
        Pattern pattern = readPattern();
        if (type == 2) {
            pattern.colour = readRgb();
        } else if (type == 1) {
            const PixMap pm = readPixMap(m_in, m_in.u16());
            Palette palette = readColorTable(m_in);
            const QImage image = pixels(pm, true, false, &palette);
            if (!image.isNull() && m_canvas->spend(qint64(image.width()) * image.height())) {
                qint64 sums[3] = {0, 0, 0};
                for (int y = 0; y < image.height(); ++y) {
                    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                    for (int x = 0; x < image.width(); ++x) {
                        sums[0] += qRed(line[x]);
                        sums[1] += qGreen(line[x]);
                        sums[2] += qBlue(line[x]);
                    }
                }
                const qint64 count = qint64(image.width()) * image.height();
                pattern.colour = qRgb(int(sums[0] / count), int(sums[1] / count), int(sums[2] / count));
            }
        }
        return pattern;
    }

    // The eight colours of basic QuickDraw; other values leave the colour as it was.
    static std::optional<QRgb> oldColour(quint32 value)
    {
        switch (value) {
        case 30: return qRgb(255, 255, 255);
        case 33: return qRgb(0, 0, 0);
        case 69: return qRgb(255, 255, 0);
        case 137: return qRgb(255, 0, 255);
        case 205: return qRgb(255, 0, 0);
        case 273: return qRgb(0, 255, 255);
        case 341: return qRgb(0, 255, 0);
        case 409: return qRgb(0, 0, 255);
        default: return std::nullopt;
        }
    }

    void skipWordLength() { m_in.skip(m_in.u16()); }
    void skipLongLength() { m_in.skip(m_in.u32()); }

    void opcode(int op)
    {
        switch (op) {
        case 0x00: case 0x17: case 0x18: case 0x19: case 0x1C: case 0x1E:
            return;
        case 0x01:
            if (const std::optional<QRegion> region = readRegion(m_in))
                m_canvas->setClip(*region);
            return;
        case 0x02:
            m_state.background = readPattern();
            return;
        case 0x03:
            m_state.font = m_in.s16();
            return;
        case 0x04:
            m_state.face = m_in.u8();
            return;
        case 0x05:
            m_state.textMode = m_in.u16();
            return;
        case 0x07: {
            const QPoint size = readPoint();
            m_state.penSize = size;
            return;
        }
        case 0x08:
            m_state.penMode = m_in.u16();
            return;
        case 0x09:
            m_state.pen = readPattern();
            return;
        case 0x0A:
            m_state.fill = readPattern();
            return;
        case 0x0B: {
            const QPoint size = readPoint();
            m_state.ovalSize = QSize(size.x(), size.y());
            return;
        }
        case 0x0C: {
            const int dh = m_in.s16();
            const int dv = m_in.s16();
            if (m_in.ok())
                m_canvas->moveOrigin(QPoint(dh, dv));
            return;
        }
        case 0x0D:
            m_state.textSize = m_in.s16();
            return;
        case 0x0E: case 0x0F:
            if (const std::optional<QRgb> colour = oldColour(m_in.u32()))
                (op == 0x0E ? m_state.foreground : m_state.backColour) = *colour;
            return;
        case 0x10:
            textRatio();
            return;
        case 0x11:
            m_in.skip(m_version == 1 ? 1 : 2);
            return;
        case 0x12:
            m_state.background = readPixPat();
            return;
        case 0x13:
            m_state.pen = readPixPat();
            return;
        case 0x14:
            m_state.fill = readPixPat();
            return;
        case 0x15: case 0x16: case 0xA0:
            m_in.skip(2);
            return;
        case 0x06:
            m_in.skip(4);
            return;
        case 0x1A:
            m_state.foreground = readRgb();
            return;
        case 0x1B:
            m_state.backColour = readRgb();
            return;
        case 0x1D: case 0x1F:
            m_in.skip(6);
            return;
        case 0x20: case 0x21: case 0x22: case 0x23:
            line(op);
            return;
        case 0x28: case 0x29: case 0x2A: case 0x2B:
            text(op);
            return;
        case 0x2C:
            fontName();
            return;
        case 0x90: case 0x91: case 0x98: case 0x99:
            bits(op == 0x91 || op == 0x99, op >= 0x98, false);
            return;
        case 0x9A: case 0x9B:
            bits(op == 0x9B, true, true);
            return;
        case 0xA1:
            m_in.skip(2);
            skipWordLength();
            return;
        case 0x0C00:
            header();
            return;
        case 0x8200: case 0x8201:
            m_quickTime = true;
            skipLongLength();
            return;
        default:
            break;
        }
        if (op >= 0x30 && op <= 0x6F)
            rectShape(op);
        else if (op >= 0x70 && op <= 0x7F)
            polygon(op);
        else if (op >= 0x80 && op <= 0x8F)
            region(op);
        else if ((op >= 0x24 && op <= 0x27) || (op >= 0x2D && op <= 0x2F) || (op >= 0x92 && op <= 0x97)
                 || (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF))
            skipWordLength();
        else if ((op >= 0xB0 && op <= 0xCF) || (op >= 0x8000 && op <= 0x80FF))
            return;
        else if ((op >= 0xD0 && op <= 0xFE) || op >= 0x8100)
            skipLongLength();
        else if (op >= 0x100 && op <= 0x7FFF)
            m_in.skip((op >> 8) * 2);
    }

    // The text ratio: numerator and denominator points that stretch the text. Ratios beyond
    // what a picture would use are left out.
    void textRatio()
    {
        const QPoint numer = readPoint();
        const QPoint denom = readPoint();
        if (!m_in.ok() || numer.x() <= 0 || numer.y() <= 0 || denom.x() <= 0 || denom.y() <= 0)
            return;
        const QPointF ratio(double(numer.x()) / denom.x(), double(numer.y()) / denom.y());
        if (ratio.x() >= 1.0 / 16 && ratio.x() <= 16 && ratio.y() >= 1.0 / 16 && ratio.y() <= 16)
            m_state.textRatio = ratio;
    }

    // Lines: from a point or from where the last line ended, to a point or by a small offset.
    void line(int op)
    {
        const QPoint from = (op & 1) ? m_penLocation : readPoint();
        QPoint to;
        if (op & 2) {
            const int dh = qint8(m_in.u8());
            const int dv = qint8(m_in.u8());
            to = from + QPoint(dh, dv);
        } else {
            to = readPoint();
        }
        if (!m_in.ok())
            return;
        m_penLocation = to;
        m_canvas->line(from, to, m_state);
    }

    // Text at a point, or moved from the last text's point by unsigned offsets.
    void text(int op)
    {
        if (op == 0x28) {
            m_textLocation = readPoint();
        } else {
            const int dh = (op & 1) ? m_in.u8() : 0;
            const int dv = (op & 2) ? m_in.u8() : 0;
            m_textLocation += QPoint(dh, dv);
        }
        const int count = m_in.u8();
        const uchar *bytes = m_in.take(count);
        if (bytes)
            m_canvas->text(m_textLocation, QByteArray(reinterpret_cast<const char *>(bytes), count), m_state);
    }

    // A font's name for its number; a picture names its few fonts once each.
    void fontName()
    {
        const int length = m_in.u16();
        Reader data = m_in;
        m_in.skip(length);
        if (!m_in.ok() || length < 3)
            return;
        const int number = data.s16();
        const int size = std::min(int(data.u8()), length - 3);
        const uchar *name = data.take(size);
        if (name && (m_state.fontNames.size() < kMaxFontNames || m_state.fontNames.contains(number)))
            m_state.fontNames.insert(number, QByteArray(reinterpret_cast<const char *>(name), size));
    }

    // Rectangles, rounded rectangles, ovals and arcs. The "same" forms take the rectangle of
    // the last of any of them, as QuickDraw keeps one; the arcs' angles always follow.
    void rectShape(int op)
    {
        const int noun = op & 0xF0;
        const int verb = op & 0x07;
        if (!(op & 0x08)) {
            const QRect r = readRect(m_in);
            if (verb <= 4)
                m_lastRect = r;
        }
        int startAngle = 0;
        int arcAngle = 0;
        if (noun == 0x60) {
            startAngle = m_in.s16();
            arcAngle = m_in.s16();
        }
        if (!m_in.ok() || verb > 4)
            return;
        const auto what = Verb(verb);
        switch (noun) {
        case 0x30:
            m_canvas->rect(what, m_lastRect, m_state);
            break;
        case 0x40:
            m_canvas->roundRect(what, m_lastRect, m_state);
            break;
        case 0x50:
            m_canvas->oval(what, m_lastRect, m_state);
            break;
        default:
            m_canvas->arc(what, m_lastRect, startAngle, arcAngle, m_state);
            break;
        }
    }

    // A polygon: its size (counting itself), its bounds and its points, at most what a 16-bit
    // size holds. The "same" forms take the last one.
    void polygon(int op)
    {
        const int verb = op & 0x07;
        if (!(op & 0x08)) {
            const qint64 size = m_in.u16();
            Reader data = m_in;
            m_in.skip(size - 2);
            if (!m_in.ok() || size < 10)
                return;
            if (verb > 4)
                return;
            readRect(data); // the bounds, which the points give again
            QPolygon points;
            points.reserve((size - 10) / 4);
            for (qint64 i = 0; i < (size - 10) / 4; ++i) {
                const int v = data.s16();
                points.append(QPoint(data.s16(), v));
            }
            m_lastPolygon = points;
        }
        if (verb <= 4)
            m_canvas->polygon(Verb(verb), m_lastPolygon, m_state);
    }

    void region(int op)
    {
        const int verb = op & 0x07;
        if (verb > 4) {
            if (!(op & 0x08))
                m_in.skip(qint64(m_in.u16()) - 2); // reserved: a size counting itself
            return;
        }
        if (!(op & 0x08)) {
            std::optional<QRegion> region = readRegion(m_in);
            if (!region)
                return;
            m_lastRegion = std::move(*region);
        }
        m_canvas->region(Verb(verb), m_lastRegion, m_state);
    }

    // The header of a version 2 picture; the extended form names the rectangle its drawing
    // coordinates span, at its own resolution.
    void header()
    {
        const qint16 version = m_in.s16();
        m_in.skip(2);
        if (version == -2) {
            m_in.skip(8); // hRes, vRes
            const QRect source = readRect(m_in);
            m_in.skip(4);
            if (m_in.ok() && !source.isEmpty())
                m_canvas->setSpace(source);
        } else {
            m_in.skip(20);
        }
    }

    // One bitmap opcode: its pixel map, colours, rectangles, mode, mask and rows.
    void bits(bool withRegion, bool packed, bool direct)
    {
        if (direct)
            m_in.skip(4); // baseAddr
        const PixMap pm = readPixMap(m_in, m_in.u16());
        Palette palette;
        palette.fill(qRgb(0, 0, 0));
        if (!pm.isPixMap) {
            palette[0] = qRgb(255, 255, 255);
        } else if (!direct) {
            palette = readColorTable(m_in);
        }
        const QRect source = readRect(m_in);
        const QRect target = readRect(m_in);
        const int mode = m_in.u16();
        std::optional<QRegion> mask;
        if (withRegion) {
            mask = readRegion(m_in);
            if (!mask)
                return;
        }
        if (!m_in.ok())
            return;
        QImage image = pixels(pm, packed, direct, &palette);
        if (image.isNull() || !m_canvas->spend(qint64(image.width()) * image.height()))
            return;
        // Transfer modes: "or" leaves the picture where the source is white; the others
        // (copy, dithered copy) replace it.
        if ((mode & 0x3F) == 1 && !direct) {
            image = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                        line[x] = 0;
            }
        }
        m_canvas->drawImage(image, QRectF(target), QRectF(source.translated(-pm.bounds.topLeft())), mask);
        m_bitmapDrawn = true;
    }

    // The rows of a pixel map as an image of its bounds; null when they cannot be read. With
    // no palette the rows are only stepped over.
    QImage pixels(const PixMap &pm, bool packed, bool direct, const Palette *palette)
    {
        const int width = pm.bounds.width();
        const int height = pm.bounds.height();
        const int depth = pm.pixelSize;
        const bool indexed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels || !(indexed || depth == 16 || depth == 32)
            || (direct && indexed))
            return {};
        const int packType = pm.packType != 0 ? pm.packType : (depth == 16 ? 3 : depth == 32 ? 4 : 0);
        const bool planes = depth == 32 && packType == 4 && (pm.cmpCount == 3 || pm.cmpCount == 4);
        const bool rgb24 = depth == 32 && packType == 2;
        const bool compressed = packed && pm.rowBytes >= 8 && packType != 1 && packType != 2;
        qsizetype lineSize = pm.rowBytes;
        if (planes)
            lineSize = qsizetype(width) * pm.cmpCount;
        else if (rgb24)
            lineSize = qsizetype(width) * 3;
        // A row must hold the pixels its bounds announce.
        const qint64 needed = indexed ? (qint64(width) * depth + 7) / 8 : qint64(width) * depth / 8;
        if (!planes && !rgb24 && needed > lineSize)
            return {};
        QByteArray line(lineSize, '\0');
        QImage image;
        if (palette) {
            image = QImage(width, height, QImage::Format_RGB32);
            if (image.isNull())
                return {};
        }
        for (int y = 0; y < height; ++y) {
            if (compressed) {
                const int count = pm.rowBytes > 250 ? m_in.u16() : m_in.u8();
                const uchar *src = m_in.take(count);
                if (!src)
                    return {};
                line.fill('\0');
                unpackBits(src, count, depth == 16 ? 2 : 1, line);
            } else {
                const uchar *src = m_in.take(lineSize);
                if (!src)
                    return {};
                std::copy_n(src, lineSize, line.data());
            }
            if (!palette)
                continue;
            const auto *b = reinterpret_cast<const uchar *>(line.constData());
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (indexed) {
                    const int bit = x * depth;
                    const int index = (b[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                    out[x] = (*palette)[size_t(index)];
                } else if (depth == 16) {
                    const int v = b[2 * x] << 8 | b[2 * x + 1];
                    const auto five = [](int c) { return (c << 3) | (c >> 2); };
                    out[x] = qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
                } else if (planes) {
                    const int skip = pm.cmpCount == 4 ? width : 0; // alpha comes first and is not drawn
                    out[x] = qRgb(b[skip + x], b[skip + width + x], b[skip + 2 * width + x]);
                } else if (rgb24) {
                    out[x] = qRgb(b[3 * x], b[3 * x + 1], b[3 * x + 2]);
                } else {
                    out[x] = qRgb(b[4 * x + 1], b[4 * x + 2], b[4 * x + 3]);
                }
            }
        }
        return palette ? image : QImage(1, 1, QImage::Format_RGB32);
    }

    Reader m_in;
    qsizetype m_start;
    int m_version = 0;
    std::optional<Canvas> m_canvas;
    DrawState m_state;
    QPoint m_penLocation;
    QPoint m_textLocation;
    QRect m_lastRect;
    QPolygon m_lastPolygon;
    QRegion m_lastRegion;
    bool m_quickTime = false;
    bool m_bitmapDrawn = false;
};

} // namespace

QImage decode(const QByteArray &bytes)
{
    // A picture file starts with 512 bytes for the application that made it.
    for (const qsizetype start : {qsizetype(0), kFileHeader}) {
        if (bytes.size() <= start + 12)
            break;
        QImage image = Picture(bytes, start).run();
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace pinloft::pict
