#include "document/draw/drawtext.h"

#include "common/globals.h"
#include "common/conversions.h"
#include "common/styledtext.h"
#include "common/textfile.h"
#include "common/verticallayout.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/cardfont.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawfill.h"
#include "document/draw/drawgeom.h"
#include "document/draw/drawitem.h"
#include "document/draw/drawunderlay.h"
#include "document/draw/fontface.h"
#include "document/model/cardkinds.h"
#include "platform/task.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pinloft {

namespace {

QString platformLineEnd()
{
    return gCR;
}

QList<QTextLayout::FormatRange> formatsOf(const AttributedString &text)
{
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        formats.append({start, int(run.length), withNamedFace(run.format)});
        start += int(run.length);
    }
    return formats;
}

// The first length characters of text with their formats.
AttributedString prefixOf(const AttributedString &text, qsizetype length)
{
    AttributedString head;
    qsizetype at = 0;
    for (const AttributedString::Run &run : text.runs()) {
        if (at >= length)
            break;
        const qsizetype take = std::min(run.length, length - at);
        head.append(text.string().mid(at, take), run.format);
        at += take;
    }
    return head;
}

// Lines of a layout that lie wholly beyond the box's end: below it, or left of it when the
// columns run vertically.
int linesPastTheBox(const VerticalLayout &layout, const QSize &box)
{
    int past = 0;
    for (int k = layout.lineCount() - 1; k >= 0; --k) {
        const QRectF line = layout.lineRect(k);
        if (layout.isVertical() ? line.right() > 0 : line.top() < box.height())
            break;
        ++past;
    }
    return past;
}

// Whether the layout reaches past the box far enough that what the box shows would not
// change with more text: two lines past its end, or stopped there with text left over.
bool fillsTheBox(const VerticalLayout &layout, const QSize &box)
{
    return layout.laidOutTo() < layout.textLength() || linesPastTheBox(layout, box) >= 2;
}

// Characters laid out first: about what the box holds in the default font and three lines
// more (every character a run of its own makes each of them costly). A text that does not
// fill its box with them is laid out again with twice as many.
qsizetype firstCut(const QSize &box, qint64 uflg, const QFont &defaultFont)
{
    const QFontMetricsF metrics(defaultFont);
    const bool vertical = uflg == 1 || uflg == 2;
    const qreal along = vertical ? box.height() : box.width();
    const qreal across = vertical ? box.width() : box.height();
    const qreal perLine = along / std::max<qreal>(1, metrics.averageCharWidth()) + 1;
    const qreal lines = across / std::max<qreal>(1, metrics.lineSpacing()) + 3;
    return qsizetype(std::clamp<qreal>(perLine * lines, 64, 4096));
}

