/*
 * Checks the tab-separated exports of facilities and sectors, both as text made straight from a
 * session and as files saved by the menu commands. A test fills a small model, queues the dialog
 * path and message answers in the scripted UI, runs the command and compares bytes, fields,
 * messages or session state. Answers must be queued first, because the command asks for them while
 * it runs. The encoding tests send written bytes back through the readers.
 */
#include "imports/tab_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_values.h"
#include "base/paths.h"
#include "base/sheet.h"
#include "base/sheet_tabfile.h"
#include "imports/maplink_read.h"
#include "import_fixture.h"
#include "support/session_snapshot.h"
#include "support/text_golden.h"

namespace tavri {
namespace {

// Starts with one empty field, so a line with n tabs gives n + 1 fields. Fields between adjoining
// tabs or after a last tab come out empty instead of vanishing, which the checks on the field
// count rely on.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char ch : line) {
    if (ch == '\t')
      out.emplace_back();
    else
      out.back() += ch;
  }
  return out;
}

// Two facilities and two sectors with the cases the layouts must show: a long comment, a short
// name, negative coordinates, a closed facility, tenths and hundredths, a January field month.
struct TabFixture : ImportFixture {
  // Several values are scaled whole numbers, and the exports are expected to undo the scale: the
  // key 125 is written as 1.25, the key 700 as 7, the household size 265 as 2.65, and the two
  // percentages of 125 as 12.5.
  TabFixture() : ImportFixture(2, 2) {
    Model& m = s.model;
    m.Header.FieldMonth = 0;
    m.Header.ProjectNumber.set("P-17");
    m.Facilities[1].MapKey = 125;
    m.Facilities[1].Name.set("Corn");
    m.Facilities[1].Comment.set("A comment of more than twenty-two characters");
    m.Facilities[1].ObservedVolume = 812.5f;
    m.Facilities[1].X = -93.25f;
    m.Facilities[1].Y = 0.5f;
    m.CrossStreet[1].set("Main St & 5th Avenue North East");
    m.FacilityTexts[1].City.set("Riverton");
    m.ClosedFlag[2] = true;
    m.Sectors[1].MapKey = 700;
    m.Sectors[1].CollegePct = 125;
    m.SectorDemos[1].HouseholdSize = 265;
    m.SectorDemos[1].WhitePct = 125;
    m.Sectors[1].X = -93.5f;
    m.Sectors[1].Comment.set("North");
  }
  // An empty path stands for a cancelled file dialog. The answer to the closing message is the
  // caller's to queue beforehand.
  void Export(void (*command)(ImportContext&), const std::optional<std::string>& path) {
    ui.File(path);
    ImportContext c = Ctx();
    command(c);
  }
};

TEST(TabExportTest, FacilityFileAsTheLayoutSetsIt) {
  TabFixture f;
  const std::string path = f.dir.File("fac.txt");
  f.ui.Answer(Answer::OK);
  f.Export(&MnuFExFacTab, path);
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Facility tab file written to " + path});
  const std::string bytes = ReadWholeFile(path);
  EXPECT_TRUE(MatchesTextGolden(bytes, "imports/golden/facility_tab.txt"));
  const std::vector<std::string> lines = CrLfLines(bytes);
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::string> row = Fields(lines[1]);
  ASSERT_EQ(row.size(), 41u);
  // Numbers are written with a blank where a minus sign would stand and one blank behind, so 1.25
  // has blanks on both sides while -93.25 starts with its sign.
  EXPECT_EQ(row[0], " 1.25 ");
  EXPECT_EQ(row[1], "Corn            ");
  EXPECT_EQ(row[2], " 812.5 ");
  EXPECT_EQ(row[3], "-93.25 ");
  EXPECT_EQ(row[4], " 0.5 ");
  EXPECT_EQ(row[7], "Main St & 5th Avenue North East ");
  // The comment has 44 characters; this field takes the first 22, which end with the word "than".
  EXPECT_EQ(row[21], "A comment of more than");
  EXPECT_EQ(row[22].size(), 22u);
  EXPECT_EQ(row[23], " 1 ");
  // A closed facility's areas stay positive.
  const std::vector<std::string> closed = Fields(lines[2]);
  EXPECT_EQ(closed[5], " " + std::to_string(f.s.model.Facilities[2].SalesArea) + " ");
  const FileDialogRequest& rq = f.ui.fileDialogs.at(0);
  EXPECT_EQ(rq.filter, "Text Files (*.txt)|*.txt| all files (*.*)|*.*");
  EXPECT_FALSE(rq.overwritePrompt);
  EXPECT_EQ(f.commits, 1);
}

