// Painting a large document: the visible 1920 x 1080 part of a 20,000 x 20,000 sheet of 10,000
// (and 100,000) cards with 2,000 (and 20,000) figures, and the whole-view picture of the same
// sheet. QGraphicsScene holds the same layout and renders the same view along the same scroll
// path in the same run, as the peer to compare with.
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"
#include "document/model/recordlist.h"
#include "document/draw/wholeview.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace pinloft;

namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
const QString kFontName = QStringLiteral("Noto Sans CJK JP");

QColor colourOf(qint64 rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

struct BigDocument {
    RecordList<ItemRecord> items{ItemRecord{}};
    RecordList<FigureRecord> figures{FigureRecord{}};
    GroupRecords groups{GroupRecord{std::nullopt, 0, true}};
    DrawCache cache;
    DrawDoc doc;

    BigDocument(int cards, int shapes)
    {
        QRandomGenerator random(7);
        const char *kinds[] = {"text", "textFile", "pict", "webFile", "child"};
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        items.reserve(cards + 1);
        for (int i = 0; i < cards; ++i) {
            ItemRecord r;
            r.kind = QString::fromLatin1(kinds[i % 5]);
            r.x = random.bounded(19800);
            r.y = random.bounded(19900);
            r.w = 80 + random.bounded(120);
            r.h = 40 + random.bounded(80);
            r.bkclr = i % 3 ? 0xFFFFE0 : -1;
            r.gno = 0;
            r.frame = i % 2;
            r.locked = i % 7 == 0;
            r.uflg = i % 4 == 0 ? 1 : 0;
            r.scale = 100;
            r.item = QStringLiteral("カード %1\nsecond line of the card\nthird").arg(i);
            if (r.kind == QLatin1String("pict"))
                r.setPict(picture);
            items.append(r);
        }
        const char *figureKinds[] = {"line", "lineTE", "lineTB", "rect", "oval"};
        figures.reserve(shapes + 1);
        for (int i = 0; i < shapes; ++i) {
            FigureRecord f;
            f.kind = QString::fromLatin1(figureKinds[i % 5]);
            f.x1 = random.bounded(19800);
            f.y1 = random.bounded(19800);
            f.x2 = *f.x1 + 20 + random.bounded(200);
            f.y2 = *f.y1 + 20 + random.bounded(200);
            f.pen = 1 + i % 3;
            f.color = 0x202020;
            f.colorF = i % 2 ? 0xC0FFC0 : -1;
            f.gno = 0;
            figures.append(f);
        }
        doc.pCItem = &items.list();
        doc.pDItem = &figures.list();
        doc.itemChanges = &items.changes();
        doc.figureChanges = &figures.changes();
        doc.pGroup = &groups;
        doc.pCIcnt = items.size() - 1;
        doc.pDIcnt = figures.size() - 1;
        doc.settings.unbounded = true;
        doc.settings.maxX = 20000;
        doc.settings.maxY = 20000;
        doc.settings.fontName = kFontName;
        doc.cache = &cache;
    }
};

BigDocument &bigDocument(int cards)
{
    static std::map<int, std::unique_ptr<BigDocument>> documents;
    auto &doc = documents[cards];
    if (!doc)
        doc = std::make_unique<BigDocument>(cards, cards / 5);
    return *doc;
}

// The same layout as items of a QGraphicsScene: a rectangle with its text for every card and
// a line, rectangle or ellipse for every figure, in drawing order (locked cards under the
// others, figure outlines on top).
struct PeerScene {
    QGraphicsScene scene;

    explicit PeerScene(const BigDocument &big)
    {
        scene.setSceneRect(0, 0, 20000, 20000);
        scene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
        QFont font(kFontName);
        font.setPixelSize(12);
        const QPen black(QColor(0, 0, 0), 0);
        qreal z = 0;
        for (const bool locked : {true, false}) {
            for (qsizetype n = 1; n < big.items.size(); ++n) {
                const ItemRecord &r = big.items[n];
                if (r.locked.value_or(false) != locked)
                    continue;
                auto *card = scene.addRect(QRectF(0, 0, qreal(*r.w), qreal(*r.h)),
                                           *r.frame == 1 ? black : QPen(Qt::NoPen),
                                           *r.bkclr >= 0 ? QBrush(colourOf(*r.bkclr)) : QBrush(Qt::NoBrush));
                card->setPos(qreal(*r.x), qreal(*r.y));
                card->setZValue(z++);
                auto *text = new QGraphicsSimpleTextItem(*r.item, card);
                text->setFont(font);
                text->setPos(3, 0);
            }
        }
        for (qsizetype n = 1; n < big.figures.size(); ++n) {
            const FigureRecord &f = big.figures[n];
            const QRectF box = QRectF(QPointF(qreal(*f.x1), qreal(*f.y1)), QPointF(qreal(*f.x2), qreal(*f.y2)));
            const QPen pen(colourOf(*f.color), qreal(*f.pen));
            const QBrush fill = *f.colorF >= 0 ? QBrush(colourOf(*f.colorF)) : QBrush(Qt::NoBrush);
            QGraphicsItem *item = nullptr;
            if (*f.kind == QLatin1String("rect"))
                item = scene.addRect(box, pen, fill);
            else if (*f.kind == QLatin1String("oval"))
                item = scene.addEllipse(box, pen, fill);
            else
                item = scene.addLine(QLineF(box.topLeft(), box.bottomRight()), pen);
            item->setZValue(z++);
        }
    }
};

PeerScene &peerScene(int cards)
{
    static std::map<int, std::unique_ptr<PeerScene>> scenes;
    auto &scene = scenes[cards];
    if (!scene)
        scene = std::make_unique<PeerScene>(bigDocument(cards));
    return *scene;
}

// The scroll path: a new position every frame, as when scrolling, down and across the sheet.
// A pass is kPathFrames frames from the top left corner; every pass starts there again, so a
// later pass shows the frames of the first one again.
constexpr int kPathFrames = 18;

qint64 nextScroll(qint64 d)
{
    return (d + 997) % 18000;
}

// Time per frame, where every iteration draws a whole pass along the scroll path.
void countFrames(benchmark::State &state)
{
    state.counters["per_frame"] =
        benchmark::Counter(kPathFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

enum class Keeping { Nothing, FirstPass, LaterPass };

// One pass along the scroll path per iteration. Second argument: 0 without the document's
// index and kept text, every record visited and every text laid out afresh; 1 a first pass
// over the sheet, which starts with no text kept (the index is kept: it follows the records,
// not the view); 2 a later pass, which finds what the passes before it kept.
void BM_PaintVisibleView(benchmark::State &state)
{
    BigDocument &big = bigDocument(int(state.range(0)));
    const auto keeping = Keeping(state.range(1));
    DrawDoc doc = big.doc;
    if (keeping == Keeping::Nothing)
        doc.cache = nullptr;
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const auto pass = [&] {
        qint64 d = 0;
        for (int frame = 0; frame < kPathFrames; ++frame) {
            DrawCanvas999(doc, view, true, d, d);
            d = nextScroll(d);
            benchmark::DoNotOptimize(view.constBits());
        }
    };
    // One untimed pass first, as the peer renders once before it is timed: the index is built
    // and the threads that make faces have their fonts loaded. A first pass then starts again
    // with no text kept; a later pass finds what this one kept.
    pass();
    for (auto _ : state) {
        if (keeping == Keeping::FirstPass) {
            state.PauseTiming();
            big.cache.text.clear();
            state.ResumeTiming();
        }
        pass();
    }
    countFrames(state);
}
BENCHMARK(BM_PaintVisibleView)
    ->Args({10000, int(Keeping::FirstPass)})
    ->Args({10000, int(Keeping::LaterPass)})
    ->Args({10000, int(Keeping::Nothing)})
    ->Args({100000, int(Keeping::FirstPass)})
    ->Args({100000, int(Keeping::LaterPass)})
    ->Args({100000, int(Keeping::Nothing)})
    ->Unit(benchmark::kMillisecond);

// Bringing the index up to date when nothing changed: the price every pass pays for
// following the records wherever they were changed. With the lists' change notes, as the
// board's passes run...
void BM_IndexSync(benchmark::State &state)
{
    BigDocument &big = bigDocument(int(state.range(0)));
    for (auto _ : state)
        big.cache.index.sync(big.items, big.doc.pCIcnt, big.figures, big.doc.pDIcnt, big.doc.itemChanges,
                             big.doc.figureChanges);
}
BENCHMARK(BM_IndexSync)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ...and without them, every record compared with what was filed.
void BM_IndexSyncEveryRecord(benchmark::State &state)
{
    BigDocument &big = bigDocument(int(state.range(0)));
    for (auto _ : state)
        big.cache.index.sync(big.items, big.doc.pCIcnt, big.figures, big.doc.pDIcnt);
}
BENCHMARK(BM_IndexSyncEveryRecord)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A pass after one card moved, as during a drag.
void BM_IndexSyncOneMoved(benchmark::State &state)
{
    BigDocument &big = bigDocument(int(state.range(0)));
    qint64 step = 0;
    for (auto _ : state) {
        // Out and back again, so the document stays as the other benchmarks know it.
        ItemRecord &card = big.items[1 + (step / 2) % 1000];
        card.x = card.x.value_or(0) + (step++ % 2 ? -300 : 300);
        big.cache.index.sync(big.items, big.doc.pCIcnt, big.figures, big.doc.pDIcnt, big.doc.itemChanges,
                             big.doc.figureChanges);
    }
}
BENCHMARK(BM_IndexSyncOneMoved)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Passes along the scroll path through QGraphicsScene::render; without its text items when
// withText is false.
void renderPeerPasses(benchmark::State &state, bool withText)
{
    PeerScene &peer = peerScene(int(state.range(0)));
    const QList<QGraphicsItem *> items = peer.scene.items();
    for (QGraphicsItem *item : items) {
        if (item->type() == QGraphicsSimpleTextItem::Type)
            item->setVisible(withText);
    }
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const QRectF target(0, 0, kViewWidth, kViewHeight);
    {
        // The scene builds its index on the first render.
        QPainter g(&view);
        peer.scene.render(&g, target, QRectF(0, 0, kViewWidth, kViewHeight));
    }
    for (auto _ : state) {
        qint64 d = 0;
        for (int frame = 0; frame < kPathFrames; ++frame) {
            view.fill(Qt::white);
            QPainter g(&view);
            peer.scene.render(&g, target, QRectF(qreal(d), qreal(d), kViewWidth, kViewHeight));
            g.end();
            d = nextScroll(d);
            benchmark::DoNotOptimize(view.constBits());
        }
    }
    countFrames(state);
}

void BM_PeerSceneRender(benchmark::State &state)
{
    renderPeerPasses(state, true);
}
BENCHMARK(BM_PeerSceneRender)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer's pass with its text items hidden: how much of its time goes to text, which a view
// must lay out and draw at least once for every card it shows for the first time.
void BM_PeerSceneRenderWithoutText(benchmark::State &state)
{
    renderPeerPasses(state, false);
}
BENCHMARK(BM_PeerSceneRenderWithoutText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole-view picture of the 10,000-card sheet, fitted to a 1920 x 1080 canvas. Argument:
// 1 a first picture, no text kept from before; 2 a later one, which finds what the one before
// it kept.
void BM_WholeViewPicture(benchmark::State &state)
{
    BigDocument &big = bigDocument(10000);
    const auto keeping = Keeping(state.range(0));
    // The index is built, and the fonts loaded, before the timing, as for the peer.
    RemakeOffScrF(big.doc, QSize(kViewWidth, kViewHeight));
    for (auto _ : state) {
        if (keeping == Keeping::FirstPass) {
            state.PauseTiming();
            big.cache.text.clear();
            state.ResumeTiming();
        }
        QImage picture = RemakeOffScrF(big.doc, QSize(kViewWidth, kViewHeight));
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_WholeViewPicture)
    ->Arg(int(Keeping::FirstPass))
    ->Arg(int(Keeping::LaterPass))
    ->Unit(benchmark::kMillisecond);

// Its peer: the same sheet of QGraphicsScene rendered whole into a picture of the same size,
// text items included (they lay out their text at every render).
void BM_PeerWholeSceneRender(benchmark::State &state)
{
    PeerScene &peer = peerScene(10000);
    for (QGraphicsItem *item : peer.scene.items()) {
        if (item->type() == QGraphicsSimpleTextItem::Type)
            item->setVisible(true);
    }
    const QSize size = RemakeOffScrF(bigDocument(10000).doc, QSize(kViewWidth, kViewHeight)).size();
    const QRectF target(QPointF(0, 0), QSizeF(size));
    QImage picture(size, QImage::Format_RGB32);
    {
        QPainter g(&picture);
        peer.scene.render(&g, target, peer.scene.sceneRect());
    }
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter g(&picture);
        peer.scene.render(&g, target, peer.scene.sceneRect());
        g.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_PeerWholeSceneRender)->Unit(benchmark::kMillisecond);

// Writes the pictures the benchmarks time, for builds to be compared pixel for pixel: the
// whole view first (nothing kept) and later, and every frame of the scroll path first and
// later for both sheets, as prefix-whole-first.png, prefix-10000-view-first-00.png and so on.
void savePictures(const QString &prefix)
{
    BigDocument &big = bigDocument(10000);
    big.cache.text.clear();
    RemakeOffScrF(big.doc, QSize(kViewWidth, kViewHeight)).save(prefix + QStringLiteral("-whole-first.png"));
    RemakeOffScrF(big.doc, QSize(kViewWidth, kViewHeight)).save(prefix + QStringLiteral("-whole-later.png"));
    for (const int cards : {10000, 100000}) {
        BigDocument &sheet = bigDocument(cards);
        sheet.cache.text.clear();
        QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
        for (const char *pass : {"first", "later"}) {
            qint64 d = 0;
            for (int frame = 0; frame < kPathFrames; ++frame) {
                DrawCanvas999(sheet.doc, view, true, d, d);
                d = nextScroll(d);
                view.save(QStringLiteral("%1-%2-view-%3-%4.png")
                              .arg(prefix)
                              .arg(cards)
                              .arg(QLatin1String(pass))
                              .arg(frame, 2, 10, QLatin1Char('0')));
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // --save_pictures=PREFIX writes the pictures instead of timing them.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--save_pictures="))) {
            savePictures(arg.mid(int(qstrlen("--save_pictures="))));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
