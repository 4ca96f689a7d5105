#include "imports/survey_import.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "grids/column_rules.h"
#include "grids/survey_grid.h"
#include "import_fixture.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

struct SurveyFixture : ImportFixture {
  SurveyFixture() {
    s.model.Header.MaxSurveys = 3;
    s.model.Surveys = Vec1<SurveyRec>(3);
    s.model.Facilities[1].MapKey = 10101;
  }
  // Imports the text for facility id; true when the dialog hides.
  bool Import(const std::string& id, const std::string& text) {
    fields.txtID = id;
    fields.txtFile = File("survey.txt", text);
    SurveySiteContext c = SurveyCtx();
    return CmdImpCor(c, fields);
  }
  ImpCorFields fields;
};

std::string Pairs(int n, const char* id = "1.5") {
  std::string out;
  for (int k = 1; k <= n; ++k) out += std::string(id) + "," + std::to_string(k) + "\r\n";
  return out;
}

TEST(SurveyImportTest, TheFirstSetEnablesTheReportAndTheSecondJoinsTheList) {
  SurveyFixture f;
  f.s.model.Surveys[1].Rows[4].AvgPurchase = 9;  // left by an earlier survey
  f.ui.Answer(Answer::OK);
  EXPECT_TRUE(f.Import("101.01", "1.5, 20\r\n2.5 30\r\n3.5,40\r\n0,0\r\n9.5,1\r\n"));
  EXPECT_EQ(f.ui.boxes.back().text, "3 sectors were imported for facility 101.01");
  const SurveyRec& first = f.s.model.Surveys[1];
  EXPECT_EQ(f.s.model.Header.SurveyCount, 1);
  EXPECT_EQ(first.FacilityKey, 10101);
  EXPECT_EQ(first.RowCount, 3);
  EXPECT_EQ(first.Rows[2].SectorKey, 250);
  EXPECT_EQ(first.Rows[3].Customers, 40);
  EXPECT_EQ(first.Rows[4].AvgPurchase, 0);  // a new set starts empty
  EXPECT_TRUE(f.window.CorrReportEnabled());
  EXPECT_EQ(f.window.lists["cmbFac"], (std::vector<std::string>{"101.01"}));

  // No end marker: read to the end of the file.
  f.ui.Answer(Answer::OK);
  EXPECT_TRUE(f.Import("2.25", "1.5 5\r\n2.5 6"));
  EXPECT_EQ(f.s.model.Surveys[2].RowCount, 2);
  EXPECT_EQ(f.window.lists["cmbFac"], (std::vector<std::string>{"101.01", "2.25"}));
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

TEST(SurveyImportTest, RefusalsBeforeTheFileChangeNothing) {
  SurveyFixture f;
  const struct {
    const char* id;
    const char* file;
    const char* message;
  } cases[] = {
      {"abc", "x.txt", "Invalid facility ID"},
      {"7", "x.txt", "Invalid facility ID"},
      {"2.25", "  ", "You must have a file name"},
  };
  SurveySiteContext c = f.SurveyCtx();
  for (const auto& k : cases) {
    f.fields.txtID = k.id;
    f.fields.txtFile = k.file;
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(CmdImpCor(c, f.fields));
    EXPECT_EQ(f.ui.boxes.back().text, k.message);
  }
  f.s.model.Header.SurveyCount = 3;
  f.ui.Answer(Answer::OK);
  EXPECT_TRUE(CmdImpCor(c, f.fields));
  EXPECT_EQ(f.ui.boxes.back().text, "Adding another customer survey set would exceed the maximum of 3");
  EXPECT_EQ(f.s.model.Header.SurveyCount, 3);
}

// A count the survey grid's column refuses refuses the file in the column's words, as typing it
// does; nothing of the file is kept.
TEST(SurveyImportTest, ACountTheSurveyGridRefusesRefusesTheFile) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"1.5,20\r\n2.5,-5\r\n", "line 2: \"-5\": Customer cnt (dot cnt) is out of range (0 to 99999)."},
      {"1.5,250000\r\n", "line 1: \"250000\": Customer cnt (dot cnt) is out of range (0 to 99999)."},
      {"1.5,12.5\r\n", "line 1: \"12.5\": Customer cnt (dot cnt) must be a whole number (0 to 99999)."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    SurveyFixture f;
    const SurveyRec before = f.s.model.Surveys[1];
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(f.Import("101.01", k.text));
    EXPECT_EQ(f.ui.Texts(),
              std::vector<std::string>{f.fields.txtFile + ", " + k.said + "  The survey has not been imported."});
    EXPECT_EQ(f.fields.refused, ImpCorBox::File);
    EXPECT_EQ(f.s.model.Header.SurveyCount, 0);
    EXPECT_EQ(f.s.model.Surveys[1], before);
  }
}

