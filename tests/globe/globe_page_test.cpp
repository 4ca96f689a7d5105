/*
 * Checks the globe page's text as a whole against a golden copy, then the pieces it is made of:
 * escapes, map keys, coordinates, the file path, chains and icons. Several tests build the
 * fixture, change something in the model and search the page that comes back. The chain table has
 * to be rebuilt from the model before the page is written, because the writer is handed both.
 */
#include "globe/globe_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "globe_fixture.h"
#include "maps/chain_table.h"
#include "maps/map_state.h"
#include "support/model_builder.h"
#include "support/text_golden.h"

namespace tavri {
namespace {

// Rebuilds the chains on each call, so a test can edit the model and ask again. The rebuild writes
// trimmed chain names back, so the session can't be const.
std::string Page(Session& s, const GlobePageInput& in = GoldenGlobeInput()) {
  ChainTable t;
  RebuildGlobeChains(s.model, t);
  return GlobePageText(s.model, t, in);
}

// The lines of one placemark's description, from "placemark.setDescription(" to its end.
std::vector<std::string> Description(const std::string& page, const std::string& name) {
  const std::vector<std::string> lines = CrLfLines(page);
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "      placemark.setName(\"" + name + "\");") continue;
    // Starts two lines on, past the setDescription line, and tests the line before j, so the line
    // holding the closing "');" is still collected. The name must be given as escaped in the
    // script; an unknown one yields an empty list.
    for (size_t j = i + 2; j < lines.size() && lines[j - 1].find("');") == std::string::npos; ++j)
      out.push_back(lines[j]);
    break;
  }
  return out;
}

TEST(GlobePage, TheFixtureGivesTheGoldenPageByteForByte) {
  Session s;
  BuildGlobeModel(s);
  EXPECT_TRUE(MatchesTextGolden(Page(s), "globe/golden/globe_page.html"));
}

TEST(GlobePage, NoTextCanLeaveTheScriptString) {
  Session s;
  BuildGlobeModel(s);
  const std::string page = Page(s);
  // One "</script>" closes the script block, one the loader's empty element: none comes from a name.
  size_t closings = 0;
  for (size_t at = page.find("</script>"); at != std::string::npos; at = page.find("</script>", at + 1)) ++closings;
  EXPECT_EQ(closings, 2u);
  // Names are padded to sixteen characters and keep their blanks: the nine of the accented name
  // are followed by seven.
  EXPECT_NE(page.find(R"(placemark.setName("12.34  Say \"Hi\" \\ Mart ");)"), std::string::npos);
  EXPECT_NE(page.find(R"(placemark.setName("12  \u003C/script\u003E\tShop  ");)"), std::string::npos);
  EXPECT_NE(page.find(R"(placemark.setName("12.5  Caf\u00E9 \u00C9lan       ");)"), std::string::npos);
  // Read as unsigned char, because where char is signed, bytes from 0x80 up would be negative and
  // pass.
  for (unsigned char c : page) EXPECT_LT(c, 0x80) << "the page is ASCII";
}

