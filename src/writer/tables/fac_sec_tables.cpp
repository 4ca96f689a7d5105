/*
 * Lays out market share, sales and distance by facility and sector as text, spreading the
 * facilities over blocks of columns. The Write commands first bring calculated data up to date,
 * then turn the two designations into lists through ReadSelection and hand them to a Build
 * function as a FacSecInput. The share and sales builders add up the sector totals before the
 * first block, since a block sees just its own columns, and use common helpers for headings,
 * sector lines and the Total line. The distance builder has no Total column and sets its own
 * lines. Model arrays count from 1, the facility and sector lists from 0.
 */
#include "writer/tables/fac_sec_tables.h"

#include <array>
#include <cmath>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "model/model.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "writer/text/column_blocks.h"
#include "writer/text/designation_reading.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

// A negative index would become a huge size_t here, so a range check has to be made on the int16_t
// before the call, as OpenFacilities does.
size_t At(int16_t index) { return static_cast<size_t>(index); }

std::string NameCell(const Model& m, int16_t f) { return TextField(CutAtNul(m.Facilities[At(f)].Name.str()), 8); }

std::string KeyText(int32_t key) { return FmtMapKey(key); }

// The three heading lines of a block of a table with a Total column (facilities, then " Total").
void TotalColumnHeadings(const FacSecInput& in, const ColumnBlock& b, std::string_view label, ReportText& out) {
  // The Total counts as a column, since the callers pass nf + 1 to MakeColumnBlocks. With 9
  // facilities there are 10 columns: a full block of 7 facilities, then a partial one of 2
  // facilities and the Total. With 6 facilities one full block holds them all and the Total.
  const Model& m = in.model;
  const int nf = static_cast<int>(in.facilities.size());
  auto fac = [&](int col) { return in.facilities[static_cast<size_t>(col)]; };
  out.Empty();
  if (b.full() && !b.last) {
    out << in.period << "  ";
    for (int j = 0; j < kBlockColumns; ++j)
      out << (j ? "  " : "") << KeyText(m.Facilities[At(fac(b.first + j))].MapKey);
    out.EndLine();
    out << " Facility ";
    for (int j = 0; j < kBlockColumns; ++j) out << (j ? "  " : "") << NameCell(m, fac(b.first + j));
    out.EndLine();
  } else if (b.full()) {
    out << in.period << "  ";
    // The seventh place belongs to the Total, which has no map key, so the loop stops one short
    // and that place stays empty on this line.
    for (int j = 0; j < kBlockColumns - 1; ++j) out << KeyText(m.Facilities[At(fac(b.first + j))].MapKey) << "  ";
    out.EndLine();
    out << " Facility ";
    for (int j = 0; j < kBlockColumns - 1; ++j) out << NameCell(m, fac(b.first + j)) << "  ";
    out.Line(" Total");
  } else {
    // A partial block is the last one, so its facilities run up to nf and the Total follows. With
    // 7 facilities it has no facility left: keys stays empty and the Total stands alone.
    std::vector<std::string> keys, names;
    for (int col = b.first; col < nf; ++col) {
      keys.push_back(KeyText(m.Facilities[At(fac(col))].MapKey));
      names.push_back(NameCell(m, fac(col)));
    }
    names.push_back(TextField(" Total", 8));
    out << in.period << "  " << JoinCells(keys, 8, "  ");
    out.EndLine();
    out << " Facility " << JoinCells(names, 8, "  ");
    out.EndLine();
    // b.count includes the Total, so one label more is written than there are facilities in the
    // block.
    out << "Sector    "
        << JoinCells(std::vector<std::string>(static_cast<size_t>(b.count), std::string(label)), 8, "  ");
    out.EndLine();
    out.Empty();
    return;
  }
  out << "Sector    ";
  for (int j = 0; j < kBlockColumns; ++j) out << (j ? "  " : "") << label;
  out.Line(" ");
  out.Empty();
}

