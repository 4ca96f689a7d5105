#include "base/large_pages.h"

#include <cstdint>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tavri {

namespace {

constexpr uintptr_t kLarge = uintptr_t{2} << 20;
constexpr uintptr_t kPage = 4096;
#if defined(__linux__)
// Synchronous collapse into large pages (Linux 6.1); older systems refuse it.
#if defined(MADV_COLLAPSE)
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;
#endif
#endif

}  // namespace

void AdviseLargePages(void* p, size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (p == nullptr || bytes < kLargePageBlock) return;
  // Every page that holds part of the block, not only the whole 2 MB pages inside it: blocks
  // allocated side by side then lie in one advised region, and the 2 MB pages across their
  // boundaries are large too. The advice changes no contents, whoever else the edge pages serve.
  const auto begin = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = begin & ~(kPage - 1);
  const uintptr_t last = (begin + bytes + kPage - 1) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

std::future<void> PrefaultInBackground(std::vector<PageBlock> blocks) noexcept {
  std::promise<void> done;
  std::future<void> out = done.get_future();
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Whole pages only: the bytes either side of a block may belong to others.
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  try {
    for (const PageBlock& b : blocks) {
      if (b.p == nullptr || b.bytes < kLargePageBlock) continue;
      const auto begin = reinterpret_cast<uintptr_t>(b.p);
      const uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
      const uintptr_t last = (begin + b.bytes) & ~(kPage - 1);
      if (last > first) ranges.push_back({first, last});
    }
    if (!ranges.empty()) {
      std::thread([ranges = std::move(ranges), done = std::move(done)]() mutable {
        for (const auto& [first, last] : ranges) {
          // In steps along the 2 MB pages, so that each whole one can be collapsed once present.
          for (uintptr_t a = first; a < last;) {
            const uintptr_t next = (a & ~(kLarge - 1)) + kLarge;
            const uintptr_t b = next < last ? next : last;
            // Refused for memory freed meanwhile: the rest of that block is passed over.
            if (madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE) != 0) break;
            a = b;
          }
        }
        // Where the system had no large page free at the fault, small pages came instead; each
        // costs a fault of its own at its first use, which on some virtual machines is dearer than
        // the copy that collapses them into a large page now. Whole 2 MB pages only; a refusal (no
        // such request, no large page to be had, the memory freed) changes only the speed.
        for (const auto& [first, last] : ranges) {
          const uintptr_t a = (first + kLarge - 1) & ~(kLarge - 1), b = last & ~(kLarge - 1);
          if (b > a) madvise(reinterpret_cast<void*>(a), b - a, kCollapse);
        }
        done.set_value();
      }).detach();
      return out;
    }
  } catch (...) {
    // No thread or no memory for the request: the pages come in on first use instead.
  }
#else
  (void)blocks;
#endif
  try {
    done.set_value();
  } catch (...) {
    // Handed to a thread that could not start: its future reports the broken promise.
  }
  return out;
}

}  // namespace tavri
