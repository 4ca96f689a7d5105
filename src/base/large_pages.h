// Large pages for the engine's large matrices, and their pages made ready ahead of use.
#pragma once

#include <cstddef>
#include <future>
#include <vector>

namespace tavri {

// From this size on a block is worth large pages.
inline constexpr size_t kLargePageBlock = size_t{8} << 20;

// Asks the system to back the fresh, untouched block [p, p + bytes) with large pages, when it is
// at least kLargePageBlock: its first touch (by the workers that fill it) then takes one fault per
// 2 MB instead of one per 4 KB. The advice covers the pages holding the block's ends as well, so
// that a 2 MB page shared with a neighbouring block can be large too. A refusal changes only the
// speed.
void AdviseLargePages(void* p, size_t bytes) noexcept;

struct PageBlock {
  void* p = nullptr;
  size_t bytes = 0;
};

// Has a thread of its own fault in the pages of each block of at least kLargePageBlock, one block
// after another, so that the first calculation after an open does not pay for them. The system
// maps each page as a write would, without writing: the contents stay as they are, whatever other
// threads do with the blocks meanwhile, and a block freed before its turn costs nothing but the
// refused request. Then whatever came in small pages for want of free large ones is collapsed
// into large pages, the contents kept, as the system's own background collapse would do later. A
// system without these requests changes only the speed. The future is ready
// when the thread is done (for tests and benchmarks; the program need not keep it).
std::future<void> PrefaultInBackground(std::vector<PageBlock> blocks) noexcept;

}  // namespace tavri
