#pragma once
// The fresh files of durable::Writer ("." + name + ".new-" + a short random tag) that a
// program ended in the middle of a write left beside their targets. A fresh file never takes
// its target's name once its writer is gone, so it is only litter.
#include <QString>

namespace pinloft::durable {

// Removes the writers' fresh files directly in the folder, except those that a running program
// still has open for writing. Answers how many went.
int removeWriteLeftovers(const QString &folder);

} // namespace pinloft::durable
