#pragma once
// A hint for large buffers that are filled right after allocation: backing them with large
// pages spares the kernel one page fault per 4 KB, which dominates filling them otherwise.
// Large pages come from free 2 MB blocks, which the host of a virtual machine may have taken
// back (free page reporting); filling such a page costs several times a warm one. The first
// memory a task takes is better left to small pages, which come from what the system keeps at
// hand; memory taken once as much was freed gains either way.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace pinloft {

// The size of a large page.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Asks for large pages over the whole 2 MB blocks inside [data, data + bytes). Buffers too
// small to hold such a block, and systems without the facility, are left as they are.
void adviseLargePages(void *data, std::size_t bytes);

// Gives the whole pages inside [data, data + bytes) back to the system, for room a buffer took
// and will not use: a large page that was only partly filled is split, and the pages never
// written are let go. They read as zeros if touched again.
void releasePages(void *data, std::size_t bytes);

// The same for several buffers about to be freed, shared between a few threads: the kernel
// takes about a millisecond for every 6 MB handed back, which on one thread held up a large
// load for several milliseconds. Buffers too small to share are left as they are.
struct PageRange {
    void *data = nullptr;
    std::size_t bytes = 0;
};
void releasePagesTogether(const std::vector<PageRange> &ranges);

// Buffers from this size on get the advice. Smaller ones mostly reuse memory that the
// allocator has touched before, where advice would only cost a system call.
constexpr std::size_t kLargeBuffer = std::size_t(16) << 20;

// Makes room for extra more elements, at least doubling the capacity, and advises the fresh
// storage of a large vector, which is mostly memory not touched before. The check is inline,
// the growing not: writers call this once per object they add.
template<class T>
[[gnu::noinline]] void growLarge(std::vector<T> &v, std::size_t needed)
{
    v.reserve(std::max({needed, 2 * v.capacity(), std::size_t(64)}));
    if (v.capacity() * sizeof(T) >= kLargeBuffer)
        adviseLargePages(v.data(), v.capacity() * sizeof(T));
}

template<class T>
inline void reserveLarge(std::vector<T> &v, std::size_t extra)
{
    const std::size_t needed = v.size() + extra;
    if (needed > v.capacity()) [[unlikely]]
        growLarge(v, needed);
}

} // namespace pinloft
