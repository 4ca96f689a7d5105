// The customer-survey correlation report (1F8, plain and sorted by lifestyle segment), the survey
// report by lifestyle segment (LS3), the demographics by lifestyle segment (LS4) and the user
// defined demographics by lifestyle (LS5), on the hand market with surveys of its own; and the
// identities between 1F8 and LS3 on a generated market with large surveys.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "base/number_format.h"
#include "grids/sector_grid.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/lifestyle_menu.h"
#include "reports/lifestyle/ls_demographics.h"
#include "reports/lifestyle/survey_reports.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "reports/single/correlation_report.h"
#include "support/model_builder.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

using Row = std::vector<std::string>;
using Strings = std::vector<std::string>;
using SurveyLine = std::tuple<int32_t, float, float>;  // sector key, customers, average purchase

constexpr const char* kMissingF1 =
    "Not all the sectors in the customer survey for facility 1 were in the model - sector(s) not in model -    9";

// Scheme 1, S1 and S3 coded B2, S2 and S4 A1. F1's first survey names S3, S1, a sector 9 not in
// the model, a row of key 0, S1 again and S2; F2's names S3 alone; F1's second is never the
// correlation report's.
class SurveyReports : public ::testing::Test, public ReportFixture {
 protected:
  SurveyReports() {
    s.model.Header.LifestyleScheme = 1;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    Code(1, "B2");
    Code(2, "A1");
    Code(3, "B2");
    Code(4, "A1");
    s.model.Header.MaxSurveys = 10;
    s.model.Surveys = Vec1<SurveyRec>(10);
    AddSurvey(100, {{300, 10, 5}, {100, 50, 20}, {900, 1, 1}, {0, 1, 1}, {100, 7, 7}, {200, 100, 25}});
    AddSurvey(200, {{300, 10, 10}});
    AddSurvey(100, {{200, 10, 10}, {400, 10, 10}});
  }
  void Code(int j, const char* code) {
    s.model.Sectors[static_cast<size_t>(j)].LifestyleCode.set(code);
    s.model.Lifestyle.SectorSegmentIndex[static_cast<size_t>(j)] = *SegmentIndexOf(s.model.Lifestyle, code);
  }
  void AddSurvey(int32_t facilityKey, const std::vector<SurveyLine>& lines) {
    const int16_t k = ++s.model.Header.SurveyCount;
    SurveyRec& rec = s.model.Surveys[static_cast<size_t>(k)];
    rec = SurveyRec{};
    rec.FacilityKey = facilityKey;
    rec.ColumnCount = 3;
    rec.RowCount = static_cast<int16_t>(lines.size());
    for (size_t r = 0; r < lines.size(); ++r) {
      rec.Rows[r + 1] = SurveyRow{std::get<0>(lines[r]), std::get<1>(lines[r]), std::get<2>(lines[r])};
    }
  }
  void Corr() {
    ReportContext ctx = Context();
    MnuRptCorr(ctx);
  }
  void Item(int index) {
    ReportContext ctx = Context();
    MnuRptByLifestyle(ctx, index);
  }
  // One table of F1's first survey written directly below row start, the market calculated.
  int Table(int facility, int survey, int start = 0) {
    const SectorKeyIndex index(s.model);
    StackedRows rows(R(), 0);
    RptCorrelation(s, R(), rows, window, ui, index, facility, survey, start);
    return start;
  }
  void Calculate() {
    ReportContext ctx = Context();
    ASSERT_TRUE(PrepareReport(ctx));
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  Row Cells(int r, int c1, int c2) {
    Row v;
    for (int c = c1; c <= c2; ++c) v.push_back(At(c, r));
    return v;
  }
};

TEST_F(SurveyReports, CorrelationTablesOnTheHandMarket) {
  ui.Input("*").Answer(Answer::No).Answer(Answer::OK);
  Corr();
  EXPECT_EQ(s.run.ReportCode, "1F8");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Please designate all facilities with an asterisk (*), a facility group (ex. FG1) or a group of facilities "
            "(ex. 2,6-9,My Chain Name,20,22-45)");
  EXPECT_EQ(ui.prompts[0].title, "List all facilities for which you want a correlation report");
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Do you want to sort by Lifestyle Segment?");
  EXPECT_EQ(ui.boxes[0].title, "Sort report by Lifestyle Segment?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  // Sector 9 is listed, key 0 and S1's second row are not; F2's survey is whole: no message.
  EXPECT_EQ(ui.boxes[1].text, kMissingF1);

  // F1 in model order: S1 50 x 20 = 1,000 of 10,000 (10.00 %), S2 2,500 (25.00 %), S3 50 (0.50 %).
  EXPECT_EQ(Cells(8, 1, 9), (Row{"1", "66.30", "10.00", "56.30", "6,630", "1,000", "5,630", "0.00", "B2"}));
  EXPECT_EQ(Cells(9, 1, 9), (Row{"2", "50.00", "25.00", "25.00", "5,000", "2,500", "2,500", "2.00", "A1"}));
  EXPECT_EQ(Cells(10, 1, 9), (Row{"3", "6.30", "0.50", "5.80", "630", "50", "580", "4.00", "B2"}));
  EXPECT_EQ(Cells(12, 1, 7), (Row{"Totals", "", "", "87.10", "", "", "8,710"}));
  // Shares (66.30, 50, 6.30) against (10, 25, 0.5); sales (6,630, 5,000, 630) against (1,000, 2,500, 50).
  EXPECT_EQ(Cells(13, 1, 1), (Row{"Correlation Coefficient"}));
  EXPECT_EQ(Cells(13, 4, 7), (Row{"0.61", "", "", "0.61"}));
  // F2: one sector, no closing rows; its table starts five rows below F1's last sector row.
  EXPECT_EQ(At(4, 16), "CORRELATION REPORT");
  EXPECT_EQ(At(1, 18), "Facility Map Key = 2");
  EXPECT_EQ(At(6, 18), "Beta Market");
  EXPECT_EQ(Cells(23, 1, 9), (Row{"3", "73.70", "1.00", "72.70", "7,370", "100", "7,270", "0.00", "B2"}));
  EXPECT_EQ(R().RowCount(), 15 + 1 + 11);
  EXPECT_EQ(R().ColCount(), 9);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/correlation_report.txt"));
}

TEST_F(SurveyReports, SortedCorrelationAppendsTheSurveyByLifestyle) {
  ui.Input("1-2").Answer(Answer::Yes).Answer(Answer::OK);
  Corr();
  // F1's sector rows by code: S2 (A1), then S1 and S3 (B2) in model order.
  EXPECT_EQ(Cells(8, 1, 1), (Row{"2"}));
  EXPECT_EQ(Cells(9, 1, 1), (Row{"1"}));
  EXPECT_EQ(Cells(10, 1, 9), (Row{"3", "6.30", "0.50", "5.80", "630", "50", "580", "4.00", "B2"}));
  // Its survey by lifestyle from row 16: A1 = S2; B2 = S1 + S3, 7,260 and 1,050 of 20,000.
  EXPECT_EQ(At(4, 16), "SURVEY REPORT BY LIFESTYLE");
  EXPECT_EQ(Cells(24, 1, 7), (Row{"A1", "50.00", "25.00", "25.00", "5,000", "2,500", "2,500"}));
  EXPECT_EQ(Cells(25, 1, 7), (Row{"B2", "36.30", "5.25", "31.05", "7,260", "1,050", "6,210"}));
  EXPECT_EQ(Cells(28, 4, 4), (Row{"1.00"}));
  EXPECT_EQ(Cells(28, 7, 7), (Row{"-1.00"}));
  EXPECT_EQ(Cells(31, 1, 7), (Row{"A", "50.00", "25.00", "25.00", "5,000", "2,500", "2,500"}));
  EXPECT_EQ(Cells(32, 1, 7), (Row{"B", "36.30", "5.25", "31.05", "7,260", "1,050", "6,210"}));
  // F2's table two rows below the last summary row, then its section six below its segment row.
  EXPECT_EQ(At(4, 35), "CORRELATION REPORT");
  EXPECT_EQ(At(4, 48), "SURVEY REPORT BY LIFESTYLE");
  EXPECT_EQ(Cells(56, 1, 4), (Row{"B2", "73.70", "1.00", "72.70"}));
  EXPECT_EQ(R().RowCount(), 47 + 1 + 15 + 13);
  EXPECT_EQ(R().ColCount(), 9);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/correlation_report_sorted.txt"));
}

TEST_F(SurveyReports, CoefficientsOfHandSetFigures) {
  Calculate();
  // Model shares and sales (1, 2, 3) in S1 to S3, each of potential 10,000.
  for (size_t j = 1; j <= 3; ++j) {
    s.calc.ShareMatrix(1, j) = static_cast<float>(j);
    s.calc.SalesMatrix(1, j) = static_cast<float>(j) * 100;
  }
  struct Case {
    std::vector<float> survey;
    const char* shares;
    const char* sales;
  };
  const Case cases[] = {{{2, 4, 6}, "1.00", "1.00"}, {{3, 2, 1}, "-1.00", "-1.00"}};
  for (const Case& c : cases) {
    AddSurvey(300, {{100, c.survey[0] * 100, 1}, {200, c.survey[1] * 100, 1}, {300, c.survey[2] * 100, 1}});
    EXPECT_EQ(Table(1, s.model.Header.SurveyCount), 15);
    EXPECT_EQ(Cells(8, 3, 3), (Row{FormatPicture(c.survey[0], "0.00")}));
    EXPECT_EQ(Cells(13, 4, 4), (Row{c.shares}));
    EXPECT_EQ(Cells(13, 7, 7), (Row{c.sales}));
  }
  // Equal survey shares: both denominators 0, no closing rows.
  AddSurvey(300, {{100, 500, 1}, {200, 500, 1}, {300, 500, 1}});
  EXPECT_EQ(Table(1, s.model.Header.SurveyCount), 15);
  EXPECT_TRUE(R().IsEmpty(1, 12));
  EXPECT_TRUE(R().IsEmpty(4, 13));
  // A survey without rows: title, facility line and headings only, no message, next start 12.
  AddSurvey(300, {});
  EXPECT_EQ(Table(1, s.model.Header.SurveyCount), 12);
  EXPECT_EQ(R().RowCount(), 11);
  EXPECT_TRUE(ui.boxes.empty());
  // A count or purchase that is no number shows an empty cell.
  AddSurvey(300, {{100, NAN, 1}, {200, 1, INFINITY}});
  Table(1, s.model.Header.SurveyCount);
  EXPECT_EQ(Cells(8, 5, 7), (Row{"100", "", ""}));
  EXPECT_EQ(Cells(9, 5, 7), (Row{"200", "", ""}));
}

// A run of tables that would pass the rows the grid holds stops before the table that does not
// fit and says how many rows it wrote; the grid keeps them.
TEST_F(SurveyReports, TablesPastTheGridsRowsStopWithTheRowsWritten) {
  Calculate();
  AddSurvey(300, {{100, 200, 1}, {200, 400, 1}, {300, 600, 1}});
  const SectorKeyIndex index(s.model);
  ui.AnswerAllWith(Answer::OK);
  {
    StackedRows rows(R(), 0, 20);
    int start = 0;
    ASSERT_TRUE(RptCorrelation(s, R(), rows, window, ui, index, 1, s.model.Header.SurveyCount, start));
    EXPECT_EQ(start, 15);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(RptCorrelation(s, R(), rows, window, ui, index, 1, s.model.Header.SurveyCount, start));
    EXPECT_EQ(ui.TakeTexts(),
              Strings{"The report is longer than the 20 rows the grid can hold. It stops after row 14."});
  }
  EXPECT_EQ(R().RowCount(), 14);
  EXPECT_EQ(Cells(8, 3, 3), (Row{"2.00"}));
}

TEST_F(SurveyReports, MilesAreThePullsMiles) {
  Calculate();
  // Map units of a planar kilometre model: scale 2, factor 0.625.
  s.model.Header.MapScale = 2;
  s.model.Header.DistanceFactor = 0.625f;
  ui.Answer(Answer::OK);
  Table(1, 1);
  EXPECT_EQ(Cells(9, 8, 8), (Row{"2.50"}));
  EXPECT_EQ(Cells(6, 8, 8), (Row{"Miles"}));
}

TEST_F(SurveyReports, NoDemandStopsTheRunKeepingItsRows) {
  s.model.Sectors[2].CurrentPop = 0;
  s.model.Sectors[1].CurrentPop = 3000;  // the market keeps more potential than volume
  ui.Input("*").Answer(Answer::No).Answer(Answer::OK);
  Corr();
  EXPECT_EQ(ui.TakeTexts(), (Strings{"Do you want to sort by Lifestyle Segment?",
                                     " Sector 2.00 ,which is in the survey data, has no demand.  Check current "
                                     "population and PCE.  Report aborted"}));
  EXPECT_EQ(At(1, 8), "1");
  EXPECT_TRUE(R().IsEmpty(1, 9));
  EXPECT_EQ(R().RowCount(), 6 + 11);  // F2's table never begun
  // LS3 writes nothing of the section.
  ui.Input("*").Answer(Answer::OK);
  Item(3);
  EXPECT_EQ(ui.TakeTexts().size(), 1u);
  EXPECT_TRUE(R().IsEmpty(4, 1));
}

TEST_F(SurveyReports, RefusalsAndEndings) {
  // Scheme 0: no sort question; a facility without a survey: the one message.
  s.model.Header.LifestyleScheme = 0;
  ui.Input("3").Answer(Answer::OK);
  Corr();
  EXPECT_EQ(ui.TakeTexts(), (Strings{"None of the chosen facilities has a customer survey."}));
  s.model.Header.LifestyleScheme = 1;
  ui.Input("3").Answer(Answer::OK);
  Item(3);
  EXPECT_EQ(ui.TakeTexts(), (Strings{"None of the chosen facilities has a customer survey."}));
  EXPECT_EQ(s.run.ReportCode, "LS3");
  // Cancel at the sort question, an empty answer, Cancel after an invalid group: nothing written.
  R().SetRowCount(1);
  R().SetText(1, 1, "old");
  s.run.ReportCode = "X";
  ui.Input("*").Answer(Answer::Cancel);
  Corr();
  ui.Input("");
  Corr();
  ui.Input("FGx").Answer(Answer::Cancel);
  Corr();
  EXPECT_EQ(ui.TakeTexts(),
            (Strings{"Do you want to sort by Lifestyle Segment?", "FGx is not a valid facility designation"}));
  EXPECT_EQ(At(1, 1), "old");
  EXPECT_EQ(s.run.ReportCode, "1F8");
  // LS3 has cleared the sheet before its prompt.
  ui.Input(std::nullopt);
  Item(3);
  EXPECT_TRUE(R().IsEmpty(1, 1));
  EXPECT_EQ(R().ColCount(), 8);
  // Without surveys both refuse before anything else.
  s.model.Header.SurveyCount = 0;
  s.run.ReportCode = "X";
  ui.Answer(Answer::OK).Answer(Answer::OK);
  Corr();
  Item(3);
  EXPECT_EQ(
      ui.TakeTexts(),
      (Strings(2, "This report cannot be run without customer survey  data and there is no customer survey data.")));
  EXPECT_EQ(s.run.ReportCode, "X");
}

TEST_F(SurveyReports, SurveyReportByLifestyleSections) {
  ui.Input("*");
  Item(3);
  EXPECT_EQ(s.run.ReportCode, "LS3");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(ui.boxes.empty());  // LS3 leaves missing sectors out silently
  EXPECT_EQ(ui.prompts[0].title, "List all facilities for which you want a correlation report");
  // F1's first survey: as in the sorted correlation report, from row 1.
  EXPECT_EQ(Cells(9, 1, 7), (Row{"A1", "50.00", "25.00", "25.00", "5,000", "2,500", "2,500"}));
  EXPECT_EQ(Cells(10, 1, 7), (Row{"B2", "36.30", "5.25", "31.05", "7,260", "1,050", "6,210"}));
  EXPECT_EQ(Cells(12, 1, 1), (Row{"Totals"}));
  EXPECT_EQ(Cells(16, 1, 1), (Row{"A"}));
  EXPECT_EQ(Cells(17, 1, 1), (Row{"B"}));
  // F1's second survey (S2 and S4, both A1): one segment, no closing rows.
  EXPECT_EQ(At(4, 20), "SURVEY REPORT BY LIFESTYLE");
  // S4 lies beyond every facility's reach: 5,000 and 200 of 18,000.
  EXPECT_EQ(Cells(28, 1, 7), (Row{"A1", "27.78", "1.11", "26.67", "5,000", "200", "4,800"}));
  EXPECT_TRUE(R().IsEmpty(1, 30));
  // F2's survey six rows below it.
  EXPECT_EQ(At(4, 35), "SURVEY REPORT BY LIFESTYLE");
  EXPECT_EQ(At(1, 37), "Facility Map Key = 2");
  EXPECT_EQ(R().RowCount(), 34 + 1 + 15 + 13);
  EXPECT_EQ(R().ColCount(), 8);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/survey_by_lifestyle.txt"));
}

TEST_F(SurveyReports, DemographicsByLifestyle) {
  // A1: S2 alone with people; B2: populations 100 and 300 with White 10.0 % and 50.0 %.
  SectorRec* sec = &s.model.Sectors[1];
  SectorDemo* demo = &s.model.SectorDemos[1];
  sec[0].CurrentPop = 100;
  sec[2].CurrentPop = 300;
  demo[0].WhitePct = 100;
  demo[2].WhitePct = 500;
  demo[0].HouseholdSize = 200;
  demo[2].HouseholdSize = 50;  // below one person: one person per household
  demo[0].MedianIncome = 30000;
  demo[2].MedianIncome = 50000;
  sec[0].MilitaryPct = 12;
  sec[1].CurrentPop = 12345;
  demo[1].HouseholdSize = 250;
  demo[1].Under18Pct = 333;
  sec[3].CurrentPop = 0;
  Code(4, "C3");  // no one lives there: not listed
  WriteLifestyleDemo(s, R(), ui);
  EXPECT_EQ(R().RowCount(), 9);
  EXPECT_EQ(Cells(3, 1, 1), (Row{"Jan 2007"}));
  EXPECT_EQ(Cells(7, 1, 6), (Row{"A1", "12,345", "5.00", "61,725", "2.50", "0"}));
  EXPECT_EQ(Cells(7, 12, 12), (Row{"33.30"}));
  // B2: 100 x 10 + 300 x 20 = 7,000 over 400 people; households 50 + 300; income 45,000.
  EXPECT_EQ(Cells(8, 1, 7), (Row{"B2", "400", "17.50", "7,000", "1.14", "45,000", "40.00"}));
  EXPECT_EQ(Cells(8, 15, 15), (Row{"0.30"}));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/demographics_by_lifestyle.txt"));

  // Tactics: the market date; PCW under the second vocabulary; no one anywhere: headings only.
  s.run.ModelKind = "Tactics";
  s.run.MarketDate.Month = 3;
  s.run.MarketDate.Year = 2009;
  s.run.Vocabulary = MakeVocabularyWords(2);
  for (size_t j = 1; j <= 4; ++j) s.model.Sectors[j].CurrentPop = 0;
  WriteLifestyleDemo(s, R(), ui);
  EXPECT_EQ(R().RowCount(), 7);
  EXPECT_EQ(Cells(3, 1, 3), (Row{"Mar 2009", "", ""}));
  EXPECT_EQ(Cells(5, 3, 3), (Row{"PCW"}));
}

TEST_F(SurveyReports, UserDefinedDemographicsOpensTheDialogInLifestyleMode) {
  SetUpRecordGrids(s, grids);
  for (size_t k = 1; k <= 4; ++k) s.model.SectorOrder[k] = static_cast<int16_t>(5 - k);
  LoadSecGrid(s, grids.spsector1, "Srt");
  s.run.SecColumnSorted = true;
  s.grid.SecRowsChanged = true;
  s.grid.SecGroupRows = 2;
  std::vector<std::string> opened;
  ReportContext ctx = Context();
  ctx.showSecRpt = [&](std::string_view mode) { opened.emplace_back(mode); };
  MnuRptByLifestyle(ctx, 5);
  EXPECT_EQ(opened, Strings{"LS5"});
  EXPECT_EQ(s.run.ReportCode, "LS5");
  EXPECT_EQ(grids.spsector1.DisplayText(1, 1), "1.00");
  EXPECT_FALSE(s.run.SecColumnSorted);
  EXPECT_FALSE(s.grid.SecRowsChanged);
  EXPECT_EQ(s.grid.SecGroupRows, 0);
  EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(SurveyReports, TheMenuReachesAllFiveOnlyWhileLifestyleIsOn) {
  std::vector<std::string> opened;
  ReportContext ctx = Context();
  ctx.showSecRpt = [&](std::string_view mode) { opened.emplace_back(mode); };
  const char* codes[] = {"LS2", "LS1", "LS3", "LS4", "LS5"};
  for (int16_t scheme : {0, 1, 2, 3}) {
    SCOPED_TRACE(scheme);
    s.model.Header.LifestyleScheme = scheme;
    const bool on = LifestyleSchemeOn(scheme);
    for (int item = 1; item <= 5; ++item) {
      SCOPED_TRACE(item);
      s.run.ReportCode = "X";
      opened.clear();
      const size_t prompts = ui.prompts.size();
      if (!on) {
        ui.Answer(Answer::OK);
        MnuRptByLifestyle(ctx, item);
        EXPECT_EQ(ui.TakeTexts(),
                  Strings{"Lifestyle is turned off - see the project info tab before requesting a lifestyle report"});
        EXPECT_EQ(s.run.ReportCode, "X");
        EXPECT_EQ(ui.prompts.size(), prompts);
        EXPECT_TRUE(opened.empty());
        continue;
      }
      // Items 1 to 3 ask for facilities (cancelled here), 5 opens its dialog, 4 runs at once.
      if (item <= 3) ui.Input(std::nullopt);
      MnuRptByLifestyle(ctx, item);
      EXPECT_TRUE(ui.TakeTexts().empty());
      EXPECT_EQ(ui.prompts.size(), prompts + (item <= 3 ? 1 : 0));
      EXPECT_EQ(opened, item == 5 ? Strings{"LS5"} : Strings{});
      if (item >= 3) {
        EXPECT_EQ(s.run.ReportCode, codes[item - 1]);
      }
      if (item == 4) {
        EXPECT_EQ(grids.spReport.DisplayText(2, 1), "DEMOGRAPHICS BY LIFESTYLE SEGMENT");
      }
    }
  }
  EXPECT_EQ(kLifestyleReports[2].caption, "Survey Report by Lifestyle");
  EXPECT_EQ(kLifestyleReports[3].caption, "Demographics by Lifestyle");
}

// A generated market under scheme 1 with 12 surveys of 300 rows.
class SurveyIdentities : public ::testing::Test, public ReportFixture {
 protected:
  SurveyIdentities() {
    MarketSpec spec;
    spec.facilities = 12;
    spec.sectors = 400;
    spec.closedShare = 0;
    spec.surveys = 12;
    spec.surveyRows = 300;
    GenerateMarket(spec, s);
    PullExtras extras;
    extras.lifestyleScheme1 = true;
    AddPullExtras(extras, s);
  }
};

TEST_F(SurveyIdentities, SummaryRowsAndCorrelationRowsAddUpToTheSegments) {
  const Sheet& g = grids.spReport;
  auto sum = [&g](int first, int last, int c) {
    double v = 0;
    for (int r = first; r <= last; ++r) v += g.Number(c, r).value_or(0);
    return v;
  };
  auto lastFilled = [&g](int r) {
    while (!g.IsEmpty(1, r + 1)) ++r;
    return r;
  };
  ui.Input("1-12");
  ReportContext ctx = Context();
  MnuRptByLifestyle(ctx, 3);
  // Model, survey and difference sales of each section's segments.
  std::vector<std::array<double, 3>> segments;
  int r = 0;
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(g.DisplayText(4, r + 1), "SURVEY REPORT BY LIFESTYLE");
    const int segLast = lastFilled(r + 8);
    ASSERT_GT(segLast, r + 10);
    ASSERT_EQ(g.DisplayText(1, segLast + 3), "Correlation Coefficient");
    const int sumLast = lastFilled(segLast + 5);
    std::array<double, 3> bySegment{};
    for (int c : {5, 6, 7}) {
      bySegment[static_cast<size_t>(c - 5)] = sum(r + 9, segLast, c);
      EXPECT_NEAR(sum(segLast + 6, sumLast, c), bySegment[static_cast<size_t>(c - 5)],
                  1e-4 * std::abs(bySegment[static_cast<size_t>(c - 5)]) + 1)
          << c;
    }
    segments.push_back(bySegment);
    r = sumLast + 2;
  }
  EXPECT_EQ(g.RowCount(), r - 2);

  // The surveys name sectors twice: every table shows the missing-sectors message, its list empty.
  ui.Input("1-12").Answer(Answer::No);
  ui.AnswerAllWith(Answer::OK);
  MnuRptCorr(ctx);
  r = 0;
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(g.DisplayText(4, r + 1), "CORRELATION REPORT");
    const int secLast = lastFilled(r + 7);
    for (int c : {5, 6, 7}) {
      const double want = segments[static_cast<size_t>(k - 1)][static_cast<size_t>(c - 5)];
      EXPECT_NEAR(sum(r + 8, secLast, c), want, 1e-4 * std::abs(want) + 1) << c;
    }
    r = secLast + 5;
  }
  EXPECT_EQ(ui.boxes.back().text.substr(ui.boxes.back().text.size() - 3), " - ");
}

}  // namespace
}  // namespace tavri
