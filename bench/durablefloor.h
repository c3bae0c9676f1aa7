#pragma once
// The floor that durable saves and exports are measured against: the same files written with
// no flush at all, then made durable by one syncfs() on the same disk.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pinloft::bench {

using Files = std::vector<std::pair<QString, QByteArray>>; // relative path, bytes

inline Files filesUnder(const QString &folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.emplace_back(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// The floor: the same files written with no flush at all, then one pass of the file system.
inline void writeThenSyncfs(const QString &folder, const Files &files)
{
    const QDir dir(folder);
    for (const auto &[relative, bytes] : files) {
        dir.mkpath(QFileInfo(relative).path());
        QFile f(dir.filePath(relative));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
}

inline void runFloor(benchmark::State &state, const Files &files)
{
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        const QString folder = dir.filePath(QString::number(++round));
        writeThenSyncfs(folder, files);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["files"] = double(files.size());
}

} // namespace pinloft::bench
