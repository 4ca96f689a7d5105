#include "base/worker_pool.h"

#include <algorithm>

namespace tavri {

unsigned WorkerPool::MachineCores() { return std::max(1u, std::thread::hardware_concurrency()); }

WorkerPool::WorkerPool(unsigned workers) { SetWorkers(workers); }

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::SetWorkers(unsigned workers) {
  Stop();
  workers_ = workers == 0 ? MachineCores() : workers;
}

void WorkerPool::Start() {
  stopping_ = false;
  threads_.reserve(workers_ - 1);
  for (unsigned i = 1; i < workers_; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

void WorkerPool::Stop() {
  {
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
    done_.wait(lock, [&] { return busy_ == 0 && next_ >= count_; });
    task_ = nullptr;
    error = error_;
    error_ = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace tavri
