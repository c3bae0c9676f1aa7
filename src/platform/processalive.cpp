/*
 * Probes a process number with signal 0, which checks for a target without delivering anything.
 */
#include "platform/processalive.h"

#include <cerrno>
#include <limits>
#include <signal.h>

namespace pinloft::process {

bool runs(qint64 pid)
{
    // kill takes zero and negative numbers as process groups, not single processes.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace pinloft::process
