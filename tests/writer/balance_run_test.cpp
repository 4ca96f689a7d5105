/*
 * Tests the run of a Balance window at two levels. RunFixture replaces the tables with recorders,
 * so a test sees which table a row called, with what arguments and with what selection; WholeRun
 * uses the BalRunFI command with the real tables and compares the report file with stored text. A
 * normal run checks the whole grid before it writes a line, and the check can be skipped to reach
 * the run's own stops. The last test joins the two by feeding generated rows through both and
 * demanding that the run accept what the check accepted.
 */
#include "writer/balance/balance_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/report_out_file.h"
#include "support/table_recorder.h"
#include "support/temp_dir.h"
#include "writer/tables/store_volume.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// Each table call as one line: the table, the arguments the row passed and the lists the row's
// designations chose.
class RecordingTables : public TableRecorder<BalanceTables> {
 public:
  using TableRecorder::TableRecorder;

  // The lists and the title are read during the call because they live in the shared session,
  // where the next row's designation replaces them. Recording them later would show the last row's
  // values for every line.
  void ReptB1(WriterRun&) override { Log("B1 " + Sectors() + " title=" + s_.selection.DesignationText); }
  void ReptB2(WriterRun&) override { Log("B2 " + Facilities()); }
  void WriteSectorSummary(WriterRun&) override { Log("SectorSummary " + Sectors()); }
  void ReptB7(WriterRun&, int f) override { Log("B7 f=" + std::to_string(f)); }
  void ReptB8(WriterRun&) override { Log("B8 " + Facilities()); }
  void ReptB10(WriterRun&) override { Log("B10"); }
  void ReptB11(WriterRun&) override { Log("B11"); }
  void ReptB12(WriterRun&) override { Log("B12 " + Facilities()); }
  void ReptB13(WriterRun&) override { Log("B13"); }
  void ReptB16(WriterRun&) override { Log("B16 " + Sectors()); }
  void ReptB20(WriterRun&, float radius) override {
    // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000".
    std::ostringstream r;
    r << radius;
    Log("B20 radius=" + r.str());
  }
};

struct RunFixture : FIWindowFixture {
  explicit RunFixture(int16_t vocabularySet = 1) : FIWindowFixture({.vocabularySet = vocabularySet}, FIKind::Balance) {
    fx.s.sys.SysHeader.VocabularySet = vocabularySet;
    // Without these sizes the check would refuse B10 and with it the whole grid.
    for (int i = 1; i <= 4; ++i) fx.s.model.SectorDemos[static_cast<size_t>(i)].HouseholdSize = 250;
  }
  // Loads the rows and runs them. With check set, RunBalanceRows checks the grid first and may
  // return CheckFailed; without it, RunFIRows takes the rows as they stand, so a bad one ends in
  // Stopped.
  BalRunEnd Run(const std::vector<std::string>& rows, bool bold = false, bool check = true) {
    Sheet& spFI = Rows(rows);
    WriterRun run = fx.Run();
    return check ? RunBalanceRows(run, spFI, bold, tables) : RunFIRows(run, spFI, bold, tables);
  }

  // Built from the base's session, which exists by then because a base is constructed before the
  // members of the derived class.
  RecordingTables tables{fx.s};
};

// A normal run removes the first dollar sign and nothing else: "$$" becomes "$", a lone "$" an
// empty line, and the blanks at both ends of a title survive. A bold run writes comment rows as
// they are. The B11 row adds no line here because the recorder logs the call and writes no report
// text.
TEST(BalRunFI, CommentsWithAndWithoutTheirDollar) {
  const std::vector<std::string> rows = {"$  Title  with blanks ", "$", "$$", "B11"};
  RunFixture normal;
  EXPECT_EQ(normal.Run(rows), BalRunEnd::Completed);
  EXPECT_EQ(normal.fx.Lines(), (Texts{"  Title  with blanks ", "", "$"}));
  RunFixture bold;
  EXPECT_EQ(bold.Run(rows, true), BalRunEnd::Completed);
  EXPECT_EQ(bold.fx.Lines(), (Texts{"$  Title  with blanks ", "$", "$$"}));
  EXPECT_EQ(bold.tables.calls, Texts{"B11"});
}

