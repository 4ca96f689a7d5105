#include "writer/tactics/tactics_market_tables.h"

#include <gtest/gtest.h>

#include "base/codec.h"
#include "base/number_format.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "reports/projected_volume.h"
#include "reports/single/what_if_report.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/session_snapshot.h"
#include "writer/tables/balance_fields.h"
#include "writer/tactics/tactics_rows.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

std::string R(size_t n, const std::string& text) { return std::string(n - text.size(), ' ') + text; }
std::string B(size_t n) { return std::string(n, ' '); }

// The hand market calculated in Tactics mode, market date Mar 2009; F1 is size 1000, draw 80,
// image 100, curve 10, radius 0 (the default, 1).
struct T17Fixture {
  explicit T17Fixture(int16_t set = 1) {
    Session& s = fx.s;
    BuildHandMarket(s);
    s.run.ModelKind = "Tactics";
    s.run.Vocabulary = MakeVocabularyWords(set);
    s.sys.SysHeader.VocabularySet = set;
    InitMonthNames(s.run.MonthNames);
    s.run.MarketDate = {3, 2009};
    CalcMarket(s.model, s.calc, s.run, fx.ui, fx.pool);
    CalcMktTotals(s.model, s.calc, s.run, fx.ui);
  }
  // The row as the run hands it over: checked by TacParseWhatIf, without its flag, "," appended.
  Texts Run(const std::string& request, char flag = 'Y') {
    const std::string text = "T17 " + request + ",";
    const WhatIfParse p = TacParseWhatIf(fx.s, fx.ui, text);
    EXPECT_EQ(p.error, 0) << request;
    WriterRun run = fx.Run();
    ReptT17(run, text, p.facility, p.count, flag);
    return fx.Lines();
  }
  WriterFixture fx;
};

constexpr const char* kThree = "1,3,1000,80,100,10,0,,2500,80,140,8,3,{Bigger store},400,60,90,12,0.005,";

TEST(ReptT17, FullLayoutWithAFootnoteOnTheSecondTactic) {
  T17Fixture f;
  const SessionSnapshot before = SessionSnapshot::Take(f.fx.s);
  const Texts lines = f.Run(kThree);
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t17_full.txt"));
  EXPECT_EQ(lines[0], "Facility Map Key 1" + B(52) + "Mar 2009");
  EXPECT_EQ(lines[2], "Tactic     Volume  /Sq.Ft.   Mkt Shr      Size    Draw    Image   Curve  Radius");
  EXPECT_EQ(lines[4].substr(0, 5), " Base");
  EXPECT_EQ(lines[4].substr(47), R(8, "80") + R(8, "100.00") + R(8, "10.00") + R(8, "1.00"));
  for (size_t k : {2u, 4u, 6u, 7u, 8u}) EXPECT_EQ(lines[k].size(), 79u) << k;
  EXPECT_EQ(lines[8].substr(0, 4), R(4, "3"));
  EXPECT_EQ(lines[8].substr(71), R(8, "1.00"));  // a radius below 0.01 prints the default
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "Footnotes");
  EXPECT_EQ(lines[11], "   2 - Bigger store");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "");
  // The model and the calculation as they were, bit for bit.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.fx.s)));
}

TEST(ReptT17, ShortLayoutOnlyForNInVocabularySetTwo) {
  T17Fixture f(2);
  const Texts lines = f.Run(kThree, 'N');
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t17_short.txt"));
  EXPECT_EQ(lines[0], B(8) + "Facility Map Key 1" + B(37) + "Mar 2009");
  EXPECT_EQ(lines[2], B(8) + "Tactic     Volume  /Sq.Ft.   Mkt Shr       Size   % Exp   Flavor");
  EXPECT_EQ(lines[4].size(), 8u + 63u);
  EXPECT_EQ(lines[12], B(8));
  EXPECT_EQ(lines[13], B(8));

  T17Fixture y(2);
  EXPECT_EQ(y.Run(kThree, 'Y')[2], "Tactic     Volume  /Sq.Ft.   Mkt Shr       Size   % Exp   Flavor   Norm  Radius");
  // "N" in vocabulary set 1 prints the full layout.
  T17Fixture n;
  const Texts one = n.Run(kThree, 'N');
  EXPECT_EQ(one[2].size(), 79u);
  EXPECT_EQ(one[6].size(), 79u);
}

