/*
 * Checks the store volume by sector table in two stages: a request row of text is parsed into a
 * StVolRow, which then drives the printed table. The report tests first put their figures into the
 * fixture's session, then write through a WriterRun and read the page back as text or lines.
 * Messages go through a scripted Ui, whose answers are queued before the call that asks. Layout is
 * held by fixed column positions and by golden files.
 */
#include "writer/tables/store_volume.h"

#include <gtest/gtest.h>

#include "base/codec.h"
#include "support/hand_market.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

// The group stands last in the row but is judged first, so its message comes before those of the
// columns. Groups 0 and 76 are refused and 75 is accepted. A row that ends before the group means
// every sector, but a trailing blank gives an empty group, which is refused. A column of 99999,
// too large for int16_t, counts as non numeric.
TEST(ParseStVolBySecRow, FieldsAndMessagesInOrder) {
  const struct {
    const char* row;
    int16_t err;
    int16_t first, second;  // as read, or the caller's 99 when not read
    const char* group;
    std::vector<std::string> messages;
  } cases[] = {
      {"B5 1234 3 0 *", 0, 3, 0, "*", {}},
      {"B5 1234 1 12 *", 0, 1, 12, "*", {}},
      {"B5 1234 3 12", 0, 3, 12, "*", {}},  // no third blank: every sector
      {"T6 12.5 13 -1 4", 0, 13, -1, "4", {}},
      {"B5 1234 2.5 3.5 75", 0, 2, 4, "75", {}},  // halves to even
      {"B5 1234 0 0 0", -1, 0, 0, "0", {"Invalid sector group"}},
      {"B5 1234 0 0 76", -1, 0, 0, "76", {"Invalid sector group"}},
      {"B5 1234 0 0 99999", -1, 0, 0, "99999", {"Invalid sector group"}},
      {"B5 1234 0 0 SG4", -1, 0, 0, "SG4", {"Non numeric sector group number"}},
      {"B5 1234 0 0 ", -1, 0, 0, "", {"Non numeric sector group number"}},
      {"B5 1234 a b *", -1, 99, 99, "*", {"Non numeric first column number", "Non numeric second column number"}},
      {"B5 1234 a 99999 x",
       -1,
       99,
       99,
       "x",
       {"Non numeric sector group number", "Non numeric first column number", "Non numeric second column number"}},
      {"B5 1234", 0, 99, 99, "*", {}},       // no column fields: left as they were
      {"B5 1234 3  *", 0, 99, 99, "*", {}},  // an empty second field
  };
  for (const auto& c : cases) {
    ScriptedUi ui;
    for (size_t i = 0; i < c.messages.size(); ++i) ui.Answer(Answer::OK);
    // Start values that no row contains, so a field the parser leaves alone can be told from one
    // it read as 0.
    StVolRow row{99, 99, "?"};
    EXPECT_EQ(ParseStVolBySecRow(ui, c.row, row), c.err) << c.row;
    EXPECT_EQ(ui.Texts(), c.messages) << c.row;
    // The group text is stored even when it is refused, so this holds for failing rows too.
    EXPECT_EQ(row.sectorGroup, c.group) << c.row;
    // Failing rows listed with 99 are judged by their result, messages and group alone.
    if (c.err == 0 || c.first != 99) {
      EXPECT_EQ(row.firstCol, c.first) << c.row;
      EXPECT_EQ(row.secondCol, c.second) << c.row;
    }
  }
}

// Facility 1 (key 1, at 1,1) over every sector; sector 4 keyed 12345.
TEST(StVolBySec, WholeMarketWithCutoffAndTwoExtraColumns) {
  WriterFixture fx({.facilities = 3, .sectors = 4});
  fx.s.sys.SysSettings.MarketShareCutoff = 12;
  fx.s.calc.FacilityVolume[1] = 5000;
  fx.s.model.SectorDemos[2].HouseholdSize = 275;
  fx.s.model.Sectors[3].NatProp = 1.25f;
  // Keys are held as 100 times the printed number, so 12345 is stored as 1234500.
  fx.s.model.Sectors[4].MapKey = 1234500;
  StVolRow row;
  ASSERT_EQ(ParseStVolBySecRow(fx.ui, "B5 1 1 12 *", row), 0);
  WriterRun run = fx.Run();
  WriteStVolBySec(run, 1, row);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b5_whole_market.txt"));
  const std::vector<std::string> lines = fx.Lines();
  for (size_t i = 4; i < lines.size(); ++i) {
    if (!lines[i].empty()) {
      EXPECT_EQ(lines[i].size(), 99u) << lines[i];  // 78 + W of 21
    }
  }
  // Columns 1 and 12 of the row choose these two headings, 10 and 11 characters wide, which make
  // up the 21 added to the base width of 78.
  EXPECT_TRUE(lines[4].ends_with(" Household   Natural "));
}

TEST(StVolBySec, TacticsDistrictWithoutCutoffInKilometres) {
  WriterFixture fx({.facilities = 3, .sectors = 4, .modelKind = "Tactics", .kilometres = true});
  fx.s.calc.FacilityVolume[1] = 5000;
  StVolRow row;
  ASSERT_EQ(ParseStVolBySecRow(fx.ui, "T6 1 0 0 2", row), 0);
  WriterRun run = fx.Run();
  WriteStVolBySec(run, 1, row);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/t6_district_cutoff0.txt"));
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[5].size(), 84u);  // " Kilometers": four more than the 80 of the others
  EXPECT_EQ(lines[4].size(), 80u);
}

