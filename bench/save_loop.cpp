// Saves cut short at random moments, run by hand (bench/kill_loop.sh): one program saves a
// document again and again until it is killed, the other opens it as the program's opener does
// and says whether the document is there.
//
//     save_loop save BUNDLE ITEMS    saves a document of ITEMS cards (one in fifty a picture)
//                                    in place at BUNDLE over and over, a picture changed in
//                                    every other save, printing "saved N"
//     save_loop check BUNDLE         opens BUNDLE; prints "ok N cards P pictures" (every
//                                    picture and the preview decoded whole), with "restored new"
//                                    or "restored old" when an interrupted save was put back,
//                                    or "missing"; status 0 only when it opened
#include "common/appsettings.h"
#include "document/page/documentfile.h"
#include "document/page/page.h"

#include "benchcards.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>

using namespace pinloft;

namespace {

int saveForever(const QString &bundle, int items)
{
    // A sheet of some size, so that every save writes (or shares) a preview.
    gAppSettings().gPref[20] = 2000;
    gAppSettings().gPref[21] = 1500;
    Page page;
    page.InitApp();
    benchcards::fill(page, items, 50, QImage(160, 120, QImage::Format_ARGB32));
    page.pDoc = page.pIdxPath = bundle;
    // Every other save changes a picture, which replaces the bundle whole; the saves between
    // move a card the preview doesn't show a change of, and replace the data file alone.
    QImage changed(160, 120, QImage::Format_ARGB32);
    for (int round = 1;; ++round) {
        page.pCItem[1].x = round % 1000;
        if (round % 2 == 0) {
            changed.fill(QColor::fromHsv(round % 360, 120, 220));
            page.pCItem[50].setPict(changed.copy());
        }
        const Result saved = page.SaveContent2s(QStringLiteral("open"), bundle);
        if (!saved) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.message()));
            return 1;
        }
        std::printf("saved %d\n", round);
        std::fflush(stdout);
    }
}

int check(const QString &bundle)
{
    const DocumentFile file = DocumentFile::of(bundle);
    if (!file.exists) {
        std::printf("missing\n");
        return 1;
    }
    Page page;
    page.InitApp();
    page.pIdxPath = bundle;
    if (!page.LoadFile()) {
        std::printf("unreadable\n");
        return 1;
    }
    // Every picture card has its picture, of the size it was saved with: a picture file shared
    // with an older bundle must hold its own picture whole.
    int pictures = 0;
    for (qint64 n = 1; n <= page.pCIcnt && n < page.pCItem.size(); ++n) {
        const ItemRecord &item = page.pCItem[n];
        if (!item.kind || *item.kind != u"pict")
            continue;
        if (!item.pict() || item.pict()->image().size() != QSize(160, 120)) {
            std::printf("picture of card %lld lost\n", static_cast<long long>(n));
            return 1;
        }
        ++pictures;
    }
    // The preview too, which a save shares with the bundle before it when it shows no change.
    if (QImage(bundle + QStringLiteral("/PICT/1127.png")).isNull()) {
        std::printf("preview lost\n");
        return 1;
    }
    std::printf("ok %lld cards %d pictures%s\n", static_cast<long long>(page.pCIcnt), pictures,
                file.restored ? (file.restored->newContents ? " restored new" : " restored old") : "");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "save") == 0)
        return saveForever(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return check(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: %s save BUNDLE ITEMS | check BUNDLE\n", argv[0]);
    return 2;
}
