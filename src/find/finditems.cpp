#include "find/finditems.h"

#include "common/bundlefile.h"
#include "common/filenames.h"
#include "common/japanese/macjapanese.h"
#include "document/archive/attributedarchive.h"
#include "document/archive/cocoaserialize.h"
#include "document/archive/containeritems.h"
#include "document/archive/oldformat.h"
#include "find/findprefilter.h"
#include "platform/binarystream.h"
#include "platform/container.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <vector>

namespace pinloft {

namespace {

constexpr qint64 kItemsElement = 5;
// Larger data files are no documents this program wrote; the archive layer refuses them too.
constexpr qint64 kMaxDataFile = qint64(512) << 20;
// Documents of the older formats, and the item file of a container, never came near this.
constexpr qint64 kMaxOldFile = qint64(256) << 20;
// Pieces in which an item file is read, so that a cancel is noticed within a long read.
constexpr qint64 kPiece = qint64(4) << 20;
// A reader's buffer larger than this is given up after the document that needed it.
constexpr qsizetype kKeptScratch = qsizetype(16) << 20;

const QString kText = QStringLiteral("text");

QString archivedText(const ArchivedObject &value)
{
    if (const QByteArrayView ascii = value.asciiView(); !ascii.isNull())
        return QString::fromLatin1(ascii);
    return value.toText();
}

// The few texts the record reader looks for. Keys, and the kind most cards share, are single
// objects of the archive, so each is told once per document rather than once per card.
enum class Name : qint8 { Unknown = -1, Other, Kind, Item, ItemA, Text };

class Names
{
public:
    explicit Names(quint32 objects) : m_names(objects, Name::Unknown) {}

    Name of(const ArchivedObject &o)
    {
        if (o.uid() >= m_names.size())
            return tell(o);
        Name &name = m_names[o.uid()];
        if (name == Name::Unknown)
            name = tell(o);
        return name;
    }

private:
    static Name tell(const ArchivedObject &o)
    {
        const QByteArrayView ascii = o.asciiView();
        if (ascii == "kind")
            return Name::Kind;
        if (ascii == "item")
            return Name::Item;
        if (ascii == "itemA")
            return Name::ItemA;
        return ascii == "text" ? Name::Text : Name::Other;
    }

