/*
 * Drives the header fields by committing a typed text or a list choice through a fixture, then
 * compares the message boxes raised, the FieldOutcome handed back, the values stored in the
 * session and what the port and the grids show. An answer is queued on the scripted ui before the
 * commit that raises a box, and the recorded texts pile up until TakeTexts empties them. Fixtures
 * are built afresh per test or per table row, but within one fixture a later commit builds on what
 * the earlier ones stored. The SetHeadTxt tests at the end go the other way, from the model to the
 * controls.
 */
#include "mainwindow/header_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "field_fixture.h"
#include "grids/sector_grid.h"

namespace tavri {
namespace {

// One commit with its expected result. A refused entry shows up in one of two ways: a substitute
// is stored and the user moves on (focus ""), or the held value stays and focus names the box to
// return to.
struct SimpleCase {
  const char* control;
  std::string entry;
  // Goes to the fixture's constructor and selects the wording: "x1" in txtRgnPCE is answered with
  // "The PCE must be" under 1 and "The PCW must be" under 2.
  int16_t vocabulary;
  const char* message;               // nullptr: no message
  // nullopt means the outcome carries no text, so the box keeps what was typed. That differs from
  // "", which empties the box, as the refused txtLowDraw rows expect.
  std::optional<std::string> shown;  // the field's text afterwards
  const char* focus;
  // May be empty (nullptr in the table), and the loop then skips the check of the stored value;
  // those rows are about the message, the shown text and the focus.
  std::function<bool(const Session&)> stored;
};

// The rows rely on the values seeded in the loop below: "lots" as inflation brings back the seeded
// 7, and 40000 as census year brings back 1990. A new row for a field that restores its held value
// needs a seed there too, or it tests against the fixture's default.
TEST(HeaderFields, SimpleRuleTable) {
  const std::vector<SimpleCase> cases = {
      {"txtRgnPCE", "12.5", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.RegionPce == 12.5f; }},
      {"txtRgnPCE", "  ", 1, nullptr, "0", "", [](const Session& s) { return s.model.Header.RegionPce == 0; }},
      {"txtRgnPCE", "x1", 1, "The PCE must be a number - 0 substituted.", "0", "",
       [](const Session& s) { return s.model.Header.RegionPce == 0; }},
      {"txtRgnPCE", "x1", 2, "The PCW must be a number - 0 substituted.", "0", "", nullptr},
      {"txtRgnHHS", "abc", 1, "The average household size must be a number - 0 substituted.", "0", "", nullptr},
      {"txtRgnHHI", "abc", 1, "The median household income must be a number - 0 substituted.", "0", "", nullptr},
      {"txtInflation", "", 1, nullptr, "0", "", [](const Session& s) { return s.model.Header.InflationPct == 0; }},
      {"txtInflation", "3.5", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.InflationPct == 3.5f; }},
      {"txtInflation", "lots", 1, "The inflation % must be a number", "7", "txtInflation",
       [](const Session& s) { return s.model.Header.InflationPct == 7; }},
      {"txtLowImg", "-2", 1, "Zero image is not allowed.  One is being substituted. ", "1", "",
       [](const Session& s) { return s.model.Header.LowImage == 1; }},
      {"txtLowImg", "0.5", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.LowImage == 0.5f; }},
      {"txtHiImg", "9", 1, nullptr, std::nullopt, "", [](const Session& s) { return s.model.Header.HighImage == 9; }},
      {"txtTolerance", "0", 1, "Zero tolerance is not allowed.  A default of .005 is being substituted. ", ".005", "",
       [](const Session& s) { return s.model.Header.FitTolerance == 0.005f; }},
      {"txtCensus", "2000", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.CensusYear == 2000; }},
      // A whole-number box shows the whole number it took at once.
      {"txtCensus", "2.5", 1, nullptr, "2", "", [](const Session& s) { return s.model.Header.CensusYear == 2; }},
      {"txtCensus", "1999.6", 1, nullptr, "2000", "",
       [](const Session& s) { return s.model.Header.CensusYear == 2000; }},
      {"txtMaxDist", "50.5", 1, nullptr, "50", "",
       [](const Session& s) { return s.model.Header.MaxPullDistance == 50 && s.run.MaxDistance == 50; }},
      {"txtCensus", "40000", 1, "The census year must be a number", "1990", "txtCensus",
       [](const Session& s) { return s.model.Header.CensusYear == 1990; }},
      {"txtLowDraw", "x", 1, "Low Draw  must be numeric", "", "txtLowDraw",
       [](const Session& s) { return s.sys.SysSettings.LowDraw == 3; }},
      {"txtLowDraw", "x", 2, "Low % Expl must be numeric", "", "txtLowDraw", nullptr},
      {"txtLowDraw", "1.5", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.sys.SysSettings.LowDraw == 1.5f; }},
      {"txtMScut", "", 1, "Market Share Cutoff must be numeric", "0", "txtMScut",
       [](const Session& s) { return s.sys.SysSettings.MarketShareCutoff == 2; }},
      {"txtLowVol", "", 1, "Low Volume must be numeric", "150000", "txtLowVol",
       [](const Session& s) { return s.model.Header.LowVolume == 150000; }},
      {"txtLowVol", "12x", 1, "Low Volume must be numeric", "150000", "txtLowVol",
       [](const Session& s) { return s.model.Header.LowVolume == 150000; }},
      {"txtLowVol", "250", 1, nullptr, std::nullopt, "",
       [](const Session& s) {
         // The second half catches a commit that also writes to the system header: 250 belongs to
         // the model alone.
         return s.model.Header.LowVolume == 250 && s.sys.SysHeader.LowVolume == DefaultSysHeader().LowVolume;
       }},
      {"txtPrcAdj", "55.5", 1, nullptr, "56", "",
       [](const Session& s) {
         // 55.5 becomes 56, while the rows above turn 2.5 into 2 and 50.5 into 50. A half goes to
         // the even neighbour, so replacing this by rounding halves up would break those two rows.
         return s.model.Header.PriceWeight == 56 && s.sys.SysHeader.PriceWeight == DefaultSysHeader().PriceWeight;
       }},
      {"txtPrcAdj", "9", 1, " The adjustment % must be between 10 and 100 - 100 default", "100", "",
       [](const Session& s) { return s.model.Header.PriceWeight == 100; }},
      {"txtIPAwt_3", "101", 1, "Each weight must be a number between 0 and 100", "1", "txtIPAwt_3",
       [](const Session& s) { return s.model.Header.IpaWeights[3] == 1; }},
      {"txtIPAwt_5", "99999", 1, "Each weight must be a number between 0 and 100", "1", "txtIPAwt_5", nullptr},
      {"txtIPAwt_2", "40", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.IpaWeights[2] == 40; }},
      {"txtIPAwt_1", "19.6", 1, nullptr, "20", "", [](const Session& s) { return s.model.Header.IpaWeights[1] == 20; }},
      {"txtIPAwt_1", "20.4", 1, nullptr, "20", "", [](const Session& s) { return s.model.Header.IpaWeights[1] == 20; }},
      {"txtIPAwt_4", "0.4", 1, nullptr, "0", "", [](const Session& s) { return s.model.Header.IpaWeights[4] == 0; }},
      {"txtProjBillNo", "P-17", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.ProjectNumber.str() == "P-17" + std::string(18, ' '); }},
      {"txtClient", std::string(32, 'c'), 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.Client.str() == std::string(32, 'c'); }},
      // A text longer than its field is refused, not cut: the field keeps what it held.
      {"txtClient", std::string(40, 'c'), 1,
       "\"cccccccccccccccccccccccccccccccccccccccc\": Client Description is too long (at most 32 characters)",
       std::nullopt, "txtClient",
       [](const Session& s) { return s.model.Header.Client == DefaultSysHeader().Client && s.run.AbortFlag; }},
      {"txtProjBillNo", std::string(22, 'p') + "   ", 1, nullptr, std::nullopt, "",
       [](const Session& s) { return s.model.Header.ProjectNumber.str() == std::string(22, 'p'); }},
  };
  // A new fixture per row keeps a value stored by one row from satisfying the check of the next.
  for (const SimpleCase& k : cases) {
    SCOPED_TRACE(std::string(k.control) + " <" + k.entry + "> set " + std::to_string(k.vocabulary));
    FieldFixture f(k.vocabulary);
    // Held values chosen to differ from the substitutes, so a restored value can be told from a
    // substituted one: a refused inflation gives 7 back, not 0.
    f.h().InflationPct = 7;
    f.h().CensusYear = 1990;
    // For these two settings the box and the stored value part ways on refusal: the low draw box
    // is emptied and the cutoff box shows 0, yet 3 and 2 must still be stored. Hence shown and
    // stored are checked separately.
    f.s.sys.SysSettings.LowDraw = 3;
    f.s.sys.SysSettings.MarketShareCutoff = 2;
    f.h().LowVolume = 150000;
    // Queued just for rows that expect a box; the count below then fails if a box appears uncalled
    // for or is missing.
    if (k.message) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit(k.control, k.entry);
    // ASSERT rather than EXPECT, because boxes[0] is read next and must exist. A failure here
    // leaves the test, so the rows after it are not run.
    ASSERT_EQ(f.ui.boxes.size(), k.message ? 1u : 0u);
    if (k.message) {
      EXPECT_EQ(f.ui.boxes[0].text, k.message);
    }
    // Compares two optionals, so a handler that echoes an accepted text, where the row has
    // nullopt, fails as well.
    EXPECT_EQ(out.text, k.shown);
    EXPECT_EQ(out.focus, k.focus);
    if (k.stored) {
      EXPECT_TRUE(k.stored(f.s));
    }
  }
}

