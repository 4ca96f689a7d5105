// The sample market exported to dBase and imported into a new model through templates gives the
// same grids, column by column, for every field the tables carry (texts without their padding).
#include <gtest/gtest.h>

#include <array>

#include "base/codec.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "grids/survey_site_window.h"
#include "imports/dbf_export.h"
#include "imports/dbf_import.h"
#include "imports/import_context.h"
#include "model/redim_model.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Grid column of each table field, in table order (0: the field is not imported).
constexpr std::array<int, 41> kFacilityColumns{1,  2,  3,  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                               28, 29, 30, 31, 32, 33, 34, 35, 0,  0,  0,  36, 37, 38,
                                               39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 13, 9};
// The place in the list is the table field and the value its grid column: field 4 goes to column 4
// but field 5 to column 6, and fields 2, 28 and 29 are skipped.
constexpr std::array<int, 30> kSectorColumns{1,  0,  3,  4,  6,  7,  8,  10, 11, 14, 15, 16, 17, 18, 19,
                                             20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 0,  0,  34};

// Line n of the template holds the grid column for table field n, so a 0 still gets its line;
// leaving it out would shift the later fields onto the wrong columns.
template <size_t N>
std::string Template(const std::array<int, N>& columns) {
  std::string out;
  for (int c : columns) out += std::to_string(c) + "\r\n";
  return out;
}

// One end of the trip, with its own session, grids and window, so that the two sides share no
// model. The Ui is passed in because one script serves both.
struct Side {
  Session s;
  MainGrids grids;
  FakeSurveySiteWindow window;
  ImportContext Ctx(Ui& ui) { return ImportContext{s, ui, window, grids, window, {}, {}}; }
};

TEST(DbfRoundTripTest, ExportedSampleImportsIntoTheSameGrids) {
  TempDir dir;
  ScriptedUi ui;
  Side from;
  MakeSampleMarket({.facilities = 12, .sectors = 20}, from.s);
  SetUpRecordGrids(from.s, from.grids);
  LoadFacGrid(from.s, from.grids.spfacil1, "Reg");
  LoadSecGrid(from.s, from.grids.spsector1, "Reg");
  ImportContext out = from.Ctx(ui);
  // Replies are queued in the order the two calls below use them: path and end message for the
  // facilities, then the same for the sectors.
  ui.File(dir.File("fac.dbf")).Answer(Answer::OK).File(dir.File("sec.dbf")).Answer(Answer::OK);
  MnuFExFaDbase(out);
  MnuFExSecDbase(out);

  // A new model with the sample's header and settings and nothing in it.
  Side to;
  to.s.sys = from.s.sys;
  to.s.model.Header = from.s.model.Header;
  ModelHeader& h = to.s.model.Header;
  // The copied header brings the sample's record counts. They are zeroed before RedimModel and the
  // grid loads, or the new model would claim records it does not hold.
  h.FacilityCount = h.SectorCount = h.BarrierCount = h.SisterPairCount = h.SurveyCount = h.SiteCount = 0;
  h.CurveOverrideCount = h.ImageOverrideCount = h.RadiusOverrideCount = 0;
  to.s.model.Lifestyle = from.s.model.Lifestyle;
  RedimModel(to.s);
  to.s.run.ModelLoaded = true;
  SetUpRecordGrids(to.s, to.grids);
  LoadFacGrid(to.s, to.grids.spfacil1, "Reg");
  LoadSecGrid(to.s, to.grids.spsector1, "Reg");
  dir.Write("fac.fit", Template(kFacilityColumns));
  dir.Write("sec.sit", Template(kSectorColumns));

  DbImport db;
  ImportContext in = to.Ctx(ui);
  for (const bool facility : {true, false}) {
    // The first path answers the menu command, the second CmdLoadT. The order of the calls
    // matters: the template pairs the fields of the opened table with grid columns, and CmdUpdate
    // then imports by those pairs.
    ui.File(dir.File(facility ? "fac.dbf" : "sec.dbf")).File(dir.File(facility ? "fac.fit" : "sec.sit"));
    ASSERT_TRUE(facility ? MnuFImpFacDB3(in, db) : MnuFImpSecDB3(in, db));
    FrmDBActivate(db);
    CmdLoadT(in, db);
    ASSERT_TRUE(CmdUpdate(in, db));
  }
  EXPECT_EQ(ui.Texts().size(), 2u) << "only the end messages of the two exports";
  EXPECT_TRUE(ui.AllAnswersUsed());

  for (const bool facility : {true, false}) {
    const Sheet& a = facility ? from.grids.spfacil1 : from.grids.spsector1;
    const Sheet& b = facility ? to.grids.spfacil1 : to.grids.spsector1;
    // A difference ends the test here, since check reads both grids up to the row count of a.
    ASSERT_EQ(b.RowCount(), a.RowCount());
    const auto check = [&](int c) {
      if (c == 0) return;
      for (int r = 1; r <= a.RowCount(); ++r)
        EXPECT_EQ(TrimRight(b.DisplayText(c, r)), TrimRight(a.DisplayText(c, r)))
            << (facility ? "facility" : "sector") << " column " << c << " row " << r;
    };
    if (facility) {
      for (int c : kFacilityColumns) check(c);
    } else {
      for (int c : kSectorColumns) check(c);
    }
  }
}

}  // namespace
}  // namespace tavri