// Attributed text laid out in a box of the given size (horizontally, or vertically for uflg
// 1 and 2); nothing for an empty box or text. Only what the box shows is laid out: the text
// is cut after enough characters to fill the box and two lines beyond it, so that the cut
// changes no line break within the box, and a long text costs what its box holds.
std::unique_ptr<VerticalLayout> layAttributed(const QSize &box, const AttributedString &text, qint64 uflg,
                                              const QFont &defaultFont)
{
    if (box.width() <= 0 || box.height() <= 0 || text.length() == 0)
        return nullptr;
    for (qsizetype cut = firstCut(box, uflg, defaultFont);; cut *= 2) {
        const bool whole = cut >= text.length();
        const AttributedString shown = whole ? text : prefixOf(text, cut);
        auto layout = std::make_unique<VerticalLayout>();
        layout->setUflg(uflg == 1 || uflg == 2 ? uflg : 0);
        layout->setFont(defaultFont);
        layout->setTextColor(Qt::black);
        layout->setText(shown.string(), formatsOf(shown));
        layout->setBoxSize(QSizeF(box));
        // Lines starting past the box's end are not shaped: rows below it, columns left of it.
        layout->setNeeded(0, layout->isVertical() ? box.width() : box.height());
        layout->doLayout();
        if (whole || fillsTheBox(*layout, box))
            return layout;
    }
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
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    double y = 0;
    // Paragraphs end at CR LF, CR or LF; a line end closing the text starts none. Only those
    // reaching into maxHeight are taken from the text.
    const qsizetype length = text.size();
    for (qsizetype at = 0; y <= maxHeight;) {
        qsizetype end = at;
        while (end < length && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (at == length && at > 0)
            break;
        auto layout = std::make_unique<QTextLayout>(text.mid(at, end - at), font);
        layout->setTextOption(option);
        // Keeps the shaped glyphs: without it every draw of a kept layout shapes the text again.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(wrap ? qMax(1, width) : 1e6);
            line.setPosition(QPointF(0, y));
            y += line.height();
            if (y > maxHeight)
                break;
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
        if (end == length)
            break;
        at = end + (text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n' ? 2 : 1);
    }
    return layouts;
}

const ItemRecord &itemAt(const DrawDoc &doc, qint64 n)
{
    return (*doc.pCItem)[n];
}

// The face key of a card painted into box on g on the opaque background colour, when copying
// a kept picture gives the very pixels that painting it does: a raster picture of one pixel
// per unit, no clip, plain blending, and the box at whole device pixels right of and below
// the device's corner (text placed at fractions of a pixel rounds alike there). Printing and
// PDF are never served from pictures.
std::optional<CardFaceKey> faceKeyFor(const QPainter &g, const QRect &box, const QColor &background)
{
    const QPaintEngine *engine = g.paintEngine();
    const QPaintDevice *device = g.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image
        || background.alpha() != 255 || g.hasClipping() || g.opacity() != 1.0
        || g.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QImage &target = *static_cast<const QImage *>(device);
    if ((target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        || target.devicePixelRatio() != 1.0)
        return std::nullopt;
    const QTransform t = g.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())
        || box.left() + t.dx() < 0 || box.top() + t.dy() < 0)
        return std::nullopt;
    return CardFaceKey{box.size(), background.rgba(), target.format(), int(g.renderHints())};
}

// The part of a painted face in area of picture (32 bits) that differs from the plain
// background, at its place in area; a face that is all background keeps one pixel of it.
CardFace inkOf(const QImage &picture, const QRect &area, QRgb background)
{
    const int width = area.width();
    const int height = area.height();
    const auto row = [&](int y) {
        return reinterpret_cast<const QRgb *>(picture.constScanLine(area.top() + y)) + area.left();
    };
    const auto plain = [&](int y) {
        return std::all_of(row(y), row(y) + width, [&](QRgb p) { return p == background; });
    };
    int top = 0;
    while (top < height && plain(top))
        ++top;
    if (top == height)
        return {picture.copy(area.left(), area.top(), 1, 1), QPoint(0, 0)};
    int bottom = height - 1;
    while (plain(bottom))
        --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb *pixels = row(y);
        int l = 0;
        while (l < left && pixels[l] == background)
            ++l;
        left = l;
        int r = width - 1;
        while (r > right && pixels[r] == background)
            --r;
        right = r;
    }
    const QRect ink(left, top, right - left + 1, bottom - top + 1);
    if (ink.translated(area.topLeft()) == picture.rect())
        return {picture, QPoint(0, 0)};
    return {picture.copy(ink.translated(area.topLeft())), ink.topLeft()};
}

// A kept face drawn into box: the box in the background colour, the kept part over it.
void drawFace(QPainter &g, const QRect &box, const QColor &background, const CardFace &face)
{
    if (face.picture.size() != box.size())
        fillSolid(g, box, background);
    drawPicture(g, box.topLeft() + face.offset, face.picture);
}

} // namespace

// A text card without "itemA" keeps its styled-text string in "item", one character per
// byte. Only a string that reads as one is taken for it; anything else is plain text.
QString textOfItemString(const QString &s)
{
    if (s.size() < 11)
        return s;
    for (QChar c : s) {
        if (c.unicode() > 0xFF)
            return s;
    }
    const QByteArray b = s.toLatin1();
    auto flag = [&](int i) { return b[i] == 0 || b[i] == 1; };
    if (!flag(0) || !flag(1) || !flag(2) || b[5] != 0)
        return s;
    bool ok = false;
    const StyledText styled = gStyleSet(b, &ok);
    return ok && !styled.runs.isEmpty() ? styled.text() : s;
}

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
    return QRect(int(gScaled(item.x.value_or(0), xOffset, scale)), int(gScaled(item.y.value_or(0), yOffset, scale)),
                 int(gBound(0, gTruncPixel(double(item.w.value_or(0)) * scale), INT_MAX / 2)),
                 int(gBound(0, gTruncPixel(double(item.h.value_or(0)) * scale), INT_MAX / 2)));
}

