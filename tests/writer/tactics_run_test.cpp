/*
 * Checks running the rows of a Tactics FI grid: $ rows print comments, close, open, float and date
 * rows change the market, and T rows call the report tables. The fixture puts the rows in the grid
 * and runs them either after a check of the whole list or directly, so a fault can be met before
 * or after the market has changed. A recorder turns table calls into lines of text, and a window
 * port catches the date controls. Market changes are judged by the session's model and calculated
 * results, and the last test calls closing and opening directly.
 */
#include "writer/tactics/tactics_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/number_format.h"
#include "base/ui.h"
#include "calc/basis_of_sales.h"
#include "calc/market_totals.h"
#include "grids/main_grids.h"
#include "support/model_builder.h"
#include "support/session_snapshot.h"
#include "support/table_recorder.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/tables/store_volume.h"
#include "writer/tactics/tactics_rows.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// Each table call as one line: the table, what the row passed and the list its designation chose.
class RecordingTables : public TableRecorder<TacticsTables> {
 public:
  using TableRecorder::TableRecorder;

  // The designation text is logged with the sectors because the row has to leave it ready as the
  // table's title.
  void ReptT1(WriterRun&) override { Log("T1 " + Sectors() + " title=" + s_.selection.DesignationText); }
  void ReptT2(WriterRun&, char& flag) override { Log("T2 " + Facilities() + " " + flag); }
  void ReptT5(WriterRun&) override { Log("T5"); }
  void ReptT7(WriterRun&, int f, float interval) override {
    // A stream prints 3.2 as it was written, where std::to_string would give 3.200000.
    std::ostringstream o;
    o << "T7 f=" << f << " interval=" << interval;
    Log(o.str());
  }
  void ReptT8(WriterRun&, int f, int16_t fc) override { Log(Ff("T8", f, fc)); }
  void ReptT10(WriterRun&, int16_t fc) override { Log("T10 fc=" + std::to_string(fc) + " " + Facilities()); }
  // Gets the grid row, counted from 1, and the whole row text with its T10 in front; the facility
  // list is not split up on the way here.
  void ReptT10List(WriterRun&, int row, std::string_view text) override {
    Log("T10List " + std::to_string(row) + " " + std::string(text));
  }
  void ReptT11(WriterRun&) override { Log("T11 " + Sectors() + " title=" + s_.selection.DesignationText); }
  void ReptT12(WriterRun&, const BasisRequest& r) override {
    std::string related;
    for (int16_t f : r.related) related += std::to_string(f) + ";";
    Log("T12 strategy=" + std::to_string(r.strategy) + " study=" + std::to_string(r.study) +
        " replaced=" + std::to_string(r.replaced) + " related=" + related);
  }
  void ReptT13(WriterRun&, int f, int16_t fc) override { Log(Ff("T13", f, fc)); }
  void ReptT14(WriterRun&, int f) override { Log("T14 f=" + std::to_string(f)); }
  void ReptT15(WriterRun&) override { Log("T15 " + Facilities()); }
  void ReptT16(WriterRun&, int16_t sortCol, std::span<const std::string> names) override {
    Log("T16 sort=" + std::to_string(sortCol) + " " + Join(names));
  }
  // The brackets show where the text ends, so trailing commas can be seen in a failed comparison.
  void ReptT17(WriterRun&, std::string_view text, int f, int16_t count, char flag) override {
    Log("T17 [" + std::string(text) + "] f=" + std::to_string(f) + " count=" + std::to_string(count) + " " + flag);
  }
  void ReptT18(WriterRun&, int f, int16_t fc) override { Log(Ff("T18", f, fc)); }
  void ReptT24(WriterRun&, int f, int16_t fc) override { Log(Ff("T24", f, fc)); }

 private:
  static std::string Ff(const std::string& t, int f, int fc) {
    return t + " f=" + std::to_string(f) + " fc=" + std::to_string(fc);
  }
};

