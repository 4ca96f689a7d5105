/*
 * Checks the average distance from a facility to its six closest others, first through
 * SixClosestAverages on chosen points and on generated markets, then through the report command
 * that prints it. Expected values come from hand-worked distances or from a plain sort of all
 * distances. On the sheet, facility k of n stands on row k + 4 and the average over the listed
 * ones on row n + 6, after an empty row.
 */
#include "reports/facility/store_concentration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "marketgen/market_generator.h"
#include "calc/geometry.h"
#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

struct Point {
  float x;
  float y;
};

// The hand market's model with the facilities moved to these points, its maximum the last one.
Model WithFacilitiesAt(const std::vector<Point>& points, float mapScale = 1) {
  // The hand market has three facilities, so only the points beyond those are requested. The size
  // becomes an int before the subtraction; as an unsigned value, 1 - 3 would wrap to a huge
  // number.
  Model m = MakeHandMarket(std::max(static_cast<int>(points.size()) - 3, 0)).model;
  m.Header.FacilityCount = static_cast<int16_t>(points.size());
  m.Header.MapScale = mapScale;
  for (size_t i = 0; i < points.size(); ++i) {
    m.Facilities[i + 1].X = points[i].x;
    m.Facilities[i + 1].Y = points[i].y;
  }
  return m;
}

// Facility numbers start at 1, so the list is 1 to FacilityCount and result k belongs to facility
// k + 1.
std::vector<int16_t> All(const Model& m) {
  std::vector<int16_t> list(static_cast<size_t>(m.Header.FacilityCount));
  std::iota(list.begin(), list.end(), int16_t{1});
  return list;
}

TEST(SixClosestAverages, MeanOfTheSixNearestOthers) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    float mapScale;
    float first;  // the first facility's average
  };
  // Seen from the first point, the others lie at 1 to 7. The 7 drops out, and 21 / 6 = 3.5.
  const std::vector<Point> line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
  const Case cases[] = {
      {"seven others on a line: 1 to 6 count", line, 1, 3.5f},
      {"map scale 2 doubles", line, 2, 7.0f},
      {"two facilities: the one distance", {{0, 0}, {3, 4}}, 1, 5.0f},
      {"alone: zero", {{2, 2}}, 1, 0.0f},
      {"same position: zero counts", {{2, 2}, {2, 2}}, 1, 0.0f},
      {"fewer than seven: all others", {{0, 0}, {1, 0}, {0, 2}, {3, 0}}, 1, 2.0f},
      // 9 leaves the slots for 4: the six nearest are 1, 2, 3, 4, 7 and 8.
      {"the farthest replaced in any order",
       {{0, 0}, {9, 0}, {8, 0}, {1, 0}, {7, 0}, {2, 0}, {3, 0}, {4, 0}},
       1,
       25.0f / 6.0f},
  };
  WorkerPool pool(2);
  for (const Case& c : cases) {
    const Model m = WithFacilitiesAt(c.points, c.mapScale);
    Notices notices;
    const std::vector<int16_t> list = All(m);
    const std::vector<float> got = SixClosestAverages(m, list, pool, notices);
    ASSERT_EQ(got.size(), list.size()) << c.name;
    // Only the first facility's value is worked out for each case; for the others just their
    // number is checked.
    EXPECT_FLOAT_EQ(got[0], c.first) << c.name;
    EXPECT_TRUE(notices.empty()) << c.name;
  }
}

