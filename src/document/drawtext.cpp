/*
 * Lays out and paints the text of cards. Cards of kind text go through paintStyledCard, which uses
 * attributed text and VerticalLayout; the other kinds drawn here go through paintPlainCard, which
 * cuts the text to the box and lays it out with QTextLayout. Both wrap their layout work in a
 * function that runs at once or is handed to the document's cache with a key, while the painting
 * is done on each call. The same two painters serve the board pass and the functions that return
 * one card as a picture, which place the box at (0, 0).
 */
#include "document/drawtext.h"

#include "common/globals.h"
#include "common/conversions.h"
#include "common/styledtext.h"
#include "common/textfile.h"
#include "common/verticallayout.h"
#include "document/attributedarchive.h"
#include "document/drawcache.h"
#include "document/drawgeom.h"
#include "document/drawitem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace pinloft {

namespace {

QString platformLineEnd()
{
    return gCR;
}

QFont documentFont(const QString &name, qint64 size)
{
    QFont font;
    // An empty name or System keeps Qt's default family. The size is in pixels and held to 1 to
    // 4096, since Qt rejects a pixel size of 0 or less.
    if (!name.isEmpty() && name != QLatin1String("System"))
        font.setFamily(name);
    font.setPixelSize(int(gBound(1, size, 4096)));
    return font;
}

QList<QTextLayout::FormatRange> formatsOf(const AttributedString &text)
{
    QList<QTextLayout::FormatRange> formats;
    // Runs store only their lengths, so each start is the sum of those before it: lengths 3 and 4
    // give starts 0 and 3.
    int start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        formats.append({start, int(run.length), run.format});
        start += int(run.length);
    }
    return formats;
}

// Attributed text laid out in a box of the given size (horizontally, or vertically for uflg
// 1 and 2); nothing for an empty box or text.
std::unique_ptr<VerticalLayout> layAttributed(const QSize &box, const AttributedString &text, qint64 uflg,
                                              const QFont &defaultFont)
{
    if (box.width() <= 0 || box.height() <= 0 || text.length() == 0)
        return nullptr;
    auto layout = std::make_unique<VerticalLayout>();
    layout->setUflg(uflg == 1 || uflg == 2 ? uflg : 0);
    layout->setFont(defaultFont);
    layout->setTextColor(Qt::black);
    layout->setText(text.string(), formatsOf(text));
    layout->setBoxSize(QSizeF(box));
    layout->doLayout();
    return layout;
}

void drawLaidOut(QPainter &g, const QRect &inner, const VerticalLayout &layout)
{
    g.save();
    g.setClipRect(inner, Qt::IntersectClip);
    layout.draw(&g, QPointF(inner.topLeft()));
    g.restore();
}

// Attributed text laid out in inner and drawn clipped to it.
void drawAttributed(QPainter &g, const QRect &inner, const AttributedString &text, qint64 uflg,
                    const QFont &defaultFont)
{
    if (const auto layout = layAttributed(inner.size(), text, uflg, defaultFont))
        drawLaidOut(g, inner, *layout);
}

