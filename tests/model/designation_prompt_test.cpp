/*
 * Checks how an answer typed at the designation prompt yields a group number, 0 for an ordinary
 * designation, or no value for a malformed group reference, and how the refusal quotes the answer.
 */
#include "model/designation_prompt.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavri {
namespace {

TEST(DesignationGroup, TheGroupReferenceRule) {
  using K = DesignationKind;
  struct Case {
    const char* answer;
    K kind;
    std::optional<int16_t> group;
  };
  // "FG-1" comes back as group -1 instead of being refused here; the range check belongs to the
  // parsers, which answer it with "No such facility group number".
  const Case cases[] = {
      {"sg3", K::Sector, 3},    {"SG12", K::Sector, 12},   {"  Sg7 ", K::Sector, 7},     {"SG123", K::Sector, 0},
      {"SGx", K::Sector, {}},   {"SG", K::Sector, 0},      {"1-4,7", K::Sector, 0},      {"*", K::Sector, 0},
      {"FG2", K::Sector, 0},    {"fg2", K::Facility, 2},   {"FGab", K::Facility, {}},    {"SG2", K::Facility, 0},
      {"FG 4", K::Facility, 4}, {"FG-1", K::Facility, -1}, {"My Chain", K::Facility, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DesignationGroup(c.answer, c.kind), c.group) << c.answer;
}

TEST(DesignationGroup, TheRefusalNamesTheAnswerAsTyped) {
  EXPECT_EQ(InvalidDesignationMessage("SGx ", DesignationKind::Sector), "SGx  is not a valid sector designation");
  EXPECT_EQ(InvalidDesignationMessage("fgx", DesignationKind::Facility), "fgx is not a valid facility designation");
}

}  // namespace
}  // namespace tavri
