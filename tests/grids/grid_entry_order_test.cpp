// A facility grid over records that are not in key order (a file from elsewhere, a facility the
// Path display appended) keeps every row with its record through the returns to entry order, the
// sorts and a refused store: what no column shows stays with its facility.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/facility_grid.h"
#include "grids/grid_sorts.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/model_file.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

// Everything facilities a and b hold in the arrays, exchanged.
void SwapFacilities(Session& s, size_t a, size_t b) {
  Model& m = s.model;
  std::swap(m.Facilities[a], m.Facilities[b]);
  std::swap(m.FacilityTexts[a], m.FacilityTexts[b]);
  std::swap(m.FacilitySize[a], m.FacilitySize[b]);
  std::swap(m.CrossStreet[a], m.CrossStreet[b]);
  std::swap(m.ClosedFlag[a], m.ClosedFlag[b]);
  std::swap(s.calc.FacilityVolume[a], s.calc.FacilityVolume[b]);
  const SegmentPair dims = m.Lifestyle.LifestyleDims;
  for (size_t i = 1; i <= static_cast<size_t>(dims.first); ++i) {
    for (size_t j = 1; j <= static_cast<size_t>(dims.second); ++j)
      std::swap(m.LifestyleWeights(i, j, a), m.LifestyleWeights(i, j, b));
  }
}

void SwapSectors(Session& s, size_t a, size_t b) {
  Model& m = s.model;
  std::swap(m.Sectors[a], m.Sectors[b]);
  std::swap(m.SectorDemos[a], m.SectorDemos[b]);
  std::swap(m.ExtraSecCols[a], m.ExtraSecCols[b]);
  std::swap(m.SectorShowFlags[a], m.SectorShowFlags[b]);
}

// Four facilities and four sectors in Tactics mode, their grids loaded in entry order.
struct EntryOrder {
  explicit EntryOrder(bool shuffled) {
    BuildSmallModel(s, {.facilities = 4, .sectors = 4, .sisterPairs = 0, .modelKind = "Tactics"});
    if (shuffled) {
      SwapFacilities(s, 1, 3);
      SwapFacilities(s, 2, 4);
      SwapSectors(s, 1, 4);
    }
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, fac, "Reg");
    LoadSecGrid(s, sec, "Reg");
    s.run.GridChanged = false;
  }
  int RowOfKey(const Sheet& g, int32_t key) const {
    for (int r = 1; r <= g.RowCount(); ++r)
      if (g.Number(1, r) == key / 100.0) return r;
    ADD_FAILURE() << "no row for " << key;
    return 1;
  }
  void SortByName() {
    fac.SetActiveCell(kFacNameCol, 1);
    SortGrid(s, {&fac, "spfacil1"}, "D", ui);
    sec.SetActiveCell(2, 1);
    SortGrid(s, {&sec, "spsector1"}, "D", ui);
  }
  void Store() {
    StoreFacGrid(s, fac, grids.spSister, tabs, ui);
    StoreSecGrid(s, sec, tabs, ui);
  }

  Session s;
  MainGrids grids;
  Sheet& fac = grids.spfacil1;
  Sheet& sec = grids.spsector1;
  RecordingTabs tabs;
  ActiveCellUi ui{grids.spfacil1};
};

struct Steps {
  const char* what;
  std::function<void(EntryOrder&)> run;
};

TEST(GridEntryOrder, RecordsOutOfKeyOrderKeepEveryFieldThroughSortsAndStores) {
  const std::vector<Steps> cases{
      {"rows changed, then sorted and stored",
       [](EntryOrder& e) {
         e.s.grid.FacRowsChanged = e.s.grid.SecRowsChanged = true;
         e.SortByName();
         e.Store();
       }},
      {"back to entry order, then stored",
       [](EntryOrder& e) {
         e.SortByName();
         ResetFacSort(e.s, e.fac);
         ResetSecSort(e.s, e.sec);
         e.Store();
       }},
      {"a store refused, then stored",
       [](EntryOrder& e) {
         e.SortByName();
         const int r = e.RowOfKey(e.fac, SmallFacilityKey(2));
         const std::string draw = e.fac.DisplayText(kFacDrawCol, r);
         e.fac.SetNumber(kFacDrawCol, r, 0);
         const int k = e.RowOfKey(e.sec, SmallSectorKey(3));
         const double x = e.sec.Number(kSecLongitudeCol, k).value_or(0);
         e.sec.SetNumber(kSecLongitudeCol, k, 0);
         e.ui.AnswerAllWith(Answer::OK);
         e.Store();
         ASSERT_EQ(e.ui.boxes.size(), 2u);
         e.fac.SetNumber(kFacDrawCol, e.RowOfKey(e.fac, SmallFacilityKey(2)), std::stod(draw));
         e.sec.SetNumber(kSecLongitudeCol, e.RowOfKey(e.sec, SmallSectorKey(3)), x);
         e.Store();
       }},
  };
  for (const Steps& c : cases) {
    SCOPED_TRACE(c.what);
    EntryOrder inOrder(false);
    EntryOrder shuffled(true);
    for (EntryOrder* e : {&inOrder, &shuffled}) {
      e->fac.SetText(kFacNameCol, e->RowOfKey(e->fac, SmallFacilityKey(2)), "Edited");
      c.run(*e);
    }
    // Stored in key order, the two models are one: every field of every facility and sector.
    const Model& a = inOrder.s.model;
    const Model& b = shuffled.s.model;
    for (size_t f = 1; f <= 4; ++f) {
      EXPECT_EQ(a.Facilities[f], b.Facilities[f]) << f;
      EXPECT_EQ(a.FacilityTexts[f], b.FacilityTexts[f]) << f;
      EXPECT_EQ(a.CrossStreet[f], b.CrossStreet[f]) << f;
      EXPECT_EQ(a.FacilitySize[f], b.FacilitySize[f]) << f;
      EXPECT_EQ(a.ClosedFlag[f], b.ClosedFlag[f]) << f;
      EXPECT_EQ(inOrder.s.calc.FacilityVolume[f], shuffled.s.calc.FacilityVolume[f]) << f;
    }
    for (size_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(a.Sectors[i], b.Sectors[i]) << i;
      EXPECT_EQ(a.SectorDemos[i], b.SectorDemos[i]) << i;
      EXPECT_EQ(a.ExtraSecCols[i], b.ExtraSecCols[i]) << i;
    }
    EXPECT_EQ(a.Facilities[2].Name.trimmed(), "Edited");
    // The file a save writes, lifestyle weights included.
    const SaveStamp stamp{"6/1/07", "6/1/07", "tavri"};
    EXPECT_EQ(EncodeModelFile(inOrder.s, stamp), EncodeModelFile(shuffled.s, stamp));
  }
}

}  // namespace
}  // namespace tavri