namespace {

// DrawCanvasTextCut in font, for a box with room beside the margins.
QString cutPlainText(const QString &text, const CardFont &font, qint64 boxWidth, qint64 boxHeight, bool &wrap)
{
    wrap = false;
    const qint64 available = boxWidth - 6;
    const QString lineEnd = gEstimateCR(text);
    const QFontMetricsF &metrics = font.metrics;
    const qint64 lineHeight = qMax<qint64>(1, qint64(font.lineSpacing));
    // Characters at least a pixel wide each fill the box from this many on: the rest of a
    // longer line is never shown, and is neither measured nor laid out.
    const qsizetype shown =
        qsizetype(std::clamp<qint64>((boxHeight / lineHeight + 2) * (available + 1), 1, qint64(1) << 24));
    if (!text.contains(lineEnd) && text.size() <= shown && metrics.horizontalAdvance(text) <= double(available))
        return text;

    // Lines are taken from the text one by one until the box is full: a long text is not
    // split whole.
    const QString platformEnd = platformLineEnd();
    QString result;
    qint64 used = 0;
    for (qsizetype at = 0;;) {
        const qsizetype end = text.indexOf(lineEnd, at);
        const QString line = text.mid(at, std::min((end < 0 ? text.size() : end) - at, shown));
        result += line;
        result += platformEnd;
        used += lineHeight;
        const qint64 width = qint64(metrics.horizontalAdvance(line));
        if (width >= available) {
            used = qint64(double(used) + std::floor(double(width) / double(available)) * double(lineHeight));
            wrap = true;
        }
        if (used > boxHeight || end < 0)
            break;
        at = end + lineEnd.size();
    }
    return result;
}

} // namespace

QString DrawCanvasTextCut(const QString &text, const QString &fontName, qint64 fontSize, qint64 boxWidth,
                          qint64 boxHeight, bool &wrap)
{
    wrap = false;
    if (boxWidth - 6 <= 0 || fontSize < 1)
        return {};
    return cutPlainText(text, CardFont(fontName, fontSize), boxWidth, boxHeight, wrap);
}

QString plainCardText(const ItemRecord &item)
{
    const QString kind = item.kind.value_or(QString());
    if (kind == QLatin1String("child") || kind == QLatin1String("binder")) {
        const QString end = platformLineEnd();
        return item.path.value_or(QString()) + end + end + item.item.value_or(QString());
    }
    return item.item.value_or(QString());
}

