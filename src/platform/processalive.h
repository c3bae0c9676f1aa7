#pragma once
// Whether a process of this machine still runs, for leftovers named by the process that made
// them: only a dead process's may be removed.
#include <QtGlobal>

namespace pinloft::process {

// True while a process of that number runs (also one of another user, which may not be
// signalled); false for a number no process can have.
bool runs(qint64 pid);

} // namespace pinloft::process
