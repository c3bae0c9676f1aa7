/*
 * Sets up the conditions tests need from the system: files with known bytes, named pipes, a time
 * limit on calls that may block, and a disk that can be filled. Check mounted() before calling
 * fill() on a SmallDisk: without the mount its path is a plain temporary folder, and the filler
 * would eat the real disk.
 */
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pinloft::test {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(PINLOFT_FIXTURES "/") + name;
}

quint32 randomSeed()
{
    // Decides instead of the value, so a seed of 0 is honoured; an unset or unreadable variable
    // draws a fresh one.
    bool given = false;
    const quint32 seed = qEnvironmentVariable("PINLOFT_TEST_SEED").toUInt(&given);
    const quint32 used = given ? seed : QRandomGenerator::system()->generate();
    std::printf("random seed %u (PINLOFT_TEST_SEED=%u replays it)\n", used, used);
    // Flushed now so that the seed is seen even if the test crashes.
    std::fflush(stdout);
    return used;
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool endsWithin(std::chrono::milliseconds limit, std::function<void()> call)
{
    // Shared with the detached thread, which may finish after this function has returned. What the
    // call captures by reference must live that long too.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([done, call = std::move(call)] {
        call();
        done->set_value();
    }).detach();
    return ended.wait_for(limit) == std::future_status::ready;
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("mounting a small file system needs the administrator");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_why = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while a file on it is open. It has to come before m_dir is destroyed,
    // which removes the folder underneath.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    int code = 0;
    // A short write counts as progress; only an error ends the loop, and code keeps it from being
    // lost in the byte loop below.
    while (true) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0) {
            code = errno;
            break;
        }
    }
    // The last partial block: byte by byte.
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
    return code == ENOSPC;
}

void SmallDisk::makeRoom()
{
    QFile::remove(filePath(QStringLiteral("filler")));
}

} // namespace pinloft::test
