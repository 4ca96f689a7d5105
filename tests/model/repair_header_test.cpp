/*
 * Checks the two passes that put a loaded model's header in order, one before the arrays are sized
 * and one after. A table of cases drives a single test body: it starts from a header that needs no
 * repair, lets the case spoil a few fields, runs the pass that the case belongs to, and compares
 * both the message boxes shown and the resulting session. Repairs without a message are listed
 * with an empty message list, so an unexpected box fails the case just as a missing one does. A
 * separate test covers the handling of the model path.
 */
#include "model/repair_header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

// NaN compares false with everything, so a plain test for zero or for "not above zero" written as
// x <= 0 would let it through. The NaN cases make sure that such fields are repaired too.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The texts are compared character by character, with their double spaces and trailing blanks. The
// month message speaks of 1 to 12 while the header stores 0 to 11, so "set to 1" means that 0 is
// stored.
const char* const kMonthMsg = "Field date month is not between 1 and 12. It is being set to 1.";
const char* const kImageMsg = "Zero image is not allowed.  It is being set to 1. ";
const char* const kToleranceMsg = "Zero tolerance is not allowed.  A default of .005 is being substituted. ";
const char* const kRadiusMsg = "Zero radius is not allowed.  It is being set to 1. ";

// A header that needs no repair.
Session SoundModel() {
  Session s;
  ModelHeader& h = s.model.Header;
  // Months in the header count from 0, so 3 is April. The market dates expected below count from 1
  // and show it as 4.
  h.FieldMonth = 3;
  h.FieldYear = 2004;
  h.LowImage = 50;
  h.FitTolerance = 0.01f;
  h.DefaultRadius = 2;
  h.DistanceUnit = kDistanceMiles;
  h.AreaUnit = kAreaSquareFeet;
  // Both factors already have the value that belongs to miles and square feet, so the pass writes
  // back what is there and the header stays equal.
  h.DistanceFactor = 1;
  h.AreaFactor = 1;
  h.MapScale = 1;
  h.Coordinates = kCoordinatesPlanar;
  h.SecondPopYears = 2;
  h.ThirdPopYears = 5;
  // 0 stands for no limit given: the header keeps the 0 and the run works with 100.
  h.MaxPullDistance = 0;
  // These two maxima are the bounds that the cases of the second pass cut their counts to.
  h.MaxSites = 3;
  h.MaxSisterPairs = 2;
  h.PriceWeight = 100;
  // Already ends in a slash and has no blanks around it, so the second pass has nothing to change.
  h.MapFolder.set("maps/");
  return s;
}

// Selects which of the two repair functions the test body calls for a case.
enum class Group { BeforeRedim, AfterRedim };

struct RepairCase {
  const char* name;
  Group group;
  // Spoils the sound session before the repair runs.
  std::function<void(Session&)> setup;
  // The texts of the boxes expected, in the order they must appear. Empty means that the repair
  // has to be silent.
  std::vector<std::string> messages;
  // Looks at the session afterwards. It may be an empty function when only the messages matter.
  std::function<void(const Session&)> check;
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it a
// failure would show the bytes of the struct instead of the case's name.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairHeaderTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairHeaderTest, Repairs) {
  const RepairCase& c = GetParam();
  Session s = SoundModel();
  c.setup(s);
  ScriptedUi ui;
  // One OK is queued for each expected message, so the script holds as many answers as the case
  // should use up.
  for (size_t k = 0; k < c.messages.size(); ++k) ui.Answer(Answer::OK);

  if (c.group == Group::BeforeRedim) {
    RepairHeaderBeforeRedim(s, "/data/springfield.bal", ui);
  } else {
    // This pass gets no user interface and cannot show a box, so its cases must leave the message
    // list empty.
    RepairHeaderAfterRedim(s);
  }

  // Compares the whole list, so a missing, extra or misplaced message fails here.
  EXPECT_EQ(ui.Texts(), c.messages);
  for (const LoggedBox& box : ui.boxes) {
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(box.title, "");
  }
  c.check(s);
}

// For cases where the sound header itself is the input.
void NoChange(Session&) {}