TEST(GlobePage, ScriptStringEscapes) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Input bytes are Windows-1252, so 0x80 becomes U+20AC, while 0x81, which has no character
  // there, keeps its own number. Angle brackets are escaped because an HTML parser would end the
  // script at a closing tag even inside a string.
  const Case cases[] = {
      {"plain 12.5", "plain 12.5"},
      {"a\\b\"c", "a\\\\b\\\"c"},
      {"<>&'", "\\u003C\\u003E\\u0026'"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {std::string("\0\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001F\\u007F"},
      {"\x80\x9f\xa0\xe9\xff", "\\u20AC\\u0178\\u00A0\\u00E9\\u00FF"},
      {"\x81\x8d", "\\u0081\\u008D"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendScriptString(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// A key counts hundredths and loses trailing zeros and a zero before the point: 1250 gives 12.5, 5
// gives .05, and zero gives no text.
TEST(GlobePage, MapKeysAndCoordinates) {
  EXPECT_EQ(GlobeKeyText(1234), "12.34");
  EXPECT_EQ(GlobeKeyText(1200), "12");
  EXPECT_EQ(GlobeKeyText(1250), "12.5");
  EXPECT_EQ(GlobeKeyText(5), ".05");
  EXPECT_EQ(GlobeKeyText(0), "");
  EXPECT_EQ(GlobeKeyText(-1234), "-12.34");
  EXPECT_EQ(GlobeKeyText(9999999), "99999.99");

  // Coordinates carry seven significant digits, so 1234567.8 becomes 1234568, and unlike keys they
  // keep the zero before the point. Minus zero, NaN and infinity become 0, which the script can
  // still read as a number.
  EXPECT_EQ(GlobeCoordinate(-75.16349f), "-75.16349");
  EXPECT_EQ(GlobeCoordinate(40.0f), "40");
  EXPECT_EQ(GlobeCoordinate(0.5f), "0.5");
  EXPECT_EQ(GlobeCoordinate(-122.4194155f), "-122.4194");
  EXPECT_EQ(GlobeCoordinate(1234567.8f), "1234568");
  EXPECT_EQ(GlobeCoordinate(-0.0f), "0");
  EXPECT_EQ(GlobeCoordinate(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(GlobeCoordinate(std::numeric_limits<float>::infinity()), "0");
}

TEST(GlobePage, TheKeyIsWrittenOnlyInItsForm) {
  EXPECT_EQ(GlobePageKey("ABCDEFGHJK12345"), "ABCDEFGHJK12345");
  EXPECT_EQ(GlobePageKey("0123456789ABCDE"), "0123456789ABCDE");
  // After the empty key come one of fourteen characters and one of sixteen. The rest have the
  // right fifteen, each with something other than capitals and digits.
  for (const char* bad : {"", "ABCDEFGHJK1234", "ABCDEFGHJK123456", "abcdefghjk12345", "ABCDEFGHJK 2345",
                          "ABCDEFG\"><b>345", "ABCDEFGHJK1234\xc9"}) {
    EXPECT_EQ(GlobePageKey(bad), "") << bad;
  }
  Session s;
  BuildGlobeModel(s);
  GlobePageInput in = GoldenGlobeInput();
  in.key = "\"></script><script>alert(1)</script>";
  EXPECT_NE(Page(s, in).find("    <script src=\"http://globe-loader.invalid/jsapi?key=\"></script>\r\n"),
            std::string::npos);
}

TEST(GlobePage, PagePath) {
  // A model path wins and takes the file name straight after it, with no slash between. Otherwise
  // the folder is used, gaining a slash only if it lacks one, and a blank or unset folder falls
  // back to the last argument.
  FixedText<66> folder("  /data/markets  ");
  EXPECT_EQ(GlobePagePath("/data/Mkt", folder, "/tmp"), "/data/MktGEtemp.html");
  EXPECT_EQ(folder.str(), FixedText<66>("  /data/markets  ").str()) << "the folder is not read with a model path";
  EXPECT_EQ(GlobePagePath("", folder, "/tmp"), "/data/markets/GEtemp.html");
  EXPECT_EQ(folder.trimmed(), "/data/markets") << "written back trimmed";
  FixedText<66> slashed("/data/");
  EXPECT_EQ(GlobePagePath("", slashed, "/tmp"), "/data/GEtemp.html");
  FixedText<66> blank("      ");
  EXPECT_EQ(GlobePagePath("", blank, "/tmp"), "/tmp/GEtemp.html");
  FixedText<66> never;
  EXPECT_EQ(GlobePagePath("", never, "/var/tmp/"), "/var/tmp/GEtemp.html");
  EXPECT_TRUE(never.isNull());
}

TEST(GlobePage, ChainRebuildWritesTrimmedChainsBackAndKeepsTheColours) {
  Session s;
  BuildGlobeModel(s);
  ChainTable t;
  t.ChainColor.resize(2);
  t.ChainColor[1] = Rgb{1, 2, 3};
  RebuildGlobeChains(s.model, t);
  EXPECT_EQ(t.ChainCount, 2);
  EXPECT_EQ(t.ChainName[1], "Acme");
  EXPECT_EQ(t.ChainName[2], "Solo");
  EXPECT_EQ(t.ChainFacCount[1], 2);
  EXPECT_EQ(t.FacChainIndx[2], 1);
  EXPECT_EQ(t.FacChainIndx[3], 2);
  EXPECT_EQ(t.ChainColor.size(), 2u);
  EXPECT_EQ(t.ChainColor[1], (Rgb{1, 2, 3}));
  // Compared through str(), since trimmed() would hide blanks left in the record.
  EXPECT_EQ(s.model.FacilityTexts[2].Chain.str(), FixedText<16>("Acme").str());
  EXPECT_GE(t.FacChainIndx.size(), static_cast<size_t>(s.model.Header.MaxFacilities));
}

// With a facility count of zero the rebuild still makes one chain of one facility from slot one,
// so a chain in the table doesn't mean there is a facility to place.
TEST(GlobePage, WithoutFacilitiesChainOneComesFromSlotOneAndOnlySectorsArePlaced) {
  Session s;
  BuildGlobeModel(s);
  s.model.FacilityTexts[1].Chain.set("  Left Over");
  s.model.Header.FacilityCount = 0;
  ChainTable t;
  RebuildGlobeChains(s.model, t);
  EXPECT_EQ(t.ChainCount, 1);
  EXPECT_EQ(t.ChainName[1], "Left Over");
  EXPECT_EQ(t.ChainFacCount[1], 1);
  EXPECT_EQ(t.FacChainIndx[1], 1);
  EXPECT_EQ(s.model.FacilityTexts[1].Chain.trimmed(), "Left Over");
  const std::string page = GlobePageText(s.model, t, GoldenGlobeInput());
  EXPECT_NE(page.find("setName(\".05\")"), std::string::npos);
  EXPECT_EQ(page.find("/paddle/"), std::string::npos);
}

TEST(GlobePage, WithoutSectorsOnlyFacilitiesArePlaced) {
  Session s;
  BuildGlobeModel(s);
  s.model.Header.SectorCount = 0;
  const std::string page = Page(s);
  EXPECT_EQ(page.find("panoramio_blue_square"), std::string::npos);
  size_t placemarks = 0;
  for (size_t at = page.find("ge.createPlacemark"); at != std::string::npos;
       at = page.find("ge.createPlacemark", at + 1))
    ++placemarks;
  EXPECT_EQ(placemarks, 3u);
}

TEST(GlobePage, IconCycleOverTwentyOneChainsWithSingleChainsBetween) {
  Session s;
  SmallModelSpec spec;
  spec.facilities = 44;
  spec.sectors = 1;
  spec.sisterPairs = 0;
  BuildSmallModel(s, spec);
  // Chains 1-21 of two facilities each, a single chain after the 3rd and after the 21st.
  int f = 1;
  std::vector<int> want;
  for (int c = 1; c <= 21; ++c) {
    s.model.FacilityTexts[static_cast<size_t>(f++)].Chain.set("C" + std::to_string(c));
    s.model.FacilityTexts[static_cast<size_t>(f++)].Chain.set("C" + std::to_string(c));
    // Nineteen icons go round, so chain 20 takes 1 and chain 21 takes 2. A single chain takes the
    // shared icon without using up a turn: C4 still gets 4 after Single3.
    want.push_back(c <= 19 ? c : c - 19);
    if (c == 3 || c == 21) {
      s.model.FacilityTexts[static_cast<size_t>(f++)].Chain.set("Single" + std::to_string(c));
      want.push_back(kSingleFacilityIcon);
    }
  }
  // 21 pairs and 2 singles fill slots 1 to 44, leaving f at 45.
  ASSERT_EQ(f, 45);
  ChainTable t;
  RebuildGlobeChains(s.model, t);
  const std::vector<int> entries = ChainIconEntries(t);
  EXPECT_EQ(std::vector<int>(entries.begin() + 1, entries.end()), want);
  const std::string page = GlobePageText(s.model, t, GoldenGlobeInput());
  EXPECT_NE(page.find("myicon.setHref('http://globe-icons.invalid/mapfiles/kml/paddle/wht-blank.png');"),
            std::string::npos);
}

TEST(GlobePage, DescriptionItems) {
  Session s;
  BuildGlobeModel(s);
  SectorDemo& demo = s.model.SectorDemos[1];
  struct Case {
    int16_t hispanic;
    const char* item;  // the fifth item, or nothing
  };
  // The figure is in tenths of a percent, so 999 reads 99.9%. Values 0 and 1 drop the line,
  // leaving seven lines instead of eight.
  for (const Case& c : {Case{0, nullptr}, Case{1, nullptr}, Case{2, "         '<li> % Hispanic - .2% '+"},
                        Case{999, "         '<li> % Hispanic - 99.9% '+"}}) {
    demo.HispanicPct = c.hispanic;
    const std::vector<std::string> d = Description(Page(s), ".05");
    ASSERT_EQ(d.size(), c.item ? 8u : 7u) << c.hispanic;
    if (c.item) {
      EXPECT_EQ(d[6], c.item);
    }
    EXPECT_EQ(d.back(), "         '</ul></p>');");
  }

  // Figures that round to zero or aren't finite are left blank but keep their line. Size 1234567.5
  // rounds up to 1,234,568 and gains its commas.
  FacilityRec& r = s.model.Facilities[1];
  r.ObservedVolume = 0.4f;
  r.DrawPct = 0.4f;
  r.Image = std::numeric_limits<float>::quiet_NaN();
  r.Curve = -std::numeric_limits<float>::infinity();
  s.model.FacilitySize[1] = 1234567.5f;
  EXPECT_EQ(
      Description(Page(s), R"(12.34  Say \"Hi\" \\ Mart )"),
      (std::vector<std::string>{"         '<ul> '+", "         '<li> Volume -  '+",
                                "         '<li> Size - 1,234,568 '+", "         '<li> Image -  '+",
                                "         '<li> Curve -  '+", "         '<li> Draw - % '+", "         '</ul>');"}));
  s.model.Sectors[1].X = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NE(Page(s).find("      point.setLongitude(0);\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavri
