#pragma once
// AppleDouble header files: what is left of a file's resource fork and Finder info after the
// file has passed through a file system, archive or server without forks. The header file
// sits beside the file as "._name", or, in a folder unpacked from a zip archive made by the
// Finder, under "__MACOSX/" with the same relative folders.
#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace pinloft::appledouble {

inline constexpr quint32 kMagic = 0x00051607;
inline constexpr quint32 kResourceForkEntry = 2;
inline constexpr quint32 kFinderInfoEntry = 9;

// The bytes of the entry with the given id, or nothing when the bytes are no AppleDouble
// header, hold no such entry or the entry runs past the end.
std::optional<QByteArray> entry(const QByteArray &header, quint32 id);

// Where a header file for the file at path may lie, nearest first.
QStringList headerCandidates(const QString &path);

// The resource fork of the file at path taken from the first header file that holds one;
// nothing when there is none.
std::optional<QByteArray> readResourceFork(const QString &path);
// The Finder info (32 bytes: type, creator, flags, ...) of the file at path taken from the
// first header file that holds one; nothing when there is none.
std::optional<QByteArray> readFinderInfo(const QString &path);

// A folder above a file's (or its own), with the path from it down to the file's folder.
struct Ancestor {
    QDir folder;
    QString relative; // ends in '/' when not empty
};

// Listings of folders, made once per folder (a folder that cannot be listed holds none):
// while used on a thread, the header files looked for there are first looked up in the
// listing of their folder. A scan of thousands of files in one folder then opens no header
// file that is not there, where each file has a place to try in every folder above it. For
// work that reads many files of folders that do not change meanwhile.
class ListedFolders
{
public:
    ListedFolders() = default;
    ListedFolders(const ListedFolders &) = delete;
    ListedFolders &operator=(const ListedFolders &) = delete;

    // The listings serve this thread's look-ups while it lives; threads may share them.
    class Use
    {
    public:
        explicit Use(ListedFolders &listed);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        ListedFolders *m_outer;
    };

    // Whether the listings this thread uses hold the file at path in its folder; true when it
    // uses none.
    static bool mayHold(const QString &path);
    // The folder and those above it, each with the path from it down to the folder: looked
    // up once per folder in the listings this thread uses.
    static QList<Ancestor> ancestors(const QDir &folder);

private:
    std::mutex m_mutex;
    QHash<QString, QSet<QString>> m_names;         // by folder path
    QHash<QString, QList<Ancestor>> m_ancestors; // by folder path
};

} // namespace pinloft::appledouble
