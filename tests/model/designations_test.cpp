/*
 * Runs the facility and sector designation parsers against small invented models and compares the
 * failure flag, the message boxes shown and the list left in the selection. A text comes either
 * from the selection, for group 0, or from a stored group definition, for groups 1 to 75. Both
 * parsers leave their result count in the same Count, so a test has to read one list before it
 * runs the other parser. Table tests cover grammar and messages, single tests cover unusual
 * models, and a closing loop feeds generated definitions through both parsers.
 */
#include "model/designations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/redim_model.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// A model with room for 20 facilities and 20 sectors, filled in key order by the tests.
struct Market {
  // The memory limit and the two maxima have to be set before RedimModel, which sizes the arrays
  // from them. Answering OK to all boxes lets a parse that warns or fails run to its end.
  Market() {
    s.env.memoryLimit = uint64_t{64} << 20;
    s.model.Header.MaxFacilities = 20;
    s.model.Header.MaxSectors = 20;
    RedimModel(s);
    ui.AnswerAllWith(Answer::OK);
  }

  // key in hundredths, as stored
  void AddFacility(int32_t key, const std::string& chain, bool closed = false) {
    // The count is raised before it is used as the index, so the first record goes to element 1
    // and the list entries checked below are these 1-based positions.
    const auto i = static_cast<size_t>(++s.model.Header.FacilityCount);
    s.model.Facilities[i].MapKey = key;
    s.model.FacilityTexts[i].Chain.set(chain);
    s.model.ClosedFlag[i] = closed;
  }
  void AddSector(int32_t key) {
    const auto i = static_cast<size_t>(++s.model.Header.SectorCount);
    s.model.Sectors[i].MapKey = key;
  }

  std::vector<int> Facilities() const { return Listed(s.selection.FacilityList); }
  std::vector<int> Sectors() const { return Listed(s.selection.SectorList); }
  // Count says how far either list is valid; entries behind it may be left from an earlier parse
  // and are not copied.
  std::vector<int> Listed(const Vec1<int16_t>& list) const {
    std::vector<int> out;
    for (int k = 1; k <= s.selection.Count; ++k) out.push_back(list[static_cast<size_t>(k)]);
    return out;
  }

  Session s;
  ScriptedUi ui;
};

// Keys 0.5, 1, 2, 3, 5, 12.5, 100, 150, 200 with their chains; 12.5 is closed.
Market FacilityMarket() {
  // Positions follow the order of these calls: key 0.5 is facility 1 and key 200 is facility 9, so
  // "100-200" has to give 7, 8, 9. Facility 6 is closed and is still expected by key, by chain and
  // by "*".
  Market m;
  m.AddFacility(50, "Corner");
  m.AddFacility(100, "Green Grocer");
  m.AddFacility(200, "North-Side");
  m.AddFacility(300, " Caf\u00e9 ");
  m.AddFacility(500, "24-Hour");
  m.AddFacility(1250, "Safeway", true);
  m.AddFacility(10000, "Safeway");
  m.AddFacility(15000, "Green Grocer");
  m.AddFacility(20000, "St. Mary");
  return m;
}

// Keys 0.5, 1, 2, 3, 5, 10, 12.5, 20, 100.
Market SectorMarket() {
  Market m;
  for (int32_t key : {50, 100, 200, 300, 500, 1000, 1250, 2000, 10000}) m.AddSector(key);
  return m;
}

// One parse and its expected outcome. The initializer of title makes it optional in the tables; an
// empty title is what the cases without a title expect of their last box.
struct Case {
  int16_t group;  // 0: the text is DesignationText; otherwise it is that group's definition
  std::string text;
  bool failed;
  std::vector<int> list;           // checked when the parse succeeded
  std::vector<std::string> boxes;  // every box shown, warnings and the failure
  std::string title = {};          // of the last box
};

