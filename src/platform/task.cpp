#include "platform/task.h"

namespace pinloft {

QThreadPool *longTaskPool()
{
    static QThreadPool pool;
    return &pool;
}

} // namespace pinloft
