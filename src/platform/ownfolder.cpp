/*
 * Creates a chain of folders below a base, opening each name relative to the descriptor of the
 * folder before it, so steps already checked are not looked up again by path. The text in reached
 * only serves the messages. The first failure ends the walk, and folders made until then stay.
 */
#include "platform/ownfolder.h"

#include "platform/durablefile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinloft {

namespace {

// Closes the descriptor it holds when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void reset(int next)
    {
        if (fd >= 0)
            ::close(fd);
        fd = next;
    }
};

int retryingOpen(int dir, const QByteArray &name, int flags)
{
    int fd;
    do {
        fd = ::openat(dir, name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

QString notAFolderMessage(const QString &path)
{
    return QStringLiteral("「%1」はフォルダではありません（リンクやファイルの中へは書き出しません）。取り除いてから再度処理して下さい。")
        .arg(path);
}

Result makeOwnFolder(const QString &base, const QString &relative)
{
    const int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    Fd dir;
    dir.reset(retryingOpen(AT_FDCWD, QFile::encodeName(base), folderFlags));
    if (dir.fd < 0)
        return Result::failure(durable::describeError(errno), base);
    QString reached = base;
    for (const QString &name : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        reached += u'/' + name;
        // ".." is a real folder that O_NOFOLLOW would let through, and it would lead the walk out
        // of the base.
        if (name == u"..")
            return Result::failure(notAFolderMessage(reached), reached);
        const QByteArray encoded = QFile::encodeName(name);
        // EEXIST is no verdict yet: the open below decides whether what holds the name is a
        // folder.
        if (::mkdirat(dir.fd, encoded.constData(), 0777) != 0 && errno != EEXIST)
            return Result::failure(durable::describeError(errno), reached);
        // O_NOFOLLOW: a link in the name's place fails (ELOOP) instead of being entered.
        const int next = retryingOpen(dir.fd, encoded, folderFlags | O_NOFOLLOW);
        if (next < 0) {
            if (errno == ELOOP || errno == ENOTDIR)
                return Result::failure(notAFolderMessage(reached), reached);
            return Result::failure(durable::describeError(errno), reached);
        }
        // The next folder was opened through the old descriptor, which may therefore be closed
        // only now.
        dir.reset(next);
    }
    return Result::success();
}

} // namespace pinloft
