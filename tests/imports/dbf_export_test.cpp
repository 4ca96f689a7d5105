/*
 * Runs the dBase and tab export commands against a fixture model and a test folder, then reads the
 * tables back with DbfReader or checks which files are there. Each test queues the file dialog
 * results and box answers in the order the command will ask for them. AllAnswersUsed then shows
 * that no expected question was left out. The last test puts four export commands through the same
 * cancel and completion checks.
 */
#include "imports/dbf_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "imports/dbf_table.h"
#include "base/file_helpers.h"
#include "import_fixture.h"
#include "imports/tab_export.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// Looks a field up by its exact name and reads it from record r, counted from 1. The loop index
// starts at 0 while Value counts columns from 1, hence the + 1. A missing name marks the test as
// failed but lets it go on with an empty string.
std::string Field(const DbfTable& t, int r, const std::string& name) {
  for (size_t f = 0; f < t.fields.size(); ++f)
    if (t.fields[f] == name) return t.Value(r, static_cast<int>(f) + 1);
  ADD_FAILURE() << "no field " << name;
  return {};
}

TEST(DbfExportTest, FacilitiesAndSectorsWriteTheirLayoutsWithConversions) {
  ImportFixture f;
  Model& m = f.s.model;
  m.Facilities[1].MapKey = 12345;
  m.Facilities[1].Comment.set("0123456789012345678901234567890X");
  m.Header.FieldMonth = 0;
  // The two values have different scales: household size is in hundredths, so 257 is written as
  // 2.57, while the percentage is in tenths, so 453 becomes 45.3.
  m.SectorDemos[1].HouseholdSize = 257;
  m.SectorDemos[1].WhitePct = 453;
  m.Sectors[1].MapKey = 12345;
  ImportContext c = f.Ctx();

  // File answers the file dialog, and the OK closes the message that reports the written table.
  f.ui.File(f.dir.File("fac.dbf")).Answer(Answer::OK);
  MnuFExFaDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "The facility data has been written to " + f.dir.File("fac.dbf"));
  // The command commits pending edits exactly once, so what it exports includes them.
  EXPECT_EQ(f.commits, 1);
  const DbfTable fac = DbfReader::ReadFile(f.dir.File("fac.dbf"));
  ASSERT_EQ(fac.fields.size(), 41u);
  EXPECT_EQ(fac.fields.front(), "Key");
  EXPECT_EQ(fac.fields.back(), "Draw");
  ASSERT_EQ(fac.records, 3);
  EXPECT_EQ(Field(fac, 1, "Key"), "123.45");
  // The 32 characters set above come out cut to the field's 22.
  EXPECT_EQ(Field(fac, 1, "Comment"), "0123456789012345678901");
  // The header's field month of 0 is written as 1.
  EXPECT_EQ(Field(fac, 2, "Field_Mo"), "1");
  EXPECT_EQ(Field(fac, 2, "Name"), m.Facilities[2].Name.trimmed());
  EXPECT_EQ(Field(fac, 3, "Sales_Area"), std::to_string(m.Facilities[3].SalesArea));

  f.ui.File(f.dir.File("sec.dbf")).Answer(Answer::OK);
  MnuFExSecDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "The sector data has been written to " + f.dir.File("sec.dbf"));
  const DbfTable sec = DbfReader::ReadFile(f.dir.File("sec.dbf"));
  ASSERT_EQ(sec.fields.size(), 30u);
  EXPECT_EQ(sec.fields.back(), "Lifestyl");
  EXPECT_EQ(Field(sec, 1, "Key"), "123.45");
  EXPECT_EQ(Field(sec, 1, "AvgHHSiz"), "2.57");
  EXPECT_EQ(Field(sec, 1, "White"), "45.3");
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

