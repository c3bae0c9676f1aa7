#pragma once
// A lock on a file that the kernel holds for the program (flock): it goes with the program,
// however that ends, so no lock is ever left stale, and taking it writes nothing to the disk
// (QLockFile writes its holder into the file and waits for the disk). The holder removes the
// file when it lets go; a taker that locked the file just removed tries again on the new one.
// QLockFile takes the same kernel lock, so programs using either exclude each other.
#include <QByteArray>
#include <QString>

namespace pinloft {

class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, waiting up to timeoutMs while another holds it. False when it stays
    // held or the file cannot be opened.
    bool tryLock(int timeoutMs = 0);
    // Removes the file and lets go; nothing when the lock is not held.
    void unlock();

private:
    QByteArray m_path;
    int m_fd = -1;
};

} // namespace pinloft