namespace {

// What a plain face is painted from and with: its text for the box and its background.
CardTextKey plainTextKey(const DrawDoc &doc, const ItemRecord &item, const QSize &box)
{
    CardTextKey key;
    key.text = plainCardText(item);
    key.fontName = doc.settings.fontName;
    key.fontSize = doc.settings.fontSize;
    key.box = box;
    return key;
}

bool plainFilled(const DrawDoc &doc, const ItemRecord &item, bool printing)
{
    return item.bkclr.value_or(-1) >= 0 && !(printing && doc.settings.printWithoutBackground);
}

// Whether a plain face of a box this size can show any text (see DrawCanvasTextCut): the
// cards of a whole view are mostly too small, and are only filled.
bool roomForPlainText(const DrawDoc &doc, const QSize &box)
{
    return box.width() > 2 * kCardTextInset && doc.settings.fontSize >= 1;
}

PlainCut cutPlainFace(const ItemRecord &item, const QSize &box, const CardFont &font)
{
    PlainCut cut;
    cut.text = cutPlainText(plainCardText(item), font, box.width(), box.height(), cut.wrap);
    return cut;
}

// The plain face's text laid out for box, in font when given (else the document font made
// here), from its cut when one was made ahead in the same font.
CardText layPlainText(const DrawDoc &doc, const ItemRecord &item, const QSize &box, const CardFont *font = nullptr,
                      std::optional<PlainCut> cut = std::nullopt)
{
    CardText laid;
    if (!roomForPlainText(doc, box))
        return laid;
    std::optional<CardFont> own;
    if (!font)
        font = &own.emplace(doc.settings.fontName, doc.settings.fontSize);
    if (!cut)
        cut = cutPlainFace(item, box, *font);
    if (!cut->text.isEmpty())
        laid.lines = layPlainLines(cut->text, font->font, cut->wrap, box.width() - 3, box.height());
    return laid;
}

// The plain face in at on p, whose pen is black and whose clip is at: the background when
// filled, the lines from 3 pixels in.
void paintPlainLines(QPainter &p, const QRect &at, const CardText &laid, bool filled, qint64 bkclr)
{
    if (filled)
        p.fillRect(at, gClrItoC(bkclr));
    for (const auto &layout : laid.lines)
        layout->draw(&p, QPointF(at.left() + 3, at.top()));
}

void paintPlainText(QPainter &p, const QRect &at, const CardText &laid, bool filled, qint64 bkclr)
{
    p.save();
    p.setClipRect(at, Qt::IntersectClip);
    p.setPen(QColor(0, 0, 0));
    paintPlainLines(p, at, laid, filled, bkclr);
    p.restore();
}

// The same for a text card's styled face, whose text lies 3 pixels in from every side.
CardTextKey styledTextKey(const DrawDoc &doc, const ItemRecord &item, const QSize &inner)
{
    const DrawSettings &s = doc.settings;
    CardTextKey key;
    key.styledFace = true;
    key.text = item.item.value_or(QString());
    key.itemA = item.itemA;
    key.styled = s.styled;
    key.fontName = s.fontName;
    key.fontSize = s.fontSize;
    key.uflg = item.uflg.value_or(0);
    key.box = inner;
    return key;
}

bool styledFilled(const DrawDoc &doc, const ItemRecord &item)
{
    return !textCardSeeThrough(item) && !(doc.printing && doc.settings.printWithoutBackground);
}

// Characters a box can show at most, each at least a pixel wide on a line at least a pixel
// high (either way round for vertical text): the rest of a long text is not decoded.
qsizetype charactersInBox(const QSize &box)
{
    return qsizetype(std::clamp<qint64>((qint64(box.height()) + 2) * (qint64(box.width()) + 2), 1, qint64(1) << 40));
}

// The card's text laid out from the first head characters of its styled text; nothing when
// that head may be cut short of the text and does not fill the box, unless it is the last try.
std::optional<std::unique_ptr<VerticalLayout>> layStyledHead(const DrawDoc &doc, const ItemRecord &item,
                                                             const QSize &inner, qsizetype head, bool last,
                                                             const QFont &font)
{
    const DrawSettings &s = doc.settings;
    const qint64 uflg = item.uflg.value_or(0);
    std::optional<AttributedString> stored;
    if (item.itemA)
        stored = attributedHeadFromArchive(*item.itemA, head);
    AttributedString text;
    if (s.styled && stored) {
        text = *stored;
    } else {
        const QString plain = stored ? gAttrStringText(*stored) : textOfItemString(item.item.value_or(QString()));
        text = gAttrStringGenWithParam(plain, s.fontName, double(s.fontSize), QColor(0, 0, 0), kDefaultParagraph, uflg);
    }
    auto layout = layAttributed(inner, text, uflg, font);
    if (!last && stored && stored->length() == head && (!layout || !fillsTheBox(*layout, inner)))
        return std::nullopt;
    return layout;
}

// The styled face's text laid out in inner, in font when given (else the document font made
// here).
CardText layStyledText(const DrawDoc &doc, const ItemRecord &item, const QSize &inner, const CardFont *font = nullptr)
{
    // Each run read costs: a head of what the box holds in the document's font, four times
    // over, is read first; the most the box can show only when that does not fill it.
    const DrawSettings &s = doc.settings;
    std::optional<QFont> own;
    const QFont &defaultFont = font ? font->font : own.emplace(documentFont(s.fontName, s.fontSize));
    const qsizetype likely = 4 * firstCut(inner, item.uflg.value_or(0), defaultFont);
    const qsizetype most = charactersInBox(inner);
    std::optional<std::unique_ptr<VerticalLayout>> layout;
    if (likely < most)
        layout = layStyledHead(doc, item, inner, likely, false, defaultFont);
    if (!layout)
        layout = layStyledHead(doc, item, inner, most, true, defaultFont);
    CardText laid;
    laid.styled = std::move(*layout);
    return laid;
}

void paintStyledText(QPainter &p, const QRect &at, const VerticalLayout *layout, bool filled, qint64 bkclr)
{
    if (filled)
        fillSolid(p, at, gClrItoC(bkclr));
    if (layout)
        drawLaidOut(p, at.adjusted(3, 3, -3, -3), *layout);
}

QRect innerOf(const QRect &box)
{
    return box.adjusted(kCardTextInset, kCardTextInset, -kCardTextInset, -kCardTextInset);
}

// Kinds whose face is the plain text of a link.
bool plainFaceKind(const QString &kind)
{
    return kind == cardkind::TextFile || kind == cardkind::WebFile || kind == cardkind::MailFile
           || kind == cardkind::Child || kind == cardkind::Binder;
}

// A card whose face this pass can take from a picture, and what the picture is made from.
struct FaceCard {
    qint64 n = 0;
    bool styled = false;
    qint64 bkclr = 0;
    CardTextKey textKey;
    CardFaceKey faceKey;
    // A see-through card whose face is kept with the view's background beneath it.
    bool seeThrough = false;
    // A plain card painted straight onto the pass's picture, of which only the part of its
    // text the box shows is found ahead (measuring it is half of laying it out).
    bool cutOnly = false;
};

// The card in box on g as a face picture: a card with a text face on an opaque background,
// drawn where a copied picture gives the pixels of painting it; nothing otherwise. printing
// tells whether a link's background is printed.
std::optional<FaceCard> faceCardOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box, bool printing)
{
    if (!doc.cache || box.isEmpty())
        return std::nullopt;
    const ItemRecord &item = itemAt(doc, n);
    const QString kind = item.kind.value_or(QString());
    FaceCard card;
    card.n = n;
    card.styled = kind == cardkind::Text;
    if (card.styled) {
        if (!styledFilled(doc, item) || innerOf(box).isEmpty())
            return std::nullopt;
        card.textKey = styledTextKey(doc, item, innerOf(box).size());
    } else if (plainFaceKind(kind)) {
        if (!plainFilled(doc, item, printing) || !roomForPlainText(doc, box.size()))
            return std::nullopt;
        card.textKey = plainTextKey(doc, item, box.size());
    } else {
        return std::nullopt;
    }
    card.bkclr = item.bkclr.value_or(0);
    const std::optional<CardFaceKey> faceKey = faceKeyFor(g, box, gClrItoC(card.bkclr));
    if (!faceKey)
        return std::nullopt;
    card.faceKey = *faceKey;
    return card;
}

