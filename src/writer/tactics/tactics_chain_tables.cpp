/*
 * Writes two tables that compare chains: one with each chain's volume, size, averages and change
 * in market share, the other with its share sector by sector. Both recalculate stale results
 * first, then group the facilities by chain, store the trimmed chain names in the model and map
 * each group to a table row. If no chains are named and none are found, the user gets a message
 * and no table is written. They differ on chains outside a given list: the first table gathers
 * them under "Other", the second leaves them out.
 */
#include "writer/tactics/tactics_chain_tables.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "base/number_format.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "reports/chain_groups.h"
#include "reports/report_sheet.h"
#include "reports/summary/chain_summary.h"
#include "session/session.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/chain_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

// Rule out -1 before calling: the cast would turn it into a huge index.
size_t At(int i) { return static_cast<size_t>(i); }

// A quotient whose divisor is 0 counts as 0, so that a chain without open facilities, size or
// potential still has its line.
double Per(double value, double by) { return by != 0 ? value / by : 0.0; }

// The rows of a chain table: the named chains (trimmed) in their order, or every chain of the
// grouped facilities in the order met. rowOf[g]: the row of group g, -1 when it has none.
struct ChainTableRows {
  ChainRows rows;
  std::vector<int> rowOf;
};

// Given names are added first and keep a row even when no facility belongs to them. Groups are
// then only looked up, so a list of names is never extended here; without names each group adds
// its own row.
ChainTableRows RowsOf(const ChainGroups& groups, std::span<const std::string> names) {
  ChainTableRows t;
  for (const std::string& name : names) t.rows.Add(ChainName(name));
  for (const std::string& chain : groups.names)
    t.rowOf.push_back(names.empty() ? t.rows.Add(chain) : t.rows.Find(chain));
  return t;
}

std::string MarketPeriod(const Session& s) {
  return ShortMonth(s.run, s.run.MarketDate.Month) + " " +
         FormatPicture(static_cast<double>(s.run.MarketDate.Year), "0000");
}

}  // namespace

void ReptT16(WriterRun& run, int16_t sortCode, std::span<const std::string> names) {
  RecalcIfStale(run);
  Session& s = run.s;
  Model& m = s.model;
  const double potential = s.calc.MarketTotals.Potential;
  double basePotential = 0;
  // The base potential covers every sector in use, as it is the divisor for the base shares. It is
  // added up here from the base population and spending.
  for (size_t i = 1; i <= SectorsInUse(m); ++i) {
    basePotential += static_cast<double>(m.Sectors[i].BasePop) * m.Sectors[i].BasePce;
  }

  // Closed facilities with an observed volume take part: their base is part of the change.
  const ChainGroups groups =
      GroupChains(m, [&m](int f) { return m.Facilities[At(f)].ObservedVolume > 0 || !m.ClosedFlag[At(f)]; });
  StoreTrimmedChains(m, groups);
  if (names.empty() && groups.names.empty()) {
    run.ui.MsgBox(std::string(kNoOpenStores));
    return;
  }
  ChainTableRows table = RowsOf(groups, names);
  ChainRows& rows = table.rows;
  // sums runs parallel to the rows, entry i for row i, so whatever adds a row must add a sum too.
  std::vector<ChainSums> sums(At(rows.size()));
  int other = -1;
  const float lowDraw = s.sys.SysSettings.LowDraw;
  for (size_t f = 1; f < groups.chainOf.size(); ++f) {
    const int g = groups.chainOf[f];
    if (g < 0) continue;
    int row = table.rowOf[At(g)];
    if (row < 0) {
      // The collecting row is created on first need, so a list that covers every chain has no such
      // line. Later facilities reuse its number.
      if (other < 0) {
        other = rows.Add("Other");
        sums.emplace_back();
      }
      row = other;
    }
    ChainSums& sum = sums[At(row)];
    sum.Add(s, f, true);
    // Every row, "Other" and a chain first met included, is marked by its open facilities.
    if (!m.ClosedFlag[f] && m.Facilities[f].DrawPct < lowDraw) sum.lowDraw = true;
  }

  // Taken only after the loop, because "Other" may have added a row.
  const int R = rows.size();
  ChainSums total;
  std::vector<int16_t> order(At(R));
  // Holds row numbers from 1, which is why the printing loop subtracts 1. Sorting moves only these
  // numbers, and rows and sums stay where they are.
  std::iota(order.begin(), order.end(), int16_t{1});
  // The base is not totalled, and the totals line accordingly leaves the change columns blank.
  for (const ChainSums& x : sums) {
    total.n += x.n;
    total.volume += x.volume;
    total.area += x.area;
    total.image += x.image;
    total.trade += x.trade;
  }
  auto share = [&](const ChainSums& x) { return static_cast<float>(Per(x.trade * 100, potential)); };
  // Base share is measured against the base potential, not the present one: trade of 50,000 in
  // 400,000 is 12.5, base of 30,000 in 300,000 is 10, so the change is 20,000 and 2.50 points.
  auto baseShare = [&](const ChainSums& x) { return static_cast<float>(Per(x.base * 100, basePotential)); };
  // Any other code keeps the rows in the order they were added, with "Other" last if it was
  // needed.
  if (sortCode >= 1 && sortCode <= 10) {
    std::vector<RowSortKey> keys;
    for (int i = 0; i < R; ++i) {
      const ChainSums& x = sums[At(i)];
      // Exactly one key is added per row, in row order, because the keys are matched to the rows
      // by position. Averages go through Per, since a row may have no open facilities.
      switch (sortCode) {
        case 1: keys.emplace_back(rows.Name(i)); break;
        case 2: keys.emplace_back(static_cast<double>(x.n)); break;
        case 3: keys.emplace_back(x.volume); break;
        case 4: keys.emplace_back(Per(x.volume, x.n)); break;
        case 5: keys.emplace_back(x.area); break;
        case 6: keys.emplace_back(Per(x.volume, x.area)); break;
        case 7: keys.emplace_back(Per(x.image, x.n)); break;
        case 8: keys.emplace_back(static_cast<double>(share(x))); break;
        case 9: keys.emplace_back(x.trade - x.base); break;
        default: keys.emplace_back(static_cast<double>(share(x) - baseShare(x))); break;
      }
    }
    SortIdxByValue(order, keys);
  }

  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  ReportText& out = run.out;
  out.Line(
      "Chain              # of   --------------------Chain Total------------------   Vol/   Avg   Market "
      "-----Change-----");
  out << "Name               Facs        "
      << (set2 ? "Volume      Average         Size    Average    " : "Volume      Average          Size    Average   ")
      << (m.Header.AreaUnit == kAreaSquareFeet ? "SqFt" : "SqMt")
      << (set2 ? " Flavor   Share    Volume MktShr" : "  Image   Share    Volume MktShr");
  out.EndLine();
  out.Empty();
  const NumberPicture count("0"), big("#,###,###,##0"), mid("###,###,##0"), small("#,###,##0"), ratio("##0.00"),
      image("##0"), pct("###.00"), change("##,###,##0");
  for (const int16_t i : order) {
    const ChainSums& x = sums[At(i - 1)];
    // A row without open facilities prints its averages as 0.
    const bool any = x.n > 0;
    out << (x.lowDraw ? "*" : " ") << TextField(rows.Name(i - 1), 16) << NumField(static_cast<double>(x.n), count, 5)
        << NumField(x.volume, big, 15) << NumField(any ? x.volume / x.n : 0.0, mid, 13) << NumField(x.area, mid, 14)
        << NumField(any ? x.area / x.n : 0.0, small, 11) << NumField(any ? Per(x.volume, x.area) : 0.0, ratio, 7)
        << NumField(any ? x.image / x.n : 0.0, image, 6) << NumField(share(x), pct, 9)
        << NumField(x.trade - x.base, change, 10) << NumField(share(x) - baseShare(x), pct, 7);
    out.EndLine();
  }
  out.Empty();
  out << "Totals           " << NumField(static_cast<double>(total.n), NumberPicture("#"), 5)
      << NumField(total.volume, big, 15) << std::string(13, ' ') << NumField(total.area, mid, 14)
      << std::string(24, ' ') << NumField(static_cast<float>(Per(total.trade * 100, potential)), pct, 9)
      << std::string(17, ' ');
  out.EndLine();
  // With no open facilities the averages would divide by 0, so the table ends after its totals.
  if (total.n == 0) return;
  // A total size of 0 is replaced by 1 to keep the volume per area defined.
  const double size = total.area == 0 ? 1.0 : total.area;
  out << "Averages         " << std::string(20, ' ') << NumField(total.volume / total.n, mid, 13)
      << std::string(14, ' ') << NumField(size / total.n, mid, 11) << NumField(total.volume / size, ratio, 7)
      << std::string(32, ' ');
  out.EndLine();
}