// Lines of plain text, the first baseline at the font's ascent; wrapped at width when wrap is
// set. Lines below maxHeight are not laid out.
std::vector<std::unique_ptr<QTextLayout>> layPlainLines(const QString &text, const QFont &font, bool wrap, int width,
                                                        int maxHeight)
{
    // The two-character end comes first in the pattern; otherwise it would split as two breaks and
    // add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList paragraphs = text.split(lineEnd);
    // A line end closing the text adds one empty paragraph, which is dropped: DrawCanvasTextCut
    // ends each line it copies in its loop with one.
    if (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    double y = 0;
    for (const QString &paragraph : paragraphs) {
        if (y > maxHeight)
            break;
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(wrap ? qMax(1, width) : 1e6);
            line.setPosition(QPointF(0, y));
            y += line.height();
            // The line that crosses maxHeight has already been created and is still drawn, so a
            // partly visible last line shows up to the clip. The break leaves only the inner loop,
            // as endLayout must still run.
            if (y > maxHeight)
                break;
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

// Laid-out plain lines from origin + (3, 0), in black.
void drawPlainLines(QPainter &g, const QPoint &origin, const std::vector<std::unique_ptr<QTextLayout>> &lines)
{
    g.save();
    g.setPen(QColor(0, 0, 0));
    for (const auto &layout : lines)
        layout->draw(&g, QPointF(origin.x() + 3, origin.y()));
    g.restore();
}

const ItemRecord &itemAt(const DrawDoc &doc, qint64 n)
{
    return (*doc.pCItem)[n];
}

} // namespace

// A text card without "itemA" keeps its styled-text string in "item", one character per
// byte. Only a string that reads as one is taken for it; anything else is plain text.
QString textOfItemString(const QString &s)
{
    if (s.size() < 11)
        return s;
    for (QChar c : s) {
        // A character above 0xFF cannot stand for a byte, and toLatin1 would replace it.
        if (c.unicode() > 0xFF)
            return s;
    }
    const QByteArray b = s.toLatin1();
    auto flag = [&](int i) { return b[i] == 0 || b[i] == 1; };
    // Three leading bytes of 0 or 1 hardly occur in typed text: Hello world has the 11 characters
    // needed, but its first byte is 72, so it stays plain.
    if (!flag(0) || !flag(1) || !flag(2) || b[5] != 0)
        return s;
    bool ok = false;
    const StyledText styled = gStyleSet(b, &ok);
    return ok && !styled.runs.isEmpty() ? styled.text() : s;
}

// Missing and undecodable data give the same empty result, on which paintStyledCard falls back to
// the item string.
std::optional<AttributedString> decodeItemA(const ItemRecord &item)
{
    if (!item.itemA)
        return std::nullopt;
    std::optional<ArchivedText> text = DecodeNSData(*item.itemA, 0);
    if (!text)
        return std::nullopt;
    return std::move(text->decoded);
}

QRect scaledItemBox(const ItemRecord &item, qint64 xOffset, qint64 yOffset, double scale)
{
    // Negative sizes become 0, so callers can rely on isEmpty to skip the card.
    return QRect(int(gScaled(item.x.value_or(0), xOffset, scale)), int(gScaled(item.y.value_or(0), yOffset, scale)),
                 int(gBound(0, gTruncPixel(double(item.w.value_or(0)) * scale), INT_MAX / 2)),
                 int(gBound(0, gTruncPixel(double(item.h.value_or(0)) * scale), INT_MAX / 2)));
}

// Keeps only as many lines as the box is estimated to show, so that long text is not laid out
// whole. The caller must pass wrap on to the layout, since one line that is too wide turns it on
// for the whole text.
QString DrawCanvasTextCut(const QString &text, const QString &fontName, qint64 fontSize, qint64 boxWidth,
                          qint64 boxHeight, bool &wrap)
{
    wrap = false;
    // Takes off 6 pixels, 3 of which are the left indent of drawPlainLines. A box 6 wide or less
    // yields no text.
    const qint64 available = boxWidth - 6;
    if (available <= 0 || fontSize < 1)
        return {};
    const QString lineEnd = gEstimateCR(text);
    const QFontMetricsF metrics(documentFont(fontName, fontSize));
    // At least 1, so that used grows with each line and the loop can stop at the box height.
    const qint64 lineHeight = qMax<qint64>(1, qint64(metrics.lineSpacing()));
    const QStringList lines = text.split(lineEnd);
    if (lines.size() < 2 && metrics.horizontalAdvance(text) <= double(available))
        return text;

    const QString platformEnd = platformLineEnd();
    QString result;
    qint64 used = 0;
    for (const QString &line : lines) {
        result += line;
        result += platformEnd;
        used += lineHeight;
        const qint64 width = qint64(metrics.horizontalAdvance(line));
        if (width >= available) {
            used = qint64(double(used) + std::floor(double(width) / double(available)) * double(lineHeight));
            wrap = true;
        }
        // Tested after the line is added, so the line crossing the bottom edge is kept.
        if (used > boxHeight)
            break;
    }
    return result;
}

QString plainCardText(const ItemRecord &item)
{
    const QString kind = item.kind.value_or(QString());
    if (kind == QLatin1String("child") || kind == QLatin1String("binder")) {
        const QString end = platformLineEnd();
        // The path stands above the item text with an empty line between them.
        return item.path.value_or(QString()) + end + end + item.item.value_or(QString());
    }
    return item.item.value_or(QString());
}

void paintPlainCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, bool printing)
{
    if (box.isEmpty())
        return;
    const ItemRecord &item = itemAt(doc, n);
    const DrawSettings &s = doc.settings;
    const qint64 bkclr = item.bkclr.value_or(-1);
    g.save();
    g.setClipRect(box, Qt::IntersectClip);
    if (bkclr >= 0 && !(printing && s.printWithoutBackground))
        g.fillRect(box, gClrItoC(bkclr));
    const auto layOut = [&] {
        CardText laid;
        bool wrap = false;
        const QString text =
            DrawCanvasTextCut(plainCardText(item), s.fontName, s.fontSize, box.width(), box.height(), wrap);
        // Lines start 3 pixels in, so the wrap width is 3 less than the box.
        if (!text.isEmpty())
            laid.lines = layPlainLines(text, documentFont(s.fontName, s.fontSize), wrap, box.width() - 3, box.height());
        return laid;
    };
    if (doc.cache) {
        // The key must hold everything layOut reads; an input left out would let an old layout be
        // drawn after it changes. The box enters by size only, so moving a card does not change
        // its key.
        CardTextKey key;
        key.text = plainCardText(item);
        key.fontName = s.fontName;
        key.fontSize = s.fontSize;
        key.box = box.size();
        drawPlainLines(g, box.topLeft(), doc.cache->text.text(n, std::move(key), layOut).lines);
    } else {
        drawPlainLines(g, box.topLeft(), layOut().lines);
    }
    g.restore();
}

void paintStyledCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box)
{
    if (box.isEmpty())
        return;
    const ItemRecord &item = itemAt(doc, n);
    const DrawSettings &s = doc.settings;
    const qint64 uflg = item.uflg.value_or(0);
    const qint64 bkclr = item.bkclr.value_or(-1);
    if (bkclr > 0 && !(doc.printing && s.printWithoutBackground))
        g.fillRect(box, gClrItoC(bkclr));

    // A margin of 3 pixels on each side: a 100 by 50 box leaves 94 by 44 for text.
    const QRect inner = box.adjusted(3, 3, -3, -3);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const auto layOut = [&] {
        const std::optional<AttributedString> stored = decodeItemA(item);
        AttributedString text;
        // Stored attributes are used only when the document is styled. Otherwise the bare text is
        // taken, from the stored string or else from item, and given the document's font in black.
        if (s.styled && stored) {
            text = *stored;
        } else {
            const QString plain = stored ? gAttrStringText(*stored) : textOfItemString(item.item.value_or(QString()));
            text = gAttrStringGenWithParam(plain, s.fontName, double(s.fontSize), QColor(0, 0, 0), kDefaultParagraph,
                                           uflg);
        }
        CardText laid;
        laid.styled = layAttributed(inner.size(), text, uflg, documentFont(s.fontName, s.fontSize));
        return laid;
    };
    if (doc.cache) {
        CardTextKey key;
        key.styledFace = true;
        key.text = item.item.value_or(QString());
        // Both item and itemA go in, since layOut falls back from one to the other.
        key.itemA = item.itemA;
        key.styled = s.styled;
        key.fontName = s.fontName;
        key.fontSize = s.fontSize;
        key.uflg = uflg;
        key.box = inner.size();
        if (const VerticalLayout *layout = doc.cache->text.text(n, std::move(key), layOut).styled.get())
            drawLaidOut(g, inner, *layout);
    } else if (const CardText laid = layOut(); laid.styled) {
        drawLaidOut(g, inner, *laid.styled);
    }
}

