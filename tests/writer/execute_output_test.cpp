#include "writer/editor/execute_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/worker_pool.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/text_golden.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/report_out_file.h"
#include "writer/text/report_text.h"

namespace tavri {
namespace {

// What the stand-in run does after writing its first table.
enum class Ending { Completes, StopsAtCheck, Throws, Cancelled };

// The CRLF ends and the outer spaces make this a byte-for-byte check: text trimmed or given new
// line ends on the way through would no longer match.
constexpr const char* kOld = "Old report line\r\n  last old line  \r\n";

struct ExecuteOutput : ::testing::Test {
  FICommandContext Ctx(FIEditor& e) {
    // The callback counts its calls, which lets a test tell how often pending events were let run,
    // whether by the run or by the command.
    return FICommandContext{s, ui, pool, e, [this] { ++pendingEvents; }};
  }

  // A run as the real ones behave: the check first, then rows written into the open report, the
  // file closed by the run itself and the pending events let run before its completion message.
  FIRun StandIn(Ending ending) {
    // The ending is captured by value but the fixture by pointer, so a run must be used while its
    // fixture lives.
    return [this, ending](FICommandContext& c) {
      ++runs;
      busyDuringRun = ui.BusyDepth() > 0;
      if (ending == Ending::StopsAtCheck) {
        // Returns normally with the report still open and nothing written, so closing it falls to
        // the command.
        c.ui.MsgBox("Correct Errors and rerun the FI file");
        return;
      }
      // Dereferenced without a check: the command must have opened the report before it calls the
      // run.
      ReportText& out = *ReportOut(c.ed.writer);
      out.Line("Balance report");
      // With its separators the figure takes nine characters, so the golden file also covers a
      // value wider than its field of six.
      out << "Volume" << NumField(1234567.0, "#,##0", 6);
      out.EndLine();
      out << "Share " << NumField(0.25, "0.0%", 6);
      out.EndLine();
      // Thrown after two finished lines, so the tests can show that text already handed to the
      // report does not reach the target file.
      if (ending == Ending::Throws) throw RuntimeError(kErrSubscript);
      if (ending == Ending::Cancelled) {
        ProgressSteps rows(c.ui, 2);
        rows.Advance();  // the user's Cancel is seen here
      }
      // The file is closed before events run or the box opens, so whatever they lead to finds a
      // finished report and no open output.
      CloseReportOut(c.ed.writer);
      if (c.processPendingEvents) c.processPendingEvents();
      c.ui.MsgBox("FI file complete");
    };
  }

  // Declaration order matters here: fi is built on s.writer, and bal and tac refer into fi, so
  // each must come after what it uses.
  Session s;
  ScriptedUi ui;
  WorkerPool pool{1};
  TempDir dir;
  FIWindows fi{s.writer};
  FIEditor& bal = fi.bal;
  FIEditor& tac = fi.tac;
  int runs = 0;
  int pendingEvents = 0;
  bool busyDuringRun = false;
};

TEST_F(ExecuteOutput, NewOutputReplacesTheReport) {
  s.sys.SysSettings.DefaultFilePath.set(" /data ");
  // Set beforehand so that its clearing by the Balance command can be seen; the append test shows
  // the Tactics window keeping it.
  fi.writer.BoldRun = true;
  dir.Write("r.txt", kOld);
  // Answers are used up in order: the file, Yes to replacing it, then OK on the completion box.
  ui.File(dir.File("r.txt")).Answer(Answer::Yes).Answer(Answer::OK);
  FICommandContext c = Ctx(bal);
  ExecuteNewOutput(c, StandIn(Ending::Completes));

  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  const FileDialogRequest& rq = ui.fileDialogs[0];
  EXPECT_EQ(rq.title, "Select your output filename");
  EXPECT_EQ(rq.filter, " txt files (*.txt)|*.txt");
  EXPECT_EQ(rq.filterIndex, 1);
  // The padded " /data " set above reaches the dialog trimmed.
  EXPECT_EQ(rq.initialFolder, "/data");
  // The command puts its own replace question, so the dialog's prompt stays off; with both, the
  // user would be asked twice.
  EXPECT_FALSE(rq.overwritePrompt);
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"Do you want to replace the existing file?", "FI file complete"}));
  EXPECT_TRUE(MatchesTextGolden(dir.Read("r.txt"), "writer/golden/execute_new.txt"));
  EXPECT_FALSE(fi.writer.BoldRun);
  EXPECT_EQ(s.reports.ReportOutFile, dir.File("r.txt"));
  // A pointer left set would leave the next command with a report that is already over.
  EXPECT_EQ(fi.writer.Out, nullptr);
  EXPECT_TRUE(busyDuringRun);
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_EQ(pendingEvents, 1);
}

