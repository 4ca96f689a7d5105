// Text fields never set (all NULs) and fields whose tail was never written show as nothing: no
// report cell, and so no tab file, workbook or printed page made from one, carries a NUL.
#include <gtest/gtest.h>

#include <string>

#include "base/codec.h"
#include "base/sheet_tabfile.h"
#include "imports/dbf_export.h"
#include "imports/dbf_table.h"
#include "reports/facility/comp_info.h"
#include "reports/sector/district_stores.h"
#include "reports/stores_in_operation.h"
#include "reports/summary/projected_marketplace.h"
#include "reports/whatif/closed_store.h"
#include "reports/whatif/what_if_fixture.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Facility 1 has a cross street of all 32 characters; facility 2 one whose last ten bytes were
// never written, as a record from an older file leaves them; facility 3 no name, cross street,
// hours or adjacent retail at all (it is closed, so F12 does not list it).
class NeverSetTexts : public ::testing::Test, public WhatIfFixture {
 protected:
  NeverSetTexts() {
    Model& m = s.model;
    m.CrossStreet[1].set("Corner of Ridge Rd and Pine Av N");
    auto& bytes = m.CrossStreet[2].bytes();
    bytes.fill(0);
    const std::string head = "Main St & 13 Av" + std::string(7, ' ');
    std::copy(head.begin(), head.end(), bytes.begin());
    m.Facilities[3].Name.clear();
    m.CrossStreet[3].clear();
    m.Facilities[1].Hours.set("7-22");
    s.sys.SysSettings.IncludeAddresses = 1;
    ui.AnswerAllWith(Answer::Yes);
  }
  Sheet& R() { return grids.spReport; }
  // Every cell's shown text and the tab file saved from the sheet, without a NUL.
  void ExpectNoNul(const std::string& report) {
    for (int r = 1; r <= R().RowCount(); ++r) {
      for (int c = 1; c <= R().ColCount(); ++c)
        EXPECT_EQ(R().DisplayText(c, r).find('\0'), std::string::npos) << report << " cell " << c << "," << r;
    }
    TempDir dir;
    ASSERT_TRUE(SaveTabFile(R(), dir.File("r.txt")).ok) << report;
    EXPECT_EQ(dir.Read("r.txt").find('\0'), std::string::npos) << report;
  }
  // The row whose first column shows the facility's map key.
  int RowOf(const std::string& key, int col = 1) {
    for (int r = 1; r <= R().RowCount(); ++r)
      if (Trim(R().DisplayText(col, r)) == key) return r;
    ADD_FAILURE() << "no row for " << key;
    return 1;
  }
};

TEST_F(NeverSetTexts, CompetitiveInformationShowsNothingForThem) {
  for (auto* command : {&MnuRptCompInfoMK, &MnuRptCompInfoName}) {
    ui.Input("*");
    ReportContext ctx = Context();
    command(ctx);
    ExpectNoNul(s.run.ReportCode);
    const int first = RowOf("3");
    EXPECT_EQ(R().DisplayText(2, first), "");
    EXPECT_EQ(R().DisplayText(2, first + 1), "");   // cross street
    EXPECT_EQ(R().DisplayText(16, first), "");      // adjacent retail 1
    EXPECT_EQ(R().DisplayText(16, first + 1), "");  // adjacent retail 2
    EXPECT_EQ(R().DisplayText(17, first), "");      // store hours
    EXPECT_EQ(Trim(R().DisplayText(17, RowOf("1"))), "7-22");
    EXPECT_EQ(Trim(R().DisplayText(2, RowOf("2") + 1)), "Main St & 13 Av");
  }
}

TEST_F(NeverSetTexts, AddressRowsOfTheStoreLists) {
  s.selection.FacilityList[1] = 1;
  s.selection.FacilityList[2] = 2;
  s.selection.FacilityList[3] = 3;
  s.selection.Count = 3;
  ReportContext projected = Context();
  RptProjMkt(projected, true);
  ExpectNoNul("F1");

  ui.Input("*");
  ReportContext stores = Context();
  MnuRptStores(stores);
  ExpectNoNul("F3");

  ui.Input("*");
  ReportContext district = Context();
  MnuRptDistrictStoresInOper(district);
  ExpectNoNul("district stores");
}

TEST_F(NeverSetTexts, ClosedStoreShowsTheCrossStreetsFirst22Characters) {
  ui.Input("1").Input("*");
  ReportContext ctx = Context();
  MnuRptClosedStore(ctx);
  ASSERT_EQ(s.run.ReportCode, "F12");
  ExpectNoNul("F12");
  const int col = R().ColCount();
  EXPECT_EQ(R().DisplayText(col, RowOf("1")), "Corner of Ridge Rd and");
  EXPECT_EQ(Trim(R().DisplayText(col, RowOf("2"))), "Main St & 13 Av");
}

// The dBase export writes a field never set as blanks, never as NULs.
TEST_F(NeverSetTexts, TheDBaseExportRows) {
  s.model.Sectors[2].LifestyleCode.clear();
  std::vector<DbfValue> facility(FacilityDbfExport().size());
  std::vector<DbfValue> sector(SectorDbfExport().size());
  for (int f = 1; f <= 3; ++f) {
    FacilityDbfRow(s, f, facility);
    for (const DbfValue& v : facility) EXPECT_EQ(v.text.find('\0'), std::string::npos) << f;
  }
  for (int k = 1; k <= 4; ++k) {
    SectorDbfRow(s, k, sector);
    for (const DbfValue& v : sector) EXPECT_EQ(v.text.find('\0'), std::string::npos) << k;
  }
}

}  // namespace
}  // namespace tavri