// A count goes in as the survey grid takes it: a count the grid takes is the survey's as the same
// entry written into the grid and stored is; one it refuses, or a text that is no number, refuses
// the file and leaves the model, every staleness flag and the grid's changed mark as they were.
TEST(SurveyImportTest, ACountIsTakenOrRefusedAsTheSurveyGridTakesIt) {
  const struct {
    const char* count;
    const char* said;  // empty: taken
  } cases[] = {
      {"0", ""},
      {"99999", ""},
      {"17", ""},
      {"-5",
       ", line 1: \"-5\": Customer cnt (dot cnt) is out of range (0 to 99999).  The survey has not been imported."},
      {"250000",
       ", line 1: \"250000\": Customer cnt (dot cnt) is out of range (0 to 99999).  The survey has not been imported."},
      {"99999.5",
       ", line 1: \"99999.5\": Customer cnt (dot cnt) is out of range (0 to 99999).  The survey has not been "
       "imported."},
      {"0.5",
       ", line 1: \"0.5\": Customer cnt (dot cnt) must be a whole number (0 to 99999).  The survey has not been "
       "imported."},
      // The file, its line and the text found named (they once went unnamed).
      {"many", "@, line 1 (customer count): found \"many\", expected a number"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.count);
    SurveyFixture f;
    f.s.calc.DistancesCalculated = f.s.calc.PullCalculated = f.s.calc.MarketCalculated = true;
    const SessionSnapshot before = SessionSnapshot::Take(f.s);
    f.ui.Answer(Answer::OK);
    const bool hidden = f.Import("101.01", std::string("2.5,") + k.count + "\r\n");
    EXPECT_FALSE(f.s.run.GridChanged);
    if (*k.said != '\0') {
      EXPECT_FALSE(hidden);
      const std::string said = k.said[0] == ','   ? f.fields.txtFile + k.said
                               : k.said[0] == '@' ? " FrmImpCor cmdImpCor - Error #  13 was generated by "
                                                    "Tavri\rType mismatch: " +
                                                        f.fields.txtFile + (k.said + 1)
                                                  : std::string(k.said);
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{said});
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(f.s)));
      continue;
    }
    ASSERT_TRUE(hidden);
    // The same row typed into the survey grid and stored.
    SurveyFixture typed;
    typed.s.model.Header.SurveyCount = 1;
    SetUpCorrGrid(typed.grids.spcorr);
    typed.grids.spcorr.SetRowCount(1);
    ASSERT_FALSE(
        ApplyColumnEdit(typed.s, RecordGrid::Survey, typed.grids.spcorr,
                        {{kCorrSectorCol, 1, "2.5", std::nullopt}, {kCorrCustomersCol, 1, k.count, std::nullopt}}));
    StoreCorrGrid(typed.s, typed.grids.spcorr, SurveyTabInput{0, "101.01", ""});
    EXPECT_EQ(f.s.model.Surveys[1], typed.s.model.Surveys[1]);
    EXPECT_TRUE(f.s.calc.DistancesCalculated && f.s.calc.PullCalculated && f.s.calc.MarketCalculated);
  }
}

TEST(SurveyImportTest, AFirstIdOfZeroStoresNoRows) {
  SurveyFixture f;
  f.ui.Answer(Answer::OK);
  EXPECT_TRUE(f.Import("2.25", "0,5\r\n1.5,5\r\n"));
  EXPECT_EQ(f.ui.boxes.back().text, "0 sectors were imported for facility 2.25");
  EXPECT_EQ(f.s.model.Header.SurveyCount, 1);
  EXPECT_EQ(f.s.model.Surveys[1].RowCount, 0);
}

TEST(SurveyImportTest, InvalidSectorsNameTheNextLineAndNoStops) {
  SurveyFixture f;
  f.ui.Answer(Answer::Yes).Answer(Answer::No).Answer(Answer::OK);
  EXPECT_TRUE(f.Import("2.25", "1.5,1\r\n2.5,2\r\n3.5,3\r\n8,1\r\n9.25,1\r\n1.5,7\r\n"));
  ASSERT_EQ(f.ui.boxes.size(), 3u);
  EXPECT_EQ(f.ui.boxes[0].text, " Line 4 has invalid sector 8  Do you wish to continue?");
  EXPECT_EQ(f.ui.boxes[0].title, " Error while importing customer survey data");
  EXPECT_EQ(f.ui.boxes[1].text, " Line 4 has invalid sector 9.25  Do you wish to continue?");
  EXPECT_EQ(f.s.model.Surveys[1].RowCount, 3);
}

