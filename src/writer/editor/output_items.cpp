#include "writer/editor/output_items.h"

#include <functional>
#include <new>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/file_helpers.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/sheet_pages.h"
#include "base/trapped_error.h"
#include "output/document_output.h"
#include "output/format_report.h"
#include "output/page_check.h"
#include "output/ss7_file.h"
#include "reports/report_context.h"
#include "session/session.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"

namespace tavri {

namespace {

// The page check's exits: the Format Report window and the calling window hidden, the main
// window shown (at its page limit after Cancel).
void LeaveForMainWindow(FICommandContext& c, bool toPageLimit) {
  if (c.formatReport) c.formatReport->Hide();
  c.ed.shown = false;
  if (c.showMainWindow) c.showMainWindow(toPageLimit);
}

bool PassPageCheck(FICommandContext& c, Sheet& spFormat) {
  switch (RunPageCheck(c.ui, spFormat, c.s.model.Header.MaxFIPages)) {
    case PageCheckOutcome::Go: return true;
    case PageCheckOutcome::Exceeded:
    case PageCheckOutcome::Stopped: LeaveForMainWindow(c, false); return false;
    case PageCheckOutcome::Cancelled: LeaveForMainWindow(c, true); return false;
  }
  return false;
}

// Puts a report into the Format Report window and checks its pages as one piece of long work.
// A Cancel leaves the window with the document it had (and the file a save would write); false
// then, as when the check stops.
bool FillAndCheck(FICommandContext& c, Sheet& spFormat, const std::function<void()>& fill) {
  Sheet kept;
  kept.CopyFrom(spFormat);
  const std::string keptPath = c.ed.writer.FormattedReportPath;
  bool pass = false;
  if (RunUntilCancelled(c.ui, [&] {
        fill();
        pass = PassPageCheck(c, spFormat);
      }))
    return pass;
  spFormat.CopyFrom(kept);
  c.ed.writer.FormattedReportPath = keptPath;
  return false;
}

void ShowFileError(Ui& ui, const std::string& label, const RuntimeError& e) {
  ui.MsgBox(ErrorMessage(label, e), MsgButtons::OK, "Error");
}

// The open dialog of Format Report and the Word text item: the report path proposed, the
// writer's folder; the path becomes ReportOutFile. Nothing on Cancel.
std::optional<FileChoice> AskReportFile(FICommandContext& c, std::string_view title, std::string_view filter) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.title = title;
  rq.filter = filter;
  rq.filterIndex = 1;
  rq.initialFolder = WriterFolder(c.s);
  rq.fileName = c.s.reports.ReportOutFile;
  std::optional<FileChoice> chosen = c.ui.FileDialogChoice(rq);
  if (!chosen || chosen->path.empty()) return std::nullopt;
  c.s.reports.ReportOutFile = chosen->path;
  return chosen;
}

// CheckForFile's answer: true when the file is there; "No such file exists" when it is not.
bool ReportFileThere(FICommandContext& c, const std::string& path) {
  int16_t err = 0;
  CheckForFile(path, err, c.ui);
  if (err == kErrFileNotFound) c.ui.MsgBox(std::string(kNoSuchFile));
  return err == 0;
}

std::string FormName(const FIEditor& ed) { return ed.IsBalance() ? "FrmFIBal" : "FrmFITac"; }

}  // namespace

void ExecuteBoldRun(FICommandContext& c, const FIRun& run) {
  CommitFICell(c.ed);
  c.ed.writer.BoldRun = true;
  if (!RunNewOutput(c, run)) return;
  c.ed.writer.FormattedReportPath.clear();
  const std::string path = c.s.reports.ReportOutFile;
  std::vector<std::string> lines;
  try {
    lines = ReadReportText(path);
  } catch (const RuntimeError& e) {
    ShowFileError(c.ui, " Report file " + path, e);
    return;
  } catch (const std::bad_alloc&) {
    ShowFileError(c.ui, " Report file " + path, RuntimeError(kErrOutOfMemory));
    return;
  }
  if (!c.formatReport) return;
  Sheet& spFormat = c.formatReport->Load();
  const bool pass = FillAndCheck(c, spFormat, [&] { SetReportRows(spFormat, lines); });
  if (c.processPendingEvents) c.processPendingEvents();
  if (!pass) return;
  BoldCommentRows(spFormat);
  c.formatReport->ShowMaximized();
}