TEST(BalRunFI, EachRowPassesItsReadingsToItsTable) {
  RunFixture f;
  // Gives facility 3 the key 12.5, so that a row's key and the index passed to the table differ
  // and cannot be mixed up unnoticed.
  f.fx.s.model.Facilities[3].MapKey = 1250;
  // One row or more for each of the twenty reports, with optional parameters both given and left
  // out. They share one run, so a selection left over from one row would show in the next row's
  // line.
  EXPECT_EQ(f.Run({"B1",
                   "B1 SG2",
                   "B2 FG2",
                   "B3 sg1",
                   "B4 4,3",
                   "B5 12.5 4 8 2",
                   "B5 2",
                   "B6 3",
                   "B6 3 *",
                   "B6 0 Beta,alpha",
                   "B7 12.5 and text",
                   "B8 1,2",
                   "B9",
                   "B10",
                   "B11",
                   "B12 1-2",
                   "B13",
                   "B14 Y 4,3",
                   "B14 7 1,2",
                   "B15 *,2",
                   "B16 1.5",
                   "B17 4 , *",
                   "B18 SG2 Beta",
                   "B18 3.5 *",
                   "B19 *",
                   "B19 SG3",
                   "B20 2.5"}),
            BalRunEnd::Completed);
  // Designations arrive already parsed: B1 SG2 turns into sectors 2, 3 and 4, and the title
  // becomes the group's own text, 2.5-4.5. A bare B1 means "*", which is all four sectors. The
  // pair reports get their two halves as text, cut at the comma and not trimmed, so "4 , *"
  // arrives as "4 " and " *". B6 with "*" and B6 without chains both pass an empty list, and a B5
  // that ends after the key passes columns 0,0 and the group "*".
  EXPECT_EQ(f.tables.calls, (Texts{"B1 sectors{1,2,3,4} title=*",
                                   "B1 sectors{2,3,4} title=2.5-4.5",
                                   "B2 facilities{2,3}",
                                   "SectorSummary sectors{1,3}",
                                   "FacMSBySec sec=[4] fac=[3]",
                                   "StVolBySec f=3 cols=4,8 group=2",
                                   "StVolBySec f=2 cols=0,0 group=*",
                                   "ChainSummary sort=3 ",
                                   "ChainSummary sort=3 ",
                                   "ChainSummary sort=0 [Beta][alpha]",
                                   "B7 f=3",
                                   "B8 facilities{1,2}",
                                   "ChainMSBySec sectors{1,2,3,4} ",
                                   "B10",
                                   "B11",
                                   "B12 facilities{1,2}",
                                   "B13",
                                   "NbhdVolMS 4,3 Y",
                                   "NbhdVolMS 1,2 7",
                                   "FacVolBySec sec=[*] fac=[2]",
                                   "B16 sectors{1}",
                                   "FacDistToSec sec=[4 ] fac=[ *]",
                                   "ChainMSBySec sectors{2,3,4} [Beta]",
                                   "ChainMSBySec sectors{3} ",
                                   "NbhdChainVol sectors{1,2,3,4} title=*",
                                   "NbhdChainVol sectors{1} title=1.5",
                                   "B20 radius=2.5"}));
  EXPECT_EQ(f.fx.s.selection.DesignationText, "changed");  // what the last table left in its title
  EXPECT_EQ(f.fx.ui.Texts(), Texts{});
  // The grid follows the run, and 27 is the last row.
  EXPECT_EQ(f.ed.spFI.CurrentRow(), 27);
}

// Cutting at the first blank keeps "2,Gamma Grocers" whole, though it has a blank of its own. The
// tables get the designations as typed and not as lists, as with the group numbers of set 1.
TEST(BalRunFI, VocabularySetTwoSplitsThePairAtTheFirstBlank) {
  RunFixture f(2);
  EXPECT_EQ(f.Run({"B4 SG2 FG1", "B15 1.5-3.5 2,Gamma Grocers", "B17 * *"}), BalRunEnd::Completed);
  EXPECT_EQ(f.tables.calls, (Texts{"FacMSBySec sec=[SG2] fac=[FG1]", "FacVolBySec sec=[1.5-3.5] fac=[2,Gamma Grocers]",
                                   "FacDistToSec sec=[*] fac=[*]"}));
}

