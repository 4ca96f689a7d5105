// The forecast strategies' file fcst.txt, beside the system file: one line of 29 comma-separated
// items per strategy (the quoted 18-character name, report format, years, the ten average and ten
// end factors, calculation method, population-trend flag, then the four quarter factors), CR LF
// after each line and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/array1.h"
#include "model/model_records.h"

namespace tavri {

struct Session;
class Ui;

using ForecastTable = Array1<ForecastStrategy, 20>;

// A factor as the file writes it: the single-precision general text, without the zero before
// the point (".95", "-.5", "1", "1.04"), with the digits beyond seven that a single needs to read
// back to itself.
std::string ForecastNumberText(float value);

// One strategy's line, CR LF included. A double quote in the name, which would end the quoted
// item early, is written as an apostrophe.
std::string ForecastLine(const ForecastStrategy& strategy);
// The whole file for strategies 1..count (count taken within 0..20): bytes as written.
std::string ForecastFileText(const ForecastTable& forecasts, int16_t count);

enum class ForecastReadError {
  None,
  NotNumber,      // text where a number is due, or a whole number outside 16 bits
  EndInStrategy,  // the file ends before a strategy's 29th item
};

struct ForecastRead {
  ForecastReadError error = ForecastReadError::None;
  std::vector<ForecastStrategy> strategies;  // at most 20; those after the 20th are not read
  int strategy = 0;                          // the strategy being read when the error came (from 1)
  int line = 0;                              // its line (from 1)
  std::string item;                          // NotNumber: the item

  bool ok() const { return error == ForecastReadError::None; }
};

// Items are a stream: a short line takes its missing items from the next; blank lines are
// skipped. Numbers may be written with or without the zero before the point; whole-number items
// are rounded half to even; an empty item reads as 0.
ForecastRead ParseForecastText(std::string_view fileBytes);
std::string ForecastReadErrorText(const std::string& path, const ForecastRead& read);

// The four strategies used when there is no fcst.txt: "new", "upgrade", "stable", "Vov Oduza".
std::vector<ForecastStrategy> BuiltInForecasts();

// Start-up reading from the system file's folder: the file's strategies, or the four built-in
// ones when there is no file. A file that cannot be read or parsed is reported and leaves
// Forecasts and ForecastCount as they were; returns false then.
bool ReadForecastFile(Session& s, Ui& ui);

// Save Forecast Info's core: asks "Are you sure?" and writes strategies 1..ForecastCount to
// ForecastFilePath, replacing the file. Returns true when the file was written; a failure is
// shown in the program's error form and leaves the old file as it was.
bool SaveForecastInfo(Session& s, Ui& ui);

}  // namespace tavri
