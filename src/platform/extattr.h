#pragma once
// Extended attributes of files and folders: where this system keeps what the Finder kept
// beside a file (comments, type and creator codes).
#include <QByteArray>
#include <QString>

#include <optional>

namespace pinloft::extattr {

// The attribute's value, or nothing when the file has no such attribute or cannot be read.
std::optional<QByteArray> read(const QString &path, const char *name);
// Sets the attribute; false when the file system refuses (no extended attributes, read-only…).
bool write(const QString &path, const char *name, const QByteArray &value);
// Removes the attribute; true also when it was not there.
bool remove(const QString &path, const char *name);

// Names used by the program.
inline constexpr char kComment[] = "user.xdg.comment";
inline constexpr char kFinderInfo[] = "user.com.apple.FinderInfo";

} // namespace pinloft::extattr
