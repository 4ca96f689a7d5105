// What the report writer keeps between commands: the FI file its window shows, the report file of
// the Execute command in progress, the bold-run flag and the formatted report's path. It is the
// session's (Session::writer); both FI windows work on it (FIWindows::writer).
// The report output path itself (ReportOutFile) is ReportState's, shared with the Report tab.
#pragma once

#include <memory>
#include <string>

namespace tavri {

class ReportOutFile;

struct ReportWriterState {
  // The FI file Save FI File writes; empty while the rows have not been saved or retrieved.
  std::string FIFilePath;
  // Set only by Execute - Bold: the Balance run then writes comment rows with their "$".
  bool BoldRun = false;
  // The formatted report the Format Report window holds, the file a save on closing writes;
  // empty when it holds a text report. A file that is refused leaves it as it was.
  std::string FormattedReportPath;
  // The one open report file, shared by the run and every table writer; null while none is open.
  // A copy of the session shares it.
  std::shared_ptr<ReportOutFile> Out;
};

}  // namespace tavri
