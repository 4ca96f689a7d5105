/*
 * Exercises the two commands that set sector radii: one derives each radius from population
 * density, the other stores a typed value. Both need a market with sectors, run the commit
 * callback, ask which sectors are meant and are given WriteSectorRadii to store the result. An
 * asterisk, a group such as sg3 or a list names the sectors, and a bad group or radius can be
 * retried or cancelled. PullCalculated is the shared flag to watch: it is cleared when a radius is
 * stored and stays up when none is.
 */
#include "calc/sector_radius.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "grids/column_rules.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Sectors count from 1. Returning all four lets a test check the untouched radii along with the
// new ones; the hand market starts with 0, 0, 0.5 and 0.
std::vector<float> Radii(const Session& s) {
  std::vector<float> out;
  for (size_t i = 1; i <= 4; ++i) out.push_back(s.model.Sectors[i].Radius);
  return out;
}

// The radius is 149.26 / sqrt(population / area), so 2500 people on 1 give 149.26 / 50 = 2.9852.
// An area or population of 0 gives no usable density, and the empty optional keeps that apart from
// a real radius of 0.
TEST(DensityRadius, FromPopulationAndAreaOrNothing) {
  SectorRec r;
  r.CurrentPop = 2500;
  r.Area = 1;
  EXPECT_EQ(DensityRadius(r), std::optional<float>(2.9852f));
  r.Area = 0;
  EXPECT_EQ(DensityRadius(r), std::nullopt);
  r.Area = 1;
  r.CurrentPop = 0;
  EXPECT_EQ(DensityRadius(r), std::nullopt);
}

// Group 3 names sectors 1 and 2. Sector 2 is passed over for want of an area, and sector 4 has an
// area but is not designated, so sector 1 alone is reported. The group is accepted in lower case
// and kept as typed.
TEST(CalcSectorRadius, TheDesignatedSectorsWithAreaAndPopulation) {
  Session s = MakeHandMarket();
  s.calc.PullCalculated = true;
  s.model.Sectors[1].CurrentPop = 2500;
  s.model.Sectors[1].Area = 1;
  s.model.Sectors[2].Area = 0;  // keeps its radius
  s.model.Sectors[4].Area = 4;
  s.model.SectorGroupDefs[3].set("1,2");
  ScriptedUi ui;
  ui.Input("sg3");
  const SectorRadiusOutcome out = CalcSectorRadius(s, ui, {}, WriteSectorRadii);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
            "1-4,7,9,12-14)");
  EXPECT_EQ(ui.prompts[0].title, "Calculate Sector Radius");
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  EXPECT_EQ(out.sectors, std::vector<int16_t>{1});
  EXPECT_EQ(Radii(s), (std::vector<float>{2.9852f, 0, 0.5f, 0}));
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_EQ(s.selection.DesignationText, "sg3");
}

// A sparse sector's density radius beyond the radius column's bounds is not stored: the sector
// keeps its radius and is named with the radius it would have had.
TEST(CalcSectorRadius, ARadiusBeyondTheRadiusColumnIsNamedAndNotStored) {
  // One run shows both outcomes: the refused radius of sector 2 does not hold back sector 1, whose
  // stored radius is enough to make the pulls stale.
  Session s = MakeHandMarket();
  s.calc.PullCalculated = true;
  s.model.Sectors[1].CurrentPop = 2500;
  s.model.Sectors[1].Area = 1;
  s.model.Sectors[2].CurrentPop = 1;
  s.model.Sectors[2].Area = 5;  // 149.26 * sqrt(5) = 333.76
  s.model.Sectors[2].Radius = 4;
  s.model.SectorGroupDefs[3].set("1,2");
  ScriptedUi ui;
  ui.Input("sg3").Answer(Answer::OK);
  const SectorRadiusOutcome out = CalcSectorRadius(s, ui, {}, WriteSectorRadii);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The radius worked out for 1 sector is above the largest radius of "
                                                 "99.99, so its radius is left as it was: " +
                                                 FmtMapKey(s.model.Sectors[2].MapKey) + " (333.76)."});
  EXPECT_EQ(out.sectors, std::vector<int16_t>{1});
  EXPECT_EQ(s.model.Sectors[1].Radius, 2.9852f);
  EXPECT_EQ(s.model.Sectors[2].Radius, 4);
  EXPECT_FALSE(s.calc.PullCalculated);

  // Nothing stored: the results stand.
  s.calc.PullCalculated = true;
  // Sector 2 alone is designated now, so the refusal leaves nothing to store and the flag must
  // stay up.
  s.model.SectorGroupDefs[3].set("2");
  ui.Input("sg3").Answer(Answer::OK);
  EXPECT_TRUE(CalcSectorRadius(s, ui, {}, WriteSectorRadii).sectors.empty());
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST(CalcSectorRadius, AnInvalidGroupAsksAgainAndALongAnswerIsAList) {
  Session s = MakeHandMarket();
  s.model.Sectors[4].Area = 4;  // 800 people on 4: radius 149.26 / sqrt(200)
  ScriptedUi ui;
  // Retry leads back to the prompt, and the blanks round the asterisk are dropped before the
  // answer is kept. Sector 4 comes out at 149.26 / 14.14, about 10.55, well within the column's
  // bounds.
  ui.Input("SGx").Answer(Answer::Retry).Input(" * ");
  const SectorRadiusOutcome out = CalcSectorRadius(s, ui, {}, WriteSectorRadii);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "SGx is not a valid sector designation");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(s.selection.DesignationText, "*");
  EXPECT_EQ(out.sectors, std::vector<int16_t>{4});

  // Five characters are a list, which the parser refuses with its own message.
  s = MakeHandMarket();
  s.calc.PullCalculated = true;
  ScriptedUi list;
  list.Input("SG123").Answer(Answer::OK);
  EXPECT_TRUE(CalcSectorRadius(s, list, {}, WriteSectorRadii).sectors.empty());
  ASSERT_EQ(list.boxes.size(), 1u);
  // The test does not tie itself to the parser's wording; it only rules out the group message,
  // which would mean that the answer took the wrong path.
  EXPECT_NE(list.boxes[0].text, "SG123 is not a valid sector designation");
  EXPECT_TRUE(s.calc.PullCalculated);

  // Cancel in the retry box and a dismissed prompt both end the command with nothing stored, so
  // the flag raised before the list case is still up at the end.
  ScriptedUi cancel;
  cancel.Input("SGx").Answer(Answer::Cancel);
  EXPECT_TRUE(CalcSectorRadius(s, cancel, {}, WriteSectorRadii).sectors.empty());
  ScriptedUi empty;
  empty.Input(std::nullopt);
  EXPECT_TRUE(CalcSectorRadius(s, empty, {}, WriteSectorRadii).sectors.empty());
  EXPECT_TRUE(s.calc.PullCalculated);
}

