/*
 * Passes advice about address ranges to the kernel through madvise. Two functions shrink a range
 * to the whole blocks or pages inside it before the call, so bytes outside the given buffer are
 * never affected. The third cuts a list of buffers into equal shares and runs the second on each
 * share in parallel.
 */
#include "platform/largepages.h"

#include "platform/parallel.h"

#include <cstdint>
#include <numeric>

#include <sys/mman.h>
#include <unistd.h>

namespace pinloft {

void adviseLargePages(void *data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kBlock = kLargePage;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down: 4 MB from address 3 MB on gives first = 4 MB and last
    // = 6 MB, one block. A range without a whole block gives last <= first and is skipped.
    const std::uintptr_t first = (start + kBlock - 1) & ~(kBlock - 1);
    const std::uintptr_t last = (start + bytes) & ~(kBlock - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE); // only a hint
#else
    (void)data;
    (void)bytes;
#endif
}

void releasePages(void *data, std::size_t bytes)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + bytes) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED); // only a saving
}

void releasePagesTogether(const std::vector<PageRange> &ranges)
{
    // Each thread takes a share of every range, at least kShare bytes of them all; less is left
    // to the free that follows.
    constexpr std::size_t kShare = std::size_t(4) << 20;
    constexpr unsigned kMaxThreads = 4;
    std::size_t total = 0;
    for (const PageRange &r : ranges)
        total += r.bytes;
    const unsigned n = threadsFor(total, kShare, kMaxThreads);
    if (n < 2)
        return;
    std::vector<unsigned> shares(n);
    std::iota(shares.begin(), shares.end(), 0u);
    inParallel(shares, [&](unsigned share) {
        for (const PageRange &r : ranges) {
            // Dividing first leaves a remainder, which the last share takes: 10 bytes among 4 go
            // as 2, 2, 2 and 4. A page straddling two shares is released by neither.
            const std::size_t from = r.bytes / n * share;
            const std::size_t to = share + 1 == n ? r.bytes : r.bytes / n * (share + 1);
            releasePages(static_cast<char *>(r.data) + from, to - from);
        }
        return true;
    });
}

} // namespace pinloft