// Both sample markets hold nine records, so the same list serves "*" for facilities and for
// sectors.
const std::vector<int> kAllNine = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// Puts the text where the parser will look for it, parses once and compares all results. It
// expects a market with no boxes logged yet, because it compares the complete log.
void Check(Market& m, const Case& c, bool facilities) {
  SCOPED_TRACE("group " + std::to_string(c.group) + " text \"" + c.text + "\"");
  if (c.group == 0) {
    m.s.selection.DesignationText = c.text;
  } else if (facilities) {
    m.s.model.FacilityGroupDefs[static_cast<size_t>(c.group)].set(c.text);
  } else {
    m.s.model.SectorGroupDefs[static_cast<size_t>(c.group)].set(c.text);
  }
  // The parsers return true for failure, not for success.
  const bool failed = facilities ? ParseFacGrp(m.s, m.ui, c.group) : ParseSecGrp(m.s, m.ui, c.group);
  EXPECT_EQ(failed, c.failed);
  std::vector<std::string> texts;
  for (const LoggedBox& b : m.ui.boxes) texts.push_back(b.text);
  EXPECT_EQ(texts, c.boxes);
  // A warning can come before the failure or stand alone, so the texts are compared as a whole
  // list but the title and buttons just for the last box.
  if (!m.ui.boxes.empty()) {
    EXPECT_EQ(m.ui.boxes.back().title, c.title);
    EXPECT_EQ(m.ui.boxes.back().buttons, MsgButtons::OK);
  }
  // After a failure the list may hold leftovers or a partial result; WhatAFailureLeavesInTheList
  // checks that separately.
  if (!c.failed) {
    EXPECT_EQ(facilities ? m.Facilities() : m.Sectors(), c.list);
  }
}

