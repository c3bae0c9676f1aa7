#include "platform/largepages.h"
#include "platform/memoryreuse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

namespace pinloft {
namespace {

// A fresh thread's heap starts just past its own header, far from a 2 MB boundary: the
// blocks made under a LargePageHeap start on the boundary instead, and the stretch set aside
// before it serves blocks again once the object is gone.
TEST(LargePageHeap, BlocksStartOnALargePageAndTheStretchBeforeItIsGivenBack)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the C library's own heap only";
#endif
    // A process of its own: the setting is the whole program's, and a thread there gets a
    // heap no earlier thread has used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            keepFreedMemoryForReuse();
            int failures = 0;
            std::thread([&failures] {
                std::uintptr_t first = 0;
                {
                    const LargePageHeap heap(8 << 20);
                    void *block = std::malloc(4096);
                    first = reinterpret_cast<std::uintptr_t>(block);
                    failures += first % kLargePage != 0;
                    std::free(block);
                }
                void *again = std::malloc(4096);
                failures += reinterpret_cast<std::uintptr_t>(again) >= first;
                std::free(again);
            }).join();
            std::_Exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace pinloft
