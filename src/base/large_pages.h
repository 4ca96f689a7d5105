// Large pages for the engine's large matrices, and their pages made ready ahead of use.
#pragma once

#include <cstddef>

namespace tavri {

// From this size on a block is worth large pages.
inline constexpr size_t kLargePageBlock = size_t{8} << 20;

// Asks the system to back the whole 2 MB pages inside the fresh, untouched block [p, p + bytes)
// with large pages, when it is at least kLargePageBlock: its first touch (by the workers that fill
// it) then takes one fault per 2 MB instead of one per 4 KB. A refusal changes only the speed.
void AdviseLargePages(void* p, size_t bytes) noexcept;

// Has a background thread fault in the pages of [p, p + bytes), when it is at least
// kLargePageBlock, so that the first calculation after an open does not pay for them. The system
// maps each page as a write would, without writing: the contents stay as they are, whatever
// other threads do with the block meanwhile, and a block freed before its turn costs nothing but
// the refused request. Requests run one after another, in the order given; a system without the
// request changes only the speed.
void PrefaultInBackground(void* p, size_t bytes) noexcept;

// Returns once every request given so far has run (for tests and benchmarks).
void WaitForPrefaults() noexcept;

}  // namespace tavri
