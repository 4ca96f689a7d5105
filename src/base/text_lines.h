// Text files of other programs' making read one line a row: each line ended by CR LF or LF, the
// last one perhaps by nothing; 8-bit texts are Windows-1252, or UTF-8 where the program wrote them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavri {

// The lines without their line ends; a tab or a lone CR stays in its line. A file that ends in
// a line end has no empty line after it.
std::vector<std::string_view> TextFileLines(std::string_view bytes);
// The same lines read as Windows-1252, in UTF-8.
std::vector<std::string> DecodeCp1252Lines(std::string_view bytes);

}  // namespace tavri
