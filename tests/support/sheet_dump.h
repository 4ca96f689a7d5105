// A Sheet as text, for golden files: its counts and views, then every cell that shows something
// (a text or a border or a colour of its own) with its look. Reports compare their layout with a
// golden file under tests/reports/golden/.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tavri {

class Sheet;

// One line per sheet property, then one line per cell that holds a value or is drawn with a
// border or a colour other than the defaults, row by row. A cell's font is named only where it
// differs from the sheet's.
std::string DumpSheet(const Sheet& sheet);

// Every cell of the two sheets, headings included, alike: its stored value, display text and
// whole style (font, colours, borders, alignment, kind, lock, formula); then the counts, the sheet's
// font, each column's width (as set and as shown) and hidden flag, and each row's height and hidden
// flag. A failure names the first cell or property that differs.
::testing::AssertionResult SheetsAlike(const Sheet& got, const Sheet& want);

// The text against the golden file tests/<relativePath>, naming the first line that differs.
// With TAVRI_UPDATE_GOLDEN=1 in the environment the file is written instead (and the check passes).
::testing::AssertionResult MatchesGolden(const std::string& text, const std::string& relativePath);

}  // namespace tavri
