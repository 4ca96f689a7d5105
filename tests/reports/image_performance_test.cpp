/*
 * Runs the image performance report on a small market worked out by hand and checks the report
 * sheet, the ranks stored in the facility records and the rank columns of the facility grid. The
 * fixture fills the model first and loads the grid last; TwoFacilities and the sorted-grid test
 * load it again after changing the count or the row order. On the sheet, facilities start at row 6
 * and are followed by a blank row, totals, averages and another blank row, so n facilities give n
 * + 9 rows. Answers to message boxes are queued before Run.
 */
#include "reports/image_performance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "calc/ipa.h"
#include "grids/facility_grid.h"
#include "report_fixture.h"
#include "session/vocabulary.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

// The worked example on the hand market: A (volume 200, size 20, draw 50, ratings 40) and B (100,
// 10, 50, 20), weights 20 each, A with the higher image. The market itself stays as it was.
class ImagePerformance : public ::testing::Test, public ReportFixture {
 protected:
  // Facility 3 lies midway between the other two: volume 150, size 15 and ratings 30 are also the
  // averages of 1 and 2, so leaving it out does not move the averages. Its image ties with
  // facility 2 at 100.
  ImagePerformance() {
    Model& m = s.model;
    for (size_t k = 1; k <= 5; ++k) m.Header.IpaWeights[k] = 20;
    m.Header.PriceWeight = 50;
    m.Header.RatingsKind = 1;
    const float volume[] = {200, 100, 150}, size[] = {20, 10, 15}, ratings[] = {40, 20, 30};
    for (size_t f = 1; f <= 3; ++f) {
      FacilityRec& r = m.Facilities[f];
      r.ObservedVolume = volume[f - 1];
      r.DrawPct = 50;
      r.Rating1 = ratings[f - 1];
      r.Operation = r.ExteriorCondition = r.Rating2 = r.Rating3 = r.Rating4 = r.Rating5 = 0;
      r.InteriorCondition = 0;
      r.SalesArea = r.TotalArea = static_cast<int32_t>(size[f - 1]);
      // The report divides by FacilitySize, not by the area fields above, so a test that alters a
      // size changes this array alone.
      m.FacilitySize[f] = size[f - 1];
    }
    m.Facilities[1].Image = 120;
    m.Facilities[2].Image = 100;
    m.Facilities[3].Image = 100;
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }

  // Two facilities only: the example as it stands.
  void TwoFacilities() {
    s.model.Header.FacilityCount = 2;
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }

  Sheet& R() { return grids.spReport; }
  Sheet& G() { return grids.spfacil1; }
  void Run() {
    ReportContext ctx = Context();
    MnuRptImagePerform(ctx);
  }
};

TEST_F(ImagePerformance, WorkedExampleRanksIndicesAndStores) {
  TwoFacilities();
  Run();
  EXPECT_EQ(s.run.ReportCode, "F9");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(R().RowCount(), 2 + 9);
  ASSERT_EQ(R().ColCount(), 31);
  EXPECT_EQ(R().FrozenRows(), 5);
  EXPECT_EQ(R().DisplayText(11, 1), "Image Performance Alignment");
  EXPECT_TRUE(R().Style(11, 1).font.bold);
  // A on row 6, B on row 7.
  const char* rowA[] = {"120.00", "1", "120.00", "1", "0", "1", "Alpha Foods", "20"};
  const char* rowB[] = {"80.00", "2", "100.00", "2", "0", "2", "Beta Market", "10"};
  // Compares only as many leading characters as the expected text has, so trailing text in a cell
  // does not matter. 120.00 is what five equal shares of the indices 133.33, 133.33, 133.33, 100
  // and 100 give; 80.00 likewise comes from 66.67 three times and 100 twice.
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(R().DisplayText(c, 6).substr(0, std::string(rowA[c - 1]).size()), rowA[c - 1]) << c;
    EXPECT_EQ(R().DisplayText(c, 7).substr(0, std::string(rowB[c - 1]).size()), rowB[c - 1]) << c;
  }
  EXPECT_EQ(R().DisplayText(12, 6), "200");
  // Indices are taken against the average of the listed facilities: 200 / 150 x 100 = 133.33.
  // Volume per area is 200 / 20 = 10, the same as 300 / 30 overall, hence 100.00.
  EXPECT_EQ(R().DisplayText(13, 6), "133.33");
  EXPECT_EQ(R().DisplayText(14, 6), "10.00");
  EXPECT_EQ(R().DisplayText(15, 6), "100.00");
  EXPECT_EQ(R().DisplayText(31, 7), "66.67");
  // Totals (row 9): column 1 is 100 x n; averages (row 10): total volume over total size.
  EXPECT_EQ(R().DisplayText(1, 9), "200.00");
  EXPECT_EQ(R().DisplayText(12, 9), "300");
  EXPECT_EQ(R().DisplayText(12, 10), "150");
  EXPECT_EQ(R().DisplayText(14, 10), "10.00");
  EXPECT_EQ(R().DisplayText(30, 10), "30");
  for (int r : {2, 5, 8, 11}) {
    for (int c = 1; c <= 31; ++c) EXPECT_TRUE(R().IsEmpty(c, r)) << c << "," << r;
  }
  // Ranks in the records and the grid; column 53 is IPA rank minus image rank.
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 1);
  // The IPA rank is kept as text padded with blanks to six characters, so comparing it with a
  // plain "2" would fail.
  EXPECT_EQ(s.model.Facilities[2].IpaRankText.str(), "2     ");
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(*G().Number(kFacRankCol, r), r);
    EXPECT_EQ(*G().Number(kFacIpaCol, r), r);
    EXPECT_EQ(*G().Number(kFacIpaDiffCol, r), 0);
  }
}