// The market date controls as the run sets them.
class DatePort : public NullWindowPort {
 public:
  void SetText(std::string_view, std::string_view object, const std::string& text) override {
    if (object == "txtMktYear") year = text;
  }
  void SetListIndex(std::string_view object, int index) override {
    if (object == "CmbMktMonth") month = index;
  }
  std::string year;
  // Stays -1 until the run sets the month control, so a test can tell "not touched" from a month.
  int month = -1;
};

// The writer market in Tactics mode with facility 5 closed, field date June 2007 and market date
// December 2008 (18 months), twelve forecast strategies.
struct TacRunFixture : FIWindowFixture {
  explicit TacRunFixture(int16_t vocabularySet = 1)
      : FIWindowFixture({.modelKind = "Tactics", .vocabularySet = vocabularySet, .closed = {5}}, FIKind::Tactics) {
    Session& s = fx.s;
    // Twelve strategies make 12 the last valid forecast and 13 the first one refused, which also
    // covers two-digit numbers.
    s.model.ForecastCount = 12;
    // The field month counts from 0, so 5 is June, while the market date's month counts from 1.
    // June 2007 to December 2008 is 6 + 12 = 18 months, and MonthsToMarket below has to agree with
    // that.
    s.model.Header.FieldMonth = 5;
    s.model.Header.FieldYear = 2007;
    s.run.MarketDate = {12, 2008};
    s.model.Header.MonthsToMarket = 18;
  }
  // With check true the whole list is checked before a row runs. With false the rows run at once,
  // so a faulty one is met only after those above it have taken effect. Answers and grids must be
  // set before the call, because the run is put together here.
  TacRunEnd Run(const std::vector<std::string>& rows, bool check = true) {
    Sheet& spFI = Rows(rows);
    WriterRun run = fx.Run();
    run.grids = grids;
    TacticsRun t{run, &port, tables};
    return check ? RunTacticsRows(t, spFI) : RunTacFIRows(t, spFI);
  }

  RecordingTables tables{fx.s};
  DatePort port;
  // Stays null unless a test wants to see whether the facility grid is reloaded.
  MainGrids* grids = nullptr;
};

TEST(TacRunFI, CommentsAsWrittenOrCentred) {
  const std::vector<std::string> rows = {"$Thirteen char", "$ Thirteen char", "$", "$Fourteen chars"};
  TacRunFixture one;
  EXPECT_EQ(one.Run(rows), TacRunEnd::Completed);
  EXPECT_EQ(one.fx.Lines(), (Texts{"Thirteen char", " Thirteen char", "", "Fourteen chars"}));
  TacRunFixture two(2);
  EXPECT_EQ(two.Run(rows), TacRunEnd::Completed);
  // Set 2 centres the text. The blank after the $ is not counted, so both comments of thirteen
  // characters get an indent of 34, but it is still printed.
  EXPECT_EQ(two.fx.Lines(), (Texts{std::string(34, ' ') + "Thirteen char", std::string(34, ' ') + " Thirteen char",
                                   std::string(40, ' '), std::string(33, ' ') + "Fourteen chars"}));
  // The values fit (80 - length) / 2 with halves rounded to the even number and nothing below 0:
  // 13 gives 33.5 and so 34, 11 gives 34.5 and also 34, 79 gives 0.5 and so 0, and 120 would be
  // negative. Integer division would give 33 for 13.
  for (const auto& [length, indent] :
       std::vector<std::pair<int, int>>{{11, 34}, {13, 34}, {14, 33}, {0, 40}, {78, 1}, {79, 0}, {120, 0}})
    EXPECT_EQ(CommentIndent(std::string(static_cast<size_t>(length), 'x')), indent) << length;
}

