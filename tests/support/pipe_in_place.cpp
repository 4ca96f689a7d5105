/*
 * Runs a reader on a named pipe while a second thread stands by to release it. The flags are
 * shared under one mutex, and the pipe lives as long as the object.
 */
#include "support/pipe_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tavri {

PipeInPlace::PipeInPlace(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path_);
}

PipeInPlace::~PipeInPlace() { ::unlink(path_.c_str()); }

bool PipeInPlace::ReturnsAtOnce(const std::function<void()>& reader) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  bool freed = false;
  // Generous: the guard only keeps a waiting reader from hanging the run; it measures nothing.
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    while (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
      lock.unlock();
      // A non-blocking open for writing succeeds only if some reader has the pipe open, so a valid
      // descriptor proves one was waiting.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      lock.lock();
      if (fd >= 0) {
        freed = true;
        ::close(fd);
      }
    }
  });
  reader();
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  // Read without the lock, as the watchdog has been joined.
  return !freed;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // Searching on past the inserted text lets "a" become "aa" without looping forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace tavri
