// Pictures of picture items, kept as numbered files in the bundle's "PICT" folder, and the
// bundle's preview.
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/encodepicture.h"
#include "common/docprefs.h"
#include "common/filenames.h"
#include "common/userinteraction.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/page/pagehost.h"
#include "document/draw/previewreach.h"
#include "platform/durablefile.h"
#include "platform/durableshare.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "platform/regularfile.h"
#include "platform/task.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSet>

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace pinloft {

namespace {

constexpr qint64 kFirstPictureNumber = 1128;
const QString kPictureFolder = QStringLiteral("PICT");
const QString kPreviewName = QStringLiteral("1127.png");

bool isPictureItem(const ItemRecord &item)
{
    return item.kind && *item.kind == u"pict";
}

QString pictureName(qint64 k)
{
    return QString::number(kFirstPictureNumber + k) + QStringLiteral(".png");
}

Result pictureFailure(const QString &path)
{
    return Result::failure(QStringLiteral("画像を書き出せません: ") + QFileInfo(path).fileName(), path);
}

// The preview is a fifth of the sheet.
constexpr double kPreviewScale = 0.2;
// A larger preview is not kept as a picture (16 MB): the next save draws it whole.
constexpr qint64 kMostKeptPreviewPixels = qint64(1) << 22;

// The cards' faces a kept preview holds for its next redraw: a few thousand cards at a fifth.
constexpr qint64 kKeptPreviewFaceBytes = qint64(4) << 20;

std::unique_ptr<DrawCache> previewCache()
{
    auto cache = std::make_unique<DrawCache>();
    cache->text.setFaceBudget(kKeptPreviewFaceBytes);
    return cache;
}

// The preview's drawing pass, with a drawing cache of the preview's own: its index visits
// only what an area shows and its card faces are made on free threads. The board's cache is
// left alone: it keeps each card laid out at the board's scale, which the preview's fifth
// would replace, and the board would lay out every card it shows again.
void drawPreviewPass(DrawDoc doc, QPainter &painter, qint64 originX, qint64 originY, DrawCache &cache)
{
    doc.cache = &cache;
    doc.picturesAtShownSize = true; // a fifth of each picture is all it shows
    const QPaintDevice *device = painter.device();
    DrawCanvas2(doc, painter, false, originX, originY, device->width(), device->height(), kPreviewScale);
}

QSize previewSize(const std::array<qint64, 81> &pref)
{
    return QSize(int(std::trunc(double(pref[docpref::SheetWidth]) / 5.0)),
                 int(std::trunc(double(pref[docpref::SheetHeight]) / 5.0)));
}

// A preview of size painted by paint on white; null for a sheet without area.
template<class Paint>
QImage paintedPreview(const QSize &size, const Paint &paint)
{
    if (size.isEmpty())
        return {};
    QImage preview(size, QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter);
    return preview;
}

// The whole preview of doc drawn afresh, with cache.
QImage drawPreview(const DrawDoc &doc, const QSize &size, qint64 originX, qint64 originY, DrawCache &cache)
{
    QImage preview =
        paintedPreview(size, [&](QPainter &painter) { drawPreviewPass(doc, painter, originX, originY, cache); });
    // The next save draws on whichever thread it is given.
    cache.text.dropTexts();
    return preview;
}

// The preview's view of a snapshot: drawn for the screen, with the print-area overlay when
// one is given.
DrawDoc previewDoc(const PageSnapshot &snapshot, const std::optional<PrintAreaOverlay> &printArea = std::nullopt)
{
    DrawDoc doc = snapshot.drawDoc();
    doc.printing = false;
    doc.pParea = printArea.has_value();
    doc.printArea = printArea;
    return doc;
}

// What any preview of the page is drawn from, copied as it stands.
PreviewWork previewInputs(const Page &page)
{
    PreviewWork work;
    work.snapshot = PageSnapshot::of(page);
    work.size = previewSize(page.pPref);
    work.originX = page.pPref[docpref::MinX];
    work.originY = page.pPref[docpref::MinY];
    if (page.pParea)
        work.printArea = drawDocOf(page, KeptDrawing::None).printArea;
    if (!page.pOffScr.isNull() && !page.pGrid)
        work.board = page.pOffScr;
    return work;
}

// The whole preview of the work: the board's picture scaled when it shows no grid, else drawn
// with cache.
QImage previewPictureOf(const PreviewWork &work, DrawCache &cache)
{
    if (work.board.isNull())
        return drawPreview(previewDoc(work.snapshot, work.printArea), work.size, work.originX, work.originY, cache);
    return paintedPreview(work.size, [&](QPainter &painter) {
        painter.drawImage(QRect(QPoint(0, 0), work.size), work.board);
    });
}

// next with its picture encoded as its file; nothing kept of it but the file when it was not
// drawn from the records or is too large to keep. An empty file when encoding failed.
QByteArray finishPreview(KeptPreview &next)
{
    next.png = encodePicture(next.picture, "png");
    if (next.source.boardPicture != 0 || qint64(next.picture.width()) * next.picture.height() > kMostKeptPreviewPixels) {
        next.picture = QImage();
        next.reach = {};
        next.drawing.reset();
    }
    return next.png;
}

// What redrawing a kept preview where the changed records lie came to.
enum class Redrawn {
    No,       // it can't tell, or a whole redraw costs less
    Changed,
    AsBefore, // every pixel as it was: a change too small to show at a fifth
};

// Redraws kept's picture into next where the records changed since it was drawn lie, when
// nothing else that it shows changed.
Redrawn redrawChanged(const PreviewWork &work, KeptPreview &kept, KeptPreview &next)
{
    // Only which records changed and how many there are may differ; anything else the whole
    // picture shows.
    PreviewSource before = kept.source;
    before.itemGeneration = next.source.itemGeneration;
    before.figureGeneration = next.source.figureGeneration;
    before.itemCount = next.source.itemCount;
    before.figureCount = next.source.figureCount;
    if (kept.picture.isNull() || !(before == next.source) || !work.changed)
        return Redrawn::No;
    std::vector<qint64> items = work.changed->first;
    std::vector<qint64> figures = work.changed->second;
    const PageSnapshot &doc = work.snapshot;
    PreviewReach &reach = kept.reach;
    const size_t itemsNow = size_t(doc.drawnItems() + 1);
    const size_t figuresNow = size_t(doc.drawnFigures() + 1);
    if (reach.items.empty() || reach.figures.empty() || reach.items.size() > itemsNow
        || reach.figures.size() > figuresNow)
        return Redrawn::No; // fewer are drawn: the picture is drawn afresh
    // Objects drawn now and not before (cards and figures added) are redrawn as changed ones,
    // having painted nowhere before.
    for (size_t n = reach.items.size(); n < itemsNow; ++n)
        items.push_back(qint64(n));
    for (size_t n = reach.figures.size(); n < figuresNow; ++n)
        figures.push_back(qint64(n));
    reach.items.resize(itemsNow);
    reach.figures.resize(figuresNow);
    // Where each changed object painted before and where it paints now.
    std::vector<QRect> areas;
    for (const qint64 n : items) {
        if (n < 1 || n >= qint64(reach.items.size()))
            continue; // beyond the drawn ones
        areas.push_back(reach.items[size_t(n)].pixels);
        reach.items[size_t(n)] = itemReach(doc.items[n], work.originX, work.originY, kPreviewScale);
        areas.push_back(reach.items[size_t(n)].pixels);
    }
    for (const qint64 n : figures) {
        if (n < 1 || n >= qint64(reach.figures.size()))
            continue;
        areas.push_back(reach.figures[size_t(n)].pixels);
        reach.figures[size_t(n)] = figureReach(doc.figures[n], work.originX, work.originY, kPreviewScale);
        areas.push_back(reach.figures[size_t(n)].pixels);
    }
    const std::optional<std::vector<QRect>> redraw = redrawAreas(std::move(areas), reach, kept.picture.rect());
    if (!redraw)
        return Redrawn::No;
    next.picture = std::move(kept.picture);
    next.drawing = kept.drawing ? std::move(kept.drawing) : previewCache();
    std::vector<QImage> shown;
    shown.reserve(redraw->size());
    for (const QRect &area : *redraw)
        shown.push_back(next.picture.copy(area));
    {
        const DrawDoc drawn = previewDoc(doc);
        QPainter painter(&next.picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const QRect &area : *redraw) {
            painter.setClipRect(area);
            painter.fillRect(area, Qt::white);
            drawPreviewPass(drawn, painter, work.originX, work.originY, *next.drawing);
        }
    }
    next.drawing->text.dropTexts(); // the next save draws on whichever thread it is given
    next.reach = std::move(reach);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (next.picture.copy((*redraw)[i]) != shown[i])
            return Redrawn::Changed;
    }
    return Redrawn::AsBefore;
}

} // namespace

