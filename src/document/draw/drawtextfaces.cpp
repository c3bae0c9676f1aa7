#include "document/draw/drawtextfaces.h"

#include "common/conversions.h"
#include "document/draw/drawfill.h"
#include "document/draw/drawtextlayout.h"
#include "document/draw/drawunderlay.h"
#include "document/model/cardkinds.h"
#include "platform/task.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pinloft {

namespace {

// Whether g's clip, if any, is one rectangle of whole pixels: it cuts a copied face where it
// cuts the painted text, both giving the unclipped pixels inside it (a redraw of an area).
bool clippedToPixels(const QPainter &g)
{
    if (!g.hasClipping())
        return true;
    const QRegion clip = g.clipRegion();
    return clip.rectCount() == 1 && QRectF(clip.boundingRect()) == g.clipBoundingRect();
}

// The face key of a card painted into box on g on the opaque background colour, when copying
// a kept picture gives the very pixels that painting it does: a raster picture of one pixel
// per unit, no clip but one rectangle of whole pixels, plain blending, and the box at whole
// device pixels right of and below the device's corner (text placed at fractions of a pixel
// rounds alike there). Printing and PDF are never served from pictures.
std::optional<CardFaceKey> faceKeyFor(const QPainter &g, const QRect &box, const QColor &background)
{
    const QPaintEngine *engine = g.paintEngine();
    const QPaintDevice *device = g.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image
        || background.alpha() != 255 || !clippedToPixels(g) || g.opacity() != 1.0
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

namespace {

// The face of a card laid out and painted afresh, as kept; a null picture when its face is
// painted straight onto the target instead (no text). Touches nothing but painter, so cards
// can be made on several threads at once, each with its own.
CardFace makeFace(const DrawDoc &doc, const FaceCard &card, const CardFont &font, FacePainter &painter)
{
    const ItemRecord &item = doc.card(card.n);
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

} // namespace

// The faces a pass lacks, made on tasks and the drawing thread while the pass draws, in the
// order it draws them: each thread takes the next face no thread has taken, in a font and on a
// picture of its own. The drawing thread, wanting a face not yet made, makes the next ones
// itself until it is, so it never waits for a task that has not begun. Letting it go stops the
// tasks and waits for them: they read the records.
struct FacesUnderWay {
    // A face, or for a card painted straight onto the picture the part of its text its box
    // shows; what making it threw, for the drawing thread to throw.
    struct Made {
        CardFace face;
        PlainCut cut;
        std::exception_ptr failure;
    };

    FacesUnderWay(const DrawDoc &doc, std::vector<FaceCard> cards)
        : doc(doc), cards(std::move(cards)), made(this->cards.size()),
          ready(std::make_unique<std::atomic<bool>[]>(this->cards.size()))
    {
    }
    ~FacesUnderWay()
    {
        turns.close();
        helpers.clear();
    }

    void make(size_t i, const CardFont &font, FacePainter &painter)
    {
        const FaceCard &card = cards[i];
        try {
            if (card.cutOnly)
                made[i].cut = cutPlainFace(doc.card(card.n), card.textKey.box, font);
            else
                made[i].face = makeFace(doc, card, font, painter);
        } catch (...) {
            made[i].failure = std::current_exception();
        }
        ready[i].store(true, std::memory_order_release);
        ready[i].notify_one();
    }

    // A task's work.
    void makeInTurn()
    {
        std::optional<CardFont> font; // made for the first face: a task begun late finds none
        FacePainter painter;
        while (const std::optional<size_t> i = turns.next()) {
            if (!font)
                font.emplace(doc.settings.fontName, doc.settings.fontSize);
            make(*i, *font, painter);
        }
    }

    // Face i for the drawing thread.
    void await(size_t i)
    {
        while (!ready[i].load(std::memory_order_acquire)) {
            if (const std::optional<size_t> other = turns.next())
                make(*other, *passFont(doc), drawingPainter);
            else
                ready[i].wait(false, std::memory_order_acquire);
        }
    }

    const DrawDoc &doc;
    std::vector<FaceCard> cards;
    std::vector<Made> made;
    std::unique_ptr<std::atomic<bool>[]> ready;
    ItemTurns turns{cards.size()};
    FacePainter drawingPainter;
    std::vector<size_t> foundAt; // where each face goes in the pass's found faces
    size_t taken = 0;            // faces taken into the cache, in order
    std::vector<Task<>> helpers;
};

namespace {

// Takes the faces up to face i into the cache, in the order the pass draws them.
void takeFacesUpTo(const DrawDoc &doc, size_t i)
{
    FacesUnderWay &way = *doc.cache->underWay;
    CardTextCache &cache = doc.cache->text;
    for (; way.taken <= i; ++way.taken) {
        way.await(way.taken);
        FacesUnderWay::Made &made = way.made[way.taken];
        if (made.failure)
            std::rethrow_exception(made.failure);
        FaceCard &card = way.cards[way.taken];
        FoundFace &at = doc.cache->found[way.foundAt[way.taken]];
        at.underWay = -1;
        if (card.cutOnly)
            at.cut = std::move(made.cut);
        else
            at.face = cache.takeFace(card.n, std::move(card.textKey), card.faceKey, std::move(made.face));
    }
}

// A see-through card in box whose face is kept with what lies beneath it in this pass, and
// what the face is made from; nothing for any other card.
std::optional<FaceCard> seeThroughCardOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box,
                                         bool printing)
{
    if (!doc.cache || box.isEmpty())
        return std::nullopt;
    const ItemRecord &item = doc.card(n);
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
    const ItemRecord &item = doc.card(n);
    if (box.isEmpty() || !plainFaceKind(item.kind.value_or(QString())) || !roomForPlainText(doc, box.size()))
        return std::nullopt;
    FaceCard card;
    card.n = n;
    card.textKey = plainTextKey(doc, item, box.size());
    card.cutOnly = true;
    return card;
}

// What the pass found for card n in box ahead of drawing it; null when it found nothing.
FoundFace *foundFor(const DrawDoc &doc, qint64 n, const QRect &box)
{
    std::vector<FoundFace> &found = doc.cache->found;
    const auto at =
        std::lower_bound(found.begin(), found.end(), n, [](const FoundFace &f, qint64 card) { return f.n < card; });
    if (at == found.end() || at->n != n || at->box != box)
        return nullptr;
    if (at->underWay >= 0)
        takeFacesUpTo(doc, size_t(at->underWay));
    return &*at;
}

} // namespace

std::optional<FaceCard> faceCardOf(const DrawDoc &doc, qint64 n, const QPainter &g, const QRect &box, bool printing)
{
    if (!doc.cache || box.isEmpty())
        return std::nullopt;
    const ItemRecord &item = doc.card(n);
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

bool drawKeptFace(CardTextCache &cache, const FaceCard &card, QPainter &g, const QRect &box)
{
    const CardFace *kept = cache.keptFace(card.n, card.textKey, card.faceKey);
    if (!kept)
        return false;
    drawFace(g, box, gClrItoC(card.bkclr), *kept);
    return true;
}

bool paintAndKeepFace(CardTextCache &cache, const FaceCard &card, QPainter &g, const QRect &box,
                      const PaintFace &paint)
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

bool paintAndKeepSeeThrough(CardTextCache &cache, qint64 n, const CardFaceKey &key, QPainter &g, const QRect &box,
                            const std::function<void()> &paint)
{
    const QImage &target = *static_cast<const QImage *>(g.device());
    if (!target.rect().contains(box) || !cache.roomForFace(qint64(box.width()) * box.height() * 4))
        return false;
    const QImage under = target.copy(box);
    paint();
    cache.keepFace(n, key, changedPart(target.copy(box), under));
    return true;
}

const CardFont *passFont(const DrawDoc &doc)
{
    KeptCardFont *kept = doc.cache ? &doc.cache->font : doc.font;
    return kept ? &kept->of(doc.settings.fontName, doc.settings.fontSize) : nullptr;
}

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

std::optional<PlainCut> cutFoundAhead(const DrawDoc &doc, qint64 n, const QRect &box)
{
    FoundFace *at = foundFor(doc, n, box);
    if (!at || !at->cut)
        return std::nullopt;
    return std::exchange(at->cut, std::nullopt);
}

CardFacesPass::CardFacesPass(const DrawDoc &doc, QPainter &g, std::span<const qint64> cards, qint64 xOffset,
                             qint64 yOffset, double scale)
    : m_doc(doc)
{
    if (!doc.cache)
        return;
    CardTextCache &cache = doc.cache->text;
    std::vector<FoundFace> &found = doc.cache->found;
    found.clear();
    std::vector<FaceCard> wanted;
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
        found.push_back({card.n, box, nullptr, background, card.seeThrough, std::nullopt, qint64(wanted.size())});
        wanted.push_back(std::move(card));
    };
    // In the order the pass draws them: locked cards first.
    size_t lockedFound = 0;
    for (const bool locked : {true, false}) {
        for (const qint64 n : cards) {
            if (doc.card(n).locked.value_or(false) != locked)
                continue;
            const QRect box = scaledItemBox(doc.card(n), xOffset, yOffset, scale);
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
    // The drawers look the faces up by card: the locked and the others, each ascending, merged.
    std::inplace_merge(found.begin(), found.begin() + qsizetype(lockedFound), found.end(),
                       [](const FoundFace &a, const FoundFace &b) { return a.n < b.n; });
    // A few faces are made as the pass draws them, sparing the tasks' start.
    if (wanted.size() < kFacesMadeAhead) {
        for (FoundFace &at : found)
            at.underWay = -1;
        return;
    }
    auto way = std::make_shared<FacesUnderWay>(doc, std::move(wanted));
    way->foundAt.resize(way->cards.size());
    for (size_t k = 0; k < found.size(); ++k) {
        if (found[k].underWay >= 0)
            way->foundAt[size_t(found[k].underWay)] = k;
    }
    // A task for every two faces at most, beside the drawing thread: beginning one costs about
    // as much as a face.
    const size_t tasks = std::min(way->cards.size() / 2, size_t(std::max(1, QThread::idealThreadCount())) - 1);
    for (size_t i = 0; i < tasks; ++i)
        way->helpers.push_back(Task<>::beside([faces = way.get()] { faces->makeInTurn(); }));
    doc.cache->underWay = std::move(way);
}

CardFacesPass::~CardFacesPass()
{
    if (m_doc.cache)
        m_doc.cache->underWay.reset();
}

} // namespace pinloft