TEST_F(ExecuteOutput, AppendOutputAddsAfterTheOldBytes) {
  dir.Write("r.txt", kOld);
  ui.File(dir.File("r.txt")).Answer(Answer::OK);
  FICommandContext c = Ctx(tac);
  fi.writer.BoldRun = true;  // the Tactics window leaves it alone
  ExecuteAppendOutput(c, StandIn(Ending::Completes));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].filter, "All Files (*.*)|*.*| txt files (*.txt)|*.txt");
  // Filters are numbered from 1, so 2 preselects the txt entry although "All Files" is listed
  // first.
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
  EXPECT_EQ(ui.fileDialogs[0].title, "Select your output filename");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"FI file complete"});  // no question
  EXPECT_TRUE(MatchesTextGolden(dir.Read("r.txt"), "writer/golden/execute_append.txt"));
  EXPECT_TRUE(fi.writer.BoldRun);
  EXPECT_EQ(ui.BusyDepth(), 0);

  // A missing target is made without a question.
  ui.File(dir.File("fresh.txt")).Answer(Answer::OK);
  ExecuteAppendOutput(c, StandIn(Ending::Completes));
  EXPECT_TRUE(MatchesTextGolden(dir.Read("fresh.txt"), "writer/golden/execute_new.txt"));
}

TEST_F(ExecuteOutput, ARefusedCheckLeavesANewFileEmptyAndAnAppendedOneUnchanged) {
  dir.Write("new.txt", kOld);
  dir.Write("old.txt", kOld);
  FICommandContext c = Ctx(bal);
  ui.File(dir.File("new.txt")).Answer(Answer::Yes).Answer(Answer::OK);
  // A refused check is a normal return, so the new and empty report does replace the old file. A
  // run that throws or is cancelled leaves the old file instead.
  ExecuteNewOutput(c, StandIn(Ending::StopsAtCheck));
  EXPECT_EQ(dir.Read("new.txt"), "");
  ui.File(dir.File("old.txt")).Answer(Answer::OK);
  ExecuteAppendOutput(c, StandIn(Ending::StopsAtCheck));
  EXPECT_EQ(dir.Read("old.txt"), kOld);
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"Do you want to replace the existing file?",
                                      "Correct Errors and rerun the FI file", "Correct Errors and rerun the FI file"}));
  EXPECT_EQ(fi.writer.Out, nullptr);
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST_F(ExecuteOutput, AFailureInsideTheRunSaysSoAndLeavesTheFileAsItWas) {
  dir.Write("r.txt", kOld);
  FICommandContext c = Ctx(tac);
  const std::string message =
      " Report file " + dir.File("r.txt") + " - Error # 9 was generated by Tavri\rSubscript out of range";
  ui.File(dir.File("r.txt")).Answer(Answer::Yes).Answer(Answer::OK);
  ExecuteNewOutput(c, StandIn(Ending::Throws));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Do you want to replace the existing file?", message}));
  ui.File(dir.File("r.txt")).Answer(Answer::OK);
  ExecuteAppendOutput(c, StandIn(Ending::Throws));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{message});
  // Neither command let the two lines written before the throw into the file, not even New Output
  // after a Yes.
  EXPECT_EQ(dir.Read("r.txt"), kOld);
  EXPECT_EQ(fi.writer.Out, nullptr);
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_EQ(pendingEvents, 2);
}