TEST(DbfExportTest, NoSectorsNoFacilitiesAndAbortedCommits) {
  ImportFixture f;
  ImportContext c = f.Ctx();
  f.s.model.Header.SectorCount = 0;
  f.ui.Answer(Answer::OK);
  MnuFExSecDbase(c);
  EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{"You cannot create a dBase file when there are no sectors"}));
  // With no sectors the command refuses before it asks for a file.
  EXPECT_TRUE(f.ui.fileDialogs.empty());

  // Facilities are treated differently from sectors: with none at all, a table is still written,
  // and its file is not empty.
  f.s.model.Header.FacilityCount = 0;
  f.ui.File(f.dir.File("none.dbf")).Answer(Answer::OK);
  MnuFExFaDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "The facility data has been written to " + f.dir.File("none.dbf"));
  EXPECT_NE(f.dir.Read("none.dbf").size(), 0u);

  // An edit that fails its checks stops both commands without a further word.
  ImportContext aborting{f.s, f.ui, f.window, f.grids, f.window, [&] { f.s.run.AbortFlag = true; }, {}};
  const size_t boxes = f.ui.boxes.size();
  MnuFExFaDbase(aborting);
  // The sector count is still 0 here, yet the refusal box does not appear: the abort is noticed
  // before the count is looked at.
  MnuFExSecDbase(aborting);
  EXPECT_EQ(f.ui.boxes.size(), boxes);
}

TEST(DbfExportTest, LongNamesAreCutOrChosenAgain) {
  ImportFixture f;
  ImportContext c = f.Ctx();
  const std::string eight = f.dir.File("eightchr.dbf");
  // Eight characters is the longest name accepted without a question, so the one queued OK is for
  // the final message.
  f.ui.File(eight).Answer(Answer::OK);
  MnuFExSecDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "The sector data has been written to " + eight);

  const std::string nine = f.dir.File("ninechars.dbf");
  // No: the dialog again with the long name proposed; Cancel: nothing written.
  f.ui.File(nine).Answer(Answer::No).File(nine).Answer(Answer::Cancel);
  MnuFExSecDbase(c);
  const LoggedBox& q = f.ui.boxes.back();
  EXPECT_EQ(q.title, "Yes-shortened file ok   No-Chose new file  Cancel");
  EXPECT_EQ(q.text,
            "dBase table names have a maximum of 8 characters.  Your table name will be cutoff after 8 characters. If "
            "you would like to choose a new file name click the no button");
  EXPECT_EQ(f.ui.fileDialogs.back().fileName, nine);
  // After Cancel neither the long name nor its cut form may exist.
  EXPECT_FALSE(FileExists(nine));
  EXPECT_FALSE(FileExists(f.dir.File("ninechar.dbf")));

  // Yes accepts the cut from ninechars to ninechar, and the OK closes the message, which names the
  // file really written.
  f.ui.File(nine).Answer(Answer::Yes).Answer(Answer::OK);
  MnuFExSecDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "The sector data has been written to " + f.dir.File("ninechar.dbf"));

  // The cut name meets the table just written: the table layer's question, and No ends.
  f.ui.File(nine).Answer(Answer::Yes).Answer(Answer::No);
  // The chosen ninechars.dbf does not exist, so the dialog's own question about replacing has no
  // cause to appear. The clash arises only once the name is cut.
  MnuFExSecDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "Table already exists.Would you like to try again?");
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

