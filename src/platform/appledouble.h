#pragma once
// AppleDouble header files: what is left of a file's resource fork and Finder info after the
// file has passed through a file system, archive or server without forks. The header file
// sits beside the file as "._name", or, in a folder unpacked from a zip archive made by the
// Finder, under "__MACOSX/" with the same relative folders.
#include <QByteArray>
#include <QString>
#include <QStringList>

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

} // namespace pinloft::appledouble
