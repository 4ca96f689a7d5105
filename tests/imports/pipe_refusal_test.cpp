// Every import reader refuses a named pipe chosen in place of its file at once, with the message
// a folder in its place gets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "dbf_fixture.h"
#include "imports/maplink_import.h"
#include "imports/survey_import.h"
#include "import_fixture.h"
#include "support/pipe_in_place.h"

namespace tavri {
namespace {

// What each reader shows when it is handed path, on a fresh fixture.
struct Reader {
  const char* name;
  std::function<std::vector<std::string>(const std::string& path)> run;
};

// The path is queued before the command runs because the command asks the Ui for its file.
// Answering every box with OK lets any number of messages pass, and their texts are the result.
std::vector<std::string> RunImport(void (*command)(ImportContext&), const std::string& path) {
  ImportFixture f;
  f.ui.AnswerAllWith(Answer::OK);
  f.ui.File(path);
  ImportContext c = f.Ctx();
  command(c);
  return f.ui.Texts();
}

std::vector<std::string> OpenTable(std::string_view kind, const std::string& path) {
  ImportFixture f;
  f.ui.AnswerAllWith(Answer::OK);
  f.Open(kind, path);
  return f.ui.Texts();
}

// Each reader runs twice, on a folder and then on a pipe, and its two lists of messages must match
// once the paths in them are made equal.
TEST(PipeRefusal, EveryImportReaderRefusesAPipeAsItRefusesAFolder) {
  const std::vector<Reader> readers{
      {"dBase facilities", [](const std::string& path) { return OpenTable(kFacilityImport, path); }},
      {"dBase sectors", [](const std::string& path) { return OpenTable(kSectorImport, path); }},
      {"Load Template",
       [](const std::string& path) {
         // A template is loaded for a table that is already open, so a good two-field table is
         // opened first; the path under test is queued only afterwards, for CmdLoadT.
         ImportFixture f;
         std::vector<RawDbfField> two{{"A", 'N', 4}, {"B", 'N', 4}};
         f.Open(kFacilityImport, f.File("two.dbf", RawDbf(two, {{{"1", "2"}}})));
         f.ui.AnswerAllWith(Answer::OK);
         f.ui.File(path);
         ImportContext c = f.Ctx();
         CmdLoadT(c, f.db);
         return f.ui.Texts();
       }},
      {"MapLink facilities", [](const std::string& path) { return RunImport(&MnuFImpFacMapLink, path); }},
      {"MapLink sectors", [](const std::string& path) { return RunImport(&MnuFImpSecMapLink, path); }},
      {"MapLink trade areas", [](const std::string& path) { return RunImport(&MnuFImpTAMaplink, path); }},
      {"MapInfo barriers", [](const std::string& path) { return RunImport(&MnuFImpBarmapInfo, path); }},
      {"Customer Surveys",
       [](const std::string& path) {
         ImportFixture f;
         f.s.model.Header.MaxSurveys = 3;
         f.s.model.Surveys = Vec1<SurveyRec>(3);
         // Key 10101 is the facility that the ID 101.01 below names. With it and room for three
         // survey sets, the command gets past its checks on the ID and the maximum and reaches the
         // file.
         f.s.model.Facilities[1].MapKey = 10101;
         f.ui.AnswerAllWith(Answer::OK);
         ImpCorFields fields;
         fields.txtID = "101.01";
         fields.txtFile = path;
         SurveySiteContext c = f.SurveyCtx();
         CmdImpCor(c, fields);
         return f.ui.Texts();
       }},
  };
  TempDir dir;
  const std::string folder = dir.File("in.dat");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  PipeInPlace pipe(dir.File("pipe.dat"));
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    const std::vector<std::string> refused = r.run(folder);
    // Without this, a reader that says nothing for either path would pass the comparison.
    ASSERT_FALSE(refused.empty());
    std::vector<std::string> shown;
    EXPECT_TRUE(pipe.ReturnsAtOnce([&] { shown = r.run(pipe.path()); }));
    // The messages can quote the path, so the pipe's is replaced by the folder's before the
    // comparison.
    for (std::string& t : shown) t = ReplaceAll(t, pipe.path(), folder);
    EXPECT_EQ(shown, refused);
  }
}

}  // namespace
}  // namespace tavri
