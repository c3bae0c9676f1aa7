// Resident memory of the band pictures: a view of width x height (3840 x 2160 unless given)
// showing 600 figures is drawn ten times, and the resident set is told before the first pass,
// after the passes and once no board is shown. Run it under taskset to give it 2 or 15
// processors: `taskset -c 0-1 build/bench/bench/band_memory 3840 2160`.
#include "document/draw/drawbands.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"
#include "document/model/recordlist.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <fstream>
#include <string>

using namespace pinloft;

namespace {

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 3840;
    const int height = argc > 2 ? std::atoi(argv[2]) : 2160;
    RecordList<ItemRecord> items{ItemRecord{}};
    RecordList<FigureRecord> figures{FigureRecord{}};
    GroupRecords groups{GroupRecord{std::nullopt, 0, true}};
    QRandomGenerator random(7);
    const char *kinds[] = {"line", "rect", "oval"};
    for (int i = 0; i < 600; ++i) {
        FigureRecord f;
        f.kind = QString::fromLatin1(kinds[i % 3]);
        f.x1 = random.bounded(width - 300);
        f.y1 = random.bounded(height - 300);
        f.x2 = *f.x1 + 20 + random.bounded(280);
        f.y2 = *f.y1 + 20 + random.bounded(280);
        f.pen = 1 + i % 3;
        f.color = 0x202020;
        f.colorF = -1;
        f.gno = 0;
        figures.append(f);
    }
    DrawCache cache;
    DrawDoc doc;
    doc.pCItem = &items.list();
    doc.pDItem = &figures.list();
    doc.itemChanges = &items.changes();
    doc.figureChanges = &figures.changes();
    doc.pGroup = &groups;
    doc.pCIcnt = 0;
    doc.pDIcnt = figures.size() - 1;
    doc.settings.unbounded = true;
    doc.settings.maxX = width;
    doc.settings.maxY = height;
    doc.cache = &cache;
    QImage view(width, height, QImage::Format_RGB32);
    const long before = residentKilobytes();
    for (int pass = 0; pass < 10; ++pass)
        DrawCanvasScreen(doc, view, false, 0, 0, 1.0);
    const long after = residentKilobytes();
    const size_t kept = sharedBandPictures().count();
    sharedBandPictures().release();
    const long released = residentKilobytes();
    std::printf("%d processors, %dx%d: %zu band pictures kept; resident %ld MB before the passes, %ld MB after, "
                "%ld MB once released\n",
                QThread::idealThreadCount(), width, height, kept, before / 1024, after / 1024, released / 1024);
    return 0;
}
