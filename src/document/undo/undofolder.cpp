#include "document/undo/undofolder.h"

#include "common/preffolder.h"
#include "common/trace.h"
#include "platform/filelock.h"
#include "platform/filetree.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

#include <memory>
#include <unistd.h>

namespace pinloft {

namespace {

constexpr char kLockSuffix[] = ".lock";

struct ProcessFolder {
    QString path;
    std::unique_ptr<FileLock> lock; // held for the whole run
};

ProcessFolder &processFolder()
{
    static ProcessFolder folder;
    return folder;
}

// Held by the running program that owns the folder. The kernel lets it go with its program,
// however that ends: a lock that can be taken marks an abandoned folder.
std::unique_ptr<FileLock> makeLock(const QString &folderPath)
{
    return std::make_unique<FileLock>(folderPath + QLatin1String(kLockSuffix));
}

// Removes the entry when no running program holds its lock. Nothing is followed: a link is
// removed itself, and only real folders are emptied.
void removeIfAbandoned(const QString &undo, const QString &name)
{
    const QString path = undo + QLatin1Char('/') + name;
    const filetree::Kind kind = filetree::kindOf(path);
    if (name.endsWith(QLatin1String(kLockSuffix)) && kind == filetree::Kind::File) {
        // A lock file whose folder is gone: take it and drop it.
        const QString folder = path.chopped(int(qstrlen(kLockSuffix)));
        if (filetree::kindOf(folder) == filetree::Kind::Missing) {
            auto lock = makeLock(folder);
            if (lock->tryLock(0))
                lock->unlock();
        }
        return;
    }
    if (kind != filetree::Kind::Folder) {
        ::unlink(QFile::encodeName(path).constData());
        return;
    }
    auto lock = makeLock(path);
    if (!lock->tryLock(0))
        return; // its program is running
    if (!filetree::removeTree(path))
        TRACE(QStringLiteral("cannot remove the undo folder ") + name);
    lock->unlock();
}

} // namespace

void InitUndoFolder()
{
    if (!gPrefFolderExists()) {
        // Without a preference folder there is no undo folder either: a folder of an earlier
        // call went with it.
        processFolder() = ProcessFolder{};
        return;
    }
    const QString undo = gPrefFolderPath() + QStringLiteral("/undo");
    // A link (or anything else) in the folder's place is replaced by a real folder; what it
    // points at is not touched.
    if (const filetree::Kind kind = filetree::kindOf(undo); kind != filetree::Kind::Folder && kind != filetree::Kind::Missing)
        filetree::removeTree(undo);
    if (!QDir().mkpath(undo) || filetree::kindOf(undo) != filetree::Kind::Folder) {
        TRACE(QStringLiteral("cannot create the undo folder"));
        return;
    }
    ProcessFolder &own = processFolder();
    const QStringList names = QDir(undo).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!own.path.isEmpty() && QString(undo + QLatin1Char('/') + name).startsWith(own.path))
            continue;
        removeIfAbandoned(undo, name);
    }
    if (!own.path.isEmpty()) {
        // Called again in the same run: start this program's folder afresh.
        filetree::removeTree(own.path);
        QDir().mkpath(own.path);
        return;
    }
    const QString path = undo + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid())
                         + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
    auto lock = makeLock(path);
    if (!lock->tryLock(0) || !QDir().mkpath(path)) {
        TRACE(QStringLiteral("cannot make this program's undo folder"));
        return;
    }
    own.path = path;
    own.lock = std::move(lock);
}

QString gUndoProcessFolder()
{
    return processFolder().path;
}

} // namespace pinloft