// Both results raise a box, so two answers are queued. Five weights of 20 total 100 and pass; with
// the fifth at 21 the total is 101 and the second message comes.
TEST(HeaderFields, CheckWeights) {
  FieldFixture f;
  f.h().IpaWeights.fill(20);
  f.ui.Answer(Answer::OK);
  CheckWeights(f.c);
  f.h().IpaWeights[5] = 21;
  f.ui.Answer(Answer::OK);
  CheckWeights(f.c);
  EXPECT_EQ(f.ui.Texts(),
            (std::vector<std::string>{"Weights are OK", "Performance Allignment Weights must total to 100"}));
}

TEST(HeaderFields, FieldYearRange) {
  struct Row {
    const char* entry;
    const char* message;
    int16_t stored;
  };
  // Both limits are themselves accepted. 1949.9 and 2050.1 would round to 1950 and 2050, so their
  // refusal shows that the range is checked on the number as typed, before any rounding.
  for (const Row& r :
       {Row{"1950", nullptr, 1950}, Row{"2050", nullptr, 2050}, Row{"1949.9", "1949.9 is an invalid year. ", 2020},
        Row{"2050.1", "2050.1 is an invalid year. ", 2020},
        Row{"nineteen", "The field year must be numeric. ", 2020}}) {
    SCOPED_TRACE(r.entry);
    FieldFixture f;
    // A held year inside the range but absent from the entries, so a refusal that stored something
    // would be noticed.
    f.h().FieldYear = 2020;
    if (r.message) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit("txtFldYr", r.entry);
    if (r.message) {
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{r.message});
      EXPECT_EQ(out.focus, "txtFldYr");
      // Unlike the census year, a refused field year stays in the box as typed: the outcome sends
      // the focus back but brings no text.
      EXPECT_FALSE(out.text);
    }
    EXPECT_EQ(f.h().FieldYear, r.stored);
  }
}

// The stored month counts from 0 and the list from 1, with the empty entry at 0. Choosing the
// empty entry is reported and January takes its place: choice 1 in the list, 0 in the header.
TEST(HeaderFields, FieldMonthEmptyChoiceBecomesJanuary) {
  FieldFixture f;
  f.h().FieldMonth = 5;
  f.ui.Answer(Answer::OK);
  FieldOutcome out = f.Choose("CmbFldMo", 0);
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Field month must be between 1 and 12"});
  EXPECT_EQ(out.choice, 1);
  // The message does not keep the former month: the 5 set above is replaced, so the heading
  // checked next must read month 1.
  EXPECT_EQ(f.h().FieldMonth, 0);
  EXPECT_EQ(f.grids.spsector1.DisplayText(4, 0), "1/" + FmtYear2(f.h().FieldYear) + " Pop");
}

