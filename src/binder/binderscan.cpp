#include "binder/binderscan.h"

#include "platform/binarystream.h"
#include "common/bundlefile.h"
#include "common/cautiondlg.h"
#include "common/filekinds.h"
#include "common/findercomments.h"
#include "document/page/documentfile.h"
#include "document/archive/enigma.h"
#include "document/page/rsrcpictures.h"
#include "platform/appledouble.h"
#include "platform/container.h"
#include "platform/nativename.h"
#include "platform/picturebytes.h"
#include "platform/regularfile.h"
#include "platform/resourcefork.h"
#include "platform/task.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>
#include <sys/stat.h>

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

// The preview of an older single file: the 'PICT' resource 1127 of its resource fork.
QImage olderPreview(const QString &item)
{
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

QString bundlePreviewPath(const QString &item)
{
    return QDir(item).filePath(QStringLiteral("PICT/1127.png"));
}

// A preview is a fifth of the sheet; a larger file is no preview.
constexpr qint64 kMaxPreviewFile = qint64(32) << 20;
// The oldest format's header and settings come first in the file.
constexpr qint64 kMaxOldestFile = qint64(256) << 20;

// The names of unregistered files, at most this many, then how many more.
constexpr qsizetype kUnknownListed = 20;

void reportUnknown(const QStringList &names)
{
    if (names.isEmpty())
        return;
    QStringList lines = names.mid(0, kUnknownListed);
    if (names.size() > kUnknownListed)
        lines.append(QStringLiteral("ほか %1 件").arg(names.size() - kUnknownListed));
    gCautionDlg1(nullptr, QStringLiteral("未登録のファイルタイプです。"), lines.join(QLatin1Char('\n')));
}

// A folder item as the scan takes it: by its path, or, when its name is not UTF-8, by the
// bytes of its path (reached through a handle while it is read).
struct ScanItem {
    QString name;      // as shown: the name, or its decoded text
    QString path;      // empty for a name that is not UTF-8
    QByteArray native; // the path's bytes for such a name
    bool isDir = false;
};

// The plain files and folders of the folder whose names are not UTF-8 (links among them are
// left out, as the others are), which Qt's listing does not give.
void addOddlyNamed(const QString &folder, QList<ScanItem> &items)
{
    for (const QByteArray &name : nativename::list(folder)) {
        if (nativename::survives(name) || name.startsWith('.'))
            continue;
        const QByteArray native = nativename::join(folder, name);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        items.append({QFile::decodeName(name), QString(), native, S_ISDIR(st.st_mode)});
    }
}

// Folder items read at once on pool threads, a stretch at a time, by at most this many
// threads: the reading waits on the file system more than it computes.
constexpr qsizetype kScanStretch = 256;
constexpr int kMostScanThreads = 4;

// What reading one folder item found: the entry of a document, with the names of files no
// size reader knows; or that it is to be read again where the user can be asked.
struct ScannedItem {
    std::optional<BinderEntry> entry;
    QStringList unknown;
    bool again = false;
};

// The entry of one document, its thumbnail's size read but not its pixels.
BinderEntry binderEntry(const DocumentFile &file, QStringList *unknown)
{
    const QString &item = file.path;
    BinderEntry entry;
    entry.item = gGetComment(item);
    entry.path = item;
    entry.name = item.section(QLatin1Char('/'), -1);
    const QSize preview = gBinderPreviewSize(file);
    qint64 w = 0;
    qint64 h = 0;
    if (preview.isValid()) {
        entry.pict = true;
        w = preview.width();
        h = preview.height();
    } else {
        // Reading only opens the file, so its modification date stays as it was.
        MakeItemGetWH(file, w, h, unknown);
        // No size either (a package of the current format has none to read): the box of an
        // A4 sheet's preview, with room for the placeholder and to be pressed.
        if (w <= 0 || h <= 0) {
            w = kNoPreviewBox.width();
            h = kNoPreviewBox.height();
        }
    }
    if (w > kMostPreviewBox.width() || h > kMostPreviewBox.height()) {
        const QSize box = QSize(int(std::min<qint64>(w, INT_MAX)), int(std::min<qint64>(h, INT_MAX)))
                              .scaled(kMostPreviewBox, Qt::KeepAspectRatio)
                              .expandedTo(QSize(1, 1));
        w = box.width();
        h = box.height();
    }
    entry.w = w;
    entry.h = h;
    return entry;
}

void appendEntry(BinderModel &model, BinderEntry entry)
{
    const qint64 n = model.pCIcnt + 1;
    model.pCItem.resize(n + 1);
    model.pCId.resize(n + 1);
    model.pCId[n] = n;
    model.pCItem[n] = std::move(entry);
    model.pCIcnt = n;
}

// Reads one folder item on any thread; an item that is gone is left to the window's thread
// (onWindowThread false) for the question a bundle that a save cut short may ask.
ScannedItem scanItem(const ScanItem &item, const QString &prefix, bool onWindowThread = false)
{
    ScannedItem read;
    if (item.name.startsWith(QLatin1Char('.')) || gBinderHidden(item.name, prefix))
        return read;
    const nativename::Handle handle(item.native);
    const DocumentFile::Ask ask = onWindowThread ? DocumentFile::Ask::MayAsk : DocumentFile::Ask::No;
    const DocumentFile file = item.native.isEmpty() ? DocumentFile::of(item.path, ask)
                                                    : DocumentFile::of(handle.path(), item.name, ask);
    if (!file.exists && !onWindowThread) {
        read.again = true;
        return read;
    }
    if (!(item.isDir ? file.bundleName() : file.isDocument()))
        return read;
    BinderEntry entry = binderEntry(file, &read.unknown);
    if (!item.native.isEmpty()) {
        entry.path.clear();
        entry.native = item.native;
        entry.name = item.name;
    }
    read.entry = std::move(entry);
    return read;
}

} // namespace

