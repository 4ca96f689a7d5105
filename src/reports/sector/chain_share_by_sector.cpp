/*
 * Groups the open facilities by chain and fills one column per chain: the summed shares of its
 * facilities in each sector, then its volume as a percentage of the potential. The last column
 * adds the chains up row by row. The command runs PrepareReport first, because the shares, volumes
 * and potential are read from the session's calculation state. It begins the sheet before it
 * checks for chains, potential and the column limit, so those refusals come with the new sheet
 * already begun.
 */
#include "reports/sector/chain_share_by_sector.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "reports/chain_groups.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstSectorRow = 7;  // sector s is on row s + 6

// Column 1 holds the sector keys and a narrow spacer stands before each figure column: chain 1 is
// in column 3, chain 3 in column 7. With k chains the sector totals take ChainCol(k + 1).
int ChainCol(int c) { return 2 * c + 1; }

// The chains of the open facilities in order of first appearance, each with its facilities in
// index order; their chain texts are stored back trimmed.
struct Chains {
  std::vector<std::string> names;
  std::vector<std::vector<int>> facilities;
};

Chains GroupOpenFacilities(Model& m) {
  ChainGroups groups = GroupChains(m, [&m](int f) { return !m.ClosedFlag[static_cast<size_t>(f)]; });
  StoreTrimmedChains(m, groups);
  Chains chains;
  chains.facilities.resize(groups.names.size());
  for (size_t f = 1; f < groups.chainOf.size(); ++f) {
    const int c = groups.chainOf[f];
    // The grouping numbers chains from 0 while the report's columns count them from 1; a negative
    // number leaves the facility out.
    if (c >= 0) chains.facilities[static_cast<size_t>(c)].push_back(static_cast<int>(f));
  }
  chains.names = std::move(groups.names);
  return chains;
}

void WriteHeadings(Sheet& sheet, const Session& s, const Chains& chains) {
  const int k = static_cast<int>(chains.names.size());
  const int totalsCol = ChainCol(k + 1);
  WriteTitle(sheet, 4, 1, "CHAIN MARKET SHARE BY SECTOR");
  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  WriteHeading(sheet, 1, 4, "Facility");
  WriteHeading(sheet, 1, 5, "Sector", HAlign::Left);
  for (int c = 1; c <= k; ++c) {
    // Names are cut to 8 characters because their columns are 9 wide.
    WriteHeading(sheet, ChainCol(c), 4, chains.names[static_cast<size_t>(c - 1)].substr(0, 8));
    WriteHeading(sheet, ChainCol(c), 5, "--M.S.--");
  }
  WriteHeading(sheet, totalsCol, 3, "Sector");
  WriteHeading(sheet, totalsCol, 4, "Totals");
}

}  // namespace

void MnuRptChainMKtShrBySec(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "C3";

  Sheet& sheet = ctx.grids.spReport;
  ReportSheetSpec cleared;
  cleared.frozenRows = 6;
  BeginReportSheet(sheet, ctx.window, cleared);
  sheet.SetFrozen(6, 1);
  BusyCursor busy(ctx.ui);

  Model& m = s.model;
  const Chains chains = GroupOpenFacilities(m);
  if (chains.names.empty()) {
    ctx.ui.MsgBox(std::string(kChainShareNoOpenStores));
    return;
  }
  const double potential = s.calc.MarketTotals.Potential;
  // The potential divides each chain's volume in the total row, so a zero has to stop the report
  // here.
  if (potential == 0) {
    ctx.ui.MsgBox(std::string(kChainShareNoPotential));
    return;
  }
  const int k = static_cast<int>(chains.names.size());
  if (k > kChainShareMaxChains) {
    ctx.ui.MsgBox(std::string(kChainShareTooManyChains));
    return;
  }

  const int n = m.Header.SectorCount;
  const int totalsCol = ChainCol(k + 1);
  // Sectors end on row n + 6 and one row stays free above the total: 3 sectors fill rows 7 to 9
  // and the total is on row 11.
  const int totalRow = n + 8;
  // The widths count from 0 and the columns from 1, so column 2j + 1 has its width at index 2j.
  // Two chains give seven columns: 7, 2, 9, 2, 9, 2, 9.
  std::vector<double> widths(static_cast<size_t>(totalsCol));
  widths[0] = 7;
  for (int j = 1; j <= k + 1; ++j) {
    widths[static_cast<size_t>(2 * j - 1)] = 2;
    widths[static_cast<size_t>(2 * j)] = 9;
  }
  ReportSheetSpec spec;
  spec.rows = n + 9;
  spec.cols = totalsCol;
  spec.frozenRows = 6;
  spec.widths = widths;
  spec.overflow = true;  // the title runs on over the columns beside it
  LayOutReportSheet(sheet, spec);
  sheet.SetFrozen(6, 1);
  WriteHeadings(sheet, s, chains);
  for (int c = 1; c <= k + 1; ++c) {
    FormatDataBlock(sheet, ChainCol(c), ChainCol(c), kFirstSectorRow, n + 6, DataFormat::Number(2, false));
    FormatDataBlock(sheet, ChainCol(c), ChainCol(c), totalRow, totalRow, DataFormat::Number(2, false));
  }
  for (int sec = 1; sec <= n; ++sec) WriteMapKey(sheet, 1, sec + 6, m.Sectors[static_cast<size_t>(sec)].MapKey);
  WriteHeading(sheet, 1, totalRow, "Total");

  // One chain at a time: the sums of its open facilities per sector, then its column.
  const Matrix1<float>& share = s.calc.ShareMatrix;
  std::vector<float> sectorSum(static_cast<size_t>(n) + 1, 0.0f);
  std::vector<double> chainShare(static_cast<size_t>(n) + 1);
  float totalOfChains = 0;
  ProgressSteps steps(ctx.ui, k);
  for (int c = 1; c <= k; ++c, steps.Advance()) {
    const std::vector<int>& members = chains.facilities[static_cast<size_t>(c - 1)];
    // The buffer serves all chains in turn and must be emptied, or a chain would start with the
    // shares of the one before it.
    std::fill(chainShare.begin(), chainShare.end(), 0.0);
    double volume = 0;
    for (int f : members) {
      const size_t uf = static_cast<size_t>(f);
      volume += s.calc.FacilityVolume[uf];
      for (int sec = 1; sec <= n; ++sec) chainShare[static_cast<size_t>(sec)] += share(uf, static_cast<size_t>(sec));
    }
    const int col = ChainCol(c);
    for (int sec = 1; sec <= n; ++sec) {
      // The facilities are summed in double and narrowed once; the sector's total then adds the
      // same float that went into the cell.
      const float r = static_cast<float>(chainShare[static_cast<size_t>(sec)]);
      sheet.SetNumber(col, sec + 6, r);
      sectorSum[static_cast<size_t>(sec)] += r;
    }
    // Taken from the facilities' whole volumes, not from the shares above: a volume of 50 against
    // a potential of 400 gives 12.5.
    const float u = static_cast<float>(volume * 100.0 / potential);
    sheet.SetNumber(col, totalRow, u);
    totalOfChains += u;
    ctx.ui.Yield();
  }
  for (int sec = 1; sec <= n; ++sec) sheet.SetNumber(totalsCol, sec + 6, sectorSum[static_cast<size_t>(sec)]);
  sheet.SetNumber(totalsCol, totalRow, totalOfChains);
}

}  // namespace tavri