TEST(HeaderFields, DefaultRadius) {
  struct Row {
    const char* entry;
    bool accepted;
  };
  // The limits .1 and 99.99 belong to the range; 0.09 and 100 lie just outside it.
  for (const Row& r : {Row{"0.1", true}, Row{"99.99", true}, Row{"0.09", false}, Row{"100", false}}) {
    SCOPED_TRACE(r.entry);
    FieldFixture f;
    f.h().DefaultRadius = 2;
    // Raised beforehand so that both branches mean something: an accepted radius must drop the
    // calculated pull, a refused one must leave it, as the radius is still 2.
    f.s.calc.PullCalculated = true;
    if (!r.accepted) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit("txtRadius", r.entry);
    if (r.accepted) {
      EXPECT_FALSE(f.s.calc.PullCalculated);
      EXPECT_EQ(f.port.Text("lblhead_38"), std::string("Default Radius ") + r.entry);
      // An accepted radius asks nothing further of the form: no new text, no tab change and no
      // focus.
      EXPECT_EQ(out, FieldOutcome{});
    } else {
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Default radius is out of range (.1 to 99.99)"});
      EXPECT_EQ(out.tab, kTabHeaderInfo);
      // The held radius returns to the box, so what is shown and what is stored agree again after
      // a refusal.
      EXPECT_EQ(out.text, "2");
      EXPECT_EQ(out.focus, "txtRadius");
      EXPECT_EQ(f.h().DefaultRadius, 2);
      EXPECT_TRUE(f.s.calc.PullCalculated);
    }
  }
}

// Two values are kept: the header stores what was entered, and the run holds the distance in
// force. A stored 0 stands for 100 in force, which is why they are checked apart.
TEST(HeaderFields, MaximumDistance) {
  struct Row {
    const char* entry;
    const char* message;
    int16_t stored;
    int16_t inForce;
  };
  const char* kBetween =
      "The maximum distance demand would travel must be between 5 and 1000.  A zero indicates a maximum distance of "
      "100.";
  const char* kBelow =
      "The maximum distance demand in a sector would travel must be less than 1000.  A zero indicates a maximum "
      "distance of 100.";
  // A refused entry does not bring back the former 50 but stores 0, putting 100 in force. 1000 is
  // accepted, while 1000.5 is refused although it would round to 1000, so the limit applies before
  // rounding.
  for (const Row& r : {Row{"0", nullptr, 0, 100}, Row{"4", kBetween, 0, 100}, Row{"-3", kBetween, 0, 100},
                       Row{"1000", nullptr, 1000, 1000}, Row{"1000.5", kBelow, 0, 100}, Row{"far", kBetween, 0, 100}}) {
    SCOPED_TRACE(r.entry);
    FieldFixture f;
    f.h().MaxPullDistance = 50;
    f.s.run.MaxDistance = 50;
    // Both flags start raised. In each row the distance in force moves away from 50, refused
    // entries included, so pull and market results must be dropped every time.
    f.s.calc.PullCalculated = f.s.calc.MarketCalculated = true;
    if (r.message) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit("txtMaxDist", r.entry);
    if (r.message) {
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{r.message});
      EXPECT_EQ(out.text, "0");
      EXPECT_EQ(out.focus, "txtMaxDist");
    }
    EXPECT_EQ(f.h().MaxPullDistance, r.stored);
    EXPECT_EQ(f.s.run.MaxDistance, r.inForce);
    EXPECT_FALSE(f.s.calc.PullCalculated);
    EXPECT_FALSE(f.s.calc.MarketCalculated);
  }
}

// Under latitude and longitude the scale follows from the distance unit, so its box is locked.
// Under x y it cannot be derived, so the box opens and the user is sent there to enter one.
TEST(HeaderFields, LatLongWithKilometresThenBackToXy) {
  FieldFixture f;
  f.h().Coordinates = kCoordinatesPlanar;
  f.h().DistanceUnit = kDistanceKilometres;
  f.h().MapScale = 3;
  // The longitude cell of row 1 is read below to see its number of decimals, so the row has to
  // exist first.
  f.grids.spfacil1.SetRowCount(1);
  f.Choose("cmbLatL", 1);
  // The f suffix matters: 1.6 as a float and 1.6 as a double are different numbers, and an exact
  // comparison would tell them apart.
  EXPECT_EQ(f.h().MapScale, 1.6f);
  EXPECT_EQ(f.port.Text("txtScale"), "1.6");
  EXPECT_FALSE(f.port.enabled.at("Form1.txtScale"));
  // The decimals are held in the run and also applied to the cells of the grid: 6 for latitude and
  // longitude, 2 for x y. Both places must change together, so both are checked in each direction.
  EXPECT_EQ(f.s.run.CoordDecimals, 6);
  EXPECT_EQ(f.grids.spfacil1.Format(kFacLongitudeCol, 1).decimals, 6);

  f.ui.Answer(Answer::OK);
  FieldOutcome out = f.Choose("cmbLatL", 0);
  EXPECT_EQ(f.ui.Texts(),
            std::vector<std::string>{"The user must set the map scale when the x y coordinate system is chosen"});
  EXPECT_EQ(out.focus, "txtScale");
  EXPECT_TRUE(f.port.enabled.at("Form1.txtScale"));
  EXPECT_EQ(f.s.run.CoordDecimals, 2);
  EXPECT_EQ(f.grids.spfacil1.Format(kFacLongitudeCol, 1).decimals, 2);
  // The stored choice again does nothing.
  EXPECT_EQ(f.Choose("cmbLatL", 0), FieldOutcome{});
}

// With latitude and longitude in force, a change of unit must carry the map scale and its box
// along, since the user cannot type there. Choice 1 gives 1 for both the factor and the scale,
// where kilometres gave a scale of 1.6 above.
TEST(HeaderFields, DistanceUnitUnderLatLongSetsTheScale) {
  FieldFixture f;
  f.h().Coordinates = kCoordinatesLatLong;
  f.h().DistanceUnit = kDistanceKilometres;
  f.Choose("cmbDist", 1);
  EXPECT_EQ(f.h().DistanceFactor, 1);
  EXPECT_EQ(f.h().MapScale, 1);
  EXPECT_EQ(f.port.Text("txtScale"), "1");
}

