#include "document/undofolder.h"

#include "common/preffolder.h"
#include "common/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <memory>

namespace pinloft {

namespace {

constexpr char kLockSuffix[] = ".lock";

struct ProcessFolder {
    QString path;
    std::unique_ptr<QLockFile> lock; // held for the whole run
};

ProcessFolder &processFolder()
{
    static ProcessFolder folder;
    return folder;
}

std::unique_ptr<QLockFile> makeLock(const QString &folderPath)
{
    auto lock = std::make_unique<QLockFile>(folderPath + QLatin1String(kLockSuffix));
    lock->setStaleLockTime(0); // stale only when its program is gone, however old it is
    return lock;
}

// Removes the entry when no running program holds its lock.
void removeIfAbandoned(const QFileInfo &entry)
{
    const QString name = entry.fileName();
    if (name.endsWith(QLatin1String(kLockSuffix))) {
        // A lock file whose folder is gone: take it and drop it.
        const QString folder = entry.absoluteFilePath().chopped(int(qstrlen(kLockSuffix)));
        if (!QFileInfo::exists(folder)) {
            auto lock = makeLock(folder);
            if (lock->tryLock(0))
                lock->unlock();
        }
        return;
    }
    if (!entry.isDir() || entry.isSymLink()) {
        QFile::remove(entry.absoluteFilePath());
        return;
    }
    auto lock = makeLock(entry.absoluteFilePath());
    if (!lock->tryLock(0))
        return; // its program is running
    if (!QDir(entry.absoluteFilePath()).removeRecursively())
        TRACE(QStringLiteral("cannot remove the undo folder ") + name);
    lock->unlock();
}

} // namespace

void InitUndoFolder()
{
    if (!gPrefFolderExists())
        return;
    const QString undo = gPrefFolderPath() + QStringLiteral("/undo");
    if (!QDir().mkpath(undo)) {
        TRACE(QStringLiteral("cannot create the undo folder"));
        return;
    }
    ProcessFolder &own = processFolder();
    const QFileInfoList entries =
        QDir(undo).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!own.path.isEmpty() && entry.absoluteFilePath().startsWith(own.path))
            continue;
        removeIfAbandoned(entry);
    }
    if (!own.path.isEmpty()) {
        // Called again in the same run: start this program's folder afresh.
        QDir(own.path).removeRecursively();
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