void ReptChnMktShrSec(WriterRun& run, std::span<const std::string> names) {
  RecalcIfStale(run);
  Session& s = run.s;
  Model& m = s.model;
  const CalcState& c = s.calc;
  // Only open facilities are grouped here; there are no change columns that would need closed
  // ones.
  const ChainGroups groups = GroupChains(m, [&m](int f) { return !m.ClosedFlag[At(f)]; });
  StoreTrimmedChains(m, groups);
  if (names.empty() && groups.names.empty()) {
    run.ui.MsgBox(std::string(kNoOpenStores));
    return;
  }
  const ChainTableRows table = RowsOf(groups, names);
  const size_t R = At(table.rows.size());
  const size_t S = SectorsInUse(m);
  ChainShareColumns columns;
  // One list of sector shares per row, all starting at 0, so a named chain without open facilities
  // still gets a column of zeros.
  columns.share.assign(R, std::vector<float>(S, 0.0f));
  std::vector<double> volume(R, 0.0);
  std::vector<std::pair<size_t, size_t>> members;  // (facility, row)
  for (size_t f = 1; f < groups.chainOf.size(); ++f) {
    const int g = groups.chainOf[f];
    // Chains outside the given names are dropped, so the columns need not add up to the whole
    // market.
    if (g < 0 || table.rowOf[At(g)] < 0) continue;
    const size_t row = At(table.rowOf[At(g)]);
    volume[row] += c.FacilityVolume[f];
    members.emplace_back(f, row);
  }
  // Sector by sector, where the matrix holds the facilities side by side.
  for (size_t i = 0; i < S; ++i) {
    // A chain's share of a sector is the sum of its members' shares. The columns count sectors
    // from 0 and the matrix from 1, hence i + 1.
    for (const auto& [f, row] : members) columns.share[row][i] += c.ShareMatrix(f, i + 1);
  }
  const double potential = c.MarketTotals.Potential;
  for (size_t row = 0; row < R; ++row) {
    columns.names.push_back(table.rows.Name(static_cast<int>(row)));
    // The market figure is the chain's volume as a percentage of the total potential: 30,000 of
    // 400,000 gives 7.5. A potential of 1 or less gives 0.
    columns.market.push_back(potential > 1 ? static_cast<float>(volume[row] / potential * 100) : 0.0f);
  }
  // Every sector in use is listed by number from 1, in the same order as the share columns.
  std::vector<int16_t> sectors(S);
  std::iota(sectors.begin(), sectors.end(), int16_t{1});
  WriteChainShareBlocks(run.out, m, sectors, columns, MarketPeriod(s), " Market  ");
}

}  // namespace tavri
