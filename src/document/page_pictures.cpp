// Pictures of picture items, kept as numbered files in the bundle's "PICT" folder, and the
// bundle's preview.
#include "document/page.h"

#include "common/appsettings.h"
#include "common/encodepicture.h"
#include "common/docprefs.h"
#include "document/drawpage.h"
#include "platform/durablefile.h"
#include "platform/picturebytes.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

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
        const regularfile::Result file = regularfile::read(folder.filePath(pictureName(k)), regularfile::kMaxPictureFile);
        QImage picture = file.ok() ? picturebytes::decode(file.bytes) : QImage();
        if (picture.isNull()) {
            item.setPict(std::nullopt);
        } else {
            pPictureFiles.remember(picture, file.bytes);
            item.setPict(std::move(picture));
        }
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

Result Page::SavePictureFiles(const QString &bundle) const
{
    const QDir folder(QDir(bundle).filePath(kPictureFolder));
    // A picture item without a picture still uses up its number; the new bundle holds no
    // file under it, so no older picture can take its place.
    EncodedPictures written;
    qint64 k = 0;
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        const ItemRecord &item = pCItem[n];
        if (!isPictureItem(item))
            continue;
        if (item.pict() && !item.pict()->isNull()) {
            const QString path = folder.filePath(pictureName(k));
            const std::optional<QByteArray> png = pPictureFiles.encode(*item.pict(), written);
            if (!png)
                return pictureFailure(path);
            if (const Result saved = durable::writeFile(path, *png); !saved)
                return saved;
        }
        ++k;
    }
    pPictureFiles = std::move(written);
    return Result::success();
}

Result Page::SavePreviewFile(const QString &bundle) const
{
    const std::optional<QByteArray> preview = previewFile();
    if (!preview)
        return Result::success();
    const QString path = QDir(bundle).filePath(kPictureFolder + u'/' + kPreviewName);
    if (preview->isEmpty())
        return pictureFailure(path);
    return durable::writeFile(path, *preview);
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
    PreviewSource source{items.mark().era, items.generation(), figures.mark().era, figures.generation(),
                         pCIcnt, pDIcnt, pGroup, pPref, pPrefS, gClr[12], gClr[13], pGrid,
                         !pOffScr.isNull() && !pGrid ? pOffScr.cacheKey() : 0};
    if (pPreviewFile && pPreviewFile->source == source)
        return pPreviewFile->png;
    pPreviewFile.reset();
    const QImage preview = previewPicture();
    if (preview.isNull())
        return std::nullopt;
    QByteArray png = encodePicture(preview, "png");
    if (!png.isEmpty())
        pPreviewFile = KeptPreview{std::move(source), png};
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
        DrawCanvas(painter, pPref[docpref::MinX], pPref[docpref::MinY], 0.2, false);
    return preview;
}

void Page::DrawCanvas(QPainter &painter, qint64 originX, qint64 originY, double scale, bool grid) const
{
    DrawCanvas2(*this, painter, PageDrawArea{originX, originY, scale, grid});
}

} // namespace pinloft
