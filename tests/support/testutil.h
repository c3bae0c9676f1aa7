#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace pinloft::test {

// Writes bytes to a file, creating its folder; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString &path);
// Path of a file under tests/fixtures.
QString fixturePath(const QString &name);

// The seed of a test's random moments, printed so that a failure can be replayed: a fresh
// one each run, or the one PINLOFT_TEST_SEED names.
quint32 randomSeed();

// Makes a FIFO (named pipe) at the path.
bool makeFifo(const QString &path);

// Whether the call ends within the time. A call that hangs (a FIFO opened for reading) is
// left behind on its own thread, so the test fails instead of hanging.
bool endsWithin(std::chrono::milliseconds limit, std::function<void()> call);

// A small file system of its own (tmpfs) for the test's life, so that a full disk can be
// made on demand. Mounting needs the administrator: mounted() tells whether it worked, and
// why() why not.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Fills the disk up to the last byte with a file named "filler"; false when it is not full.
    bool fill();
    // Removes the filler again.
    void makeRoom();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace pinloft::test
