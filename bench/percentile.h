#pragma once
// The share p (0 to 1) of a benchmark's per-event times at or below the result: 0.5 the median,
// 1 the worst.
#include <algorithm>
#include <vector>

namespace pinloft {

inline double percentile(std::vector<double> times, double p)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, size_t(p * double(times.size())))];
}

} // namespace pinloft
