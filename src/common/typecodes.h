#pragma once
// Classic Mac file type and creator codes. They live in the Finder info that Mac file systems
// keep beside a file and that copies to Linux keep as the extended attribute
// "user.com.apple.FinderInfo": type in bytes 0-3, creator in bytes 4-7, big-endian.
#include <QByteArray>
#include <QString>

#include <optional>

namespace pinloft::FolderItemEx {

// The 32 bytes of the file's Finder info: the extended attribute, else the Finder-info entry
// of its AppleDouble header file ("._name", also under "__MACOSX/"), as files copied from a
// Mac through a file system or archive without Finder info keep it. Nothing when neither
// holds it.
std::optional<QByteArray> gFinderInfo(const QString &item);

// The four-character code, or an empty text when the file is missing, is a folder or carries
// no code.
QString gGetType(const QString &item);
QString gGetCreator(const QString &item);
// The codes held in Finder info already read (gFinderInfo of a plain file).
QString gTypeIn(const QByteArray &finderInfo);
QString gCreatorIn(const QByteArray &finderInfo);

// Sets the code and leaves the rest of the Finder info as it was. A refused write (missing
// file, no extended attributes, no permission) changes nothing and is not reported. Codes are
// four one-byte characters; a shorter code is padded with spaces.
void gSetType(const QString &item, const QString &code);
void gSetCreator(const QString &item, const QString &code);

// The code as one number, first character in the most significant byte ("TEXT" is 0x54455854).
quint32 gPackCode(const QString &code);

} // namespace pinloft::FolderItemEx