TEST(TacRunFI, EachReportRowPassesItsReadings) {
  TacRunFixture f;
  // Parts left out of a row take defaults: T1 alone means all sectors, T2 without a letter gives
  // Y, and T6 with only a facility gives columns 0,0 and group *.
  EXPECT_EQ(
      f.Run({"T1",         "T1 SG1",    "T2 FG1 N",   "T2 1,2",      "T3 5",         "T3 2 Beta,Alpha",
             "T4 1,*",     "T5",        "T6 3 1 2 *", "T6 3",        "T7 2 3.2",     "T8 2 12",
             "T9 Beta",    "T10 1 FG1", "T10 12 1-2", "T10 1 1;2 3", "T11 SG2",      "T12 1 2 5 FG3",
             "T12 12 3 0", "T13 2 1",   "T14 4",      "T15 FG2",     "T16 10 Beta",  "T17 2,1,1000,80,100,1,0,, N",
             "T18 1 2",    "T19 Y 1,2", "T20 2,3",    "T21 *,*",     "T22 SG1 Beta", "T23 SG3",
             "T24 4 3"}),
      TacRunEnd::Completed)
      << testing::PrintToString(f.fx.ui.Texts());
  // Rows and calls pair up one to one, in order. T9 and T22 share a table, T9 with all sectors and
  // T22 with those of its group. For T17 the closing N is taken off as the flag and the text gains
  // one comma. T12 accepts the closed facility 5 as the one replaced.
  EXPECT_EQ(f.tables.calls, (Texts{"T1 sectors{1,2,3,4} title=*",
                                   "T1 sectors{1,3} title=SG1",
                                   "T2 facilities{1,2,3} N",
                                   "T2 facilities{1,2} Y",
                                   "ChainSummary sort=5 ",
                                   "ChainSummary sort=2 [Beta][Alpha]",
                                   "FacMSBySec sec=[1] fac=[*]",
                                   "T5",
                                   "StVolBySec f=3 cols=1,2 group=*",
                                   "StVolBySec f=3 cols=0,0 group=*",
                                   "T7 f=2 interval=3.2",
                                   "T8 f=2 fc=12",
                                   "ChainMSBySec sectors{1,2,3,4} [Beta]",
                                   "T10 fc=1 facilities{1,2,3}",
                                   "T10 fc=12 facilities{1,2}",
                                   "T10List 16 T10 1 1;2 3",
                                   "T11 sectors{2,3,4} title=2.5-4.5",
                                   "T12 strategy=1 study=2 replaced=5 related=1;4;",
                                   "T12 strategy=12 study=3 replaced=0 related=",
                                   "T13 f=2 fc=1",
                                   "T14 f=4",
                                   "T15 facilities{2,3}",
                                   "T16 sort=10 [Beta]",
                                   "T17 [T17 2,1,1000,80,100,1,0,,,] f=2 count=1 N",
                                   "T18 f=1 fc=2",
                                   "NbhdVolMS 1,2 Y",
                                   "FacVolBySec sec=[2] fac=[3]",
                                   "FacDistToSec sec=[*] fac=[*]",
                                   "ChainMSBySec sectors{1,3} [Beta]",
                                   "NbhdChainVol sectors{1} title=1.5",
                                   "T24 f=4 fc=3"}));
  EXPECT_EQ(f.fx.s.selection.DesignationText, "changed");
}

TEST(TacRunFI, ReportNumbersBeyondTheTablesArePassedOver) {
  TacRunFixture f;
  // The check is left out so that T0 and T25 reach the run itself, which passes them over without
  // a message.
  EXPECT_EQ(f.Run({"T25 ignored", "T0", "T5"}, false), TacRunEnd::Completed);
  EXPECT_TRUE(f.fx.ui.Texts().empty());
  EXPECT_EQ(f.tables.calls, Texts{"T5"});
}

TEST(TacRunFI, WriterErrorsOfPairRowsLetTheRunGoOn) {
  TacRunFixture f;
  // The pair tables return these in call order: T4 fails, T20 succeeds and T19 fails. The messages
  // name the grid row, and T5 must still run after them.
  f.tables.errors = {-1, 0, -1};
  EXPECT_EQ(f.Run({"T4 1,2", "T20 1,2", "T19 Y 1,2", "T5"}), TacRunEnd::Completed);
  EXPECT_EQ(f.fx.ui.Texts(), (Texts{"Error in row 1 in the FI  - report 4 ", "Error in row 3 in the FI  - report 19"}));
  EXPECT_EQ(f.tables.calls.back(), "T5");
}