bool Page::LoadContentRscs(bool quietly)
{
    // Single files keep their pictures in the resource fork, which their own reader takes.
    if (pDirName.isEmpty() || pDoc.isEmpty())
        return true;
    const QDir folder(QDir(pDoc).filePath(kPictureFolder));
    struct Wanted {
        qint64 item;
        QString path;
        Picture picture;
    };
    std::vector<Wanted> wanted;
    qint64 k = 0;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        if (isPictureItem(pCItem[n]))
            wanted.push_back({n, folder.filePath(pictureName(k++)), {}});
    }
    // Only the files are kept, their headers read: pixels are decoded when and at the size
    // they are shown. The files of many photographs are hundreds of megabytes, read on a
    // worker while the window is painted.
    const auto read = [&wanted](const std::atomic<bool> &stop) {
        for (Wanted &w : wanted) {
            if (stop)
                return;
            const regularfile::Result file = regularfile::read(w.path, regularfile::kMaxPictureFile, &stop);
            if (file.ok())
                w.picture = Picture::fromBytes(file.bytes);
        }
    };
    if (quietly || wanted.empty()) {
        read(std::atomic<bool>{false});
    } else {
        ProgressRequest request;
        request.parent = pBrd ? pBrd->parentWindow() : nullptr;
        request.message = QStringLiteral("「") + gFileNameOf(pIdxPath) + QStringLiteral("」の画像を読み込んでいます…");
        if (!gUi().runLongTask(request, read))
            return false;
    }
    pPictureFiles = {pDoc, {}};
    for (Wanted &w : wanted) {
        if (w.picture.isNull()) {
            pCItem[w.item].setPict(std::nullopt);
            continue;
        }
        pPictureFiles.files.insert(w.picture.key(), {QFileInfo(w.path).fileName(), std::nullopt});
        pCItem[w.item].setPict(std::move(w.picture));
    }
    return true;
}