// A picture and its painter on which one thread paints the faces it makes, one after another
// in the picture's corner: beginning a painter costs more than painting a small card. A face
// painted alone takes one for itself.
class FacePainter
{
public:
    // The face of key's size painted by paint (into the given box, leaving the painter as it
    // found it: unclipped, its pen black), as kept; over the plain background, which paint
    // covers or, when under, is laid beneath first. A null picture when there is no memory
    // for one.
    template<class Paint>
    CardFace paint(const CardFaceKey &key, bool under, const Paint &paint)
    {
        const QSize size = key.size;
        if (m_picture.format() != key.format || m_picture.width() < size.width()
            || m_picture.height() < size.height()) {
            if (m_painter.isActive())
                m_painter.end();
            const QSize room = m_picture.format() == key.format ? size.expandedTo(m_picture.size()) : size;
            m_picture = QImage(room, key.format);
            if (m_picture.isNull() || !m_painter.begin(&m_picture))
                return {};
            m_painter.setPen(QColor(0, 0, 0));
            m_hints = -1;
        }
        if (m_hints != key.renderHints) {
            m_painter.setRenderHints(m_painter.renderHints(), false);
            m_painter.setRenderHints(QPainter::RenderHints(key.renderHints), true);
            m_hints = key.renderHints;
        }
        const QRect at(QPoint(0, 0), size);
        if (under) {
            for (int y = 0; y < size.height(); ++y) {
                QRgb *row = reinterpret_cast<QRgb *>(m_picture.scanLine(y));
                std::fill(row, row + size.width(), key.background);
            }
        }
        paint(m_painter, at);
        return inkOf(m_picture, at, key.background);
    }

private:
    QImage m_picture;
    QPainter m_painter;
    int m_hints = -1;
};

// The face of a card laid out and painted afresh, as kept; a null picture when its face is
// painted straight onto the target instead (no text). Touches nothing but painter, so cards
// can be made on several threads at once, each with its own.
CardFace makeFace(const DrawDoc &doc, const FaceCard &card, const CardFont &font, FacePainter &painter)
{
    const ItemRecord &item = itemAt(doc, card.n);
    const QSize size = card.faceKey.size;
    const CardText laid = card.styled ? layStyledText(doc, item, innerOf(QRect(QPoint(0, 0), size)).size(), &font)
                                      : layPlainText(doc, item, size, &font);
    if (card.styled ? !laid.styled : laid.lines.empty())
        return {};
    // A see-through card's text over the plain background beneath, as painting it over the
    // view gives it: what that changed is its face.
    const bool filled = !card.seeThrough;
    return painter.paint(card.faceKey, card.seeThrough, [&](QPainter &p, const QRect &at) {
        if (card.styled) {
            paintStyledText(p, at, laid.styled.get(), filled, card.bkclr);
        } else {
            // Without saving the whole painter for each face.
            p.setClipRect(at);
            paintPlainLines(p, at, laid, filled, card.bkclr);
            p.setClipping(false);
        }
    });
}

// The faces of cards made on tasks and this thread at once: each takes the next face not yet
// taken, on a picture and in a font of its own. A plain card painted straight onto the
// picture gets only the part of its text its box shows.
struct MadeFace {
    CardFace face;
    PlainCut cut;
};

std::vector<MadeFace> makeFaces(const DrawDoc &doc, const std::vector<FaceCard> &cards)
{
    std::vector<MadeFace> made(cards.size());
    std::atomic<size_t> next = 0;
    // A thread for every two faces at most: beginning one costs about as much as a face.
    const size_t threads = std::clamp<size_t>(cards.size() / 2, 1, size_t(QThread::idealThreadCount()));
    runOnThreads(threads, [&] {
        std::optional<CardFont> font;
        FacePainter painter;
        for (size_t i = next++; i < cards.size(); i = next++) {
            if (!font)
                font.emplace(doc.settings.fontName, doc.settings.fontSize);
            const FaceCard &card = cards[i];
            if (card.cutOnly)
                made[i].cut = cutPlainFace(itemAt(doc, card.n), card.textKey.box, *font);
            else
                made[i].face = makeFace(doc, card, *font, painter);
        }
    });
    return made;
}