TEST(TacRunFI, AFailedCheckRunsAndChangesNothing) {
  TacRunFixture f;
  const SessionSnapshot before = SessionSnapshot::Take(f.fx.s);
  // The fault stands in the last row, so the comment, C 2 and T5 would already have taken effect
  // if rows were run as they were checked.
  EXPECT_EQ(f.Run({"$ title", "C 2", "T5", "M 13"}), TacRunEnd::CheckFailed);
  EXPECT_EQ(f.fx.ui.Texts(),
            (Texts{"Row 4 in the FI file - has a faulty month(1-12 valid)", "Correct Errors and rerun the FI file"}));
  EXPECT_TRUE(f.fx.Lines().empty());
  EXPECT_TRUE(f.tables.calls.empty());
  // A corrected list is run again from the start, so a failed check must leave the model, the
  // calculated results and the market date as it found them.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.fx.s), kSnapModel | kSnapCalc | kSnapMarketDate));

  // Cancelling an end-state warning fails the check the same way.
  TacRunFixture cancel;
  cancel.fx.ui.AnswerAllWith(Answer::Cancel);
  // Nothing reopens facility 2, so the list would end with the market changed. Cancel has to stop
  // the run before the facility is closed.
  EXPECT_EQ(cancel.Run({"C 2", "T5"}), TacRunEnd::CheckFailed);
  EXPECT_FALSE(cancel.fx.s.model.ClosedFlag[2]);
}

TEST(TacRunFI, StopsWithTheRowsMessage) {
  // The last row of a list is the faulty one; a row before it only sets up the state that makes it
  // fail.
  struct Case {
    std::vector<std::string> rows;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"x"},
            "Row 1" + std::string(" should have a $(comment), C(close), O(open), F(adjust float), Y(change year), "
                                  "M(change month), R(release float) or T(tactic report) in the first col")},
           {{"TX"}, " line 1has an invalid report number"},
           {{"C FGx"}, "Row 1 in the FI file - has a faulty facility group number"},
           {{"C 1-3", "C FG1"}, "Row 2 in the FI file requested to close a facility that is already closed"},
           {{"O 5", "O 5"}, "Row 2 in the FI file requested to open a facility that is already open"},
           {{"Y 2006"}, "Row 1 in the FI file - has a faulty year(2007-2100 valid)"},
           {{"M 0"}, "Row 1 in the FI file - has a faulty month(1-12 valid)"},
           {{"F  5"}, "Row 1 in the FI file - has a faulty format "},
           {{"F SGx 5"}, "Row 1 in the FI file - has a faulty sector group number"},
           {{"F * 100"}, "Row 1 in the FI file -Float adjustment must be between -99 and 99"},
           {{"RF x"}, "Row 1 in the FI file - has a non-numeric amount of float to be relased"},
           {{"T3 x"}, "Row 1 in the FI file requests an invalid sort code - x  (0-9 valid)"},
           {{"T6 9"}, "Row 1 in the FI file does not have the required facility id"},
           {{"T7 2 0"}, "Row 1 in the FI file does not have the required distance interval"},
           {{"T8 2 13"}, "Row 1 in the FI file does not have a valid forecast number"},
           {{"T10 13 1"}, "Row 1 in the FI file requests an invalid forecast number - 13"},
           {{"T12 1 9 0"}, "Row 1 in the FI file requests an invalid facility number - 9"},
           {{"T12 1 2 9"}, "Row 1 in the FI file requests an invalid replace facility number - 9"},
           {{"T12 1 5 0"}, "Row 1 in the FI file requests a Basis of Sales report on a closed facility - 5"},
           {{"T17 Y"}, "Row 1 in the FI file - has a faulty format "},
           {{"T22 SG1"}, "Row 1 in the FI file - has a faulty sector or chain group "},
       }) {
    TacRunFixture f;
    EXPECT_EQ(f.Run(c.rows, false), TacRunEnd::Stopped) << c.rows.back();
    ASSERT_FALSE(f.fx.ui.Texts().empty()) << c.rows.back();
    EXPECT_EQ(f.fx.ui.Texts().back(), c.message);
  }
}