TEST(HeaderFields, SizeUnitTexts) {
  FieldFixture f;
  // Starts from square metres so that choice 1 is a real change; the later choice 0 then checks
  // the way back.
  f.h().AreaUnit = kAreaSquareMetres;
  f.Choose("cmbSizM", 1);
  EXPECT_EQ(f.h().AreaFactor, 1);
  EXPECT_EQ(f.port.Text("lblVolPSq_1"), "Average Volume Per Sq Foot");
  EXPECT_EQ(f.port.Text("lblVolPSq_2"), "Sq Ft per capita");
  EXPECT_EQ(f.port.Text("mnuGraphVolPer"), "Chain &Volume/SqFt Bar Graph");
  EXPECT_EQ(f.port.Text("lblproj_17"), "Obs $/SF");
  EXPECT_EQ(f.port.Text("lblproj_19"), "TA $/SF");
  // Row 0 of the grid holds the column headings, so DisplayText(8, 0) is the heading of column 8.
  EXPECT_EQ(f.grids.spfacil1.DisplayText(8, 0), " sqft");
  f.Choose("cmbSizM", 0);
  // One square metre is about 10.76391 square feet, so the factor goes from 1 to that when the
  // unit returns to square metres.
  EXPECT_EQ(f.h().AreaFactor, 10.76391f);
  EXPECT_EQ(f.port.Text("lblproj_19"), "TA $/SM");
  EXPECT_EQ(f.grids.spfacil1.DisplayText(4, 0), "$/sqmt");
}

// FacilitySize is indexed by facility, the grid by row. After a sort the two differ, and a change
// of size basis has to write each size to the row where its facility now stands.
TEST(HeaderFields, SizeBasisRewritesTheSortedRow) {
  FieldFixture f;
  f.h().FacilityCount = 2;
  f.h().SizeBasis = 0;
  // Sales and total areas are four distinct numbers, so the sizes checked below show both which
  // basis was used and whose size it is.
  f.s.model.Facilities[1].SalesArea = 100;
  f.s.model.Facilities[1].TotalArea = 150;
  f.s.model.Facilities[2].SalesArea = 200;
  f.s.model.Facilities[2].TotalArea = 250;
  f.grids.spfacil1.SetRowCount(2);
  f.s.run.FacColumnSorted = true;
  // Order {2, 1} pairs grid row 1 with facility 2 and row 2 with facility 1. The sizes 100 and 200
  // therefore appear as 200 and 100 from the top of the grid.
  f.s.model.FacilityOrder[1] = 2;
  f.s.model.FacilityOrder[2] = 1;
  f.Choose("cmbSizK", 1);
  EXPECT_EQ(f.s.model.FacilitySize[1], 100);
  EXPECT_EQ(f.s.model.FacilitySize[2], 200);
  EXPECT_EQ(f.grids.spfacil1.Number(kFacSizeCol, 1), 200);
  EXPECT_EQ(f.grids.spfacil1.Number(kFacSizeCol, 2), 100);
}

// Field date June 2007. The field month counts from 0 and the market month from 1, so the months
// to market are (market year - 2007) * 12 + market month - 6; March 2008 gives 12 + 3 - 6 = 9.
struct MarketFixture : FieldFixture {
  MarketFixture() {
    s.run.ModelKind = "Tactics";
    h().FieldMonth = 5;  // June
    h().FieldYear = 2007;
    h().MonthsToMarket = 0;
  }
};

TEST(HeaderFields, MarketMonthBeforeFieldDateIsRefusedOnce) {
  MarketFixture f;
  // A month is judged together with the year in the other box, so the fixture has to supply that
  // box's text before the choice.
  f.values.texts["txtMktYear"] = "2007";
  f.ui.Answer(Answer::OK);
  FieldOutcome out = f.Choose("CmbMktMonth", 3);
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Error - market date precedes field date\rChange month"});
  EXPECT_EQ(out.tab, kTabProjectInfo);
  EXPECT_EQ(out.focus, "CmbMktMonth");
  // The list is moved to June through the port, not through the outcome's choice, so the test
  // looks for it there.
  EXPECT_EQ(f.port.listIndex.at("CmbMktMonth"), 6);
  // The list left as the refusal put it is judged: the field month is the market month.
  EXPECT_EQ(f.Choose("CmbMktMonth", 6), FieldOutcome{});
  // Equality is allowed: a market date in the field month itself gives 0 months and no message.
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{6, 2007}));
  EXPECT_EQ(f.h().MonthsToMarket, 0);
  // The refused month left again is refused again.
  f.ui.Answer(Answer::OK);
  EXPECT_EQ(f.Choose("CmbMktMonth", 3).focus, "CmbMktMonth");
  f.ui.Answer(Answer::OK);
  EXPECT_EQ(f.Choose("CmbMktMonth", 3).focus, "CmbMktMonth");
  // One box from the first refusal and two from the repeats; the accepted month in between added
  // none.
  EXPECT_EQ(f.ui.Texts().size(), 3U);
}

TEST(HeaderFields, MarketMonthInALaterYear) {
  MarketFixture f;
  f.values.texts["txtMktYear"] = "2008";
  f.Choose("CmbMktMonth", 3);
  // The same March that was refused in 2007 is valid here, because the whole date is compared and
  // not the month alone: 12 + 3 - 6 = 9.
  EXPECT_EQ(f.h().MonthsToMarket, 9);
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{3, 2008}));
}