TEST(TabExportTest, SectorFileAsTheLayoutSetsIt) {
  TabFixture f;
  f.s.sys.SysHeader.VocabularySet = 2;
  const std::string path = f.dir.File("sec");
  f.ui.Answer(Answer::OK);
  f.Export(&MnuFExSecTab, path);
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Sector tab file written to " + path});
  const std::string bytes = ReadWholeFile(path);
  EXPECT_TRUE(MatchesTextGolden(bytes, "imports/golden/sector_tab.txt"));
  const std::vector<std::string> lines = CrLfLines(bytes);
  const std::vector<std::string> head = Fields(lines.at(0));
  ASSERT_EQ(head.size(), 30u);
  EXPECT_EQ(head[7], "Noise_%");
  EXPECT_EQ(head[8], "Perm_Noise");
  const std::vector<std::string> row = Fields(lines.at(1));
  ASSERT_EQ(row.size(), 30u);
  EXPECT_EQ(row[0], " 7 ");
  EXPECT_EQ(row[10], " 2.65 ");
  EXPECT_EQ(row[12], " 12.5 ");
  EXPECT_EQ(row[19], " 12.5 ");
  EXPECT_EQ(row[24], "North               ");
  EXPECT_EQ(row[25], "-93.5 ");
}

TEST(TabExportTest, TheRatingsHeadingFollowsTheRatingsKind) {
  for (const auto& [kind, name] :
       std::vector<std::pair<int16_t, std::string>>{{1, "Rx"}, {3, "NtlFd"}, {2, ""}, {4, ""}, {0, ""}}) {
    // Kinds without a name still keep their column, with an empty heading, so the line stays at 41
    // fields and later columns do not shift.
    TabFixture f;
    f.s.model.Header.RatingsKind = kind;
    const std::vector<std::string> head = Fields(CrLfLines(FacilityTabText(f.s)).at(0));
    ASSERT_EQ(head.size(), 41u);
    EXPECT_EQ(head[17], name) << kind;
    EXPECT_EQ(head[16], "Bakery");
  }
}

TEST(TabExportTest, EmptyModelsCancelAndUnwritableTargets) {
  TabFixture f;
  f.s.model.Header.FacilityCount = 0;
  f.s.model.Header.SectorCount = 0;
  f.ui.Answer(Answer::OK).Answer(Answer::OK);
  ImportContext c = f.Ctx();
  MnuFExFacTab(c);
  MnuFExSecTab(c);
  EXPECT_EQ(f.ui.TakeTexts(), (std::vector<std::string>{"You cannot create a tab file when there are no facilities",
                                                        "You cannot create a tab file when there are no sectors"}));
  EXPECT_TRUE(f.ui.fileDialogs.empty());

  // The first fixture has its counts at zero, so the export cases need a new one. The snapshot is
  // compared only at the end, after a cancel, a saved file and two failed writes, none of which
  // may alter the session.
  TabFixture g;
  const SessionSnapshot before = SessionSnapshot::Take(g.s);
  g.Export(&MnuFExSecTab, std::nullopt);
  EXPECT_TRUE(g.ui.boxes.empty());
  EXPECT_TRUE(std::filesystem::is_empty(g.dir.path()));

  // An existing file is replaced without a question; one that may not be written stays whole.
  const std::string path = g.File("old.txt", "old");
  g.ui.Answer(Answer::OK);
  g.Export(&MnuFExSecTab, path);
  EXPECT_NE(ReadWholeFile(path), "old");
  const std::string locked = g.File("locked.txt", "keep");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  // Drops the message of the successful export, so that the count of one below covers only the
  // failed write.
  g.ui.TakeTexts();
  g.ui.Answer(Answer::OK);
  g.Export(&MnuFExFacTab, locked);
  const std::vector<std::string> texts = g.ui.TakeTexts();
  ASSERT_EQ(texts.size(), 1u);
  // A search limited to position 0 returns 0 only when the text begins with the prefix; the rest
  // of the message is left open.
  EXPECT_EQ(texts[0].rfind(" Error from sub mnuFExFacTab_Click - Error #  70 was generated by ", 0), 0u) << texts[0];
  EXPECT_EQ(g.ui.boxes.back().title, "Error");
  EXPECT_EQ(ReadWholeFile(locked), "keep");
  g.ui.Answer(Answer::OK);
  g.Export(&MnuFExSecTab, g.dir.File("no/such/folder.txt"));
  EXPECT_EQ(g.ui.TakeTexts().at(0).rfind(" Error from sub mnuFExsecTab_Click - Error # ", 0), 0u);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(g.s)));
}

