#include "base/large_pages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tavri {

namespace {

constexpr uintptr_t kLarge = uintptr_t{2} << 20;
constexpr uintptr_t kPage = 4096;

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
// One thread for all requests, started with the first; it stops at the program's end, between
// two 2 MB steps.
class Prefaulter {
 public:
  void Add(uintptr_t first, uintptr_t last) {
    {
      std::lock_guard lock(mu_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      work_.push_back({first, last});
      ++given_;
    }
    cv_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mu_);
    done_cv_.wait(lock, [&] { return done_ == given_; });
  }

  ~Prefaulter() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mu_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || !work_.empty(); });
      if (stop_) return;
      const auto [first, last] = work_.front();
      work_.pop_front();
      lock.unlock();
      for (uintptr_t a = first; a < last && !stop_.load(std::memory_order_relaxed); a += kLarge) {
        const uintptr_t b = a + kLarge < last ? a + kLarge : last;
        // Refused for memory freed meanwhile or by a system without the request: only speed lost.
        if (madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE) != 0) break;
      }
      lock.lock();
      ++done_;
      done_cv_.notify_all();
    }
  }

  std::mutex mu_;
  std::condition_variable cv_, done_cv_;
  std::deque<std::pair<uintptr_t, uintptr_t>> work_;
  std::atomic<bool> stop_{false};
  uint64_t given_ = 0, done_ = 0;
  std::thread thread_;
};

Prefaulter& ThePrefaulter() {
  static Prefaulter p;
  return p;
}
#endif

}  // namespace

void AdviseLargePages(void* p, size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (p == nullptr || bytes < kLargePageBlock) return;
  const auto begin = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t last = (begin + bytes) & ~(kLarge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void PrefaultInBackground(void* p, size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  if (p == nullptr || bytes < kLargePageBlock) return;
  const auto begin = reinterpret_cast<uintptr_t>(p);
  // Whole pages only: the bytes either side of the block may belong to others.
  const uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
  const uintptr_t last = (begin + bytes) & ~(kPage - 1);
  if (last <= first) return;
  try {
    ThePrefaulter().Add(first, last);
  } catch (...) {
    // No thread or no memory for the request: the pages come in on first use instead.
  }
#else
  (void)p;
  (void)bytes;
#endif
}

void WaitForPrefaults() noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  ThePrefaulter().Wait();
#endif
}

}  // namespace tavri
