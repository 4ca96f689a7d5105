/*
 * One table of columns serves the whole path from question to figure. The prompt lists the table's
 * lines, the typed answer is read as one or two indexes into it, and an index then selects the
 * headings, the picture and the model field. Asking repeats until a reading holds columns instead
 * of a message. A value is scaled from its stored units, formatted and parsed back, so that sums
 * of it agree with what is printed.
 */
#include "reports/extra_columns.h"

#include <array>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/model.h"

namespace tavri {

namespace {

// The place in this array is the column number, so its order must stay in step with the cases of
// DemographicValue and with the numbers written in the lines.
constexpr std::array<DemographicColumn, kMaxExtraColumn + 1> kColumns{{
    {" 0 - No Additional Cols", "", "", "", 0},
    {" 1 - Average Household Size", "Household", "Size", "0.00", 2},
    {" 2 - Median Household Income", "Household", "Income", "###,###,##0", 0},
    {" 3 - % White", "%", "White", "0.0", 1},
    {" 4 - % Black", "%", "Black", "0.0", 1},
    {" 5 - % Asian", "%", "Asian", "0.0", 1},
    {" 6 - % Other", "%", "Other", "0.0", 1},
    {" 7 - % Hispanic", "%", "Hispanic", "0.0", 1},
    {" 8 - % Under 18", "%", "Under 18", "0.0", 1},
    {" 9 - % Over 65", "%", "Over 65", "0.0", 1},
    {"10 - % College", "%", "College", "0.0", 1},
    {"11 - % Military", "%", "Military", "0.0", 1},
    {"12 - Natural Propensity", "Natural", "Propensity", "0.000", 3},
}};

constexpr char kCr = '\r';

// A column number as typed: rounded half to even, refused outside 0-12.
std::optional<int> ColumnNumber(std::string_view text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v) return std::nullopt;
  // Rounding comes before the range test: 12.5 becomes 12 and is taken, 12.6 becomes 13 and is
  // refused.
  const double n = RoundHalfEven(*v);
  if (n < 0 || n > kMaxExtraColumn) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

const DemographicColumn& DemographicColumnOf(int number) {
  return kColumns[number >= 0 && number <= kMaxExtraColumn ? static_cast<size_t>(number) : 0];
}

std::string ExtraColsPrompt() {
  std::string p = "Add columns ";
  p += kCr;
  for (const DemographicColumn& c : kColumns) {
    p += kCr;
    p += c.chooserLine;
  }
  p += kCr;
  p += kCr;
  p += "If you want 2 columns please separate the numbers with a comma.";
  p += kCr;
  p += "Ex. For % Black type 4.  For % Under 18 and % Asian type 8,5.";
  return p;
}

ExtraColsReading ReadExtraCols(std::string_view typed) {
  const std::string answer = Trim(typed);
  if (answer.empty() || answer == "0") return {ExtraCols{}, {}};
  // The search starts at the second character, so ",5" counts as having no comma and goes whole to
  // the single-number test below. An answer of "1,234" is split into 1 and 234 and refused by the
  // range, not read as a thousand.
  const size_t comma = answer.find(',', 1);
  if (comma != std::string::npos) {
    const std::string_view before = std::string_view(answer).substr(0, comma);
    const std::string_view after = std::string_view(answer).substr(comma + 1);
    if (after.empty() || !IsNumber(before) || !IsNumber(after)) return {std::nullopt, kExtraColsDecipher};
    const std::optional<int> first = ColumnNumber(before), second = ColumnNumber(after);
    if (!first || !second) return {std::nullopt, kExtraColsRange};
    return {ExtraCols{*first, *second}, {}};
  }
  if (!IsNumber(answer)) return {std::nullopt, kExtraColsDecipher};
  const std::optional<int> first = ColumnNumber(answer);
  if (!first) return {std::nullopt, kExtraColsRange};
  return {ExtraCols{*first, 0}, {}};
}

ExtraCols AskExtraCols(Ui& ui) {
  const std::string prompt = ExtraColsPrompt();
  for (;;) {
    const std::optional<std::string> answer = ui.InputBox(prompt, std::string(kExtraColsTitle), "0");
    const ExtraColsReading reading = ReadExtraCols(answer.value_or(""));
    if (reading.cols) return *reading.cols;
    ui.MsgBox(std::string(reading.message));
  }
}

float DemographicValue(const Model& m, int column, int sector) {
  const size_t j = static_cast<size_t>(sector);
  // The two arrays are bounded separately: a sector missing from one of them gets a default record
  // there and still uses the other.
  const SectorDemo demo = j >= 1 && j <= m.SectorDemos.size() ? m.SectorDemos[j] : SectorDemo{};
  const SectorRec rec = j >= 1 && j <= m.Sectors.size() ? m.Sectors[j] : SectorRec{};
  double v = 0;
  switch (column) {
    // Household size is held in hundredths and the percentages in tenths: 257 gives 2.57 persons,
    // 123 gives 12.3 %.
    case 1: v = demo.HouseholdSize / 100.0; break;
    case 2: v = demo.MedianIncome; break;
    case 3: v = demo.WhitePct / 10.0; break;
    case 4: v = demo.BlackPct / 10.0; break;
    case 5: v = demo.AsianPct / 10.0; break;
    case 6: v = rec.OtherPct / 10.0; break;
    case 7: v = demo.HispanicPct / 10.0; break;
    case 8: v = demo.Under18Pct / 10.0; break;
    case 9: v = demo.Over65Pct / 10.0; break;
    case 10: v = rec.CollegePct / 10.0; break;
    case 11: v = rec.MilitaryPct / 10.0; break;
    case 12: v = rec.NatProp; break;
    default: return 0;
  }
  // Shown through its picture and read back, as the column shows it.
  std::string shown = FormatPicture(v, DemographicColumnOf(column).picture);
  // The commas are the thousands separators of the income picture; 54,321 goes to the parser as
  // 54321.
  std::erase(shown, ',');
  const NumResult<float> back = ParseFloat32(shown);
  return back.ok() ? back.value : 0.0f;
}

}  // namespace tavri