TEST(ParseFacGrpTest, DesignationsGiveTheirListOrTheirOneMessage) {
  const std::string notFound = "Chain name not found";
  const std::string dup = " is included in the facility group more than one time ";
  // Character positions are 1-based and include the closing comma the parser adds. "5-" is scanned
  // as "5-," and fails at character 3, where the end of the range should start; the eleven digits
  // of 99999999999 are judged at the comma, character 12. In group 4, "1,2," gets another comma
  // although it ends in one, so the empty item is found at character 5.
  const std::vector<Case> cases = {
      // The frame.
      {0, "*", false, kAllNine, {}},
      {0, "  *  ", false, kAllNine, {}},
      {0, "*,", false, kAllNine, {}},
      {75, "*", false, kAllNine, {}},
      {0, "", true, {}, {"facility group not defined"}},
      {0, "   ", true, {}, {"facility group not defined"}},
      {0, ",", true, {}, {"facility group not defined"}},
      {0, "1,*", true, {}, {"Chain name * not found"}, notFound},
      // The comma closes an ad-hoc text that lacks one, and every definition.
      {0, "1,2,", false, {2, 3}, {}},
      {4, "1,2,", true, {}, {" Invalid facility group definition. (facility group number 4) (character 5)"}},
      {0, "1,2,,", true, {}, {" Invalid facility group definition. (character 5)"}},
      {7, "  1-2  ", false, {2, 3}, {}},
      // Keys and ranges, in the order written; a key or range that matches nothing is silent.
      {0, "12.5,100-200", false, {6, 7, 8, 9}, {}},
      {0, "1 ,2", false, {2, 3}, {}},
      {0, "7,1", false, {2}, {}},
      {0, "200-100", true, {}, {" No facilities in facility group"}},
      {0, "7,8", true, {}, {" No facility has any of the keys 7, 8"}},
      {0, "999", true, {}, {" No facility has the key 999"}},
      {0, " 999.5 ", true, {}, {" No facility has the key 999.5"}},
      {0, "999,200-100", true, {}, {" No facilities in facility group"}},
      {9, "7", true, {}, {" No facilities in facility group9"}},
      {0, "5-", true, {}, {" Invalid facility group definition. (character 3)"}},
      {0, "-1", true, {}, {" Invalid facility group definition. (character 1)"}},
      {0, "1-2-3", true, {}, {" Invalid facility group definition. (character 4)"}},
      {0, "1..5", true, {}, {" Invalid facility group definition. (character 3)"}},
      // A leading point belongs to its number.
      {0, ".5", false, {1}, {}},
      {0, "1,.5-2", false, {2, 1, 3}, {"Warning - facility 1" + dup}},
      {0, "99999999999", true, {}, {"99999999999 is an invalid facility number. (character 12)"}},
      {0, "1-99999999999", true, {}, {"99999999999 is an invalid facility number. (character 14)"}},
      // Chains: case ignored, stored blanks around ignored, the item's own blanks kept.
      {0, "NORTH-SIDE", false, {3}, {}},
      {0, "north-side,Safeway", false, {3, 6, 7}, {}},
      {0, "Green Grocer,1", false, {2, 8}, {"Warning - facility 1" + dup}},
      {0, "caf\u00e9", false, {4}, {}},
      {3, "CAF\u00c9", false, {4}, {}},
      {0, "St. Mary", false, {9}, {}},
      {0, "St. Mary.", true, {}, {" Invalid facility group definition. (character 9)"}},
      {0, "24-Hour", true, {}, {"Hour is an invalid end of range. (character 8)"}},
      {10, "24-Hour", true, {}, {"Hour is an invalid end of range. (facility group number 10) (character 8)"}},
      {0, "1, Green Grocer", true, {}, {"Chain name  GREEN GROCER not found"}, notFound},
      {0, "FG3", true, {}, {"Chain name FG3 not found"}, notFound},
      {0, "S\u00e9ptimo", true, {}, {"Chain name S\u00c9PTIMO not found"}, notFound},
      // Blanks, checked on the whole text in this order.
      {0, "1,  2", true, {}, {"Double blanks not allowed in facility group definition (character 3)"}},
      {12,
       "1,  2",
       true,
       {},
       {"Double blanks not allowed in facility group definition (facility group number 12) (character 3)"}},
      {0, "1 -2,x  y", true, {}, {"Double blanks not allowed in facility group definition (character 7)"}},
      {0, "1 -2", true, {}, {"A blank is not allowed before a dash in facility group definition (character 2)"}},
      {0, "1- 2", true, {}, {"A blank is not allowed after a dash in facility group definition (character 2)"}},
      // Positions count characters.
      {0, "caf\u00e9,1-2-3", true, {}, {" Invalid facility group definition. (character 9)"}},
      // Duplicates warn with the plain key and are listed once.
      {0, "3,3", false, {4}, {"Warning - facility 3" + dup}},
      {0, "12.5,12.50", false, {6}, {"Warning - facility 12.5" + dup}},
      {0, ".5,0.5", false, {1}, {"Warning - facility 0.5" + dup}},
  };
  // Each case gets a new market, so no stored definition, box or count carries over from the case
  // before.
  for (const Case& c : cases) {
    Market m = FacilityMarket();
    Check(m, c, true);
  }
}

