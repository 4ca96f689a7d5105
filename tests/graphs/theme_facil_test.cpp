/*
 * Checks the logic behind choosing a facility, a radius and three limits, with no real window:
 * filling the boxes, checking one as it is typed in or left, and the final OK. ThemeFacilState
 * holds the stored numbers and ThemeFacilTexts what stands in the boxes. Messages go through
 * ScriptedUi, where the tests read them back. Typing stores a usable radius silently, leaving a
 * box reports what is wrong with it, and OK runs its own checks and returns the box at fault, or
 * None.
 */
#include <gtest/gtest.h>

#include "graphs/theme_facil.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

TEST(ThemeFacil, LoadListsFacilitiesAndOffersTheLastChoices) {
  Session s;
  BuildWriterMarket(s);
  // A key is listed divided by 100 with trailing zeros dropped, so 1250 must appear as "12.5".
  s.model.Facilities[3].MapKey = 1250;
  ThemeFacilLoad load = LoadThemeFacil(s.model, s.theme);
  // Five facilities plus the prompt at index 0, so a list index is also the facility number and 0
  // means none chosen.
  ASSERT_EQ(load.items.size(), 6u);
  EXPECT_EQ(load.items[0], "Choose facility from dropdown list");
  EXPECT_EQ(load.items[1], "1.  Store 1         ");
  EXPECT_EQ(load.items[2], "2.  Wholesale Outlet");
  EXPECT_EQ(load.items[3], "12.5  Store 3         ");
  EXPECT_EQ(load.selected, 0);
  EXPECT_EQ(load.radius, " ");
  EXPECT_EQ(load.limits, (std::array<std::string, 3>{" ", " ", " "}));

  s.theme.ThemeFacIndex = 5;  // the last facility
  s.theme.ThemeRadius = 0.5f;
  // Limits are numbered from 1 while load.limits starts at 0. Limit 2 stays unset here and must
  // still show as a single blank.
  s.theme.ThemeLimits[1] = 149;
  s.theme.ThemeLimits[3] = 59.5f;
  load = LoadThemeFacil(s.model, s.theme);
  EXPECT_EQ(load.selected, 5);
  EXPECT_EQ(load.radius, "0.5");
  EXPECT_EQ(load.limits, (std::array<std::string, 3>{"149", " ", "59.5"}));

  // A model with fewer facilities than the number kept: nothing is preselected.
  s.model.Header.FacilityCount = 4;
  // The kept index 5 now lies above the count of 4, so the selection falls back to the prompt.
  EXPECT_EQ(LoadThemeFacil(s.model, s.theme).selected, 0);
}

TEST(ThemeFacil, RadiusKeystrokesOnlyStoreAndLeavingChecks) {
  ThemeFacilState st;
  // ".5" and "0.5" can be typed: the partial texts store nothing and raise nothing.
  for (const char* text : {".", ".5", "0", "0.", "0.5"}) ThemeRadiusChange(st, text);
  EXPECT_FLOAT_EQ(st.ThemeRadius, 0.5f);
  // Text that is no number leaves the last good radius in place, so an emptied box and the stored
  // value can differ until a later check.
  ThemeRadiusChange(st, "");
  ThemeRadiusChange(st, "x");
  EXPECT_FLOAT_EQ(st.ThemeRadius, 0.5f);

  struct Case {
    const char* text;
    bool refused;
    const char* message;
    float radius;  // ThemeRadius afterwards, from 3
  };
  // Unreadable text leaves the stored 3 alone, while a readable number that is not positive sets
  // it to 0. 1e39 is a valid number but too large for a float (about 3.4e38), so it counts as
  // unreadable.
  const Case cases[] = {
      {"2.5", false, nullptr, 2.5f},
      {"a", true, "The radius must be a number", 3},
      {" ", true, "The radius must be a number", 3},
      {"", true, "The radius must be a number", 3},
      {"1e39", true, "The radius must be a number", 3},
      {"0", true, "The radius must be a number greater than zero", 0},
      {"-2", true, "The radius must be a number greater than zero", 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.text);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    // The state is shared by the cases, so the starting radius must be set again for each.
    st.ThemeRadius = 3;
    EXPECT_EQ(ThemeRadiusLeave(ui, st, t.text), t.refused);
    EXPECT_EQ(ui.TakeTexts(), t.message ? std::vector<std::string>{t.message} : std::vector<std::string>{});
    EXPECT_FLOAT_EQ(st.ThemeRadius, t.radius);
  }
}

