/*
 * Report text goes from ReportText into a Buffer, which gathers it and hands large pieces to the
 * AtomicFile's sink. Close flushes the last piece and commits the file; Abandon drops it. The
 * functions at the end keep the open file in w.Out, and closing or abandoning empties that pointer
 * before acting, so a second call finds nothing to do.
 */
#include "writer/editor/report_out_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "writer/writer_state.h"

namespace tavri {

namespace {

constexpr size_t kBufferBytes = 1 << 20;

// The old report's bytes copied into the new file; a missing file has none.
void CopyOldReport(const std::string& path, ByteSink& sink) {
  int fd = -1;
  try {
    fd = OpenFileToRead(path);
  } catch (const RuntimeError& e) {
    // Appending to a report that does not exist yet starts an empty one; other failures go on to
    // the caller.
    if (e.number() == kErrFileNotFound) return;
    throw;
  }
  std::vector<char> buf(kBufferBytes);
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is saved before close, which may change it.
      const int e = errno;
      ::close(fd);
      ThrowFileError(e);
    }
    if (n == 0) break;
    try {
      sink.Write(buf.data(), static_cast<size_t>(n));
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
}

}  // namespace

// Lines gathered into large writes: a report has many short lines.
class ReportOutFile::Buffer : public ByteSink {
 public:
  explicit Buffer(ByteSink& to) : to_(to) { bytes_.reserve(kBufferBytes); }
  void Write(const void* data, size_t n) override {
    const char* p = static_cast<const char*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
    // The check follows the insert, so a piece can exceed the limit: 1,048,570 bytes held and 10
    // more go out as one write of 1,048,580.
    if (bytes_.size() >= kBufferBytes) Flush();
  }
  void Flush() {
    if (bytes_.empty()) return;
    to_.Write(bytes_.data(), bytes_.size());
    bytes_.clear();
  }

 private:
  ByteSink& to_;
  std::vector<char> bytes_;
};

ReportOutFile::ReportOutFile(const std::string& path, ReportOutMode mode) : file_(path) {
  // The old bytes bypass the buffer, so they must be in the file before new text is flushed behind
  // them.
  if (mode == ReportOutMode::Append) CopyOldReport(file_.Target(), file_.Sink());
  buffer_ = std::make_unique<Buffer>(file_.Sink());
  text_ = std::make_unique<ReportText>(*buffer_);
}

ReportOutFile::~ReportOutFile() = default;

void ReportOutFile::Close() {
  if (!file_.IsOpen()) return;
  try {
    buffer_->Flush();
  } catch (...) {
    file_.Abandon();
    throw;
  }
  file_.Commit();
}

void ReportOutFile::Abandon() { file_.Abandon(); }

void OpenReportOut(ReportWriterState& w, const std::string& path, ReportOutMode mode) {
  AbandonReportOut(w);
  w.Out = std::make_shared<ReportOutFile>(path, mode);
}

ReportText* ReportOut(ReportWriterState& w) { return w.Out ? &w.Out->Text() : nullptr; }

void CloseReportOut(ReportWriterState& w) {
  // Emptied first: if Close throws, the state no longer holds the failed file.
  std::shared_ptr<ReportOutFile> out = std::move(w.Out);
  w.Out.reset();
  if (out) out->Close();
}

void AbandonReportOut(ReportWriterState& w) {
  std::shared_ptr<ReportOutFile> out = std::move(w.Out);
  w.Out.reset();
  if (out) out->Abandon();
}

}  // namespace tavri