Result Page::SaveContentRscs(const QString &bundle) const
{
    const QDir folder(QDir(bundle).filePath(kPictureFolder));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return Result::failure(QStringLiteral("PICTフォルダを作れません。"), folder.path());
    return Result::success();
}

bool Page::EncodePictureFiles()
{
    std::vector<Picture> pending;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        // Read only: a record taken for writing is noted as changed, and the preview of a
        // save after a change of every record is drawn whole.
        const ItemRecord &item = pCItem.at(n);
        if (isPictureItem(item) && item.pict() && !item.pict()->hasPngFile())
            pending.push_back(*item.pict());
    }
    if (pending.empty())
        return true;
    renewPreviewAhead(); // drawn meanwhile, instead of on this thread once the encodings are done
    // A photo takes seconds to encode on one core: all of them at once, as many as there are
    // cores, on workers that see only the pictures (shared, never changed), so the window
    // answers meanwhile and shows the progress of a long wait.
    ProgressRequest request;
    request.parent = pBrd ? pBrd->parentWindow() : nullptr;
    request.message = QStringLiteral("画像を保存用に変換しています…");
    return gUi().runLongTask(request, [&pending](const std::atomic<bool> &stop) {
        std::vector<Task<>> encodings;
        encodings.reserve(pending.size());
        for (const Picture &picture : pending)
            encodings.push_back(Task<>::beside([&picture, &stop] {
                if (!stop)
                    picture.pngFile(); // kept with the picture for the save
            }, longTaskPool()));
        // Waiting encodes here what no pool thread has begun.
        for (const Task<> &encoding : encodings)
            encoding.wait();
    });
}

