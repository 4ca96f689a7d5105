#include "writer/editor/output_items.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "base/worker_pool.h"
#include "output/document_output.h"
#include "output/format_report.h"
#include "output/page_check.h"
#include "output/ss7_file.h"
#include "reports/report_context.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/recording_documents.h"
#include "support/scripted_ui.h"
#include "support/pipe_in_place.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/report_out_file.h"
#include "writer/text/report_text.h"

namespace tavri {
namespace {

// The sheet's pages drawn on a recording canvas, as the printer port would print them.
struct RecordingPrinter : ReportPrinter {
  // Choice, settings and drawn texts are recorded before the result is returned, so a print that
  // is made to fail is recorded too. The date is the day that the clock in Ctx gives.
  bool PrintSheet(const Sheet& sheet, const PrintChoice& target) override {
    choices.push_back(target);
    settings.push_back(sheet.Print());
    RecordingCanvas canvas;
    SheetPages(sheet).Print(canvas, Date{2026, 12, 17});
    std::vector<std::string> texts;
    for (const CanvasCall& call : canvas.Calls(CanvasOp::Text)) texts.push_back(call.text);
    printed.push_back(texts);
    return works;
  }
  bool PrintWindowPicture(const PrintChoice&) override { return false; }
  // Set to false to make PrintSheet report failure, which the print command turns into its printer
  // error box.
  bool works = true;
  std::vector<PrintChoice> choices;
  std::vector<PrintSettings> settings;
  // One entry for each PrintSheet call, holding the texts of all its pages and copies in drawing
  // order.
  std::vector<std::vector<std::string>> printed;
};

// Shared state for the tests below: GoogleTest builds a new fixture for each test, so nothing
// carries over from one test to the next, only between the calls within one.
struct OutputItems : ::testing::Test {
  OutputItems() {
    // High enough that short reports never meet the page limit; the tests of the limit lower it.
    s.model.Header.MaxFIPages = 200;
    SetUpFIGrid(fi.bal);
    SetUpFIGrid(fi.tac);
    // Both windows start visible, so that a command hiding its window can be told from one that
    // leaves it alone.
    fi.bal.shown = fi.tac.shown = true;
  }
  // Builds a new context for one window on each call, while the state behind it is the fixture's
  // own. The callbacks hold the fixture's address, so a context must not outlive it.
  FICommandContext Ctx(FIEditor& e) {
    FICommandContext c{s, ui, pool, e, [this] { ++pendingEvents; }};
    c.formatReport = &format;
    c.printer = &printer;
    c.documents = &word;
    // Keeps the argument of each call: true when the main window is to open at its page limit,
    // false when it is just brought up.
    c.showMainWindow = [this](bool toPageLimit) { mainShown.push_back(toPageLimit); };
    // A fixed clock, so that printed footers can be compared as text. std::tm counts years from
    // 1900 and months from 0, so 126 and 11 mean December 2026, and 14:05:09 prints as 2:05:09 PM.
    c.now = [] {
      std::tm t{};
      t.tm_year = 126;
      t.tm_mon = 11;
      t.tm_mday = 17;
      t.tm_hour = 14;
      t.tm_min = 5;
      t.tm_sec = 9;
      return t;
    };
    return c;
  }
  // A Balance run as the real one writes a bold run: comment rows keep their "$"; the run closes
  // the report and lets the pending events run before its completion message.
  FIRun StandIn(std::vector<std::string> lines) {
    // The lines are captured by value because the returned run is called after StandIn and its
    // parameter are gone.
    return [this, lines](FICommandContext& c) {
      ++runs;
      // Read while the run is under way, as this is when a real run would look at the flag to
      // decide on the "$".
      boldDuringRun = c.ed.writer.BoldRun;
      // The pointer is used unchecked: the command must have opened the report file before it
      // starts the run.
      ReportText& out = *ReportOut(c.ed.writer);
      for (const std::string& line : lines) out.Line(line);
      CloseReportOut(c.ed.writer);
      if (c.processPendingEvents) c.processPendingEvents();
      c.ui.MsgBox("FI file complete");
    };
  }

