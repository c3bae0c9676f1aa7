#include "find/finditems.h"

#include "common/bundlefile.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "common/macjapanese.h"
#include "document/attributedarchive.h"
#include "document/cocoaserialize.h"
#include "document/containeritems.h"
#include "document/documentkind.h"
#include "document/oldformat.h"
#include "find/findprefilter.h"
#include "platform/container.h"

#include <QFile>

namespace pinloft {

namespace {

constexpr qint64 kItemsElement = 5;
// Larger data files are no documents this program wrote; the archive layer refuses them too.
constexpr qint64 kMaxDataFile = qint64(512) << 20;

const QString kText = QStringLiteral("text");

QString archivedText(const ArchivedObject &value)
{
    if (const QByteArrayView ascii = value.asciiView(); !ascii.isNull())
        return QString::fromLatin1(ascii);
    return value.toText();
}

FindItemRecord recordOf(const ArchivedObject &dict)
{
    FindItemRecord record;
    std::optional<QString> item;
    ArchivedObject itemA;
    const auto keys = dict.keyUids();
    for (qsizetype i = 0; i < qsizetype(keys.size()); ++i) {
        const ArchivedObject key = dict.keyAt(i);
        const QByteArrayView name = key.asciiView();
        if (name == "kind")
            record.kind = archivedText(dict.valueAt(i));
        else if (name == "item" && dict.valueAt(i).isText())
            item = archivedText(dict.valueAt(i));
        else if (name == "itemA")
            itemA = dict.valueAt(i);
    }
    if (record.kind != kText)
        return record;
    if (item)
        record.text = *item;
    else if (itemA.kind() == ArchivedObject::Kind::Bytes)
        record.text = attributedPlainText(itemA.toBytes()).value_or(QString());
    return record;
}

void reset(FindDocument &out)
{
    out.pCItem = {FindItemRecord{}};
    out.pCIcnt = 0;
}

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (file.size() > kMaxDataFile || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

FindReadStatus FindContent2(const QString &file, FindDocument &out, const FindPrefilter *prefilter)
{
    reset(out);
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(file), body, extension);
    if (gSameText(extension, QStringLiteral("pnlds"))) {
        const std::optional<QString> data = gBundleGetFile(file);
        const std::optional<QByteArray> bytes = data ? readWhole(*data) : std::nullopt;
        if (bytes && (!prefilter || prefilter->mayMatch(*bytes)))
            FindContent2II(*bytes, out);
        return FindReadStatus::Read;
    }
    if (gSameText(extension, QStringLiteral("pnld"))) {
        if (const std::optional<QString> data = gBundleGetFile(file))
            FindContent2new(*data, out);
        return FindReadStatus::Read;
    }
    // The opener's reading of a single file: its codes before its name.
    const qint64 kind = gSingleFileKind(file);
    if (kind == kOlderSingleFile) {
        FindContent2new(file, out);
        return FindReadStatus::Read;
    }
    if (kind == kOldestSingleFile) {
        FindContent2old(file, out);
        return FindReadStatus::Read;
    }
    return FindReadStatus::Unregistered;
}

void FindContent2II(const QString &dataFile, FindDocument &out)
{
    reset(out);
    if (const std::optional<QByteArray> bytes = readWhole(dataFile))
        FindContent2II(*bytes, out);
}

void FindContent2II(const QByteArray &archive, FindDocument &out)
{
    reset(out);
    const ArchiveRoot root = CocoaSerialize::LoadBytes(archive);
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    if (tag != u"ver1" && tag != u"ver2")
        return;
    const ArchivedObject records = archiveElement(root, kItemsElement);
    const qsizetype n = records.count();
    out.pCItem.reserve(n + 1);
    for (qsizetype i = 0; i < n; ++i)
        out.pCItem.append(recordOf(records.at(i)));
    out.pCIcnt = n;
}

void FindContent2new(const QString &containerFile, FindDocument &out)
{
    reset(out);
    const std::optional<container::Volume> volume = container::Volume::open(containerFile);
    const std::optional<QByteArray> itemsFile = volume ? volume->child(QStringLiteral("items")) : std::nullopt;
    const std::optional<ContainerItems> items = itemsFile ? gReadContainerItems(*itemsFile) : std::nullopt;
    if (!items)
        return;
    for (const OldItem &item : items->items) {
        FindItemRecord record{item.record.kind.value_or(QString()), QString()};
        if (record.kind == kText)
            record.text = item.record.item.value_or(QString());
        out.pCItem.append(record);
    }
    out.pCIcnt = items->items.size();
}

void FindContent2old(const QString &file, FindDocument &out)
{
    reset(out);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    OldBoard board;
    // A stream damaged after some records still gives those records, numbered as stored.
    if (gReadOldBoard(&in, board) == OldReadStatus::NotPanel)
        return;
    for (const OldItem &item : board.items) {
        FindItemRecord record{item.record.kind.value_or(QString()), QString()};
        if (record.kind == kText)
            record.text = decodeMacJapanese(item.text);
        out.pCItem.append(record);
    }
    out.pCIcnt = board.items.size();
}

FindDocument FindContentTab(const ItemRecords &items, qint64 count)
{
    FindDocument doc;
    const qint64 n = std::min<qint64>(count, items.size() - 1);
    if (n < 1)
        return doc;
    doc.pCItem.reserve(n + 1);
    for (qint64 i = 1; i <= n; ++i) {
        const ItemRecord &item = items[i];
        FindItemRecord record{item.kind.value_or(QString()), QString()};
        if (record.kind == kText) {
            std::optional<QString> text;
            if (item.itemA)
                text = attributedPlainText(*item.itemA);
            record.text = text ? *text : item.item.value_or(QString());
        }
        doc.pCItem.append(record);
    }
    doc.pCIcnt = n;
    return doc;
}

std::optional<QString> gFindItemText(const FindDocument &doc, qint64 n)
{
    if (n < 1 || n > doc.pCIcnt || n >= doc.pCItem.size() || doc.pCItem[n].kind != kText)
        return std::nullopt;
    return doc.pCItem[n].text;
}

} // namespace pinloft