TEST(BalRunFI, AWriterErrorIsReportedAndTheRunGoesOn) {
  RunFixture f;
  // One return value per table call, in the order of the rows: rows 2, 3 and 5 get a negative one.
  // The messages do not tell -1 from -2.
  f.tables.errors = {0, -1, -2, 0, -1};
  EXPECT_EQ(f.Run({"B4 4,3", "B15 4,3", "B17 4,3", "B14 N 4,3", "B14 Y 4,3", "B11"}), BalRunEnd::Completed);
  EXPECT_EQ(f.fx.ui.Texts(), (Texts{"Error in row 2 in the FI  - report 15", "Error in row 3 in the FI  - report 17",
                                    "Error in row 5 in the FI  - report 14"}));
  // B11 comes after the last failing row, so its call shows that an error in a table does not stop
  // the run.
  EXPECT_EQ(f.tables.calls.back(), "B11");
}

// The two faulty rows are both reported and a closing message follows. The comment and the B11
// ahead of them are good, yet neither is carried out, because the check covers the whole grid
// before the first row is run.
TEST(BalRunFI, AFailedCheckRunsNothing) {
  RunFixture f;
  EXPECT_EQ(f.Run({"$ first", "B11", "B7 9", "B6 x"}), BalRunEnd::CheckFailed);
  EXPECT_EQ(f.fx.ui.Texts(), (Texts{"Row 3 in the FI file does not have a valid facility id",
                                    "Row 4 in the FI file requests an invalid sort code - x  (0-9 valid)",
                                    "Correct Errors and rerun the FI file"}));
  EXPECT_TRUE(f.fx.Text().empty());
  EXPECT_TRUE(f.tables.calls.empty());
}