// Draws the face the cache has for card into box; false when it has none.
bool drawKeptFace(CardTextCache &cache, const FaceCard &card, QPainter &g, const QRect &box)
{
    const CardFace *kept = cache.keptFace(card.n, card.textKey, card.faceKey);
    if (!kept)
        return false;
    drawFace(g, box, gClrItoC(card.bkclr), *kept);
    return true;
}

// Draws card's face into box through a picture made by paint, which the cache keeps; false
// when the budget has no room for it, and the face must be painted straight onto g instead.
// Call after the card's text() of this pass.
template<class Paint>
bool paintAndKeepFace(CardTextCache &cache, const FaceCard &card, QPainter &g, const QRect &box, const Paint &paint)
{
    if (!cache.roomForFace(qint64(box.width()) * box.height() * 4))
        return false;
    CardFace face = FacePainter().paint(card.faceKey, false, paint);
    if (face.picture.isNull())
        return false;
    drawFace(g, box, gClrItoC(card.bkclr), face);
    cache.keepFace(card.n, card.faceKey, std::move(face));
    return true;
}

// The face key of card n in box on g when nothing but the view's background and grid lies
// beneath it in this pass, for a see-through card's face kept with them.
std::optional<CardFaceKey> seeThroughKeyOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box)
{
    const std::optional<PassUnderlay> &pass = doc.cache->underlay;
    if (!pass || !pass->over(n) || !g.deviceTransform().isIdentity())
        return std::nullopt;
    std::optional<CardFaceKey> key = faceKeyFor(g, box, QColor::fromRgba(pass->under.paper));
    if (key)
        key->under = underlayKeyAt(pass->under, box.topLeft());
    return key;
}

bool drawKeptSeeThrough(CardTextCache &cache, qint64 n, const CardTextKey &textKey, const CardFaceKey &key,
                        QPainter &g, const QRect &box)
{
    const CardFace *kept = cache.keptFace(n, textKey, key);
    if (!kept)
        return false;
    drawPicture(g, box.topLeft() + kept->offset, kept->picture);
    return true;
}

// Paints a see-through card by paint straight onto g and keeps what that changed in box as
// its face; false, painting nothing, when the box is not wholly on the picture or the budget
// has no room. Call after the card's text() of this pass.
template<class Paint>
bool paintAndKeepSeeThrough(CardTextCache &cache, qint64 n, const CardFaceKey &key, QPainter &g, const QRect &box,
                            const Paint &paint)
{
    const QImage &target = *static_cast<const QImage *>(g.device());
    if (!target.rect().contains(box) || !cache.roomForFace(qint64(box.width()) * box.height() * 4))
        return false;
    const QImage under = target.copy(box);
    paint();
    cache.keepFace(n, key, changedPart(target.copy(box), under));
    return true;
}

// A see-through card in box whose face is kept with what lies beneath it in this pass, and
// what the face is made from; nothing for any other card.
std::optional<FaceCard> seeThroughCardOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box,
                                         bool printing)
{
    if (!doc.cache || box.isEmpty())
        return std::nullopt;
    const ItemRecord &item = itemAt(doc, n);
    const QString kind = item.kind.value_or(QString());
    const bool styled = kind == cardkind::Text;
    if (styled ? styledFilled(doc, item) || innerOf(box).isEmpty()
               : !plainFaceKind(kind) || plainFilled(doc, item, printing) || !roomForPlainText(doc, box.size()))
        return std::nullopt;
    const std::optional<CardFaceKey> key = seeThroughKeyOf(doc, n, g, box);
    if (!key)
        return std::nullopt;
    FaceCard card;
    card.n = n;
    card.styled = styled;
    card.bkclr = item.bkclr.value_or(-1);
    card.textKey = styled ? styledTextKey(doc, item, innerOf(box).size()) : plainTextKey(doc, item, box.size());
    card.faceKey = *key;
    card.seeThrough = true;
    return card;
}

// A plain card in box painted straight onto the pass's picture, whose text is laid out there
// from a cut found ahead; nothing for any other card. Call for a card with neither face.
std::optional<FaceCard> directPlainCardOf(const DrawDoc &doc, qint64 n, const QRect &box)
{
    const ItemRecord &item = itemAt(doc, n);
    if (box.isEmpty() || !plainFaceKind(item.kind.value_or(QString())) || !roomForPlainText(doc, box.size()))
        return std::nullopt;
    FaceCard card;
    card.n = n;
    card.textKey = plainTextKey(doc, item, box.size());
    card.cutOnly = true;
    return card;
}

