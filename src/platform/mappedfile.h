#pragma once
// A plain file's bytes mapped into memory instead of read into a copy: a large document is
// then read straight from the page cache, without clearing fresh pages for a copy and copying
// into them.
//
// A mapping has one hazard that a copy has not: when another program shortens the file, the
// pages beyond its new end vanish and touching them raises SIGBUS, and the part of its last
// page beyond the end reads as zeros. While a MappedFile lives, such a fault inside its bytes
// is answered with zero-filled pages in their place and the file is marked faulted(): readers
// carry on without a crash, and whoever made something of the bytes asks shortened() after the
// last read and throws it away. Faults anywhere else go to the handler that was there before.
#include "platform/regularfile.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

namespace pinloft {

class MappedFile
{
public:
    struct Opened {
        regularfile::Status status = regularfile::Status::Missing;
        int code = 0; // the system's error number of a failure, when there is one
        std::shared_ptr<const MappedFile> file;

        bool ok() const { return status == regularfile::Status::Ok; }
        // What regularfile::describe says of the failure.
        regularfile::Result asReadResult() const { return {status, QByteArray(), code}; }
    };

    // The plain file at path (opened through regularfile::open: never a FIFO or device) of at
    // most maxBytes. When the mapping cannot be made or guarded, the file is read into memory
    // instead; its bytes() are the same.
    static Opened open(const QString &path, qint64 maxBytes);

    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // The file's bytes as they were when it was opened; they do not own their memory and stay
    // valid while this object lives.
    const QByteArray &bytes() const { return m_bytes; }
    // Whether the file was shortened while mapped, so that some of bytes() read as zeros: a
    // look at the file's size, made once the reading is done.
    bool shortened() const;
    // Whether a read met a vanished page already; cheap enough to ask on every step.
    bool faulted() const;
    // Lets the whole pages of bytes() in [begin, end) leave this process's memory, for a
    // reader that has passed them: they stay readable and come back from the page cache when
    // read again. Nothing for a copy.
    void release(qsizetype begin, qsizetype end) const;

private:
    MappedFile() = default;

    QByteArray m_bytes;
    void *m_map = nullptr;
    size_t m_mapSize = 0;
    int m_guard = -1; // the slot of the fault handler's table, -1 for a copy
    int m_fd = -1;    // the mapped file, for its size
};

} // namespace pinloft