TEST(ParseSecGrpTest, DesignationsGiveTheirListOrTheirOneMessage) {
  const std::string dup = " is included in the sector group more than one time ";
  // Duplicates keep the place where they were first listed: "3,1-5" lists key 3 as sector 4, then
  // the range adds sectors 2 and 3, warns about 4 and adds 5. Unlike facilities, sector texts may
  // hold no inner blank, and doubled commas are found by a check of the whole text: "1,2," in
  // group 4 becomes "1,2,," and is refused at character 4.
  const std::vector<Case> cases = {
      {0, "*", false, kAllNine, {}},
      {75, " * ", false, kAllNine, {}},
      {0, "", true, {}, {"Sector group not defined"}},
      {0, "1,2,", false, {2, 3}, {}},
      {4,
       "1,2,",
       true,
       {},
       {"Adjacent commas (,,) are not allowed in sector group definition - sector group 4 - character 4"}},
      {7, " 1-3 ", false, {2, 3, 4}, {}},
      {0, "3,1-5", false, {4, 2, 3, 5}, {"Warning - sector 3" + dup}},
      {0, "4,6,10", false, {6}, {}},
      {0, "12.50", false, {7}, {}},
      {0, ".5", false, {1}, {}},
      {0, "1,.5-2", false, {2, 1, 3}, {"Warning - sector 1" + dup}},
      {0, "10-5", true, {}, {" No sectors in sector group"}},
      {0, "4,6", true, {}, {" No sectors in sector group"}},
      {6, "4", true, {}, {" No sectors in sector group number 6"}},
      // Whole-text checks.
      {0, "1, 2", true, {}, {"Blanks not allowed in sector group definition"}},
      {3, "1, 2", true, {}, {"Blanks not allowed in sector group definition"}},
      {0, "1,,2", true, {}, {"Adjacent commas (,,) are not allowed in sector group definition"}},
      {4,
       "10,,20",
       true,
       {},
       {"Adjacent commas (,,) are not allowed in sector group definition - sector group 4 - character 3"}},
      // The scan.
      {0, "12a", true, {}, {" Invalid sector group definition  - character 3"}},
      {2, "12a", true, {}, {" Invalid sector group definition  - sector group 2 - character 3"}},
      {0, "SG3", true, {}, {" Invalid sector group definition  - character 1"}},
      {0, "-1", true, {}, {" Invalid sector group definition  - character 1"}},
      {0, ",1", true, {}, {" Invalid sector group definition  - character 1"}},
      {0, "1-", true, {}, {" Invalid sector group definition  - character 3"}},
      {0,
       "1..2",
       true,
       {},
       {" Invalid sector group definition (multiple decimal points in one number). (character 3)"}},
      {2,
       "1..2",
       true,
       {},
       {" Invalid sector group definition (multiple decimal points in one number). (sector group 2 - character 3)"}},
      {0, "1-2-3", true, {}, {" Invalid sector group definition (multiple dashes). (character 4)"}},
      {5, "1-2-3", true, {}, {" Invalid sector group definition (multiple dashes). (sector group 5 - character 4)"}},
      {0, ".", true, {}, {". is an invalid sector number. (character 2)"}},
      {0, "1-.", true, {}, {". is an invalid end of range. (character 4)"}},
      {8, "1-.", true, {}, {". is an invalid end of range. (sector group 8 - character 4)"}},
      {0, "99999999999", true, {}, {"99999999999 is an invalid sector number. (character 12)"}},
      {0, "99999999999-1", true, {}, {"99999999999 is an invalid sector number. (character 12)"}},
      {0, "\u00e9", true, {}, {" Invalid sector group definition  - character 1"}},
  };
  for (const Case& c : cases) {
    Market m = SectorMarket();
    Check(m, c, false);
  }
}

TEST(DesignationsTest, GroupNumbersOutsideOneToSeventyFiveLeaveTheListAlone) {
  // One value just below the range, one just above it and the smallest an int16_t can hold.
  for (int16_t group : {int16_t{-1}, int16_t{76}, int16_t{-32768}}) {
    Market m = FacilityMarket();
    for (int32_t key : {100, 200}) m.AddSector(key);
    // Marker values: a parser that reset or wrote the selection before checking the group number
    // would change them.
    m.s.selection.Count = 2;
    m.s.selection.FacilityList[1] = 7;
    m.s.selection.SectorList[1] = 5;
    EXPECT_TRUE(ParseFacGrp(m.s, m.ui, group));
    EXPECT_TRUE(ParseSecGrp(m.s, m.ui, group));
    EXPECT_EQ(m.ui.Texts(),
              (std::vector<std::string>{" No such facility group number", " No such sector group number"}));
    EXPECT_EQ(m.s.selection.Count, 2);
    EXPECT_EQ(m.s.selection.FacilityList[1], 7);
    EXPECT_EQ(m.s.selection.SectorList[1], 5);
  }
}