// The ratings heading runs over the rating columns: each of them takes its share of the room it
// needs, and the last (RX) grows no more than the others, so no gap opens before it.
TEST_F(ImagePerformance, TheRatingsHeadingWidensTheRatingColumnsAlike) {
  TwoFacilities();
  s.model.Header.RatingsKind = 1;
  Run();
  ASSERT_EQ(R().DisplayText(29, 4), "RX");
  double widest = 0;
  for (int c = 22; c <= 29; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(R().ColWidth(c), R().ColWidthAsSet(c));
    // Column 29 stays out of the maximum because it is the one measured against it below.
    if (c < 29) widest = std::max(widest, R().ColWidth(c));
  }
  EXPECT_LE(R().ColWidth(29), widest);
}

// PriceWeight 50 halves the index of a price store: 120 becomes 60.00, below B's 80.00, so the IPA
// ranks swap while the image ranks stay. The differences are 2 - 1 = 1 and 1 - 2 = -1. A keeps row
// 6, so the rows do not follow the IPA rank.
TEST_F(ImagePerformance, PriceStoreFallsBehindAndTheDifferenceIsIpaMinusImage) {
  TwoFacilities();
  s.model.FacilityTexts[1].FacilityType.set("Price");
  Run();
  EXPECT_EQ(R().DisplayText(1, 6), "60.00");
  EXPECT_EQ(R().DisplayText(2, 6), "2");
  EXPECT_EQ(R().DisplayText(5, 6), "1");
  EXPECT_EQ(R().DisplayText(2, 7), "1");
  EXPECT_EQ(R().DisplayText(5, 7), "-1");
  EXPECT_EQ(*G().Number(kFacIpaDiffCol, 1), 1);
  EXPECT_EQ(*G().Number(kFacIpaDiffCol, 2), -1);
  EXPECT_EQ(R().DisplayText(1, 9), "140.00");
}

// FacilityOrder maps a grid row to a record number, and the ranks must go through it to land
// beside their own facility. Image ranks equal the record numbers here, so the rank column reads
// 3, 1, 2 from the top.
TEST_F(ImagePerformance, RanksGoToTheRowsOfASortedGrid) {
  // The grid shows 3, 1, 2.
  const int16_t order[] = {3, 1, 2};
  for (size_t v = 1; v <= 3; ++v) s.model.FacilityOrder[v] = order[v - 1];
  s.run.FacColumnSorted = true;
  LoadFacGrid(s, G(), "Srt");
  Run();
  // Image order 1, 2, 3 (2 and 3 tie on image and keep record order).
  for (int v = 1; v <= 3; ++v) {
    const size_t f = static_cast<size_t>(order[v - 1]);
    EXPECT_EQ(*G().Number(kFacRankCol, v), s.model.Facilities[f].ImageRank) << v;
    EXPECT_EQ(*G().Number(kFacRankCol, v), static_cast<double>(f)) << v;
  }
}

