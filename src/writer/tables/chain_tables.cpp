/*
 * Prints two chain tables: market share by sector, and a one-line summary per chain. Both seed a
 * ChainRows with the named chains, or with the first open facility's chain when none is named,
 * then walk the open facilities once to assign each to a row, adding up its figures by that row's
 * index. The share table hands finished columns to WriteChainShareBlocks, which only lays them
 * out; the summary sorts and prints its rows itself. Market figures must be brought up to date
 * before either table reads them.
 */
#include "writer/tables/chain_tables.h"

#include <array>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/ui.h"
#include "reports/projected_volume.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "writer/tables/chain_rows.h"
#include "writer/text/column_blocks.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr const char* kNoOpenStores = " There are no open stores to report";

size_t At(int i) { return static_cast<size_t>(i); }

// Facilities count from 1, so 0 can stand for "none open".
int FirstOpenFacility(const Model& m) {
  for (int f = 1; f <= m.Header.FacilityCount; ++f) {
    if (!m.ClosedFlag[At(f)]) return f;
  }
  return 0;
}

}  // namespace

void WriteChainMSBySec(WriterRun& run, std::span<const std::string> names) {
  Session& s = run.s;
  if (!IsTactics(s.run)) RecalcIfStale(run);
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const std::string period = PeriodText(s);

  // A negative count becomes 0 and a count beyond the list is cut to its size. From here on,
  // figures go by position in this list, not by sector number.
  const size_t S =
      std::min(static_cast<size_t>(std::max<int16_t>(s.selection.Count, 0)), s.selection.SectorList.size());
  std::vector<int16_t> sectors(S);
  for (size_t i = 0; i < S; ++i) sectors[i] = s.selection.SectorList[i + 1];
  // Population times Pce over the listed sectors only, so a district's bottom line is measured
  // against the district's own potential.
  float marketPotential = 0;
  for (int16_t sec : sectors)
    marketPotential += static_cast<float>(m.Sectors[At(sec)].CurrentPop) * m.Sectors[At(sec)].Pce;

  ChainRows chains;
  for (const std::string& name : names) chains.Add(Trim(name));
  // Only the unnamed form needs an open store. With names given and nothing open, the table still
  // prints, its columns all zero.
  if (names.empty()) {
    const int first = FirstOpenFacility(m);
    if (first == 0) {
      run.ui.MsgBox(kNoOpenStores);
      return;
    }
    chains.Add(ChainOf(m, first));
  }
  // Shares per column and sector position; the Total column comes last.
  std::vector<std::vector<float>> share;
  std::vector<double> sales;
  // Called once, after the facility walk has added its last column; share and sales then have a
  // slot for every column held in members.
  auto grow = [&] {
    share.resize(At(chains.size()), std::vector<float>(S, 0.0f));
    sales.resize(At(chains.size()), 0.0);
  };
  // Each open facility's column first; then sector by sector, where the matrices are contiguous.
  std::vector<std::pair<int, int>> members;  // (facility, column)
  for (int f = 1; f <= m.Header.FacilityCount; ++f) {
    if (m.ClosedFlag[At(f)]) continue;
    const std::string chain = ChainOf(m, f);
    int col = chains.Find(chain);
    if (col < 0) {
      // A facility of a chain not named is left out altogether, so the Total column then covers
      // just the named chains.
      if (!names.empty()) continue;
      col = chains.Add(chain);
    }
    members.emplace_back(f, col);
  }
  grow();
  for (size_t i = 0; i < S; ++i) {
    const size_t sec = At(sectors[i]);
    for (const auto& [f, col] : members) {
      // Shares add up per sector, while sales add up over the whole list and feed only the bottom
      // line.
      share[At(col)][i] += c.ShareMatrix(At(f), sec);
      sales[At(col)] += static_cast<double>(c.SalesMatrix(At(f), sec));
    }
  }
  const int chainCount = chains.size();
  ChainShareColumns columns;
  std::vector<float> total(S, 0.0f);
  // The Total column's bottom line sums the chains' lines as they are printed.
  float grandTotal = 0;
  for (int col = 0; col < chainCount; ++col) {
    for (size_t i = 0; i < S; ++i) total[i] += share[At(col)][i];
    // Sales of 250 against a potential of 1000 give 25.00; a potential of 1 or less gives 0
    // instead of dividing.
    const float value =
        marketPotential > 1 ? static_cast<float>(sales[At(col)] / static_cast<double>(marketPotential) * 100) : 0.0f;
    grandTotal += value;
    columns.names.push_back(chains.Name(col));
    columns.market.push_back(value);
  }
  columns.names.emplace_back(" Total");
  columns.market.push_back(grandTotal);
  // Moved only now, since the loop above still read share. The total goes in last, under the "
  // Total" heading, which keeps names, market and share equally long.
  columns.share = std::move(share);
  columns.share.push_back(std::move(total));
  // The number of sectors alone decides the wording. Both labels are 9 characters wide, the width
  // of a sector key and the blank after it, so the bottom line stands under the columns.
  const std::string label = S == At(m.Header.SectorCount) ? "Market   " : "District ";
  WriteChainShareBlocks(run.out, m, sectors, columns, period, label);
}