TEST(DesignationsTest, ADefinitionNeverSetIsEmptyAndLeftBlank) {
  Market m = FacilityMarket();
  m.AddSector(100);
  // A nonzero count shows that an empty definition resets the list, unlike a bad group number,
  // which leaves it alone.
  m.s.selection.Count = 4;
  ASSERT_TRUE(m.s.model.FacilityGroupDefs[5].isNull());
  EXPECT_TRUE(ParseFacGrp(m.s, m.ui, 5));
  EXPECT_EQ(m.s.selection.Count, 0);
  // The facility parse has just set the shared Count to 0, so it is raised again for the sector
  // parse to have something to reset.
  m.s.selection.Count = 4;
  EXPECT_TRUE(ParseSecGrp(m.s, m.ui, 5));
  EXPECT_EQ(m.s.selection.Count, 0);
  EXPECT_EQ(m.ui.Texts(), (std::vector<std::string>{"facility group not defined", "Sector group not defined"}));
  // Reading has a side effect on the model: a definition that was null is stored as 500 blanks
  // afterwards.
  EXPECT_EQ(m.s.model.FacilityGroupDefs[5].str(), std::string(500, ' '));
  EXPECT_EQ(m.s.model.SectorGroupDefs[5].str(), std::string(500, ' '));
  // Only the group read is touched.
  EXPECT_TRUE(m.s.model.FacilityGroupDefs[6].isNull());
}

TEST(DesignationsTest, AnyByteOfADefinitionGoesThroughTheGrammar) {
  Market m = FacilityMarket();
  for (int32_t key : {100, 200}) m.AddSector(key);
  // Only the first byte decides "never set"; a NUL later is an ordinary character.
  auto& sec = m.s.model.SectorGroupDefs[3].bytes();
  // The definition reads "1," followed by NULs. Its first byte is set, so it does not count as
  // empty, and the NUL at character 3 is refused as an invalid character.
  sec.fill(0);
  sec[0] = '1';
  sec[1] = ',';
  EXPECT_TRUE(ParseSecGrp(m.s, m.ui, 3));
  auto& fac = m.s.model.FacilityGroupDefs[3].bytes();
  fac.fill(' ');
  // Key 2 adds facility 3 and the chain name adds facility 4 before the last item fails. The
  // stored 0xE9 byte has to match the accented name in the model.
  const std::string stored = "2,caf\xE9,x\x01y";  // Windows-1252 as the model file holds it
  std::copy(stored.begin(), stored.end(), fac.begin());
  EXPECT_TRUE(ParseFacGrp(m.s, m.ui, 3));
  EXPECT_EQ(m.ui.Texts(), (std::vector<std::string>{" Invalid sector group definition  - sector group 3 - character 3",
                                                    "Chain name X\x01Y not found"}));
  EXPECT_EQ(m.Facilities(), (std::vector<int>{3, 4}));  // what the scan added before the failure
}

