/*
 * Fills the forecast-strategy grid from the model and gives new rows their starting values. Set-up
 * writes the headings and formats and comes before any row is written, since InitForecastRow
 * leaves a grid with too few columns alone. At start-up the strategies go from the file, or from
 * the built-in list, into the model first, and the grid is then loaded from the model.
 */
#include "grids/forecast_grid.h"

#include <string>
#include <vector>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_cells.h"
#include "grids/grid_load.h"
#include "grids/input_grids.h"
#include "model/forecast_file.h"
#include "session/session.h"

namespace tavri {

namespace {}  // namespace

// The tests run in column order, and columns 28 and 29 must be caught before the factor formula,
// which tells average from end by parity. Column 8 gives (8 - 6) / 2 = 1, "Avg 1"; column 9 gives
// 3 / 2 = 1 in whole numbers, "End 1".
std::string FcstHeading(int c) {
  if (c == kFcstNameCol) return "Label";
  if (c == kFcstFormatCol) return "Rpt Fmt";
  if (c == kFcstYearsCol) return "Years";
  if (c <= FcstQuarterCol(4)) return "Qtr " + std::to_string(c - kFcstYearsCol);
  if (c == kFcstMethodCol) return "Calc Meth";
  if (c == kFcstTrendCol) return "Show Pop Trend";
  const int j = (c - 6) / 2;
  return (c % 2 == 0 ? "Avg " : "End ") + std::to_string(j);
}

namespace {

void WriteStrategy(Sheet& g, int row, const ForecastStrategy& f) {
  g.SetText(kFcstNameCol, row, grid_cells::CellTextOf(f.Name));
  g.SetNumber(kFcstFormatCol, row, f.ReportFormat);
  g.SetNumber(kFcstYearsCol, row, f.Years);
  for (int q = 1; q <= 4; ++q) g.SetNumber(FcstQuarterCol(q), row, f.QuarterFactors[static_cast<size_t>(q)]);
  for (int j = 1; j <= 10; ++j) {
    g.SetNumber(FcstAvgCol(j), row, f.AvgFactors[static_cast<size_t>(j)]);
    g.SetNumber(FcstEndCol(j), row, f.EndFactors[static_cast<size_t>(j)]);
  }
  g.SetNumber(kFcstMethodCol, row, f.CalcMethod);
  g.SetNumber(kFcstTrendCol, row, f.ShowPopTrend);
}

}  // namespace

// A strategy's label holds up to 18 characters.
constexpr int kLabelChars = 18;

void SetUpForecastGrid(Sheet& spForecast) {
  spForecast.SetColCount(kFcstCols);
  spForecast.SetSheetFont(InputGridFont());
  for (int c = 1; c <= kFcstCols; ++c) spForecast.SetText(c, 0, FcstHeading(c));
  spForecast.SetFormat(Block::Cols(kFcstNameCol, kFcstNameCol), CellFormat::Text(kLabelChars));
  // The column shows a label of the longest length it takes whole.
  spForecast.SetColWidth(kFcstNameCol, kLabelChars);
  // Every number is required: the store would otherwise read an emptied cell as 0.
  WriteColumnFormats(RecordGrid::Forecast, spForecast, 0);
  spForecast.SetColHidden(kFcstTrendCol, true);
}

void LoadForecastGrid(const Model& m, Sheet& spForecast, Ui& ui) {
  grid_load::Trapped(ui, " Load forecast grid ", " Error in Sub LoadForecastGrid ", [&] {
    const int rows = grid_load::RowsFor(m.ForecastCount);
    spForecast.SetRowCount(rows);
    for (int k = 1; k <= rows; ++k) {
      const ForecastStrategy& f = m.Forecasts[static_cast<size_t>(k)];
      grid_load::RequireCell(spForecast, kFcstCols, k);
      WriteStrategy(spForecast, k, f);
    }
    // Labels of wide letters take more than the set width: the column grows to the widest.
    spForecast.FitColWidth(kFcstNameCol, 1);
    // The fit can also leave a column of short labels narrower than a full label, so the set-up's
    // 18 is the floor.
    if (spForecast.ColWidthAsSet(kFcstNameCol) < kLabelChars) spForecast.SetColWidth(kFcstNameCol, kLabelChars);
  });
}

void ReadForecastFile(Session& s, Sheet& spForecast, Ui& ui) {
  if (!ReadForecastFile(s, ui)) {
    const std::vector<ForecastStrategy> builtIns = BuiltInForecasts();
    // Strategies are numbered from 1, so built-in k, counted from 0, goes to record k + 1.
    for (size_t k = 0; k < builtIns.size(); ++k) s.model.Forecasts[k + 1] = builtIns[k];
    s.model.ForecastCount = static_cast<int16_t>(builtIns.size());
  }
  LoadForecastGrid(s.model, spForecast, ui);
}

void InitForecastRow(Sheet& spForecast, int row) {
  if (row < 1 || row > spForecast.RowCount() || spForecast.ColCount() < kFcstCols) return;
  // Row 5 becomes "User2" and row 4 "User1"; rows 1 to 3 also get "User1".
  spForecast.SetText(kFcstNameCol, row, "User" + std::to_string(row - 3 < 1 ? 1 : row - 3));
  // Zeros go into columns 2 to 29 first; the years and the first three factor pairs are then
  // written over them.
  for (int c = kFcstFormatCol; c <= kFcstCols; ++c) spForecast.SetText(c, row, "0");
  spForecast.SetText(kFcstYearsCol, row, "3");
  for (int j = 1; j <= 3; ++j) {
    spForecast.SetText(FcstAvgCol(j), row, "1");
    spForecast.SetText(FcstEndCol(j), row, "1");
  }
}

}  // namespace tavri