    std::vector<Name> m_names;
};

// With a prefilter, a styled text whose bytes cannot hold every word is left undecoded:
// the card cannot match, and most cards of a document that can are such.
FindItemRecord recordOf(const ArchivedObject &dict, Names &names, const FindPrefilter *prefilter)
{
    FindItemRecord record;
    std::optional<QString> item;
    ArchivedObject itemA;
    const auto keys = dict.keyUids();
    for (qsizetype i = 0; i < qsizetype(keys.size()); ++i) {
        switch (names.of(dict.keyAt(i))) {
        case Name::Kind: {
            const ArchivedObject kind = dict.valueAt(i);
            record.kind = names.of(kind) == Name::Text ? kText : archivedText(kind);
            break;
        }
        case Name::Item:
            if (dict.valueAt(i).isText())
                item = archivedText(dict.valueAt(i));
            break;
        case Name::ItemA:
            itemA = dict.valueAt(i);
            break;
        default:
            break;
        }
    }
    if (record.kind != kText)
        return record;
    if (item) {
        record.text = *item;
    } else if (itemA.kind() == ArchivedObject::Kind::Bytes) {
        // Looked at where it lies, not copied: the archive outlives the record's making.
        const QByteArrayView bytes = itemA.bytesView();
        if (!prefilter || prefilter->mayMatch(bytes))
            record.text = attributedPlainText(QByteArray::fromRawData(bytes.data(), bytes.size())).value_or(QString());
    }
    return record;
}

void reset(FindDocument &out)
{
    out.pCItem = {FindItemRecord{}};
    out.pCIcnt = 0;
}

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Only a plain file is read (a FIFO or a device under a data file's name never is), and only
// up to a bound.
std::optional<QByteArray> readWhole(const QString &path, qint64 maxBytes, const std::atomic<bool> *cancel)
{
    regularfile::Result file = regularfile::read(path, maxBytes, cancel);
    if (!file.ok())
        return std::nullopt;
    return std::move(file.bytes);
}

// The file "items" of a single-file container. Only the index and that file are read; an
// entry that claims more bytes than the container holds, or more than any document's items,
// is damage, not a reason to reserve its size.
std::optional<QByteArray> containerItemsFile(const QString &path, const std::atomic<bool> *cancel)
{
    QFile file;
    if (regularfile::open(file, path, std::numeric_limits<qint64>::max()) != regularfile::Status::Ok
        || file.read(container::kMarkSize) != QByteArrayView(container::kMark, container::kMarkSize))
        return std::nullopt;
    BinaryReader in(&file);
    const std::optional<qint32> count = in.readInt32();
    for (qint32 i = 0; count && i < *count && !cancelled(cancel); ++i) {
        const std::optional<QByteArray> name = in.readPString();
        const std::optional<qint32> length = in.readInt32();
        if (!name || !length || *length < 0 || *length > file.size() - file.pos())
            return std::nullopt;
        if (*name != "items") {
            if (!file.seek(file.pos() + *length))
                return std::nullopt;
            continue;
        }
        if (*length > kMaxOldFile)
            return std::nullopt;
        QByteArray bytes;
        bytes.reserve(*length);
        while (bytes.size() < *length && !cancelled(cancel)) {
            const QByteArray piece = file.read(std::min<qint64>(kPiece, *length - bytes.size()));
            if (piece.isEmpty())
                return std::nullopt;
            bytes += piece;
        }
        return bytes.size() == *length ? std::optional<QByteArray>(bytes) : std::nullopt;
    }
    return std::nullopt;
}

void readCurrentData(const std::optional<QByteArray> &bytes, FindDocument &out, const FindPrefilter *prefilter)
{
    if (bytes && (!prefilter || prefilter->mayMatch(*bytes)))
        FindContent2II(*bytes, out, prefilter);
}

// The usual data file of a current package, read into scratch without first asking whether it
// is there: the read's own look at the file tells. False when there is no such file.
bool readUsualDataFile(const QString &package, FindDocument &out, const FindPrefilter *prefilter,
                       const std::atomic<bool> *cancel, QByteArray &scratch)
{
    const regularfile::Status status =
        regularfile::readInto(scratch, package + u'/' + QLatin1String(kDataForkName), kMaxDataFile, cancel);
    if (status == regularfile::Status::Missing)
        return false;
    if (status == regularfile::Status::Ok && (!prefilter || prefilter->mayMatch(scratch)))
        FindContent2II(scratch, out, prefilter);
    // A rare large file does not keep its room for the rest of the search.
    if (scratch.capacity() > kKeptScratch)
        scratch = QByteArray();
    return true;
}

// A package by its name, before any codes: its data file, read as its format is.
bool readPackage(const QString &extension, const std::optional<QString> &dataFile, FindDocument &out,
                 const FindPrefilter *prefilter, const std::atomic<bool> *cancel)
{
    if (gSameText(extension, QStringLiteral("pnlds"))) {
        readCurrentData(dataFile ? readWhole(*dataFile, kMaxDataFile, cancel) : std::nullopt, out, prefilter);
        return true;
    }
    if (gSameText(extension, QStringLiteral("pnld"))) {
        if (dataFile)
            FindContent2new(*dataFile, out, cancel);
        return true;
    }
    return false;
}

} // namespace

FindReadStatus FindContent2(const QString &file, FindDocument &out, const FindPrefilter *prefilter,
                            const std::atomic<bool> *cancel, QByteArray *scratch)
{
    // Of a package only its name and data file are needed, and a search reads thousands.
    if (scratch && !file.isEmpty()) {
        const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        QString body;
        QString extension;
        gExtractBodyAndExtn(QFileInfo(path).fileName(), body, extension);
        if (gSameText(extension, QStringLiteral("pnlds"))) {
            reset(out);
            if (readUsualDataFile(path, out, prefilter, cancel, *scratch))
                return FindReadStatus::Read;
        }
    }
    return FindContent2(DocumentFile::byName(file), out, prefilter, cancel);
}

FindReadStatus FindContent2(const DocumentFile &file, FindDocument &out, const FindPrefilter *prefilter,
                            const std::atomic<bool> *cancel)
{
    reset(out);
    if (readPackage(file.extension, file.dataFile, out, prefilter, cancel))
        return FindReadStatus::Read;
    // The opener's reading of a single file: its codes before its name.
    if (file.kind == DocumentFile::Kind::ContainerFile) {
        FindContent2new(file.path, out, cancel);
        return FindReadStatus::Read;
    }
    if (file.kind == DocumentFile::Kind::OldestFile) {
        FindContent2old(file.path, out);
        return FindReadStatus::Read;
    }
    return FindReadStatus::Unregistered;
}

void FindContent2II(const QString &dataFile, FindDocument &out)
{
    reset(out);
    if (const std::optional<QByteArray> bytes = readWhole(dataFile, kMaxDataFile, nullptr))
        FindContent2II(*bytes, out);
}

void FindContent2II(const QByteArray &archive, FindDocument &out, const FindPrefilter *prefilter)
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
    Names names(root->objectCount());
    for (qsizetype i = 0; i < n; ++i)
        out.pCItem.append(recordOf(records.at(i), names, prefilter));
    out.pCIcnt = n;
}

void FindContent2new(const QString &containerFile, FindDocument &out, const std::atomic<bool> *cancel)
{
    reset(out);
    const std::optional<QByteArray> itemsFile = containerItemsFile(containerFile, cancel);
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
    std::optional<QByteArray> bytes = readWhole(file, kMaxOldFile, nullptr);
    if (!bytes)
        return;
    QBuffer in(&*bytes);
    in.open(QIODevice::ReadOnly);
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
