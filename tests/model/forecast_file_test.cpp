/*
 * Checks the text form of forecast strategies, from single numbers and lines to whole files, and
 * the two commands that read and save the file for a session. Parsing gives a ForecastRead with
 * either strategies or an error and its place, and a failed parse must leave the model's table as
 * it was. Strategies in a read are counted from 0, those in the table from 1. The command tests
 * share a fixture with a temporary folder and one strategy already in the model, which shows
 * whether a read replaced the table.
 */
#include "model/forecast_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model_file_fixture.h"
#include "session/session.h"
#include "support/case_names.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// A line has 29 items: the name in 18 characters, the report format, the years, ten average
// factors, ten end factors, two settings and four quarter factors. Numbers below 1 are written
// without a leading zero.
constexpr const char* kNewLine =
    "\"new               \",0,3,1,1.04,1.08,0,0,0,0,0,0,0,1,1.04,1.08,0,0,0,0,0,0,0,1,0,1.1,.95,.98,1\r\n";

TEST(ForecastFile, BuiltInNewLine) {
  std::vector<ForecastStrategy> builtIn = BuiltInForecasts();
  ASSERT_EQ(builtIn.size(), 4u);
  EXPECT_EQ(ForecastLine(builtIn[0]), kNewLine);
  EXPECT_EQ(builtIn[3].Name.str(), "Vov Oduza         ");
  EXPECT_EQ(builtIn[3].EndFactors[3], 1.12f);
  EXPECT_EQ(builtIn[1].AvgFactors[2], 1.03f);
}

TEST(ForecastFile, NumberText) {
  EXPECT_EQ(ForecastNumberText(0.95f), ".95");
  EXPECT_EQ(ForecastNumberText(-0.5f), "-.5");
  EXPECT_EQ(ForecastNumberText(1.0f), "1");
  EXPECT_EQ(ForecastNumberText(0.0f), "0");
  // Seven significant digits are enough here, but 0.12345679 further down needs eight: shortened
  // to .1234568 it would read back as a different single.
  EXPECT_EQ(ForecastNumberText(12.34567f), "12.34567");
  // Seven digits stand where they read back to the same single, as files have always had them.
  EXPECT_EQ(ForecastNumberText(1e28f), "9.999999E+27");
  EXPECT_EQ(ForecastNumberText(0.12345679f), ".12345679");
}

TEST(ForecastFile, EveryFactorReadsBackAsWritten) {
  // A factor of more than seven significant digits, unquoted bytes for a name: seven digits
  // wrote "1E+28", which read back as the single below it.
  const std::string text(
      "\xb2"
      "5\x01\x00"
      "04\x01\x00\x01\x00    \xcc,,,0,0,10000002080799002080799003003,,,,,,,,,,,,,,,,,,0,,,,,,",
      76);
  ForecastRead read = ParseForecastText(text);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.strategies.size(), 1u);
  // The long number is the sixth item: name, format and years come first, then two average factors
  // of 0. The empty items before and after it are accepted as well.
  EXPECT_EQ(read.strategies[0].AvgFactors[3], 1.0000002e28f);
  ForecastTable table;
  table[1] = read.strategies[0];
  const std::string written = ForecastFileText(table, 1);
  EXPECT_NE(written.find(",1.0000002E+28,"), std::string::npos) << written;
  ForecastRead again = ParseForecastText(written);
  ASSERT_TRUE(again.ok());
  ASSERT_EQ(again.strategies.size(), 1u);
  EXPECT_TRUE(again.strategies[0] == read.strategies[0]);
}

TEST(ForecastFile, DoubleQuoteInANameIsWrittenAsAnApostrophe) {
  ForecastStrategy f = BuiltInForecasts()[0];
  f.Name.set("Mom\"s");
  std::string line = ForecastLine(f);
  // The opening quote, 18 characters of name, the closing quote and a comma make 21. The name
  // reads back with the apostrophe, and the quarter factor checked below shows that the items
  // behind it kept their places.
  EXPECT_EQ(line.substr(0, 21), "\"Mom's             \",");
  ForecastRead read = ParseForecastText(line);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.strategies[0].Name.str(), "Mom's             ");
  EXPECT_EQ(read.strategies[0].QuarterFactors[1], 1.1f);
}

