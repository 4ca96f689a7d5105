// Report texts against golden files compared byte for byte. The files are written by hand from the
// table layouts and never regenerated from the code; a mismatch prints both texts line by line
// under a column ruler, with CR, LF and trailing blanks made visible.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tavri {

// The text against tests/<relativePath>.
::testing::AssertionResult MatchesTextGolden(std::string_view bytes, const std::string& relativePath);
// The bytes of tests/<relativePath>; empty when there is no such file.
std::string ReadTextGolden(const std::string& relativePath);

// A text with CR shown as "<CR>", LF as "<LF>" and each trailing blank of a line as "~".
std::string VisibleText(std::string_view line);

// The lines of a CR LF text, without their line ends.
std::vector<std::string> CrLfLines(std::string_view bytes);

}  // namespace tavri