// A sector line: the key, then the block's values (the Total column's from totals).
void TotalColumnSectorLine(const ColumnBlock& b, int32_t key, std::span<const float> v, float total,
                           const NumberPicture& pic, ReportText& out) {
  out << KeyText(key);
  // Number of facility values in the block; the last block gives one of its columns to the Total.
  const int facs = b.last ? b.count - 1 : b.count;
  if (b.full()) {
    for (int j = 0; j < kBlockColumns; ++j) {
      const float value = j < facs ? v[static_cast<size_t>(j)] : total;
      // The gap between columns is part of the field: 9 is one blank and 8 characters, 10 is two
      // blanks and 8. The partial branch below writes the same spacing with explicit blanks, so
      // both widths have to change together.
      out << NumField(value, pic, j == 0 ? 9 : 10);
    }
  } else {
    std::array<std::string, kBlockColumns> cells;
    for (int j = 0; j < facs; ++j) cells[static_cast<size_t>(j)] = NumField(v[static_cast<size_t>(j)], pic, 8);
    // The Total goes right behind the last facility cell. A partial block has fewer than
    // kBlockColumns columns, so index facs stays inside the array.
    cells[static_cast<size_t>(facs)] = NumField(total, pic, 8);
    out << " " << JoinCells(std::span(cells.data(), static_cast<size_t>(facs + 1)), 8, "  ");
  }
  out.EndLine();
}

// The Total line: the facility cells, then in the last block the grand total.
void TotalColumnTotalLine(const ColumnBlock& b, std::span<const std::string> facilityCells, const std::string& grand,
                          ReportText& out) {
  std::vector<std::string> cells(facilityCells.begin(), facilityCells.end());
  // The callers pass a running total with every block, and it is complete only when the last block
  // is reached, so earlier blocks drop it.
  if (b.last) cells.push_back(grand);
  out.Empty();
  out << " Total   " << JoinCells(cells, 8, "  ");
  out.EndLine();
}

// Sector totals over the table's facilities: one entry per sector index, each list position adding.
std::vector<float> SectorTotals(const FacSecInput& in, const Matrix1<float>& values) {
  // One entry more than there are sectors, because sector indexes start at 1; entry 0 is not used.
  std::vector<float> totals(in.model.Sectors.size() + 1, 0.0f);
  for (int16_t sec : in.sectors) {
    float& total = totals[At(sec)];
    for (int16_t f : in.facilities) total += values(At(f), At(sec));
  }
  return totals;
}

}  // namespace

std::vector<int16_t> OpenFacilities(const Model& m, std::span<const int16_t> list) {
  std::vector<int16_t> open;
  open.reserve(list.size());
  for (int16_t f : list) {
    // The range test must stand before the ClosedFlag read, which relies on it. Valid numbers run
    // from 1 to ClosedFlag.size() inclusive; others are dropped without a message, and a number
    // listed twice is kept twice.
    if (f >= 1 && At(f) < m.ClosedFlag.size() + 1 && !m.ClosedFlag[At(f)]) open.push_back(f);
  }
  return open;
}

