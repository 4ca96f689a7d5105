/*
 * Checks the facility, radius and weight-limit entries behind a report dialog, from their first
 * load through validation to the values the report reads. Texts go in as typed; validation may
 * show a message, blank or rewrite a box, and returns the box that stopped it, or None. The
 * answers to those messages are queued on the scripted UI before the call. A valid facility entry
 * is also written into the session's selection and report fields, which is where the results are
 * read back. Emptying the radius is how a cancel reaches the report.
 */
#include "reports/lifestyle/radius_ls_wt_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/session.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Ends both too-high messages and is also the text an oversized upper limit is replaced with, so
// the expected strings must change together with the limit.
const std::string kMax = "300";

TEST(RadiusLSWtRange, FirstLoadShowsTheStarAndTheDefaultRadiusInItsShortestForm) {
  Session s = MakeHandMarket();
  EXPECT_EQ(LoadRadiusRange(s.model).fac, "*");
  EXPECT_EQ(LoadRadiusRange(s.model).radius, "1");
  // 2.5 is exact in a float, so the expected text cannot pick up rounding digits.
  s.model.Header.DefaultRadius = 2.5f;
  const RadiusRangeTexts t = LoadRadiusRange(s.model);
  EXPECT_EQ(t.radius, "2.5");
  EXPECT_EQ(t.lo, "");
  EXPECT_EQ(t.hi, "");
}

// "ProduceReport" on the hand market (facilities 1 to 3, group 3 defined as "1,2").
TEST(RadiusLSWtRange, ProduceReportCases) {
  struct Case {
    const char* name;
    RadiusRangeTexts typed;
    // False means lo and hi are neither checked nor changed: "abc" and "-4" come through as typed.
    bool limits;
    std::vector<Answer> answers;
    // The box that stopped the run; None means the entries were accepted, even if a message was
    // shown on the way.
    RadiusRangeBox refused;
    std::vector<std::string> messages;
    // A refused radius or limit is blanked, while a refused designation keeps its text, outer
    // spaces included.
    RadiusRangeTexts after;
  };
  // The checks run in the order designation, radius, lower limit, upper limit, and stop at the
  // first refusal: "FGz" with radius "x" gives one message and leaves "x" in place. The lower
  // limit must be below 300, so 299.99 passes and 300 does not. An upper limit of 0 gets its own
  // message before it is compared with the lower one. 350 is the exception to refusal: it shows a
  // message, becomes "300" and the run goes on.
  const Case cases[] = {
      {"all facilities", {"*", "2", "", ""}, false, {}, RadiusRangeBox::None, {}, {"*", "2", "", ""}},
      {"hidden limits are not checked",
       {"*", "2", "abc", "-4"},
       false,
       {},
       RadiusRangeBox::None,
       {},
       {"*", "2", "abc", "-4"}},
      {"FG letters, Retry",
       {"FGab", "2", "", ""},
       false,
       {Answer::Retry},
       RadiusRangeBox::Fac,
       {"FGab is not a valid factor designation"},
       {"FGab", "2", "", ""}},
      {"FG letters, Cancel fails too",
       {" fgx ", "2", "", ""},
       false,
       {Answer::Cancel},
       RadiusRangeBox::Fac,
       {"fgx is not a valid factor designation"},
       {" fgx ", "2", "", ""}},
      {"FG alone",
       {"FG", "2", "", ""},
       false,
       {Answer::Cancel},
       RadiusRangeBox::Fac,
       {"FG is not a valid factor designation"},
       {"FG", "2", "", ""}},
      {"letters in the radius",
       {"*", "two", "", ""},
       false,
       {Answer::OK},
       RadiusRangeBox::Radius,
       {std::string(kRadiusNotNumber)},
       {"*", "", "", ""}},
      {"an empty radius",
       {"*", "", "", ""},
       false,
       {Answer::OK},
       RadiusRangeBox::Radius,
       {std::string(kRadiusNotNumber)},
       {"*", "", "", ""}},
      {"a radius of 0",
       {"*", "0", "", ""},
       false,
       {Answer::OK},
       RadiusRangeBox::Radius,
       {std::string(kRadiusNotPositive)},
       {"*", "", "", ""}},
      {"a negative radius",
       {"*", "-1.5", "", ""},
       false,
       {Answer::OK},
       RadiusRangeBox::Radius,
       {std::string(kRadiusNotPositive)},
       {"*", "", "", ""}},
      {"the designation is checked first",
       {"FGz", "x", "", ""},
       false,
       {Answer::Retry},
       RadiusRangeBox::Fac,
       {"FGz is not a valid factor designation"},
       {"FGz", "x", "", ""}},
      {"limits 0 and 300", {"*", "2", "0", "300"}, true, {}, RadiusRangeBox::None, {}, {"*", "2", "0", "300"}},
      {"limits 299.99 and 300",
       {"*", "2", "299.99", "300"},
       true,
       {},
       RadiusRangeBox::None,
       {},
       {"*", "2", "299.99", "300"}},
      {"lower limit 300",
       {"*", "2", "300", "350"},
       true,
       {Answer::OK},
       RadiusRangeBox::Lo,
       {std::string(kLowWeightTooHigh) + kMax},
       {"*", "2", "", "350"}},
      {"lower limit below 0",
       {"*", "2", "-1", "200"},
       true,
       {Answer::OK},
       RadiusRangeBox::Lo,
       {std::string(kLowWeightNotPositive)},
       {"*", "2", "", "200"}},
      {"lower limit no number",
       {"*", "2", "low", "200"},
       true,
       {Answer::OK},
       RadiusRangeBox::Lo,
       {std::string(kLowWeightNotPositive)},
       {"*", "2", "", "200"}},
      {"upper limit no number",
       {"*", "2", "50", "high"},
       true,
       {Answer::OK},
       RadiusRangeBox::Hi,
       {std::string(kHighWeightNotNumber)},
       {"*", "2", "50", ""}},
      {"upper limit 0",
       {"*", "2", "0", "0"},
       true,
       {Answer::OK},
       RadiusRangeBox::Hi,
       {std::string(kHighWeightZero)},
       {"*", "2", "0", ""}},
      {"upper limit equal to the lower",
       {"*", "2", "100", "100"},
       true,
       {Answer::OK},
       RadiusRangeBox::Hi,
       {std::string(kHighWeightNotAboveLow)},
       {"*", "2", "100", ""}},
      {"upper limit below the lower",
       {"*", "2", "100", "50"},
       true,
       {Answer::OK},
       RadiusRangeBox::Hi,
       {std::string(kHighWeightNotAboveLow)},
       {"*", "2", "100", ""}},
      {"upper limit 350 becomes 300",
       {"*", "2", "100", "350"},
       true,
       {Answer::OK},
       RadiusRangeBox::None,
       {std::string(kHighWeightTooHigh) + kMax},
       {"*", "2", "100", "300"}},
  };
  for (const Case& c : cases) {
    Session s = MakeHandMarket();
    s.model.FacilityGroupDefs[3].set("1,2");
    ScriptedUi ui;
    for (Answer a : c.answers) ui.Answer(a);
    // A working copy, because validation edits the texts in place and the case table is const.
    RadiusRangeTexts texts = c.typed;
    EXPECT_EQ(ProduceRadiusRange(s, ui, texts, c.limits), c.refused) << c.name;
    EXPECT_EQ(ui.Texts(), c.messages) << c.name;
    EXPECT_EQ(texts.fac, c.after.fac) << c.name;
    EXPECT_EQ(texts.radius, c.after.radius) << c.name;
    EXPECT_EQ(texts.lo, c.after.lo) << c.name;
    EXPECT_EQ(texts.hi, c.after.hi) << c.name;
    for (const LoggedBox& box : ui.boxes) {
      // The expected buttons follow from the wording: a bad designation offers Retry and Cancel,
      // the number messages just OK.
      const bool prefix = box.text.find("factor designation") != std::string::npos;
      EXPECT_EQ(box.buttons, prefix ? MsgButtons::RetryCancel : MsgButtons::OK) << c.name;
    }
    // An answer left in the queue would mean fewer boxes appeared than the case expects.
    EXPECT_TRUE(ui.AllAnswersUsed()) << c.name;
  }
}

