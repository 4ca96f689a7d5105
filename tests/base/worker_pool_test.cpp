#include "base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <filesystem>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "support/temp_dir.h"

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

#ifdef __linux__
// Pinned to one CPU, as under taskset, the pool counts one core, not the machine's.
TEST(WorkerPool, CountsTheCoresTheAffinityMaskAllows) {
  cpu_set_t kept;
  ASSERT_EQ(sched_getaffinity(0, sizeof kept, &kept), 0);
  int cpu = 0;
  while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &kept)) ++cpu;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned pinned = WorkerPool::MachineCores();
  const unsigned pinnedPool = WorkerPool(0).Workers();
  ASSERT_EQ(sched_setaffinity(0, sizeof kept, &kept), 0);
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(pinnedPool, 1u);
  EXPECT_LE(WorkerPool::MachineCores(), static_cast<unsigned>(CPU_COUNT(&kept)));
}
#endif

// A cgroup tree as the kernel shows it, under a folder of the test's own.
TEST(WorkerPool, CgroupQuotasLimitTheCores) {
  TempDir root;
  const std::string r = root.path() + "cg";
  auto put = [&](const std::string& folder, const std::string& file, const std::string& text) {
    std::filesystem::create_directories(r + folder);
    root.Write("cg" + folder + "/" + file, text);
  };
  // Version 2: no quota at the root, 1.5 cores for the service, 3 for the process's own group.
  put("", "cpu.max", "max 100000\n");
  put("/sys.slice", "cpu.max", "150000 100000\n");
  put("/sys.slice/app", "cpu.max", "300000 100000\n");
  EXPECT_EQ(CgroupQuotaCores("0::/sys.slice/app\n", r), 2u);
  EXPECT_EQ(CgroupQuotaCores("0::/\n", r), std::nullopt);
  // A path the mount does not show (a container's view) falls back to the levels it does.
  EXPECT_EQ(CgroupQuotaCores("0::/elsewhere/box\n", r), std::nullopt);
  // Hybrid: version 2 under "unified", version 1's cpu controller with a quota of 0.25 cores.
  put("/unified/u", "cpu.max", "max 100000\n");
  put("/cpu/job", "cpu.cfs_quota_us", "25000\n");
  put("/cpu/job", "cpu.cfs_period_us", "100000\n");
  put("/cpu", "cpu.cfs_quota_us", "-1\n");
  put("/cpu", "cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(CgroupQuotaCores("4:memory:/job\n2:cpu,cpuacct:/job\n0::/u\n", "/nonexistent"), std::nullopt);
  EXPECT_EQ(CgroupQuotaCores("4:memory:/x\n1:cpuacct,cpu:/job\n0::/u\n", r), 1u);
  EXPECT_EQ(CgroupQuotaCores("1:cpu:/\n", r), std::nullopt);
  // Texts that are no quota count as none.
  put("/cpu/bad", "cpu.cfs_quota_us", "lots\n");
  put("/cpu/bad", "cpu.cfs_period_us", "0\n");
  EXPECT_EQ(CgroupQuotaCores("1:cpu:/bad\n", r), std::nullopt);
  EXPECT_EQ(CgroupQuotaCores("garbage without colons\n\n", r), std::nullopt);
  EXPECT_EQ(CgroupQuotaCores("0::relative\n", r), std::nullopt);
}

}  // namespace
}  // namespace tavri
