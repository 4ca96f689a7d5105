/*
 * Checks the trade area potential report at two levels: TradeAreaParagraphs, which composes the
 * two paragraphs or gives a refusal, and RptTradeAreaPotential, which writes the title, the
 * paragraphs and a table of totals to the sheet. The fixture sets the market totals itself, so
 * both can be called without the menu's preparation; one test goes through MnuRptSum to see a
 * refusal as a message box. The tests change the session between calls, and snapshots check that
 * the report leaves it as it was.
 */
#include "reports/summary/trade_area_potential.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/redim_model.h"
#include "reports/report_fixture.h"
#include "reports/summary/totals.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The odd spacing and the missing leading zero in .956 are part of the expected text. Most figures
// follow from the totals: 27,000 / 38,000 = 71.05%, the leakage is the remaining 11,000, and 4,300
// / 3 = 1,433.33. The $8.89 does not come from the captured volume, since 27,000 / 4,500 would be
// 6.00.
constexpr const char* kHandParagraph1 =
    "       The current population in the trade area is 4,300.  The average P.C.E. is  $8.84, ranging from a high of"
    "  $20.00 in sector 3 to a low of  $5.00 in sector 2.  Total grocery store expenditure potential is $38,000.  Of"
    " this potential, the 3 supermarkets surveyed contain a total of 4,500 square feet, averaging 1,500 square feet"
    " with an  average dollars per square foot of  $8.89.  These 3 facilities capture $27,000 or a 71.05% market"
    " share.  There are 1.0 square feet per capita, .956 persons per square foot, and 1,433.33 persons per facility."
    "  Total leakage in this market is  $11,000 or 28.95% and is accounted for by small convenience stores (Or"
    " explain leakage - Warehouse club, Commissaries, etc.).";

struct TradeAreaPotential : ReportFixture, ::testing::Test {
  TradeAreaPotential() {
    // The hand market's totals as the preamble leaves them.
    MarketTotalsRec& t = s.calc.MarketTotals;
    t.Population = 4300;
    t.Potential = 38000;
    t.Volume = 27000;
    t.Float = 3000;
    // Keep these in step with t.Volume: 12,000 + 15,000 = 27,000.
    s.calc.FacilityVolume[1] = 12'000;
    s.calc.FacilityVolume[2] = 15'000;
  }
  Sheet& R() { return grids.spReport; }

  // Room for more records than the hand market's eight, the first ones kept as they were.
  void Widen(int facilities, int sectors) {
    // A copy by value, so that the old records can still be read after RedimModel has changed the
    // arrays.
    const Model before = s.model;
    // The limits have to be in the header before RedimModel runs, because the session is all it is
    // given.
    s.model.Header.MaxFacilities = static_cast<int16_t>(facilities);
    s.model.Header.MaxSectors = static_cast<int16_t>(sectors);
    RedimModel(s);
    // This replaces the volumes set in the constructor, so a test that widens the market cannot
    // count on the 12,000 and 15,000.
    s.calc.FacilityVolume = Vec1<float>(static_cast<size_t>(facilities));
    for (size_t f = 1; f <= static_cast<size_t>(facilities); ++f) {
      // Repeats facilities 1 to 3 in turn: f = 4 takes record 1 and f = 12 takes record 3.
      const size_t from = (f - 1) % 3 + 1;
      s.model.Facilities[f] = before.Facilities[from];
      s.model.FacilitySize[f] = before.FacilitySize[from];
    }
    for (size_t i = 1; i <= static_cast<size_t>(sectors); ++i) {
      s.model.Sectors[i] = before.Sectors[(i - 1) % 4 + 1];
      // Keys are in hundredths, so 100 shows as sector 1 and 20,000 as sector 200. New keys keep
      // the repeated sectors apart in the text.
      s.model.Sectors[i].MapKey = static_cast<int32_t>(i * 100);
    }
    // The limits above only make room; these counts put the added records in use.
    s.model.Header.FacilityCount = static_cast<int16_t>(facilities);
    s.model.Header.SectorCount = static_cast<int16_t>(sectors);
  }

