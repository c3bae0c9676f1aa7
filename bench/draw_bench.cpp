// Painting a large document: the visible 1920 x 1080 part of a sheet of 10,000 cards and
// 2,000 figures, and the whole-view picture of the same sheet.
#include "document/drawcanvas.h"
#include "document/wholeview.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace pinloft;

namespace {

struct BigDocument {
    ItemRecords items{ItemRecord{}};
    FigureRecords figures{FigureRecord{}};
    GroupRecords groups{GroupRecord{std::nullopt, 0, true}};
    DrawDoc doc;

    BigDocument()
    {
        QRandomGenerator random(7);
        const char *kinds[] = {"text", "textFile", "pict", "webFile", "child"};
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        for (int i = 0; i < 10000; ++i) {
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
                r.pict = picture;
            items.append(r);
        }
        const char *shapes[] = {"line", "lineTE", "lineTB", "rect", "oval"};
        for (int i = 0; i < 2000; ++i) {
            FigureRecord f;
            f.kind = QString::fromLatin1(shapes[i % 5]);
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
        doc.pCItem = &items;
        doc.pDItem = &figures;
        doc.pGroup = &groups;
        doc.pCIcnt = items.size() - 1;
        doc.pDIcnt = figures.size() - 1;
        doc.settings.unbounded = true;
        doc.settings.maxX = 20000;
        doc.settings.maxY = 20000;
        doc.settings.fontName = QStringLiteral("Noto Sans CJK JP");
    }
};

BigDocument &bigDocument()
{
    static BigDocument doc;
    return doc;
}

void BM_PaintVisibleView(benchmark::State &state)
{
    BigDocument &big = bigDocument();
    QImage view(1920, 1080, QImage::Format_RGB32);
    qint64 dx = 0;
    for (auto _ : state) {
        // A new scroll position every time, as when scrolling.
        DrawCanvas999(big.doc, view, true, dx, dx);
        dx = (dx + 997) % 18000;
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_PaintVisibleView)->Unit(benchmark::kMillisecond);

void BM_WholeViewPicture(benchmark::State &state)
{
    BigDocument &big = bigDocument();
    for (auto _ : state) {
        QImage picture = RemakeOffScrF(big.doc, QSize(1920, 1080));
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_WholeViewPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