// Rows the check would refuse, run as they stand: each stops the run with its message, after the
// rows before it were written.
TEST(BalRunFI, EveryStopEndsTheRun) {
  // The bad row is row 2, behind a comment that can be written. The run has some texts of its own:
  // a bad B5 column is a "column and/or sector choice" here and a "column choice" in the check.
  const std::vector<std::pair<std::string, std::string>> stops = {
      {"b1", "row 2 should have a $ or B in the first col"},
      {"", "row 2 should have a $ or B in the first col"},
      {"Bx", " Row 2has an invalid report number"},
      {"B3 SGx", "Row 2 in the FI file - has a faulty sector group number"},
      {"B1 SG9", "Row 2 in the FI file - has a faulty sector group "},
      {"B2 FGx", "Row 2 in the FI file - has a faulty facility group number"},
      {"B12 FG9", "Row 2 in the FI file - has a faulty facility group "},
      {"B5 9 0 0 *", "Row 2 in the FI file does not have a valid facility id"},
      {"B7", "Row 2 in the FI file does not have a valid facility id"},
      {"B5 1 x 0 *", "Row 2 in the FI file does not have a valid column and/or sector choice (0-12)"},
      {"B6 x", "Row 2 in the FI file requests an invalid sort code - x  (0-9 valid)"},
      {"B9 ABCDEFGHIJKLMNOPQ", "Row 2 in the FI file has invalid chain names"},
      {"B18 SG2", "Row 2 in the FI file - has a faulty sector or chain group "},
      {"B18 SG2 a,b,c,d,e,f", "Row 2 in the FI file has invalid chain names"},
      {"B20 abc", "Row 2 in the FI file - has a faulty (non numeric) trade area radius"},
  };
  for (const auto& [row, message] : stops) {
    RunFixture f;
    // The last argument skips the check, which would refuse these rows before the run could stop
    // on them.
    EXPECT_EQ(f.Run({"$ before", row, "B11"}, false, false), BalRunEnd::Stopped) << row;
    const Texts shown = f.fx.ui.Texts();
    ASSERT_FALSE(shown.empty()) << row;
    // The last message is the run's; the parser may have shown its own before it, as it does for
    // an undefined group.
    EXPECT_EQ(shown.back(), message) << row;
    // The comment before the stop stays in the report, and the B11 behind it is not reached, as
    // the empty call list below shows.
    EXPECT_EQ(f.fx.Lines(), Texts{" before"}) << row;
    EXPECT_TRUE(f.tables.calls.empty()) << row;
  }
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// The whole run into a report file, as Execute - New Output runs it: the writer market of eight
// facilities (the third closed) and four sectors, and a facility group naming a chain no facility
// has, so that one B4 row is refused by its table.
struct WholeRun {
  WholeRun() : fx({.facilities = 8, .sectors = 4, .closed = {3}}) {
    // Group 5 is defined, so "B4 4,5" passes the check, which looks at the group's number and not
    // at its chains. The fault comes out when the table is written.
    fx.s.model.FacilityGroupDefs[5].set("Delta");
    SetUpFIGrid(fi.bal);
    SetFIRows(fi.bal.spFI, kRows);
  }
  // The report's bytes, and the messages in ui.
  std::string Run(bool bold) {
    // Set before the command starts, as it is the writer's state that carries the choice into the
    // run.
    fi.writer.BoldRun = bold;
    OpenReportOut(fi.writer, dir.File("r.txt"), ReportOutMode::New);
    // The callback notes whether the report was already closed when the command called it. The
    // flag stays false if the callback is not called at all.
    FICommandContext c{fx.s, fx.ui, fx.pool, fi.bal, [this] { closedBeforeEvents = ReportOut(fi.writer) == nullptr; }};
    BalRunFI(c);
    // After a completed run the report is closed by now; closing it here as well means the file is
    // read in a finished state however the run ended.
    CloseReportOut(fi.writer);
    return dir.Read("r.txt");
  }

  // Row numbers matter to the tests below: row 5 is the B4 that its table refuses, and row 12 is
  // the B6 that one test overwrites. Adding or removing a row shifts these numbers and changes the
  // stored reports.
  static inline const std::vector<std::string> kRows = {"$ Balance report",
                                                        "$",
                                                        "B3 SG1",
                                                        "$",
                                                        "B4 4,5",
                                                        "B4 *,*",
                                                        "$",
                                                        "B5 1 4 8 *",
                                                        "$",
                                                        "B5 2",
                                                        "$",
                                                        "B6 3",
                                                        "$",
                                                        "B9 *",
                                                        "$",
                                                        "B14 Y 4,3",
                                                        "$",
                                                        "B15 4,3",
                                                        "$",
                                                        "B17 1,3",
                                                        "$",
                                                        "B18 SG2 Beta",
                                                        "$",
                                                        "B19 SG4",
                                                        "$  end  "};

  WriterFixture fx;
  // Built from the session's writer state, so it has to stay declared after fx.
  FIWindows fi{fx.s.writer};
  TempDir dir;
  bool closedBeforeEvents = false;
};

TEST(BalRunFI, WholeRunIntoTheReportFile) {
  WholeRun w;
  // One OK for each of the three boxes expected below: the chain that is not found, the refused B4
  // and the closing message.
  w.fx.ui.Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK);
  const std::string report = w.Run(false);
  EXPECT_TRUE(MatchesTextGolden(report, "writer/golden/balance_run.txt"));
  EXPECT_EQ(w.fx.ui.Texts(),
            (Texts{"Chain name DELTA not found", "Error in row 5 in the FI  - report 4 ", "FI file complete"}));
  // The report must be closed before the callback runs, so that whatever happens during it meets a
  // finished file.
  EXPECT_TRUE(w.closedBeforeEvents);
  // The B4 of every group is the seven-open table of its own test.
  const std::string b4 = ReadTextGolden("writer/golden/b4_seven_open.txt");
  // An empty text would make the search below look for two line ends in a row, which a blank line
  // in the report would satisfy.
  ASSERT_FALSE(b4.empty());
  // The line ends on both sides make sure that the table stands as whole lines and is not merely
  // part of a longer one.
  EXPECT_NE(report.find("\r\n" + b4 + "\r\n"), std::string::npos);
}

TEST(BalRunFI, WholeRunInBold) {
  WholeRun w;
  w.fx.ui.AnswerAllWith(Answer::OK);
  const std::string bold = w.Run(true);
  EXPECT_TRUE(MatchesTextGolden(bold, "writer/golden/balance_run_bold.txt"));
  // A second fixture with its own folder, so neither run can read or alter the other's report or
  // model.
  WholeRun plain;
  plain.fx.ui.AnswerAllWith(Answer::OK);
  const Texts boldLines = CrLfLines(bold), plainLines = CrLfLines(plain.Run(false));
  // Asserted because the loop indexes both lists with the same counter.
  ASSERT_EQ(boldLines.size(), plainLines.size());
  for (size_t i = 0; i < boldLines.size(); ++i) {
    if (boldLines[i] != plainLines[i]) {
      // A line may differ in one way, a dollar sign in front: the last comment is "$  end  " in
      // bold and "  end  " in the plain report. This catches a bold run that changes a table's
      // contents.
      EXPECT_EQ(boldLines[i], "$" + plainLines[i]);
    }
  }
}

