/*
 * Keeps one process-wide list of disk steps, which a DiskLog clears and switches on for its
 * lifetime. The mutex guards the list; the atomic flag lets noteStep return without locking while
 * no log lives.
 */
#include "platform/disklog.h"

#include <QMutex>

#include <algorithm>
#include <atomic>

namespace pinloft::durable {

namespace {

std::atomic<bool> recording{false};
QMutex lock;
std::vector<DiskEvent> recorded;

} // namespace

DiskLog::DiskLog()
{
    const QMutexLocker locker(&lock);
    Q_ASSERT(!recording.load());
    recorded.clear();
    recording.store(true);
}

DiskLog::~DiskLog()
{
    const QMutexLocker locker(&lock);
    recording.store(false);
    recorded.clear();
}

std::vector<DiskEvent> DiskLog::events() const
{
    const QMutexLocker locker(&lock);
    return recorded;
}

int DiskLog::count(DiskStep step) const
{
    const QMutexLocker locker(&lock);
    return int(std::count_if(recorded.begin(), recorded.end(), [step](const DiskEvent &e) { return e.step == step; }));
}

void noteStep(DiskStep step, const QString &path)
{
    if (!recording.load(std::memory_order_relaxed))
        return;
    const QMutexLocker locker(&lock);
    // Asked again under the lock: the log may have ended since the first look, and its destructor
    // has then already cleared the list.
    if (recording.load())
        recorded.push_back({step, path});
}

} // namespace pinloft::durable