Result Page::SavePictureFiles(const QString &bundle, durable::FolderBatch *batch, PictureFiles *placed) const
{
    const QDir folder(QDir(bundle).filePath(kPictureFolder));
    const QDir before(QDir(pPictureFiles.bundle).filePath(kPictureFolder));
    // A picture item without a picture still uses up its number; the new bundle holds no
    // file under it, so no older picture can take its place. A picture read from a PNG file is
    // written as it was read; one whose file the bundle on the disk holds already shares it.
    qint64 k = 0;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        const ItemRecord &item = pCItem[n];
        if (!isPictureItem(item))
            continue;
        if (item.pict() && !item.pict()->isNull()) {
            const QString path = folder.filePath(pictureName(k));
            const std::optional<QByteArray> png = item.pict()->pngFile();
            if (!png)
                return pictureFailure(path);
            const auto found = pPictureFiles.files.constFind(item.pict()->key());
            const PictureFiles::File *file =
                batch && !pPictureFiles.bundle.isEmpty() && found != pPictureFiles.files.constEnd() ? &*found : nullptr;
            durable::PlacedFile now;
            const Result saved = file ? durable::placeFile(path, *png, before.filePath(file->name), file->seen, *batch, &now)
                                      : durable::writeFile(path, *png, batch);
            if (!saved)
                return saved;
            if (placed) {
                if (!file)
                    now = durable::placedFileAt(path).value_or(durable::PlacedFile{});
                placed->files.insert(item.pict()->key(), {pictureName(k), now});
            }
        }
        ++k;
    }
    return Result::success();
}

Result Page::SavePreviewFile(const PreviewWork &work, const QString &bundle, durable::FolderBatch *batch)
{
    if (!work.png)
        return Result::success();
    const QString path = QDir(bundle).filePath(kPictureFolder + u'/' + kPreviewName);
    if (work.png->isEmpty())
        return pictureFailure(path);
    // A preview as the last save left it shares that save's file, when the file still holds it.
    if (batch && work.asKept && !work.lastFile.isEmpty())
        return durable::placeFile(path, *work.png, work.lastFile, std::nullopt, *batch);
    return durable::writeFile(path, *work.png, batch);
}

std::optional<Page::PictureFiles> Page::heldPictureFiles(const QString &bundle) const
{
    if (pPictureFiles.bundle != bundle)
        return std::nullopt;
    const QString folder = QDir(bundle).filePath(kPictureFolder) + u'/';
    PictureFiles held{bundle, {}};
    qint64 k = 0;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        const ItemRecord &item = pCItem[n];
        if (!isPictureItem(item))
            continue;
        const QString name = pictureName(k++);
        if (!item.pict() || item.pict()->isNull())
            continue; // no file under its number
        const auto file = pPictureFiles.files.constFind(item.pict()->key());
        const std::optional<QByteArray> png = item.pict()->pngFile();
        if (file == pPictureFiles.files.constEnd() || file->name != name || !png)
            return std::nullopt;
        const std::optional<durable::PlacedFile> now = durable::fileHolding(folder + name, *png, file->seen);
        if (!now)
            return std::nullopt;
        held.files.insert(item.pict()->key(), {name, now});
    }
    return held;
}

