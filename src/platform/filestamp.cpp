#include "platform/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace pinloft {

std::optional<FileStamp> fileStampOf(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size)};
}

} // namespace pinloft