  Session s;
  ScriptedUi ui;
  WorkerPool pool{1};
  TempDir dir;
  // Built from the session's writer state, so s has to stay declared above it: members are
  // initialised in the order of their declaration.
  FIWindows fi{s.writer};
  FormatReportDoc format;
  RecordingPrinter printer;
  RecordingDocuments word;
  std::vector<bool> mainShown;
  int runs = 0;
  int pendingEvents = 0;
  bool boldDuringRun = false;
};

// Looks at column 1 only, where the report text stands, and gives one flag per row; sheet rows
// count from 1, the vector from 0.
std::vector<bool> BoldFlags(const Sheet& g) {
  std::vector<bool> flags;
  for (int r = 1; r <= g.RowCount(); ++r) flags.push_back(g.Style(1, r).font.bold);
  return flags;
}

TEST_F(OutputItems, ExecuteBoldOpensTheReportWithBoldTitles) {
  // A path left from an earlier formatted report; the bold run has to clear it, since its new
  // report does not come from a formatted report file.
  s.writer.FormattedReportPath = "/old.SS7";
  // The answers in the order they are used: the output file, OK for the completion message, OK for
  // the advice on page breaks.
  ui.File(dir.File("bold.txt")).Answer(Answer::OK).Answer(Answer::OK);
  FICommandContext c = Ctx(fi.bal);
  // The lines cover a title with a space after the "$", a "$" alone, a "$" directly before the
  // text, and one further in. Only a "$" in the first column marks a title; the amount in the last
  // line stays as it is.
  ExecuteBoldRun(c, StandIn({"$ Market Totals", "  Sales   1,234", "$", "$Second table", "  $5 is money"}));

  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(boldDuringRun);
  EXPECT_TRUE(s.writer.BoldRun);
  EXPECT_EQ(s.writer.FormattedReportPath, "");
  EXPECT_EQ(s.reports.ReportOutFile, dir.File("bold.txt"));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Select your output filename");
  EXPECT_EQ(ui.fileDialogs[0].filter, " txt files (*.txt)|*.txt");
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"FI file complete", std::string(kPageBreakAdvice)}));
  // The file keeps the "$"; the document shows the titles bold without it.
  EXPECT_EQ(dir.Read("bold.txt"), "$ Market Totals\r\n  Sales   1,234\r\n$\r\n$Second table\r\n  $5 is money\r\n");
  EXPECT_EQ(ReportRows(format.spFormat),
            (std::vector<std::string>{" Market Totals", "  Sales   1,234", "", "Second table", "  $5 is money"}));
  // The row of a lone "$" ends up empty but is still bold.
  EXPECT_EQ(BoldFlags(format.spFormat), (std::vector<bool>{true, false, true, true, false}));
  EXPECT_TRUE(format.shown);
  EXPECT_TRUE(fi.bal.shown);
  EXPECT_TRUE(mainShown.empty());
  EXPECT_GE(pendingEvents, 2);
}

TEST_F(OutputItems, ExecuteBoldEndsOnCancelAndNo) {
  dir.Write("old.txt", "old\r\n");
  // Two calls are scripted: the first ends at the cancelled file dialog, the second at No, when
  // asked about the file that already exists.
  ui.File(std::nullopt).File(dir.File("old.txt")).Answer(Answer::No);
  FICommandContext c = Ctx(fi.bal);
  ExecuteBoldRun(c, StandIn({"$x"}));
  ExecuteBoldRun(c, StandIn({"$x"}));
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(format.loaded);
  EXPECT_EQ(dir.Read("old.txt"), "old\r\n");
  // The other Execute items run without the "$".
  ui.File(dir.File("new.txt")).Answer(Answer::OK);
  // One box answer is enough: this run shows its completion message and opens no formatted report
  // afterwards.
  ExecuteNewOutput(c, StandIn({"$x"}));
  EXPECT_FALSE(boldDuringRun);
}

TEST_F(OutputItems, ABoldRunWhoseCheckFailsOpensAnEmptyReport) {
  ui.File(dir.File("bold.txt")).Answer(Answer::OK).Answer(Answer::OK);
  FICommandContext c = Ctx(fi.bal);
  // This run writes no line and does not close the report, as when the FI file fails its check.
  // The command still goes on to load and show the report, with 0 rows.
  ExecuteBoldRun(c, [](FICommandContext& run) { run.ui.MsgBox("Correct Errors and rerun the FI file"); });
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"Correct Errors and rerun the FI file", std::string(kPageBreakAdvice)}));
  EXPECT_EQ(format.spFormat.RowCount(), 0);
  EXPECT_TRUE(format.shown);
}

