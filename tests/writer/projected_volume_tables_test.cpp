// A facility's projected volume reads the same in every Tactics table that prints it: the chain
// summaries, the projected marketplace, the three-year growth and the two neighbourhood tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "model/designations.h"
#include "writer/tables/chain_tables.h"
#include "writer/tables/nbhd_tables.h"
#include "writer/tactics/tactics_chain_tables.h"
#include "writer/tactics/tactics_growth_tables.h"
#include "writer/tactics/tactics_market_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// Three facilities of a lat/long kilometre Tactics market, each its own chain (Alpha, alpha, Beta),
// whose projected volumes a seven-digit text of the single would print otherwise than its value:
// - 350,475.47 at 7 % draw grosses up to 5,006,792.41, held as 5,006,792.5, a half that the
//   seven-digit text turned to even;
// - 1,000,003 at 7 % grosses up to 14,285,757.14, held as 14,285,757, eight digits;
// - store class 2 at 80 % draw, 117,456.49 and a fifth of 30,000 observed: 123,456.49, which the
//   seven-digit text 123456.5 rounded up.
struct ProjectedMarket {
  ProjectedMarket() : fx({.facilities = 3, .sectors = 4, .modelKind = "Tactics", .kilometres = true, .latLong = true}) {
    Session& s = fx.s;
    Model& m = s.model;
    const float volumes[] = {350475.46875f, 1000003.0f, 117456.4921875f};
    for (size_t f = 1; f <= 3; ++f) {
      s.calc.FacilityVolume[f] = volumes[f - 1];
      m.Facilities[f].DrawPct = f == 3 ? 80.0f : 7.0f;
      m.Facilities[f].StoreClass = f == 3 ? 2 : 1;
    }
    s.sys.SysSettings.LowDraw = 0;
    s.sys.SysSettings.MarketShareCutoff = 0;
    // One strategy whose year-end factors are all 1: every year forecasts the projected volume.
    ForecastStrategy& st = m.Forecasts[1];
    st.Years = 3;
    st.CalcMethod = 1;
    for (size_t y = 1; y <= 10; ++y) st.EndFactors[y] = 1.0f;
    m.ForecastCount = 1;
    fx.ui.AnswerAllWith(Answer::OK);
  }

  Texts Run(const std::function<void(WriterRun&)>& table) {
    WriterRun run = fx.Run();
    table(run);
    return fx.Lines();
  }

  WriterFixture fx;
};

// Where a table prints the projected volume: the line whose 16 characters at `keyAt` are the
// facility's name or its chain's, and the field at `valueAt`.
struct VolumeColumn {
  std::string table;
  std::function<void(ProjectedMarket&, WriterRun&)> write;
  bool byChain;
  size_t keyAt, valueAt, width;
};

std::string PrintedVolume(const Texts& lines, const std::string& key, const VolumeColumn& c) {
  const std::string field = TextField(key, 16);
  for (const std::string& line : lines) {
    if (line.size() >= c.valueAt + c.width && line.compare(c.keyAt, 16, field) == 0) {
      return Trim(line.substr(c.valueAt, c.width));
    }
  }
  return "(no line for " + key + ")";
}

TEST(ProjectedVolumeTables, EveryTablePrintsTheOneValueOfEachFacility) {
  const auto facilities = [](ProjectedMarket& p) {
    ASSERT_FALSE(ParseFacGrp(p.fx.s, p.fx.ui, 1));  // "1-3"
  };
  const std::vector<VolumeColumn> columns = {
      {"T2",
       [&](ProjectedMarket& p, WriterRun& r) {
         facilities(p);
         ReptT2(r, 'Y');
       },
       false, 10, 26, 11},
      {"T3", [](ProjectedMarket&, WriterRun& r) { WriteChainSummary(r, 0, {}); }, true, 1, 22, 15},
      {"T10",
       [&](ProjectedMarket& p, WriterRun& r) {
         facilities(p);
         ReptT10(r, 1);
       },
       false, 9, 25, 11},
      {"T16", [](ProjectedMarket&, WriterRun& r) { ReptT16(r, 0, {}); }, true, 1, 22, 15},
      {"T19", [](ProjectedMarket&, WriterRun& r) { ASSERT_EQ(WriteNbhdVolMS(r, 4, 1, 'N'), 0); }, false, 10, 49, 11},
      {"T23",
       [](ProjectedMarket& p, WriterRun& r) {
         p.fx.s.selection.DesignationText = "*";
         ASSERT_FALSE(ParseSecGrp(p.fx.s, p.fx.ui, 0));
         WriteNbhdChainVol(r, "*");
       },
       true, 0, 40, 12},
  };
  const char* const expected[] = {"5,006,793", "14,285,757", "123,456"};
  for (const VolumeColumn& c : columns) {
    ProjectedMarket p;
    const Texts lines = p.Run([&](WriterRun& r) { c.write(p, r); });
    ASSERT_TRUE(p.fx.ui.Texts().empty()) << c.table << ": " << p.fx.ui.Texts().front();
    for (int f = 1; f <= 3; ++f) {
      const FacilityRec& rec = p.fx.s.model.Facilities[static_cast<size_t>(f)];
      const std::string key = c.byChain ? WriterChain(f) : CutAtNul(rec.Name.str());
      EXPECT_EQ(PrintedVolume(lines, key, c), expected[f - 1]) << c.table << ", facility " << f;
    }
  }
}

// The sums and averages of one facility's volume read as its line does: facility 2 alone, the
// others closed.
TEST(ProjectedVolumeTables, OneFacilitysTotalsAndAveragesReadAsItsLine) {
  const struct {
    std::string table;
    std::function<void(ProjectedMarket&, WriterRun&)> write;
    std::string lineStart;
    size_t valueAt, width;
  } cases[] = {
      {"T2", [](ProjectedMarket&, WriterRun& r) { ReptT2(r, 'Y'); }, "Totals", 25, 12},
      {"T2", [](ProjectedMarket&, WriterRun& r) { ReptT2(r, 'Y'); }, "Averages", 25, 12},
      {"T10", [](ProjectedMarket&, WriterRun& r) { ReptT10List(r, 1, "T10 1 2"); }, "       Totals", 18, 18},
      {"T23",
       [](ProjectedMarket& p, WriterRun& r) {
         p.fx.s.selection.DesignationText = "*";
         ASSERT_FALSE(ParseSecGrp(p.fx.s, p.fx.ui, 0));
         WriteNbhdChainVol(r, "*");
       },
       "Facility Averages", 40, 12},
  };
  for (const auto& c : cases) {
    ProjectedMarket p;
    p.fx.s.model.ClosedFlag[1] = p.fx.s.model.ClosedFlag[3] = true;
    p.fx.s.selection.DesignationText = "*";
    ASSERT_FALSE(ParseFacGrp(p.fx.s, p.fx.ui, 0));
    const Texts lines = p.Run([&](WriterRun& r) { c.write(p, r); });
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(c.lineStart); });
    ASSERT_NE(line, lines.end()) << c.table << " " << c.lineStart;
    EXPECT_EQ(Trim(line->substr(c.valueAt, c.width)), "14,285,757") << c.table << " " << c.lineStart;
  }
}

}  // namespace
}  // namespace tavri
