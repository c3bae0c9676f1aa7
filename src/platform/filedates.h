#pragma once
// The creation date of a file: its birth time where the file system keeps one, else its
// last modification. Setting a creation date is not possible here.
#include <QDateTime>
#include <QFileInfo>

namespace pinloft {

QDateTime fileCreationDate(const QFileInfo &file);

} // namespace pinloft