std::optional<QList<QByteArray>> Page::pictureFolderNames(const QString &bundle)
{
    const QString folder = QDir(bundle).filePath(kPictureFolder);
    if (filetree::kindOf(folder) != filetree::Kind::Folder)
        return std::nullopt;
    return nativename::list(folder);
}

bool Page::holdsPreview(const QString &bundle, const PreviewWork &work)
{
    return !work.png || durable::fileHolding(QDir(bundle).filePath(kPictureFolder + u'/' + kPreviewName), *work.png,
                                             std::nullopt);
}

bool Page::holdsOnly(const PictureFiles &held, const PreviewWork &work, bool previewHeld,
                     const QList<QByteArray> &names)
{
    if (!work.done || !previewHeld)
        return false;
    QSet<QString> expected;
    for (const PictureFiles::File &file : held.files)
        expected.insert(file.name);
    if (work.png)
        expected.insert(kPreviewName);
    // Anything else there (a picture file beyond the count, left by an earlier save) would not
    // be in the bundle a whole save writes.
    if (names.size() != expected.size())
        return false;
    for (const QByteArray &name : names) {
        if (!expected.contains(QFile::decodeName(name)))
            return false;
    }
    return true;
}

PreviewWork Page::takePreviewWork()
{
    PreviewWork work = previewInputs(*this);
    if (!pPictureFiles.bundle.isEmpty())
        work.lastFile = QDir(pPictureFiles.bundle).filePath(kPictureFolder + u'/' + kPreviewName);
    // The print area shows the clock and the page setup, which no record follows.
    if (pParea) {
        pPreviewFile.reset();
        return work;
    }
    work.next = KeptPreview{previewSource(), {}, {}, pCItem.changes().mark(), pDItem.changes().mark(), {}};
    // A preview drawn ahead stands for the one a save would have kept; it is waited for on
    // the save's thread.
    work.kept = std::exchange(pPreviewFile, std::nullopt);
    if (!work.kept)
        work.ahead = std::move(pPreviewAhead);
    pPreviewAhead = {};
    const RecordChanges::Mark itemMark = work.kept ? work.kept->itemMark : work.ahead.itemMark;
    const RecordChanges::Mark figureMark = work.kept ? work.kept->figureMark : work.ahead.figureMark;
    std::pair<std::vector<qint64>, std::vector<qint64>> changed;
    if ((work.kept || work.ahead.valid()) && pCItem.changes().changedSince(itemMark, changed.first)
        && pDItem.changes().changedSince(figureMark, changed.second))
        work.changed = std::move(changed);
    return work;
}

void drawPreviewWork(PreviewWork &work)
{
    work.done = true;
    if (work.printArea) {
        DrawCache cache;
        const QImage preview = previewPictureOf(work, cache);
        work.png = preview.isNull() ? std::nullopt : std::optional(encodePicture(preview, "png"));
        return;
    }
    if (work.ahead.valid()) {
        try {
            work.kept = work.ahead.take();
        } catch (const std::exception &) {
            // Drawing it failed (no memory): this save draws it.
        }
        work.ahead = {};
    }
    KeptPreview &next = work.next;
    std::optional<KeptPreview> kept = std::exchange(work.kept, std::nullopt);
    if (kept && kept->source == next.source) {
        work.png = kept->png;
        next = std::move(*kept);
        work.keep = true;
        work.asKept = true;
        return;
    }
    const bool drawn = next.source.boardPicture == 0;
    const Redrawn redrawn = kept && drawn ? redrawChanged(work, *kept, next) : Redrawn::No;
    if (redrawn == Redrawn::AsBefore) {
        // The kept file is this picture's: it is not encoded again.
        next.png = kept->png;
        work.png = next.png;
        work.keep = true;
        work.asKept = true;
        return;
    }
    if (redrawn == Redrawn::No) {
        next.drawing = previewCache();
        next.picture = previewPictureOf(work, *next.drawing);
        if (next.picture.isNull())
            return;
        if (drawn)
            next.reach = previewReach(work.snapshot.items, work.snapshot.drawnItems(), work.snapshot.figures,
                                      work.snapshot.drawnFigures(), work.originX, work.originY, kPreviewScale);
    }
    work.png = finishPreview(next);
    work.keep = !work.png->isEmpty();
}

