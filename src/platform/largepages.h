#pragma once
// A hint for large buffers that are filled right after allocation: backing them with large
// pages spares the kernel one page fault per 4 KB, which dominates filling them otherwise.
#include <cstddef>

namespace pinloft {

// Asks for large pages over the whole 2 MB blocks inside [data, data + bytes). Buffers too
// small to hold such a block, and systems without the facility, are left as they are.
void adviseLargePages(void *data, std::size_t bytes);

} // namespace pinloft