// The document font for the cards this thread lays out in a pass through the cache, made
// once for all of them.
const CardFont &passFont(const DrawDoc &doc)
{
    std::optional<CardFont> &font = doc.cache->font;
    if (!font || font->name != doc.settings.fontName || font->size != doc.settings.fontSize)
        font.emplace(doc.settings.fontName, doc.settings.fontSize);
    return *font;
}

// What the pass found for card n in box ahead of drawing it; null when it found nothing.
FoundFace *foundFor(const DrawDoc &doc, qint64 n, const QRect &box)
{
    std::vector<FoundFace> &found = doc.cache->found;
    const auto at =
        std::lower_bound(found.begin(), found.end(), n, [](const FoundFace &f, qint64 card) { return f.n < card; });
    return at == found.end() || at->n != n || at->box != box ? nullptr : &*at;
}

// Draws the face the pass found for card n ahead of drawing it in box; false when it found none.
bool drawFoundFace(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box)
{
    const FoundFace *at = foundFor(doc, n, box);
    if (!at || !at->face)
        return false;
    if (at->seeThrough)
        drawPicture(g, box.topLeft() + at->face->offset, at->face->picture);
    else
        drawFace(g, box, at->background, *at->face);
    return true;
}

// The cut of plain card n in box made ahead of the pass, when it was.
std::optional<PlainCut> cutFoundAhead(const DrawDoc &doc, qint64 n, const QRect &box)
{
    FoundFace *at = foundFor(doc, n, box);
    if (!at || !at->cut)
        return std::nullopt;
    return std::exchange(at->cut, std::nullopt);
}

} // namespace

bool textCardSeeThrough(const ItemRecord &item)
{
    return item.bkclr.value_or(-1) <= 0;
}

void paintPlainCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box, bool printing)
{
    if (box.isEmpty())
        return;
    const ItemRecord &item = itemAt(doc, n);
    const qint64 bkclr = item.bkclr.value_or(-1);
    const bool filled = plainFilled(doc, item, printing);
    if (!roomForPlainText(doc, box.size())) {
        if (filled)
            fillSolid(g, box, gClrItoC(bkclr));
        return;
    }
    if (!doc.cache) {
        paintPlainText(g, box, layPlainText(doc, item, box.size()), filled, bkclr);
        return;
    }
    if (drawFoundFace(doc, n, g, box))
        return;
    CardTextCache &cache = doc.cache->text;
    const std::optional<FaceCard> card = faceCardOf(doc, n, g, box, printing);
    if (card && drawKeptFace(cache, *card, g, box))
        return;
    const CardTextKey textKey = card ? card->textKey : plainTextKey(doc, item, box.size());
    const std::optional<CardFaceKey> seeThrough = filled ? std::nullopt : seeThroughKeyOf(doc, n, g, box);
    if (seeThrough && drawKeptSeeThrough(cache, n, textKey, *seeThrough, g, box))
        return;
    const CardText &laid = cache.text(
        n, textKey, [&] { return layPlainText(doc, item, box.size(), &passFont(doc), cutFoundAhead(doc, n, box)); });
    const auto paintHere = [&] { paintPlainText(g, box, laid, filled, bkclr); };
    if (seeThrough && !laid.lines.empty() && paintAndKeepSeeThrough(cache, n, *seeThrough, g, box, paintHere))
        return;
    if (!card || laid.lines.empty()
        || !paintAndKeepFace(cache, *card, g, box,
                             [&](QPainter &p, const QRect &at) { paintPlainText(p, at, laid, true, bkclr); }))
        paintHere();
}

void paintStyledCard(const DrawDoc &doc, qint64 n, QPainter &g, const QRect &box)
{
    if (box.isEmpty())
        return;
    const ItemRecord &item = itemAt(doc, n);
    const qint64 bkclr = item.bkclr.value_or(-1);
    const bool filled = styledFilled(doc, item);
    const QRect inner = innerOf(box);
    if (inner.width() <= 0 || inner.height() <= 0) {
        if (filled)
            fillSolid(g, box, gClrItoC(bkclr));
        return;
    }
    if (!doc.cache) {
        paintStyledText(g, box, layStyledText(doc, item, inner.size()).styled.get(), filled, bkclr);
        return;
    }
    if (drawFoundFace(doc, n, g, box))
        return;
    CardTextCache &cache = doc.cache->text;
    const std::optional<FaceCard> card = faceCardOf(doc, n, g, box, doc.printing);
    if (card && drawKeptFace(cache, *card, g, box))
        return;
    const CardTextKey textKey = card ? card->textKey : styledTextKey(doc, item, inner.size());
    const std::optional<CardFaceKey> seeThrough = filled ? std::nullopt : seeThroughKeyOf(doc, n, g, box);
    if (seeThrough && drawKeptSeeThrough(cache, n, textKey, *seeThrough, g, box))
        return;
    const VerticalLayout *layout =
        cache.text(n, textKey, [&] { return layStyledText(doc, item, inner.size(), &passFont(doc)); }).styled.get();
    const auto paintHere = [&] { paintStyledText(g, box, layout, filled, bkclr); };
    if (seeThrough && layout && paintAndKeepSeeThrough(cache, n, *seeThrough, g, box, paintHere))
        return;
    if (!card || !layout
        || !paintAndKeepFace(cache, *card, g, box,
                             [&](QPainter &p, const QRect &at) { paintStyledText(p, at, layout, true, bkclr); }))
        paintHere();
}