// Every tab file the program writes is UTF-8: the facility and sector exports and a grid's tab
// file (the Report tab's Write to tab File) alike, so one setting opens them all; the sheet's tab
// reader gives back the texts each wrote.
TEST(TabFileEncoding, EveryWriterWritesUtf8AndTheReaderGetsTheTextsBack) {
  TabFixture f;
  f.s.model.Facilities[1].Name.set("Caf\u00e9 M\u00fcller");
  f.s.model.FacilityTexts[1].City.set("S\u00e3o Jos\u00e9");
  f.s.model.Sectors[1].Comment.set("Gr\u00f6\u00dfe \u20ac");
  Sheet report(2, 2);
  report.SetText(1, 1, "Caf\u00e9 M\u00fcller");
  report.SetText(2, 2, "Gr\u00f6\u00dfe \u20ac");
  // Sheet rows and columns count from 1, and an export's heading takes row 1, so the first record
  // is in row 2. Padding counts characters, not bytes: the facility name has 11 characters in 13
  // bytes and gets 5 blanks to reach 16.
  const struct {
    const char* writer;
    std::string bytes;
    int row, col;
    std::string text;
  } cases[] = {
      {"Facility - Tab", FacilityTabText(f.s), 2, 2, "Caf\u00e9 M\u00fcller     "},
      {"Facility - Tab, a text field", FacilityTabText(f.s), 2, 28, "S\u00e3o Jos\u00e9" + std::string(17, ' ')},
      {"Sector - Tab", SectorTabText(f.s), 2, 25, "Gr\u00f6\u00dfe \u20ac" + std::string(13, ' ')},
      {"a grid's tab file", TabFileText(report), 1, 1, "Caf\u00e9 M\u00fcller"},
      {"a grid's tab file, a later cell", TabFileText(report), 2, 2, "Gr\u00f6\u00dfe \u20ac"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsUtf8(c.bytes)) << c.writer;
    // Looking for the text in the raw bytes catches a writer and a reader that share the same
    // wrong encoding, which reading back alone would let pass.
    EXPECT_NE(c.bytes.find(c.text), std::string::npos) << c.writer;
    Sheet read;
    ASSERT_TRUE(LoadTabText(read, c.bytes)) << c.writer;
    EXPECT_EQ(read.DisplayText(c.col, c.row), c.text) << c.writer;
  }
  // The export writes the same bytes the command saves.
  const std::string path = f.dir.File("fac.txt");
  f.ui.Answer(Answer::OK);
  f.Export(&MnuFExFacTab, path);
  EXPECT_EQ(ReadWholeFile(path), FacilityTabText(f.s));
}

// The facility list reader takes a UTF-8 file as the program writes its tab files, and a
// Windows-1252 one as older files are.
TEST(TabFileEncoding, TheFacilityListReaderTakesUtf8AndWindows1252) {
  // The second text has a byte order mark. Its literal is split behind the mark because a hex
  // escape takes in every hex digit that follows, so the 1 of 1.25 would otherwise join the
  // escape.
  for (const std::string& bytes : {std::string("1.25\tCaf\xC3\xA9 M\xC3\xBCller\t-93.5\t45.25\r\n"),
                                   std::string("\xEF\xBB\xBF"
                                               "1.25\tCaf\xC3\xA9 M\xC3\xBCller\t-93.5\t45.25\r\n"),
                                   std::string("1.25\tCaf\xE9 M\xFCller\t-93.5\t45.25\r\n")}) {
    TabFixture f;
    Model& m = f.s.model;
    ASSERT_EQ(ReadFacML(bytes, "fac.txt", m), 1) << bytes;
    EXPECT_EQ(m.Facilities[1].Name.str(), "Caf\u00e9 M\u00fcller     ") << bytes;
    EXPECT_EQ(m.Facilities[1].MapKey, 125);
    EXPECT_EQ(m.Facilities[1].X, -93.5f);
  }
}

}  // namespace
}  // namespace tavri