TEST_F(OutputItems, TooManyPagesSendTheUserToTheMainWindow) {
  s.model.Header.MaxFIPages = 2;
  // Each line starts with "$", so had the bolding been done, the first cell would be bold.
  std::vector<std::string> lines(250, "$line");
  ui.File(dir.File("bold.txt")).Answer(Answer::OK).Answer(Answer::OK);
  FICommandContext c = Ctx(fi.bal);
  ExecuteBoldRun(c, StandIn(lines));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"FI file complete", PageLimitText(2)}));
  EXPECT_FALSE(format.shown);
  // Over the limit neither window stays up: the report is not shown, the editor is hidden and the
  // main window takes over.
  EXPECT_FALSE(fi.bal.shown);
  EXPECT_EQ(mainShown, std::vector<bool>{false});
  // Not bolded: the window never shows it.
  EXPECT_FALSE(format.spFormat.Style(1, 1).font.bold);

  // Cancel at the warning: the main window at its page limit. 4 pages x 1.3 pass 5.
  ASSERT_EQ(SheetPages(format.spFormat).pageCount(), 4);
  // Now 4 pages are within the limit of 5, but 4 x 1.3 = 5.2 is not, so a warning that can be
  // cancelled comes instead of the refusal.
  s.model.Header.MaxFIPages = 5;
  // The first run hid the window; it is shown again so that the second hiding can be seen.
  fi.bal.shown = true;
  // The Yes is new: the first run left bold.txt behind, so the command asks before it writes over
  // the file.
  ui.File(dir.File("bold.txt")).Answer(Answer::Yes).Answer(Answer::OK).Answer(Answer::Cancel);
  ExecuteBoldRun(c, StandIn(lines));
  EXPECT_EQ(ui.boxes.back().title, "Press Cancel to reset maximum number of pages");
  EXPECT_FALSE(fi.bal.shown);
  // The calls add up over both runs: false from the refusal, true from the Cancel.
  EXPECT_EQ(mainShown, (std::vector<bool>{false, true}));
}

TEST_F(OutputItems, FormatReportReadsByTheFilterEntry) {
  // The blanks around the path are deliberate: the dialog's initial folder below has to come out
  // trimmed.
  s.sys.SysSettings.DefaultFilePath.set(" /data ");
  s.reports.ReportOutFile = "/data/last.txt";
  dir.Write("r.txt", "$Title\r\nbody\r\n");
  ui.File(dir.File("r.txt")).Answer(Answer::OK);
  FICommandContext c = Ctx(fi.bal);
  FormatReport(c);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  const FileDialogRequest& rq = ui.fileDialogs[0];
  EXPECT_EQ(rq.kind, FileDialogKind::Open);
  EXPECT_EQ(rq.title, "Choose your file to be formatted");
  EXPECT_EQ(rq.filter, "txt files (*.txt)|*.txt|  SS7 files (*.SS7)|*.SS7");
  EXPECT_EQ(rq.filterIndex, 1);
  EXPECT_EQ(rq.initialFolder, "/data");
  EXPECT_EQ(rq.fileName, "/data/last.txt");
  EXPECT_EQ(s.reports.ReportOutFile, dir.File("r.txt"));
  // Stays empty for a text file: only a report read from a formatted file has a path to be saved
  // back to.
  EXPECT_EQ(s.writer.FormattedReportPath, "");
  // Report text, no bolding.
  EXPECT_EQ(ReportRows(format.spFormat), (std::vector<std::string>{"$Title", "body"}));
  EXPECT_EQ(BoldFlags(format.spFormat), (std::vector<bool>{false, false}));
  EXPECT_TRUE(format.shown);

  // The SS7 entry reads the file as a formatted report whatever its name, and names it.
  FormatReportDoc saved;
  SetReportRows(saved.Load(), {"Bold title", "plain"});
  saved.spFormat.SetBold(Block::Cell(1, 1), true);
  // Written under a .txt name, so that only the chosen filter entry, the second one passed to the
  // dialog below, can decide how the file is read.
  WriteSs7File(dir.File("formatted.txt"), saved.spFormat);
  ui.File(dir.File("formatted.txt"), 2).Answer(Answer::OK);
  FICommandContext t = Ctx(fi.tac);
  FormatReport(t);
  // Opened from the Tactics window, the dialog has another title than from the Balance window
  // above.
  EXPECT_EQ(ui.fileDialogs.back().title, "Select your output filename");
  EXPECT_EQ(s.writer.FormattedReportPath, dir.File("formatted.txt"));
  EXPECT_EQ(ReportRows(format.spFormat), (std::vector<std::string>{"Bold title", "plain"}));
  // The bold comes from the saved style, as no row here starts with "$".
  EXPECT_EQ(BoldFlags(format.spFormat), (std::vector<bool>{true, false}));
}

