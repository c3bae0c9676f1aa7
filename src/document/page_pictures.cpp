// Pictures of picture items, kept as numbered files in the bundle's "PICT" folder, and the
// bundle's preview.
#include "document/page.h"

#include "common/appsettings.h"
#include "common/encodepicture.h"
#include "common/docprefs.h"
#include "document/drawpage.h"
#include "document/previewreach.h"
#include "platform/durablefile.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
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

// The objects the drawing pass draws, as it counts them.
qint64 drawnItems(const Page &page)
{
    return qBound<qint64>(0, page.pCIcnt, page.pCItem.size() - 1);
}

qint64 drawnFigures(const Page &page)
{
    return qBound<qint64>(0, page.pDIcnt, page.pDItem.size() - 1);
}

// Redraws kept's picture into next where the records changed since it was drawn lie, when
// nothing else that it shows changed; false when it can't tell or a whole redraw costs less.
bool redrawChanged(const Page &page, KeptPreview &kept, KeptPreview &next)
{
    // Only which records changed may differ; anything else the whole picture shows.
    PreviewSource before = kept.source;
    before.itemGeneration = next.source.itemGeneration;
    before.figureGeneration = next.source.figureGeneration;
    if (kept.picture.isNull() || !(before == next.source))
        return false;
    std::vector<qint64> items;
    std::vector<qint64> figures;
    if (!page.pCItem.changes().changedSince(kept.itemMark, items)
        || !page.pDItem.changes().changedSince(kept.figureMark, figures))
        return false;
    PreviewReach &reach = kept.reach;
    if (reach.items.size() != size_t(drawnItems(page) + 1) || reach.figures.size() != size_t(drawnFigures(page) + 1))
        return false;
    const qint64 originX = page.pPref[docpref::MinX];
    const qint64 originY = page.pPref[docpref::MinY];
    // Where each changed object painted before and where it paints now.
    std::vector<QRect> areas;
    for (const qint64 n : items) {
        if (n < 1 || n >= qint64(reach.items.size()))
            continue; // beyond the drawn ones
        areas.push_back(reach.items[size_t(n)].pixels);
        reach.items[size_t(n)] = itemReach(page.pCItem[n], originX, originY, kPreviewScale);
        areas.push_back(reach.items[size_t(n)].pixels);
    }
    for (const qint64 n : figures) {
        if (n < 1 || n >= qint64(reach.figures.size()))
            continue;
        areas.push_back(reach.figures[size_t(n)].pixels);
        reach.figures[size_t(n)] = figureReach(page.pDItem[n], originX, originY, kPreviewScale);
        areas.push_back(reach.figures[size_t(n)].pixels);
    }
    const std::optional<std::vector<QRect>> redraw = redrawAreas(std::move(areas), reach, kept.picture.rect());
    if (!redraw)
        return false;
    next.picture = std::move(kept.picture);
    {
        QPainter painter(&next.picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const QRect &area : *redraw) {
            painter.setClipRect(area);
            painter.fillRect(area, Qt::white);
            page.DrawCanvas(painter, originX, originY, kPreviewScale, false);
        }
    }
    next.reach = std::move(reach);
    return true;
}

} // namespace

void Page::LoadContentRscs()
{
    // Single files keep their pictures in the resource fork, which their own reader takes.
    if (pDirName.isEmpty() || pDoc.isEmpty())
        return;
    const QDir folder(QDir(pDoc).filePath(kPictureFolder));
    qint64 k = 0;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        ItemRecord &item = pCItem[n];
        if (!isPictureItem(item))
            continue;
        // Only the file is kept: its pixels are decoded when and at the size it is shown.
        const regularfile::Result file = regularfile::read(folder.filePath(pictureName(k)), regularfile::kMaxPictureFile);
        Picture picture = file.ok() ? Picture::fromBytes(file.bytes) : Picture();
        if (picture.isNull())
            item.setPict(std::nullopt);
        else
            item.setPict(std::move(picture));
        ++k;
    }
}