TEST(TacRunFI, CloseAndOpenInListOrderKeepingWhatWentBefore) {
  TacRunFixture f;
  // Past the check: facility 2 is closed by the first row, so the second stops at it with
  // facility 1 already closed.
  EXPECT_EQ(f.Run({"C 2", "C 1-3", "T5"}, false), TacRunEnd::Stopped);
  const Model& m = f.fx.s.model;
  EXPECT_TRUE(m.ClosedFlag[1]);
  EXPECT_TRUE(m.ClosedFlag[2]);
  // Facility 3 comes after the refused one in the list 1-3 and is not reached.
  EXPECT_FALSE(m.ClosedFlag[3]);
  EXPECT_TRUE(f.tables.calls.empty());
  EXPECT_EQ(f.fx.ui.Texts(), Texts{"Row 2 in the FI file requested to close a facility that is already closed"});
}

TEST(TacRunFI, FloatAdjustment) {
  TacRunFixture f;
  Model& m = f.fx.s.model;
  // Sectors count from 1, so the first entry is only a filler.
  const std::vector<float> start = {0, 20, 50, 1.5f, 95};
  for (size_t i = 1; i <= 4; ++i) m.Sectors[i].FloatPct = start[i];
  // The number changes the float by a percentage of itself and does not add points: 20 becomes 20
  // x 1.10 = 22. The top is 99, so 95 x 1.10 = 104.5 is cut to that.
  EXPECT_EQ(f.Run({"F * 10"}), TacRunEnd::Completed);
  EXPECT_FLOAT_EQ(m.Sectors[1].FloatPct, 22);
  EXPECT_FLOAT_EQ(m.Sectors[2].FloatPct, 55);
  EXPECT_FLOAT_EQ(m.Sectors[3].FloatPct, 1.65f);
  EXPECT_FLOAT_EQ(m.Sectors[4].FloatPct, 99);
  // The calculated market rests on the old percentages, so it may no longer count as up to date.
  EXPECT_FALSE(f.fx.s.calc.MarketCalculated);

  TacRunFixture half;
  for (size_t i = 1; i <= 4; ++i) half.fx.s.model.Sectors[i].FloatPct = start[i];
  // Halving 1.5 gives 0.75, which is lifted to the lowest value, 1. Sector 2 is outside the group
  // and keeps its 50.
  EXPECT_EQ(half.Run({"F SG1 -50"}), TacRunEnd::Completed);  // sectors 1 and 3
  EXPECT_FLOAT_EQ(half.fx.s.model.Sectors[1].FloatPct, 10);
  EXPECT_FLOAT_EQ(half.fx.s.model.Sectors[2].FloatPct, 50);
  EXPECT_FLOAT_EQ(half.fx.s.model.Sectors[3].FloatPct, 1);
}

