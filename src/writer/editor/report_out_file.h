// ReportOutFile: the report text file of one Execute command, shared by the run and every table
// writer through the report writer's state (ReportWriterState::Out). At most one is open at a time.
//
// Design note: the report is written into a temporary file beside the target and put in place
// when the file is closed. Append copies the old report into it first, so whatever happens the
// old report is either untouched or followed by the new one; a report that fails in the middle
// (a run-time error, not a stop of the run) is dropped and leaves the target as it was.
#pragma once

#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "writer/text/report_text.h"

namespace tavri {

struct ReportWriterState;

enum class ReportOutMode { New, Append };

class ReportOutFile {
 public:
  // Raises RuntimeError when the file cannot be made or the old report cannot be read.
  ReportOutFile(const std::string& path, ReportOutMode mode);
  ~ReportOutFile();
  ReportOutFile(const ReportOutFile&) = delete;
  ReportOutFile& operator=(const ReportOutFile&) = delete;

  ReportText& Text() { return *text_; }
  // Puts the report in place. Raises RuntimeError when the file system fails (the target then
  // stays as it was).
  void Close();
  void Abandon();
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  class Buffer;
  AtomicFile file_;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<ReportText> text_;
};

// Opens the report file; one already open is dropped first.
void OpenReportOut(ReportWriterState& w, const std::string& path, ReportOutMode mode);
// The open report's text, where the runs and table writers write; null when none is open.
ReportText* ReportOut(ReportWriterState& w);
// Closes the report file, putting it in place. Closing when none is open does nothing,
// so the run and the Execute command may both close it.
void CloseReportOut(ReportWriterState& w);
// Drops the report file; the target stays as it was.
void AbandonReportOut(ReportWriterState& w);

}  // namespace tavri