TEST_F(ImagePerformance, StoresTheSameRanksAsCalculateImage) {
  s.model.Facilities[3].DrawPct = 80;
  s.model.FacilityTexts[2].FacilityType.set("PRICE");
  // Copied before Run, because both calculations write their ranks into the records they are
  // given.
  Session copy = s;
  ASSERT_EQ(CalcIPA(copy.model).refusal, IpaRefusal::None);
  Run();
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(s.model.Facilities[f].ImageRank, copy.model.Facilities[f].ImageRank) << f;
    EXPECT_EQ(s.model.Facilities[f].IpaRankText.str(), copy.model.Facilities[f].IpaRankText.str()) << f;
  }
}

// ReportCode shows the order of the checks: wrong weights are refused after F9 is set, a market
// without facilities before it.
TEST_F(ImagePerformance, RefusalsComeWithTheReportsOwnTexts) {
  struct Case {
    std::array<int16_t, 5> weights;
    bool runs;
  };
  // 30 + 30 + 30 + 10 + 10 = 110 is refused. With the last weight 0 the sum is 100 and the report
  // runs, so a single weight may be zero.
  for (const Case& c : {Case{{30, 30, 30, 10, 10}, false}, Case{{30, 30, 30, 10, 0}, true}}) {
    for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = c.weights[k - 1];
    s.run.ReportCode = "F4";
    window.tabs.clear();
    R().SetRowCount(0);
    for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ImageRank = 0;
    if (!c.runs) ui.Answer(Answer::OK);
    Run();
    EXPECT_EQ(s.run.ReportCode, "F9");
    if (c.runs) {
      EXPECT_TRUE(ui.TakeTexts().empty());
      EXPECT_EQ(R().RowCount(), 12);
      EXPECT_EQ(s.model.Facilities[1].ImageRank, 1);
    } else {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kIpaWeightsNot100)});
      EXPECT_TRUE(window.tabs.empty());
      EXPECT_EQ(R().RowCount(), 0);
      EXPECT_EQ(s.model.Facilities[1].ImageRank, 0);
    }
  }

  // Without facilities the preamble does not run: the report code stays.
  s.model.Header.FacilityCount = 0;
  s.run.ReportCode = "F4";
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kIpaNoFacilities)});
  EXPECT_EQ(s.run.ReportCode, "F4");
}

TEST_F(ImagePerformance, HeadingsFollowVocabularyAreaUnitAndRatingsKind) {
  struct Case {
    int16_t vocabulary, areaUnit, ratingsKind;
    const char *image, *obsPerArea, *fifth;
  };
  const Case cases[] = {
      {1, kAreaSquareFeet, 1, "Image", "Obs $/SF", "RX"},
      {2, kAreaSquareMetres, 3, "Flavor", "Obs $/SM", "NF"},
      {1, kAreaSquareFeet, 2, "Image", "Obs $/SF", ""},
  };
  // The same sheet is filled again for each case. The third expects an empty heading in column 29,
  // where the second put NF, so a run must also clear old headings.
  for (const Case& c : cases) {
    s.run.Vocabulary = MakeVocabularyWords(c.vocabulary);
    s.model.Header.AreaUnit = c.areaUnit;
    s.model.Header.RatingsKind = c.ratingsKind;
    Run();
    EXPECT_EQ(R().DisplayText(11, 1), std::string(c.image) + " Performance Alignment");
    EXPECT_EQ(R().DisplayText(3, 4), c.image);
    EXPECT_EQ(R().DisplayText(14, 4), c.obsPerArea);
    EXPECT_EQ(R().DisplayText(16, 3), c.obsPerArea);
    EXPECT_EQ(R().DisplayText(29, 4), c.fifth);
    EXPECT_EQ(R().DisplayText(9, 4), s.run.Vocabulary.DrawWord);
    EXPECT_EQ(R().DisplayText(10, 4), s.run.Vocabulary.CurveWord);
  }
}

TEST_F(ImagePerformance, SizesOfOneOrLessShowZeroPerArea) {
  TwoFacilities();
  // A size has to exceed 1 to be divided by: 100 / 1 would be 100, yet the column shows 0.00.
  s.model.FacilitySize[2] = 1;
  Run();
  EXPECT_EQ(R().DisplayText(14, 7), "0.00");
  EXPECT_EQ(R().DisplayText(19, 7), "0.00");
  EXPECT_EQ(R().DisplayText(16, 7), "0.00");
  s.model.FacilitySize[1] = 0;
  s.model.FacilitySize[2] = 0;
  Run();
  // With a total size of 0 the average shows 1.00, where 300 / 0 would have no value.
  EXPECT_EQ(R().DisplayText(14, 10), "1.00");
}

}  // namespace
}  // namespace tavri