// A chain field is compared as far as its first NUL: an import that fills the rest with NULs, or
// never sets the field, names the chain its text says.
TEST(DesignationsTest, AChainFieldEndsAtItsFirstNul) {
  Market m;
  m.AddFacility(100, "");
  // AddFacility has already written the field, so it is cleared again to stand for one that was
  // never set.
  m.s.model.FacilityTexts[1].Chain.clear();
  m.AddFacility(200, "");
  auto& padded = m.s.model.FacilityTexts[2].Chain.bytes();
  padded.fill(0);
  const std::string name = " Safeway";
  std::copy(name.begin(), name.end(), padded.begin());
  // " Safeway" takes bytes 0 to 7 and bytes 8 to 11 stay NUL, so this letter lies behind the end
  // of the name. The leading blank is ignored in the comparison, which is why facility 2 matches
  // as well.
  padded[12] = 'X';  // after the NUL: no part of the name
  m.AddFacility(300, "Safeway");
  m.s.selection.DesignationText = "safeway";
  EXPECT_FALSE(ParseFacGrp(m.s, m.ui, 0));
  EXPECT_EQ(m.Facilities(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(m.ui.Texts().empty());
}

TEST(DesignationsTest, WhatAFailureLeavesInTheList) {
  Market m = FacilityMarket();
  m.s.selection.Count = 3;
  m.s.selection.DesignationText = "1,  2";  // a whole-text check: untouched
  EXPECT_TRUE(ParseFacGrp(m.s, m.ui, 0));
  EXPECT_EQ(m.s.selection.Count, 3);
  // Keys 2 and 3 are facilities 3 and 4; the third item fails at its open range before key 5 is
  // added.
  m.s.selection.DesignationText = "2,3,5-";  // during the scan: the entries added so far
  EXPECT_TRUE(ParseFacGrp(m.s, m.ui, 0));
  EXPECT_EQ(m.Facilities(), (std::vector<int>{3, 4}));

  // The sector parser keeps the same rule: its check for adjacent commas leaves Count at 3, while
  // the scan replaces the old list and keeps what it added before the bad item.
  Market n = SectorMarket();
  n.s.selection.Count = 3;
  n.s.selection.DesignationText = "1,,2";
  EXPECT_TRUE(ParseSecGrp(n.s, n.ui, 0));
  EXPECT_EQ(n.s.selection.Count, 3);
  n.s.selection.DesignationText = "2,3,x";
  EXPECT_TRUE(ParseSecGrp(n.s, n.ui, 0));
  EXPECT_EQ(n.Sectors(), (std::vector<int>{3, 4}));
}

TEST(DesignationsTest, ArraysOutOfKeyOrderGiveWhatTheScanGives) {
  // The scan stops at the first key above what it seeks: 3 is never reached behind 5.
  Market m;
  // The stored order is 1, 5, 3, 10. A search for 3 meets 5 at position 2 and gives up, so "3"
  // finds nothing, while "1-10" still lists position 3 because the range goes on to the first key
  // above 10.
  for (int32_t key : {100, 500, 300, 1000}) {
    m.AddFacility(key, "");
    m.AddSector(key);
  }
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"1-10", {1, 2, 3, 4}}, {"4-10", {2, 4}}, {"10,5", {4, 2}}, {"3", {}}};
  for (const auto& [text, list] : cases) {
    m.s.selection.DesignationText = text;
    m.ui.boxes.clear();
    // An empty expected list stands for a failed parse, since a designation that matches nothing
    // returns true. The list itself is compared just for the successful ones.
    EXPECT_EQ(ParseFacGrp(m.s, m.ui, 0), list.empty()) << text;
    if (!list.empty()) {
      EXPECT_EQ(m.Facilities(), list) << text;
    }
    // This parse overwrites the shared Count, so it has to come after the facility list was
    // compared.
    EXPECT_EQ(ParseSecGrp(m.s, m.ui, 0), list.empty()) << text;
    if (!list.empty()) {
      EXPECT_EQ(m.Sectors(), list) << text;
    }
  }
}

TEST(DesignationsTest, AModelWithoutFacilitiesOrSectors) {
  Market m;         // arrays sized, counts 0
  Session unsized;  // arrays never sized at all
  for (Session* s : {&m.s, &unsized}) {
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    s->selection.DesignationText = "*";
    // "*" succeeds with an empty list when there are no records, whereas the range further down
    // fails because it matched nothing.
    EXPECT_FALSE(ParseFacGrp(*s, ui, 0));
    EXPECT_FALSE(ParseSecGrp(*s, ui, 0));
    EXPECT_EQ(s->selection.Count, 0);
    EXPECT_TRUE(ui.boxes.empty());
    s->selection.DesignationText = "1-5";
    EXPECT_TRUE(ParseFacGrp(*s, ui, 0));
    EXPECT_TRUE(ParseSecGrp(*s, ui, 0));
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{" No facilities in facility group", " No sectors in sector group"}));
  }
}