  // The text between ", ranging" and the potential sentence.
  std::string Range() {
    const std::string p = TradeAreaParagraphs(s).paragraph1;
    // The 9 is the length of the mark, so the result starts with the blank after it. The mark has
    // to be present: if it were not found, npos + 9 would wrap round to 8 and the text returned
    // would mean nothing.
    const size_t from = p.find(", ranging") + 9;
    return p.substr(from, p.find(".  Total grocery") - from);
  }
};

TEST_F(TradeAreaPotential, TheHandMarketInWholeSentences) {
  const TradeAreaText text = TradeAreaParagraphs(s);
  EXPECT_EQ(text.refusal, TradeAreaRefusal::None);
  EXPECT_EQ(text.paragraph1, kHandParagraph1);
  // With no competitor the area is 0, and the dollars per square foot are given as $0.00 rather
  // than divided by it.
  EXPECT_EQ(text.paragraph2,
            "       There are zero price impact competitors  affecting this trade area capturing a .00% market share.  "
            "The price impact square footage that is attributed to the trade area is 0 square feet at $0.00 per "
            "square foot.");
}

TEST_F(TradeAreaPotential, TheSheetAndItsTableOfTotals) {
  ASSERT_EQ(RptTradeAreaPotential(s, R()), TradeAreaRefusal::None);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_potential.txt"));
  const std::string indent(40, ' ');
  // Pads to the 100 characters of a table line. A longer text would be cut here, so the expected
  // strings have to stay shorter.
  auto line = [&](std::string text) {
    text.resize(100, ' ');
    return text;
  };
  EXPECT_EQ(R().DisplayText(1, 1), "PRIMARY TRADE AREA POTENTIAL");
  EXPECT_EQ(R().DisplayText(1, 9), line(indent + "Trade Area" + std::string(14, ' ') + "Jan 2007"));
  // The figures do not share a right edge: Population ends at character 76, Potential at 77 and
  // Facility Volume at 72, so each gap has to be counted for its own line.
  EXPECT_EQ(R().DisplayText(1, 11), line(indent + "Population" + std::string(21, ' ') + "4,300"));
  EXPECT_EQ(R().DisplayText(1, 12), line(indent + "Potential" + std::string(22, ' ') + "38,000"));
  EXPECT_EQ(R().DisplayText(1, 13), line(indent + "Facility Volume" + std::string(11, ' ') + "27,000"));
  EXPECT_EQ(R().DisplayText(1, 14), line(indent + "Float Amount" + std::string(15, ' ') + "3,000"));
  EXPECT_EQ(R().DisplayText(1, 15), line(indent + "Float Percent" + std::string(15, ' ') + "7.89%"));
  EXPECT_EQ(R().DisplayText(1, 7), "       The trade area included in this study consist of X% single famiy homes.");
  // Lower bounds only, since the row grows with its text.
  EXPECT_GE(R().RowHeight(3), 2400);
  EXPECT_GE(R().RowHeight(5), 1000);
}

TEST_F(TradeAreaPotential, EachParagraphRowHoldsEveryLineOfItsText) {
  // The longest first paragraph: a list of tied sectors up to the buffer's end.
  Widen(3, 200);
  // One P.C.E. everywhere makes each sector both highest and lowest, which gives the longest list
  // of ties.
  for (size_t i = 1; i <= 200; ++i) s.model.Sectors[i].Pce = 10;
  ASSERT_EQ(RptTradeAreaPotential(s, R()), TradeAreaRefusal::None);
  // The test measure gives a character the width of "0", so a line of the 80-unit column holds
  // at most 80 of them, and a paragraph of n characters takes at least n / 80 lines.
  const double line = R().Measure().LineHeight(R().SheetFont());
  for (int row : {3, 5}) {
    SCOPED_TRACE(row);
    const size_t chars = R().DisplayText(1, row).size();
    // Division rounded up: 807 characters give (807 + 79) / 80 = 11 lines.
    const size_t lines = (chars + 79) / 80;
    EXPECT_GE(R().RowHeight(row), static_cast<double>(lines) * line);
  }
  EXPECT_GT(R().RowHeight(3), 2400);
}

