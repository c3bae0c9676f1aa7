#include "common/bundlefile.h"

#include "common/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinloft {

namespace {

// The package's own name without its extension.
QString bodyName(const QString &package)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(package), body, extension);
    return body;
}

// The data file under one of the package's own names: "DataFork", or the package's name
// without its extension.
std::optional<QString> namedDataFile(const QString &item, const QString &body)
{
    const QDir dir(item);
    for (const QString &name : {QString::fromLatin1(kDataForkName), body}) {
        const QString child = dir.filePath(name);
        if (!name.isEmpty() && QFileInfo::exists(child))
            return child;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> gBundleGetFile(const QString &item)
{
    return gBundleGetFile(item, bodyName(item));
}

std::optional<QString> gBundleGetFile(const QString &item, const QString &body)
{
    if (auto named = namedDataFile(item, body))
        return named;
    const QFileInfo info(item);
    if (!info.isDir())
        return item;
    const QFileInfoList entries = QDir(item).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (!entry.fileName().startsWith(u'.'))
            return entry.filePath();
    return std::nullopt;
}

std::optional<QString> gBundlePutFile(const QString &package)
{
    if (!QFileInfo(package).isDir())
        return std::nullopt;
    const QString dataFork = QDir(package).filePath(kDataForkName);
    const std::optional<QString> found = namedDataFile(package, bodyName(package));
    // QFile::rename never replaces an existing "DataFork".
    if (found && *found != dataFork)
        QFile::rename(*found, dataFork);
    return dataFork;
}

} // namespace pinloft