TEST(ReptT17, VolumeRules) {
  // Class 2, draw 80, observed 1,000 and a volume of 900: 1,100.
  WriterFixture w({.modelKind = "Tactics"});
  FacilityRec& r = w.s.model.Facilities[2];
  r.StoreClass = 2;
  r.ObservedVolume = 1000;
  w.s.calc.FacilityVolume[2] = 900;
  w.s.calc.MarketTotals.Potential = 0;  // no potential: shares of 0.00
  const std::string text = "T17 2,1,2000,80,100,10,0,,";
  WriterRun run = w.Run();
  ReptT17(run, text, 2, 1, 'Y');
  const Texts base = w.Lines();
  EXPECT_EQ(base[4].substr(0, 35), " Base" + R(12, "1,100") + R(9, "0.55") + R(9, "0.00"));

  // Draw 50 doubles the trade-area volume; size 0 gives no volume per area after a tactic that
  // had one.
  T17Fixture f;
  const Texts lines = f.Run("1,3,1000,50,100,10,0,,1000,100,100,10,0,{},0,100,100,10,0,");
  const float v = f.fx.s.calc.FacilityVolume[1];
  EXPECT_EQ(lines[6].substr(0, 17), R(4, "1") + R(13, FormatPicture(static_cast<double>(v) * 2, "###,###,##0")));
  EXPECT_EQ(lines[7].substr(0, 17), R(4, "2") + R(13, FormatPicture(static_cast<double>(v), "###,###,##0")));
  EXPECT_NE(lines[7].substr(17, 9), R(9, "0.00"));
  EXPECT_EQ(lines[8].substr(17, 9), R(9, "0.00"));
  // "{}" is no footnote: the table ends with the last tactic.
  EXPECT_EQ(lines.size(), 9u);

  // A closed facility: every row 0.
  T17Fixture c;
  const Texts closed = c.Run("3,1,1500,50,100,10,0,");
  EXPECT_EQ(closed[4].substr(0, 35), " Base" + R(12, "0") + R(9, "0.00") + R(9, "0.00"));
  EXPECT_EQ(closed[6].substr(0, 35), R(4, "1") + R(13, "0") + R(9, "0.00") + R(9, "0.00"));
}

// The table's own steps, literally, on a copy: each tactic's values put into the facility, its
// pulls taken out of TotalPull and put back, the market run; then the values put back.
Texts LiteralRows(Session copy, WorkerPool& pool, Ui& ui, int facility, const std::vector<Tactic>& tactics) {
  Model& m = copy.model;
  CalcState& c = copy.calc;
  const size_t f = static_cast<size_t>(facility);
  const double potential = c.MarketTotals.Potential;
  Texts rows;
  for (size_t k = 0; k < tactics.size(); ++k) {
    const Tactic& t = tactics[k];
    c.FacilityVolume[f] = 0;
    m.FacilitySize[f] = t.size;
    FacilityRec& r = m.Facilities[f];
    r.DrawPct = t.draw;
    r.Image = t.image;
    r.Curve = t.curve;
    r.Radius = t.radius;
    for (size_t j = 1; j <= static_cast<size_t>(m.Header.SectorCount); ++j) {
      if (!m.ClosedFlag[f]) c.TotalPull[j] -= c.PullMatrix(f, j);
      c.PullMatrix(f, j) = 0;
      CalcPull(m, c, facility, static_cast<int>(j), FacilityRadiusArg(m, facility));
    }
    c.MarketCalculated = false;
    CalcMarket(m, c, copy.run, ui, pool);
    const float v = c.FacilityVolume[f];
    const double V = ProjectedVolume(r, v);
    const float radius = r.Radius >= 0.01f ? r.Radius : m.Header.DefaultRadius;
    rows.push_back(Fld(static_cast<double>(k + 1), "##0", 4) + Fld(V, "###,###,##0", 13) +
                   Fld(t.size > 1 ? V / t.size : 0.0, "##0.00", 9) +
                   Fld(potential != 0 ? v * 100.0 / potential : 0.0, "##0.00", 9) + Fld(t.size, "###,###,##0", 12) +
                   Fld(t.draw, "0", 8) + Fld(t.image, "#.00", 8) + Fld(t.curve, "#.00", 8) + Fld(radius, "#.00", 8));
  }
  return rows;
}

TEST(ReptT17, SameRowsAsTheLiteralStepsAndTheMarketBroughtUpToDateFirst) {
  T17Fixture f;
  Session& s = f.fx.s;
  // A float change earlier in the run left the market stale.
  s.model.Sectors[2].FloatPct = 30;
  s.calc.MarketCalculated = false;
  Session gated = s;
  CalcMarket(gated.model, gated.calc, gated.run, f.fx.ui, f.fx.pool);
  const SessionSnapshot after = SessionSnapshot::Take(gated);

  const Texts lines = f.Run(kThree);
  const std::vector<Tactic> tactics = {
      {1000, 80, 100, 10, 0, ""}, {2500, 80, 140, 8, 3, ""}, {400, 60, 90, 12, 0.005f, ""}};
  const Texts literal = LiteralRows(gated, f.fx.pool, f.fx.ui, 1, tactics);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(Texts(lines.begin() + 6, lines.begin() + 9), literal);
  EXPECT_TRUE(SameState(after, SessionSnapshot::Take(s)));
}

TEST(ReptT17, TextAfterTheLastTacticIsIgnored) {
  T17Fixture f;
  const Texts lines = f.Run("1,1,1000,80,100,10,0,,extra,text");
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6].substr(0, 4), R(4, "1"));
}

}  // namespace
}  // namespace tavri