TEST(DesignationsTest, NothingIsReadPastTheArrays) {
  Market m = FacilityMarket();
  m.AddSector(100);
  m.s.model.Header.FacilityCount = 30000;  // beyond the 20 elements the arrays hold
  m.s.model.Header.SectorCount = -4;
  m.s.selection.DesignationText = "*";
  EXPECT_FALSE(ParseFacGrp(m.s, m.ui, 0));
  // The list is limited by the size of the arrays, not by the nine records filled in, so "*" also
  // lists the eleven blank elements. A negative count, as set for the sectors, is taken as 0.
  EXPECT_EQ(m.s.selection.Count, 20);
  EXPECT_FALSE(ParseSecGrp(m.s, m.ui, 0));
  EXPECT_EQ(m.s.selection.Count, 0);
}

TEST(DesignationsTest, EveryDefinitionGivesAListOrExactlyOneMessage) {
  Market m = FacilityMarket();
  for (int32_t key : {50, 100, 200, 300, 500}) m.AddSector(key);
  // Commas, dashes, points and blanks are repeated so that they turn up more often than single
  // digits. The size minus 1 used below keeps the terminating NUL out of the draw.
  constexpr char kAlphabet[] = ",,,--..*  0123456789aZ\xE9\x01";
  uint64_t state = 0x2545F4914F6CDD1Dull;
  // An xorshift generator with a fixed start gives the same definitions in each run, so a reported
  // round can be repeated. The start must not be 0, because the shifts would then yield 0 forever.
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int round = 0; round < 3000; ++round) {
    const bool facilities = round % 2 == 0;
    auto& def = (facilities ? m.s.model.FacilityGroupDefs : m.s.model.SectorGroupDefs)[1].bytes();
    const size_t length = next() % 24;
    def.fill(' ');
    for (size_t k = 0; k < length; ++k) def[k] = static_cast<uint8_t>(kAlphabet[next() % (sizeof kAlphabet - 1)]);
    // The NUL may fall on any of the bytes, including the first, which turns the definition into
    // one never set. As 7 is odd, both facility and sector rounds get one.
    if (round % 7 == 0) def[next() % def.size()] = 0;
    m.ui.boxes.clear();
    m.s.selection.Count = 0;  // a failure before the scan leaves it as it was
    const bool failed = facilities ? ParseFacGrp(m.s, m.ui, 1) : ParseSecGrp(m.s, m.ui, 1);
    size_t others = 0;
    // rfind with position 0 tests for a prefix, so this counts the boxes that are not warnings. A
    // failure must show exactly one of them, as the last box, and a success none.
    for (const LoggedBox& b : m.ui.boxes) others += b.text.rfind("Warning - ", 0) == 0 ? 0 : 1;
    EXPECT_EQ(others, failed ? 1u : 0u) << round;
    if (failed) {
      EXPECT_NE(m.ui.boxes.back().text.rfind("Warning - ", 0), 0u) << round;
    }
    const int n = facilities ? 9 : 5;
    // The bounds are asserted, not just expected, because the loop below uses Count and the
    // entries as indexes. A list without duplicates can be no longer than the number of records.
    ASSERT_GE(m.s.selection.Count, 0);
    ASSERT_LE(m.s.selection.Count, n);
    std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
    const auto& list = facilities ? m.s.selection.FacilityList : m.s.selection.SectorList;
    for (int k = 1; k <= m.s.selection.Count; ++k) {
      const int i = list[static_cast<size_t>(k)];
      ASSERT_TRUE(i >= 1 && i <= n) << round;
      EXPECT_FALSE(seen[static_cast<size_t>(i)]) << round;
      seen[static_cast<size_t>(i)] = true;
    }
  }
}

}  // namespace
}  // namespace tavri