TEST(ThemeFacil, LimitBoxLeftIsTakenToAWholeNumberBelow300) {
  struct Case {
    const char* text;
    bool refused;
    const char* message;
    float limit;  // ThemeLimits(2) afterwards, from 7
  };
  // Halves round to the even neighbour: 98.5 gives 98 and 99.5 gives 100. The bound is tested
  // after rounding, so 299.4 passes as 299 while 299.5 becomes 300 and is refused. Negative limits
  // are accepted, and a refused text leaves the stored 7 unchanged.
  const Case cases[] = {
      {"149", false, nullptr, 149},
      {"98.5", false, nullptr, 98},
      {"99.5", false, nullptr, 100},
      {"299.4", false, nullptr, 299},
      {"-3", false, nullptr, -3},
      {"299.5", true, "The range must be a number less than 300", 7},
      {"300", true, "The range must be a number less than 300", 7},
      {" ", true, "The range must be a number", 7},
      {"", true, "The range must be a number", 7},
      {"ten", true, "The range must be a number", 7},
      {"1e300", true, "The range must be a number", 7},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.text);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    ThemeFacilState st;
    st.ThemeLimits[2] = 7;
    EXPECT_EQ(ThemeLimitLeave(ui, st, 2, t.text), t.refused);
    EXPECT_EQ(ui.TakeTexts(), t.message ? std::vector<std::string>{t.message} : std::vector<std::string>{});
    EXPECT_FLOAT_EQ(st.ThemeLimits[2], t.limit);
    EXPECT_FLOAT_EQ(st.ThemeLimits[1], 0);
  }
}

// OK checks the facility first, then the radius, then the limits from the top down, and stops at
// the first error. The first case has every box wrong yet expects only the facility message.
TEST(ThemeFacil, OkChecksInOrder) {
  struct Case {
    const char* name;
    int selected;
    const char* radius;
    // The radius already stored before OK, as earlier keystrokes would have left it.
    float keptRadius;
    std::array<std::string, 3> limits;
    ThemeBox box;
    const char* message;  // nullptr: accepted
  };
  // Limits must fall strictly, so 99 under 99 is refused, and the box returned is the lower one of
  // the pair. An empty radius box passes on a kept radius of 4, but the text "x" is refused even
  // with 5 kept.
  const Case cases[] = {
      {"no facility",
       0,
       "",
       0,
       {"", "", ""},
       ThemeBox::Facility,
       "You must choose a facility from the drop down list box"},
      {"nothing selected",
       -1,
       "2",
       0,
       {"3", "2", "1"},
       ThemeBox::Facility,
       "You must choose a facility from the drop down list box"},
      {"initial blank radius", 2, " ", 0, {"3", "2", "1"}, ThemeBox::Radius, "The radius must be a number"},
      {"zero radius", 2, "0", 5, {"3", "2", "1"}, ThemeBox::Radius, "The radius must be a number greater than zero"},
      {"radius typed after a valid one", 2, "x", 5, {"3", "2", "1"}, ThemeBox::Radius, "The radius must be a number"},
      {"blank limit",
       2,
       "2",
       0,
       {"149", " ", "59"},
       ThemeBox::Limit2,
       "All ranges must be numeric - a blank is not numeric"},
      {"limits out of order",
       2,
       "2",
       0,
       {"99", "149", "59"},
       ThemeBox::Limit2,
       "149 is greater than 99  Each number must be less than the one above it."},
      {"equal limits",
       2,
       "2",
       0,
       {"99", "99", "59"},
       ThemeBox::Limit2,
       "99 is greater than 99  Each number must be less than the one above it."},
      {"third not below second",
       2,
       "2",
       0,
       {"149", "59", "60"},
       ThemeBox::Limit3,
       "60 is greater than 59  Each number must be less than the one above it."},
      {"accepted", 2, "2", 0, {"149.5", "99", "59"}, ThemeBox::None, nullptr},
      {"emptied box keeps the last radius", 2, "", 4, {"149", "99", "59"}, ThemeBox::None, nullptr},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    ThemeFacilState st;
    st.ThemeRadius = t.keptRadius;
    ThemeFacilTexts texts{t.selected, t.radius, t.limits};
    EXPECT_EQ(ThemeFacilOK(ui, st, texts), t.box);
    EXPECT_EQ(ui.TakeTexts(), t.message ? std::vector<std::string>{t.message} : std::vector<std::string>{});
    // A refused radius clears both the box and the stored value. If the 5 stayed, the next OK
    // would find an empty box with a kept radius and accept it.
    if (t.box == ThemeBox::Radius) {
      EXPECT_EQ(texts.radius, "");
      EXPECT_EQ(st.ThemeRadius, 0);
    }
    if (t.box == ThemeBox::None) {
      EXPECT_EQ(st.ThemeFacIndex, 2);
      EXPECT_GT(st.ThemeRadius, 0);
    }
  }
  ScriptedUi ui;
  ThemeFacilState st;
  ThemeFacilTexts texts{3, "0.5", {"149.5", "99", "59"}};
  EXPECT_EQ(ThemeFacilOK(ui, st, texts), ThemeBox::None);
  EXPECT_EQ(st.ThemeFacIndex, 3);
  EXPECT_FLOAT_EQ(st.ThemeRadius, 0.5f);
  EXPECT_FLOAT_EQ(st.ThemeLimits[1], 149.5f);  // OK keeps the fraction
  EXPECT_FLOAT_EQ(st.ThemeLimits[3], 59);
  // The boxes use slots 1 to 3; slot 4 belongs to none of them and must stay untouched.
  EXPECT_FLOAT_EQ(st.ThemeLimits[4], 0);
}

}  // namespace
}  // namespace tavri
