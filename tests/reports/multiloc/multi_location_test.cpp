/*
 * Runs the report over a small hand-built market and checks the sheet, the messages and the model
 * afterwards. A callback in the fixture plays the dialog: it fills the fields and presses OK, or
 * cancels after a refusal, before the search lays a grid of points over the market and tries a
 * test facility there. Data rows start at sheet row 8, below seven heading rows. Runs that are
 * refused, stopped or fail must leave the facilities as they were. The last test compares the
 * incremental search with the literal one on generated markets, bit by bit and with several worker
 * counts.
 */
#include "reports/multiloc/multi_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/number_format.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "model/model_header.h"
#include "calc/distance_matrix.h"
#include "calc/market_calc.h"
#include "marketgen/market_extras.h"
#include "calc/geometry.h"
#include "marketgen/market_generator.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "reports/multiloc/multi_loc_dialog.h"
#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "support/model_builder.h"
#include "support/sheet_dump.h"
#include "grids/facility_grid.h"

namespace tavri {
namespace {

using FieldChange = std::function<void(MultiLocFields&)>;

// Room above the hand market's three facilities for the sites a run transfers.
constexpr int kSiteRoom = 3;

// The dialog as a person fills it: shown, the fields typed, OK; a refused OK is then cancelled.
void AnswerDialog(ReportFixture& fx, FieldChange change) {
  // The callback is called after this function has returned, so it keeps its own copy of change;
  // fx is held by reference and must live as long as the callback.
  fx.multiLocDialog = [&fx, change] {
    ++fx.whatIfShown;  // counts the dialog's shows
    if (!ActivateMultiLoc(fx.s, fx.multiLoc)) return;
    MultiLocFields& f = fx.multiLoc.fields;
    f.txtImage = "100";
    f.txtCurve = "10";
    f.txtRadius = "1";
    f.txtSize = "1000";
    f.txtDraw = "80";
    // The change comes after the valid values, so a case can override any of them.
    if (change) change(f);
    // A chain index set by the change reaches the parameters through these two calls; without them
    // the run would still see the choices reset by activation.
    CurveChainLeft(fx.multiLoc);
    ImageChainLeft(fx.multiLoc);
    if (!MultiLocOk(fx.s, fx.multiLoc, fx.ui).close) MultiLocCancel(fx.multiLoc);
  };
}

// The hand market stretched over the square 0..10: its far sector moves to the north-east corner.
void SquareMarket(Session& s) {
  // With this corner the market is 10 units wide and high, which is the base of the row counts in
  // the tests below.
  s.model.Sectors[4].X = 10;
  s.model.Sectors[4].Y = 10;
  // The typed image of 100 must lie within these limits, or OK would refuse it.
  s.model.Header.LowImage = 1;
  s.model.Header.HighImage = 200;
}

struct Rows {
  std::vector<double> x, y;
};

Rows DataRows(const Sheet& sheet) {
  Rows r;
  for (int row = 8; row <= sheet.RowCount(); ++row) {
    // A cell without a number becomes NAN, which equals nothing, so a missing coordinate cannot
    // pass for an expected one.
    r.x.push_back(sheet.Number(4, row).value_or(NAN));
    r.y.push_back(sheet.Number(5, row).value_or(NAN));
  }
  return r;
}

// The record grids are set up before the facilities are loaded into them. The room of three slots
// is shared: the test facility uses one only during the search, so up to three sites can still be
// transferred afterwards.
class MultiLoc : public ::testing::Test {
 protected:
  MultiLoc() {
    SquareMarket(fx.s);
    SetUpRecordGrids(fx.s, fx.grids);
    LoadFacGrid(fx.s, fx.grids.spfacil1, "Reg");
    fx.ui.AnswerAllWith(Answer::OK);
  }
  void Run(FieldChange change = {}) {
    // The dialog's answer is installed before the context is made, because the context carries the
    // callback to the run.
    AnswerDialog(fx, std::move(change));
    ReportContext ctx = fx.Context();
    MnuRptMultiLoc(ctx);
  }
  const Sheet& Report() const { return fx.grids.spReport; }
  ReportFixture fx{kSiteRoom};
};

TEST_F(MultiLoc, GridGeometry) {
  struct Case {
    const char* name;
    float distanceFactor;
    const char* spacing;
    const char* border;
    size_t rows;
    double left, right, top, bottom;
  };
  // Points start at the west and north edges and go on by the spacing while they stay inside the
  // box. Spacing 1 gives 11 * 11 = 121 points, and border 2 leaves 2 to 8, so 7 * 7 = 49. In the
  // kilometre case a side of 10 km with steps of 1.6 km holds seven points, 0 to 9.6 eastwards and
  // 10 down to 0.4 southwards.
  const Case cases[] = {
      {"border 0", 1.0f, "1", "0", 121, 0, 10, 10, 0},
      {"border 2", 1.0f, "1", "2", 49, 2, 8, 8, 2},
      {"kilometres", 0.625f, "1.6", "0", 49, 0, 9.6, 10, 0.4},
      {"spacing 2.5", 1.0f, "2.5", "0", 25, 0, 10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.s.model.Header.DistanceFactor = c.distanceFactor;
    Run([&c](MultiLocFields& f) {
      f.txtSpcDist = c.spacing;
      f.txtBorExc = c.border;
    });
    const Rows r = DataRows(Report());
    ASSERT_EQ(r.x.size(), c.rows);
    EXPECT_NEAR(*std::min_element(r.x.begin(), r.x.end()), c.left, 1e-5);
    EXPECT_NEAR(*std::max_element(r.x.begin(), r.x.end()), c.right, 1e-5);
    EXPECT_NEAR(*std::max_element(r.y.begin(), r.y.end()), c.top, 1e-5);
    EXPECT_NEAR(*std::min_element(r.y.begin(), r.y.end()), c.bottom, 1e-5);
    // The test facility is counted in the model only during the search; 3 shows that it was taken
    // out again.
    EXPECT_EQ(fx.s.model.Header.FacilityCount, 3);
  }
  // The last case has no border, so the map is left showing the whole market, in the order left,
  // top, right, bottom.
  const MapView& v = fx.s.maps.View;
  EXPECT_EQ(std::vector<float>({v.Left, v.Top, v.Right, v.Bottom}), (std::vector<float>{0, 10, 10, 0}));
}

TEST_F(MultiLoc, RefusalsAddNoFacility) {
  struct Case {
    const char* name;
    std::function<void(Session&)> setUp;
    FieldChange change;
    std::vector<std::string> texts;
    std::string title;
  };
  const Case cases[] = {
      {"no free slot",
       [](Session& s) { s.model.Header.MaxFacilities = 3; },
       {},
       {"You must increase the maximum number of facilities to create a fictional facility"},
       ""},
      {"cancelled",
       [](Session&) {},
       [](MultiLocFields& f) { f.txtSize = "none"; },
       {"The size must be a number greater than 0 "},
       ""},
      {"no open facility",
       [](Session& s) {
         // Any chain name needs an open facility to take a curve from, and with all three closed
         // there is none.
         for (size_t i = 1; i <= 3; ++i) s.model.ClosedFlag[i] = true;
       },
       [](MultiLocFields& f) { f.cmbChainIndex = 0; },
       {"Facility chain name any chain name not found"},
       "Facility chain not found"},
      {"one place",
       [](Session& s) {
         // With sectors and facilities on one spot the market has neither width nor height, so no
         // grid can be laid over it.
         for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].X = s.model.Sectors[i].Y = 1;
         for (size_t i = 1; i <= 3; ++i) s.model.Facilities[i].X = s.model.Facilities[i].Y = 1;
       },
       {},
       {std::string(kNoLocations)},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixture for each case keeps closed flags, moved sectors and a lowered maximum from
    // reaching the next one.
    ReportFixture local{kSiteRoom};
    SquareMarket(local.s);
    local.ui.AnswerAllWith(Answer::OK);
    c.setUp(local.s);
    AnswerDialog(local, c.change);
    ReportContext ctx = local.Context();
    MnuRptMultiLoc(ctx);
    ASSERT_FALSE(local.ui.boxes.empty());
    // The preamble may have shown the totals' own message first.
    EXPECT_EQ(local.ui.boxes.back().text, c.texts.back());
    EXPECT_EQ(local.ui.boxes.back().title, c.title);
    EXPECT_EQ(local.s.model.Header.FacilityCount, 3);
  }
}

TEST_F(MultiLoc, AGridBeyondTheReportIsRefused) {
  // The market is now 200 mi. wide, so a step of 1 needs 201 points. The proposed 1.12 gives 200 /
  // 1.12 = 178.6 and so 179 points, while 1.11 would still give 181, one too many.
  fx.s.model.Sectors[4].X = 200;
  Run([](MultiLocFields& f) { f.txtSpcDist = "1"; });
  ASSERT_FALSE(fx.ui.boxes.empty());
  EXPECT_EQ(fx.ui.boxes.back().text,
            "Search Spacing Distance 1 mi. makes a search grid of 201 x 201 points; at most 180 x 180 fit in the "
            "report.  Use a spacing distance of at least 1.12.");
  EXPECT_EQ(fx.s.model.Header.FacilityCount, 3);
}

// A run stopped after its dialog was taken says which entry stopped it and leaves its own headings
// with no row in place of the report before it; one refused before the dialog is taken (no slot for
// the test facility, the dialog cancelled) has not begun and leaves the report as it was. Neither
// adds a facility.
TEST_F(MultiLoc, AStopAfterOkLeavesTheRunsOwnEmptyReportAndOneBeforeItTheReportAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Session&)> setUp;
    FieldChange change;
    std::string message;  // empty: none
    bool ownReport;
    // It stands last so that a case can leave it out. The default of 10 lays 2 * 2 points on the
    // square market.
    const char* spacing = "10";
  };
  const Case cases[] = {
      {"a grid too large",
       [](Session& s) { s.model.Sectors[4].X = 200; },
       {},
       "Search Spacing Distance 1 mi. makes a search grid of 201 x 201 points; at most 180 x 180 fit in the "
       "report.  Use a spacing distance of at least 1.12.",
       true,
       "1"},
      {"a grid too large in kilometres",
       [](Session& s) {
         // 400 km * 0.625 = 250 mi., which makes 251 points at 1 mi. The proposal is in the unit
         // typed: 2.23 km is 1.39375 mi., and 250 / 1.39375 = 179.4 gives 180 points, while 2.22
         // km would give 181.
         s.model.Sectors[4].X = 400;
         s.model.Header.DistanceFactor = 0.625f;
       },
       {},
       "Search Spacing Distance 1 mi. makes a search grid of 251 x 251 points; at most 180 x 180 fit in the "
       "report.  Use a spacing distance of at least 2.23.",
       true,
       "1.6"},
      {"no open facility of any chain",
       [](Session& s) {
         for (size_t i = 1; i <= 3; ++i) s.model.ClosedFlag[i] = true;
       },
       [](MultiLocFields& f) { f.cmbChainIndex = 0; }, "Facility chain name any chain name not found", true},
      {"every location in one place",
       [](Session& s) {
         for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].X = s.model.Sectors[i].Y = 1;
         for (size_t i = 1; i <= 3; ++i) s.model.Facilities[i].X = s.model.Facilities[i].Y = 1;
       },
       {},
       std::string(kNoLocations),
       true},
      {"no slot for the test facility",
       [](Session& s) { s.model.Header.MaxFacilities = 3; },
       {},
       std::string(kNoTestSlot),
       false},
      {"a refused dialog cancelled", [](Session&) {}, [](MultiLocFields& f) { f.txtRadius = "100"; },
       "The radius must be be greater than 0 and less than 100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportFixture local{kSiteRoom};
    SquareMarket(local.s);
    local.ui.AnswerAllWith(Answer::OK);
    auto run = [&local](FieldChange change) {
      AnswerDialog(local, std::move(change));
      ReportContext ctx = local.Context();
      MnuRptMultiLoc(ctx);
    };
    run([](MultiLocFields& f) { f.txtSpcDist = "10"; });
    const Sheet& report = local.grids.spReport;
    ASSERT_EQ(report.RowCount(), 7 + 4);  // a report to replace
    // The tabs and texts of the first run are cleared, so the checks below see only what the
    // second run did.
    local.window.tabs.clear();
    local.ui.TakeTexts();
    // The case is applied only now, because the first run needs an unspoiled market to produce its
    // four rows.
    c.setUp(local.s);
    run([&c](MultiLocFields& f) {
      f.txtSpcDist = c.spacing;
      if (c.change) c.change(f);
    });
    const std::vector<std::string> texts = local.ui.TakeTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.message);
    EXPECT_EQ(report.RowCount(), c.ownReport ? 7 : 7 + 4);
    EXPECT_EQ(report.DisplayText(3, 1), kMultiLocTitle);
    EXPECT_EQ(report.DisplayText(1, 6), "Map Key");
    // The run turns to a tab only when it has a report of its own to show, even one without rows;
    // a refused run leaves the user where he was.
    EXPECT_EQ(local.window.tabs.empty(), !c.ownReport);
    EXPECT_EQ(local.s.model.Header.FacilityCount, 3);
  }
}

