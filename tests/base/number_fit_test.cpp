/*
 * Checks that a number too wide for its room is replaced by marks, using a measuring function
 * passed in by the caller so that no real font is needed.
 */
#include "base/number_fit.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

// Every character 10 wide.
double Width(std::string_view text) { return 10.0 * static_cast<double>(text.size()); }

// The marks fill the room in whole characters: 95 / 10 gives nine, 19 / 10 gives one.
TEST(FittedNumberText, ANumberTooWideShowsMarksNeverItsLastDigits) {
  const struct {
    const char* text;
    double room;
    const char* shown;
  } cases[] = {
      {"1234567.89", 100, "1234567.89"},  // just fits
      {"12345678.90", 100, "##########"},
      {"12345678.90", 95, "#########"},
      {"-5", 19, "#"},
      {"-5", 3, "#"},  // one mark at least
      {"", 0, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.text) + " in " + std::to_string(k.room));
    EXPECT_EQ(FittedNumberText(k.text, k.room, Width), k.shown);
  }
}

}  // namespace
}  // namespace tavri