void BuildFacMSBySec(const FacSecInput& in, const Matrix1<float>& shares, float cutoff, ReportText& out) {
  const Model& m = in.model;
  const NumberPicture pic("##.00");
  const int nf = static_cast<int>(in.facilities.size());
  const std::vector<float> secTotals = SectorTotals(in, shares);
  // Half of the last digit that the picture shows: a value below 0.005 would print as .00.
  const float threshold = 0.005f;
  // Runs on across the blocks, so it must be declared outside the block loop.
  float grandTotal = 0;
  for (const ColumnBlock& b : MakeColumnBlocks(nf + 1)) {
    TotalColumnHeadings(in, b, "--M.S.--", out);
    const int facs = b.last ? b.count - 1 : b.count;
    std::array<double, kBlockColumns> colTotals{};
    double potentialSum = 0;
    std::array<float, kBlockColumns> v{};
    for (int16_t sec : in.sectors) {
      const SectorRec& r = m.Sectors[At(sec)];
      // The sector's potential, used as its weight: 2,000 people at 30 each weigh 60,000.
      const float w = static_cast<float>(r.CurrentPop) * r.Pce;
      for (int j = 0; j < facs; ++j)
        v[static_cast<size_t>(j)] = shares(At(in.facilities[static_cast<size_t>(b.first + j)]), At(sec));
      const float total = secTotals[At(sec)];
      // The two flags differ because a partial block averages over all listed sectors, even those
      // whose line it hides, while a full block averages only over the sectors it prints. The
      // cutoff acts as a switch here: it is compared with zero and its size is not used.
      bool print = false, counts = false;
      if (b.full() && !b.last) {
        bool any = false;
        // Written as "not below" so that a NaN share counts as present and its line is printed.
        for (int j = 0; j < facs; ++j) any = any || !(v[static_cast<size_t>(j)] < threshold);
        print = cutoff == 0 || any;
        counts = print;
      } else if (b.full()) {
        print = !(total < threshold);
        counts = print;
      } else {
        print = cutoff == 0 || !(total < threshold);
        counts = true;
      }
      if (counts) {
        for (int j = 0; j < facs; ++j)
          colTotals[static_cast<size_t>(j)] += static_cast<double>(w * v[static_cast<size_t>(j)]);
        // Grows under the same condition as colTotals, so the quotient below is a true weighted
        // mean of the counted sectors.
        potentialSum += static_cast<double>(w);
      }
      if (print) TotalColumnSectorLine(b, r.MapKey, v, total, pic, out);
    }
    // Without any counted weight there is nothing to divide by; the block then gets no Total line
    // and adds nothing to the grand total.
    if (potentialSum > 0) {
      std::vector<std::string> cells;
      for (int j = 0; j < facs; ++j) {
        // Weighted mean of the column: weights 1,000 and 3,000 with shares 0.20 and 0.40 give (200
        // + 1,200) / 4,000 = 0.35.
        const float a = static_cast<float>(colTotals[static_cast<size_t>(j)] / potentialSum);
        // The grand total is the sum of the facility means over all blocks, not a mean of the
        // sector totals.
        grandTotal += a;
        cells.push_back(NumField(a, pic, 8));
      }
      TotalColumnTotalLine(b, cells, NumField(grandTotal, pic, 8), out);
    }
  }
}

void BuildFacVolBySec(const FacSecInput& in, const Matrix1<float>& sales, ReportText& out) {
  const Model& m = in.model;
  const NumberPicture pic("##,##0");
  const int nf = static_cast<int>(in.facilities.size());
  const std::vector<float> secTotals = SectorTotals(in, sales);
  // Carried from block to block and printed by TotalColumnTotalLine in the last one.
  float grandTotal = 0;
  for (const ColumnBlock& b : MakeColumnBlocks(nf + 1)) {
    TotalColumnHeadings(in, b, "-Sales--", out);
    const int facs = b.last ? b.count - 1 : b.count;
    std::array<double, kBlockColumns> colTotals{};
    std::array<float, kBlockColumns> v{};
    for (int16_t sec : in.sectors) {
      for (int j = 0; j < facs; ++j) {
        v[static_cast<size_t>(j)] = sales(At(in.facilities[static_cast<size_t>(b.first + j)]), At(sec));
        // Summed before the line is written and without a filter, so the Total line covers every
        // listed sector, including those with zero sales.
        colTotals[static_cast<size_t>(j)] += static_cast<double>(v[static_cast<size_t>(j)]);
      }
      TotalColumnSectorLine(b, m.Sectors[At(sec)].MapKey, v, secTotals[At(sec)], pic, out);
    }
    std::vector<std::string> cells;
    for (int j = 0; j < facs; ++j) {
      // The sum is formed in double but rounded back to float after each facility. Changing the
      // type or the order of adding can change the last digits printed.
      grandTotal = static_cast<float>(static_cast<double>(grandTotal) + colTotals[static_cast<size_t>(j)]);
      cells.push_back(NumField(colTotals[static_cast<size_t>(j)], pic, 8));
    }
    TotalColumnTotalLine(b, cells, NumField(grandTotal, pic, 8), out);
  }
}

