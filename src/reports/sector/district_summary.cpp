/*
 * Checks the entries for a district, then sets one facility's sales, shares and the district's
 * potential side by side for the model as it stands and for some years later.
 * CheckDistrictSumInput leaves the parsed lists in the session's selection and their counts in the
 * reports state; RptDistrictSummary reads both back, so nothing may refill the selection between
 * the two. Figures computes both columns: the present one from stored populations, PCE and sales,
 * the later one from values worked out in local vectors, with the model left unchanged.
 */
#include "reports/sector/district_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "calc/pull_kernel.h"
#include "grids/main_grids.h"
#include "model/designations.h"
#include "reports/neighbourhood.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kMaxGroup = 50;

// An empty message shows no box; callers pass one where a helper has already told the user, and
// only the field to return to matters.
DistrictSumCheck Fail(Ui& ui, std::string_view message, DistrictSumField focus) {
  if (!message.empty()) ui.MsgBox(std::string(message));
  return DistrictSumCheck{false, focus, 0};
}

// The group checks: typed, a number from 1 to 50, defined. The group's number or nothing (its
// message shown).
std::optional<int16_t> GroupNumber(const Session& s, Ui& ui, const std::string& text, bool sectors) {
  if (Trim(text).empty()) {
    ui.MsgBox(std::string(sectors ? kDistrictSumNoSectorGroup : kDistrictSumNoFacilityGroup));
    return std::nullopt;
  }
  const std::optional<double> value = ParseNumber(text);
  // The range is tested before the fraction, so 0.5 and 50.5 get the range message and 2.5 the one
  // about whole numbers.
  if (!value || *value < 1 || *value > kMaxGroup) {
    ui.MsgBox(std::string(sectors ? kDistrictSumSectorRange : kDistrictSumFacilityRange));
    return std::nullopt;
  }
  if (std::floor(*value) != *value) {
    ui.MsgBox(std::string(sectors ? kDistrictSumSectorNotWhole : kDistrictSumFacilityNotWhole));
    return std::nullopt;
  }
  // The checks above keep the value within 1 to 50, so neither the cast nor the index below can go
  // out of range.
  const auto group = static_cast<int16_t>(*value);
  const auto& defs = sectors ? s.model.SectorGroupDefs : s.model.FacilityGroupDefs;
  // A definition that is empty or blank up to its first NUL counts as not defined.
  if (Trim(CutAtNul(defs[static_cast<size_t>(group)].str())).empty()) {
    ui.MsgBox(std::string(sectors ? "Sector group number " : "Facility group number ") + text + " is not defined.");
    return std::nullopt;
  }
  return group;
}

}  // namespace

// The fields are checked in a fixed order (facility, sector group, years, facility group) and the
// first failure ends the check, so the user sees one problem at a time. On success the selection
// holds both parsed lists and the result carries the facility's index, not its key.
DistrictSumCheck CheckDistrictSumInput(Session& s, Ui& ui, const DistrictSumInput& in) {
  if (Trim(in.facNum).empty()) return Fail(ui, kDistrictSumNoFacility, DistrictSumField::None);
  if (!IsNumber(in.facNum)) return Fail(ui, kDistrictSumKeyNotNumber, DistrictSumField::FacNum);
  // A key beyond the 32-bit range names no facility.
  const NumResult<int32_t> key = ParseMapKey(in.facNum);
  int16_t facility = 0;
  const Model& m = s.model;
  // Stops at the first match, so of two facilities with the same key the lower index wins. An
  // unusable key skips the loop and leaves 0, which means not found.
  for (int f = 1; key.ok() && f <= m.Header.FacilityCount && facility == 0; ++f) {
    if (m.Facilities[static_cast<size_t>(f)].MapKey == key.value) facility = static_cast<int16_t>(f);
  }
  if (facility == 0) return Fail(ui, "Facility " + in.facNum + " cannot be found", DistrictSumField::FacNum);

  const std::optional<int16_t> secGrp = GroupNumber(s, ui, in.secGrp, true);
  if (!secGrp) return Fail(ui, {}, DistrictSumField::SecGrp);
  // The parsers fill the shared selection: a later failure puts it back.
  const Selection before = s.selection;
  // The parser returns true when it failed.
  if (ParseSecGrp(s, ui, *secGrp)) {
    s.selection = before;
    return Fail(ui, {}, DistrictSumField::SecGrp);
  }
  // Taken now because both parsers report through the same Count, which holds the number of
  // facilities once ParseFacGrp has run.
  const int16_t sectorCount = s.selection.Count;

  const std::string years = Trim(in.yrDif);
  const NumResult<int16_t> yearValue = ParseWhole16(years);
  // The length test works on the typed characters, so 010 is refused although it reads as 10.
  if (!IsNumber(years) || years.size() > 2 || !yearValue.ok() || yearValue.value < 1 || yearValue.value > 10) {
    s.selection = before;
    // 2.5 is a number between 1 and 10: the words say what is wrong with it.
    const std::optional<double> typed = ParseNumber(years);
    const bool fraction = typed && *typed >= 1 && *typed <= 10 && std::floor(*typed) != *typed;
    return Fail(ui, fraction ? kDistrictSumYearsNotWhole : kDistrictSumYears, DistrictSumField::YrDif);
  }

  const std::optional<int16_t> facGrp = GroupNumber(s, ui, in.facGrp, false);
  // ParseFacGrp runs only for a group number that passed; either failure puts back the selection
  // from before the sector group was parsed.
  if (!facGrp || ParseFacGrp(s, ui, *facGrp)) {
    s.selection = before;
    return Fail(ui, {}, DistrictSumField::FacGrp);
  }
  // Written only when every check has passed, so a failed one leaves the earlier counts beside the
  // restored selection.
  s.reports.NbhdSectorCount = sectorCount;
  s.reports.NbhdFacilityCount = s.selection.Count;
  return DistrictSumCheck{true, DistrictSumField::None, facility};
}

// Only raises the flag: MnuRptDistrictSummary lowers it before the dialog opens and writes no
// report when it is up afterwards.
void CancelDistrictSum(Session& s) { s.run.AbortFlag = true; }

// Scales a volume up to the facility's total sales by its draw percentage. With a volume of 400
// and a draw of 80, class 2 adds the missing 20 percent of the observed volume (1000 gives 400 +
// 200 = 600); the other classes divide, 400 / 80 * 100 = 500. A draw of 0 would divide by zero, so
// the volume is returned as it is.
double DistrictTotalSales(const FacilityRec& f, float volume) {
  const double v = volume;
  const double draw = f.DrawPct;
  if (draw == 0) return v;
  if (f.StoreClass == 2) return v + (100 - draw) / 100 * static_cast<double>(f.ObservedVolume);
  return v / draw * 100;
}

namespace {

// The figures from the district's populations and PCE and the sales of the facility and the group,
// given by `sales(f, s)`; the facility's whole volume is given.
template <typename Sales>
DistrictFigures Figures(const Model& m, int facility, const std::vector<int16_t>& sectors,
                        const std::vector<int16_t>& group, float volume, const auto& popOf, const auto& pceOf,
                        const Sales& sales) {
  DistrictFigures d;
  double groupSales = 0;
  for (int16_t sec : sectors) {
    const size_t s = static_cast<size_t>(sec);
    const int16_t pop = popOf(s);
    d.population += pop;
    // Each product is rounded to float before the double sum takes it; multiplying in double could
    // change the last digits.
    d.potential += static_cast<double>(static_cast<float>(pop) * pceOf(s));
    d.salesIn += sales(static_cast<size_t>(facility), s);
    // The group is summed apart from the facility, so a facility that belongs to the group counts
    // in both shares.
    for (int16_t g : group) groupSales += sales(static_cast<size_t>(g), s);
  }
  // A district of one person or none shows 0 per head.
  d.perCapita = d.population > 1 ? d.potential / d.population : 0;
  // Without potential both shares stay unset, and WriteFigures then writes nothing in their cells.
  // Sales of 30 against a potential of 200 give a share of 15.
  if (d.potential > 0) {
    d.share = d.salesIn * 100 / d.potential;
    d.groupShare = groupSales * 100 / d.potential;
  }
  d.totalSales = DistrictTotalSales(m.Facilities[static_cast<size_t>(facility)], volume);
  // The total comes from the facility's volume over all sectors, while salesIn covers the district
  // only; the difference is what it sells elsewhere.
  d.salesBeyond = d.totalSales - d.salesIn;
  return d;
}

// Sector and facility indices the lists may hold that the model has no room for are passed over.
std::vector<int16_t> InModel(std::vector<int16_t> list, int count) {
  // Figures indexes the model with these numbers unchecked, so both of its callers filter their
  // lists here first. The list is a copy, and the caller's own stays whole.
  std::erase_if(list, [count](int16_t i) { return i < 1 || i > count; });
  return list;
}

}  // namespace

DistrictFigures DistrictFiguresNow(const Model& m, const CalcState& c, int facility,
                                   const std::vector<int16_t>& sectors, const std::vector<int16_t>& group) {
  // Sales and volume are read as last calculated, so the market must be up to date before this is
  // called; the menu command runs PrepareReport for that.
  return Figures(
      m, facility, InModel(sectors, m.Header.SectorCount), InModel(group, m.Header.FacilityCount),
      c.FacilityVolume[static_cast<size_t>(facility)], [&](size_t s) { return m.Sectors[s].CurrentPop; },
      [&](size_t s) { return m.Sectors[s].Pce; }, [&](size_t f, size_t s) { return c.SalesMatrix(f, s); });
}

DistrictFigures DistrictFiguresLater(const Model& m, const CalcState& c, const RunFlags& run, int facility,
                                     const std::vector<int16_t>& sectors, const std::vector<int16_t>& group, int years,
                                     Notices& notices) {
  const ModelHeader& h = m.Header;
  // The years are added to the months the model already stands at: 6 months and 2 years give 30.
  const int months = h.MonthsToMarket + 12 * years;
  const size_t sectorCount = static_cast<size_t>(std::max<int16_t>(h.SectorCount, 0));
  // Every sector's population and demand at the later month, as CalcCurPop, ApplyInflation and the
  // market pass would set them: the facility's volume takes its sales from all of them.
  std::vector<int16_t> pop(sectorCount + 1, 0);
  std::vector<float> pce(sectorCount + 1, 0.0f);
  std::vector<float> demand(sectorCount + 1, 0.0f);
  const double factor = InflationFactor(h.InflationPct, months);
  for (size_t s = 1; s <= sectorCount; ++s) {
    const SectorRec& r = m.Sectors[s];
    pop[s] = PopulationAt(r, months, run.Pop2Months, run.Pop3Months, PopRule::Current, notices);
    pce[s] = InflatedPce(r, h.InflationPct, months, factor);
    // Demand depends on the later population and PCE, so it is set after both.
    demand[s] = pull::SectorDemand(pop[s], pce[s], r.FloatPct);
  }
  const auto sales = [&](size_t f, size_t s) -> float {
    // The pulls are those of the present calculation; only the demand belongs to the later month.
    // Closed facilities and sectors that do not sell give 0.
    const float total = c.TotalPull[s];
    if (m.ClosedFlag[f] || !pull::SectorSells(total, demand[s])) return 0.0f;
    return pull::SectorSales(c.PullMatrix(f, s), total, demand[s]);
  };
  // There is no stored volume for the later month, so it is summed here over the whole model
  // before Figures needs it.
  float volume = 0;
  for (size_t s = 1; s <= sectorCount; ++s) volume += sales(static_cast<size_t>(facility), s);
  // The lists are cut to the same sector count that sized pop and pce, which keeps the lookups
  // inside the vectors.
  return Figures(
      m, facility, InModel(sectors, h.SectorCount), InModel(group, h.FacilityCount), volume,
      [&](size_t s) { return pop[s]; }, [&](size_t s) { return pce[s]; }, sales);
}

void MnuRptDistrictSummary(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "N4";
  // Lowered first, or a cancel from an earlier run would end this one too.
  s.run.AbortFlag = false;
  // Without a dialog set, the command ends just as it does on a cancel.
  const std::optional<DistrictSumInput> input = ctx.districtSummaryDialog ? ctx.districtSummaryDialog() : std::nullopt;
  if (!input || s.run.AbortFlag) return;
  // Text that is no whole 16-bit number becomes 0. A facility of 0 makes RptDistrictSummary return
  // before it touches the sheet; a group of 0 shows an empty definition.
  const auto whole = [](const std::string& text) {
    const NumResult<int16_t> v = ParseWhole16(text);
    return v.ok() ? v.value : int16_t{0};
  };
  RptDistrictSummary(ctx, whole(input->facIndex), whole(input->secGrp), whole(input->yrDif), whole(input->facGrp));
}

