#include "writer/editor/execute_output.h"

#include <new>
#include <optional>
#include <string>

#include "base/file_helpers.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/ui.h"
#include "session/session.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/report_out_file.h"

namespace tavri {

namespace {

void ShowReportError(Ui& ui, const std::string& path, const RuntimeError& e) {
  ui.MsgBox(ErrorMessage(" Report file " + path, e), MsgButtons::OK, "Error");
}

std::optional<std::string> AskOutputFile(FICommandContext& c, std::string_view filter, int filterIndex,
                                         bool addExtension = false) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.title = kOutputTitle;
  rq.filter = filter;
  rq.filterIndex = filterIndex;
  rq.initialFolder = WriterFolder(c.s);
  rq.overwritePrompt = false;  // New Output asks its own question
  return addExtension ? AskSaveName(c.ui, rq) : c.ui.FileDialog(rq);
}

// What both commands do once the file is chosen: open the report, run under the hourglass, close
// the report and let the pending events run. False after a failure.
bool RunIntoReport(FICommandContext& c, const FIRun& run, const std::string& path, ReportOutMode mode) {
  BusyCursor busy(c.ui);
  const ProgressEnd end(c.ui);
  std::optional<RuntimeError> failure;
  bool cancelled = false;
  // A run that got past its last row closed the report and let the pending events run itself;
  // they run once per command.
  bool runClosedIt = false;
  try {
    OpenReportOut(c.ed.writer, path, mode);
    run(c);
    runClosedIt = ReportOut(c.ed.writer) == nullptr;
    CloseReportOut(c.ed.writer);
  } catch (const RuntimeError& e) {
    failure = e;
  } catch (const std::bad_alloc&) {
    failure = RuntimeError(kErrOutOfMemory);
  } catch (const std::exception& e) {
    failure = RuntimeError(kErrInvalidCall, e.what());
  } catch (const WorkCancelled&) {
    // The user stopped it: the file keeps what it held before, and that needs no message.
    cancelled = true;
  }
  if (cancelled) AbandonReportOut(c.ed.writer);
  if (failure) {
    AbandonReportOut(c.ed.writer);
    ShowReportError(c.ui, path, *failure);
  }
  if (!runClosedIt && c.processPendingEvents) c.processPendingEvents();
  return !failure && !cancelled;
}

}  // namespace

FIRun WindowRun(const FIEditor& ed) {
  if (ed.IsBalance()) return BalRunFI;
  return TacRunFI;
}

bool RunNewOutput(FICommandContext& c, const FIRun& run) {
  // A new report typed without ".txt" gets it; Append writes onto the file named as it is named.
  const std::optional<std::string> chosen = AskOutputFile(c, kNewOutputFilter, 1, true);
  if (!chosen || chosen->empty()) return false;
  c.s.reports.ReportOutFile = *chosen;
  int16_t err = 0;
  CheckForFile(*chosen, err, c.ui);
  if (err == 0) {
    if (c.ui.MsgBox(std::string(kReplaceQuestion), MsgButtons::YesNo) != Answer::Yes) return false;
  } else if (err != kErrFileNotFound) {
    return false;
  }
  return RunIntoReport(c, run, *chosen, ReportOutMode::New);
}

void ExecuteNewOutput(FICommandContext& c, const FIRun& run) {
  CommitFICell(c.ed);
  if (c.ed.IsBalance()) c.ed.writer.BoldRun = false;
  RunNewOutput(c, run);
}

void ExecuteAppendOutput(FICommandContext& c, const FIRun& run) {
  CommitFICell(c.ed);
  if (c.ed.IsBalance()) c.ed.writer.BoldRun = false;
  const std::optional<std::string> chosen = AskOutputFile(c, kAppendOutputFilter, 2);
  if (!chosen || chosen->empty()) return;
  c.s.reports.ReportOutFile = *chosen;
  RunIntoReport(c, run, *chosen, ReportOutMode::Append);
}

}  // namespace tavri
