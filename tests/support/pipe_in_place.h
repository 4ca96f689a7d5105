// A named pipe in place of a reader's file. A reader that waited on it would hang the test: a
// watchdog then opens the pipe for writing and closes it, so the reader sees its end and returns,
// and the test is told that the reader waited.
#pragma once

#include <functional>
#include <string>

namespace tavri {

class PipeInPlace {
 public:
  // Makes the pipe at path (which must not exist).
  explicit PipeInPlace(std::string path);
  ~PipeInPlace();
  PipeInPlace(const PipeInPlace&) = delete;
  PipeInPlace& operator=(const PipeInPlace&) = delete;

  const std::string& path() const { return path_; }
  // Runs the reader; false when it waited on the pipe until the watchdog freed it.
  bool ReturnsAtOnce(const std::function<void()>& reader);

 private:
  std::string path_;
};

// Every occurrence of from in text replaced by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

}  // namespace tavri
