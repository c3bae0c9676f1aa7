#pragma once
// Which of the program's document formats a file is, for callers that have only its path; the
// whole classification is DocumentFile's (documentfile.h).
#include <QString>

namespace pinloft {

// Whether the file's data starts with the header of the oldest format, its codes not asked.
bool gOldestHeaderIn(const QString &item);
// Which older format the file's first bytes mark, its codes and name not asked: the oldest
// header, or the mark of the single-file container. What the desktop's file-type rule reads.
enum class HeaderMark { None, Oldest, Container };
HeaderMark gHeaderMarkIn(const QString &item);
// A file without Mac codes whose data starts with the header of the oldest format: its codes
// were lost on the way to this system (copied through a file system without Finder info).
bool gOldestHeaderAtStart(const QString &item);
// The kind of gGetFileType, or the oldest format (kOldestSingleFile) when a file without Mac
// codes starts with its header; 0 for no document.
qint64 gDocumentKind(const QString &item);

} // namespace pinloft