// A border that leaves no search box: the message names the border and what it makes of the box,
// never a latitude nobody typed, and the Report tab shows this run's headings with no row in place
// of the previous report; nothing is added and the map keeps its view.
TEST_F(MultiLoc, ABorderThatLeavesNoBoxGivesAnEmptyReportUnderItsHeadings) {
  struct Case {
    const char* name;
    int16_t coordinates;
    const char* border;
    std::string message;
  };
  const std::string empty =
      " mi. leaves no search area: the market is 10 mi. east to west and 10 mi. north to "
      "south, so the box inside its border is empty.";
  // On the 10-mile square a border of 7 puts the west edge at 7 and the east edge at 3, so nothing
  // lies between them. A negative border widens the box instead, and in degrees -99999 carries it
  // past the pole, which has its own message.
  const Case cases[] = {
      {"far wider than the market", kCoordinatesPlanar, "99999", "Border Exclusion Distance 99999" + empty},
      {"7 north and 4.2 south of a 10-mile market", kCoordinatesPlanar, "7", "Border Exclusion Distance 7" + empty},
      {"in degrees, wider than the market", kCoordinatesLatLong, "99999",
       "Border Exclusion Distance 99999 mi. leaves no search area: the market is 686.5 mi. east to west and 687.09 "
       "mi. north to south, so the box inside its border is empty."},
      {"outward past the pole", kCoordinatesLatLong, "-99999",
       "Border Exclusion Distance -99999 mi. puts the search box beyond latitude 90 - check input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before both runs, so the report to be replaced comes from the same kind of coordinates
    // as the run that replaces it.
    fx.s.model.Header.Coordinates = c.coordinates;
    Run([](MultiLocFields& f) {
      f.txtBorExc = "0";
      f.txtSpcDist = "10";
    });
    ASSERT_GT(Report().RowCount(), 7);  // a report to replace
    fx.ui.TakeTexts();
    // This has to be a copy: a run that succeeds sets the session's view, and the check at the end
    // proves that this one did not.
    const MapView view = fx.s.maps.View;
    Run([&c](MultiLocFields& f) {
      f.txtBorExc = c.border;
      f.txtSpcDist = "10";
    });
    const std::vector<std::string> texts = fx.ui.TakeTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.message);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kLatitudeNotice)), 0);
    EXPECT_EQ(Report().RowCount(), 7);
    EXPECT_EQ(Report().DisplayText(3, 1), kMultiLocTitle);
    EXPECT_EQ(Report().DisplayText(2, 4), "Bor Size = " + std::string(c.border) + " mi.");
    EXPECT_EQ(Report().DisplayText(1, 6), "Map Key");
    EXPECT_EQ(Report().DisplayText(5, 6), "Latitude");
    EXPECT_EQ(fx.s.model.Header.FacilityCount, 3);
    EXPECT_EQ(
        std::vector<float>({fx.s.maps.View.Left, fx.s.maps.View.Top, fx.s.maps.View.Right, fx.s.maps.View.Bottom}),
        std::vector<float>({view.Left, view.Top, view.Right, view.Bottom}));
  }
}

