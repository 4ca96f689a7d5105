// Every report the Report tab shows, each run as a user going for the fullest report would run
// it, on the sample market or on a market of negative coordinates and wide figures.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "reports/fac_by_sec_tables.h"
#include "reports/facility/comp_info.h"
#include "reports/facility/growth_multi.h"
#include "reports/facility/projected_marketplace_commands.h"
#include "reports/facility/store_concentration.h"
#include "reports/facility_sales.h"
#include "reports/image_performance.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"
#include "reports/lifestyle/lifestyle_menu.h"
#include "reports/report_fixture.h"
#include "reports/sector/chain_share_by_sector.h"
#include "reports/sector/district_stores.h"
#include "reports/sector/fac_sector_commands.h"
#include "reports/sector/nbhd_reports.h"
#include "reports/sector/sector_reports.h"
#include "reports/sector/trade_area_by_facility.h"
#include "reports/sector/trade_area_by_sector.h"
#include "reports/sector/trade_area_by_tract.h"
#include "reports/single/census_tract_reports.h"
#include "reports/single/distance_to_competitors.h"
#include "reports/single/market_share_by_distance.h"
#include "reports/single/market_share_volume.h"
#include "reports/single/single_facility_commands.h"
#include "reports/single/store_volume_by_sector.h"
#include "reports/stores_in_operation.h"
#include "reports/summary/market_profile.h"
#include "reports/summary/totals.h"
#include "sample/sample_market.h"

namespace tavri {

// Answers every box as a user going for the fullest report would: Yes to commas, OK, the
// first facility's key where a key is asked, the default or "*" for the rest; a Retry is
// cancelled, so no report loops.
class LenientUi : public Ui {
 public:
  std::string facilityKey;
  std::optional<std::string> file;
  int asked = 0;

  Answer MsgBox(const std::string&, MsgStyle style, const std::string&) override {
    switch (style.buttons) {
      case MsgButtons::YesNo:
      case MsgButtons::YesNoCancel: return Answer::Yes;
      case MsgButtons::RetryCancel: return Answer::Cancel;
      case MsgButtons::AbortRetryIgnore: return Answer::Abort;
      default: return Answer::OK;
    }
  }
  std::optional<std::string> InputBox(const std::string& prompt, const std::string&, const std::string& defaultText,
                                      InputPlacement) override {
    if (++asked > 20) return std::nullopt;
    if (prompt == kFacilityKeyPrompt) return facilityKey;
    if (prompt == kIntervalPrompt) return "1";
    if (!defaultText.empty()) return defaultText;
    return "*";
  }
  // The workbook or file to write, when a test sets one; Cancel otherwise.
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return file; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return PrintChoice{}; }
};

struct Report {
  const char* name;
  std::function<void(ReportContext&)> run;
};