// A report saved by a Windows editor: its byte order mark is no part of the first row, and a UTF-16
// file is refused by name, the window keeping its report.
TEST_F(OutputItems, FormatReportReadsAReportAsAWindowsEditorSavesIt) {
  // The first three bytes are the UTF-8 byte order mark; the two near the end are an accented
  // letter, which must come through unchanged.
  dir.Write("r.txt", "\xEF\xBB\xBF$Title\r\nCaf\xC3\xA9\r\n");
  ui.File(dir.File("r.txt")).Answer(Answer::OK);
  FICommandContext c = Ctx(fi.bal);
  FormatReport(c);
  const std::vector<std::string> rows{"$Title", "Caf\xC3\xA9"};
  EXPECT_EQ(ReportRows(format.spFormat), rows);

  // The length is given because the text holds zero bytes: built from the literal alone, the
  // string would end at the first of them. The 10 bytes are the two of the byte order mark and
  // four characters of two bytes each.
  dir.Write("u.txt", std::string("\xFF\xFE$\0T\0\r\0\n\0", 10));
  ui.File(dir.File("u.txt")).Answer(Answer::OK);
  FormatReport(c);
  EXPECT_EQ(ui.boxes.back().text,
            " Report file " + dir.File("u.txt") + " - Error # 321 was generated by Tavri\rInvalid file format: " +
                dir.File("u.txt") + " is saved as UTF-16 (Unicode) text; save it as UTF-8 or ANSI text");
  // Still the rows of the first file: the refusal comes before the window's report is replaced.
  EXPECT_EQ(ReportRows(format.spFormat), rows);
}

TEST_F(OutputItems, FormatReportRefusalsLeaveTheWindowAsItWas) {
  // The window's report came from a.SS7: closing it with Yes saves there, whatever is refused.
  const std::string shownFile = dir.File("a.SS7");
  s.writer.FormattedReportPath = shownFile;
  FICommandContext c = Ctx(fi.bal);
  ui.File(std::nullopt);
  FormatReport(c);
  // A cancelled file dialog ends the command without any message.
  EXPECT_TRUE(ui.boxes.empty());

  ui.File(dir.File("gone.txt")).Answer(Answer::OK);
  FormatReport(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"No such file exists"});
  // The chosen name is remembered as the report file although no such file exists, while the path
  // of the shown report stays.
  EXPECT_EQ(s.reports.ReportOutFile, dir.File("gone.txt"));
  EXPECT_FALSE(format.loaded);
  EXPECT_EQ(s.writer.FormattedReportPath, shownFile);

  // From here the window holds a report, so the refusals below can be checked against its rows as
  // well as its path.
  SetReportRows(format.Load(), {"shown report"});
  format.shown = true;
  FormatReportDoc newer;
  SetReportRows(newer.Load(), {"newer"});
  WriteSs7File(dir.File("newer.SS7"), newer.spFormat);
  std::string later = dir.Read("newer.SS7");
  // Changes the first "2" in the saved file to a "9", which makes the reader take it for the work
  // of a later version. The file has to contain a "2", as replace throws when find comes back
  // without a position.
  later.replace(later.find("2"), 1, "9");
  dir.Write("newer.SS7", later);
  dir.Write("foreign.SS7", "Market Totals\r\n");
  const struct {
    const char* file;
    int filter;
    std::string message;
    const char* title;
  } refusals[] = {
      {"foreign.SS7", 2, dir.File("foreign.SS7") + " is not a formatted report file.", "Format Report"},
      {"newer.SS7", 2, dir.File("newer.SS7") + " was saved by a later version of the program and cannot be read here.",
       "Format Report"},
      {"gone.SS7", 2, "No such file exists", ""},
      {"gone.txt", 1, "No such file exists", ""},
  };
  // Whatever the reason for the refusal, the rows, the visible window and the path have to be the
  // same after each file, so one report serves for all four cases.
  for (const auto& k : refusals) {
    ui.File(dir.File(k.file), k.filter).Answer(Answer::OK);
    FormatReport(c);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{k.message}) << k.file;
    EXPECT_EQ(ui.boxes.back().title, k.title) << k.file;
    EXPECT_EQ(ReportRows(format.spFormat), std::vector<std::string>{"shown report"}) << k.file;
    EXPECT_TRUE(format.shown) << k.file;
    EXPECT_EQ(s.writer.FormattedReportPath, shownFile) << k.file;
  }
}

