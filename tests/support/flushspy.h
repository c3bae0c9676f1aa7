#pragma once
// Stands in, for the whole test program, for the system calls that make data durable
// (fdatasync, fsync) and that move names (rename, renameat, renameat2): each is recorded in
// order, with the path of what it acted on, and then made as usual. A flush can be made to
// fail once, as a disk that refuses a write-back would. The program's own libraries are
// static, so their calls bind to these definitions; with no spy alive they only pass on.
#include <QString>

#include <vector>

namespace pinloft::test {

struct DiskCall {
    enum Kind { DataFlush, Flush, Rename };
    Kind kind;
    QString path; // the file or folder flushed, or the name moved
    QString to;   // a rename's new name
    bool failed = false;
};

class FlushSpy
{
public:
    FlushSpy();
    ~FlushSpy();
    FlushSpy(const FlushSpy &) = delete;
    FlushSpy &operator=(const FlushSpy &) = delete;

    std::vector<DiskCall> calls() const;
    // The next flush of the kind (DataFlush or Flush) of a path that contains part fails
    // with EIO, once.
    void failOnce(const QString &part, DiskCall::Kind kind);

    // Where the calls of the given kind for a path ending in end are in calls(): the first
    // one, or -1.
    static int first(const std::vector<DiskCall> &calls, DiskCall::Kind kind, const QString &end);
    static int last(const std::vector<DiskCall> &calls, DiskCall::Kind kind, const QString &end);
};

} // namespace pinloft::test