void BuildFacDistToSec(const FacSecInput& in, const ModelBounds& bounds, ReportText& out, Notices& notices) {
  const Model& m = in.model;
  const NumberPicture pic("##.00");
  // Both unit texts must be nine wide, because the headings below step by nine characters and one
  // blank; "Kilometers" has ten letters and is fitted to that width.
  const std::string unit = m.Header.DistanceUnit == kDistanceMiles ? "--Miles--" : TextField("Kilometers", 9);
  const WorkFrame frame = WorkFrameOf(m.Header, bounds);
  const double scale = m.Header.MapScale;
  // Sector positions are converted once, before the blocks, so the work and any notices it raises
  // are not repeated for every block. The two vectors run parallel to in.sectors.
  std::vector<double> secX, secY;
  secX.reserve(in.sectors.size());
  secY.reserve(in.sectors.size());
  for (int16_t sec : in.sectors) {
    secX.push_back(WorkX(frame, m.Sectors[At(sec)].X, notices));
    secY.push_back(WorkY(frame, m.Sectors[At(sec)].Y, notices));
  }
  const int nf = static_cast<int>(in.facilities.size());
  for (const ColumnBlock& b : MakeColumnBlocks(nf)) {
    const int k = b.count;
    std::array<double, kBlockColumns> fx{}, fy{};
    std::array<std::string, kBlockColumns> keys, names;
    for (int j = 0; j < k; ++j) {
      const int16_t f = in.facilities[static_cast<size_t>(b.first + j)];
      fx[static_cast<size_t>(j)] = WorkX(frame, m.Facilities[At(f)].X, notices);
      fy[static_cast<size_t>(j)] = WorkY(frame, m.Facilities[At(f)].Y, notices);
      keys[static_cast<size_t>(j)] = KeyText(m.Facilities[At(f)].MapKey);
      names[static_cast<size_t>(j)] = NameCell(m, f);
    }
    // The spans cover the k columns in use; the arrays are always kBlockColumns long.
    const std::span<const std::string> keyCells(keys.data(), static_cast<size_t>(k));
    const std::span<const std::string> nameCells(names.data(), static_cast<size_t>(k));
    out.Empty();
    // Full and partial blocks reach the same step of ten characters in different ways: 8 wide
    // texts with two blanks between them here, 9 wide cells with one blank below.
    if (b.full()) {
      out << in.period;
      for (const std::string& key : keyCells) out << "  " << key;
      out.EndLine();
      out << " Facility ";
      for (int j = 0; j < k; ++j) out << (j ? "  " : "") << names[static_cast<size_t>(j)];
      out.EndLine();
      out << "Sector   " << unit;
      for (int j = 1; j < k; ++j) out << " " << unit;
      out.EndLine();
    } else {
      auto nine = [](std::span<const std::string> texts) {
        std::vector<std::string> cells;
        for (const std::string& t : texts) cells.push_back(TextField(t, 9));
        return cells;
      };
      out << in.period << "  " << JoinCells(nine(keyCells), 9, " ");
      out.EndLine();
      out << " Facility " << JoinCells(nine(nameCells), 9, " ");
      out.EndLine();
      out << "Sector   " << JoinCells(std::vector<std::string>(static_cast<size_t>(k), unit), 9, " ");
      out.EndLine();
    }
    out.Empty();
    std::array<double, kBlockColumns> colTotals{};
    std::array<std::string, kBlockColumns> cells;
    for (size_t i = 0; i < in.sectors.size(); ++i) {
      out << KeyText(m.Sectors[At(in.sectors[i])].MapKey);
      // This blank and an 8 wide number match the 9 wide first field of a full block.
      if (!b.full()) out << " ";
      for (int j = 0; j < k; ++j) {
        const double dx = secX[i] - fx[static_cast<size_t>(j)], dy = secY[i] - fy[static_cast<size_t>(j)];
        // Straight line in work coordinates, scaled to the distance unit: differences of 3 and 4
        // with a scale of 0.5 give 5 * 0.5 = 2.50.
        const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy) * scale);
        colTotals[static_cast<size_t>(j)] += static_cast<double>(d);
        if (b.full()) {
          out << NumField(d, pic, j == 0 ? 9 : 10);
        } else {
          // The trailing blank brings the 8 wide number to the 9 wide cell, so it ends one place
          // before the cell does, as on the Total line.
          cells[static_cast<size_t>(j)] = NumField(d, pic, 8) + " ";
        }
      }
      if (!b.full()) out << JoinCells(std::span(cells.data(), static_cast<size_t>(k)), 9, " ");
      out.EndLine();
    }
    out.Empty();
    std::vector<std::string> totals;
    for (int j = 0; j < k; ++j) totals.push_back(NumField(colTotals[static_cast<size_t>(j)], pic, 8) + " ");
    out << " Total   " << JoinCells(totals, 9, " ");
    out.EndLine();
  }
}

