// Numbers as number cells show them: "," thousands separators between groups of three digits
// before the point ("1,234.5").
#pragma once

#include <optional>
#include <string_view>

namespace tavri {

// The text's number, separators allowed where a cell puts them; a misplaced comma makes it no
// number. Otherwise as ParseNumber.
std::optional<double> ParseGroupedNumber(std::string_view text);

}  // namespace tavri