inline std::vector<Report> Reports() {
  std::vector<Report> out = {
      {"Stores in Operation", [](ReportContext& c) { MnuRptStores(c); }},
      {"List Facility Sales", [](ReportContext& c) { MnuRptListFacSales(c); }},
      {"Market Share by Distance", [](ReportContext& c) { MnuRptMktShrByDist(c); }},
      {"Market Share Volume and Distance", [](ReportContext& c) { MnuRptMSVolDist(c); }},
      {"Image Performance", [](ReportContext& c) { MnuRptImagePerform(c); }},
      {"Facility Mkt Shr by Sector", [](ReportContext& c) { MnuRptFacMktShrBySec(c); }},
      {"Facility Volume by Sector", [](ReportContext& c) { MnuRptFacilVolBySec(c); }},
      {"Direct Distance to Sectors", [](ReportContext& c) { MnuRptFacDistToSec(c); }},
      {"Facility Volume and MS by Sector", [](ReportContext& c) { MnuRptFacVolMSbySector(c); }},
      {"Store Concentration", [](ReportContext& c) { MnuRptStoreConcentration(c); }},
      {"Comp Info - Map Key Sort", [](ReportContext& c) { MnuRptCompInfoMK(c); }},
      {"Comp Info - Name Sort", [](ReportContext& c) { MnuRptCompInfoName(c); }},
      {"Store Vol by Sector", [](ReportContext& c) { MnuRptStVolBySec(c); }},
      {"Store Volume by Census Tract", [](ReportContext& c) { MnuRptStoreVolByCensusTract(c); }},
      {"Chain Mkt Shr by Sector", [](ReportContext& c) { MnuRptChainMKtShrBySec(c); }},
      {"Trade Area Data by Sector", [](ReportContext& c) { MnuRptTradeAreaDataSector(c); }},
      {"Trade Area Data by Census Tract", [](ReportContext& c) { MnuRptTrdAreaDataByCensusTract(c); }},
      {"Neighborhood Chain Volumes", [](ReportContext& c) { MnuRptNbhdChainVolBal(c); }},
      {"District Stores in Operation", [](ReportContext& c) { MnuRptDistrictStoresInOper(c); }},
      {"Sector Summary", [](ReportContext& c) { MnuRptSectorSummary(c); }},
      {"Sector Parameters", [](ReportContext& c) { MnuRptSectorParam(c); }},
      {"Chain Summary", [](ReportContext& c) { MnuRptChainSummary(c); }},
      {"Neighborhood Volume and Mkt Shr", [](ReportContext& c) { MnuRptNeighborhood(c); }},
  };
  for (int i : {1, 2})
    out.push_back({i == 1 ? "Totals" : "Trade Area Potential", [i](ReportContext& c) { MnuRptSum(c, i); }});
  for (int i : {1, 2, 3, 4}) out.push_back({"Marketplace Profile", [i](ReportContext& c) { MnuRptMarketPro(c, i); }});
  for (int i : {1, 2})
    out.push_back({"Trade Area Data by Facility", [i](ReportContext& c) { MnuRptTradeAreaDataFacility(c, i); }});
  for (int i = 1; i <= static_cast<int>(kLifestyleReports.size()); ++i)
    out.push_back({"Reports by Lifestyle", [i](ReportContext& c) { MnuRptByLifestyle(c, i); }});
  return out;
}

// The sample market; `wide`: every coordinate turned to the other hemispheres (negative
// latitudes and longitudes) and the volumes and spending made a thousand times larger, so
// that figures pass the widths the layouts give them.
inline void LoadReportMarket(ReportFixture& f, LenientUi& ui, bool wide) {
  Session& s = f.s;
  MakeSampleMarket({.facilities = 24, .sectors = 60}, s);
  if (wide) {
    Model& m = s.model;
    for (int k = 1; k <= m.Header.FacilityCount; ++k) {
      FacilityRec& rec = m.Facilities[static_cast<size_t>(k)];
      rec.X = -std::abs(rec.X);
      rec.Y = -std::abs(rec.Y);
      rec.ObservedVolume *= 1000;
    }
    for (int k = 1; k <= m.Header.SectorCount; ++k) {
      SectorRec& sec = m.Sectors[static_cast<size_t>(k)];
      sec.X = -std::abs(sec.X);
      sec.Y = -std::abs(sec.Y);
      sec.Pce *= 1000;
      sec.BasePce *= 1000;
    }
    s.calc.MarketCalculated = false;
  }
  ui.facilityKey = MapKeyText(s.model.Facilities[1].MapKey);
}

// The fixture's context with the lenient user and the printer given.
inline ReportContext LenientContext(ReportFixture& f, LenientUi& ui, ReportPrinter& printer) {
  ReportContext ctx = f.Context();
  Session& s = f.s;
  return ReportContext{s,
                       ui,
                       f.pool,
                       f.grids,
                       f.window,
                       printer,
                       {},
                       [&s, &ui] {
                         LoadNbhd(s);
                         return ProduceNbhdReport(s, ui, "*", "*") == NbhdProduce::Close;
                       },
                       {},
                       ctx.radiusRangeDialog,
                       {},
                       {},
                       {},
                       {},
                       {},
                       [] { return std::vector<std::string>{"*"}; }};
}

// One report from an emptied Report grid; true when it wrote the grid.
inline bool RunLeniently(ReportFixture& f, LenientUi& ui, ReportPrinter& printer, const Report& report) {
  f.grids.spReport.SetRowCount(0);
  ui.asked = 0;
  f.radiusAnswers.push_back(RadiusRangeTexts{"*", "5", "0", "300"});
  ReportContext ctx = LenientContext(f, ui, printer);
  report.run(ctx);
  f.radiusAnswers.clear();
  return f.grids.spReport.RowCount() > 0;
}

}  // namespace tavri