void WriteChainShareBlocks(ReportText& out, const Model& m, std::span<const int16_t> sectors,
                           const ChainShareColumns& columns, std::string_view period, std::string_view label) {
  const NumberPicture pic("##.00");
  const size_t S = sectors.size();
  std::array<std::string, kBlockColumns> cells;
  for (const ColumnBlock& b : MakeColumnBlocks(static_cast<int>(columns.names.size()))) {
    // j counts within the block and b.first is the block's first column, so j = 1 in a block
    // starting at column 7 reads column 8.
    auto valueOf = [&](int j, size_t i) { return columns.share[At(b.first + j)][i]; };
    out.Empty();
    out << period;
    for (int j = 0; j < kBlockColumns; ++j) {
      // A short block still gets all its headings, the unused ones as 8 blanks.
      out << "  " << (j < b.count ? TextField(columns.names[At(b.first + j)], 8) : std::string(8, ' '));
    }
    out.EndLine();
    out << "Sector    ";
    if (b.full()) {
      for (int j = 0; j < kBlockColumns; ++j) out << (j ? "  " : "") << "--M.S.--";
      out.Line(" ");
    } else {
      out << JoinCells(std::vector<std::string>(At(b.count), "--M.S.--"), 8, "  ");
      out.EndLine();
    }
    for (size_t i = 0; i < S; ++i) {
      out << FmtMapKey(m.Sectors[At(sectors[i])].MapKey);
      if (b.full()) {
        // The first field is 9 wide and the rest 10: the same 8-character cells and gaps that the
        // other branch builds with JoinCells.
        for (int j = 0; j < kBlockColumns; ++j) out << NumField(valueOf(j, i), pic, j == 0 ? 9 : 10);
      } else {
        for (int j = 0; j < b.count; ++j) cells[At(j)] = NumField(valueOf(j, i), pic, 8);
        out << " " << JoinCells(std::span(cells.data(), At(b.count)), 8, "  ");
      }
      out.EndLine();
    }
    out.Empty();
    for (int j = 0; j < b.count; ++j) cells[At(j)] = NumField(columns.market[At(b.first + j)], pic, 8);
    out << label << JoinCells(std::span(cells.data(), At(b.count)), 8, "  ");
    out.EndLine();
  }
}

namespace {

// One chain's sums over its open facilities. Averages and ratios are worked out from these when
// sorting and printing, so rows can be added to in any order.
struct SummaryRow {
  int count = 0;
  double volume = 0, shareVolume = 0, imageSum = 0, size = 0;
  bool lowDraw = false;
};

// A named chain without open facilities has count and size 0; its averages come out as 0 through
// this.
double Per(double value, double by) { return by != 0 ? value / by : 0.0; }

}  // namespace