// Factors with at most 7 significant digits, as the grid holds them.
ForecastStrategy RandomStrategy(std::mt19937& rng, int k) {
  auto factor = [&] {
    // The remainder runs from 0 to 2000000, so digits lies between -1000000 and 1000000 and the
    // factor between -100 and 100 in steps of 0.0001.
    int digits = static_cast<int>(rng() % 2000001) - 1000000;
    return static_cast<float>(digits) / 10000.0f;
  };
  ForecastStrategy f;
  // Names without the prefix have zero to four letters, so strategies 5, 10 and 20 test an empty
  // name.
  f.Name.set(k % 3 == 0 ? "Strategy " + std::to_string(k) : std::string(k % 5, 'x'));
  f.ReportFormat = static_cast<int16_t>(k % 3);
  f.Years = static_cast<int16_t>(1 + k % 10);
  for (float& v : f.QuarterFactors) v = factor();
  for (float& v : f.AvgFactors) v = factor();
  for (float& v : f.EndFactors) v = factor();
  f.CalcMethod = static_cast<int16_t>(k % 3);
  f.ShowPopTrend = static_cast<int16_t>(k % 2);
  return f;
}

TEST(ForecastFile, TwentyStrategiesRoundTrip) {
  // The fixed seed gives the same twenty strategies in each run.
  std::mt19937 rng(42);
  ForecastTable table;
  for (int k = 1; k <= 20; ++k) table[k] = RandomStrategy(rng, k);
  std::string text = ForecastFileText(table, 20);
  ForecastRead read = ParseForecastText(text);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.strategies.size(), 20u);
  for (int k = 1; k <= 20; ++k) EXPECT_TRUE(read.strategies[k - 1] == table[k]) << k;
}

TEST(ForecastFile, ReadingRules) {
  // A short line taking its items from the next, "0.95" beside ".95", a blank line, a whole
  // number rounded half to even and an empty item.
  std::string text =
      "\"a\",0,3,1,1.04,1.08,0,0,0,0,0,0,0\r\n"
      "1,1.04,1.08,0,0,0,0,0,0,0,2.5,0,1.1,0.95,.98,1\r\n"
      "\r\n"
      "\"b\",,3,1,1,1,0,0,0,0,0,0,0,1,1,1,0,0,0,0,0,0,0,1,0,1.1,.95,.98,1\r\n";
  ForecastRead read = ParseForecastText(text);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.strategies.size(), 2u);
  const ForecastStrategy& a = read.strategies[0];
  EXPECT_EQ(a.Name.str(), "a                 ");
  // The first line ends after 13 items, with the average factors complete, so the end factors
  // start with the second line.
  EXPECT_EQ(a.EndFactors[2], 1.04f);
  // 2.5 lies halfway between two whole numbers and goes to the even one, 2, not up to 3.
  EXPECT_EQ(a.CalcMethod, 2);
  EXPECT_EQ(a.QuarterFactors[2], 0.95f);
  EXPECT_EQ(a.QuarterFactors[3], 0.98f);
  EXPECT_EQ(read.strategies[1].ReportFormat, 0);
}

TEST(ForecastFile, OnlyTheFirstTwentyAreRead) {
  std::string text;
  for (int k = 0; k < 22; ++k) text += kNewLine;
  // The broken line comes after 22 good ones. The read still succeeds, which shows that parsing
  // stops after the twentieth strategy instead of checking the rest.
  text += "\"broken\",x\r\n";
  ForecastRead read = ParseForecastText(text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.strategies.size(), 20u);
}

struct BadText {
  const char* text;
  ForecastReadError error;
  const char* message;  // after the path
};
TAVRI_CASE_WORDS(BadText, std::string(c.text))

class ForecastBadText : public testing::TestWithParam<BadText> {};

