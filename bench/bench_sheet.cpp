// Filling the program's largest grids through the write calls the loaders use: a facility grid of
// 32,767 rows x 174 columns and a report of 20,000 rows x 2,003 columns. Goals: at least
// 5 million cells a second (items_per_second) and at most 64 bytes of resident memory per filled
// cell (bytes_per_cell, the growth of the resident set over the first fill). The report /0 lets
// each column grow cell by cell as the rows are written, /1 sizes its
// columns once first (SizeColumns), as a report that knows its rows does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/sheet.h"
#include "resident_bytes.h"

namespace {

using tavri::Block;
using tavri::CellFormat;
using tavri::Sheet;

constexpr int kFacilities = 32767;
constexpr int kFacilityCols = 174;

// The facility grid's text columns; every other column holds numbers.
bool IsTextColumn(int c) { return c == 2 || c == 21 || (c >= 32 && c <= 46) || c == 49; }

// The texts a loader reads from the records, made before the clock starts: names, addresses and
// phone numbers differ from row to row, the other texts repeat.
std::vector<std::vector<std::string>> FacilityTexts() {
  const char* words[] = {"Main St",      "Oak Ave",    "N",           "SE",          "Springfield", "OR",
                         "97401",        "Fresh Mart", "Acme Supply", "Value Chain", "SUP",         "STRIP",
                         "Center Plaza", "open 7-22",  "Pine Rd"};
  std::vector<std::vector<std::string>> texts(kFacilityCols + 1);
  for (int c = 1; c <= kFacilityCols; ++c) {
    if (!IsTextColumn(c)) continue;
    texts[c].reserve(kFacilities);
    for (int r = 1; r <= kFacilities; ++r) {
      if (c == 2) {
        texts[c].push_back("Store " + std::to_string(r));
      } else if (c == 36) {
        texts[c].push_back(std::to_string(100 + r % 9000) + " " + words[r % 15]);
      } else if (c == 41) {
        texts[c].push_back("541-555-" + std::to_string(1000 + r % 9000));
      } else {
        texts[c].push_back(words[(r + c) % 15]);
      }
    }
  }
  return texts;
}

void BM_FillFacilityGrid(benchmark::State& state) {
  const std::vector<std::vector<std::string>> texts = FacilityTexts();
  const long cells = static_cast<long>(kFacilities) * kFacilityCols;
  double worstBytesPerCell = 0;
  for (auto _ : state) {
    const long before = ResidentBytes();
    {
      Sheet sheet(kFacilityCols, 0);
      sheet.SetSheetFont({"MS Sans Serif", 8.25f, true});
      for (int c = 1; c <= kFacilityCols; ++c) {
        if (IsTextColumn(c)) {
          sheet.SetFormat(Block::Cols(c, c), CellFormat::Text(32));
        } else {
          sheet.SetFormat(Block::Cols(c, c), CellFormat::Number(c % 3, c % 2 == 0, 0, 999999999));
        }
      }
      sheet.SetLocked(Block::Cols(4, 8), true);
      sheet.SetBackColor(Block::Cols(4, 4), {255, 210, 210});
      sheet.SetFormula(Block::Cols(4, 4), "IF(H#,C#/H#,0)");
      sheet.SetRowCount(kFacilities);
      for (int r = 1; r <= kFacilities; ++r) {
        for (int c = 1; c <= kFacilityCols; ++c) {
          if (c == 4) continue;
          if (IsTextColumn(c)) {
            sheet.SetText(c, r, texts[c][r - 1]);
          } else {
            sheet.SetNumber(c, r, (r * 37 + c * 101) % 100000 * 0.25);
          }
        }
        if (r % 10 == 0) {  // a closed facility's grey row
          sheet.SetBackColor(Block::Rows(r, r), {230, 230, 230});
          sheet.SetForeColor(Block::Rows(r, r), {150, 150, 150});
        }
      }
      benchmark::DoNotOptimize(sheet.DisplayText(4, 17));
      worstBytesPerCell = std::max(worstBytesPerCell, static_cast<double>(ResidentBytes() - before) / cells);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cells);
  state.counters["bytes_per_cell"] = worstBytesPerCell;
}
BENCHMARK(BM_FillFacilityGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kReportRows = 20000;
constexpr int kReportCols = 2003;

void BM_FillReport(benchmark::State& state) {
  std::vector<std::string> keys;
  keys.reserve(kReportRows);
  for (int r = 1; r <= kReportRows; ++r) keys.push_back(tavri::MapKeyText(100 * r + r % 7 * 25));
  std::vector<std::string> headings;
  for (int c = 1; c <= kReportCols; ++c) headings.push_back("Sector " + std::to_string(c));
  const long cells = static_cast<long>(kReportRows) * kReportCols;
  double worstBytesPerCell = 0;
  for (auto _ : state) {
    const long before = ResidentBytes();
    {
      Sheet sheet;
      sheet.SetColCount(kReportCols);
      sheet.SetRowCount(kReportRows);
      sheet.SetGridLines(false);
      sheet.SetColHeadersVisible(false);
      sheet.SetRowHeadersVisible(false);
      sheet.SetFrozen(2, 1);
      if (state.range(0) != 0) sheet.SizeColumns(1, kReportCols, kReportRows);
      sheet.SetFormat(Block::Cols(2, kReportCols), CellFormat::Number(2, true));
      sheet.SetText(1, 1, "Sales by sector and facility");
      sheet.SetBold(Block::Rows(1, 2), true);
      for (int c = 2; c <= kReportCols; ++c) sheet.SetText(c, 1, headings[c - 1]);
      for (int c = 1; c <= kReportCols; ++c) sheet.SetText(c, 2, headings[c - 1]);
      for (int r = 3; r <= kReportRows; ++r) {
        sheet.SetText(1, r, keys[r - 1]);
        for (int c = 2; c <= kReportCols; ++c) sheet.SetNumber(c, r, (r * 131 + c * 17) % 1000003 / 100.0);
      }
      benchmark::DoNotOptimize(sheet.DisplayText(kReportCols, kReportRows));
      worstBytesPerCell = std::max(worstBytesPerCell, static_cast<double>(ResidentBytes() - before) / cells);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cells);
  state.counters["bytes_per_cell"] = worstBytesPerCell;
}
BENCHMARK(BM_FillReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