// A run the user cancels writes nothing: the old file stays as it was, a new one is never made,
// and no message follows; the bar has gone.
TEST_F(ExecuteOutput, ACancelledRunLeavesTheFileAsItWas) {
  dir.Write("r.txt", kOld);
  FICommandContext c = Ctx(bal);
  ui.File(dir.File("r.txt")).Answer(Answer::Yes);
  ui.CancelAtCheck(1);
  ExecuteNewOutput(c, StandIn(Ending::Cancelled));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you want to replace the existing file?"});
  ui.CancelAtCheck(1);
  ui.File(dir.File("r.txt"));
  ExecuteAppendOutput(c, StandIn(Ending::Cancelled));
  ui.CancelAtCheck(1);
  ui.File(dir.File("fresh.txt"));
  ExecuteAppendOutput(c, StandIn(Ending::Cancelled));
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(dir.Read("r.txt"), kOld);
  // Appending to a missing file must not leave an empty one behind when the run is cancelled.
  EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.txt")));
  EXPECT_EQ(fi.writer.Out, nullptr);
  EXPECT_EQ(ui.progress.back(), -1);
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST_F(ExecuteOutput, NoAndCancelWriteNothing) {
  dir.Write("r.txt", kOld);
  // A known earlier name, so the test can tell a cancelled dialog, which keeps it, from a No to
  // the replace question, which comes after the new name is stored.
  s.reports.ReportOutFile = "/before.txt";
  FICommandContext c = Ctx(bal);
  ui.File(std::nullopt);
  ExecuteNewOutput(c, StandIn(Ending::Completes));
  ui.File(std::nullopt);
  ExecuteAppendOutput(c, StandIn(Ending::Completes));
  EXPECT_EQ(s.reports.ReportOutFile, "/before.txt");

  ui.File(dir.File("r.txt")).Answer(Answer::No);
  ExecuteNewOutput(c, StandIn(Ending::Completes));
  EXPECT_EQ(s.reports.ReportOutFile, dir.File("r.txt"));  // named before the question
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(dir.Read("r.txt"), kOld);
}

TEST_F(ExecuteOutput, AnOutputFileThatCannotBeMadeIsReported) {
  FICommandContext c = Ctx(bal);
  // A missing folder: no file to replace, and opening it says why.
  ui.File(dir.File("none/r.txt")).Answer(Answer::OK);
  ExecuteNewOutput(c, StandIn(Ending::Completes));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Report file " + dir.File("none/r.txt") +
                                                     " - Error # 53 was generated by Tavri\rFile not found"});
  // A read-only report cannot be appended to.
  dir.Write("ro.txt", kOld);
  ::chmod(dir.File("ro.txt").c_str(), 0444);
  // The refusal relies on the file's mode, which does not bind root, so this part needs an
  // ordinary user.
  ui.File(dir.File("ro.txt")).Answer(Answer::OK);
  ExecuteAppendOutput(c, StandIn(Ending::Completes));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Report file " + dir.File("ro.txt") +
                                                     " - Error # 70 was generated by Tavri\rPermission denied"});
  EXPECT_EQ(dir.Read("ro.txt"), kOld);
  // Both failures come from opening the file, before the run is called.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST_F(ExecuteOutput, ClosingTwiceIsHarmlessAndTheWindowsRunIsChosenByItsKind) {
  OpenReportOut(fi.writer, dir.File("r.txt"), ReportOutMode::New);
  ReportOut(fi.writer)->Line("x");
  CloseReportOut(fi.writer);
  // The first close clears the writer's pointer, so the second finds nothing open. This matters
  // because a run closes its own report and the command clears up again afterwards.
  CloseReportOut(fi.writer);
  EXPECT_EQ(dir.Read("r.txt"), "x\r\n");
  EXPECT_EQ(ReportOut(fi.writer), nullptr);

  // The run of an empty window, Balance or Tactics, completes with an empty report.
  FICommandContext c = Ctx(bal);
  // The target does not exist yet, so the single OK is for the completion box and no replace
  // question is expected.
  ui.File(dir.File("b.txt")).Answer(Answer::OK);
  ExecuteNewOutput(c, WindowRun(bal));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"FI file complete"});
  EXPECT_EQ(dir.Read("b.txt"), "");
  FICommandContext t = Ctx(tac);
  ui.File(dir.File("t.txt")).Answer(Answer::OK);
  ExecuteNewOutput(t, WindowRun(tac));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"FI file complete"});
  EXPECT_EQ(dir.Read("t.txt"), "");
}

}  // namespace
}  // namespace tavri
