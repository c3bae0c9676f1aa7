#pragma once
// The floor that durable saves and exports are measured against: the same files written with
// no flush at all, then each made durable once.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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

// The floor: the same files written with no flush at all, then each flushed once and each
// folder once: no more than any writer must wait for to have them on the disk.
inline void writeThenFlush(const QString &folder, const Files &files)
{
    const QDir dir(folder);
    std::vector<int> written;
    QSet<QString> folders{folder};
    for (const auto &[relative, bytes] : files) {
        dir.mkpath(QFileInfo(relative).path());
        const QString path = dir.filePath(relative);
        folders.insert(QFileInfo(path).absolutePath());
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            std::abort();
        written.push_back(fd);
    }
    for (const int fd : written) {
        ::fdatasync(fd);
        ::close(fd);
    }
    for (const QString &path : folders) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
}

inline void runFloor(benchmark::State &state, const Files &files)
{
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        const QString folder = dir.filePath(QString::number(++round));
        writeThenFlush(folder, files);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["files"] = double(files.size());
}

} // namespace pinloft::bench