TEST(TacRunFI, FloatRelease) {
  // 20 % float everywhere; releasing a quarter of the market's float multiplies each by 0.75.
  TacRunFixture f;
  Model& m = f.fx.s.model;
  for (size_t i = 1; i <= 4; ++i) m.Sectors[i].FloatPct = 20;
  NullProgress quiet;
  // F is read from the market totals, so they have to be calculated first.
  CalcMktTotals(m, f.fx.s.calc, f.fx.s.run, quiet);
  const double F = f.fx.s.calc.MarketTotals.Float;
  // A total above 1,000 makes the message below carry a thousands comma, so the number's format is
  // tested too.
  ASSERT_GT(F, 1000);
  // The factor is (F - F / 4) / F = 0.75, which takes 20 to 15.
  EXPECT_EQ(f.Run({"RF " + std::to_string(F / 4)}), TacRunEnd::Completed);
  for (size_t i = 1; i <= 4; ++i) EXPECT_NEAR(m.Sectors[i].FloatPct, 15, 1e-4) << i;

  TacRunFixture big;
  for (size_t i = 1; i <= 4; ++i) big.fx.s.model.Sectors[i].FloatPct = 20;
  // The same percentages give the same total, so this row asks for all of the float. The amount
  // must be strictly less, and equality stops the run.
  EXPECT_EQ(big.Run({"RF " + std::to_string(F)}), TacRunEnd::Stopped);
  EXPECT_EQ(big.fx.ui.Texts().back(),
            "Row 1The float amount to be released must be less then the total float in the market (" +
                FormatPicture(F, "###,##0") + ").");
  EXPECT_NE(FormatPicture(F, "###,##0").find(','), std::string::npos);

  TacRunFixture none;
  for (size_t i = 1; i <= 4; ++i) none.fx.s.model.Sectors[i].FloatPct = 0;
  // An amount of 1 is not less than a total of 0 either, so a market without float has to be
  // recognised before the general limit to get its own message.
  EXPECT_EQ(none.Run({"RF 1"}), TacRunEnd::Stopped);
  EXPECT_EQ(none.fx.ui.Texts().back(), "There is no float to release.");

  // A negative amount raises the float, never beyond all of a sector's spending.
  TacRunFixture negative;
  for (size_t i = 1; i <= 4; ++i) negative.fx.s.model.Sectors[i].FloatPct = i == 1 ? 80 : 10;
  EXPECT_EQ(negative.Run({"RF -1000"}), TacRunEnd::Completed);
  // Sector 1 would reach 80 x 2700 / 1700, about 127, and is cut to 100. The top here is 100, not
  // the 99 of the F rows.
  EXPECT_FLOAT_EQ(negative.fx.s.model.Sectors[1].FloatPct, 100);
  // Float 1,700 of potential 10,000 (sector 1: 1,000 at 80 %, the others at 10 %): r = 2,700 / 1,700.
  EXPECT_NEAR(negative.fx.s.model.Sectors[2].FloatPct, 10 * 2700.0 / 1700.0, 1e-4);
}

TEST(TacRunFI, MarketDateSteps) {
  struct Case {
    std::vector<std::string> rows;
    TacRunEnd end;
    int months;
    MonthOfYear date;
  };
  // A Y row keeps the month and an M row keeps the year, so both orders end at March 2009, 21
  // months after June 2007. In the first stopped case Y 2007 gives December 2007 and M 3 then
  // March 2007, before the field date. The expected date is December 2008, so the earlier date row
  // is undone as well.
  for (const Case& c : std::vector<Case>{
           {{"Y 2009", "M 3"}, TacRunEnd::Completed, 21, {3, 2009}},
           {{"M 3", "Y 2009"}, TacRunEnd::Completed, 21, {3, 2009}},
           {{"Y 2007"}, TacRunEnd::Completed, 6, {12, 2007}},
           {{"Y 2008"}, TacRunEnd::Completed, 18, {12, 2008}},
           // Before the field date: the date goes back to where it stood before the step.
           {{"Y 2007", "M 3"}, TacRunEnd::Stopped, 18, {12, 2008}},
           {{"M 1", "Y 2007", "T5"}, TacRunEnd::Stopped, 18, {12, 2008}},
       }) {
    TacRunFixture f;
    Session& s = f.fx.s;
    const int16_t pop = s.model.Sectors[2].CurrentPop;
    EXPECT_EQ(f.Run(c.rows, false), c.end) << c.rows.front();
    EXPECT_EQ(s.model.Header.MonthsToMarket, c.months) << c.rows.front();
    EXPECT_EQ(s.run.MarketDate, c.date) << c.rows.front();
    // The year control must agree with the date the run ends on, also after the date has gone
    // back.
    EXPECT_EQ(f.port.year, std::to_string(c.date.Year)) << c.rows.front();
    if (f.port.month != -1) {
      EXPECT_EQ(f.port.month, c.date.Month) << c.rows.front();
    }
    // Back at 18 months the population must have its starting value, so undoing a date has to
    // restore the sector figures and not just the date.
    if (c.months == 18) {
      EXPECT_EQ(s.model.Sectors[2].CurrentPop, pop) << c.rows.front();
    }
  }
  TacRunFixture f;
  f.Run({"Y 2007", "M 3"}, false);
  // The two messages differ by one blank: an M row has two blanks in front of "before", a Y row
  // has one.
  EXPECT_EQ(f.fx.ui.Texts().back(), "Row 2 in the FI file - creates a market date  before the field date");
  TacRunFixture y;
  y.Run({"M 1", "Y 2007"}, false);
  EXPECT_EQ(y.fx.ui.Texts().back(), "Row 2 in the FI file - creates a market date before the field date");
}