TEST(HeaderFields, MarketYear) {
  struct Row {
    const char* entry;
    int16_t month;
    const char* message;
    const char* focus;
    int16_t months;
  };
  const char* abc = "Invalid Market Year abc - the year must be from 1950 to 2100";
  const char* big = "Invalid Market Year 30000 - the year must be from 1950 to 2100";
  // The checks narrow down: not a year or out of range, then a year before 2007, then a date
  // before June 2007. A missing month with a good year sends the focus to the month list, where
  // the entry is needed. January 2009 passes with 24 + 1 - 6 = 19 months.
  for (const Row& r :
       {Row{"abc", 8, abc, "txtMktYear", 0}, Row{"2006", 8, "Error - market year precedes field year", "txtMktYear", 0},
        Row{"2007", 3, "Error - market date precedes field date. Please change YEAR", "txtMktYear", 0},
        Row{"2009", 0, "Invalid Market Month", "CmbMktMonth", 0}, Row{"2007", 8, nullptr, "", 2},
        Row{"2009", 1, nullptr, "", 19}, Row{"30000", 1, big, "txtMktYear", 0}}) {
    SCOPED_TRACE(std::string(r.entry) + " month " + std::to_string(r.month));
    MarketFixture f;
    // Sets the month alone and leaves the year in force unset, so a refused entry has no earlier
    // year to fall back on.
    f.s.run.MarketDate.Month = r.month;
    if (r.message) f.ui.Answer(Answer::OK);
    FieldOutcome out = f.Commit("txtMktYear", r.entry);
    EXPECT_EQ(out.focus, r.focus);
    EXPECT_EQ(f.h().MonthsToMarket, r.months);
    if (r.message) {
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{r.message});
      EXPECT_EQ(out.tab, kTabProjectInfo);
      // The leave that follows, the box unchanged, is judged again, in the same words.
      const std::string box = out.text.value_or(r.entry);
      f.ui.Answer(Answer::OK);
      EXPECT_EQ(f.Commit("txtMktYear", box).focus, r.focus);
      // Texts still holds the first message, so the list must show the same words twice.
      EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{r.message, r.message}));
      EXPECT_EQ(f.h().MonthsToMarket, r.months);
    }
  }
}

// Every command reads the field last left, so a rate or a scale left as it stands must change
// nothing: not the PCE a report put at another month, nor what is calculated.
TEST(HeaderFields, ARateOrScaleLeftAsItStandsChangesNothing) {
  MarketFixture f;
  f.h().SectorCount = 1;
  f.h().MonthsToMarket = 12;
  f.h().InflationPct = 10;
  f.s.model.Sectors[1].BasePce = 40;
  // At 10 % over 12 months a recalculation from the base of 40 would give 44. The 42 set below
  // fits neither number, so it survives only if nothing is recalculated.
  f.s.model.Sectors[1].Pce = 42;  // a later month's PCE, as a what-if run leaves it
  f.h().Coordinates = 0;
  f.h().MapScale = 2;
  // All three start raised, so a reset caused by an unchanged rate or scale would show up
  // whichever result it touched.
  f.s.calc.MarketCalculated = f.s.calc.DistancesCalculated = f.s.calc.PullCalculated = true;
  EXPECT_EQ(f.Commit("txtInflation", "10"), FieldOutcome{});
  EXPECT_EQ(f.Commit("txtScale", "2"), FieldOutcome{});
  EXPECT_EQ(f.s.model.Sectors[1].Pce, 42);
  EXPECT_TRUE(f.s.calc.MarketCalculated);
  EXPECT_TRUE(f.s.calc.DistancesCalculated);
  EXPECT_TRUE(f.s.calc.PullCalculated);
  // A new rate and a new scale still take effect.
  f.Commit("txtInflation", "20");
  // 40 * 1.20 = 48: the new PCE is worked out from BasePce. Starting from the current 42 would
  // give 50.4.
  EXPECT_FLOAT_EQ(f.s.model.Sectors[1].Pce, 48);
  EXPECT_FALSE(f.s.calc.MarketCalculated);
  f.Commit("txtScale", "3");
  EXPECT_EQ(f.h().MapScale, 3);
  // A changed scale invalidates the distances, just as the changed rate above invalidated the
  // market result.
  EXPECT_FALSE(f.s.calc.DistancesCalculated);
  EXPECT_TRUE(f.ui.Texts().empty());
}

// Typed a character at a time, the low volume holds each number on the way; a character that
// makes it no number is refused and the box shows the volume still held.
TEST(HeaderFields, LowVolumeShowsTheVolumeItHolds) {
  FieldFixture f;
  f.h().LowVolume = 150000;
  // An empty outcome means accepted without touching the box, which matters while the user is
  // still typing: rewriting the text here would disturb the entry.
  EXPECT_EQ(f.Commit("txtLowVol", "1"), FieldOutcome{});
  EXPECT_EQ(f.Commit("txtLowVol", "12"), FieldOutcome{});
  f.ui.Answer(Answer::OK);
  const FieldOutcome out = f.Commit("txtLowVol", "12x");
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Low Volume must be numeric"});
  // The box returns to 12, the last number accepted on the way, and not to the 150000 held before
  // typing began.
  EXPECT_EQ(out.text, "12");
  EXPECT_EQ(out.focus, "txtLowVol");
  EXPECT_EQ(f.h().LowVolume, 12);
  // The model's volume only: what a new model starts from stays the system file's.
  EXPECT_EQ(f.s.sys.SysHeader.LowVolume, DefaultSysHeader().LowVolume);
}

