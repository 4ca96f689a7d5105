// Loads tavri_dynamic_tls_module (the first argument) and uses its thread-local block on the main
// thread, which the leak check at exit still finds alive. The second argument: "block" wants the
// block 16 bytes into its page (ASAN_OPTIONS max_redzone=16); "held" keeps a heap block only in
// the thread-local block; "leak" does so and also drops a heap block.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Out of line, so that no register of main's still holds the block at exit.
__attribute__((noinline)) void DropABlock() {
  void* dropped = std::malloc(48);
  // Kept as if used, so that the compiler does not take the allocation away.
  asm volatile("" : : "r"(dropped) : "memory");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 2 ? argv[2] : "";
  if (mode != "block" && mode != "held" && mode != "leak") {
    std::fprintf(stderr, "usage: %s MODULE block|held|leak\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto touch = reinterpret_cast<char* (*)(bool)>(dlsym(module, "TouchDynamicTls"));
  if (touch == nullptr) {
    std::fprintf(stderr, "%s has no TouchDynamicTls\n", argv[1]);
    return 2;
  }
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(touch(mode != "block")) % 4096;
  // Anywhere else the runtime makes no guess, and the run would show nothing.
  if (mode == "block" && offset != 16) {
    std::fprintf(stderr, "the thread-local block starts %ju bytes into its page, not 16\n",
                 static_cast<std::uintmax_t>(offset));
    return 2;
  }
  if (mode == "leak") DropABlock();
  return 0;
}