TEST(DbfExportTest, ReplacingIsHonouredAndCancelIsSilent) {
  ImportFixture f;
  ImportContext c = f.Ctx();
  // The old content is not a dBase table, so reading three records afterwards proves that the file
  // was replaced.
  f.dir.Write("old.dbf", "old");
  f.ui.File(f.dir.File("old.dbf")).Answer(Answer::Yes).Answer(Answer::OK);
  MnuFExFaDbase(c);
  EXPECT_EQ(DbfReader::ReadFile(f.dir.File("old.dbf")).records, 3);

  f.ui.File(f.dir.File("old.dbf")).Answer(Answer::No);
  MnuFExFaDbase(c);
  // An empty result stands for a cancelled dialog. The last box is still the replace question from
  // the run before, so this run showed nothing.
  f.ui.File(std::nullopt);
  MnuFExFaDbase(c);
  EXPECT_EQ(f.ui.boxes.back().text, "File already exists.  Replace?");

  // The folder does not exist, so creating the table fails and the command reports it in an error
  // box.
  f.ui.File(f.dir.File("nofolder/x.dbf")).Answer(Answer::OK);
  MnuFExFaDbase(c);
  // A result of 0 from rfind with position 0 means the text starts with this prefix; what follows
  // it is left open.
  EXPECT_EQ(f.ui.boxes.back().text.rfind(" Export facilities to dBase - Error #  ", 0), 0u) << f.ui.boxes.back().text;
  EXPECT_EQ(f.ui.boxes.back().title, "Error");
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

// Every model export shows how far it is and stops at a Cancel without a word: the file there
// before stays whole and the model is untouched; not cancelled, the bar rises to 100 and ends.
TEST(ModelExports, ACancelLeavesTheOldFileAndTheBarEnds) {
  struct Case {
    const char* name;
    void (*command)(ImportContext&);
    // The dBase commands ask before replacing an existing file; the tab commands ask nothing here.
    bool asksToReplace;
    // The number of the cancel check that answers yes: 1 stops at the first check, 30 partway
    // through.
    int cancelAt;  // 0: never
  };
  const Case cases[] = {
      {"facility dBase, cancelled at once", MnuFExFaDbase, true, 1},
      {"sector dBase, cancelled midway", MnuFExSecDbase, true, 30},
      {"facility tab, cancelled midway", MnuFExFacTab, false, 30},
      {"sector tab, cancelled at once", MnuFExSecTab, false, 1},
      {"sector dBase to its end", MnuFExSecDbase, true, 0},
      {"facility tab to its end", MnuFExFacTab, false, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // With 300 facilities and 300 sectors the thirtieth check comes before the end, so that case
    // really stops midway.
    ImportFixture f(300, 300);
    const SessionSnapshot before = SessionSnapshot::Take(f.s);
    const std::string old = f.File("old.dbf", "the old file");
    f.ui.File(old);
    if (tc.asksToReplace) f.ui.Answer(Answer::Yes);
    f.ui.CancelAtCheck(tc.cancelAt);
    // Only a finished export shows a closing message. A cancelled one gets no answer for it, since
    // it must end without a box.
    if (tc.cancelAt == 0) f.ui.Answer(Answer::OK);
    ImportContext c = f.Ctx();
    tc.command(c);
    EXPECT_TRUE(f.ui.AllAnswersUsed());
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s)));
    ASSERT_FALSE(f.ui.progress.empty());
    // The value -1 ends the progress display, after a cancel as well as after a full run.
    EXPECT_EQ(f.ui.progress.back(), -1);
    // No temporary file is left; a dBase table written whole has its code page file beside it.
    const bool dbfWritten = tc.asksToReplace && tc.cancelAt == 0;
    // Counts the files in the folder: old.dbf alone, or old.dbf and old.cpg after a complete dBase
    // export. A leftover temporary file would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), std::filesystem::directory_iterator()),
              dbfWritten ? 2 : 1);
    if (dbfWritten) {
      EXPECT_EQ(f.dir.Read("old.cpg"), "1252");
    }
    if (tc.cancelAt == 0) {
      // The last entry is the closing -1, so the 100 has to be the one before it.
      EXPECT_EQ(f.ui.progress[f.ui.progress.size() - 2], 100);
      EXPECT_NE(f.dir.Read("old.dbf"), "the old file");
      continue;
    }
    // The replace question is the only box a cancelled dBase export may show, and a cancelled tab
    // export shows none.
    EXPECT_EQ(f.ui.boxes.size(), tc.asksToReplace ? 1u : 0u);
    EXPECT_LT(*std::max_element(f.ui.progress.begin(), f.ui.progress.end()), 100);
    EXPECT_EQ(f.dir.Read("old.dbf"), "the old file");
  }
}

}  // namespace
}  // namespace tavri