// Month 6 of 2012 in force: a year out of range or an emptied box is refused with the text and
// the range, and the box shows 2012 again; a year typed over it after the refusal is checked.
TEST(HeaderFields, MarketYearShowsTheYearInForce) {
  MarketFixture f;
  f.s.run.MarketDate.Month = 6;
  // ASSERT, because the rows below are meaningful only with 2012 in force. June 2007 to June 2012
  // is 5 * 12 = 60 months.
  ASSERT_EQ(f.Commit("txtMktYear", "2012"), FieldOutcome{});
  ASSERT_EQ(f.h().MonthsToMarket, 60);
  struct Row {
    const char* entry;
    const char* message;
  };
  // Covers a year with a digit too many, an emptied box, the first year past the upper limit, and
  // a year that is in range but lies before the field year.
  for (const Row& r : {Row{"20120", "Invalid Market Year 20120 - the year must be from 1950 to 2100"},
                       Row{"", "Invalid Market Year (blank) - the year must be from 1950 to 2100"},
                       Row{"2101", "Invalid Market Year 2101 - the year must be from 1950 to 2100"},
                       Row{"2006", "Error - market year precedes field year"}}) {
    SCOPED_TRACE(r.entry);
    f.ui.Answer(Answer::OK);
    const FieldOutcome out = f.Commit("txtMktYear", r.entry);
    // TakeTexts empties the record, so each row is compared with its own message; with Texts the
    // earlier rows would still be in the list.
    EXPECT_EQ(f.ui.TakeTexts(), std::vector<std::string>{r.message});
    EXPECT_EQ(out.text, "2012");
    EXPECT_EQ(out.focus, "txtMktYear");
    EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{6, 2012}));
    EXPECT_EQ(f.h().MonthsToMarket, 60);
  }
  // The leave after the last refusal, the box showing 2012 again, takes 2012.
  EXPECT_EQ(f.Commit("txtMktYear", "2012"), FieldOutcome{});
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{6, 2012}));
  EXPECT_TRUE(f.ui.TakeTexts().empty());
  // 2100 is the upper limit itself and is accepted, where 2101 was refused above.
  EXPECT_EQ(f.Commit("txtMktYear", "2100"), FieldOutcome{});
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{6, 2100}));
}

// After a refusal every leave of the box is checked: the box as the refusal left it, the year typed
// there next, also where no year was in force and the refused text stayed, and in a model shown since.
TEST(HeaderFields, AfterARefusedMarketDateTheNextEntryIsChecked) {
  MarketFixture f;
  f.s.run.MarketDate.Month = 8;
  // One answer for each of the two refusals that follow, queued together since both commits come
  // before the texts are read.
  f.ui.Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_EQ(f.Commit("txtMktYear", "19x5").focus, "txtMktYear");
  const FieldOutcome out = f.Commit("txtMktYear", "2006");
  EXPECT_EQ(f.ui.TakeTexts(), (std::vector<std::string>{"Invalid Market Year 19x5 - the year must be from 1950 to 2100",
                                                        "Error - market year precedes field year"}));
  EXPECT_EQ(out.focus, "txtMktYear");
  // Neither refusal stored anything: the month set at the start stands, and the year is still 0.
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{8, 0}));
  // "2006" left again as its refusal left it is refused again.
  f.ui.Answer(Answer::OK);
  EXPECT_EQ(f.Commit("txtMktYear", "2006").focus, "txtMktYear");
  EXPECT_EQ(f.ui.TakeTexts(), std::vector<std::string>{"Error - market year precedes field year"});
  // A fraction is accepted and rounded, and the box is given the whole year taken, so what is
  // shown matches what is stored.
  EXPECT_EQ(f.Commit("txtMktYear", "2008.4").text, "2008");
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{8, 2008}));
  // August 2008 against June 2007: 12 + 8 - 6 = 14.
  EXPECT_EQ(f.h().MonthsToMarket, 14);

  // Month 3 of the field year is refused and the list shows June; July chosen next is taken.
  f.values.texts["txtMktYear"] = "2007";
  f.ui.Answer(Answer::OK);
  EXPECT_EQ(f.Choose("CmbMktMonth", 3).focus, "CmbMktMonth");
  EXPECT_EQ(f.ui.TakeTexts().size(), 1U);
  f.Choose("CmbMktMonth", 7);
  EXPECT_EQ(f.s.run.MarketDate, (MonthOfYear{7, 2007}));
  EXPECT_EQ(f.h().MonthsToMarket, 1);

  // A refusal, then another model shown: "abc" typed in it is refused.
  f.ui.Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK);
  f.Commit("txtMktYear", "abc");
  // Population dates 1 and 2 years on are filled in and in order, which keeps SetHeadTxt from
  // complaining about them.
  f.h().SecondPopYears = 1;
  f.h().ThirdPopYears = 2;
  SetHeadTxt(f.s, f.grids, f.port, f.ui);
  f.ui.TakeTexts();
  f.ui.Answer(Answer::OK);
  f.Commit("txtMktYear", "abc");
  EXPECT_EQ(f.ui.TakeTexts(), std::vector<std::string>{"Invalid Market Year abc - the year must be from 1950 to 2100"});
}

TEST(HeaderFields, PopulationDates) {
  FieldFixture f;
  f.h().FieldMonth = 5;
  f.h().FieldYear = 2007;
  // The choice in one population list is checked against the other list, so the fixture supplies
  // the other one's index first.
  f.values.indexes["cmbPop3"] = 3;
  f.ui.Answer(Answer::OK);
  f.Choose("cmbPop2", 5);
  EXPECT_EQ(f.ui.TakeTexts(),
            std::vector<std::string>{" The 2nd population date must be before the 3rd population date"});
  // The refused 5 is not stored.
  EXPECT_EQ(f.h().SecondPopYears, 1);

  // With the third date at 7 years the same choice of 5 is accepted: 5 * 12 = 60 months, and June
  // 2007 plus 5 years gives the heading 6/12.
  f.values.indexes["cmbPop3"] = 7;
  f.Choose("cmbPop2", 5);
  EXPECT_EQ(f.h().SecondPopYears, 5);
  EXPECT_EQ(f.s.run.Pop2Months, 60);
  EXPECT_EQ(f.grids.spsector1.DisplayText(6, 0), "6/12 Pop");

  // The second list is left empty so that the order of the two dates cannot be the complaint; 1 is
  // then refused for lying below the third date's range of 2 to 9.
  f.values.indexes["cmbPop2"] = 0;
  f.ui.Answer(Answer::OK);
  f.Choose("cmbPop3", 1);
  EXPECT_EQ(f.ui.TakeTexts(), std::vector<std::string>{" The 3nd population date must be between 2 and 9"});
  f.ui.Answer(Answer::OK);
  f.Choose("cmbPop2", 0);
  EXPECT_EQ(f.ui.TakeTexts(), std::vector<std::string>{" The 2nd population date must be between 1 and 8"});
}

