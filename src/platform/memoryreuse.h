#pragma once
// How freed memory goes back to the system.

namespace pinloft {

// Keeps freed memory in the program for the next document, however large the blocks: by
// default the C library maps every block from 32 MB up (the records of a 100,000-card
// document take 40 MB) on its own and unmaps it when freed, so each open paid again for
// mapping and clearing those pages, where smaller documents reuse what the last one left.
// Up to 64 MB of free memory at the heap's end stays with the program. Called first thing in
// main, before any thread starts.
void keepFreedMemoryForReuse();

} // namespace pinloft
