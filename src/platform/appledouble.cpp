#include "platform/appledouble.h"

#include "platform/nativename.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <utility>

namespace pinloft::appledouble {

namespace {

// magic, version, 16 filler bytes, entry count; then 12 bytes per entry: id, offset, length.
constexpr qint64 kHeaderSize = 26;
constexpr qint64 kEntrySize = 12;
// A resource fork cannot pass 16 MB; with the Finder info and the rest, a header stays below.
constexpr qint64 kMaxHeaderFile = qint64(32) << 20;

quint32 be32(const char *p) { return qFromBigEndian<quint32>(p); }

thread_local ListedFolders *t_listed = nullptr;

struct EntryPlace {
    qint64 offset = 0;
    qint64 length = 0;
};

// Finds the entry in the header's table; head holds at least the table.
std::optional<EntryPlace> findEntry(const QByteArray &head, quint32 id)
{
    if (head.size() < kHeaderSize || be32(head.constData()) != kMagic)
        return std::nullopt;
    const qint64 count = qFromBigEndian<quint16>(head.constData() + 24);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kHeaderSize + i * kEntrySize;
        if (at + kEntrySize > head.size())
            return std::nullopt;
        if (be32(head.constData() + at) == id)
            return EntryPlace{be32(head.constData() + at + 4), be32(head.constData() + at + 8)};
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> entry(const QByteArray &header, quint32 id)
{
    const auto place = findEntry(header, id);
    if (!place || place->offset + place->length > header.size())
        return std::nullopt;
    return header.mid(place->offset, place->length);
}

namespace {

QList<Ancestor> ancestorsOf(const QDir &folder)
{
    QList<Ancestor> ancestors;
    QString relative;
    for (QDir ancestor = folder;;) {
        ancestors.append({ancestor, relative});
        if (ancestor.isRoot())
            break;
        relative.prepend(ancestor.dirName() + '/');
        if (!ancestor.cdUp())
            break;
    }
    return ancestors;
}

} // namespace

QStringList headerCandidates(const QString &path)
{
    const QFileInfo info(path);
    const QString headerName = "._" + info.fileName();
    const QDir folder = info.absoluteDir();
    QStringList candidates{folder.filePath(headerName)};
    // An unpacked archive keeps "__MACOSX" at its top, which may be any ancestor.
    for (const Ancestor &ancestor : ListedFolders::ancestors(folder))
        candidates.append(QDir::cleanPath(ancestor.folder.filePath("__MACOSX/" + ancestor.relative + headerName)));
    return candidates;
}

namespace {

std::optional<QByteArray> readEntry(const QString &path, quint32 id)
{
    for (const QString &candidate : headerCandidates(path)) {
        if (!ListedFolders::mayHold(candidate))
            continue;
        // A header file is a plain file; a FIFO or device in its place is passed over.
        QFile file;
        if (regularfile::open(file, candidate, kMaxHeaderFile) != regularfile::Status::Ok)
            continue;
        // Read the entry table first and then only the entry, so a large header file is never
        // read whole.
        QByteArray head = file.read(kHeaderSize);
        if (head.size() == kHeaderSize && be32(head.constData()) == kMagic) {
            const qint64 count = qFromBigEndian<quint16>(head.constData() + 24);
            head += file.read(count * kEntrySize);
        }
        const auto place = findEntry(head, id);
        if (!place || place->offset + place->length > file.size() || !file.seek(place->offset))
            continue;
        QByteArray bytes = file.read(place->length);
        if (bytes.size() == place->length)
            return bytes;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> readResourceFork(const QString &path)
{
    return readEntry(path, kResourceForkEntry);
}

std::optional<QByteArray> readFinderInfo(const QString &path)
{
    return readEntry(path, kFinderInfoEntry);
}

ListedFolders::Use::Use(ListedFolders &listed) : m_outer(std::exchange(t_listed, &listed)) {}

ListedFolders::Use::~Use()
{
    t_listed = m_outer;
}

bool ListedFolders::mayHold(const QString &path)
{
    ListedFolders *listed = t_listed;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (!listed || slash < 0)
        return true;
    const QString folder = path.left(slash);
    const std::lock_guard lock(listed->m_mutex);
    auto names = listed->m_names.find(folder);
    if (names == listed->m_names.end()) {
        QSet<QString> listing;
        for (const QByteArray &name : nativename::list(folder.isEmpty() ? QStringLiteral("/") : folder))
            listing.insert(QFile::decodeName(name));
        names = listed->m_names.insert(folder, listing);
    }
    return names->contains(path.mid(slash + 1));
}

QList<Ancestor> ListedFolders::ancestors(const QDir &folder)
{
    ListedFolders *listed = t_listed;
    if (!listed)
        return ancestorsOf(folder);
    const QString key = folder.path();
    const std::lock_guard lock(listed->m_mutex);
    auto found = listed->m_ancestors.find(key);
    if (found == listed->m_ancestors.end())
        found = listed->m_ancestors.insert(key, ancestorsOf(folder));
    return *found;
}

} // namespace pinloft::appledouble
