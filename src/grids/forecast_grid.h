// The forecast-strategy grid spForecast on tab 15: its one-time set-up, the start-up's reading of
// fcst.txt into it, the loading of the strategies and the values of a new row. Strategy k is row
// k; average factor j is column 6 + 2j and end factor j column 7 + 2j.
#pragma once

#include <string>

namespace tavri {

struct Session;
struct Model;
class Sheet;
class Ui;

inline constexpr int kFcstCols = 29;
inline constexpr int kFcstRows = 20;
inline constexpr int kFcstNameCol = 1;
inline constexpr int kFcstFormatCol = 2;
inline constexpr int kFcstYearsCol = 3;
inline constexpr int kFcstMethodCol = 28;
inline constexpr int kFcstTrendCol = 29;
constexpr int FcstQuarterCol(int q) { return 3 + q; }
constexpr int FcstAvgCol(int j) { return 6 + 2 * j; }
constexpr int FcstEndCol(int j) { return 7 + 2 * j; }

// Column c's heading.
std::string FcstHeading(int c);

// Headings and whole-column kinds; the population-trend column hidden.
void SetUpForecastGrid(Sheet& spForecast);

// Strategies 1..ForecastCount into as many rows, names as stored with their trailing blanks. A
// run-time failure is shown as the routine's error; the rows written stay.
void LoadForecastGrid(const Model& m, Sheet& spForecast, Ui& ui);

// The start-up's strategies: those of ForecastFilePath, or the four built-in ones when there is no
// file. A file that cannot be read is reported by its reader and the built-in strategies are used,
// so the start-up goes on; the file stays as it is until the user saves. Then the grid is loaded.
void ReadForecastFile(Session& s, Sheet& spForecast, Ui& ui);

// "User" and row - 3 (at least 1), 3 years, average and end factors 1 to 3 of 1, every other
// number 0. The kinds are the columns'.
void InitForecastRow(Sheet& spForecast, int row);

}  // namespace tavri
