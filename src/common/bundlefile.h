#pragma once
// The data file of a document. A package document (a folder) keeps its data in one plain file
// inside, normally "DataFork"; a single-file document is its own data file.
#include <QString>

#include <optional>

namespace pinloft {

inline constexpr char kDataForkName[] = "DataFork";

// The data file to read: "DataFork", else the file named like the package without its
// extension, else item itself when it is no folder, else the first plain file of the folder
// whose name does not begin with "." (by name). Nothing when the folder holds no such file.
std::optional<QString> gBundleGetFile(const QString &item);
// The same for a package whose name's body (without its extension) is known already.
std::optional<QString> gBundleGetFile(const QString &item, const QString &body);

// The data file to write into the package folder: an existing "DataFork", or the file named
// like the package renamed to "DataFork", or else the not yet existing child "DataFork". Any
// other file found inside is left alone, so writing never overwrites a file the package merely
// happens to hold. Nothing when package is no folder.
std::optional<QString> gBundlePutFile(const QString &package);

} // namespace pinloft