TEST_F(TradeAreaPotential, AFigureWiderThanItsFieldShowsStars) {
  s.calc.MarketTotals.Potential = 1e30;
  ASSERT_EQ(RptTradeAreaPotential(s, R()), TradeAreaRefusal::None);
  // The field is 28 characters wide, in the hand market 22 blanks and 38,000. A figure that does
  // not fit fills it with stars and leaves the line's length alone.
  EXPECT_EQ(R().DisplayText(1, 12).substr(40, 9 + 28), "Potential" + std::string(28, '*'));
}

TEST_F(TradeAreaPotential, HighAndLowSectorsWithTheirTies) {
  struct Case {
    const char* name;
    std::vector<float> pce;
    // In hundredths, as the model holds them: 1200 shows as sector 12, and 1250 rounds up to 13.
    std::vector<int32_t> keys;
    // A single sector takes the singular; several are joined by commas, with "and" before the
    // last.
    const char* range;
  } cases[] = {
      {"lowest shared by three",
       {20, 5, 5, 5},
       {100, 400, 900, 1200},
       " from a high of  $20.00 in sector 1 to a low of  $5.00 in sectors 4, 9 and 12"},
      {"highest shared by two",
       {20, 20, 5, 10},
       {100, 200, 300, 400},
       " from a high of  $20.00 in sectors 1 and 2 to a low of  $5.00 in sector 3"},
      {"one value everywhere",
       {7, 7, 7, 7},
       {100, 200, 300, 400},
       " from a high of  $7.00 in sectors 1, 2, 3 and 4 to a low of  $7.00 in sectors 1, 2, 3 and 4"},
      {"a key of 12.5 shows rounded",
       {5, 9, 9, 9},
       {1250, 200, 300, 400},
       " from a high of  $9.00 in sectors 2, 3 and 4 to a low of  $5.00 in sector 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sectors count from 1 and the vectors from 0. Each case has to give four values, or the index
    // runs past the end.
    for (size_t i = 1; i <= 4; ++i) {
      s.model.Sectors[i].Pce = c.pce[i - 1];
      s.model.Sectors[i].MapKey = c.keys[i - 1];
    }
    EXPECT_EQ(Range(), c.range);
  }
}

TEST_F(TradeAreaPotential, PriceImpactCompetitors) {
  struct Case {
    const char* name;
    std::vector<const char*> types;  // facilities 1 to 3
    const char* opening;
  } cases[] = {
      {"one, in mixed case",
       {"Price", "", ""},
       "There is one price impact competitor affecting this trade area capturing a "},
      {"three",
       {"PRICE", "price", "pRICE"},
       "There are three price impact competitors  affecting this trade area capturing a "},
      {"four letters and a leading blank do not count",
       {"PRIC", " PRIC", "price"},
       "There is one price impact competitor affecting this trade area capturing a "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three types are written for each case, so none is left over from the one before.
    for (size_t f = 1; f <= 3; ++f) s.model.FacilityTexts[f].FacilityType.set(c.types[f - 1]);
    const std::string p2 = TradeAreaParagraphs(s).paragraph2;
    // Skips the indent of seven blanks and compares only the opening, because the share that
    // follows differs from case to case.
    EXPECT_EQ(p2.substr(7, std::string(c.opening).size()), c.opening);
  }
  // Facility 1 alone: 12,000 of 38,000; 1,000 square feet, 80 % drawn from the trade area.
  for (size_t f = 1; f <= 3; ++f) s.model.FacilityTexts[f].FacilityType.set(f == 1 ? "PRICE" : "");
  // The share is 12,000 / 38,000 = 31.58%, the area 80 % of 1,000 = 800, and the dollars per
  // square foot 12,000 / 800 = 15.00.
  EXPECT_EQ(TradeAreaParagraphs(s).paragraph2,
            "       There is one price impact competitor affecting this trade area capturing a 31.58% market share.  "
            "The price impact square footage that is attributed to the trade area is 800 square feet at $15.00 per "
            "square foot.");
  // With nothing drawn the area is 0, while the volume still counts.
  s.model.Facilities[1].DrawPct = 0;
  // The share stays at 31.58% because FacilityVolume still holds 12,000; changing the draw does
  // not recalculate it.
  EXPECT_EQ(TradeAreaParagraphs(s).paragraph2,
            "       There is one price impact competitor affecting this trade area capturing a 31.58% market share.  "
            "The price impact square footage that is attributed to the trade area is 0 square feet at $0.00 per "
            "square foot.");
}

TEST_F(TradeAreaPotential, NumberWordsUpToTenThenDigits) {
  // Twelve facilities allow counts of 11 and 12, which go past the last number word.
  Widen(12, 4);
  // The entry for 1 stays empty: a single competitor gets a differently worded sentence, so the
  // loop skips that count.
  const char* words[] = {"zero", "", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  for (int n = 0; n <= 12; ++n) {
    if (n == 1) continue;
    for (size_t f = 1; f <= 12; ++f) s.model.FacilityTexts[f].FacilityType.set(static_cast<int>(f) <= n ? "PRICE" : "");
    const std::string count = n <= 10 ? words[n] : std::to_string(n);
    // 17 is the indent and "There are " together, 7 + 10; 26 is the length of the words after the
    // count, with their blanks.
    EXPECT_EQ(TradeAreaParagraphs(s).paragraph2.substr(0, 17 + count.size() + 26),
              "       There are " + count + " price impact competitors ")
        << n;
  }
}

TEST_F(TradeAreaPotential, TheFirstParagraphIsCutAtEightHundredCharacters) {
  Widen(3, 200);
  for (size_t i = 1; i <= 200; ++i) s.model.Sectors[i].Pce = 10;
  const std::string p1 = TradeAreaParagraphs(s).paragraph1;
  // Cut at 800, then written without a blank the cut may have left at its end.
  EXPECT_GE(p1.size(), 7u + 799u);
  // The indent of 7 is not part of the 800, so the whole text has 806 or 807 characters.
  EXPECT_LE(p1.size(), 7u + 800u);
  EXPECT_EQ(p1.substr(0, 7), "       ");
  EXPECT_NE(p1.find("in sectors 1, 2, 3"), std::string::npos);
  // The potential sentence follows the sector lists, so its absence shows that the cut fell before
  // it.
  EXPECT_EQ(p1.find("Total grocery"), std::string::npos);
}

TEST_F(TradeAreaPotential, RefusalsLeaveTheTitleOnly) {
  struct Case {
    const char* name;
    std::function<void(Session&)> change;
    TradeAreaRefusal refusal;
  } cases[] = {
      {"no sizes",
       [](Session& x) {
         for (size_t f = 1; f <= 3; ++f) x.model.FacilitySize[f] = 0;
       },
       TradeAreaRefusal::NoSizeOrVolume},
      {"no observed volume",
       [](Session& x) {
         for (size_t f = 1; f <= 3; ++f) x.model.Facilities[f].ObservedVolume = 0;
       },
       TradeAreaRefusal::NoSizeOrVolume},
      {"no population", [](Session& x) { x.calc.MarketTotals.Population = 0; }, TradeAreaRefusal::NoPotential},
      {"no potential", [](Session& x) { x.calc.MarketTotals.Potential = 0; }, TradeAreaRefusal::NoPotential},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session and sheet for each case, because zeroed sizes would spoil the cases after
    // it. The totals are copied in since a plain ReportFixture has not been through this fixture's
    // constructor.
    ReportFixture f;
    f.s.calc.MarketTotals = s.calc.MarketTotals;
    c.change(f.s);
    // Taken after the change, so the comparison covers only what the report itself does.
    const SessionSnapshot before = SessionSnapshot::Take(f.s);
    EXPECT_EQ(RptTradeAreaPotential(f.s, f.grids.spReport), c.refusal);
    // A refusal comes after the title is written, so row 1 is in use and nothing below it.
    EXPECT_EQ(f.grids.spReport.LastUsedRow(), 1);
    EXPECT_EQ(f.grids.spReport.DisplayText(1, 1), "PRIMARY TRADE AREA POTENTIAL");
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s)));
  }
}