TEST(RadiusLSWtRange, DesignationsFillTheSelectionAndTheFacilityChoice) {
  struct Case {
    const char* typed;
    std::vector<int16_t> facilities;
    std::string text;
  };
  // Outer spaces are trimmed from the stored text, but case and leading zeros stay: "fg03" selects
  // group 3, facilities 1 and 2, and is still stored as "fg03".
  const Case cases[] = {
      {"*", {1, 2, 3}, "*"},
      {" FG3 ", {1, 2}, "FG3"},
      {"fg03", {1, 2}, "fg03"},
      {"2-3", {2, 3}, "2-3"},
  };
  for (const Case& c : cases) {
    Session s = MakeHandMarket();
    s.model.FacilityGroupDefs[3].set("1,2");
    ScriptedUi ui;
    // False is the success result here: the designation was not refused.
    EXPECT_FALSE(CheckFacDesignation(s, ui, c.typed)) << c.typed;
    std::vector<int16_t> chosen;
    // The facility list is filled from index 1, so the loop runs from 1 to Count inclusive.
    for (int k = 1; k <= s.selection.Count; ++k) chosen.push_back(s.selection.FacilityList[static_cast<size_t>(k)]);
    EXPECT_EQ(chosen, c.facilities) << c.typed;
    EXPECT_EQ(s.reports.NbhdFacilityCount, s.selection.Count) << c.typed;
    EXPECT_EQ(s.reports.NbhdFacilityText, c.text) << c.typed;
    EXPECT_EQ(s.selection.DesignationText, c.text) << c.typed;
  }
}

TEST(RadiusLSWtRange, AParserErrorKeepsTheDialogOpenOnTheFacilities) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  // The group number is well formed, so this refusal comes from the missing definition, not from
  // letters after FG as in the cases above.
  RadiusRangeTexts texts{"FG9", "2", "", ""};  // group 9 is not defined
  EXPECT_EQ(ProduceRadiusRange(s, ui, texts, false), RadiusRangeBox::Fac);
  EXPECT_EQ(ui.boxes.size(), 1u);
  // The radius stays because the facility box was the one refused.
  EXPECT_EQ(texts.radius, "2");
}

TEST(RadiusLSWtRange, CancelEmptiesTheRadiusAndTheReportReadsThatAsCancel) {
  RadiusRangeTexts texts{"*", "2", "50", "150"};
  // An assertion that ends the test on failure, since the next lines dereference the optional.
  ASSERT_TRUE(ReadRadiusRange(texts, true).has_value());
  EXPECT_DOUBLE_EQ(ReadRadiusRange(texts, true)->radius, 2);
  EXPECT_DOUBLE_EQ(ReadRadiusRange(texts, true)->lo, 50);
  EXPECT_DOUBLE_EQ(ReadRadiusRange(texts, true)->hi, 150);
  CancelRadiusRange(texts);
  EXPECT_EQ(texts.radius, "");
  EXPECT_EQ(texts.fac, "*");
  EXPECT_EQ(texts.lo, "50");
  // The limits are switched off for this read, so the empty radius alone makes the result empty.
  EXPECT_FALSE(ReadRadiusRange(texts, false).has_value());
}

}  // namespace
}  // namespace tavri