TEST_F(MultiLoc, ExclusionAtExactlyTheDistance) {
  // Facility 1 at (0,0) with 3 miles: the nine points closer than 3 are left out, (3,0) is kept.
  Run([](MultiLocFields& f) {
    f.txtExcDist = "3";
    f.txtGrp = "1";
  });
  Rows r = DataRows(Report());
  EXPECT_EQ(r.x.size(), 112u);
  // The count of 112 alone would not tell which points went, so the one at exactly 3 miles is
  // looked for by its coordinates.
  bool atThree = false;
  for (size_t i = 0; i < r.x.size(); ++i) atThree = atThree || (r.x[i] == 3 && r.y[i] == 0);
  EXPECT_TRUE(atThree);
  EXPECT_EQ(Report().DisplayText(3, 4), "Excl Dist = 3 mi.");
  EXPECT_EQ(Report().DisplayText(4, 4), "Excl Grp = 1");

  // A kilometre model: 4.8 km are 3 miles, the same points left out.
  fx.s.model.Header.DistanceFactor = 0.625f;
  Run([](MultiLocFields& f) {
    f.txtSpcDist = "1.6";
    f.txtExcDist = "4.8";
    f.txtGrp = "1";
  });
  r = DataRows(Report());
  size_t near = 0;
  // The coordinates are kilometres here, so the distance is turned into miles first. The slack of
  // 1e-6 keeps a point at 3 miles that rounding put a little below from being counted as too near.
  for (size_t i = 0; i < r.x.size(); ++i) near += std::hypot(r.x[i], r.y[i]) * 0.625 < 3 - 1e-6 ? 1 : 0;
  EXPECT_EQ(near, 0u);
  EXPECT_EQ(Report().DisplayText(3, 4), "Excl Dist = 3 mi.");
}