TEST(StVolBySec, SummaryLinesByListAndFacility) {
  const struct {
    const char* rowText;
    std::vector<int> closed;
    // Total sales are the facility's volume divided by its draw: 5,000 / 0.80 = 6,250, which
    // leaves 1,250 outside the trade area. A draw of 0.5 gives sales of 0 instead of 1,000,000.
    float draw;
    std::vector<std::string> labels;  // the summary and sales lines' labels in order
    const char* sales;                // the last value line's figure
  } cases[] = {
      {"B5 1 0 0 *", {}, 80, {"Sub Total", "Other Sectors", "TA Total", "Outside TA", "Total Sales"}, "6,250"},
      {"B5 1 0 0 3", {}, 80, {"Sub Total", "Other Sectors", "TA Total", "Outside TA", "Total Sales"}, "6,250"},
      {"B5 1 0 0 1",
       {},
       80,
       {"Sub Total", "Other Sectors", "District Total", "Outside District", "Total Sales"},
       "6,250"},
      {"B5 1 0 0 *", {}, 0.5f, {"Sub Total", "Other Sectors", "TA Total", "Outside TA", "Total Sales"}, "0"},
      {"B5 1 0 0 *", {1}, 80, {"Sub Total", "Other Sectors", "TA Total", "Outside TA", "Total Sales"}, "6,250"},
  };
  for (const auto& c : cases) {
    WriterFixture fx({.facilities = 3, .sectors = 4, .closed = c.closed});
    fx.s.sys.SysSettings.MarketShareCutoff = 12;
    // A list that covers every sector is labelled TA like "*", even when given as a group; group 1
    // gets the District labels.
    fx.s.model.SectorGroupDefs[3].set("1.5-4.5");  // every sector, as a group
    fx.s.calc.FacilityVolume[1] = 5000;
    fx.s.model.Facilities[1].DrawPct = c.draw;
    StVolRow row;
    ASSERT_EQ(ParseStVolBySecRow(fx.ui, c.rowText, row), 0);
    WriterRun run = fx.Run();
    WriteStVolBySec(run, 1, row);
    const std::vector<std::string> lines = fx.Lines();
    std::vector<std::string> labels;
    size_t sectorLines = 0;
    // Sector lines start at index 7, below the headings. They begin with a blank and the summary
    // lines with their label, so the first character tells them apart.
    for (size_t i = 7; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      if (lines[i][0] == ' ') {
        ++sectorLines;
      } else {
        labels.push_back(Trim(lines[i].substr(0, 16)));
      }
    }
    EXPECT_EQ(labels, c.labels) << c.rowText;
    // Total Sales is the second line from the end and Outside TA the one above it; both figures
    // stand in the 13 characters from offset 22.
    EXPECT_EQ(Trim(lines[lines.size() - 2].substr(22, 13)), c.sales) << c.rowText;
    if (!c.closed.empty()) {
      EXPECT_EQ(sectorLines, 0u);  // every sector went to Other Sectors
    }
    // With sales taken as 0, the amount outside the trade area is 0 - 5,000.
    if (c.draw < 1) {
      EXPECT_EQ(Trim(lines[lines.size() - 3].substr(22, 13)), "-5,000");  // Outside TA
    }
  }
}

// A stale market is recalculated first in Balance as in Tactics (here the engine on the hand
// market): facility 1's share of sector 1 is then 66.30.
TEST(StVolBySec, RecalculatesAStaleMarketInBothModes) {
  for (const char* kind : {"Balance", "Tactics"}) {
    WriterFixture fx;
    BuildHandMarket(fx.s);
    fx.s.run.ModelKind = kind;
    fx.s.run.MarketDate = {6, 2008};
    WriterRun run = fx.Run();
    // The row is built directly, since only the recalculation matters here; CalcMarket is not
    // called first, so the flag checked below must be set by the writer itself.
    WriteStVolBySec(run, 1, StVolRow{0, 0, "*"});
    EXPECT_TRUE(fx.s.calc.MarketCalculated) << kind;
    EXPECT_EQ(fx.Lines()[7].substr(13, 9), "    66.30") << kind;
  }
}

// Over the base width of 78, the pair 0 0 adds 2 characters, 13 -1 adds none and 3 7 adds 15.
TEST(StVolBySec, ExtraColumnWidthsAndARefusedGroup) {
  const struct {
    const char* rowText;
    size_t width;
  } cases[] = {{"B5 1 0 0 *", 80}, {"B5 1 13 -1 *", 78}, {"B5 1 3 7 *", 93}};
  for (const auto& c : cases) {
    WriterFixture fx({.facilities = 1, .sectors = 2});
    StVolRow row;
    ASSERT_EQ(ParseStVolBySecRow(fx.ui, c.rowText, row), 0);
    WriterRun run = fx.Run();
    WriteStVolBySec(run, 1, row);
    EXPECT_EQ(fx.Lines()[4].size(), c.width) << c.rowText;
  }
  WriterFixture fx({.facilities = 1, .sectors = 2});
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  // Parsing sees only the row's text and no session, so whether group 9 is defined can only be
  // found out when the table is written. The refusal comes before any output, hence the empty
  // page.
  WriteStVolBySec(run, 1, StVolRow{0, 0, "9"});
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"Sector group not defined"});
  EXPECT_TRUE(fx.Text().empty());
}

}  // namespace
}  // namespace tavri