TEST(HeaderFields, LifestyleFamilyChangeAsksFirst) {
  FieldFixture f;
  f.h().LifestyleScheme = 1;
  // The dimensions must be set for scheme 1 before RedimModel sizes the model's arrays by them.
  // The code B3 is stored after that.
  SetLifestyleDims(f.s.model.Lifestyle, f.h());
  RedimModel(f.s);
  // A facility and a sector give the change something to overwrite, which is what makes the
  // question appear; without records it is not asked, as the next test shows.
  f.h().FacilityCount = 1;
  f.h().SectorCount = 1;
  f.s.model.Sectors[1].LifestyleCode.set("B3");
  f.grids.spsector1.SetRowCount(1);
  f.grids.spfacil1.SetRowCount(1);

  f.ui.Answer(Answer::Cancel);
  FieldOutcome out = f.Choose("cmbLifestyles", 3);
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].title, "Are you sure you want to change the lifestyle segments?");
  EXPECT_EQ(f.ui.boxes[0].buttons, MsgButtons::OKCancel);
  // Cancel hands the old choice back so that the list returns to 1, and the scheme and the
  // sector's code stay as they were.
  EXPECT_EQ(out.choice, 1);
  EXPECT_EQ(f.h().LifestyleScheme, 1);
  EXPECT_EQ(f.s.model.Sectors[1].LifestyleCode.str(), "B3");

  f.ui.Answer(Answer::OK);
  f.Choose("cmbLifestyles", 3);
  EXPECT_EQ(f.h().LifestyleScheme, 3);
  // The weights are sized anew at 9 by 10 by 10, the last for facilities, although the model has
  // one. Reading element (9, 10, 10) checks that the far corner was also filled with 100.
  EXPECT_EQ(f.s.model.LifestyleWeights.firstCount(), 9u);
  EXPECT_EQ(f.s.model.LifestyleWeights.secondCount(), 10u);
  EXPECT_EQ(f.s.model.LifestyleWeights.facilities(), 10u);
  EXPECT_EQ(f.s.model.LifestyleWeights(9, 10, 10), 100);
  EXPECT_EQ(f.grids.spfacil1.Number(FacilityWeightColumn(f.s.model.Lifestyle, 9, 10), 1), 100);
  // B3 was chosen under the old scheme, so the sector falls back to the new scheme's default. The
  // code, its cell in the grid and the segment index must agree, hence three checks.
  EXPECT_EQ(f.s.model.Sectors[1].LifestyleCode.str(), f.s.model.Lifestyle.DefaultSegmentCode);
  EXPECT_EQ(f.grids.spsector1.DisplayText(kSecLifestyleCol, 1), f.s.model.Lifestyle.DefaultSegmentCode);
  EXPECT_EQ(f.s.model.Lifestyle.SectorSegmentIndex[1], f.s.model.Lifestyle.DefaultSegmentIndex);
}

// No answer is queued here, since neither change may ask anything: 0 to 1 stays within a family,
// and 1 to 2 leaves it but there are no records to lose.
TEST(HeaderFields, LifestyleWithinAFamilyOrWithoutRecordsAsksNothing) {
  FieldFixture f;
  f.h().LifestyleScheme = 0;
  f.Choose("cmbLifestyles", 1);
  EXPECT_EQ(f.h().LifestyleScheme, 1);
  // The report menu follows the scheme in both directions: shown under 1, hidden again under 2.
  EXPECT_TRUE(f.port.visible.at("Form1.mnuRptLifestyle"));
  // Without facilities and sectors the weights still follow a family change.
  f.Choose("cmbLifestyles", 2);
  EXPECT_EQ(f.s.model.LifestyleWeights.firstCount(), 9u);
  EXPECT_FALSE(f.port.visible.at("Form1.mnuRptLifestyle"));
}

TEST(HeaderFields, RatingsKindReheadsColumns) {
  FieldFixture f;
  f.h().RatingsKind = 1;
  f.Choose("cmbFacilRat", 4);
  EXPECT_EQ(f.grids.spfacil1.DisplayText(27, 0), "beer");
  // Kind 4 needs column 30 and kind 2 does not. The second choice checks that a column shown for
  // one kind is hidden again when the next has no use for it.
  EXPECT_FALSE(f.grids.spfacil1.ColHidden(30));
  EXPECT_TRUE(f.grids.spfacil1.ColHidden(31));
  f.Choose("cmbFacilRat", 2);
  EXPECT_TRUE(f.grids.spfacil1.ColHidden(30));
}

TEST(HeaderFields, DefaultPathLength) {
  FieldFixture f;
  // 66 characters is the longest path accepted; one more letter is refused.
  const std::string ok(66, 'a');
  f.Commit("txtDefaultPath_0", ok);
  EXPECT_EQ(f.s.sys.SysSettings.DefaultFilePath.str(), ok);
  f.ui.Answer(Answer::OK);
  f.Commit("txtDefaultPath_1", ok + "b");
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Your default file path is too long.  The max length is 66"});
  EXPECT_TRUE(f.s.run.AbortFlag);
  // A path of 67 characters must not be stored cut to 66 either, as a shortened path would name
  // another folder.
  EXPECT_NE(f.s.sys.SysHeader.MapFolder.str(), (ok + "b").substr(0, 66));
}

// The Project Info texts keep what Windows-1252 holds: a letter it lacks is said, the field shows
// what the model keeps; "Caf\u00e9 M\u00fcller" and "\u00d1and\u00fa" go in as typed.
TEST(HeaderFields, ProjectTextsTellTheLettersTheModelCannotKeep) {
  FieldFixture f;
  // These letters exist in Windows-1252, so the outcome is empty and no box appears. The stored
  // text is compared trimmed because the field pads it with blanks.
  EXPECT_EQ(f.Commit("txtClient", "Caf\u00e9 M\u00fcller"), FieldOutcome{});
  EXPECT_EQ(f.s.model.Header.Client.trimmed(), "Caf\u00e9 M\u00fcller");
  EXPECT_EQ(f.Commit("txtAnalyst", "\u00d1and\u00fa"), FieldOutcome{});
  EXPECT_TRUE(f.ui.boxes.empty());

  f.ui.Answer(Answer::OK);
  const FieldOutcome out = f.Commit("txtLocation", "\u0141\u00f3d\u017a");
  // Of the four letters, the second and third can be kept; the first and last become "?". The box
  // is rewritten so the user sees the stored form.
  EXPECT_EQ(out.text, "?\u00f3d?");
  EXPECT_EQ(f.s.model.Header.Location.trimmed(), "?\u00f3d?");
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{
                              "The model keeps its texts in Windows-1252, which has no place for some letters: each is "
                              "stored as \"?\".\nProject Info, Study Location: \"\u0141\u00f3d\u017a\" is stored as "
                              "\"?\u00f3d?\" (no \"\u0141\", \"\u017a\")."});
}