std::vector<RepairCase> BeforeRedimCases() {
  return {
      {"SoundHeaderKeepsItsValues",
       Group::BeforeRedim,
       NoChange,
       {},
       [](const Session& s) {
         // Built anew for the comparison, so each field the pass changed without need shows as a
         // difference.
         Session sound = SoundModel();
         EXPECT_EQ(s.model.Header, sound.model.Header);
         EXPECT_EQ(s.run.MaxDistance, 100);
       }},
      {"MaxPullDistanceFromOneToFourBecomesZero",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MaxPullDistance = 3; },
       {},
       [](const Session& s) {
         // Values from 1 to 4 are too small to be accepted. The header gets 0, and the run takes
         // its 100 from that.
         EXPECT_EQ(s.model.Header.MaxPullDistance, 0);
         EXPECT_EQ(s.run.MaxDistance, 100);
       }},
      {"MaxPullDistanceInRangeIsKept",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MaxPullDistance = 250; },
       {},
       [](const Session& s) {
         // The accepted range is 5 to 1000 with both ends included, as the next two cases show. An
         // accepted value goes to the run as it is.
         EXPECT_EQ(s.model.Header.MaxPullDistance, 250);
         EXPECT_EQ(s.run.MaxDistance, 250);
       }},
      {"MaxPullDistanceOfFiveIsKept",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MaxPullDistance = 5; },
       {},
       [](const Session& s) { EXPECT_EQ(s.run.MaxDistance, 5); }},
      {"MaxPullDistanceOfAThousandIsKept",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MaxPullDistance = 1000; },
       {},
       [](const Session& s) { EXPECT_EQ(s.run.MaxDistance, 1000); }},
      {"MaxPullDistanceAboveAThousandBecomesZero",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MaxPullDistance = 1001; },
       {},
       [](const Session& s) {
         // 1001 is the first value above the range. It is not cut to 1000 but treated as not
         // given, so the run gets 100.
         EXPECT_EQ(s.model.Header.MaxPullDistance, 0);
         EXPECT_EQ(s.run.MaxDistance, 100);
       }},
      {"MaxPullDistanceNegativeBecomesZero",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MaxPullDistance = -5; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.MaxPullDistance, 0); }},
      {"FieldMonthTwelveBecomesJanuary",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.FieldMonth = 12; },
       {kMonthMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.FieldMonth, 0); }},
      {"FieldMonthNegativeBecomesJanuary",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.FieldMonth = -1; },
       {kMonthMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.FieldMonth, 0); }},
      {"LowImageZeroBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.LowImage = 0; },
       {kImageMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.LowImage, 1.0f); }},
      {"LowImageNaNBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.LowImage = kNaN; },
       {kImageMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.LowImage, 1.0f); }},
      {"FitToleranceZeroBecomesDefault",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.FitTolerance = 0; },
       {kToleranceMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.FitTolerance, 0.005f); }},
      {"FitToleranceNaNBecomesDefault",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.FitTolerance = kNaN; },
       {kToleranceMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.FitTolerance, 0.005f); }},
      {"DefaultRadiusZeroBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.DefaultRadius = 0; },
       {kRadiusMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.DefaultRadius, 1.0f); }},
      {"DefaultRadiusNegativeBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.DefaultRadius = -0.5f; },
       {kRadiusMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.DefaultRadius, 1.0f); }},
      {"DefaultRadiusNaNBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.DefaultRadius = kNaN; },
       {kRadiusMsg},
       [](const Session& s) { EXPECT_EQ(s.model.Header.DefaultRadius, 1.0f); }},
      {"MessagesComeInStepOrder",
       Group::BeforeRedim,
       [](Session& s) {
         // Spoils five things at once, since the order of the boxes can only be seen when several
         // of them appear in one run. The fields are set in the same order as their messages are
         // expected.
         ModelHeader& h = s.model.Header;
         h.FieldMonth = 12;
         h.LowImage = 0;
         h.FitTolerance = 0;
         h.DefaultRadius = 0;
         h.SecondPopYears = 4;
         h.ThirdPopYears = 4;
       },
       {kMonthMsg, kImageMsg, kToleranceMsg, kRadiusMsg,
        "Population dates of 4 and 4 are invalid and being changed to 1 & 3"},
       [](const Session&) {}},
      {"DistanceFactorForKilometres",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.DistanceUnit = kDistanceKilometres; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.DistanceFactor, 0.625f); }},
      {"DistanceFactorForMiles",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.DistanceFactor = 7; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.DistanceFactor, 1.0f); }},
      {"MapScaleNotAboveZeroBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MapScale = -2; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.MapScale, 1.0f); }},
      {"MapScaleNaNBecomesOne",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MapScale = kNaN; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.MapScale, 1.0f); }},
      {"PlanarMapScaleIsKept",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MapScale = 2.5f; },
       {},
       [](const Session& s) {
         // With planar coordinates a scale above zero belongs to the model and is kept. Only zero,
         // negative and NaN scales become 1.
         EXPECT_EQ(s.model.Header.MapScale, 2.5f);
         EXPECT_EQ(s.run.CoordDecimals, 2);
       }},
      {"LatLongInKilometresScalesBySixteenTenths",
       Group::BeforeRedim,
       [](Session& s) {
         // With latitude and longitude the stored scale is ignored. The 2.5 is there to show that
         // it gets overwritten.
         s.model.Header.Coordinates = kCoordinatesLatLong;
         s.model.Header.DistanceUnit = kDistanceKilometres;
         s.model.Header.MapScale = 2.5f;
       },
       {},
       [](const Session& s) {
         // 1.6 is the inverse of the 0.625 used as the distance factor for kilometres, so the two
         // must change together.
         EXPECT_EQ(s.model.Header.MapScale, 1.6f);
         EXPECT_EQ(s.run.CoordDecimals, 6);
       }},
      {"LatLongInMilesScalesByOne",
       Group::BeforeRedim,
       [](Session& s) {
         s.model.Header.Coordinates = kCoordinatesLatLong;
         // The unit is still miles from the sound header, which makes the scale 1 whatever was
         // stored.
         s.model.Header.MapScale = 2.5f;
       },
       {},
       [](const Session& s) {
         EXPECT_EQ(s.model.Header.MapScale, 1.0f);
         EXPECT_EQ(s.run.CoordDecimals, 6);
       }},
      {"AreaFactorForSquareMetres",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.AreaUnit = kAreaSquareMetres; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.AreaFactor, 10.76391f); }},
      {"AreaFactorForSquareFeet",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.AreaFactor = 3; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.AreaFactor, 1.0f); }},
      {"ModelPathAndBasePath",
       Group::BeforeRedim,
       NoChange,
       {},
       [](const Session& s) {
         // The path comes from the call in the test body, not from the header. The base path is
         // the same text without ".bal".
         EXPECT_TRUE(s.run.ModelLoaded);
         EXPECT_EQ(s.run.ModelPath, "/data/springfield.bal");
         EXPECT_EQ(s.run.ModelBasePath, "/data/springfield");
       }},
      {"TacticsMarketDateEighteenMonthsOn",
       Group::BeforeRedim,
       [](Session& s) {
         // Only this kind of model gets its market date worked out from the field date.
         s.run.ModelKind = "Tactics";
         s.model.Header.FieldMonth = 10;  // November
         s.model.Header.FieldYear = 2004;
         s.model.Header.MonthsToMarket = 18;
       },
       {},
       [](const Session& s) {
         // Month 10 counted from 0 is 11 counted from 1. 11 + 18 = 29, which is two full years and
         // month 5, so 2004 becomes 2006.
         EXPECT_EQ(s.run.MarketDate, (MonthOfYear{5, 2006}));
       }},
      {"TacticsMarketDateWithNoMonthsIsTheFieldDate",
       Group::BeforeRedim,
       [](Session& s) {
         s.run.ModelKind = "Tactics";
         s.model.Header.MonthsToMarket = 0;
       },
       {},
       [](const Session& s) {
         EXPECT_EQ(s.run.MarketDate, (MonthOfYear{4, 2004}));
       }},
      {"TacticsMarketDateFromTheRepairedFieldMonth",
       Group::BeforeRedim,
       [](Session& s) {
         s.run.ModelKind = "Tactics";
         // The month has to be repaired before the date is worked out. Repaired it is January, and
         // two months on is March 2004. The raw 12 would count as month 13 and lead to March 2005.
         s.model.Header.FieldMonth = 12;
         s.model.Header.MonthsToMarket = 2;
       },
       {kMonthMsg},
       [](const Session& s) {
         EXPECT_EQ(s.run.MarketDate, (MonthOfYear{3, 2004}));
       }},
      {"TacticsNegativeMonthsToMarketBecomesZero",
       Group::BeforeRedim,
       [](Session& s) {
         s.run.ModelKind = "Tactics";
         s.model.Header.MonthsToMarket = -7;
       },
       {},
       [](const Session& s) {
         // The negative number is replaced in the header as well, so the date falls back to the
         // field date, April 2004.
         EXPECT_EQ(s.model.Header.MonthsToMarket, 0);
         EXPECT_EQ(s.run.MarketDate, (MonthOfYear{4, 2004}));
       }},
      {"BalanceLeavesTheMarketDate",
       Group::BeforeRedim,
       [](Session& s) {
         // The kind is left as a new session has it. Worked out from April 2004 and 18 months the
         // date would be October 2005, so the old value shows that nothing was computed.
         s.run.MarketDate = MonthOfYear{7, 1999};
         s.model.Header.MonthsToMarket = 18;
       },
       {},
       [](const Session& s) {
         EXPECT_EQ(s.run.MarketDate, (MonthOfYear{7, 1999}));
       }},
      {"SingleMarket",
       Group::BeforeRedim,
       [](Session& s) {
         // Starts as true so that the pass has to clear it. A number in element 1 alone does not
         // make several markets.
         s.run.MultiMarket = true;
         s.model.Header.MarketNumbers[1] = 12;
       },
       {},
       [](const Session& s) { EXPECT_FALSE(s.run.MultiMarket); }},
      {"MultiMarketFromAThirdMarket",
       Group::BeforeRedim,
       [](Session& s) {
         // Element 1 was shown above to have no effect by itself, so it is the number in element 3
         // that turns the flag on. The next case does the same with element 4 alone.
         s.model.Header.MarketNumbers[1] = 12;
         s.model.Header.MarketNumbers[3] = 14;
       },
       {},
       [](const Session& s) { EXPECT_TRUE(s.run.MultiMarket); }},
      {"MultiMarketFromAFourthMarket",
       Group::BeforeRedim,
       [](Session& s) { s.model.Header.MarketNumbers[4] = 1; },
       {},
       [](const Session& s) { EXPECT_TRUE(s.run.MultiMarket); }},
      {"PopulationDatesFourAndFourBecomeOneAndThree",
       Group::BeforeRedim,
       [](Session& s) {
         // Each value is acceptable alone, but the third date must lie after the second. Equal
         // dates are refused and both are replaced, not just one.
         s.model.Header.SecondPopYears = 4;
         s.model.Header.ThirdPopYears = 4;
       },
       {"Population dates of 4 and 4 are invalid and being changed to 1 & 3"},
       [](const Session& s) {
         EXPECT_EQ(s.model.Header.SecondPopYears, 1);
         EXPECT_EQ(s.model.Header.ThirdPopYears, 3);
         // The months are the years times 12 and are taken after the repair, so 1 and 3 give 12
         // and 36 instead of 48 twice.
         EXPECT_EQ(s.run.Pop2Months, 12);
         EXPECT_EQ(s.run.Pop3Months, 36);
       }},
      {"PopulationDatesOutOfRangeRepairedSilently",
       Group::BeforeRedim,
       [](Session& s) {
         // Each value is out of its own range and is replaced without a box. The results 1 and 3
         // are in order, so the later check has nothing to report.
         s.model.Header.SecondPopYears = 0;
         s.model.Header.ThirdPopYears = 12;
       },
       {},
       [](const Session& s) {
         EXPECT_EQ(s.model.Header.SecondPopYears, 1);
         EXPECT_EQ(s.model.Header.ThirdPopYears, 3);
       }},
      {"PopulationDatesMessageNamesTheSilentlyRepairedValues",
       Group::BeforeRedim,
       [](Session& s) {
         // Two steps meet here. The 1 is out of range for the third date and silently becomes 3,
         // then 5 and 3 are found out of order. The message therefore names 5 and 3, not the 5 and
         // 1 that were loaded.
         s.model.Header.SecondPopYears = 5;
         s.model.Header.ThirdPopYears = 1;
       },
       {"Population dates of 5 and 3 are invalid and being changed to 1 & 3"},
       [](const Session& s) {
         EXPECT_EQ(s.model.Header.SecondPopYears, 1);
         EXPECT_EQ(s.model.Header.ThirdPopYears, 3);
       }},
      {"PopulationMonths",
       Group::BeforeRedim,
       [](Session& s) {
         // 11 is the largest third date accepted, as the 12 in an earlier case is replaced.
         s.model.Header.SecondPopYears = 10;
         s.model.Header.ThirdPopYears = 11;
       },
       {},
       [](const Session& s) {
         EXPECT_EQ(s.run.Pop2Months, 120);
         EXPECT_EQ(s.run.Pop3Months, 132);
       }},
  };
}

