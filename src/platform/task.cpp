#include "platform/task.h"

namespace pinloft {

QThreadPool *longTaskPool()
{
    // Never destroyed, as that waits for its tasks: a search held by a slow disk does not hold
    // the program's end. What must end first (an export) is waited for by its owner.
    static QThreadPool *const pool = new QThreadPool;
    return pool;
}

QThreadPool *oneAtATimePool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return pool;
}

} // namespace pinloft