QImage DrawCanvasTextS0(const DrawDoc &doc, qint64 n, bool printing, qint64 left, qint64 top, double scale,
                        const QImage *offScr)
{
    const ItemRecord &item = itemAt(doc, n);
    const QRect box = scaledItemBox(item, 0, 0, scale);
    if (box.isEmpty())
        return {};
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    const qint64 bkclr = item.bkclr.value_or(-1);
    const bool painted = !(printing && doc.settings.printWithoutBackground);
    // A bkclr of -1 leaves the picture see-through; below -1 the part of offScr beneath the card
    // is copied in first, so the text lies over it. When printing without backgrounds the picture
    // stays white.
    if (painted && bkclr == -1)
        picture.fill(Qt::transparent);
    QPainter g(&picture);
    if (painted && bkclr < -1 && offScr)
        g.drawImage(QPoint(0, 0), *offScr, QRect(int(left), int(top), box.width(), box.height()));
    paintPlainCard(doc, n, g, QRect(QPoint(0, 0), box.size()), printing);
    return picture;
}

QImage DrawCanvasTextNS(const DrawDoc &doc, qint64 n, bool /*printing*/, qint64 /*left*/, qint64 /*top*/,
                        double scale)
{
    const QRect box = scaledItemBox(itemAt(doc, n), 0, 0, scale);
    if (box.isEmpty())
        return {};
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting transparent lets whatever lies beneath show wherever the card has no background
    // fill.
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    paintStyledCard(doc, n, g, QRect(QPoint(0, 0), box.size()));
    return picture;
}

QImage DrawCanvasTextNS2(const QSize &size, const QColor &background, const AttributedString &text, qint64 uflg)
{
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    QPainter g(&picture);
    drawAttributed(g, QRect(QPoint(0, 0), size).adjusted(3, 3, -3, -3), text, uflg, QFont());
    return picture;
}

QImage DrawCanvasTN(const DrawDoc &doc, qint64 n)
{
    const QString kind = itemAt(doc, n).kind.value_or(QString());
    if (kind == QLatin1String("text"))
        return DrawCanvasTextNS(doc, n, false, 0, 0, 1.0);
    if (kind == QLatin1String("textFile") || kind == QLatin1String("webFile") || kind == QLatin1String("mailFile")
        || kind == QLatin1String("child") || kind == QLatin1String("binder"))
        return DrawCanvasTextS0(doc, n, false, 0, 0, 1.0);
    // Picture kinds and unknown kinds give a null image, so callers must allow for one.
    return {};
}

void DrawCanvasText(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    const ItemRecord &item = itemAt(doc, n);
    const QRect box = scaledItemBox(item, xOffset, yOffset, scale);
    if (item.kind.value_or(QString()) == QLatin1String("text"))
        paintStyledCard(doc, n, g, box);
    else
        paintPlainCard(doc, n, g, box, doc.printing);
    // The frame goes last so that neither background nor text covers it.
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasAdrs(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    paintPlainCard(doc, n, g, scaledItemBox(itemAt(doc, n), xOffset, yOffset, scale), doc.printing);
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasChild(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    // Differs from an address card only in plainCardText, which adds the path for this kind.
    DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasBinder(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
}

} // namespace pinloft
