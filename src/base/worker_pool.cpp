/*
 * Shares numbered tasks between a caller and its helper threads, and works out how many threads
 * the process can use from its affinity mask and cgroup quotas. For a parallel run, Run publishes
 * a task, a count and a new generation under the mutex and wakes the workers; they and the caller
 * then draw numbers in Drain, and Run waits until no worker is busy. These fields describe one run
 * at a time, so a task must not start another parallel run on the same pool.
 */
#include "base/worker_pool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#ifdef __linux__
#include <sched.h>
#endif

namespace tavri {

namespace {

std::optional<std::string> FileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole text apart from trailing blanks and newlines must be a number; "max" makes std::stod
// throw and so yields nothing.
std::optional<double> Number(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  try {
    size_t used = 0;
    const double v = std::stod(std::string(text), &used);
    if (used != text.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// A quota's cores, or nothing for no quota ("max", -1) or a text that is no quota.
std::optional<double> QuotaOf(std::optional<double> quota, std::optional<double> period) {
  // Written as !(x > 0) so that NaN is refused along with zero and negatives.
  if (!quota || !period || !(*quota > 0) || !(*period > 0)) return std::nullopt;
  return *quota / *period;
}

// cpu.max of cgroup version 2: "max 100000" or "<quota> <period>".
std::optional<double> QuotaV2(const std::string& folder) {
  const std::optional<std::string> text = FileText(folder + "/cpu.max");
  if (!text) return std::nullopt;
  const size_t blank = text->find(' ');
  if (blank == std::string::npos) return std::nullopt;
  return QuotaOf(Number(std::string_view(*text).substr(0, blank)), Number(std::string_view(*text).substr(blank + 1)));
}

std::optional<double> QuotaV1(const std::string& folder) {
  const std::optional<std::string> quota = FileText(folder + "/cpu.cfs_quota_us");
  const std::optional<std::string> period = FileText(folder + "/cpu.cfs_period_us");
  if (!quota || !period) return std::nullopt;
  return QuotaOf(Number(*quota), Number(*period));
}

// Compares whole names between commas: "cpu,cpuacct" matches, "cpuset" does not.
bool NamesCpu(std::string_view controllers) {
  while (!controllers.empty()) {
    const size_t comma = controllers.find(',');
    if (controllers.substr(0, comma) == "cpu") return true;
    if (comma == std::string_view::npos) break;
    controllers.remove_prefix(comma + 1);
  }
  return false;
}

unsigned AffinityCores() {
#ifdef __linux__
  // The system call fails when the set is smaller than the kernel's own mask, so larger sets are
  // tried, from 1024 up to 65536 CPUs.
  for (int cpus = 1024; cpus <= 1 << 16; cpus *= 4) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int ok = sched_getaffinity(0, size, set);
    const int count = ok == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (ok == 0) return static_cast<unsigned>(count);
  }
#endif
  return std::thread::hardware_concurrency();
}

}  // namespace

std::optional<unsigned> CgroupQuotaCores(std::string_view procCgroup, const std::string& root) {
  std::optional<double> least;
  auto take = [&](std::optional<double> cores) {
    if (cores && (!least || *cores < *least)) least = cores;
  };
  // Each level from the process's own cgroup up to the mount's root; a level the mount does not
  // show (a container sees only its own part of the tree) is skipped.
  auto walk = [&](const std::string& mount, std::string path, bool v2) {
    // For "/a/b" the folders read are "/a/b", "/a" and the mount itself, as the last erase leaves
    // an empty path.
    for (;;) {
      take(v2 ? QuotaV2(mount + path) : QuotaV1(mount + path));
      const size_t slash = path.find_last_of('/');
      if (path.empty() || path == "/" || slash == std::string::npos) return;
      path.erase(slash);
    }
  };
  while (!procCgroup.empty()) {
    const size_t end = procCgroup.find('\n');
    const std::string_view line = procCgroup.substr(0, end);
    procCgroup.remove_prefix(end == std::string_view::npos ? procCgroup.size() : end + 1);
    // A line is id:controllers:path; only the first two colons divide it, so the path may hold
    // more.
    const size_t first = line.find(':');
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, first);
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string path(line.substr(second + 1));
    if (id == "0" && controllers.empty()) {
      walk(root, path, true);
      walk(root + "/unified", path, true);
    } else if (NamesCpu(controllers)) {
      for (const char* mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"}) walk(root + mount, path, false);
    }
  }
  if (!least) return std::nullopt;
  // 150000 over 100000 is 1.5 and gives 2 cores; the small subtraction keeps a quotient a hair
  // above a whole number from rounding up to one more.
  return static_cast<unsigned>(std::max(1.0, std::ceil(*least - 1e-9)));
}

unsigned WorkerPool::MachineCores() {
  unsigned cores = AffinityCores();
  if (cores == 0) cores = std::thread::hardware_concurrency();
#ifdef __linux__
  if (const std::optional<std::string> cgroups = FileText("/proc/self/cgroup"))
    if (const std::optional<unsigned> quota = CgroupQuotaCores(*cgroups, "/sys/fs/cgroup"))
      cores = std::min(cores, *quota);
#endif
  return std::max(1u, cores);
}

WorkerPool::WorkerPool(unsigned workers) { SetWorkers(workers); }

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::SetWorkers(unsigned workers) {
  Stop();
  workers_ = workers == 0 ? MachineCores() : workers;
}

void WorkerPool::Start() {
  stopping_ = false;
  threads_.reserve(workers_ - 1);
  // The caller is one of the workers, so 4 workers mean 3 threads.
  for (unsigned i = 1; i < workers_; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

void WorkerPool::Stop() {
  {
    // Set under the lock so that a worker between testing its wait condition and falling asleep
    // cannot miss the wake.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

// Takes task numbers until none is left; the lock is held only to hand out a number.
void WorkerPool::Drain(const std::function<void(size_t)>& task, size_t count) {
  for (;;) {
    size_t i;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= count) return;
      i = next_++;
    }
    try {
      task(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Later exceptions from tasks still running are dropped.
      if (!error_) error_ = std::current_exception();
      next_ = count;  // nothing further starts
    }
  }
}

void WorkerPool::WorkerLoop() {
  unsigned long seen = 0;
  for (;;) {
    const std::function<void(size_t)>* task;
    size_t count;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      // A worker waking after the run has been handed out must not join it: the caller may
      // already have returned.
      if (next_ >= count_) continue;
      task = task_;
      count = count_;
      // Counted under the same lock that saw a number left, so Run cannot find busy_ at 0 and
      // return while this worker is about to use its task.
      ++busy_;
    }
    Drain(*task, count);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    done_.notify_all();
  }
}

void WorkerPool::Run(size_t count, const std::function<void(size_t)>& task) {
  if (count == 0) return;
  // Here an exception leaves straight from the task, and the remaining tasks do not start.
  if (workers_ <= 1 || count == 1) {
    for (size_t i = 0; i < count; ++i) task(i);
    return;
  }
  if (threads_.empty()) Start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    error_ = nullptr;
    ++generation_;
  }
  wake_.notify_all();
  Drain(task, count);
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The caller's Drain ends when the numbers run out, but workers may still be inside their last
    // tasks, which use the caller's task object.
    done_.wait(lock, [&] { return busy_ == 0 && next_ >= count_; });
    task_ = nullptr;
    error = error_;
    error_ = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace tavri