// Both ends of the range are accepted. The typed radius goes to the designated sectors 1 and 2,
// while sector 3 keeps its 0.5.
TEST(UpdateSectorRadius, ZeroToNinetyNineNinetyNineAcceptedOthersAskAgain) {
  for (const char* good : {"0", "99.99", "12.5"}) {
    Session s = MakeHandMarket();
    s.calc.PullCalculated = true;
    ScriptedUi ui;
    ui.Input("1-2").Input(good);
    const SectorRadiusOutcome out = UpdateSectorRadius(s, ui, {}, WriteSectorRadii);
    EXPECT_EQ(ui.prompts[0].title, "Update Sector Radius");
    EXPECT_EQ(ui.prompts[1].prompt, "Please enter the new radius (0-99.99)");
    EXPECT_EQ(ui.prompts[1].title, "Update Sector Radius");
    EXPECT_EQ(ui.prompts[1].defaultText, "");
    EXPECT_EQ(out.sectors, (std::vector<int16_t>{1, 2})) << good;
    // Converted at the same float width as the stored radius, so that exact equality can be asked
    // for.
    const float r = std::stof(good);
    EXPECT_EQ(Radii(s), (std::vector<float>{r, r, 0.5f, 0})) << good;
    EXPECT_FALSE(s.calc.PullCalculated);
  }
  Session s = MakeHandMarket();
  s.calc.PullCalculated = true;
  ScriptedUi ui;
  // The sectors are asked for once and each Retry returns to the radius prompt, which is why a
  // single asterisk is followed by three values: one above the range, one below it and one that is
  // no number.
  ui.Input("*").Input("100").Answer(Answer::Retry).Input("-1").Answer(Answer::Retry).Input("x").Answer(Answer::Cancel);
  EXPECT_TRUE(UpdateSectorRadius(s, ui, {}, WriteSectorRadii).sectors.empty());
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"100 is not a valid sector radius (0-99.99)",
                                                  "-1 is not a valid sector radius (0-99.99)",
                                                  "x is not a valid sector radius (0-99.99)"}));
  EXPECT_EQ(Radii(s), (std::vector<float>{0, 0, 0.5f, 0}));
  EXPECT_TRUE(s.calc.PullCalculated);
}

// Without sectors, each command must say so and stop before it asks anything. The two messages
// differ only in their last words, calculate or update.
TEST(SectorRadiusCommands, NoSectorsAndTheCommitStep) {
  Session s = MakeHandMarket();
  s.model.Header.SectorCount = 0;
  ScriptedUi ui;
  ui.Answer(Answer::OK).Answer(Answer::OK);
  CalcSectorRadius(s, ui, {}, WriteSectorRadii);
  UpdateSectorRadius(s, ui, {}, WriteSectorRadii);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"You must have sectors in order to calculate radius",
                                                  "You must have sectors in order to update radius"}));
  // The sectors are back, so it is the abort that ends both commands here. The same ui serves all
  // four calls, so its empty prompt list shows that neither kind of stop came after a question.
  s = MakeHandMarket();
  const std::function<void()> abort = [&] { s.run.AbortFlag = true; };
  CalcSectorRadius(s, ui, abort, WriteSectorRadii);
  UpdateSectorRadius(s, ui, abort, WriteSectorRadii);
  EXPECT_TRUE(ui.prompts.empty());
}

}  // namespace
}  // namespace tavri
