#include "base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace tavri {
namespace {

TEST(WorkerPool, RunsEveryTaskExactlyOnce) {
  WorkerPool pool(4);
  for (size_t count : {size_t{1}, size_t{3}, size_t{1000}}) {
    std::vector<std::atomic<int>> runs(count);
    pool.Run(count, [&](size_t i) { runs[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << count << " " << i;
  }
}

TEST(WorkerPool, ManyShortRunsInARow) {
  WorkerPool pool(3);
  std::atomic<long> sum = 0;
  for (int run = 0; run < 2000; ++run) pool.Run(5, [&](size_t i) { sum += static_cast<long>(i); });
  EXPECT_EQ(sum.load(), 2000 * 10);
}

TEST(WorkerPool, TasksRunSideBySide) {
  WorkerPool pool(2);
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0;
  bool together = true;
  // Each of the two tasks waits for the other: only two threads at once can finish.
  pool.Run(2, [&](size_t) {
    std::unique_lock<std::mutex> lock(m);
    ++arrived;
    cv.notify_all();
    if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return arrived == 2; })) together = false;
  });
  EXPECT_TRUE(together);
}

TEST(WorkerPool, OneWorkerIsTheCallingThread) {
  WorkerPool pool(1);
  EXPECT_EQ(pool.Workers(), 1u);
  std::vector<std::thread::id> ids;
  pool.Run(10, [&](size_t) { ids.push_back(std::this_thread::get_id()); });
  for (auto id : ids) EXPECT_EQ(id, std::this_thread::get_id());
  pool.SetWorkers(0);
  EXPECT_EQ(pool.Workers(), WorkerPool::MachineCores());
}

TEST(WorkerPool, ATaskErrorReachesTheCallerAndThePoolGoesOn) {
  WorkerPool pool(4);
  std::atomic<int> ran = 0;
  EXPECT_THROW(pool.Run(100,
                        [&](size_t i) {
                          ++ran;
                          if (i == 7) throw std::runtime_error("task 7");
                        }),
               std::runtime_error);
  EXPECT_LE(ran.load(), 100);
  std::atomic<int> after = 0;
  pool.Run(50, [&](size_t) { ++after; });
  EXPECT_EQ(after.load(), 50);
}

}  // namespace
}  // namespace tavri