TEST_F(TradeAreaPotential, TheMenuShowsARefusalAfterTheTitle) {
  for (size_t f = 1; f <= 3; ++f) s.model.FacilitySize[f] = 0;
  s.model.Header.SizeBasis = 0;  // the preamble must not put the sizes back from the grid's areas
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].TotalArea = 0;
  // The refusal opens a message box, so its answer is queued before the menu runs.
  ui.Answer(Answer::OK);
  ReportContext ctx = Context();
  MnuRptSum(ctx, 2);
  EXPECT_EQ(s.run.ReportCode, "G2");
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"The model must have facilities with size and observed volume for this report"});
  EXPECT_EQ(grids.spReport.LastUsedRow(), 1);
}

TEST_F(TradeAreaPotential, TotalAreasUnderTheCorvellOptionWithoutWritingTheSizes) {
  // Sales areas 1,000, 2,000 and 1,500; total areas a quarter more: 5,625 in all.
  s.sys.SysSettings.CorvellReportOption = 1;
  const SessionSnapshot before = SessionSnapshot::Take(s);
  const std::string p1 = TradeAreaParagraphs(s).paragraph1;
  // 4,500 x 1.25 = 5,625, and 5,625 / 3 facilities = 1,875.
  EXPECT_NE(p1.find("a total of 5,625 square feet, averaging 1,875 square feet"), std::string::npos) << p1;
  // Put back before the next snapshot, which would otherwise report the test's own PRICE as a
  // change.
  const FacilityText saved = s.model.FacilityTexts[1];
  s.model.FacilityTexts[1].FacilityType.set("PRICE");
  // 1,250 total square feet, 80 % drawn: 1,000.
  EXPECT_NE(TradeAreaParagraphs(s).paragraph2.find("is 1,000 square feet at $12.00"), std::string::npos);
  s.model.FacilityTexts[1] = saved;
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_TRUE(RptTradeAreaPotential(s, R()) == TradeAreaRefusal::None);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));

  // With the total area as the size basis the option changes nothing.
  s.model.Header.SizeBasis = 0;
  EXPECT_NE(TradeAreaParagraphs(s).paragraph1.find("a total of 4,500 square feet"), std::string::npos);
}

TEST_F(TradeAreaPotential, NoiseWordsAndSquareMetresStillSpeakOfFeet) {
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Header.AreaUnit = kAreaSquareMetres;
  ASSERT_EQ(RptTradeAreaPotential(s, R()), TradeAreaRefusal::None);
  EXPECT_NE(R().DisplayText(1, 3).find("The average P.C.W. is"), std::string::npos);
  EXPECT_NE(R().DisplayText(1, 3).find("square feet per capita"), std::string::npos);
  // The label starts at character 40, right after the indent of the table lines.
  EXPECT_EQ(R().DisplayText(1, 14).substr(40, 12), "Noise Amount");
  EXPECT_EQ(R().DisplayText(1, 15).substr(40, 13), "Noise Percent");
}

}  // namespace
}  // namespace tavri
