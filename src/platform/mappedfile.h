#pragma once
// A plain file's bytes mapped into memory instead of copied: the pages are the page cache's
// own, so none is cleared or copied, and pages no longer looked at can be let go while the
// rest is read. A file that another program shortens while it is mapped, or a device that
// fails, would end the process with SIGBUS at the first look at a page it cannot give: a
// handler of this file puts a page of zeros in place of such a page and marks the mapping as
// cut, so that the reader goes on over bytes that are merely wrong, and its caller, seeing
// the mark, reads the file afresh instead of trusting what it read. A file rewritten in place
// meanwhile is told by its size and modification time.
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <ctime>

namespace pinloft {

class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // Maps the plain file at path, of at most maxBytes (as regularfile::open takes it). False
    // when it cannot be mapped for any reason (missing, no plain file, empty, too large, no
    // room among the guarded mappings): the caller then reads it, which tells why.
    bool map(const QString &path, qint64 maxBytes);

    // The file's bytes as they were when mapped; empty when nothing is mapped.
    QByteArrayView bytes() const { return {m_data, m_size}; }
    // False once the file changed while mapped: a page could not be given (the file was
    // shortened or its device failed; the page then reads as zeros), or its size or
    // modification time is no longer what it was.
    bool unchanged() const;
    // Lets the pages that lie wholly inside [from, to) go; looked at again, they are read
    // from the page cache anew.
    void letGo(qsizetype from, qsizetype to);

private:
    void unmap();

    QFile m_file;
    uchar *m_data = nullptr;
    qsizetype m_size = 0;
    struct timespec m_modified {};
    int m_guard = -1; // the slot of the mapping among the guarded ones
};

} // namespace pinloft