TEST(SurveyImportTest, FiveHundredRowsFitAndTheFiveHundredAndFirstFails) {
  SurveyFixture f;
  f.ui.Answer(Answer::OK);
  EXPECT_TRUE(f.Import("2.25", Pairs(500)));
  EXPECT_EQ(f.s.model.Surveys[1].RowCount, 500);

  f.ui.Answer(Answer::OK);
  EXPECT_FALSE(f.Import("2.25", Pairs(501)));
  EXPECT_EQ(f.ui.boxes.back().text, " FrmImpCor cmdImpCor - Error #  9 was generated by Tavri\rSubscript out of range");
  EXPECT_EQ(f.ui.boxes.back().title, "Error in  FrmImpCor Sub cmdImpCor ");
  EXPECT_EQ(f.s.model.Header.SurveyCount, 1);

  // A pair cut short and a text where a number belongs fail the same way.
  for (const char* bad : {"1.5,1\r\n2.5", "1.5,abc\r\n"}) {
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(f.Import("2.25", bad));
    EXPECT_EQ(f.s.model.Header.SurveyCount, 1);
  }
  f.ui.Answer(Answer::OK);
  f.fields.txtFile = f.dir.File("missing.txt");
  SurveySiteContext c = f.SurveyCtx();
  EXPECT_FALSE(CmdImpCor(c, f.fields));
  EXPECT_EQ(f.ui.boxes.back().text,
            " FrmImpCor cmdImpCor - Error #  53 was generated by Tavri\rFile not found: " + f.dir.File("missing.txt"));
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

// A survey as a spreadsheet saves it is read: a byte order mark, CR LF, a count in quotes with its
// thousands separator. What cannot be read names the file, the line and what was found there.
TEST(SurveyImportTest, AFileAsASpreadsheetSavesItIsReadOrNamed) {
  SurveyFixture f;
  f.ui.Answer(Answer::OK);
  EXPECT_TRUE(f.Import("101.01",
                       "\xEF\xBB\xBF"
                       "1.5,\"1,200\"\r\n2.5,30\r\n"));
  const SurveyRec& set = f.s.model.Surveys[1];
  EXPECT_EQ(set.RowCount, 2);
  EXPECT_EQ(set.Rows[1].SectorKey, 150);
  EXPECT_EQ(set.Rows[1].Customers, 1200);

  const std::string label = " FrmImpCor cmdImpCor - Error # ";
  const std::string path = f.dir.File("survey.txt");
  const struct {
    std::string bytes;
    std::string box;
  } cases[] = {
      {"Sector,Customers\r\n1.5,20\r\n", label + " 13 was generated by Tavri\rType mismatch: " + path +
                                             ", line 1 (sector id): found \"Sector\", expected a number"},
      {"1.5,20\r\n2.5,abc\r\n", label + " 13 was generated by Tavri\rType mismatch: " + path +
                                    ", line 2 (customer count): found \"abc\", expected a number"},
      {"1.5,1\r\n2.5", label + " 62 was generated by Tavri\rInput past end of file: " + path +
                           ", line 2: a sector id without its customer count"},
      {std::string("\xFF\xFE"
                   "1\0,\0"
                   "2\0",
                   8),
       label + " 321 was generated by Tavri\rInvalid file format: " + path +
           " is saved as UTF-16 (Unicode) text; save it as UTF-8 or ANSI text"},
  };
  for (const auto& k : cases) {
    f.ui.Answer(Answer::OK);
    EXPECT_FALSE(f.Import("2.25", k.bytes));
    EXPECT_EQ(f.ui.boxes.back().text, k.box);
    EXPECT_EQ(f.s.model.Header.SurveyCount, 1);
  }
  EXPECT_TRUE(f.ui.AllAnswersUsed());
}

TEST(SurveyImportTest, FindFileKeepsTheNameOnCancel) {
  SurveyFixture f;
  f.fields.txtFile = "kept.txt";
  f.ui.File(std::nullopt);
  CmdFindFile(f.s, f.ui, f.fields);
  EXPECT_EQ(f.fields.txtFile, "kept.txt");
  f.ui.File("/data/new.txt");
  CmdFindFile(f.s, f.ui, f.fields);
  EXPECT_EQ(f.fields.txtFile, "/data/new.txt");
  EXPECT_EQ(f.ui.fileDialogs.back().kind, FileDialogKind::Save);
  EXPECT_FALSE(f.ui.fileDialogs.back().overwritePrompt);
  EXPECT_EQ(f.ui.fileDialogs.back().filter, "Text Files (*.txt)|*.txt| all files (*.*)|*.*");
}

// The import shows how far the file is read; a Cancel adds no set, says nothing and leaves the
// dialog open; read to its end the bar reaches 100; both end the bar.
TEST(SurveyImportTest, ACancelAddsNoSet) {
  for (const int cancelAt : {30, 0}) {
    SCOPED_TRACE(cancelAt ? "cancelled midway" : "to the end");
    SurveyFixture f;
    f.ui.CancelAtCheck(cancelAt);
    if (cancelAt == 0) f.ui.Answer(Answer::OK);
    EXPECT_EQ(f.Import("101.01", Pairs(400) + "0,0\r\n1.5,1\r\n"), cancelAt == 0);
    ASSERT_FALSE(f.ui.progress.empty());
    EXPECT_EQ(f.ui.progress.back(), -1);
    const int most = *std::max_element(f.ui.progress.begin(), f.ui.progress.end());
    if (cancelAt) {
      EXPECT_TRUE(f.ui.boxes.empty());
      EXPECT_EQ(f.s.model.Header.SurveyCount, 0);
      EXPECT_LT(most, 100);
    } else {
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"400 sectors were imported for facility 101.01"});
      EXPECT_EQ(most, 100);
    }
  }
}

}  // namespace
}  // namespace tavri
