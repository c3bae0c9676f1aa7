#include "platform/memoryreuse.h"
#include "platform/largepages.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on the C library that has the settings below

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pinloft {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

#if defined(__GLIBC__)

namespace {

// Whether the page at address holds memory already (then it costs no fault to use).
bool inMemory(std::uintptr_t address)
{
    static const std::uintptr_t pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char state = 0;
    void *page = reinterpret_cast<void *>(address & ~(pageSize - 1));
    return mincore(page, 1, &state) != 0 || (state & 1) != 0;
}

} // namespace

LargePageHeap::LargePageHeap(std::size_t bytes)
{
    // Freed at once, the block joins the heap's free end, where the next blocks are cut from;
    // the advice stays with its pages.
    void *block = std::malloc(bytes);
    if (!block)
        return;
    adviseLargePages(block, bytes);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t gap = ((start + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1)) - start;
    std::free(block);
    if (gap < 2 * sizeof(std::size_t) || gap >= bytes || inMemory(start + gap - 1))
        return;
    // The C library keeps one word of its own before each block: a block one word shorter
    // than the gap leaves the next one starting at the boundary. Only where the block came
    // from does it lie before the boundary.
    m_skipped = std::malloc(gap - sizeof(std::size_t));
    if (m_skipped != block) {
        std::free(m_skipped);
        m_skipped = nullptr;
    }
}

LargePageHeap::~LargePageHeap()
{
    std::free(m_skipped);
}

#else

LargePageHeap::LargePageHeap(std::size_t) {}
LargePageHeap::~LargePageHeap() = default;

#endif

} // namespace pinloft
