// The Edit Grid commands on the largest facility grid: 32,767 facilities under a letter scheme
// (174 columns). Del Highlighted Rows of 30,000 rows, and a paste of 30,000 rows by 20 columns
// (keys, draws, positions and the size column among them). Goal: each under 0.5 s.
#include <benchmark/benchmark.h>

#include <string>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/facility_grid.h"
#include "grids/focused_grid.h"
#include "grids/grid_clipboard.h"
#include "grids/grid_font.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/row_commands.h"
#include "grids/sister_grid.h"
#include "marketgen/grid_market.h"
#include "session/session.h"

namespace {

using namespace tavri;

// Confirms every question; any other box is a failure the benchmark reports.
class YesUi : public Ui {
 public:
  Answer MsgBox(const std::string& text, MsgStyle style = {}, const std::string& = {}) override {
    if (style.buttons == MsgButtons::YesNo) return Answer::Yes;
    last = text;
    ++boxes;
    return Answer::OK;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return input;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
  int boxes = 0;
  std::string last;
  std::optional<std::string> input;
};

constexpr int kFacilities = 32767;
constexpr int kRowsDeleted = 30000;
constexpr int kPasteRows = 30000;
constexpr int kPasteCols = 20;
constexpr int kSisterPairs = 50;
constexpr int kFirstDeleted = 2 * kSisterPairs + 1;

struct BigFacilityGrid {
  BigFacilityGrid() {
    GenerateGridMarket(kFacilities, 20, s);
    SetUpFacilitySheet(s, grids);
    SetUpSisGrid(grids.spSister);
    Reload();
    TypeSisterPairs();
    grids.spfacil1.FocusIn();
  }
  void Reload() {
    s.model.Header.FacilityCount = kFacilities;  // a delete lowered it
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }

  // Pairs typed into the sister grid and not yet stored: Del Highlighted Rows tests every row
  // against each of them. Their members are the facilities of rows 1 to 2 x kSisterPairs.
  void TypeSisterPairs() {
    Sheet& sis = grids.spSister;
    sis.SetRowCount(kSisterPairs);
    for (int k = 1; k <= kSisterPairs; ++k) {
      sis.SetNumber(1, k, k);
      sis.SetNumber(2, k, grids.spfacil1.Value(1, k).number);
      sis.SetNumber(3, k, grids.spfacil1.Value(1, k + kSisterPairs).number);
    }
    s.model.Header.SisterPairCount = kSisterPairs;
  }

  Session s;
  MainGrids grids;
  YesUi ui;
};

void BM_DelHighlightedRows(benchmark::State& state) {
  BigFacilityGrid m;
  Sheet& g = m.grids.spfacil1;
  const int first = kFirstDeleted;
  for (auto _ : state) {
    state.PauseTiming();
    m.Reload();
    g.ClearSelection();
    g.UserSelectBlock(Block::Rows(first, first + kRowsDeleted - 1), false);
    state.ResumeTiming();
    EGDelHighlightedRows(m.s, m.grids, m.ui);
    if (g.RowCount() != kFacilities - kRowsDeleted) state.SkipWithError(("no rows were deleted: " + m.ui.last).c_str());
  }
  state.counters["rows"] = kRowsDeleted;
  state.counters["columns"] = g.ColCount();
}
BENCHMARK(BM_DelHighlightedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteBlock(benchmark::State& state) {
  BigFacilityGrid m;
  Sheet& g = m.grids.spfacil1;
  std::string clip;
  for (int r = 1; r <= kPasteRows; ++r) {
    for (int c = 1; c <= kPasteCols; ++c) {
      if (c > 1) clip += '\t';
      // Within every pasted column's bounds (latitude the narrowest), so that the paste is taken.
      clip += c == 2 ? "Pasted name" : std::to_string(r % 80 + 1) + "." + std::to_string(c % 10) + "5";
    }
    clip += "\r\n";
  }
  const FocusedGrid grid{&g, "spfacil1"};
  for (auto _ : state) {
    g.SetActiveCell(1, 1);
    EGPaste(m.s, grid, clip, m.ui);
  }
  if (!m.ui.last.empty()) state.SkipWithError(("the paste was refused: " + m.ui.last).c_str());
  state.counters["cells"] = kPasteRows * kPasteCols;
}
BENCHMARK(BM_PasteBlock)->Unit(benchmark::kMillisecond);

// No goal of its own: every column and row of the grid is fitted to the new size.
void BM_ChangeFont(benchmark::State& state) {
  BigFacilityGrid m;
  const FocusedGrid grid{&m.grids.spfacil1, "spfacil1"};
  int size = 9;
  for (auto _ : state) {
    m.ui.input = std::to_string(size);
    size = size == 9 ? 10 : 9;
    EGChangeFont(grid, m.ui);
  }
}
BENCHMARK(BM_ChangeFont)->Unit(benchmark::kMillisecond)->Iterations(2);

// The fitting after a font change alone: /0 every cell measured once (FitColsAndRows, as the
// command fits), /1 the columns fitted one by one and then the rows, each cell formatted twice (the
// cost that one pass over the cells saves).
void BM_FitColsAndRows(benchmark::State& state) {
  BigFacilityGrid m;
  Sheet& g = m.grids.spfacil1;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      g.FitColsAndRows();
    } else {
      for (int c = 0; c <= g.ColCount(); ++c) g.FitColWidth(c);
      for (int r = 1; r <= g.RowCount(); ++r) g.SetRowHeight(r, g.MaxTextRowHeight(r));
    }
  }
  state.counters["cells"] = static_cast<double>(g.ColCount() + 1) * (g.RowCount() + 1);
}
BENCHMARK(BM_FitColsAndRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
