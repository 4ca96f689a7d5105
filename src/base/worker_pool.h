// A small pool of threads that carries the program's parallel loops.
//
// Run hands out task numbers to the workers and to the calling thread, and returns when every
// task is done, so a loop is parallel inside and sequential to its caller. Tasks never touch the
// Ui or the Progress port: the caller reports between runs. Threads start on the first run that
// can use them and stop with the pool.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/vector_path.h"

namespace tavri {

class WorkerPool {
 public:
  // workers: threads taking part in a run, the caller included; 0 means the machine's cores.
  explicit WorkerPool(unsigned workers = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Workers() const { return workers_; }
  // Takes effect from the next run; 0 means the machine's cores.
  void SetWorkers(unsigned workers);

  // The instruction set the engine's vector loops run on in this pool's work: the widest this CPU
  // has, unless a test or benchmark sets another (every path gives the same bits). A path this
  // CPU cannot run is refused (false).
  VectorPath Path() const { return path_; }
  bool SetPath(VectorPath path) {
    if (!VectorPathSupported(path)) return false;
    path_ = path;
    return true;
  }

  // Runs task(0) .. task(count - 1), each once, in no particular order or thread. The first
  // exception a task throws is rethrown here after the other tasks have ended.
  void Run(size_t count, const std::function<void(size_t)>& task);

  // The cores this process may use: the CPUs its affinity mask allows, fewer when a CPU quota of
  // its cgroup gives it less time; at least 1. Threads beyond these only wait for each other.
  static unsigned MachineCores();

 private:
  void Start();
  void Stop();
  void WorkerLoop();
  void Drain(const std::function<void(size_t)>& task, size_t count);

  unsigned workers_ = 1;
  VectorPath path_ = WidestVectorPath();
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool stopping_ = false;
  unsigned long generation_ = 0;  // one per run, so a worker takes each run once
  const std::function<void(size_t)>* task_ = nullptr;
  size_t count_ = 0;
  size_t next_ = 0;    // next task number to hand out
  unsigned busy_ = 0;  // workers still inside the current run
  std::exception_ptr error_;
};

// The whole cores a CPU quota allows (the quota over its period, rounded up) along the process's
// cgroup path, the smallest where several levels set one; nothing when none does. procCgroup is
// the text of /proc/self/cgroup, root the folder the cgroup file systems are mounted under
// (/sys/fs/cgroup, version 2 there or under "unified", version 1 under "cpu").
std::optional<unsigned> CgroupQuotaCores(std::string_view procCgroup, const std::string& root);

}  // namespace tavri