// A long report's lines are measured with the bar up, which ends before the first box; a Cancel
// there leaves the window with the report it had and the file a save would write.
TEST_F(OutputItems, ACancelledFormatReportLeavesTheWindowAsItWas) {
  std::string text;
  // Long enough for measuring the lines to take many progress checks, so that a Cancel can fall
  // early or well into the work.
  for (int k = 1; k <= 3000; ++k) text += "line " + std::to_string(k) + "\r\n";
  dir.Write("long.txt", text);
  const std::string shownFile = dir.File("a.SS7");
  s.writer.FormattedReportPath = shownFile;
  SetReportRows(format.Load(), {"$shown report"});
  // A bold row, so that the checks cover the style as well as the text.
  format.spFormat.SetBold(Block::Cell(1, 1), true);
  // Keeps the page limit out of the way: 250 lines made 4 pages above, so 3000 lines make some 48.
  s.model.Header.MaxFIPages = 2000;
  FICommandContext c = Ctx(fi.bal);
  // Once at the first check, before anything is measured, and once at the fiftieth, in the middle
  // of the work.
  for (const int cancelAt : {1, 50}) {
    SCOPED_TRACE(cancelAt);
    ui.progress.clear();
    // No box answer is queued, as a cancelled command must not show a box.
    ui.File(dir.File("long.txt"));
    ui.CancelAtCheck(cancelAt);
    FormatReport(c);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ReportRows(format.spFormat), std::vector<std::string>{"$shown report"});
    EXPECT_EQ(BoldFlags(format.spFormat), std::vector<bool>{true});
    EXPECT_EQ(s.writer.FormattedReportPath, shownFile);
    EXPECT_TRUE(mainShown.empty());
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_LT(*std::max_element(ui.progress.begin(), ui.progress.end()), 100);
    // A progress value of -1 means the bar was taken down, which must also happen after a Cancel.
    EXPECT_EQ(ui.progress.back(), -1);
  }
  // Not cancelled: the bar rises to 100 and is gone before the advice on page breaks.
  ui.CancelAtCheck(0);
  ui.progress.clear();
  ui.File(dir.File("long.txt")).Answer(Answer::OK);
  // Checked while the box is up, since the order could not be told from the recorded values
  // afterwards.
  ui.whileBoxShown = [this] { EXPECT_EQ(ui.progress.back(), -1); };
  FormatReport(c);
  ui.whileBoxShown = nullptr;
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kPageBreakAdvice)});
  EXPECT_EQ(format.spFormat.RowCount(), 3000);
  EXPECT_NE(std::find(ui.progress.begin(), ui.progress.end(), 100), ui.progress.end());
}

