// Large pages for the engine's large matrices.
#pragma once

#include <cstddef>

namespace tavri {

// From this size on a block is worth large pages.
inline constexpr size_t kLargePageBlock = size_t{8} << 20;

// Asks the system to back the whole 2 MB pages inside the fresh, untouched block [p, p + bytes)
// with large pages, when it is at least kLargePageBlock: its first touch (by the workers that fill
// it) then takes one fault per 2 MB instead of one per 4 KB. A refusal changes only the speed.
void AdviseLargePages(void* p, size_t bytes) noexcept;

}  // namespace tavri
