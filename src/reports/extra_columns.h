// The extra demographic columns a sector table can add (one or two of twelve), the prompt that
// chooses them and each column's heading and per-sector value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavri {

struct Model;
class Ui;

inline constexpr int kMaxExtraColumn = 12;
inline constexpr std::string_view kExtraColsTitle = "Choose 0, 1 or 2 extra columns";
inline constexpr std::string_view kExtraColsRange = "Your number must be between 0 and 12.";
inline constexpr std::string_view kExtraColsDecipher = "Cannot decipher your column number - please try again";

struct DemographicColumn {
  std::string_view chooserLine;  // as the prompt lists it
  std::string_view heading1;     // the two heading lines over the column
  std::string_view heading2;
  std::string_view picture;  // the value is rounded as this picture shows it
  int decimals = 0;
};

// Columns 1 to 12 (0 is no column: its heading and picture are empty).
const DemographicColumn& DemographicColumnOf(int number);

// The chooser's prompt: the thirteen lines and the two hints, each line after a carriage return.
std::string ExtraColsPrompt();

struct ExtraCols {
  int first = 0;  // 0 to 12; 0 = none
  int second = 0;
};

// One answer read: the columns, or the message that refuses it.
struct ExtraColsReading {
  std::optional<ExtraCols> cols;
  std::string_view message;
};
ExtraColsReading ReadExtraCols(std::string_view answer);

// Asks until an answer is taken; Cancel and an empty answer choose no column.
ExtraCols AskExtraCols(Ui& ui);

// A sector's value of a column (1 to 12), rounded to what the column shows; 0 for a sector past
// the arrays.
float DemographicValue(const Model& m, int column, int sector);

}  // namespace tavri