void WriteChainSummary(WriterRun& run, int16_t sortCol, std::span<const std::string> names) {
  Session& s = run.s;
  RecalcIfStale(run);
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const bool tactics = IsTactics(s.run);
  const float lowDraw = s.sys.SysSettings.LowDraw;
  const double potential = c.MarketTotals.Potential;

  ChainRows chains;
  for (const std::string& name : names) chains.Add(Trim(name));
  if (names.empty()) {
    const int first = FirstOpenFacility(m);
    if (first == 0) {
      run.ui.MsgBox(kNoOpenStores);
      return;
    }
    chains.Add(ChainOf(m, first));
  }
  std::vector<SummaryRow> rows(At(chains.size()));
  int other = -1;
  for (int f = 1; f <= m.Header.FacilityCount; ++f) {
    if (m.ClosedFlag[At(f)]) continue;
    const FacilityRec& r = m.Facilities[At(f)];
    // Tactics takes the held projected volume for the volume columns and the calculated volume for
    // the share. Balance takes the observed volume and, for the share, its drawn part: a draw of
    // 40 on 5000 gives 2000.
    const float v = tactics ? HeldProjectedVolume(r, c.FacilityVolume[At(f)]) : r.ObservedVolume;
    const float w = tactics ? c.FacilityVolume[At(f)] : r.DrawPct / 100 * v;
    const std::string chain = ChainOf(m, f);
    int row = chains.Find(chain);
    if (row < 0) {
      if (names.empty()) {
        row = chains.Add(chain);
      } else {
        // The row is made at the first facility that needs it, so no "Other" line shows when every
        // open facility's chain is named. Its index is kept in a variable because a look-up would
        // find a listed chain of that same name instead.
        if (other < 0) other = chains.Add("Other");
        row = other;
      }
      // Add gives one new row at a time, and rows must grow with it before the reference below is
      // taken.
      if (At(row) >= rows.size()) rows.resize(At(row) + 1);
    }
    SummaryRow& sr = rows[At(row)];
    ++sr.count;
    sr.volume += v;
    sr.shareVolume += w;
    sr.imageSum += r.Image;
    sr.size += m.FacilitySize[At(f)];
    // One facility under the limit is enough to mark the whole chain with "*".
    sr.lowDraw = sr.lowDraw || r.DrawPct < lowDraw;
  }
  const int R = chains.size();
  double totalCount = 0, totalVolume = 0, totalSize = 0, totalShare = 0;
  std::vector<int16_t> order;
  for (int i = 0; i < R; ++i) {
    // 1-based, as SortIdxByValue expects; the printing loop takes the 1 off again.
    order.push_back(static_cast<int16_t>(i + 1));
    totalCount += rows[At(i)].count;
    totalVolume += rows[At(i)].volume;
    totalSize += rows[At(i)].size;
    totalShare += rows[At(i)].shareVolume;
  }
  // Measured against the potential of the market totals, not of a sector list as in the share
  // table.
  auto shareOf = [&](double shareVolume) {
    return potential != 0 ? static_cast<float>(shareVolume * 100 / potential) : 0.0f;
  };
  // Any other column number leaves the rows in the order they were added. Column 1 sorts names by
  // character code, ascending unless the first row's name reads as a number; the numeric columns
  // put the largest first.
  if (sortCol >= 1 && sortCol <= 9) {
    std::vector<RowSortKey> keys;
    for (int i = 0; i < R; ++i) {
      const SummaryRow& r = rows[At(i)];
      switch (sortCol) {
        case 1: keys.emplace_back(chains.Name(i)); break;
        case 2: keys.emplace_back(static_cast<double>(r.count)); break;
        case 3: keys.emplace_back(r.volume); break;
        case 4: keys.emplace_back(Per(r.volume, r.count)); break;
        case 5: keys.emplace_back(r.size); break;
        case 6: keys.emplace_back(Per(r.size, r.count)); break;
        case 7: keys.emplace_back(Per(r.volume, r.size)); break;
        case 8: keys.emplace_back(Per(r.imageSum, r.count)); break;
        default: keys.emplace_back(static_cast<double>(shareOf(r.shareVolume))); break;
      }
    }
    SortIdxByValue(order, keys);
  }

  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  ReportText& out = run.out;
  out.Line("Chain              # of   ---------------------Chain Total--------------------   Vol/   Avg   Market");
  out << "Name               Facs        "
      << (set2 ? "Volume      Average         Size        Average   "
               : "Volume      Average          Size       Average   ")
      << (m.Header.AreaUnit == kAreaSquareFeet ? "SqFt" : "SqMt") << (set2 ? " Flavor   Share" : "  Image   Share");
  out.EndLine();
  out.Empty();
  const NumberPicture count("#"), big("#,###,###,##0"), mid("###,###,##0"), small("##,###,##0"), ratio("##0.00"),
      image("##0"), pct("###.00");
  for (int16_t i : order) {
    const SummaryRow& r = rows[At(i - 1)];
    out << (r.lowDraw ? "*" : " ") << TextField(chains.Name(i - 1), 16)
        << NumField(static_cast<double>(r.count), count, 5) << NumField(r.volume, big, 15)
        << NumField(Per(r.volume, r.count), mid, 13) << NumField(r.size, mid, 14)
        << NumField(Per(r.size, r.count), small, 14) << NumField(Per(r.volume, r.size), ratio, 7)
        << NumField(Per(r.imageSum, r.count), image, 6) << NumField(shareOf(r.shareVolume), pct, 9);
    out.EndLine();
  }
  // The blanks stand in for columns that have no total: 13 for the average volume, and 27 for
  // average size (14), ratio (7) and image (6). A changed field width above must be changed here
  // too.
  out.Empty();
  out << "Totals           " << NumField(totalCount, count, 5) << NumField(totalVolume, big, 15) << std::string(13, ' ')
      << NumField(totalSize, mid, 14) << std::string(27, ' ') << NumField(shareOf(totalShare), pct, 9);
  out.EndLine();
  // Reached with 0 when chains were named but no facility is open; the averages below divide by
  // this count.
  if (totalCount == 0) return;
  // Set after the Totals line, which still shows the 0, and only to keep the ratio below from
  // dividing by it.
  if (totalSize == 0) totalSize = 1;
  out << "Averages         " << std::string(20, ' ') << NumField(totalVolume / totalCount, mid, 13)
      << std::string(14, ' ') << NumField(totalSize / totalCount, small, 14)
      << NumField(totalVolume / totalSize, ratio, 7) << std::string(15, ' ');
  out.EndLine();
  out.Empty();
  // A limit under 0.01 counts as none, so the note on the "*" mark is left out.
  if (lowDraw >= 0.01f && !set2) {
    out.Line("* Chain includes facilities with draw less than " + FormatPicture(lowDraw, "00.00"));
  }
}

}  // namespace tavri