TEST(HeaderFields, SetFilePathStoresOnlyAFolderThatFits) {
  FieldFixture f;
  // The trailing blank checks that padding does not count as part of the folder; the comparison at
  // the end expects "/data/".
  f.s.sys.SysSettings.DefaultFilePath.set("/data/ ");
  f.ui.Folder("/data/maps");
  FieldOutcome out = SetFilePath(f.c, 1);
  EXPECT_EQ(out.text, "/data/maps/");
  // Index 1 sets the map folder of the model alone; the system header keeps its default. The
  // picked folder gains a closing slash before it is stored.
  EXPECT_EQ(f.s.sys.SysHeader.MapFolder.trimmed(), DefaultSysHeader().MapFolder.trimmed());
  EXPECT_EQ(f.s.model.Header.MapFolder.trimmed(), "/data/maps/");

  // 71 characters, 72 with the closing slash, which is over the 66 that the default path can take.
  // The box shows the picked folder, but the stored path stays as it was.
  const std::string longFolder = "/" + std::string(70, 'x');
  f.ui.Folder(longFolder);
  out = SetFilePath(f.c, 0);
  EXPECT_EQ(out.text, longFolder + "/");
  EXPECT_EQ(f.s.sys.SysSettings.DefaultFilePath.trimmed(), "/data/");
}

TEST(SetHeadTxt, ShowsTheModelHeader) {
  MarketFixture f;
  // Stored month 6 is July, since the header counts from 0. July 2005 plus 18 months is January
  // 2007, which gives market list index 1 and year 2007 below, and the field month list stands at
  // 7.
  f.h().FieldMonth = 6;
  f.h().FieldYear = 2005;
  f.h().MonthsToMarket = 18;
  f.h().MaxFIPages = 0;
  f.h().RatingsKind = 3;
  f.h().RatingsScale = 10;
  f.h().SecondPopYears = 0;
  f.h().ThirdPopYears = 0;
  f.h().LowVolume = 150000;
  // Two answers, one for each population date left at 0.
  f.ui.Answer(Answer::OK).Answer(Answer::OK);
  SetHeadTxt(f.s, f.grids, f.port, f.ui);
  EXPECT_EQ(f.port.Text("txtLowVol"), "150000");
  EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{"please fill in the 2nd population date",
                                                    "please fill in the 3nd population date"}));
  // No date: the lists' empty entries.
  EXPECT_EQ(f.port.listIndex.at("cmbPop2"), 0);
  EXPECT_EQ(f.port.listIndex.at("cmbPop3"), 0);
  EXPECT_EQ(f.port.listIndex.at("CmbMktMonth"), 1);
  EXPECT_EQ(f.port.Text("txtMktYear"), "2007");
  // 0 pages is replaced by 200 in the header as well as in the box. A number already set is kept,
  // as the 500 in the last test shows.
  EXPECT_EQ(f.h().MaxFIPages, 200);
  EXPECT_EQ(f.port.Text("txtMaxFIPages"), "200");
  EXPECT_EQ(f.grids.spfacil1.DisplayText(31, 0), "NatFd");
  EXPECT_TRUE(f.port.checked.at("OptRating_1"));
  // Showing a model's scale leaves the system file's, which a new model starts from.
  EXPECT_EQ(f.s.sys.SysHeader.RatingsScale, DefaultSysHeader().RatingsScale);
  EXPECT_EQ(f.port.listIndex.at("CmbFldMo"), 7);
}

// The scale box follows the coordinates of each model shown, whatever the system file read at
// the start had: planar coordinates take a typed scale, latitude and longitude do not.
TEST(SetHeadTxt, TheScaleBoxFollowsTheModelsCoordinates) {
  // int16_t{0} rather than 0, because a braced list in a range-for needs elements of one type.
  // Planar stands between two latitude and longitude passes, so both states of the box are
  // covered.
  for (const int16_t coordinates : {kCoordinatesLatLong, int16_t{0}, kCoordinatesLatLong}) {
    SCOPED_TRACE(coordinates);
    FieldFixture f;
    // Held at latitude and longitude in all passes, so the planar one fails if the box is set from
    // the system file instead of the model.
    f.s.sys.SysHeader.Coordinates = kCoordinatesLatLong;
    f.h().Coordinates = coordinates;
    // The boxes raised are not the subject here, so they are all answered alike and not counted.
    f.ui.AnswerAllWith(Answer::OK);
    SetHeadTxt(f.s, f.grids, f.port, f.ui);
    EXPECT_EQ(f.port.enabled.at(RecordingPort::Key(kMainWindow, "txtScale")), coordinates != kCoordinatesLatLong);
  }
}

// The lists show what the model holds even where they say it is wrong: the choice of the model
// shown before (the sample's 3rd population of 8) never stands in for it.
TEST(SetHeadTxt, ThirdPopulationNotAfterTheSecond) {
  FieldFixture f;
  // Leaves 8 in the list as if from a model shown earlier. Equal dates of 5 and 5 draw the
  // message, but both lists must still move to 5.
  f.port.SetListIndex("cmbPop3", 8);
  f.h().SecondPopYears = 5;
  f.h().ThirdPopYears = 5;
  f.h().MaxFIPages = 500;
  f.ui.Answer(Answer::OK);
  SetHeadTxt(f.s, f.grids, f.port, f.ui);
  EXPECT_EQ(f.ui.Texts(),
            std::vector<std::string>{"The date for the 3rd population must be after the date for the 2nd population."});
  EXPECT_EQ(f.port.listIndex.at("cmbPop2"), 5);
  EXPECT_EQ(f.port.listIndex.at("cmbPop3"), 5);
  EXPECT_EQ(f.port.Text("txtMaxFIPages"), "500");
}

}  // namespace
}  // namespace tavri
