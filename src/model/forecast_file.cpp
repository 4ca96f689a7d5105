/*
 * Converts forecast strategies between the session's model and their text file, in both
 * directions. Loading finds the file whatever its letter case, pulls items one at a time through a
 * small reader that records the first error, and copies the strategies into the model only once
 * the whole text has parsed; with no file, built-in strategies are used. Saving asks first, then
 * builds the full text in memory and replaces the file. Reader and writer each spell out the same
 * item order, so a change to one needs the other.
 */
#include "model/forecast_file.h"

#include <algorithm>
#include <optional>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/text_items.h"
#include "base/ui.h"
#include "session/session.h"

namespace tavri {

namespace {

// Must not exceed the size of ForecastTable: both the writer's loop and the parser's limit rely on
// it to keep subscripts 1..20 inside the table.
constexpr int16_t kMaxForecastCount = 20;

// The file as it lies in the system folder, whatever the letter case of its name.
std::string ExistingForecastFile(const std::string& path) {
  // An empty result means there is no such file; the reader then takes the built-in strategies and
  // the writer the configured path.
  auto found = FindFileNoCase(FolderOf(path), FileNameOf(path));
  return found ? *found : std::string();
}

// Reads one strategy's 29 items; false with the error filled in when it cannot.
class StrategyReader {
 public:
  StrategyReader(TextItems& items, ForecastRead& read) : items_(items), read_(read) {}

  bool Text(FixedText<18>& out) {
    auto item = Take();
    if (!item) return false;
    out.set(*item);
    return true;
  }
  bool Whole(int16_t& out) {
    auto item = Take();
    if (!item) return false;
    if (Trim(*item).empty()) {
      out = 0;
      return true;
    }
    auto v = ParseWhole16(*item);
    if (!v.ok()) return Fail(*item);
    out = v.value;
    return true;
  }
  bool Number(float& out) {
    auto item = Take();
    if (!item) return false;
    if (Trim(*item).empty()) {
      out = 0;
      return true;
    }
    auto v = ParseFloat32(*item);
    if (!v.ok()) return Fail(*item);
    out = v.value;
    return true;
  }

 private:
  // Nothing returned means the stream has ended, which is an error inside a strategy; an empty
  // item is still an item, and the number readers take it as 0. The line is noted after each item,
  // so a bad number is reported where it stood.
  std::optional<std::string> Take() {
    auto item = items_.Next();
    if (!item) {
      read_.error = ForecastReadError::EndInStrategy;
      return std::nullopt;
    }
    read_.line = items_.Line();
    return item;
  }
  // Returns false so that a reader can record the error and leave in one statement.
  bool Fail(const std::string& item) {
    read_.error = ForecastReadError::NotNumber;
    read_.item = item;
    return false;
  }

