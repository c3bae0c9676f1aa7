/*
 * Turns a recorded list of disk steps into positions, so a test shows that one step came before
 * another by comparing two indexes.
 */
#pragma once
// The steps a durable::DiskLog recorded, for tests of their order.
#include "platform/disklog.h"

#include <algorithm>
#include <vector>

namespace pinloft::test {

struct StepOrder {
    std::vector<durable::DiskEvent> events;

    int first(durable::DiskStep step, const QString &path = {}) const { return find(step, path, true); }
    int last(durable::DiskStep step, const QString &path = {}) const { return find(step, path, false); }
    int count(durable::DiskStep step) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const auto &e) { return e.step == step; }));
    }

private:
    // An empty path matches any path. With matches at 1 and 4, first() gives 1 and last() gives 4.
    // No match gives -1, which sorts before each real index, so check for it too.
    int find(durable::DiskStep step, const QString &path, bool first) const
    {
        int found = -1;
        for (int i = 0; i < int(events.size()); ++i) {
            if (events[size_t(i)].step == step && (path.isEmpty() || events[size_t(i)].path == path)) {
                found = i;
                if (first)
                    break;
            }
        }
        return found;
    }
};

} // namespace pinloft::test
