// A module loaded at run time, with a thread-local block of its own larger than the sanitizer
// allocator's largest size class: the block gets a mapping of its own, which with 16-byte redzones
// starts 16 bytes into a page. That is where GCC 12's runtime takes a block for one of a glibc
// before 2.25 and reads its bounds from the 16 bytes before it, the allocator's own header.
#include <cstdlib>

namespace {

struct Block {
  // With `hold`, the only pointer to a heap block: the leak check must find it here.
  void* held;
  char room[256 * 1024];
};

// The fixture's point is a thread-local block of a loaded module.
thread_local Block block;

}  // namespace

extern "C" char* TouchDynamicTls(bool hold) {
  if (hold && block.held == nullptr) block.held = std::malloc(64);
  block.room[0] = 1;
  return reinterpret_cast<char*>(&block);
}