TEST_F(OutputItems, PrintFIPrintsTheSelectedRowsUnderItsHeader) {
  SetFIRows(fi.tac.spFI, {"$ Tactics", "T1", "O 101", "T5", "M 6", "T7 101 1"});
  fi.tac.lblFIFile = "/data/plan.FI";
  // Column 1, rows 2 to 4: "T1", "O 101" and "T5".
  fi.tac.spFI.AddSelection(Block::Range(1, 2, 1, 4));
  PrintChoice choice;
  choice.range = PrintDialogRange::Selection;
  choice.copies = 2;
  ui.Printer(choice);
  FICommandContext c = Ctx(fi.tac);
  PrintFI(c);

  ASSERT_EQ(ui.printerDialogs.size(), 1u);
  // Rows are selected in the grid, so the dialog opens with its selection choice already set.
  EXPECT_EQ(ui.printerDialogs[0].selection, SelectionChoice::Chosen);
  EXPECT_TRUE(ui.printerDialogs[0].hidePrintToFile);
  ASSERT_EQ(printer.settings.size(), 1u);
  const PrintSettings& ps = printer.settings[0];
  EXPECT_EQ(ps.range, PrintRange::Block);
  EXPECT_EQ(ps.copies, 2);
  EXPECT_TRUE(ps.usedRangeOnly);
  EXPECT_FALSE(ps.shadows);
  HeaderFooterLine footer;
  // File name, five spaces, then the time from the fixed clock in Ctx; the page number stands on
  // the right.
  footer.left = {HeaderFooterRun::Text("/data/plan.FI     12/17/2026 2:05:09 PM")};
  footer.right = {HeaderFooterRun::PageNumber()};
  EXPECT_EQ(ps.footer, HeaderFooter{{footer}});
  // Two copies of the one page: the header, the three rows, the footer.
  const std::vector<std::string>& texts = printer.printed[0];
  std::vector<std::string> rows;
  // Also lets through "$ Tactics" and "M 6", which lie just outside the selection, so a print that
  // went beyond it would fail the comparison.
  for (const std::string& t : texts)
    if (t == "T1" || t == "O 101" || t == "T5" || t == "$ Tactics" || t == "M 6") rows.push_back(t);
  EXPECT_EQ(rows, (std::vector<std::string>{"T1", "O 101", "T5", "T1", "O 101", "T5"}));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "FI File"), 2);
  EXPECT_TRUE(ui.boxes.empty());
}

// The printer dialog opens on the FI grid's paper and the print keeps it unless the user chose
// another paper there.
// The FI grid prints on the session's one paper, not its own, unless another is picked.
TEST_F(OutputItems, PrintFIPrintsOnThePaperInForceUnlessAnotherIsChosen) {
  SetFIRows(fi.tac.spFI, {"$ Tactics", "T1"});
  const PaperSize letter;
  const PaperSize a4{11906, 16838};
  struct Case {
    PaperSize inForce;
    PaperSize answered;
    PaperSize printed;
  };
  // The third case answers with a size of 0 by 0, which means that no paper was picked: the a4 in
  // force stays.
  const Case cases[] = {{letter, letter, letter}, {letter, a4, a4}, {a4, PaperSize{0, 0}, a4}};
  for (const Case& c : cases) {
    // Differs from both letter and a4, so the checks would fail if the grid's own paper reached
    // the dialog or the printer.
    fi.tac.spFI.Print().paper = PaperSize{12240, 20160};
    s.paper = c.inForce;
    // Emptied for each case, so that index 0 is the request of the current one.
    ui.printerDialogs.clear();
    printer.choices.clear();
    PrintChoice answer;
    answer.paperWidth = c.answered.width;
    answer.paperHeight = c.answered.height;
    ui.Printer(answer);
    FICommandContext ctx = Ctx(fi.tac);
    PrintFI(ctx);
    ASSERT_EQ(ui.printerDialogs.size(), 1u);
    EXPECT_EQ((PaperSize{ui.printerDialogs[0].paperWidth, ui.printerDialogs[0].paperHeight}), c.inForce);
    // A paper picked in the dialog becomes the session's paper for later prints too.
    EXPECT_EQ(s.paper, c.printed);
    ASSERT_EQ(printer.choices.size(), 1u);
    EXPECT_EQ((PaperSize{printer.choices[0].paperWidth, printer.choices[0].paperHeight}), c.printed);
  }
}

TEST_F(OutputItems, PrintFIAllCancelAndFailure) {
  SetFIRows(fi.bal.spFI, {"B1 SG1", "", "B2", "", ""});
  FICommandContext c = Ctx(fi.bal);
  ui.Printer(std::nullopt);
  PrintFI(c);
  EXPECT_TRUE(printer.settings.empty());

  ui.Printer(PrintChoice{});
  PrintFI(c);
  ASSERT_EQ(printer.settings.size(), 1u);
  EXPECT_EQ(printer.settings[0].range, PrintRange::All);
  // Up to the last row with text.
  EXPECT_EQ(SheetPrintArea(fi.bal.spFI).r2, 3);
  // Without a file name the label says so, and the footer prints that text in place of a name.
  EXPECT_EQ(fi.bal.lblFIFile, "FI not saved");
  EXPECT_EQ(printer.settings[0].footer.lines[0].left[0].text, "FI not saved     12/17/2026 2:05:09 PM");

  printer.works = false;
  ui.Printer(PrintChoice{}).Answer(Answer::OK);
  PrintFI(c);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " Form FrmFIBal MenuPrint - Error # 482 was generated by Tavri\rPrinter error");
  EXPECT_EQ(ui.boxes[0].title, "Error");
  FICommandContext t = Ctx(fi.tac);
  ui.Printer(PrintChoice{}).Answer(Answer::OK);
  PrintFI(t);
  // The boxes were not cleared after the Balance print, so this is the second one; its text names
  // the Tactics form instead.
  EXPECT_EQ(ui.boxes[1].text, " Form FrmFITac MenuPrint - Error # 482 was generated by Tavri\rPrinter error");
}

