#include "document/draw/drawtextlayout.h"

#include "common/conversions.h"
#include "common/drawntext.h"
#include "common/globals.h"
#include "common/styledtext.h"
#include "common/textfile.h"
#include "common/verticallayout.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawfill.h"
#include "document/draw/drawgeom.h"
#include "document/draw/fontface.h"
#include "document/draw/pdfcardclip.h"
#include "document/model/cardkinds.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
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
qsizetype firstCut(const QSize &box, qint64 uflg, const CardFont &defaultFont)
{
    const bool vertical = uflg == 1 || uflg == 2;
    const qreal along = vertical ? box.height() : box.width();
    const qreal across = vertical ? box.width() : box.height();
    const qreal perLine = along / std::max<qreal>(1, defaultFont.averageCharWidth) + 1;
    const qreal lines = across / std::max<qreal>(1, defaultFont.lineSpacing) + 3;
    return qsizetype(std::clamp<qreal>(perLine * lines, 64, 4096));
}

// Attributed text laid out in a box of the given size (horizontally, or vertically for uflg
// 1 and 2); nothing for an empty box or text. Only what the box shows is laid out: the text
// is cut after enough characters to fill the box and two lines beyond it, so that the cut
// changes no line break within the box, and a long text costs what its box holds. firstTry:
// the first cut, firstCut's.
std::unique_ptr<VerticalLayout> layAttributed(const QSize &box, const AttributedString &text, qint64 uflg,
                                              const QFont &defaultFont, qsizetype firstTry)
{
    if (box.width() <= 0 || box.height() <= 0 || text.length() == 0)
        return nullptr;
    for (qsizetype cut = firstTry;; cut *= 2) {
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

void drawLaidOut(QPainter &g, const QRect &inner, const VerticalLayout &layout, PdfCardClip *clip = nullptr)
{
    if (clip && clip->clipText(inner)) {
        layout.draw(&g, QPointF(inner.topLeft()));
        clip->endText();
        return;
    }
    g.save();
    g.setClipRect(inner, Qt::IntersectClip);
    layout.draw(&g, QPointF(inner.topLeft()));
    g.restore();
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

// Characters a box can show at most, each at least a pixel wide on a line at least a pixel
// high (either way round for vertical text): the rest of a long text is not decoded.
qsizetype charactersInBox(const QSize &box)
{
    return qsizetype(std::clamp<qint64>((qint64(box.height()) + 2) * (qint64(box.width()) + 2), 1, qint64(1) << 40));
}

// The card's text laid out from the first head characters of its styled text; nothing when
// that head may be cut short of the text and does not fill the box, unless it is the last try.
// cut: firstCut's for the box.
std::optional<std::unique_ptr<VerticalLayout>> layStyledHead(const DrawDoc &doc, const ItemRecord &item,
                                                             const QSize &inner, qsizetype head, bool last,
                                                             const QFont &font, qsizetype cut)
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
    auto layout = layAttributed(inner, text, uflg, font, cut);
    if (!last && stored && stored->length() == head && (!layout || !fillsTheBox(*layout, inner)))
        return std::nullopt;
    return layout;
}

} // namespace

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

QRect scaledItemBox(const ItemRecord &item, qint64 xOffset, qint64 yOffset, double scale)
{
    return QRect(int(gScaled(item.x.value_or(0), xOffset, scale)), int(gScaled(item.y.value_or(0), yOffset, scale)),
                 int(gBound(0, gTruncPixel(double(item.w.value_or(0)) * scale), INT_MAX / 2)),
                 int(gBound(0, gTruncPixel(double(item.h.value_or(0)) * scale), INT_MAX / 2)));
}

bool textCardSeeThrough(const ItemRecord &item)
{
    return item.bkclr.value_or(-1) <= 0;
}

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

CardText layPlainText(const DrawDoc &doc, const ItemRecord &item, const QSize &box, const CardFont *font,
                      std::optional<PlainCut> cut)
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

void paintPlainLines(QPainter &p, const QRect &at, const CardText &laid, bool filled, qint64 bkclr)
{
    if (filled)
        p.fillRect(at, gClrItoC(bkclr));
    for (const auto &layout : laid.lines) {
        noteDrawnLayout(&p, *layout);
        layout->draw(&p, QPointF(at.left() + 3, at.top()));
    }
}

void paintPlainText(QPainter &p, const QRect &at, const CardText &laid, bool filled, qint64 bkclr)
{
    p.save();
    p.setClipRect(at, Qt::IntersectClip);
    p.setPen(QColor(0, 0, 0));
    paintPlainLines(p, at, laid, filled, bkclr);
    p.restore();
}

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

CardText layStyledText(const DrawDoc &doc, const ItemRecord &item, const QSize &inner, const CardFont *font)
{
    // Each run read costs: a head of what the box holds in the document's font, four times
    // over, is read first; the most the box can show only when that does not fill it.
    const DrawSettings &s = doc.settings;
    std::optional<CardFont> own;
    const CardFont &defaultFont = font ? *font : own.emplace(s.fontName, s.fontSize);
    const qsizetype cut = firstCut(inner, item.uflg.value_or(0), defaultFont);
    const qsizetype likely = 4 * cut;
    const qsizetype most = charactersInBox(inner);
    std::optional<std::unique_ptr<VerticalLayout>> layout;
    if (likely < most)
        layout = layStyledHead(doc, item, inner, likely, false, defaultFont.font, cut);
    if (!layout)
        layout = layStyledHead(doc, item, inner, most, true, defaultFont.font, cut);
    CardText laid;
    laid.styled = std::move(*layout);
    return laid;
}

void paintStyledText(QPainter &p, const QRect &at, const VerticalLayout *layout, bool filled, qint64 bkclr,
                     PdfCardClip *clip)
{
    if (filled)
        fillSolid(p, at, gClrItoC(bkclr));
    if (layout)
        drawLaidOut(p, at.adjusted(3, 3, -3, -3), *layout, clip);
}

QRect innerOf(const QRect &box)
{
    return box.adjusted(kCardTextInset, kCardTextInset, -kCardTextInset, -kCardTextInset);
}

bool plainFaceKind(const QString &kind)
{
    return kind == cardkind::TextFile || kind == cardkind::WebFile || kind == cardkind::MailFile
           || kind == cardkind::Child || kind == cardkind::Binder;
}

} // namespace pinloft
