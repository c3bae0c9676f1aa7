#pragma once
// Which of the program's document formats a file is, as the opener, the loader and the binder
// all take it: one classification, so that a file the opener accepts is one the loader reads.
#include <QString>

namespace pinloft {

// A file without Mac codes whose data starts with the header of the oldest format: its codes
// were lost on the way to this system (copied through a file system without Finder info).
bool gOldestHeaderAtStart(const QString &item);
// The kind of gGetFileType, or the oldest format (kOldestSingleFile) when a file without Mac
// codes starts with its header; 0 for no document.
qint64 gDocumentKind(const QString &item);
// The single-file format a file holds, as the opener, the binder scan and find read it: the
// oldest (kOldestSingleFile) by its codes or, with its codes lost, by its header; the older
// container format (kOlderSingleFile) by its codes or, only without a Mac type, by a ".pnl"
// name. 0 for neither.
qint64 gSingleFileKind(const QString &item);

} // namespace pinloft
