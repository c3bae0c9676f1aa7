#pragma once
// The serialiser of the keyed-archive files: documents ("DataFork"), the parts palette's
// clip set and the font-list cache. Each file's root object is an array of arrays: a header
// array holding the format tag, then integer arrays, string arrays and record arrays in the
// order that the file kind fixes. A serialiser serves one save or one load.
//
// Writing: AddHeader, the Add operations in the file's order, SaveData.
// Reading: LoadData, RestoreHeader with index 0, then the Restore operations by index.
#include "document/model/records.h"
#include "platform/keyedarchive.h"
#include "platform/plistvalue.h"
#include "platform/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace pinloft {

namespace durable {
class FolderBatch;
class Writer;
}

// A loaded archive; null when there was no file or it could not be read.
using ArchiveRoot = std::shared_ptr<const KeyedUnarchiver>;

class CocoaSerialize
{
public:
    // One element of the root array. Record arrays are kept as the caller's arrays (shared,
    // not copied) and become dictionaries only when the archive is written.
    using Element = std::variant<PlistValue, ItemRecords, FigureRecords, GroupRecords>;
    // The root array being built; none until AddHeader.
    std::optional<std::vector<Element>> OutAry;

    // Starts a new root array (dropping any earlier one) with a header array holding tag.
    void AddHeader(const QString &tag);
    // Integers are stored as their low 32 bits read unsigned, so -1 becomes 4294967295.
    void AddArrayInteger(std::span<const qint64> values);
    void AddArrayString(std::span<const QString> values);
    // Record arrays: elements 1 to the last index; element 0 is not stored.
    void AddDictionaryBoardC(const ItemRecords &items);
    void AddDictionaryBoardD(const FigureRecords &figures);
    void AddDictionaryBoardG(const GroupRecords &groups);
    // The entries that order names for display positions 1 to the last index of entries,
    // deleted ones left out.
    void AddDictionaryFennik(const PartEntries &entries, std::span<const qint64> order);

    // The archive of OutAry; nullopt before AddHeader. A sink is told of the bytes as they are
    // made, in stretches of at least that many (BplistWriter::setSink).
    std::optional<QByteArray> SaveBytes(BplistSink *sink = nullptr, qsizetype stretch = 0) const;
    // Writes the archive to path through a temporary file that replaces the file only when
    // every byte of it is on the disk, then sets the hidden-extension flag. A failure means
    // nothing could be written; the file at path is then unchanged. A file of a batch's
    // folder is flushed with the batch.
    Result SaveData(const QString &path, bool hideExtension, const std::optional<QDateTime> &created,
                    durable::FolderBatch *batch = nullptr) const;
    // The same for an archive made already (SaveBytes).
    static Result WriteData(const QString &path, const QByteArray &bytes, bool hideExtension,
                            const std::optional<QDateTime> &created, durable::FolderBatch *batch = nullptr);
    // The same for an archive of size bytes that the writer of path holds already (a sink of
    // SaveBytes wrote them as they were made).
    static Result CommitData(durable::Writer &writer, const QString &path, qint64 size, bool hideExtension,
                             const std::optional<QDateTime> &created);

    // Archives larger than this are not files of ours; refusing them bounds what a load may
    // allocate.
    static constexpr qint64 kMaxArchiveSize = qint64(512) << 20;

    // Reads the archive in the file into root; a failure, with its reason in words for the
    // user, when there is no file or it is not a readable archive whose root is an array (root
    // is then null). Only a plain file is read (never a FIFO or device). stop, when given,
    // lets another thread end the reading early (the load then fails); it must outlive the
    // archive.
    static Result LoadData(const QString &path, ArchiveRoot &root, const std::atomic<bool> *stop = nullptr);
    // The same for a caller that needs no reason: null on failure.
    static ArchiveRoot LoadData(const QString &path);
    static ArchiveRoot LoadBytes(const QByteArray &bytes, const std::atomic<bool> *stop = nullptr);
    // Reads the tag in the header array at index 0 of the archive in the file into tag,
    // without decoding the rest: the check before a document is opened. A failure with its
    // reason when the file cannot be read or holds no tag there.
    static Result LoadHeaderTag(const QString &path, QString &tag);

    // The tag in the header array at index; empty when there is none.
    static void RestoreHeader(const ArchiveRoot &root, qint64 index, QString &tag);
    // The following return false, leaving the destination unchanged, when the element at
    // index is missing or not an array.
    //
    // Fills dest from the integer array at index, keeping dest's size: numbers beyond it are
    // ignored, elements beyond the archived numbers keep their values.
    static bool RestoreArrayInteger(const ArchiveRoot &root, qint64 index, std::span<qint64> dest);
    // Settings strings: fills dest like RestoreArrayInteger, keeping the model's size.
    static bool RestoreArrayString(const ArchiveRoot &root, qint64 index, std::span<QString> dest);
    // Lists of any length (the font-list cache): dest takes the archived size.
    static bool RestoreArrayString(const ArchiveRoot &root, qint64 index, QStringList &dest);
    // Record arrays: after n archived records dest holds elements 0 to n, element 0 as it
    // was; with no archived record dest is left as it was.
    static bool RestoreDictionaryBoardC(const ArchiveRoot &root, qint64 index, ItemRecords &items);
    static bool RestoreDictionaryBoardD(const ArchiveRoot &root, qint64 index, FigureRecords &figures);
    static bool RestoreDictionaryBoardG(const ArchiveRoot &root, qint64 index, GroupRecords &groups);
    static bool RestoreDictionaryFennik(const ArchiveRoot &root, qint64 index, PartEntries &entries);

private:
    void append(Element element);
    static void SetFileAttributes(const QString &path, bool hideExtension,
                                  const std::optional<QDateTime> &created, const QByteArray &finderInfo);
};

// The element at index of a loaded root array; invalid when there is none.
ArchivedObject archiveElement(const ArchiveRoot &root, qint64 index);

} // namespace pinloft
