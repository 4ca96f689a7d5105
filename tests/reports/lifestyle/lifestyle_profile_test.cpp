#include "reports/lifestyle/lifestyle_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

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

TEST(LifestyleProfile, LimitEntry) {
  struct Case {
    const char* text;
    bool ok;
    int16_t limit;
  };
  const Case cases[] = {{"150", true, 150},     {" 12.5 ", true, 12}, {"13.5", true, 14}, {"-5", true, -5},
                        {"32767", true, 32767}, {"", false, 0},       {"abc", false, 0},  {"32768", false, 0},
                        {"-32769", false, 0},   {"1e3", true, 1000}};
  for (int k = 0; k < 3; ++k) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " in box " + std::to_string(k));
      ScriptedUi ui;
      LifestyleProfile p;
      p.limits = {7, 7, 7};
      if (!c.ok) ui.Answer(Answer::OK);
      EXPECT_EQ(SetProfileLimit(p, k, c.text, ui), c.ok);
      EXPECT_EQ(p.limits[static_cast<size_t>(k)], c.limit);
      if (!c.ok) {
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The lower limit for group " + std::to_string(k + 1) +
                                                       " weight must be numeric"});
      }
    }
  }
}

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