  // Both are borrowed from the parser, so the position in the stream carries over from one
  // strategy to the next.
  TextItems& items_;
  ForecastRead& read_;
};

// Takes 1 + 2 + 10 + 10 + 2 + 4 = 29 items in the order ForecastLine writes them. On failure f is
// left partly filled and the caller drops it.
bool ReadStrategy(StrategyReader& in, ForecastStrategy& f) {
  if (!in.Text(f.Name) || !in.Whole(f.ReportFormat) || !in.Whole(f.Years)) return false;
  for (float& v : f.AvgFactors) {
    if (!in.Number(v)) return false;
  }
  for (float& v : f.EndFactors) {
    if (!in.Number(v)) return false;
  }
  if (!in.Whole(f.CalcMethod) || !in.Whole(f.ShowPopTrend)) return false;
  for (float& v : f.QuarterFactors) {
    if (!in.Number(v)) return false;
  }
  return true;
}

// Sets the first three years only, matching Years = 3, with year 1 as the base of 1.0: "upgrade"
// gets 1.0, 1.03, 1.06 as both average and end factors.
ForecastStrategy BuiltIn(const char* name, float year2, float year3) {
  ForecastStrategy f;
  f.Name.set(name);
  f.ReportFormat = 0;
  f.Years = 3;
  f.CalcMethod = 1;
  f.ShowPopTrend = 0;
  f.QuarterFactors[1] = 1.1f;
  f.QuarterFactors[2] = 0.95f;
  f.QuarterFactors[3] = 0.98f;
  f.QuarterFactors[4] = 1.0f;
  for (auto* factors : {&f.AvgFactors, &f.EndFactors}) {
    (*factors)[1] = 1.0f;
    (*factors)[2] = year2;
    (*factors)[3] = year3;
  }
  return f;
}

}  // namespace

// Drops just the zero before a point: "0.95" becomes ".95" and "-0.5" becomes "-.5", while "0" and
// "10.5" stay whole.
std::string ForecastNumberText(float value) {
  std::string text = RoundTripNumber(value);
  if (text.starts_with("0.")) return text.substr(1);
  if (text.starts_with("-0.")) return "-" + text.substr(2);
  return text;
}

std::string ForecastLine(const ForecastStrategy& f) {
  std::string line = "\"";
  for (uint8_t b : f.Name.bytes()) line += b == '"' ? '\'' : static_cast<char>(b);
  line += '"';
  auto whole = [&](int16_t v) { line += ',' + std::to_string(v); };
  auto number = [&](float v) { line += ',' + ForecastNumberText(v); };
  whole(f.ReportFormat);
  whole(f.Years);
  for (float v : f.AvgFactors) number(v);
  for (float v : f.EndFactors) number(v);
  whole(f.CalcMethod);
  whole(f.ShowPopTrend);
  for (float v : f.QuarterFactors) number(v);
  line += "\r\n";
  return line;
}

std::string ForecastFileText(const ForecastTable& forecasts, int16_t count) {
  std::string text;
  // A count outside the table is cut to it; a count of 0 gives an empty text.
  int n = std::clamp<int>(count, 0, kMaxForecastCount);
  for (int k = 1; k <= n; ++k) text += ForecastLine(forecasts[k]);
  return text;
}

ForecastRead ParseForecastText(std::string_view fileBytes) {
  ForecastRead read;
  TextItems items = TextItems::FromFileBytes(fileBytes);
  StrategyReader in(items, read);
  // The table holds 20; whatever follows the 20th is not read.
  while (!items.AtEnd() && read.strategies.size() < static_cast<size_t>(kMaxForecastCount)) {
    read.strategy = static_cast<int>(read.strategies.size()) + 1;
    ForecastStrategy f;
    if (!ReadStrategy(in, f)) {
      // One bad strategy rejects the whole text, the good ones before it included. The strategy
      // number and line stay set for the message.
      read.strategies.clear();
      return read;
    }
    read.strategies.push_back(f);
  }
  read.strategy = 0;
  read.line = 0;
  return read;
}

std::string ForecastReadErrorText(const std::string& path, const ForecastRead& read) {
  const std::string tail = "  The forecast strategies were not read.";
  switch (read.error) {
    case ForecastReadError::None: return {};
    case ForecastReadError::NotNumber:
      return path + ", strategy " + std::to_string(read.strategy) + " (line " + std::to_string(read.line) + "): \"" +
             read.item + "\" is not a valid number." + tail;
    case ForecastReadError::EndInStrategy:
      return path + " ends inside strategy " + std::to_string(read.strategy) + "." + tail;
  }
  // Reached only by a value outside the enumeration.
  return {};
}

std::vector<ForecastStrategy> BuiltInForecasts() {
  return {BuiltIn("new", 1.04f, 1.08f), BuiltIn("upgrade", 1.03f, 1.06f), BuiltIn("stable", 1.0f, 1.0f),
          BuiltIn("Vov Oduza", 1.06f, 1.12f)};
}

bool ReadForecastFile(Session& s, Ui& ui) {
  const std::string& path = s.sys.ForecastFilePath;
  std::string file = ExistingForecastFile(path);
  std::vector<ForecastStrategy> strategies;
  // Only a missing file brings the built-in strategies. A file that exists but holds no items
  // parses without error and sets the count to 0.
  if (file.empty()) {
    strategies = BuiltInForecasts();
  } else {
    std::string bytes;
    try {
      bytes = ReadWholeFile(file);
    } catch (const RuntimeError& e) {
      ui.MsgBox(ErrorMessage(" Sub ReadForecastFile", e), MsgButtons::OK, "Error");
      return false;
    }
    ForecastRead read = ParseForecastText(bytes);
    if (!read.ok()) {
      ui.MsgBox(ForecastReadErrorText(file, read), MsgButtons::OK, "Error");
      return false;
    }
    strategies = std::move(read.strategies);
  }
  // Entries beyond the count keep what they held, as the grid's row commands expect.
  for (size_t k = 0; k < strategies.size(); ++k) s.model.Forecasts[k + 1] = strategies[k];
  // The cast cannot overflow, as the parser stops at 20 strategies.
  s.model.ForecastCount = static_cast<int16_t>(strategies.size());
  return true;
}

bool SaveForecastInfo(Session& s, Ui& ui) {
  if (ui.MsgBox("Are you sure?", MsgButtons::YesNo, "Save forecast File") != Answer::Yes) return false;
  // Writing to the name as found avoids a second file differing only in letter case where the file
  // system tells them apart.
  std::string target = ExistingForecastFile(s.sys.ForecastFilePath);
  if (target.empty()) target = s.sys.ForecastFilePath;
  std::string text = ForecastFileText(s.model.Forecasts, s.model.ForecastCount);
  try {
    SaveFileAtomic(target, [&](ByteSink& sink) { sink.Write(text.data(), text.size()); });
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Sub mnuFSavFcst", e), MsgButtons::OK, "Error");
    return false;
  }
  ui.Yield();
  return true;
}

}  // namespace tavri
