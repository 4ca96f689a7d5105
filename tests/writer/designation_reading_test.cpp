/*
 * Checks how designation strings become lists of facility or sector numbers, and how bad ones are
 * refused. Each case builds a fresh market, queues an answer where a box is expected, and compares
 * the return flag, the message and the list left in the session's selection. That selection is
 * shared: both parses use one Count and one DesignationText, so the second test pins the order in
 * which a table's two designations are read.
 */
#include "writer/text/designation_reading.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

// Entries are numbered from 1, and those past count are not looked at, since they say nothing
// about the present parse.
std::vector<int16_t> Listed(const Vec1<int16_t>& list, int16_t count) {
  std::vector<int16_t> out;
  for (int16_t i = 1; i <= count; ++i) out.push_back(list[static_cast<size_t>(i)]);
  return out;
}

struct Case {
  int16_t vocabulary;
  DesigKind kind;
  const char* designation;
  int16_t errFlag;
  std::vector<int16_t> listed;  // when read
  const char* message;          // "" for none
};

// Facilities 1-5 with chains Alpha, alpha, Beta, "", Gamma Grocers; sectors 1.5 to 4.5; facility
// groups 1 "1-3", 2 "2,Beta", 3 "1,4", 4 "alpha"; sector groups 1 "1.5,3.5", 2 "2.5-4.5",
// 3 "1.5", 4 "1.5-4.5".
TEST(DesignationReading, EachFormOfBothVocabularies) {
  // Under vocabulary 1 a bare number is a group: "2" names group "2,Beta", and Beta is facility
  // 3's chain, so 2 and 3 are listed. Under vocabulary 2 a group needs its FG or SG prefix, in
  // either case, and other text is read as the list itself.
  const Case cases[] = {
      {1, DesigKind::Facility, "*", 0, {1, 2, 3, 4, 5}, ""},
      {2, DesigKind::Sector, "*", 0, {1, 2, 3, 4}, ""},
      {1, DesigKind::Facility, "2", 0, {2, 3}, ""},
      {1, DesigKind::Sector, "1", 0, {1, 3}, ""},
      {1, DesigKind::Facility, "abc", -1, {}, " No such facility group number"},
      {1, DesigKind::Sector, "99999", -1, {}, " No such sector group number"},
      {1, DesigKind::Facility, "76", -1, {}, " No such facility group number"},
      {2, DesigKind::Facility, "FG1", 0, {1, 2, 3}, ""},
      {2, DesigKind::Sector, "sg2", 0, {2, 3, 4}, ""},
      {2, DesigKind::Facility, "fg123", -1, {}, "facility group not defined"},  // reads group 12
      {2, DesigKind::Facility, "FGx", -1, {}, "Invalid facility group - FGx"},
      {2, DesigKind::Sector, "SG", -1, {}, "Invalid sector group - SG"},
      {2, DesigKind::Facility, "1,Beta,5", 0, {1, 3, 5}, ""},
      {2, DesigKind::Sector, "2.5,4.5", 0, {2, 4}, ""},
      {2, DesigKind::Facility, "FG3", 0, {1, 4}, ""},
      {1, DesigKind::Facility, "4", 0, {1, 2}, ""},  // chains match in any case
      {2, DesigKind::Sector, "SG3", 0, {1}, ""},
      {1, DesigKind::Sector, "4", 0, {1, 2, 3, 4}, ""},
      // Group 0 is no group, whatever list an earlier row left in DesignationText.
      {2, DesigKind::Sector, "SG0", -1, {}, " No such sector group number"},
      {2, DesigKind::Facility, "fg00", -1, {}, " No such facility group number"},
      {1, DesigKind::Facility, "0", -1, {}, " No such facility group number"},
  };
  for (const Case& c : cases) {
    Session s;
    BuildWriterMarket(s, {.vocabularySet = c.vocabulary});
    // Plays the earlier row. "2" is a valid list in itself, so a group 0 that fell back on the old
    // text would be accepted instead of refused.
    s.selection.DesignationText = "2";
    ScriptedUi ui;
    if (*c.message) ui.Answer(Answer::OK);
    // No parse gives -7, so finding it afterwards proves that a refusal leaves the caller's count
    // alone.
    int16_t count = -7;
    const int16_t err = ReadDesignation(s, ui, c.kind, c.designation, count);
    EXPECT_EQ(err, c.errFlag) << c.designation;
    EXPECT_EQ(ui.Texts(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.designation;
    if (err == 0) {
      const Vec1<int16_t>& list = c.kind == DesigKind::Facility ? s.selection.FacilityList : s.selection.SectorList;
      EXPECT_EQ(Listed(list, count), c.listed) << c.designation;
    } else {
      EXPECT_EQ(count, -7) << c.designation;
    }
  }
}

TEST(DesignationReading, FacilitiesFirstEachCountKeptBeforeTheNextParse) {
  Session s;
  BuildWriterMarket(s, {.vocabularySet = 2});
  ScriptedUi ui;
  DesigCounts counts;
  // The sector designation is the first argument, yet the facilities are read first: FG1 "1-3"
  // gives 3, then SG1 "1.5,3.5" gives 2.
  ASSERT_EQ(ReadTableDesignations(s, ui, "SG1", "FG1", counts), 0);
  EXPECT_EQ(counts.facilities, 3);
  EXPECT_EQ(counts.sectors, 2);
  EXPECT_EQ(s.selection.Count, 2);  // the shared count is the sector parse's

  // A refused sector designation leaves the facility list already read.
  ui.Answer(Answer::OK);
  ASSERT_EQ(ReadTableDesignations(s, ui, "SGz", "1,2", counts), -1);
  EXPECT_EQ(ui.Texts().back(), "Invalid sector group - SGz");
  EXPECT_EQ(Listed(s.selection.FacilityList, 2), (std::vector<int16_t>{1, 2}));
  // The refused sector group has not replaced the text left by the facility parse.
  EXPECT_EQ(s.selection.DesignationText, "1,2");
}

}  // namespace
}  // namespace tavri