TEST(BalRunFI, AFailingCheckLeavesAnEmptyReport) {
  WholeRun w;
  // Column 1 of row 12, which held "B6 3".
  w.fi.bal.spFI.SetText(1, 12, "B6 x");
  w.fx.ui.AnswerAllWith(Answer::OK);
  // The file was created before the command ran, so it exists but holds nothing, not even the
  // comment of row 1.
  EXPECT_EQ(w.Run(false), "");
  EXPECT_EQ(w.fx.ui.Texts(), (Texts{"Row 12 in the FI file requests an invalid sort code - x  (0-9 valid)",
                                    "Correct Errors and rerun the FI file"}));
  EXPECT_FALSE(w.closedBeforeEvents);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// Rows made of the pieces a B row is made of, in any order: whatever the check lets through, the
// run reads without stopping, and nothing a row holds makes either of them fail.
TEST(BalRunFI, TheRunNeverStopsOnARowTheCheckPassed) {
  // Good and bad fragments together: prefixes in both cases, numbers inside and outside the valid
  // ranges, separators, doubled blanks, a tab, a name that is too odd to be a chain, and pieces
  // such as "e" and "-" that can turn digits into other numbers.
  const std::vector<std::string> pieces = {"B",
                                           "b",
                                           "$",
                                           " ",
                                           "  ",
                                           "1",
                                           "2",
                                           "3",
                                           "4",
                                           "5",
                                           "6",
                                           "7",
                                           "8",
                                           "9",
                                           "0",
                                           "10",
                                           "12",
                                           "14",
                                           "18",
                                           "19",
                                           "20",
                                           "21",
                                           ",",
                                           ",,",
                                           "*",
                                           "SG",
                                           "sg",
                                           "FG",
                                           "fg",
                                           "Y",
                                           "N",
                                           "x",
                                           ".",
                                           "-",
                                           "1.5",
                                           "12.5",
                                           "99999",
                                           "Alpha",
                                           "Beta",
                                           "Gamma Grocers",
                                           "ABCDEFGHIJKLMNOPQ",
                                           "e",
                                           "-1",
                                           "\t"};
  // Both sets are run because they read the pairs of B4, B15 and B17 by different rules.
  for (int16_t set : {int16_t{1}, int16_t{2}}) {
    RunFixture f(set);
    // Lets FG5 appear as a group that is defined but cannot be resolved.
    f.fx.s.model.FacilityGroupDefs[5].set("Delta");
    // A fixed seed, different for each set, so a failing row comes up again on the next run.
    uint32_t state = 12345u + static_cast<uint32_t>(set);
    const auto next = [&state] {
      // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
      // platform.
      state = state * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after few steps, the lowest one simply
      // alternating, and the small remainders taken below would inherit that. Dropping eight bits
      // avoids it.
      return state >> 8;
    };
    int passed = 0;
    for (int i = 0; i < 4000; ++i) {
      // Most rows start as a request so that the parameters get tested.
      std::string row = next() % 8 == 0 ? "" : "B" + std::to_string(1 + next() % 20) + " ";
      // Up to five pieces, and possibly none, which leaves a bare report number or an empty row.
      const size_t n = next() % 6;
      for (size_t k = 0; k < n; ++k) row += pieces[next() % pieces.size()];
      f.tables.calls.clear();
      // One row per run, so the result belongs to that row alone.
      const BalRunEnd end = f.Run({row});
      // CheckFailed and Completed are both fine. Stopped means that the check let through a row
      // which the run then refused, so the two disagree on a rule. The brackets in the output make
      // blanks at the ends visible.
      EXPECT_NE(end, BalRunEnd::Stopped) << "[" << row << "]";
      if (end == BalRunEnd::Completed) ++passed;
    }
    // Guards against a hollow success: a check that refused everything would never lead to a stop.
    // More than a tenth of the 4000 rows must get through.
    EXPECT_GT(passed, 400) << set;  // enough rows got through to the run
  }
}

}  // namespace
}  // namespace tavri
