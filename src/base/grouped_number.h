// Numbers as number cells show them: "," thousands separators between groups of three digits
// before the point ("1,234.5").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/numeric_text.h"

namespace tavri {

// The text without its separators ("29,100" is "29100"); nothing when a comma stands where a cell
// puts none. A text without a comma comes back as it is.
std::optional<std::string> WithoutThousands(std::string_view text);

// The text's number, separators allowed where a cell puts them; a misplaced comma makes it no
// number. Otherwise as ParseNumber.
std::optional<double> ParseGroupedNumber(std::string_view text);

// A number of a text file another program wrote (a spreadsheet saves "29,100"), separators
// allowed as a cell shows them, then read by `parse` (ParseFloat32, ParseMapKey, ...): every text
// import reads its numbers so, as the dBase door reads its fields.
template <typename T>
NumResult<T> ParseGrouped(std::string_view text, NumResult<T> (*parse)(std::string_view)) {
  const std::optional<std::string> plain = WithoutThousands(text);
  if (!plain) return {T{}, NumError::NotNumber};
  return parse(*plain);
}
inline bool IsGroupedNumber(std::string_view text) {
  const std::optional<std::string> plain = WithoutThousands(text);
  return plain && IsNumber(*plain);
}

}  // namespace tavri