TEST_F(MultiLoc, HalfTheDemandAtTheCornerOfAnEqualFacility) {
  Session& s = fx.s;
  // One open facility at the north-west corner; the test facility has its very parameters.
  s.model.Header.FacilityCount = 1;
  FacilityRec& f = s.model.Facilities[1];
  f.X = 0;
  f.Y = 10;
  f.Image = 100;
  f.Curve = 10;
  f.Radius = 1;
  f.DrawPct = 80;
  s.model.FacilitySize[1] = 1000;
  s.model.ClosedFlag[1] = false;
  // The facility has moved, so distances worked out for its old place must not be used again.
  s.calc.DistancesCalculated = false;
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, fx.pool);
  const float alone = s.calc.FacilityVolume[1];
  // With a volume of zero the half would be zero as well and the comparison below would prove
  // nothing.
  ASSERT_GT(alone, 0);
  Run([](MultiLocFields& f2) { f2.txtSize = "1000"; });
  const Sheet& r = Report();
  // Without this flag the test would pass if the corner had no row at all.
  bool found = false;
  for (int row = 8; row <= r.RowCount(); ++row) {
    if (r.Number(4, row) == 0.0 && r.Number(5, row) == 10.0) {
      found = true;
      // Two equal facilities on one spot share the demand evenly. Column 3 holds the figure before
      // the draw percentage, so the half is divided by 0.8: a volume of 800 would give 400 / 0.8 =
      // 500. The comparison is exact, so the halving has to be done in float and the division in
      // double.
      EXPECT_EQ(r.Number(3, row), static_cast<double>(alone / 2) / (80.0 / 100.0));
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(MultiLoc, TransferOfTheBestSites) {
  Session& s = fx.s;
  // Everything on one east-west line: spacing 5 gives the points 0, 5 and 10.
  for (int i = 1; i <= 4; ++i) s.model.Sectors[static_cast<size_t>(i)].Y = 0;
  s.model.Facilities[3].Y = 0;
  // The maximum of 5 is above the three points of the grid, so all three are transferred and fill
  // the free slots exactly.
  Run([](MultiLocFields& f) {
    f.txtSpcDist = "5";
    f.OptYes = true;
    f.txtMax = "5";
    f.txtStartFacil = "2000";
    f.txtDraw = "0";
    f.cmbChainIndex = 0;
    f.txtCurAdd = "0.25";
  });
  const Sheet& r = Report();
  ASSERT_EQ(r.RowCount(), 10);
  ASSERT_EQ(s.model.Header.FacilityCount, 6);
  for (int k = 0; k < 3; ++k) {
    // The sites take slots 4 to 6 in the order of rows 8 to 10. Keys are stored in hundredths, so
    // 2000 + k on the sheet is 200000 + 100 * k in the model.
    const FacilityRec& site = s.model.Facilities[static_cast<size_t>(4 + k)];
    const int row = 8 + k;
    EXPECT_EQ(site.MapKey, 200000 + 100 * k);
    EXPECT_EQ(site.Name.str().substr(0, 9), "Test Site");
    EXPECT_TRUE(s.model.ClosedFlag[static_cast<size_t>(4 + k)]);
    EXPECT_EQ(site.X, static_cast<float>(*r.Number(4, row)));
    EXPECT_EQ(site.Curve, static_cast<float>(*r.Number(9, row)));
    EXPECT_EQ(site.DrawPct, static_cast<float>(*r.Number(12, row)));
    EXPECT_EQ(site.Image, 100.0f);
    EXPECT_EQ(site.SalesArea, 1000);
    EXPECT_EQ(s.model.FacilitySize[static_cast<size_t>(4 + k)], 1000.0f);
    EXPECT_EQ(r.Number(1, row), 2000 + k);
    EXPECT_EQ(r.DisplayText(2, row), "    Test Site");
  }
  // Three facilities were added, so the distances have to be worked out again before the next
  // calculation.
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST_F(MultiLoc, NoRoomForTheTransfer) {
  // Two free slots are enough for the test facility, so the search runs and its 121 rows stay. The
  // transfer would need 3 + 3 = 6 slots out of 5, and then none of the sites is added, not even
  // the two that would fit.
  fx.s.model.Header.MaxFacilities = 5;
  ResizeFacilityArrays(fx.s, 5);
  Run([](MultiLocFields& f) {
    f.OptYes = true;
    f.txtMax = "3";
  });
  EXPECT_EQ(fx.ui.boxes.back().text, "You must increase the maximum number of facilities to auto tranfer 3 test sites");
  EXPECT_EQ(fx.s.model.Header.FacilityCount, 3);
  EXPECT_EQ(Report().RowCount(), 7 + 121);
}

// A Ui whose n-th yield fails, as a run-time error in the middle of a run would.
class FailingYield : public ScriptedUi {
 public:
  // The count goes up before the test, so failAt = 1 means the first yield. With -1 no yield fails
  // and count ends as the number of yields in the run.
  void Yield() override {
    if (++count == failAt) throw RuntimeError(kErrOutOfMemory);
  }
  int count = 0;
  int failAt = -1;
};

// What a run must leave as it found it: the counts, the records in use, the closed flags and
// weights, the overrides and the sister pairs.
::testing::AssertionResult SameModel(const Model& a, const Model& b) {
  // When the headers differ, both are encoded to bytes so that the message can give the place of
  // the first difference.
  if (!(a.Header == b.Header)) {
    std::vector<uint8_t> x(ModelHeader::kSize), y(ModelHeader::kSize);
    RecordWriter wx(x), wy(y);
    Encode(wx, a.Header);
    Encode(wy, b.Header);
    size_t at = 0;
    while (at < x.size() && x[at] == y[at]) ++at;
    return ::testing::AssertionFailure() << "header at byte " << at;
  }
  // Only the records in use are compared; what a run leaves in the slots past FacilityCount does
  // not matter. The header check above has already made sure that both models have the same count.
  for (int f = 1; f <= a.Header.FacilityCount; ++f) {
    const auto i = static_cast<size_t>(f);
    if (!(a.Facilities[i] == b.Facilities[i]) || a.ClosedFlag[i] != b.ClosedFlag[i] ||
        !std::equal(a.LifestyleWeights.facility(i),
                    a.LifestyleWeights.facility(i) + a.LifestyleWeights.firstCount() * a.LifestyleWeights.secondCount(),
                    b.LifestyleWeights.facility(i)))
      return ::testing::AssertionFailure() << "facility " << f;
  }
  auto same = [](const auto& x, const auto& y) {
    if (x.size() != y.size()) return false;
    // These arrays are read from index 1 up to and including size().
    for (size_t i = 1; i <= x.size(); ++i)
      if (!(x[i] == y[i])) return false;
    return true;
  };
  if (!same(a.CurveOverrides, b.CurveOverrides) || !same(a.ImageOverrides, b.ImageOverrides) ||
      !same(a.RadiusOverrides, b.RadiusOverrides) || !same(a.SisterPairs, b.SisterPairs))
    return ::testing::AssertionFailure() << "overrides or sister pairs";
  return ::testing::AssertionSuccess();
}

TEST_F(MultiLoc, TheModelIsPutBackHoweverTheRunEnds) {
  Session& s = fx.s;
  NullProgress progress;
  s.calc.DistancesCalculated = false;
  CalcMarket(s.model, s.calc, s.run, progress, fx.pool);
  // The volumes are copied out because the calculation after the run writes to the same array.
  const std::vector<float> before(s.calc.FacilityVolume.raw(), s.calc.FacilityVolume.raw() + 3);
  ReportContext first = fx.Context();
  ASSERT_TRUE(PrepareReport(first));  // the market totals land in the header once
  const Model snap = s.model;

  Run();
  EXPECT_TRUE(SameModel(snap, s.model));
  // The run has worked with a facility that is gone again, so it leaves the distances marked as
  // not calculated. The calculation that follows must then give the old volumes to the last bit.
  EXPECT_FALSE(s.calc.DistancesCalculated);
  CalcMarket(s.model, s.calc, s.run, progress, fx.pool);
  for (size_t f = 0; f < 3; ++f)
    EXPECT_EQ(std::bit_cast<uint32_t>(s.calc.FacilityVolume[f + 1]), std::bit_cast<uint32_t>(before[f]));

  FailingYield failing;
  failing.AnswerAllWith(Answer::OK);
  AnswerDialog(fx, {});
  // The failing Ui is given to the run alone; the dialog callback goes on using fx.ui, so the
  // dialog's own boxes do not pass through it.
  ReportContext ctx{s, failing, fx.pool, fx.grids, fx.window, fx.printer, {}, {}, {}, {}, fx.multiLocDialog};
  // The last yields come while the test facility is in the model, the first before it is added.
  for (SearchMethod method : {SearchMethod::Incremental, SearchMethod::Literal}) {
    failing.count = 0;
    failing.failAt = -1;
    // This run goes to its end and only counts the yields, so that the failures below can be
    // placed by that count.
    RunMultiLoc(ctx, method);
    const int yields = failing.count;
    ASSERT_GT(yields, 2);
    // For the literal search the middle value lies 40 yields before the last one; for the
    // incremental search it repeats the last. The 1 fails before anything was added.
    for (int at : {yields, yields - (method == SearchMethod::Literal ? 40 : 0), 1}) {
      failing.count = 0;
      failing.failAt = at;
      // Set to true, so that finding it false afterwards proves that the failed run itself cleared
      // it. A run that fails at its first yield has not touched the distances, and the flag is not
      // checked for it.
      s.calc.DistancesCalculated = true;
      EXPECT_THROW(RunMultiLoc(ctx, method), RuntimeError);
      EXPECT_EQ(s.model.Header.FacilityCount, 3);
      EXPECT_TRUE(SameModel(snap, s.model));
      if (at > 1) {
        EXPECT_FALSE(s.calc.DistancesCalculated);
      }
    }
  }
}

TEST_F(MultiLoc, LayoutGolden) {
  // This vocabulary changes words in the column headings, which the two checks after the golden
  // comparison read directly.
  fx.s.run.Vocabulary = MakeVocabularyWords(2);
  Run([](MultiLocFields& f) {
    f.txtDraw = "0";
    f.cmbChainIndex = 0;
    f.cmbChain2Index = 1;
    f.txtImgAdd = "5";
    f.txtBorExc = "1";
    f.txtSpcDist = "2";
    f.txtExcDist = "1";
    f.txtGrp = " 2 ";
  });
  // The options above are switched on together, so one stored sheet covers the headings for
  // chains, addend, border and exclusion group at once.
  EXPECT_TRUE(MatchesGolden(DumpSheet(Report()), "reports/golden/multi_location.txt"));
  EXPECT_EQ(Report().DisplayText(8, 6), "Norm");
  EXPECT_EQ(Report().DisplayText(12, 6), "Flavor");
}

// A report as the user sees it and every number it holds, bit for bit.
struct ReportPicture {
  std::string layout;
  // The bits of each value are kept beside the layout, so a difference that the displayed rounding
  // hides still counts.
  std::vector<uint64_t> numbers;
  friend bool operator==(const ReportPicture&, const ReportPicture&) = default;
};

ReportPicture PictureOf(const Sheet& sheet) {
  ReportPicture p{DumpSheet(sheet), {}};
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    for (int c = 1; c <= sheet.ColCount(); ++c) {
      // A cell without a number gets one fixed NaN pattern, so an empty cell and a cell holding
      // zero stay different.
      const std::optional<double> x = sheet.Number(c, r);
      p.numbers.push_back(x ? std::bit_cast<uint64_t>(*x) : 0x7ff4000000000001ull);
    }
  }
  return p;
}

// A generated market with everything the pull knows, and a free slot whose old record names an
// override row's key.
void GeneratedMarket(Session& s, uint64_t seed, bool latLong) {
  // The two searches run on separate sessions built from the same seed, so the comparison needs
  // the generator to give the same market for the same seed.
  MarketSpec spec;
  spec.seed = seed;
  spec.latLong = latLong;
  spec.facilities = 24;
  spec.sectors = 150;
  spec.barriers = 6;
  spec.sisterPairs = 3;
  spec.closedShare = 0.2;
  GenerateMarket(spec, s);
  PullExtras extras;
  extras.seed = seed + 3;
  extras.curveOverrides = 20;
  extras.imageOverrides = 20;
  extras.radiusOverrides = 20;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, s);
  // The 24 facilities get 40 slots, which leaves room for the test facility in slot 25 and for the
  // four sites that one case transfers.
  ResizeFacilityArrays(s, 40);
  Model& m = s.model;
  m.Facilities[25].MapKey = 777700;  // an old record in the slot
  // The override names the key left in the slot that the test facility takes, so both searches
  // have to treat a record already lying there in the same way.
  m.CurveOverrides[1].FacilityKey = 777700;
  m.CurveOverrides[1].SectorKey = m.Sectors[1].MapKey;
  m.CurveOverrides[1].Value = 5;
  m.Header.MaxPullDistance = 8;  // sectors beyond the cut-off
  m.Sectors[2].CurrentPop = 0;   // no demand
  m.Header.LowImage = 1;
  m.Header.HighImage = 300;
  s.calc.DistancesCalculated = false;
}

TEST(MultiLocMethods, TheIncrementalSearchGivesTheWholeRecalculationsFigures) {
  struct Case {
    const char* name;
    bool latLong;
    FieldChange change;
  };
  const Case cases[] = {
      {"all groups", false,
       [](MultiLocFields& f) {
         f.txtSpcDist = "4";
         f.txtDraw = "0";
         f.cmbChainIndex = 0;
         f.cmbChain2Index = 2;
         f.txtCurAdd = "-0.5";
         f.txtImgAdd = "7";
         f.txtExcDist = "1.5";
         f.txtGrp = "*";
         f.OptYes = true;
         f.txtMax = "4";
         f.txtStartFacil = "5000";
         f.txtLSfacil = "3";
       }},
      {"chain curve, lat/long", true,
       [](MultiLocFields& f) {
         f.cmbChainIndex = 1;
         f.txtSpcDist = "3";
         f.txtBorExc = "-1";
         f.txtLSfacil = "2";
       }},
  };
  for (const Case& c : cases) {
    // 0 stands for the machine's own number of threads. The library may report that as 0 when it
    // is unknown, hence the lower bound of 1 below.
    for (unsigned workers : {1u, 3u, 0u}) {
      SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
      ReportPicture reports[2];
      std::vector<FacilityRec> sites[2];
      for (int method = 0; method < 2; ++method) {
        // Each search starts from a fresh session, so neither sees sites or distances that the
        // other left behind.
        ReportFixture fx;
        GeneratedMarket(fx.s, 11, c.latLong);
        if (workers > 0) {
          fx.pool.SetWorkers(workers);
        } else {
          fx.pool.SetWorkers(std::max(1u, std::thread::hardware_concurrency()));
        }
        fx.ui.AnswerAllWith(Answer::OK);
        // The keys of the facilities for the weights: the first and second map keys.
        FieldChange change = [&c, &fx](MultiLocFields& f) {
          c.change(f);
          // The 3 or 2 typed by the case is only an index into the facilities; the box takes a map
          // key, so the text is replaced by the key of that record.
          const int which = f.txtLSfacil == "3" ? 3 : 2;
          f.txtLSfacil = MapKeyText(fx.s.model.Facilities[static_cast<size_t>(which)].MapKey);
        };
        AnswerDialog(fx, change);
        ReportContext ctx = fx.Context();
        RunMultiLoc(ctx, method == 0 ? SearchMethod::Incremental : SearchMethod::Literal);
        // The text after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(fx.ui.boxes.empty()) << fx.ui.boxes.front().text;
        reports[method] = PictureOf(fx.grids.spReport);
        // Slots from 25 on hold what the run transferred. The second case transfers nothing and so
        // compares two empty lists.
        for (int f = 25; f <= fx.s.model.Header.FacilityCount; ++f)
          sites[method].push_back(fx.s.model.Facilities[static_cast<size_t>(f)]);
        // Guards against two reports that agree only because both are nearly empty.
        EXPECT_GT(fx.grids.spReport.RowCount(), 20);
      }
      // Layout and bits are checked apart, so a failure tells whether the displayed sheet differs
      // or only the values behind it.
      EXPECT_TRUE(reports[0].layout == reports[1].layout);
      EXPECT_TRUE(reports[0].numbers == reports[1].numbers);
      EXPECT_EQ(sites[0], sites[1]);
    }
  }
}

}  // namespace
}  // namespace tavri