bool gBinderHidden(const QString &name, const QString &prefix)
{
    return prefix.toUcs4().size() == 1 && name.startsWith(prefix);
}

QImage gBinderPreview(const BinderEntry &entry, QSize box)
{
    if (entry.native.isEmpty())
        return gBinderPreview(entry.path, box);
    const nativename::Handle handle(entry.native);
    const QString name = QFile::decodeName(entry.native.mid(entry.native.lastIndexOf('/') + 1));
    return handle.path().isEmpty() ? QImage() : gBinderPreview(handle.path(), gEvaluateBundle(name), box);
}

QImage gBinderPreview(const QString &item, QSize box)
{
    return gBinderPreview(item, gEvaluateBundle(item), box);
}

QImage gBinderPreview(const QString &item, bool bundle, QSize box)
{
    QImage pict;
    if (bundle) {
        const regularfile::Result read = regularfile::read(bundlePreviewPath(item), kMaxPreviewFile);
        if (read.ok())
            pict = picturebytes::decode(read.bytes, box);
    } else {
        pict = olderPreview(item);
        if (box.isValid() && !pict.isNull() && (pict.width() > box.width() || pict.height() > box.height()))
            pict = pict.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!pict.isNull() && pict.format() != QImage::Format_ARGB32_Premultiplied
        && pict.format() != QImage::Format_RGB32)
        pict = pict.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return pict;
}

QSize gBinderPreviewSize(const DocumentFile &item)
{
    if (item.bundleName()) {
        // The header tells the size; the pixels are decoded when the thumbnail is drawn.
        const regularfile::Result read = regularfile::read(bundlePreviewPath(item.path), kMaxPreviewFile);
        if (!read.ok())
            return {};
        QBuffer file;
        file.setData(picturebytes::bounded(read.bytes));
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        if (!reader.canRead())
            return {};
        QSize size = reader.size();
        if (!size.isValid()) {
            // Some formats give no size without their pixels; the box must fit what is drawn.
            file.seek(0);
            size = QImageReader(&file).read().size();
        }
        return size.isValid() && !size.isEmpty() ? size : QSize();
    }
    const QImage pict = olderPreview(item.path);
    return pict.isNull() ? QSize() : pict.size();
}