void prepareCardFaces(const DrawDoc &doc, QPainter &g, std::span<const qint64> cards, qint64 xOffset,
                      qint64 yOffset, double scale)
{
    if (!doc.cache)
        return;
    CardTextCache &cache = doc.cache->text;
    std::vector<FoundFace> &found = doc.cache->found;
    found.clear();
    // The faces to make, and where each is found.
    std::vector<FaceCard> wanted;
    std::vector<size_t> wantedAt;
    qint64 bytes = 0;
    bool full = false;
    // The face of card in box: the kept one, else made ahead while the budget lasts. All of
    // them are held until the pass draws them: a pass over a whole large sheet leaves the
    // rest to be painted one by one.
    const auto find = [&](FaceCard &&card, const QRect &box, bool madeAhead) {
        const QColor background = card.seeThrough ? QColor() : gClrItoC(card.bkclr);
        if (card.cutOnly) {
            if (cache.textKept(card.n, card.textKey))
                return;
        } else if (const CardFace *kept = cache.keptFace(card.n, card.textKey, card.faceKey)) {
            found.push_back({card.n, box, kept, background, card.seeThrough});
            return;
        } else if (!madeAhead) {
            return;
        } else {
            bytes += qint64(box.width()) * box.height() * 4;
            full = full || bytes > kFacesAheadBytes;
            if (full)
                return;
        }
        wantedAt.push_back(found.size());
        found.push_back({card.n, box, nullptr, background, card.seeThrough});
        wanted.push_back(std::move(card));
    };
    // In the order the pass draws them: locked cards first.
    size_t lockedFound = 0;
    for (const bool locked : {true, false}) {
        for (const qint64 n : cards) {
            if (itemAt(doc, n).locked.value_or(false) != locked)
                continue;
            const QRect box = scaledItemBox(itemAt(doc, n), xOffset, yOffset, scale);
            if (std::optional<FaceCard> card = faceCardOf(doc, n, g, box, doc.printing)) {
                find(std::move(*card), box, true);
            } else if (std::optional<FaceCard> seeThrough = seeThroughCardOf(doc, n, g, box, doc.printing)) {
                // Made ahead where the view's background beneath is one colour (no grid line
                // crosses the box) and the box lies wholly on the picture, as when painted in
                // turn.
                const CardUnderlayKey &under = seeThrough->faceKey.under;
                const QImage &target = *static_cast<const QImage *>(g.device());
                find(std::move(*seeThrough), box,
                     under.stepX < 1 && under.stepY < 1 && target.rect().contains(box));
            } else if (std::optional<FaceCard> direct = directPlainCardOf(doc, n, box)) {
                find(std::move(*direct), box, true);
            }
        }
        if (locked)
            lockedFound = found.size();
    }
    // A few faces are made as the pass draws them, sparing the threads' start.
    if (wanted.size() >= kFacesMadeAhead) {
        std::vector<MadeFace> made = makeFaces(doc, wanted);
        // Taken into the cache in the order the pass draws them.
        for (size_t i = 0; i < wanted.size(); ++i) {
            FoundFace &at = found[wantedAt[i]];
            FaceCard &card = wanted[i];
            if (card.cutOnly) {
                at.cut = std::move(made[i].cut);
            } else {
                at.face = cache.takeFace(card.n, std::move(card.textKey), card.faceKey, std::move(made[i].face));
            }
        }
    }
    // The drawers look the faces up by card: the locked and the others, each ascending, merged.
    std::inplace_merge(found.begin(), found.begin() + qsizetype(lockedFound), found.end(),
                       [](const FoundFace &a, const FoundFace &b) { return a.n < b.n; });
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
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasAdrs(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    paintPlainCard(doc, n, g, scaledItemBox(itemAt(doc, n), xOffset, yOffset, scale), doc.printing);
    DrawCanvasBox(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasChild(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
}

void DrawCanvasBinder(const DrawDoc &doc, qint64 n, QPainter &g, qint64 xOffset, qint64 yOffset, double scale)
{
    DrawCanvasAdrs(doc, n, g, xOffset, yOffset, scale);
}

} // namespace pinloft
