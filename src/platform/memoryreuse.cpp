#include "platform/memoryreuse.h"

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

} // namespace pinloft