namespace {

// What the three commands share: the designations read, the open facilities and the sector list.
struct TableSelection {
  // These vectors own the lists. FacSecInput holds just spans onto them, so a TableSelection has
  // to live until its Build call returns.
  std::vector<int16_t> facilities;
  std::vector<int16_t> sectors;
};

int16_t ReadSelection(WriterRun& run, std::string_view secDesig, std::string_view facDesig, TableSelection& sel) {
  DesigCounts counts;
  // On success the numbers are in run.s.selection and counts tells how many are valid. On refusal
  // sel is left untouched.
  if (ReadTableDesignations(run.s, run.ui, secDesig, facDesig, counts) != 0) return -1;
  const Selection& list = run.s.selection;
  // The count is held between 0 and the list's size: -1 gives 0, and 5 with a list of 3 gives 3.
  const auto facN = std::min(static_cast<size_t>(std::max<int16_t>(counts.facilities, 0)), list.FacilityList.size());
  const auto secN = std::min(static_cast<size_t>(std::max<int16_t>(counts.sectors, 0)), list.SectorList.size());
  std::vector<int16_t> facList(facN), secList(secN);
  // The selection lists count from 1, the local copies from 0.
  for (size_t i = 0; i < facN; ++i) facList[i] = list.FacilityList[i + 1];
  for (size_t i = 0; i < secN; ++i) secList[i] = list.SectorList[i + 1];
  // Closed facilities fall out here, so the table can have fewer columns than were designated.
  // Sectors are taken as they stand.
  sel.facilities = OpenFacilities(run.s.model, facList);
  sel.sectors = std::move(secList);
  return 0;
}

void TacticsRecalc(WriterRun& run) {
  // Must run before the share or sales matrix is read, otherwise a tactics table could show
  // figures from before the last change.
  if (IsTactics(run.s.run)) RecalcIfStale(run);
}

}  // namespace

int16_t WriteFacMSBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig) {
  TacticsRecalc(run);
  const std::string period = PeriodText(run.s);
  TableSelection sel;
  // The recalculation above has already happened when a designation is refused; only the table is
  // held back.
  if (ReadSelection(run, secDesig, facDesig, sel) != 0) return -1;
  BuildFacMSBySec({run.s.model, sel.facilities, sel.sectors, period}, run.s.calc.ShareMatrix,
                  run.s.sys.SysSettings.MarketShareCutoff, run.out);
  return 0;
}

int16_t WriteFacVolBySec(WriterRun& run, std::string_view secDesig, std::string_view facDesig) {
  TacticsRecalc(run);
  const std::string period = PeriodText(run.s);
  TableSelection sel;
  if (ReadSelection(run, secDesig, facDesig, sel) != 0) return -1;
  BuildFacVolBySec({run.s.model, sel.facilities, sel.sectors, period}, run.s.calc.SalesMatrix, run.out);
  return 0;
}

int16_t WriteFacDistToSec(WriterRun& run, std::string_view secDesig, std::string_view facDesig) {
  // The bounds go into the work frame that places sectors and facilities, so they are refreshed
  // before anything is measured.
  RefreshDataBounds(run.s.model, run.s.calc);
  TacticsRecalc(run);
  const std::string period = PeriodText(run.s);
  TableSelection sel;
  if (ReadSelection(run, secDesig, facDesig, sel) != 0) return -1;
  Notices notices;
  BuildFacDistToSec({run.s.model, sel.facilities, sel.sectors, period}, run.s.calc.DataBounds, run.out, notices);
  // Notices are gathered while the table is built and shown once it is complete, so they do not
  // interrupt the writing.
  ShowNotices(run.ui, notices);
  return 0;
}

}  // namespace tavri