void ExecuteBold(FICommandContext& c) { ExecuteBoldRun(c, WindowRun(c.ed)); }

void FormatReport(FICommandContext& c) {
  const std::string_view title = c.ed.IsBalance() ? kFormatReportBalTitle : kOutputTitle;
  const std::optional<FileChoice> chosen = AskReportFile(c, title, kFormatReportFilter);
  if (!chosen) return;
  const bool formatted = chosen->filterIndex == 2;
  if (!ReportFileThere(c, chosen->path)) return;
  if (!c.formatReport) return;
  // The whole file is read before the window is touched: a file that cannot be read leaves the
  // window and its report as they were.
  std::vector<std::string> lines;
  std::optional<Ss7Document> doc;
  try {
    if (formatted) {
      Ss7ReadResult read = ReadSs7File(chosen->path);
      if (!read.doc) {
        c.ui.MsgBox(Ss7ErrorText(chosen->path, read), MsgButtons::OK, "Format Report");
        return;
      }
      doc = std::move(read.doc);
    } else {
      lines = ReadReportText(chosen->path);
    }
  } catch (const RuntimeError& e) {
    ShowFileError(c.ui, " Report file " + chosen->path, e);
    return;
  } catch (const std::bad_alloc&) {
    ShowFileError(c.ui, " Report file " + chosen->path, RuntimeError(kErrOutOfMemory));
    return;
  }
  Sheet& spFormat = c.formatReport->Load();
  const bool pass = FillAndCheck(c, spFormat, [&] {
    if (doc)
      ApplySs7(spFormat, *doc);
    else
      SetReportRows(spFormat, lines);
    // Only a document the window now holds is the file a save on closing writes: a refused file
    // keeps the window's own, so its report never overwrites the file that was refused.
    c.ed.writer.FormattedReportPath = formatted ? chosen->path : std::string();
  });
  if (!pass) return;
  c.formatReport->ShowMaximized();
}

void SetFIPrintSettings(Sheet& spFI, const PrintChoice& choice, const std::string& label, const std::string& when) {
  PrintSettings& ps = spFI.Print();
  ps.usedRangeOnly = true;
  if (choice.range == PrintDialogRange::Selection) {
    const std::optional<Block> block = spFI.SelectedBlock();
    ps.block = block ? *block : Block::Cell(spFI.ActiveCol(), spFI.ActiveRow());
  }
  ApplyPrintChoice(ps, choice);
  HeaderFooterLine header;
  header.left = {HeaderFooterRun::Text(std::string(kFIPrintHeader))};
  ps.header = HeaderFooter{{header}};
  HeaderFooterLine footer;
  footer.left = {HeaderFooterRun::Text(label + "     " + when)};
  footer.right = {HeaderFooterRun::PageNumber()};
  ps.footer = HeaderFooter{{footer}};
  ps.shadows = false;
}

void PrintFI(FICommandContext& c) {
  PrintDialogRequest rq;
  rq.selection = SelectionChoice::Chosen;
  rq.hidePrintToFile = true;
  rq.copies = 1;
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(c.ui, rq, c.s.paper);
  if (!choice) return;
  const std::tm now = c.now ? c.now() : LocalNow();
  SetFIPrintSettings(c.ed.spFI, *choice, c.ed.lblFIFile, FileLabelTime(now));
  if (!c.printer || !c.printer->PrintSheet(c.ed.spFI, *choice)) {
    c.ui.MsgBox(TrappedErrorText(" Form " + FormName(c.ed) + " MenuPrint - Error # ", kErrPrinter, kErrPrinterText),
                MsgButtons::OK, "Error");
  }
}

void WordDocument(FICommandContext& c) {
  ShowHandOff(c.ui, c.documents ? c.documents->NewDocument() : DocumentHandOff{});
}

void WordTextFile(FICommandContext& c) {
  const std::optional<FileChoice> chosen = AskReportFile(c, kWordTextTitle, kWordTextFilter);
  if (!chosen) return;
  if (!ReportFileThere(c, chosen->path)) return;
  if (!c.documents) {
    ShowHandOff(c.ui, {});
    return;
  }
  StartWord(c.ui, *c.documents, chosen->path);
}

}  // namespace tavri
