#pragma once
// The dates of a file. Setting a creation date is not possible here.
#include <QDateTime>
#include <QFileInfo>

namespace pinloft {

// Its birth time where the file system keeps one, else its last modification.
QDateTime fileCreationDate(const QFileInfo &file);

// Sets the modification date of a file or folder by its name, without opening it (a FIFO or a
// device in its place is never opened). Nothing for an invalid date.
void setModificationDate(const QString &path, const QDateTime &when);

} // namespace pinloft
