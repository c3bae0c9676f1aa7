#include "binder/binderscan.h"

#include "common/binarystream.h"
#include "common/bundlefile.h"
#include "common/cautiondlg.h"
#include "common/filekinds.h"
#include "common/findercomments.h"
#include "document/enigma.h"
#include "document/rsrcpictures.h"
#include "platform/appledouble.h"
#include "platform/container.h"
#include "platform/regularfile.h"
#include "platform/resourcefork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinloft {

namespace {

constexpr qint16 kPreviewId = 1127;

// Reads the count and values of a settings stream: the sheet size is at indices 3 and 4,
// and a stream too short to hold both leaves w and h alone.
void readSheetSize(BinaryReader &in, qint64 &w, qint64 &h)
{
    const std::optional<qint32> count = in.readInt32();
    if (!count || *count < 5)
        return;
    qint32 values[5] = {};
    for (qint32 &value : values) {
        const std::optional<qint32> read = in.readInt32();
        if (!read)
            return;
        value = *read;
    }
    w = values[3] / 5;
    h = values[4] / 5;
}

bool readPrefStream(const QString &containerPath, qint64 &w, qint64 &h)
{
    const std::optional<container::Volume> volume = container::Volume::open(containerPath);
    if (!volume)
        return false;
    const std::optional<QByteArray> pref = volume->child(QStringLiteral("pref"));
    if (!pref)
        return false;
    BinaryReader in(*pref);
    readSheetSize(in, w, h);
    return true;
}

QImage previewOf(const QString &item)
{
    if (gEvaluateBundle(item))
        return regularfile::picture(QDir(item).filePath(QStringLiteral("PICT/1127.png")));
    const std::optional<QByteArray> fork = appledouble::readResourceFork(item);
    if (!fork)
        return {};
    const auto resources = resourcefork::parse(*fork);
    if (!resources)
        return {};
    for (const resourcefork::Resource &r : *resources) {
        if (r.type == "PICT" && r.id == kPreviewId)
            return gOldPictImage(r.data);
    }
    return {};
}

} // namespace

bool gBinderHidden(const QString &name, const QString &prefix)
{
    return prefix.toUcs4().size() == 1 && name.startsWith(prefix);
}

qint64 LoadContent(BinderModel &model, const QString &folder, const QString &prefix,
                   const std::function<bool()> &cancelRequested)
{
    const QDir dir(folder);
    qint64 taken = 0;
    // Name order, so that a renumbered binder lists in its numbers' order again. Hidden
    // items (among them the sidecars that keep Mac data of copied files) are no documents.
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo &info : items) {
        const QString path = info.absoluteFilePath();
        if (info.isSymLink())
            continue;
        if (!info.isDir()) {
            if (gGetFileType(path) <= 0 || gBinderHidden(info.fileName(), prefix))
                continue;
            LoadContent2(model, path);
            ++taken;
            continue;
        }
        if (gEvaluateBundle(path) && !gBinderHidden(info.fileName(), prefix)) {
            LoadContent2(model, path);
            ++taken;
        }
        if (cancelRequested && cancelRequested())
            return ScanCancelled;
    }
    return taken == 0 ? ScanNoDocument : ScanTaken;
}

void LoadContent2(BinderModel &model, const QString &item)
{
    const qint64 n = model.pCIcnt + 1;
    model.pCItem.resize(n + 1);
    model.pCId.resize(n + 1);
    model.pCId[n] = n;
    BinderEntry entry;
    entry.item = gGetComment(item);
    entry.path = item;
    entry.name = item.section(QLatin1Char('/'), -1);
    QImage pict = previewOf(item);
    if (!pict.isNull() && pict.format() != QImage::Format_ARGB32_Premultiplied
        && pict.format() != QImage::Format_RGB32)
        pict = pict.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    entry.pict = pict;
    qint64 w = 0;
    qint64 h = 0;
    if (!pict.isNull()) {
        w = pict.width();
        h = pict.height();
    } else {
        // Reading only opens the file, so its modification date stays as it was.
        MakeItemGetWH(item, w, h);
    }
    entry.w = w;
    entry.h = h;
    model.pCItem[n] = entry;
    model.pCIcnt = n;
}

bool MakeItemGetWH(const QString &item, qint64 &w, qint64 &h)
{
    if (gFileMatch(item, QStringLiteral("qWv4"), QStringLiteral("Pnl2")))
        return MakeItemGetWH1(item, w, h);
    if (gFileMatch(item, QStringLiteral("qWv4"), QStringLiteral("Panl")))
        return MakeItemGetWH2(item, w, h);
    if (gEvaluateBundle(item))
        return MakeItemGetWH3(item, w, h);
    gCautionDlg1(nullptr, QStringLiteral("未登録のファイルタイプです。"), QString());
    return false;
}

bool MakeItemGetWH1(const QString &item, qint64 &w, qint64 &h)
{
    return readPrefStream(item, w, h);
}

bool MakeItemGetWH2(const QString &item, qint64 &w, qint64 &h)
{
    QFile file(item);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    BinaryReader in(&file);
    const std::optional<QByteArray> header = in.readPString();
    if (!header)
        return false;
    const std::optional<QByteArray> plain = Enigma::Decode(*header, Enigma::kStringKey);
    if (!plain || plain->split(':').constFirst() != "panel")
        return false;
    readSheetSize(in, w, h);
    return true;
}

bool MakeItemGetWH3(const QString &item, qint64 &w, qint64 &h)
{
    const std::optional<QString> data = gBundleGetFile(item);
    if (!data)
        return false;
    return readPrefStream(*data, w, h);
}

} // namespace pinloft