void Page::keepPreview(PreviewWork &&work)
{
    if (!work.done) {
        // Not drawn (the save failed before it): what was kept stays.
        pPreviewFile = std::move(work.kept);
        if (!pPreviewFile)
            pPreviewAhead = std::move(work.ahead);
        return;
    }
    if (work.keep)
        pPreviewFile = std::move(work.next);
}

PreviewSource Page::previewSource() const
{
    const auto &gClr = gAppSettings().gClr;
    const RecordChanges &items = pCItem.changes();
    const RecordChanges &figures = pDItem.changes();
    return PreviewSource{items.mark().era, items.generation(), figures.mark().era, figures.generation(),
                         pCIcnt, pDIcnt, pGroup, pPref, pPrefS, gClr[12], gClr[13], pGrid,
                         !pOffScr.isNull() && !pGrid ? pOffScr.cacheKey() : 0};
}

void Page::drawPreviewAhead()
{
    if (pParea || pPreviewFile || pPreviewAhead.valid())
        return;
    KeptPreview next{previewSource(), {}, {}, pCItem.changes().mark(), pDItem.changes().mark(), {}};
    const QSize size = previewSize(pPref);
    if (next.source.boardPicture != 0 || size.isEmpty()
        || qint64(size.width()) * size.height() > kMostKeptPreviewPixels)
        return;
    const RecordChanges::Mark itemMark = next.itemMark;
    const RecordChanges::Mark figureMark = next.figureMark;
    auto snapshot = std::make_shared<PageSnapshot>(PageSnapshot::of(*this));
    const qint64 originX = pPref[docpref::MinX];
    const qint64 originY = pPref[docpref::MinY];
    auto draw = [snapshot, size, originX, originY,
                 next = std::move(next)](const TaskStop &stop) mutable -> std::optional<KeptPreview> {
        DrawDoc doc = previewDoc(*snapshot);
        doc.stop = &stop;
        next.drawing = previewCache();
        next.picture = drawPreview(doc, size, originX, originY, *next.drawing);
        if (stop)
            return std::nullopt;
        next.reach = previewReach(snapshot->items, snapshot->drawnItems(), snapshot->figures, snapshot->drawnFigures(),
                                  originX, originY, kPreviewScale);
        snapshot.reset(); // the records are let go here, not when the save takes the preview
        if (finishPreview(next).isEmpty())
            return std::nullopt;
        return std::move(next);
    };
    // Nobody waits for it yet: any other work is begun first.
    pPreviewAhead = PreviewAhead::start(std::move(draw), TaskPriority::Low);
    pPreviewAhead.itemMark = itemMark;
    pPreviewAhead.figureMark = figureMark;
}

void Page::renewPreviewAhead()
{
    const PreviewSource source = previewSource();
    if (pPreviewFile && pPreviewFile->source == source)
        return;
    if (pPreviewAhead.valid()) {
        if (!pPreviewAhead.isDone())
            return; // the save redraws it around what changed since
        try {
            if (const std::optional<KeptPreview> &ahead = pPreviewAhead.get(); ahead && ahead->source == source)
                return;
        } catch (const std::exception &) {
            // Drawing it failed: drawn again below.
        }
    }
    pPreviewAhead = {};
    pPreviewFile.reset();
    drawPreviewAhead();
}

QImage Page::previewPicture() const
{
    DrawCache cache;
    return previewPictureOf(previewInputs(*this), cache);
}

void Page::DrawCanvas(QPainter &painter, qint64 originX, qint64 originY, double scale, bool grid, KeptDrawing kept) const
{
    DrawCanvas2(*this, painter, PageDrawArea{originX, originY, scale, grid}, kept);
}

} // namespace pinloft