Result Page::SaveContentRscs(const QString &bundle) const
{
    const QDir folder(QDir(bundle).filePath(kPictureFolder));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return Result::failure(QStringLiteral("PICTフォルダを作れません。"), folder.path());
    return Result::success();
}

Result Page::SavePictureFiles(const QString &bundle, durable::FolderBatch *batch) const
{
    const QDir folder(QDir(bundle).filePath(kPictureFolder));
    // A picture item without a picture still uses up its number; the new bundle holds no
    // file under it, so no older picture can take its place. A picture read from a PNG file is
    // written as it was read.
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
            if (const Result saved = durable::writeFile(path, *png, batch); !saved)
                return saved;
        }
        ++k;
    }
    return Result::success();
}

Result Page::SavePreviewFile(const QString &bundle, durable::FolderBatch *batch) const
{
    const std::optional<QByteArray> preview = previewFile();
    if (!preview)
        return Result::success();
    const QString path = QDir(bundle).filePath(kPictureFolder + u'/' + kPreviewName);
    if (preview->isEmpty())
        return pictureFailure(path);
    return durable::writeFile(path, *preview, batch);
}

std::optional<QByteArray> Page::previewFile() const
{
    // The print area shows the clock and the page setup, which no record follows.
    if (pParea) {
        pPreviewFile.reset();
        const QImage preview = previewPicture();
        return preview.isNull() ? std::nullopt : std::optional(encodePicture(preview, "png"));
    }
    const auto &gClr = gAppSettings().gClr;
    const RecordChanges &items = pCItem.changes();
    const RecordChanges &figures = pDItem.changes();
    const RecordChanges::Mark itemMark = items.mark();
    const RecordChanges::Mark figureMark = figures.mark();
    PreviewSource source{itemMark.era, items.generation(), figureMark.era, figures.generation(),
                         pCIcnt, pDIcnt, pGroup, pPref, pPrefS, gClr[12], gClr[13], pGrid,
                         !pOffScr.isNull() && !pGrid ? pOffScr.cacheKey() : 0};
    if (pPreviewFile && pPreviewFile->source == source)
        return pPreviewFile->png;
    std::optional<KeptPreview> kept = std::exchange(pPreviewFile, std::nullopt);
    KeptPreview next{std::move(source), {}, {}, itemMark, figureMark, {}};
    const bool drawn = next.source.boardPicture == 0;
    if (!kept || !drawn || !redrawChanged(*this, *kept, next)) {
        next.picture = previewPicture();
        if (next.picture.isNull())
            return std::nullopt;
        if (drawn)
            next.reach = previewReach(pCItem.list(), drawnItems(*this), pDItem.list(), drawnFigures(*this),
                                      pPref[docpref::MinX], pPref[docpref::MinY], kPreviewScale);
    }
    QByteArray png = encodePicture(next.picture, "png");
    if (png.isEmpty())
        return png;
    next.png = png;
    if (!drawn || qint64(next.picture.width()) * next.picture.height() > kMostKeptPreviewPixels) {
        next.picture = QImage();
        next.reach = {};
    }
    pPreviewFile = std::move(next);
    return png;
}

QImage Page::previewPicture() const
{
    const int w = int(std::trunc(double(pPref[docpref::SheetWidth]) / 5.0));
    const int h = int(std::trunc(double(pPref[docpref::SheetHeight]) / 5.0));
    if (w <= 0 || h <= 0)
        return {};
    QImage preview(w, h, QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pOffScr.isNull() && !pGrid)
        painter.drawImage(QRect(0, 0, w, h), pOffScr);
    else // the board's picture shows the grid, or there is none: draw the sheet afresh
        DrawCanvas(painter, pPref[docpref::MinX], pPref[docpref::MinY], kPreviewScale, false);
    return preview;
}

void Page::DrawCanvas(QPainter &painter, qint64 originX, qint64 originY, double scale, bool grid) const
{
    DrawCanvas2(*this, painter, PageDrawArea{originX, originY, scale, grid});
}

} // namespace pinloft
