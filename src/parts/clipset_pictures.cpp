// The pictures of a clip set, named by position: the thumbnail of the k-th written entry is
// 3128 + k, the picture of the k-th picture entry 1128 + k, as PNG files in the package's
// "PICT" folder, or as "PICT" resources of the oldest single-file clip set.
#include "parts/clipset.h"

#include "common/bundletools.h"
#include "document/page/rsrcpictures.h"
#include "parts/partentry.h"
#include "platform/durablefile.h"
#include "platform/picturebytes.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QMap>

#include <functional>
#include <limits>

namespace pinloft {

namespace {

QString numberedFile(const QDir &folder, qint64 number)
{
    return folder.filePath(QString::number(number) + QStringLiteral(".png"));
}

Result savePicture(const QImage &picture, const QString &file, const EncodedPictures &kept, EncodedPictures &written,
                   durable::FolderBatch *batch)
{
    const std::optional<QByteArray> png = kept.encode(picture, written);
    if (!png)
        return Result::failure(QStringLiteral("画像を書き込めません: ") + QDir::toNativeSeparators(file), file);
    return durable::writeFile(file, *png, batch);
}

template<class P>
std::optional<P> pictureOrNothing(P picture)
{
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

// Thumbnails are 40 x 30; a larger file is decoded no larger than this.
constexpr QSize kMostThumbnail(256, 256);

} // namespace

Result ClipSet::SaveContentRscs(const QString &package, durable::FolderBatch *batch) const
{
    if (pCIcnt < 1)
        return Result::success();
    const QList<qint64> order = liveOrder();
    QList<qint64> pictures;
    for (const qint64 n : order) {
        if (partKind(pCItem[n]) == u"pict")
            pictures.append(n);
    }
    // Beyond this many the picture numbers would run into the thumbnails' and overwrite them.
    if (pictures.size() > kMaxPictureEntries)
        return Result::failure(QStringLiteral("画像のパーツが多すぎて保存できません。"), package);
    if (order.isEmpty())
        return Result::success();
    const QDir root(package);
    if (!root.exists(QString::fromLatin1(kClipSetPictureFolder))
        && !root.mkdir(QString::fromLatin1(kClipSetPictureFolder)))
        return Result::failure(QStringLiteral("画像のフォルダを作れません。"), package);
    const QDir folder(root.filePath(QString::fromLatin1(kClipSetPictureFolder)));
    EncodedPictures written;
    for (qsizetype k = 0; k < order.size(); ++k) {
        const PartEntry &e = pCItem[order[k]];
        // An entry without a thumbnail leaves its number free; the palette draws a new one.
        if (!e.thumb || e.thumb->isNull())
            continue;
        if (Result saved = savePicture(*e.thumb, numberedFile(folder, kThumbBase + k), pPictureFiles, written, batch); !saved)
            return saved;
    }
    for (qsizetype k = 0; k < pictures.size(); ++k) {
        const PartEntry &e = pCItem[pictures[k]];
        if (!e.pict || e.pict->isNull())
            continue;
        const QString file = numberedFile(folder, kPictBase + k);
        const std::optional<QByteArray> png = e.pict->pngFile(); // a file read is written as it was
        if (!png)
            return Result::failure(QStringLiteral("画像を書き込めません: ") + QDir::toNativeSeparators(file), file);
        if (Result saved = durable::writeFile(file, *png, batch); !saved)
            return saved;
    }
    pPictureFiles = std::move(written);
    return Result::success();
}

void ClipSet::LoadContentRscs(const QString &clipSet)
{
    if (pCIcnt < 1)
        return;
    // A part's picture keeps its file, decoded when it is shown or placed; a thumbnail is
    // decoded now, within its bound.
    std::function<std::optional<Picture>(qint64)> picture;
    std::function<std::optional<QImage>(qint64)> thumbnail;
    QMap<qint16, QByteArray> resources;
    if (!pDirName.isEmpty()) {
        const QDir folder(QDir(clipSet).filePath(QString::fromLatin1(kClipSetPictureFolder)));
        picture = [folder](qint64 number) -> std::optional<Picture> {
            const regularfile::Result file = regularfile::read(numberedFile(folder, number), regularfile::kMaxPictureFile);
            return file.ok() ? pictureOrNothing(Picture::fromBytes(file.bytes)) : std::nullopt;
        };
        thumbnail = [this, folder](qint64 number) -> std::optional<QImage> {
            const regularfile::Result file = regularfile::read(numberedFile(folder, number), regularfile::kMaxPictureFile);
            if (!file.ok())
                return std::nullopt;
            std::optional<QImage> read = pictureOrNothing(picturebytes::decode(file.bytes, kMostThumbnail));
            if (read)
                pPictureFiles.remember(*read, file.bytes);
            return read;
        };
    } else {
        const auto fork = gGetResourceFork(clipSet, QByteArrayLiteral("PICT"));
        if (!fork)
            return;
        resources = *fork;
        thumbnail = [&resources](qint64 number) -> std::optional<QImage> {
            if (number > std::numeric_limits<qint16>::max() || !resources.contains(qint16(number)))
                return std::nullopt;
            return pictureOrNothing(gOldPictImage(resources.value(qint16(number))));
        };
        picture = [&thumbnail](qint64 number) -> std::optional<Picture> { return thumbnail(number); };
    }
    for (qint64 m = 1; m <= pCIcnt; ++m)
        pCItem[m].thumb = thumbnail(kThumbBase - 1 + m);
    qint64 k = 0;
    for (qint64 m = 1; m <= pCIcnt; ++m) {
        // A picture number that would name a thumbnail is no picture of this set.
        if (partKind(pCItem[m]) == u"pict" && k < kMaxPictureEntries)
            pCItem[m].pict = picture(kPictBase + k++);
    }
}

} // namespace pinloft