// Cases for the pass that runs once the arrays exist. It marks the distances as stale because the
// redim zeroes the matrix but leaves the flag set. The folder field is 66 characters wide: "maps"
// becomes "maps/" and 61 blanks, while a folder of 66 characters stays without a slash, as adding
// one would need a 67th.
std::vector<RepairCase> AfterRedimCases() {
  return {
      {"DistancesBecomeStale",
       Group::AfterRedim,
       [](Session& s) { s.calc.DistancesCalculated = true; },
       {},
       [](const Session& s) { EXPECT_FALSE(s.calc.DistancesCalculated); }},
      {"SiteCountCutToItsMaximum",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.SiteCount = 5; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.SiteCount, 3); }},
      {"SisterPairCountCutToItsMaximum",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.SisterPairCount = 4; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.SisterPairCount, 2); }},
      {"CountsWithinTheirMaximaAreKept",
       Group::AfterRedim,
       [](Session& s) {
         // A count equal to its maximum of 3 is still allowed, and one below it is not raised.
         s.model.Header.SiteCount = 3;
         s.model.Header.SisterPairCount = 1;
       },
       {},
       [](const Session& s) {
         EXPECT_EQ(s.model.Header.SiteCount, 3);
         EXPECT_EQ(s.model.Header.SisterPairCount, 1);
       }},
      {"SpareFlagOneIsKept",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.SpareFlag = 1; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.SpareFlag, 1); }},
      {"SpareFlagOtherThanOneBecomesZero",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.SpareFlag = -1; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.SpareFlag, 0); }},
      {"PriceWeightBelowTenBecomesHundred",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.PriceWeight = 9; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.PriceWeight, 100); }},
      {"PriceWeightAboveHundredBecomesHundred",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.PriceWeight = 101; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.PriceWeight, 100); }},
      {"PriceWeightInRangeIsKept",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.PriceWeight = 10; },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.PriceWeight, 10); }},
      {"MapFolderGetsItsTrailingSlash",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.MapFolder.set("maps"); },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.MapFolder.str(), "maps/" + std::string(61, ' ')); }},
      {"MapFolderIsTrimmed",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.MapFolder.set("  /gis/maps/ "); },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.MapFolder.trimmed(), "/gis/maps/"); }},
      {"MapFolderFillingTheFieldHasNoRoomForTheSlash",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.MapFolder.set(std::string(66, 'm')); },
       {},
       [](const Session& s) { EXPECT_EQ(s.model.Header.MapFolder.str(), std::string(66, 'm')); }},
      {"MapFolderNeverSetStaysEmpty",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.MapFolder.clear(); },
       {},
       [](const Session& s) { EXPECT_TRUE(s.model.Header.MapFolder.isNull()); }},
      {"SurveyMenuEnabledWithFacilitiesAndSectors",
       Group::AfterRedim,
       [](Session& s) {
         // Both counts must be above zero for the menu to be enabled. The pass only ever turns the
         // flag on: the last case sets it beforehand without any counts and expects it to stay.
         s.model.Header.FacilityCount = 1;
         s.model.Header.SectorCount = 1;
       },
       {},
       [](const Session& s) { EXPECT_TRUE(s.run.SurveyMenuEnabled); }},
      {"SurveyMenuNotEnabledWithoutSectors",
       Group::AfterRedim,
       [](Session& s) { s.model.Header.FacilityCount = 1; },
       {},
       [](const Session& s) { EXPECT_FALSE(s.run.SurveyMenuEnabled); }},
      {"SurveyMenuNeverDisabledHere",
       Group::AfterRedim,
       [](Session& s) { s.run.SurveyMenuEnabled = true; },
       {},
       [](const Session& s) { EXPECT_TRUE(s.run.SurveyMenuEnabled); }},
  };
}

// ValuesIn keeps its own copy of the cases, so the vector returned here may go away. The case
// names become test names and must stay unique within each list.
INSTANTIATE_TEST_SUITE_P(BeforeRedim, RepairHeaderTest, ::testing::ValuesIn(BeforeRedimCases()),
                         [](const ::testing::TestParamInfo<RepairCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(AfterRedim, RepairHeaderTest, ::testing::ValuesIn(AfterRedimCases()),
                         [](const ::testing::TestParamInfo<RepairCase>& info) { return info.param.name; });

TEST(RepairHeaderPathTest, PathIsTrimmedBeforeItsExtensionIsDropped) {
  Session s = SoundModel();
  ScriptedUi ui;
  // The folder has a dot of its own, so the extension must be cut at the last dot. Cutting at the
  // first would leave "/data/v1". The blanks at both ends have to go first, or they would end up
  // in the stored paths.
  RepairHeaderBeforeRedim(s, "  /data/v1.2/market.p1  ", ui);
  EXPECT_EQ(s.run.ModelPath, "/data/v1.2/market.p1");
  EXPECT_EQ(s.run.ModelBasePath, "/data/v1.2/market");
}

}  // namespace
}  // namespace tavri