qint64 LoadContent(BinderModel &model, const QString &folder, const QString &prefix,
                   const std::function<bool()> &cancelRequested)
{
    const QDir dir(folder);
    qint64 taken = 0;
    // Hidden items (dotfiles, among them the "._" sidecars that keep Mac data of copied files)
    // are no documents; nor are links, which may lead out of the binder.
    QList<ScanItem> items;
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort)) {
        if (!info.isSymLink())
            items.append({info.fileName(), info.absoluteFilePath(), QByteArray(), info.isDir()});
    }
    // Names that are not UTF-8 are missing from that list; their entries keep their bytes.
    addOddlyNamed(folder, items);
    // The user's collation, numbers by their value, so that a renumbered binder lists in its
    // numbers' order again and names sort as the file manager shows them.
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(items.begin(), items.end(), [&](const ScanItem &a, const ScanItem &b) {
        const int order = collator.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    QStringList unknown;
    const auto finish = [&](qint64 result) {
        reportUnknown(unknown);
        return result;
    };
    // Reading the items is mostly waiting for the file system, item by item: a stretch of
    // them is read on pool threads at once, then taken here in order, where cancelling is
    // asked as each folder is taken. Every document has places for a header file beside it
    // and in every folder above; those folders are listed once instead.
    appledouble::ListedFolders listed;
    const int threads = std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, kMostScanThreads);
    std::vector<ScannedItem> scanned;
    for (qsizetype from = 0; from < items.size(); from += kScanStretch) {
        const qsizetype count = std::min(kScanStretch, items.size() - from);
        scanned.assign(size_t(count), {});
        forEachOnThreads(size_t(count), size_t(threads), [&](size_t k) {
            const appledouble::ListedFolders::Use use(listed);
            scanned[k] = scanItem(items[from + qsizetype(k)], prefix);
        });
        for (qsizetype k = 0; k < count; ++k) {
            const ScanItem &item = items[from + k];
            if (item.name.startsWith(QLatin1Char('.')))
                continue;
            ScannedItem &read = scanned[size_t(k)];
            // An item gone since it was listed may be a bundle a save cut short, put back
            // with the user's answer: it is read again here, where the user can be asked.
            if (read.again) {
                const appledouble::ListedFolders::Use use(listed);
                read = scanItem(item, prefix, true);
            }
            if (read.entry) {
                appendEntry(model, std::move(*read.entry));
                unknown += read.unknown;
                ++taken;
            }
            if (item.isDir && cancelRequested && cancelRequested())
                return finish(ScanCancelled);
        }
    }
    return finish(taken == 0 ? ScanNoDocument : ScanTaken);
}

void LoadContent2(BinderModel &model, const DocumentFile &file, QStringList *unknown)
{
    appendEntry(model, binderEntry(file, unknown));
}

bool MakeItemGetWH(const DocumentFile &item, qint64 &w, qint64 &h, QStringList *unknown)
{
    // The opener's order: the oldest format by its codes or its header, before the ".pnl"
    // name of the container format.
    if (item.kind == DocumentFile::Kind::OldestFile)
        return MakeItemGetWH2(item.path, w, h);
    if (item.kind == DocumentFile::Kind::ContainerFile)
        return MakeItemGetWH1(item.path, w, h);
    if (item.bundleName())
        return MakeItemGetWH3(item.path, w, h);
    if (unknown)
        unknown->append(item.name);
    else
        gCautionDlg1(nullptr, QStringLiteral("未登録のファイルタイプです。"), QString());
    return false;
}

bool MakeItemGetWH1(const QString &item, qint64 &w, qint64 &h)
{
    return readPrefStream(item, w, h);
}

bool MakeItemGetWH2(const QString &item, qint64 &w, qint64 &h)
{
    QFile file;
    if (regularfile::open(file, item, kMaxOldestFile) != regularfile::Status::Ok)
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
