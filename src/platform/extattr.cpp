/*
 * Reads, sets and removes one extended attribute by path; the calls used follow a symbolic link to
 * its target.
 */
#include "platform/extattr.h"

#include <QFile>

#include <cerrno>
#include <sys/xattr.h>

namespace pinloft::extattr {

std::optional<QByteArray> read(const QString &path, const char *name)
{
    const QByteArray native = QFile::encodeName(path);
    // The size can change between the two calls; retry a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(native.constData(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = ::getxattr(native.constData(), name, value.data(), value.size());
        if (got >= 0) {
            // The value may have shrunk since it was measured; the cut drops the uninitialized
            // tail.
            value.truncate(got);
            return value;
        }
        // ERANGE means the value outgrew the buffer, so it is measured again; any other error is
        // final.
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

bool write(const QString &path, const char *name, const QByteArray &value)
{
    const QByteArray native = QFile::encodeName(path);
    // Flags of 0 create the attribute or replace its old value.
    return ::setxattr(native.constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

bool remove(const QString &path, const char *name)
{
    const QByteArray native = QFile::encodeName(path);
    return ::removexattr(native.constData(), name) == 0 || errno == ENODATA;
}

} // namespace pinloft::extattr