TEST(SixClosestAverages, MatchesTheSortedSixOnAGeneratedMarketOnAnyNumberOfWorkers) {
  for (const bool latLong : {false, true}) {
    Session s;
    MarketSpec spec;
    spec.seed = 33;
    spec.facilities = 300;
    spec.sectors = 10;
    spec.latLong = latLong;
    GenerateMarket(spec, s);
    const Model& m = s.model;
    const std::vector<int16_t> list = All(m);
    WorkerPool one(1);
    WorkerPool many(4);
    Notices notices;
    const std::vector<float> single = SixClosestAverages(m, list, one, notices);
    const std::vector<float> spread = SixClosestAverages(m, list, many, notices);
    // Compared without a tolerance: the number of workers must not change even the last bit, so
    // how the work is split may not affect the order in which distances are added.
    EXPECT_EQ(single, spread) << "bit for bit one worker's";
    EXPECT_TRUE(notices.empty());
    for (size_t k = 0; k < list.size(); ++k) {
      const FacilityRec& f = m.Facilities[k + 1];
      std::vector<float> d;
      for (int g = 1; g <= m.Header.FacilityCount; ++g) {
        // Leaves out the facility itself by number, not by distance, since another one at the same
        // position counts with distance zero.
        if (g == static_cast<int>(k + 1)) continue;
        const FacilityRec& o = m.Facilities[static_cast<size_t>(g)];
        d.push_back(static_cast<float>(DistanceInUnits(m.Header, f.X, f.Y, o.X, o.Y, notices)));
      }
      std::sort(d.begin(), d.end());
      // Adds in double precision. It needs at least six other facilities; here there are 299.
      const double mean = std::accumulate(d.begin(), d.begin() + 6, 0.0) / 6;
      // Leaves room for float rounding, which is about 1.2e-7 of the value for a single step.
      EXPECT_NEAR(single[k], mean, 4e-7 * std::max(1.0, mean)) << k;
    }
  }
}

TEST(SixClosestAverages, ALatitudeBeyondTheTablesGivesOneNotice) {
  // Y is the latitude, and 95 lies past the pole. Every distance between the three facilities
  // meets it, yet the same notice must not pile up.
  Model m = WithFacilitiesAt({{0, 95}, {1, 95}, {2, 95}});
  m.Header.Coordinates = kCoordinatesLatLong;
  WorkerPool pool(2);
  Notices notices;
  SixClosestAverages(m, All(m), pool, notices);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, kLatitudeNotice);
}

class StoreConcentration : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  void Run(const std::string& answer) {
    ui.Input(answer);
    ReportContext ctx = Context();
    MnuRptStoreConcentration(ctx);
  }
};

TEST_F(StoreConcentration, LaysOutTheHandMarketAsTheTableSays) {
  Run("*");
  EXPECT_EQ(s.run.ReportCode, "F8");
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/store_concentration.txt"));
  // F1 (0,0), F2 (4,0), F3 (2,3): the two others of each.
  EXPECT_EQ(R().DisplayText(3, 5), "3.80 mi. ");  // (4 + 3.606) / 2
  // The square root of 2 * 2 + 3 * 3 is 3.606 for both neighbours.
  EXPECT_EQ(R().DisplayText(3, 7), "3.61 mi. ");  // both at 3.606
  EXPECT_EQ(R().DisplayText(1, 9), "Average");
  // (3.803 + 3.803 + 3.606) / 3, the mean of the rows above.
  EXPECT_EQ(R().DisplayText(3, 9), "3.74 mi. ");
  EXPECT_TRUE(R().IsEmpty(1, 8));
}

TEST_F(StoreConcentration, KilometresAndShortAverages) {
  s.model.Header.DistanceUnit = kDistanceKilometres;
  // Shrinks the 3.80 of facility 2 to .38, which is printed without a leading zero.
  s.model.Header.MapScale = 0.1f;
  ui.Answer(Answer::OK);  // named twice: listed once after the parser's warning
  Run("2,2");
  // One listed facility gives n + 6 = 7 rows. Its distances still run to the facilities that were
  // not selected, or the average would be zero.
  EXPECT_EQ(R().RowCount(), 7);
  EXPECT_EQ(R().DisplayText(3, 5), ".38 km. ");
  EXPECT_EQ(R().DisplayText(3, 7), ".38 km. ");
}

TEST_F(StoreConcentration, WidthsFitTheWidestTextPlusHalfACharacter) {
  Run("1");
  // Measured again on the finished sheet, so a wider text written after the widths were set would
  // show up here.
  for (int c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(R().ColWidth(c), R().MaxTextColWidth(c, false) + 0.5) << c;
}

}  // namespace
}  // namespace tavri
