/*
 * Picks a creation date with a fallback, and sets a modification time to the millisecond.
 */
#include "platform/filedates.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace pinloft {

QDateTime fileCreationDate(const QFileInfo &file)
{
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}

void setModificationDate(const QString &path, const QDateTime &when)
{
    if (!when.isValid())
        return;
    const qint64 ms = when.toMSecsSinceEpoch();
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; tv_sec is then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = ms / 1000;
    // 1500 ms become 1 s and 500000000 ns.
    times[1].tv_nsec = (ms % 1000) * 1000000;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

} // namespace pinloft
