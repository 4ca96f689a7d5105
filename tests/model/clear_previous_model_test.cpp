/*
 * Checks that ClearPreviousModelRecords blanks just the records a model's header counts as in use.
 * Each test builds a model with three filled surveys and three filled sites, sets counts in the
 * header, runs the clear and then compares records on both sides of the count. Records are
 * addressed from 1, and an untouched one must still equal a freshly built fixture. The header
 * counts themselves are expected to survive the clear.
 */
#include "model/clear_previous_model.h"

#include <gtest/gtest.h>

#include <string>

namespace tavri {
namespace {

SurveyRec FilledSurvey(int16_t rows) {
  SurveyRec r;
  r.FacilityKey = 1250;
  r.ColumnCount = 3;
  r.RowCount = rows;
  r.ExcludedVolume = 99.5f;
  // All 500 rows are filled whatever the row count says, so a test can tell a cleared row from a
  // skipped one: row 3 holds key 300.
  for (size_t k = 1; k <= 500; ++k) r.Rows[k] = SurveyRow{static_cast<int32_t>(k * 100), 2.5f, 40.0f};
  return r;
}

SiteEval FilledSite() {
  SiteEval e;
  e.SiteName.set("Site A");
  e.TrafficYear.set("2004");
  for (auto& t : e.Texts) t.set("traffic heavy");
  e.Analysis.set("a good corner");
  e.ReservedText.clear();
  return e;
}

Model ModelWithRecords() {
  Model m;
  m.Surveys.assign(3, FilledSurvey(2));
  m.SiteEvals.assign(3, FilledSite());
  return m;
}

TEST(ClearPreviousModelTest, ZeroesTheSurveysInUseRowsInUseOnly) {
  Model m = ModelWithRecords();
  m.Header.SurveyCount = 2;
  ClearPreviousModelRecords(m);

  for (size_t k = 1; k <= 2; ++k) {
    const SurveyRec& r = m.Surveys[k];
    EXPECT_EQ(r.FacilityKey, 0);
    EXPECT_EQ(r.ColumnCount, 0);
    EXPECT_EQ(r.RowCount, 0);
    EXPECT_EQ(r.ExcludedVolume, 0.0f);
    EXPECT_EQ(r.Rows[1], SurveyRow{});
    EXPECT_EQ(r.Rows[2], SurveyRow{});
    // Rows beyond the survey's row count are left as they were.
    EXPECT_EQ(r.Rows[3].SectorKey, 300);
  }
  EXPECT_EQ(m.Surveys[3], FilledSurvey(2));
  EXPECT_EQ(m.Header.SurveyCount, 2);
}

TEST(ClearPreviousModelTest, EmptiesEveryTextOfTheSitesInUse) {
  Model m = ModelWithRecords();
  m.Header.SiteCount = 1;
  ClearPreviousModelRecords(m);

  const SiteEval& e = m.SiteEvals[1];
  EXPECT_EQ(e.SiteName.str(), std::string(8, ' '));
  EXPECT_EQ(e.TrafficYear.str(), std::string(4, ' '));
  for (const auto& t : e.Texts) EXPECT_EQ(t.str(), std::string(64, ' '));
  EXPECT_EQ(e.Analysis.str(), std::string(1000, ' '));
  EXPECT_EQ(e.ReservedText.str(), std::string(64, ' '));
  EXPECT_EQ(m.SiteEvals[2], FilledSite());
  EXPECT_EQ(m.Header.SiteCount, 1);
}

TEST(ClearPreviousModelTest, NoSurveysAndNoSitesChangeNothing) {
  Model m = ModelWithRecords();
  // No count is set here, so the test relies on a new Model starting with both at zero.
  ClearPreviousModelRecords(m);
  EXPECT_EQ(m.Surveys[1], FilledSurvey(2));
  EXPECT_EQ(m.SiteEvals[1], FilledSite());
}

// Counts from a file may be anything; they are followed only as far as the records reach.
TEST(ClearPreviousModelTest, CountsBeyondTheRecordsStopAtTheirEnd) {
  Model m = ModelWithRecords();
  m.Header.SurveyCount = 30000;
  m.Header.SiteCount = 9;
  m.Surveys[1].RowCount = 32000;
  // A negative row count clears no rows, so row 1 keeps its key of 100, yet the survey's own
  // fields are still zeroed.
  m.Surveys[2].RowCount = -4;
  ClearPreviousModelRecords(m);

  EXPECT_EQ(m.Surveys[1].Rows[500], SurveyRow{});
  EXPECT_EQ(m.Surveys[2].Rows[1].SectorKey, 100);
  EXPECT_EQ(m.Surveys[2].RowCount, 0);
  EXPECT_EQ(m.Surveys[3].FacilityKey, 0);
  EXPECT_EQ(m.SiteEvals[3].SiteName.trimmed(), "");
  EXPECT_EQ(m.Header.SurveyCount, 30000);
}

}  // namespace
}  // namespace tavri
