#include "platform/memoryreuse.h"
#include "platform/largepages.h"

#include <cstdlib> // defines __GLIBC__ on the C library that has the settings below

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pinloft {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void prepareHeapForSmallBlocks(std::size_t bytes)
{
#if defined(__GLIBC__)
    // Freed at once, the block joins the heap's free end, where the next small blocks are cut
    // from; the advice stays with its pages.
    if (void *block = std::malloc(bytes)) {
        adviseLargePages(block, bytes);
        std::free(block);
    }
#else
    (void)bytes;
#endif
}

} // namespace pinloft
