#pragma once
// A record of what the durable writers ask of the disk: a file's data flushed, a folder's
// entries flushed, a name moved. Tests read the order of the steps (a folder must be flushed
// after the rename that puts it in place); benchmarks count flushes.
// Nothing is recorded while no log lives, and that costs one atomic load per step.
#include <QString>

#include <vector>

namespace pinloft::durable {

enum class DiskStep : quint8 { FileFlush, FolderFlush, Rename };

struct DiskEvent {
    DiskStep step;
    QString path; // the file or folder; for a rename, the new name
};

// Records every step of every thread while it lives. One log at a time.
class DiskLog
{
public:
    DiskLog();
    ~DiskLog();
    DiskLog(const DiskLog &) = delete;
    DiskLog &operator=(const DiskLog &) = delete;

    std::vector<DiskEvent> events() const;
    int count(DiskStep step) const;
};

// Adds a step to the living log, if any.
void noteStep(DiskStep step, const QString &path);

} // namespace pinloft::durable
