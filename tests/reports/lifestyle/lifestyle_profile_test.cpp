/*
 * Checks the rules behind a three-way split of lifestyle weights without opening a window. Typed
 * text goes through SetProfileLimit, which stores or refuses one limit at a time;
 * ApplyLifestyleProfile then judges the three together and turns the profile on;
 * LifestyleWeightGroup and LifestyleWeightColour read the limits to place a weight. A limit can
 * pass entry and still fail on Apply, as -5 does. Messages go to a ScriptedUi, which is given its
 * answer before a call that is expected to show one.
 */
#include "reports/lifestyle/lifestyle_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Equal limits are accepted, as in 100, 100, 50; a rising pair is refused. Zero counts as unfilled
// and is looked at before the order, so 50, 100, 0 breaks both rules but gives the "filled"
// message.
TEST(LifestyleProfile, ApplysRulesInOrder) {
  struct Case {
    int g1, g2, g3;
    const char* message;  // null: accepted
  };
  const Case cases[] = {
      {150, 100, 50, nullptr},
      {100, 100, 50, nullptr},
      {300, 2, 1, nullptr},
      {50, 100, 150, "Group 1 lower limit must be greater than group 2 and group 2 must be greater than group 3"},
      {350, 200, 100, "The greatest lifestyle weight is 300"},
      {0, 100, 50, "All 3 lower limits must be filled."},
      {150, 100, 0, "All 3 lower limits must be filled."},
      {100, 50, -5, "The lowest lifestyle weight is 1"},
      {50, 100, 0, "All 3 lower limits must be filled."},  // the first rule wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.g1) + "," + std::to_string(c.g2) + "," + std::to_string(c.g3));
    ScriptedUi ui;
    LifestyleProfile p;
    p.limits = {static_cast<int16_t>(c.g1), static_cast<int16_t>(c.g2), static_cast<int16_t>(c.g3)};
    if (c.message) ui.Answer(Answer::OK);
    EXPECT_EQ(ApplyLifestyleProfile(p, ui), c.message == nullptr);
    EXPECT_EQ(p.on, c.message == nullptr);
    EXPECT_EQ(ui.Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// A limit as it is typed: a number up to the greatest weight is taken, a larger one (any number of
// digits) is refused with the range and the limit in force stays, and what is no number is 0.
TEST(LifestyleProfile, LimitEntry) {
  constexpr const char* kGreatest = "The greatest lifestyle weight is 300";
  constexpr const char* kLowest = "The lowest lifestyle weight is 1";
  struct Case {
    const char* text;
    LimitEntry entry;
    int16_t limit;
    const char* message;  // null: the group's numeric message, or none when taken
  };
  // Halves round to the even number: 12.5 gives 12 and 13.5 gives 14. So 300.5 becomes 300 and is
  // taken, while 300.6 becomes 301 and is refused. The low side is looser: -5 is stored, and only
  // a number below the 16-bit range, such as -32769, is refused here.
  const Case cases[] = {
      {"150", LimitEntry::Taken, 150, nullptr},        {" 12.5 ", LimitEntry::Taken, 12, nullptr},
      {"13.5", LimitEntry::Taken, 14, nullptr},        {"-5", LimitEntry::Taken, -5, nullptr},
      {"300", LimitEntry::Taken, 300, nullptr},        {"300.5", LimitEntry::Taken, 300, nullptr},
      {"1e2", LimitEntry::Taken, 100, nullptr},        {"300.6", LimitEntry::OutOfRange, 7, kGreatest},
      {"301", LimitEntry::OutOfRange, 7, kGreatest},   {"32767", LimitEntry::OutOfRange, 7, kGreatest},
      {"32768", LimitEntry::OutOfRange, 7, kGreatest}, {"99999", LimitEntry::OutOfRange, 7, kGreatest},
      {"1e3", LimitEntry::OutOfRange, 7, kGreatest},   {"-32769", LimitEntry::OutOfRange, 7, kLowest},
      {"", LimitEntry::NotNumeric, 0, nullptr},        {"abc", LimitEntry::NotNumeric, 0, nullptr},
  };
  for (int k = 0; k < 3; ++k) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " in box " + std::to_string(k));
      ScriptedUi ui;
      LifestyleProfile p;
      // No text in the table yields 7, so a 7 found after the call proves the old limit was kept,
      // and a 0 that it was overwritten.
      p.limits = {7, 7, 7};
      if (c.entry != LimitEntry::Taken) ui.Answer(Answer::OK);
      EXPECT_EQ(SetProfileLimit(p, k, c.text, ui), c.entry);
      EXPECT_EQ(p.limits[static_cast<size_t>(k)], c.limit);
      const std::string numeric = "The lower limit for group " + std::to_string(k + 1) + " weight must be numeric";
      if (c.entry == LimitEntry::Taken)
        EXPECT_TRUE(ui.Texts().empty());
      else
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message ? c.message : numeric});
    }
  }
}

// A limit belongs to its own group: with 150, 100, 50 the weight 150 is in group 1 and 149 in
// group 2. Below the last limit the group is 0; weight 1 falls there and comes out green.
TEST(LifestyleProfile, GroupsAndCancel) {
  LifestyleProfile p;
  p.limits = {150, 100, 50};
  EXPECT_EQ(LifestyleWeightGroup(p, 300), 1);
  EXPECT_EQ(LifestyleWeightGroup(p, 150), 1);
  EXPECT_EQ(LifestyleWeightGroup(p, 149), 2);
  EXPECT_EQ(LifestyleWeightGroup(p, 100), 2);
  EXPECT_EQ(LifestyleWeightGroup(p, 50), 3);
  EXPECT_EQ(LifestyleWeightGroup(p, 49), 0);
  EXPECT_EQ(LifestyleWeightColour(p, 200), (Rgb{255, 0, 0}));
  EXPECT_EQ(LifestyleWeightColour(p, 120), (Rgb{0, 255, 255}));
  EXPECT_EQ(LifestyleWeightColour(p, 60), (Rgb{0, 0, 255}));
  EXPECT_EQ(LifestyleWeightColour(p, 1), (Rgb{0, 128, 0}));
  p.on = true;
  bool thematic = true;
  CancelLifestyleProfile(p, thematic);
  EXPECT_FALSE(p.on);
  EXPECT_FALSE(thematic);
  EXPECT_EQ(p.limits[0], 150);  // the limits stay as typed
}

}  // namespace
}  // namespace tavri