TEST_P(ForecastBadText, IsReported) {
  ForecastRead read = ParseForecastText(GetParam().text);
  EXPECT_EQ(read.error, GetParam().error);
  EXPECT_TRUE(read.strategies.empty());
  EXPECT_EQ(ForecastReadErrorText("fcst.txt", read), std::string("fcst.txt") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForecastBadText,
    testing::Values(
        BadText{"\"new\",0,three,1\r\n", ForecastReadError::NotNumber,
                ", strategy 1 (line 1): \"three\" is not a valid number.  The forecast strategies were not read."},
        BadText{"\"new\",0,3,1,1.04,1.08,0,0,0,0,0,0,0\r\n\"x\",0,0\r\n", ForecastReadError::NotNumber,
                ", strategy 1 (line 2): \"x\" is not a valid number.  The forecast strategies were not read."},
        BadText{"\"new\",0,3,1,1.04\r\n", ForecastReadError::EndInStrategy,
                " ends inside strategy 1.  The forecast strategies were not read."},
        BadText{"\"new\",40000,3\r\n", ForecastReadError::NotNumber,
                ", strategy 1 (line 1): \"40000\" is not a valid number.  The forecast strategies were not read."}),
    NamedCase{});

class ForecastCommands : public testing::Test {
 protected:
  void SetUp() override {
    SetFileTestEnvironment(s, dir);
    // This strategy marks the table: a failed read has to leave it, a successful one replaces it
    // or sets the count to 0.
    s.model.Forecasts[1].Name.set("kept");
    s.model.ForecastCount = 1;
  }
  TempDir dir;
  Session s;
};

TEST_F(ForecastCommands, MissingFileGivesTheFourBuiltIns) {
  ScriptedUi ui;
  EXPECT_TRUE(ReadForecastFile(s, ui));
  EXPECT_EQ(s.model.ForecastCount, 4);
  EXPECT_EQ(ForecastLine(s.model.Forecasts[1]), kNewLine);
  EXPECT_EQ(s.model.Forecasts[4].Name.trimmed(), "Vov Oduza");
}

TEST_F(ForecastCommands, EmptyFileGivesNoStrategies) {
  // An existing but empty file means no strategies at all; the four built-in ones appear just when
  // the file is missing.
  dir.Write("fcst.txt", "");
  ScriptedUi ui;
  EXPECT_TRUE(ReadForecastFile(s, ui));
  EXPECT_EQ(s.model.ForecastCount, 0);
}

TEST_F(ForecastCommands, FileIsFoundWhateverItsLetterCase) {
  dir.Write("FCST.TXT", kNewLine);
  ScriptedUi ui;
  EXPECT_TRUE(ReadForecastFile(s, ui));
  EXPECT_EQ(s.model.ForecastCount, 1);
  EXPECT_EQ(s.model.Forecasts[1].Name.trimmed(), "new");
  // Saving replaces that file rather than adding a second one.
  ui.Answer(Answer::Yes);
  s.model.Forecasts[1].Name.set("renamed");
  EXPECT_TRUE(SaveForecastInfo(s, ui));
  EXPECT_EQ(dir.Read("FCST.TXT").substr(0, 8), "\"renamed");
  EXPECT_FALSE(FileExists(dir.File("fcst.txt")));
}

TEST_F(ForecastCommands, BadFileIsReportedAndLeavesTheStrategies) {
  dir.Write("fcst.txt", "\"new\",0,3,1,1.04\r\n");
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(ReadForecastFile(s, ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            dir.File("fcst.txt") + " ends inside strategy 1.  The forecast strategies were not read.");
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_EQ(s.model.ForecastCount, 1);
  EXPECT_EQ(s.model.Forecasts[1].Name.trimmed(), "kept");
}

TEST_F(ForecastCommands, SaveAsksFirstAndWritesEveryStrategy) {
  ScriptedUi ui;
  ui.Answer(Answer::No);
  // Without a Yes the command returns false and creates no file, the same return value as for a
  // failed write.
  EXPECT_FALSE(SaveForecastInfo(s, ui));
  EXPECT_FALSE(FileExists(dir.File("fcst.txt")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Are you sure?");
  EXPECT_EQ(ui.boxes[0].title, "Save forecast File");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);

  std::vector<ForecastStrategy> builtIn = BuiltInForecasts();
  for (size_t k = 0; k < 4; ++k) s.model.Forecasts[k + 1] = builtIn[k];
  s.model.ForecastCount = 4;
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(SaveForecastInfo(s, ui));
  std::string text = dir.Read("fcst.txt");
  EXPECT_EQ(text.substr(0, std::string(kNewLine).size()), kNewLine);

  // Reading into a second session makes sure the strategies compared below come from the file and
  // not from the table that was saved.
  Session t;
  SetFileTestEnvironment(t, dir);
  EXPECT_TRUE(ReadForecastFile(t, ui));
  EXPECT_EQ(t.model.ForecastCount, 4);
  for (size_t k = 1; k <= 4; ++k) EXPECT_TRUE(t.model.Forecasts[k] == s.model.Forecasts[k]);
}

TEST_F(ForecastCommands, CountZeroWritesAnEmptyFile) {
  dir.Write("fcst.txt", kNewLine);
  // A count of 0 still overwrites the old file, leaving it empty. The next read therefore gives no
  // strategies, not the built-in ones.
  s.model.ForecastCount = 0;
  ScriptedUi ui;
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(SaveForecastInfo(s, ui));
  EXPECT_EQ(dir.Read("fcst.txt"), "");
  EXPECT_TRUE(ReadForecastFile(s, ui));
  EXPECT_EQ(s.model.ForecastCount, 0);
}

TEST_F(ForecastCommands, FailedSaveIsReportedInTheUsualForm) {
  s.sys.ForecastFilePath = dir.File("no-folder/fcst.txt");
  ScriptedUi ui;
  // The Yes confirms the save and the OK closes the error box, so the answers have to be given in
  // this order.
  ui.Answer(Answer::Yes).Answer(Answer::OK);
  EXPECT_FALSE(SaveForecastInfo(s, ui));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text.rfind(" Sub mnuFSavFcst - Error # 53 was generated by Tavri\r", 0), 0u);
  EXPECT_EQ(ui.boxes[1].title, "Error");
}

}  // namespace
}  // namespace tavri
