/*
 * Builds keyed archives from a list of elements, writes them to data files together with their
 * Finder info, and reads them back. The Add calls gather elements in OutAry, SaveBytes turns them
 * into an archive whose root is an array, and WriteData or CommitData puts the bytes in place.
 * Loading tells binary files from others, hands them to KeyedUnarchiver and, except when just the
 * header tag is wanted, accepts only an array as root. The Restore methods then fetch elements by
 * index, so they must follow the order of the Add calls.
 */
#include "document/archive/cocoaserialize.h"
#include "document/archive/cocoaserialize_p.h"

#include "platform/bplisttable.h"
#include "platform/durablefile.h"
#include "platform/extattr.h"
#include "platform/regularfile.h"


namespace pinloft {

namespace {

// Hidden extension is bit 4 of the Finder flags (big-endian, at offset 8 of the Finder info).
constexpr int kFinderFlagsLow = 9;
constexpr uchar kHiddenExtension = 0x10;
constexpr qsizetype kFinderInfoSize = 32;

// The signed 32-bit value of an archived number, widened: the low 32 bits, as Cocoa's
// intValue gives them.
qint64 int32Of(const ArchivedObject &o)
{
    // Numbers kept as text are accepted too; text that does not parse gives 0.
    qint64 v = 0;
    if (o.isText())
        v = o.toText().trimmed().toLongLong();
    else
        v = o.toInteger();
    // The casts keep the low 32 bits and read them as signed: 4294967295, which AddArrayInteger
    // stores for -1, becomes -1 again.
    return qint64(qint32(quint32(quint64(v))));
}

} // namespace

// An element added before AddHeader has no list to go to and is dropped.
void CocoaSerialize::append(Element element)
{
    if (OutAry)
        OutAry->push_back(std::move(element));
}

// Starts a new archive: emplace discards the elements gathered before. The tag is wrapped in an
// array of its own, which is why it is read back from entry 0 of element 0.
void CocoaSerialize::AddHeader(const QString &tag)
{
    OutAry.emplace();
    append(PlistValue(PlistArray{PlistValue(tag)}));
}

// Each number is stored as its low 32 bits without sign, so -1 goes out as 4294967295; int32Of
// restores the sign on reading.
void CocoaSerialize::AddArrayInteger(std::span<const qint64> values)
{
    PlistArray numbers;
    numbers.reserve(values.size());
    for (const qint64 v : values)
        numbers.emplace_back(qint64(quint32(quint64(v))));
    append(PlistValue(std::move(numbers)));
}

void CocoaSerialize::AddArrayString(std::span<const QString> values)
{
    PlistArray texts;
    texts.reserve(values.size());
    for (const QString &v : values)
        texts.emplace_back(v.isNull() ? QStringLiteral("") : v);
    append(PlistValue(std::move(texts)));
}

// Returns nullopt when AddHeader was not called or an element cannot be archived. OutAry is only
// read, so the same elements can be saved again.
std::optional<QByteArray> CocoaSerialize::SaveBytes(BplistSink *sink, qsizetype stretch) const
{
    if (!OutAry)
        return std::nullopt;
    KeyedArchiver archiver;
    if (sink)
        archiver.setSink(sink, stretch);
    // The root takes its place before its elements, but can be filled only by setArray below, once
    // their UIDs are known.
    const KeyedArchiver::Uid root = archiver.reserve();
    std::vector<KeyedArchiver::Uid> elements;
    for (const Element &element : *OutAry) {
        std::optional<KeyedArchiver::Uid> uid;
        if (const auto *value = std::get_if<PlistValue>(&element))
            uid = archiver.value(*value);
        else if (const auto *items = std::get_if<ItemRecords>(&element))
            uid = serialize::archiveRecords(archiver, *items);
        else if (const auto *figures = std::get_if<FigureRecords>(&element))
            uid = serialize::archiveRecords(archiver, *figures);
        else
            uid = serialize::archiveRecords(archiver, std::get<GroupRecords>(element));
        // One element that fails gives up the whole archive, since leaving it out would shift the
        // indexes of those after it.
        if (!uid)
            return std::nullopt;
        elements.push_back(*uid);
    }
    archiver.setArray(root, elements);
    return archiver.finish(root);
}

Result CocoaSerialize::SaveData(const QString &path, bool hideExtension, const std::optional<QDateTime> &created,
                                durable::FolderBatch *batch) const
{
    // The archive is complete in memory before the file at path is touched, so a failure here
    // leaves that file as it was.
    const std::optional<QByteArray> bytes = SaveBytes();
    if (!bytes)
        return Result::failure(QStringLiteral("nothing to archive"), path);
    return WriteData(path, *bytes, hideExtension, created, batch);
}

Result CocoaSerialize::WriteData(const QString &path, const QByteArray &bytes, bool hideExtension,
                                 const std::optional<QDateTime> &created, durable::FolderBatch *batch)
{
    // The replacement file is new: carry the Finder info of the file it replaces over.
    const QByteArray finderInfo = extattr::read(path, extattr::kFinderInfo).value_or(QByteArray());
    if (Result written = durable::writeFile(path, bytes, batch); !written)
        return written;
    // The attributes go on last, because they belong to the file that the write has just put at
    // path.
    SetFileAttributes(path, hideExtension, created, finderInfo);
    return Result::success();
}

// Finishes a file whose content is already in the writer: cuts it to size, commits it, then sets
// its attributes.
Result CocoaSerialize::CommitData(durable::Writer &writer, const QString &path, qint64 size, bool hideExtension,
                                  const std::optional<QDateTime> &created)
{
    // Must be read before the commit, while path still names the file being replaced.
    const QByteArray finderInfo = extattr::read(path, extattr::kFinderInfo).value_or(QByteArray());
    if (!writer.truncate(size))
        return Result::failure(writer.errorString(), path);
    if (Result committed = writer.commit(); !committed)
        return committed;
    SetFileAttributes(path, hideExtension, created, finderInfo);
    return Result::success();
}

void CocoaSerialize::SetFileAttributes(const QString &path, bool hideExtension,
                                       const std::optional<QDateTime> &created, const QByteArray &finderInfo)
{
    // Creation dates cannot be set on Linux file systems; the file keeps the one it got.
    Q_UNUSED(created);
    // Finder info of any other length is replaced by 32 zero bytes, which keeps the flag index
    // below in range.
    QByteArray info = finderInfo.size() == kFinderInfoSize ? finderInfo : QByteArray(kFinderInfoSize, '\0');
    const uchar flags = uchar(info[kFinderFlagsLow]);
    // Changes this one bit and keeps the others: 0x40 becomes 0x50 when hiding, and 0x50 becomes
    // 0x40 when not.
    info[kFinderFlagsLow] = char(hideExtension ? flags | kHiddenExtension : flags & ~kHiddenExtension);
    if (finderInfo.isEmpty() && !hideExtension)
        return; // nothing to record
    extattr::write(path, extattr::kFinderInfo, info); // file systems without attributes keep none
}

namespace {

const QString kNotAnArchive = QStringLiteral("データが壊れているか、この形式ではありません。");

} // namespace

namespace {

Result archiveOf(const QByteArray &bytes, ArchiveRoot &root, const QString &path, const std::atomic<bool> *stop)
{
    ArchiveRoot read = KeyedUnarchiver::read(bytes, stop);
    if (read && read->root().isArray()) {
        root = std::move(read);
        return Result::success();
    }
    // The size is looked at only after the read has failed, to choose the message; binary archives
    // are exempt from this limit.
    if (!bytes.startsWith("bplist") && bytes.size() > KeyedUnarchiver::kMaxXmlSize)
        return Result::failure(QStringLiteral("ファイルが大きすぎます。"), path);
    return Result::failure(kNotAnArchive, path);
}

// Opens a data file; binary tells whether it holds a binary archive, which is read a piece at
// a time, so that the file never lies in memory whole; anything else is read whole.
Result openData(const QString &path, regularfile::Opened &file, bool &binary)
{
    regularfile::Result failed;
    failed.status = file.open(path, CocoaSerialize::kMaxArchiveSize, &failed.code);
    if (!failed.ok())
        return Result::failure(regularfile::describe(failed), path);
    char magic[6] = {};
    // A file shorter than the six signature bytes, or one whose start cannot be read, counts as
    // not binary.
    binary = file.size() >= qint64(sizeof magic) && file.readAt(0, magic, sizeof magic)
             && QByteArrayView(magic, sizeof magic) == QByteArrayView("bplist");
    return Result::success();
}

// Why a binary archive that could not be read failed: the file, else its bytes.
Result binaryFailure(const regularfile::Opened &file, const QString &path)
{
    // A read error or a change during reading can make good data look broken, so both are ruled
    // out before the bytes are blamed.
    if (file.error()) {
        regularfile::Result failed;
        failed.status = regularfile::Status::Unreadable;
        failed.code = file.error();
        return Result::failure(regularfile::describe(failed), path);
    }
    if (!file.unchanged())
        return Result::failure(QStringLiteral("読み込みの間にファイルが変更されました。"), path);
    return Result::failure(kNotAnArchive, path);
}

} // namespace

Result CocoaSerialize::LoadData(const QString &path, ArchiveRoot &root, const std::atomic<bool> *stop)
{
    // Cleared first, so that after any failure the caller holds a null root and not an earlier
    // archive.
    root = nullptr;
    regularfile::Opened file;
    bool binary = false;
    if (Result opened = openData(path, file, binary); !opened)
        return opened;
    if (!binary) {
        // This opens the file anew by its path, with the same size limit; the handle from openData
        // served only to find the format.
        const regularfile::Result whole = regularfile::read(path, kMaxArchiveSize, stop);
        if (!whole.ok())
            return Result::failure(regularfile::describe(whole), path);
        return archiveOf(whole.bytes, root, path, stop);
    }
    BplistFile source(file);
    ArchiveRoot read = KeyedUnarchiver::read(source, stop);
    if (read && read->root().isArray()) {
        root = std::move(read);
        return Result::success();
    }
    return binaryFailure(file, path);
}

// For callers that need no reason: any failure gives a null root.
ArchiveRoot CocoaSerialize::LoadData(const QString &path)
{
    ArchiveRoot root;
    (void)LoadData(path, root);
    return root;
}

Result CocoaSerialize::LoadHeaderTag(const QString &path, QString &tag)
{
    tag.clear();
    regularfile::Opened file;
    bool binary = false;
    if (Result opened = openData(path, file, binary); !opened)
        return opened;
    // A binary archive gives its tag from the few objects on the way to it.
    std::optional<QString> found;
    if (binary) {
        BplistFile source(file);
        // The path {0, 0} leads to the first element of the root and the first entry in it, where
        // AddHeader puts the tag.
        found = KeyedUnarchiver::peekText(source, {0, 0});
        if (!found)
            return binaryFailure(file, path);
    } else {
        const regularfile::Result whole = regularfile::read(path, kMaxArchiveSize);
        if (!whole.ok())
            return Result::failure(regularfile::describe(whole), path);
        found = KeyedUnarchiver::peekText(whole.bytes, {0, 0});
        if (!found)
            return Result::failure(kNotAnArchive, path);
    }
    tag = *found;
    return Result::success();
}

ArchiveRoot CocoaSerialize::LoadBytes(const QByteArray &bytes, const std::atomic<bool> *stop)
{
    ArchiveRoot root = KeyedUnarchiver::read(bytes, stop);
    return root && root->root().isArray() ? root : nullptr;
}

// A null root gives a default object, so callers can go on to query the result without testing
// root first.
ArchivedObject archiveElement(const ArchiveRoot &root, qint64 index)
{
    return root ? root->root().at(qsizetype(index)) : ArchivedObject();
}

void CocoaSerialize::RestoreHeader(const ArchiveRoot &root, qint64 index, QString &tag)
{
    tag = archiveElement(root, index).at(0).toText();
}

bool CocoaSerialize::RestoreArrayInteger(const ArchiveRoot &root, qint64 index, std::span<qint64> dest)
{
    const ArchivedObject numbers = archiveElement(root, index);
    if (!numbers.isArray())
        return false;
    // The shorter side decides: three numbers read into five places leave the last two as they
    // were, and the call still returns true.
    const qsizetype n = std::min<qsizetype>(numbers.count(), qsizetype(dest.size()));
    for (qsizetype i = 0; i < n; ++i)
        dest[size_t(i)] = int32Of(numbers.at(i));
    return true;
}

bool CocoaSerialize::RestoreArrayString(const ArchiveRoot &root, qint64 index, std::span<QString> dest)
{
    const ArchivedObject texts = archiveElement(root, index);
    if (!texts.isArray())
        return false;
    const qsizetype n = std::min<qsizetype>(texts.count(), qsizetype(dest.size()));
    for (qsizetype i = 0; i < n; ++i)
        dest[size_t(i)] = texts.at(i).toText();
    // Reading the texts can use up the archive's allowance, so it is checked at the end; on false,
    // dest may already be partly overwritten.
    return !root->exhausted();
}

bool CocoaSerialize::RestoreArrayString(const ArchiveRoot &root, qint64 index, QStringList &dest)
{
    const ArchivedObject texts = archiveElement(root, index);
    // The list's memory is charged before resize allocates it, so a huge count is refused first.
    // Where a QString takes 24 bytes, 1000 texts charge 24000.
    if (!texts.isArray() || !root->charge(quint64(texts.count()) * sizeof(QString)))
        return false;
    // Unlike the span form, the list takes the archive's own length, and its earlier entries are
    // overwritten or cut off.
    dest.resize(texts.count());
    for (qsizetype i = 0; i < texts.count(); ++i)
        dest[i] = texts.at(i).toText();
    return !root->exhausted();
}

} // namespace pinloft
