#pragma once
// How freed memory goes back to the system.

#include <cstddef>

namespace pinloft {

// Keeps freed memory in the program for the next document, however large the blocks: by
// default the C library maps every block from 32 MB up (the records of a 100,000-card
// document take 40 MB) on its own and unmaps it when freed, so each open paid again for
// mapping and clearing those pages, where smaller documents reuse what the last one left.
// Free memory at the heap's end stays with the program while it is under 64 MB; once more is
// free there, the C library gives all of it back but a small pad. Called first thing in main,
// before any thread starts.
void keepFreedMemoryForReuse();

// Backs the next bytes of this thread's heap with large pages, for a caller about to make
// many small blocks (a large document's texts): each 2 MB is then one page fault instead of
// 512. Only with the setting above, which keeps the heap's end; otherwise nothing comes of it.
//
// A heap's free end seldom lies on a 2 MB boundary, and the untouched memory before the
// boundary would still come in 4 KB pages, each a fault of its own (a fresh process's or
// thread's heap: up to 512 of them). While this object lives, that stretch is set aside
// unused, so that the blocks made meanwhile start on a large page; it goes back to the heap
// when the object is destroyed. A stretch already in use is memory to take first, and stays.
class LargePageHeap
{
public:
    explicit LargePageHeap(std::size_t bytes);
    ~LargePageHeap();
    LargePageHeap(const LargePageHeap &) = delete;
    LargePageHeap &operator=(const LargePageHeap &) = delete;

private:
    void *m_skipped = nullptr;
};

} // namespace pinloft