namespace {

// Rows 6 to 13 follow the order of the labels in RptDistrictSummary; a figure that moves must take
// its label and its row's format along.
void WriteFigures(Sheet& sheet, int col, const DistrictFigures& d) {
  sheet.SetNumber(col, 6, d.population);
  sheet.SetNumber(col, 7, d.perCapita);
  sheet.SetNumber(col, 8, d.potential);
  if (d.share) sheet.SetNumber(col, 9, *d.share);
  sheet.SetNumber(col, 10, d.salesIn);
  sheet.SetNumber(col, 11, d.salesBeyond);
  sheet.SetNumber(col, 12, d.totalSales);
  if (d.groupShare) sheet.SetNumber(col, 13, *d.groupShare);
}

}  // namespace

void RptDistrictSummary(ReportContext& ctx, int16_t facility, int16_t secGrp, int16_t years, int16_t facGrp) {
  Session& s = ctx.s;
  const Model& m = s.model;
  if (facility < 1 || facility > m.Header.FacilityCount) return;
  Sheet& sheet = ctx.grids.spReport;
  static constexpr std::array<double, 4> kWidths = {10, 25, 15, 15};
  ReportSheetSpec spec;
  spec.rows = 16;
  spec.cols = 4;
  spec.widths = kWidths;
  spec.overflow = true;  // the group definitions run on across the columns beside them
  BeginReportSheet(sheet, ctx.window, spec);
  BusyCursor busy(ctx.ui);

  // The two lists are separate but the selection has a single Count, so each length comes from the
  // counts the input check saved.
  const std::vector<int16_t> sectors = ListOf(s.selection.SectorList, s.reports.NbhdSectorCount);
  const std::vector<int16_t> group = ListOf(s.selection.FacilityList, s.reports.NbhdFacilityCount);
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  WriteHeading(sheet, 2, 1, "District Summary", HAlign::Center);
  // Map keys are held in hundredths: 1250 stands for 12.5.
  WriteHeading(sheet, 2, 2,
               CutAtNul(rec.Name.str()) + " " + FormatPicture(static_cast<double>(rec.MapKey) / 100, "####.##"),
               HAlign::Center);
  const int year = s.run.MarketDate.Year;
  WriteHeading(sheet, 3, 4, std::to_string(year));
  // The same years go to DistrictFiguresLater, so the heading and the figures below it stay in
  // step.
  WriteHeading(sheet, 4, 4, std::to_string(year + years));
  const std::array<const char*, 8> labels = {
      "Population in District", "Avg Per Capita",        "Total Potential Dollars", "Market Share in District",
      "Sales in District",      "Sales Beyond District", "Total Food Sales",        "Total Market Share in District"};
  for (int i = 0; i < 8; ++i) WriteHeading(sheet, 2, 6 + i, labels[static_cast<size_t>(i)], HAlign::Left);
  for (int r : {6, 8, 10, 11, 12}) FormatDataBlock(sheet, 3, 4, r, r, DataFormat::Number(0, true));
  for (int r : {7, 9}) FormatDataBlock(sheet, 3, 4, r, r, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 3, 4, 13, 13, DataFormat::Number(2, false));
  const auto definition = [](const auto& defs, int16_t g) {
    // The bounds keep a group number of 0, or one beyond the table, from indexing the definitions.
    return g >= 1 && g <= static_cast<int16_t>(kGroupDefCount) ? CutAtNul(defs[static_cast<size_t>(g)].str())
                                                               : std::string();
  };
  const Block groups = Block::Range(2, 15, 2, 16);
  sheet.SetFormat(groups, CellFormat::Text(500));
  WriteHeading(sheet, 2, 15, "Sector Group = " + definition(m.SectorGroupDefs, secGrp), HAlign::Left);
  WriteHeading(sheet, 2, 16, "Facility Group = " + definition(m.FacilityGroupDefs, facGrp), HAlign::Left);

  WriteFigures(sheet, 3, DistrictFiguresNow(m, s.calc, facility, sectors, group));
  Notices notices;
  const DistrictFigures later = DistrictFiguresLater(m, s.calc, s.run, facility, sectors, group, years, notices);
  WriteFigures(sheet, 4, later);
  // The labels and figures fit their columns; the group definitions run on.
  FitColumnsToTexts(sheet, 2, 4, 4, 13);
  // Notices gathered while the later populations were worked out wait until both columns are on
  // the sheet.
  ShowNotices(ctx.ui, notices);
}

}  // namespace tavri