TEST(TacRunFI, TheFacilityGridIsReloadedOnlyAfterAChange) {
  // Y 2008 names the year the market already has, so it counts as no change, while Y 2009 does
  // change it.
  for (const auto& [rows, reloaded] : std::vector<std::pair<std::vector<std::string>, bool>>{
           {{"$ x", "T5"}, false}, {{"Y 2008"}, false}, {{"C 2"}, true}, {{"F * 5"}, true}, {{"Y 2009"}, true}}) {
    TacRunFixture f;
    MainGrids grids;
    SetUpRecordGrids(f.fx.s, grids);
    grids.spfacil1.SetRowCount(1);
    // The marker survives only if the grid is not filled again.
    grids.spfacil1.SetText(1, 1, "marker");
    f.grids = &grids;
    // OK lets the run go past the check's warnings about a market left changed, so that the rows
    // are carried out.
    f.fx.ui.AnswerAllWith(Answer::OK);
    EXPECT_EQ(f.Run(rows), TacRunEnd::Completed) << rows.back();
    EXPECT_EQ(grids.spfacil1.DisplayText(1, 1) != "marker", reloaded)
        << rows.back() << grids.spfacil1.DisplayText(1, 1) << grids.spfacil1.RowCount();
  }
}

TEST(TacCloseOpen, CloseThenOpenGivesTheMarketBack) {
  TacRunFixture f;
  Session& s = f.fx.s;
  CalcState& c = s.calc;
  // Pulls that make the writer market's shares: each sector's total is the open facilities' sum.
  for (size_t sec = 1; sec <= 4; ++sec) {
    float total = 0;
    for (size_t fac = 1; fac <= 5; ++fac) {
      // The closed facility gets a pull too, but it is kept out of the total, since only open
      // facilities share a sector's sales.
      const float pull = s.model.ClosedFlag[fac] ? 1.0f : WriterShare(static_cast<int>(fac), static_cast<int>(sec));
      c.PullMatrix(fac, sec) = pull;
      if (!s.model.ClosedFlag[fac]) total += pull;
    }
    c.TotalPull[sec] = total;
  }
  // This first round puts shares and volumes through the same calculation as the later steps, and
  // the snapshot after it, not the fixture's starting figures, is the base for comparison. False
  // means that the facility was closed or opened, true that it already was.
  EXPECT_FALSE(TacCloseFacil(s, f.fx.pool, 2));
  EXPECT_FALSE(TacOpenFacil(s, f.fx.pool, 2));
  const SessionSnapshot reshared = SessionSnapshot::Take(s);
  EXPECT_FALSE(TacCloseFacil(s, f.fx.pool, 3));
  EXPECT_EQ(c.SalesMatrix(3, 1), 0);
  // The sales that facility 3 loses go to the open facilities, so facility 1 must gain.
  EXPECT_GT(c.FacilityVolume[1], reshared.calc.FacilityVolume[1]);
  EXPECT_TRUE(TacCloseFacil(s, f.fx.pool, 3));
  EXPECT_FALSE(TacOpenFacil(s, f.fx.pool, 3));
  EXPECT_TRUE(TacOpenFacil(s, f.fx.pool, 3));
  for (size_t fac = 1; fac <= 5; ++fac) {
    // Allows 0.1 % of the volume plus a small fixed amount, which leaves some tolerance even where
    // a volume is 0.
    EXPECT_NEAR(c.FacilityVolume[fac], reshared.calc.FacilityVolume[fac],
                1e-3f * reshared.calc.FacilityVolume[fac] + 1e-3f);
    for (size_t sec = 1; sec <= 4; ++sec)
      EXPECT_NEAR(c.ShareMatrix(fac, sec), reshared.calc.ShareMatrix(fac, sec), 1e-4f);
  }
}

}  // namespace
}  // namespace tavri