TEST_F(OutputItems, WordItems) {
  dir.Write("report.txt", "Market Totals\r\n\r\n  1,234\r\n");
  s.reports.ReportOutFile = dir.File("report.txt");
  FICommandContext c = Ctx(fi.bal);
  // The document item opens an empty document even with a report file named.
  WordDocument(c);
  EXPECT_EQ(word.emptyDocuments, 1);
  EXPECT_TRUE(word.documents.empty());

  ui.File(dir.File("report.txt"));
  WordTextFile(c);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Choose your text file for MS Word");
  EXPECT_EQ(ui.fileDialogs[0].filter, "txt files (*.txt)|*.txt");
  EXPECT_EQ(ui.fileDialogs[0].fileName, dir.File("report.txt"));
  ASSERT_EQ(word.documents.size(), 1u);
  EXPECT_EQ(word.documents[0].size(), 3u);
  // The empty line becomes a paragraph of its own with the same font settings, so the report keeps
  // its line spacing.
  EXPECT_EQ(word.documents[0][1], (DocParagraph{"", "Courier New", 8, false, 2}));

  ui.File(dir.File("missing.txt")).Answer(Answer::OK);
  WordTextFile(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"No such file exists"});
  // As with Format Report, the chosen name is kept even when the file is missing.
  EXPECT_EQ(s.reports.ReportOutFile, dir.File("missing.txt"));

  // The document is written but cannot be opened, so the message tells the user where it was kept.
  word.opens = false;
  ui.Answer(Answer::OK);
  WordDocument(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kDocumentKept) + RecordingDocuments::kPath});
  EXPECT_EQ(ui.boxes.back().title, "MS Word");
  // When the document cannot even be written there is no path to name, and the error text takes
  // the place of that message.
  word.writes = false;
  ui.Answer(Answer::OK);
  WordDocument(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kWordMissing)});
  EXPECT_EQ(ui.boxes.back().title, "Error");
}

// A named pipe in place of the report is refused at once, as a folder is.
TEST_F(OutputItems, FormatReportAndWordRefuseAPipeAsAFolder) {
  const std::string folder = dir.File("in.txt");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  PipeInPlace pipe(dir.File("pipe.txt"));
  FICommandContext c = Ctx(fi.bal);
  const struct {
    const char* name;
    int filter;
    void (*command)(FICommandContext&);
  } readers[] = {{"Format Report, text", 1, &FormatReport},
                 {"Format Report, SS7", 2, &FormatReport},
                 {"MS Word, text file", 1, &WordTextFile}};
  // Answers any number of boxes, as the readers need not all show the same count.
  ui.AnswerAllWith(Answer::OK);
  for (const auto& r : readers) {
    SCOPED_TRACE(r.name);
    ui.File(folder, r.filter);
    r.command(c);
    // The folder's messages serve as the expected ones. They must not be empty, or two silent
    // commands would compare as equal.
    const std::vector<std::string> refused = ui.TakeTexts();
    ASSERT_FALSE(refused.empty());
    ui.File(pipe.path(), r.filter);
    // Opening a named pipe for reading normally waits until a writer opens it, so a reader that
    // simply opened the file would hang here.
    EXPECT_TRUE(pipe.ReturnsAtOnce([&] { r.command(c); }));
    std::vector<std::string> shown = ui.TakeTexts();
    // Puts the folder's path in place of the pipe's, so that the messages may differ in nothing
    // but the file name.
    for (std::string& t : shown) t = ReplaceAll(t, pipe.path(), folder);
    EXPECT_EQ(shown, refused);
  }
  EXPECT_FALSE(format.loaded);
}

}  // namespace
}  // namespace tavri
