/*
 * Runs the commands that save the Header Info fields as a system file and that read another system
 * file into the session. SaveHeaderInfo asks for confirmation, asks for a file name, and writes
 * records that SysRecordsFromFields builds from the window's fields, the session and the open
 * model. ReadAltSysFile reads a chosen file, refuses or repairs it, makes it the one in use and
 * shows its values through the port. Each test queues the answers and file names first, then runs
 * the command and looks at the recorded boxes, the scratch folder and the session. The last test
 * is built only when a sample market path is defined, and takes a real model through save, read
 * and save again.
 */
#include "mainwindow/system_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/sheet.h"
#include "field_fixture.h"
#include "grids/column_rules.h"
#include "grids/sector_grid.h"
#include "model_command_fixture.h"

namespace tavri {
namespace {

struct SysFileCommandsTest : ModelCommandFixture {
  // Stands in for the window's controls: texts by control name, and list positions by control
  // name.
  MapFieldValues fields;

  void SetUp() override {
    StartEmpty();
    // The path ends in a blank. The title of the save question shows it as it is, while the
    // proposed file name comes without it.
    s.sys.SysFilePath = dir.path() + "Tavri.sys ";
    // The file on disk has the name without the blank.
    WriteSystemFile(dir.File("Tavri.sys"), s.sys.SysHeader, s.sys.SysSettings);
    // Every field as the window would hold it.
    fields.texts = {{"txtFldYr", "2011"},
                    {"txtRgnHHS", "2.5"},
                    {"txtRgnHHI", "51000"},
                    {"txtRgnPCE", "3100.5"},
                    {"txtScale", "7"},
                    {"txtDefaultPath_0", "/data/models/"},
                    {"txtMScut", "1.5"},
                    {"txtLowDraw", "0.25"},
                    {"txtMaxFac", "600"},
                    {"txtMaxSec", "7000"},
                    {"txtMaxBar", "40"},
                    {"txtMaxCor", "12"},
                    {"txtMaxCOV", "21"},
                    {"txtMaxIOV", "22"},
                    {"txtMaxROV", "23"},
                    {"txtHiImg", "900"},
                    {"txtLowImg", "2"},
                    {"txtRadius", "1.25"},
                    {"txtTolerance", "0.01"},
                    {"txtMaxDist", "150"},
                    {"txtProjBillNo", "P-77"},
                    {"txtLocation", "Springfield"},
                    {"txtAnalyst", "A. Analyst"},
                    {"txtClient", "Client Co"},
                    {"txtCensus", "2010"},
                    {"txtDefaultPath_1", "/maps/"},
                    {"txtIPAwt_1", "10"},
                    {"txtIPAwt_2", "20"},
                    {"txtIPAwt_3", "30"},
                    {"txtIPAwt_4", "25"},
                    {"txtIPAwt_5", "15"}};
    fields.indexes = {{"cmbPop2", 2},     {"cmbPop3", 5}, {"cmbFacilRat", 3}, {"CmbFldMo", 4}, {"cmbSizK", 0},
                      {"cmbInclAddr", 1}, {"cmbLatL", 1}, {"cmbDist", 1},     {"cmbSizM", 1},  {"cmbLifestyles", 2}};
  }

  // Save Header Info answered Yes, with the file dialog choosing `name` in the scratch folder.
  void Save(const std::string& name, std::initializer_list<Answer> more = {}) {
    // Answers are used up in the order they are queued: Yes meets the save question, and those in
    // `more` meet the boxes that follow, such as an error box.
    ui.Answer(Answer::Yes);
    for (Answer a : more) ui.Answer(a);
    ui.File(dir.File(name));
    SaveHeaderInfo(c, fields);
  }
};

TEST_F(SysFileCommandsTest, SavesEveryFieldAtItsPlace) {
  // Neither reserved text has a window field, so a save can keep them only by carrying them over
  // from the settings in use.
  s.sys.SysSettings.Reserved158.set("kept as read");
  s.sys.SysSettings.Reserved1566.set("tail kept");
  // Differs from the 7 in txtScale, so the check below can tell which of the two was written.
  s.model.Header.MapScale = 3.5f;
  Save("new.sys");

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Are you sure you want to save the system file?");
  // The path follows the question mark directly, with its trailing blank.
  EXPECT_EQ(ui.boxes[0].title, "Save System File?" + dir.path() + "Tavri.sys ");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].filter, "sys file (*.sys)|*.sys");
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, dir.path());
  EXPECT_EQ(ui.fileDialogs[0].fileName, "Tavri.sys");
  EXPECT_EQ(ReadWholeFile(dir.File("new.sys")).size(), kSystemFileSize);

  const SysFileRead r = ReadSystemFile(dir.File("new.sys"));
  ASSERT_TRUE(r.ok());
  const ModelHeader& h = r.SysHeader;
  EXPECT_EQ(h.Tag.str(), std::string(kSystemFileTag) + " ");
  EXPECT_EQ(h.SecondPopYears, 2);
  EXPECT_EQ(h.ThirdPopYears, 5);
  EXPECT_EQ(h.RatingsKind, 3);
  EXPECT_EQ(h.FieldMonth, 3);  // list entry 4 is April, stored from 0
  EXPECT_EQ(h.FieldYear, 2011);
  EXPECT_EQ(h.FormatVersion, 9);
  EXPECT_EQ(h.Release, 3);
  EXPECT_EQ(h.SizeBasis, 0);
  EXPECT_FLOAT_EQ(h.RegionHouseholdSize, 2.5f);
  EXPECT_FLOAT_EQ(h.RegionHouseholdIncome, 51000);
  EXPECT_FLOAT_EQ(h.RegionPce, 3100.5f);
  EXPECT_FLOAT_EQ(h.MapScale, 3.5f);  // the open model's, not the field's
  EXPECT_EQ(h.Coordinates, 1);
  EXPECT_EQ(h.MaxFacilities, 600);
  EXPECT_EQ(h.MaxSectors, 7000);
  EXPECT_EQ(h.MaxBarriers, 40);
  EXPECT_EQ(h.MaxSurveys, 12);
  EXPECT_EQ(h.MaxCurveOverrides, 21);
  EXPECT_EQ(h.MaxImageOverrides, 22);
  EXPECT_EQ(h.MaxRadiusOverrides, 23);
  EXPECT_FLOAT_EQ(h.HighImage, 900);
  EXPECT_FLOAT_EQ(h.LowImage, 2);
  EXPECT_FLOAT_EQ(h.DefaultRadius, 1.25f);
  EXPECT_FLOAT_EQ(h.FitTolerance, 0.01f);
  EXPECT_EQ(h.MaxPullDistance, 150);
  EXPECT_EQ(h.ProjectNumber.trimmed(), "P-77");
  EXPECT_EQ(h.Location.trimmed(), "Springfield");
  EXPECT_EQ(h.Analyst.trimmed(), "A. Analyst");
  EXPECT_EQ(h.Client.trimmed(), "Client Co");
  EXPECT_EQ(h.CensusYear, 2010);
  EXPECT_EQ(h.MapFolder.trimmed(), "/maps/");
  // The five weight fields add up to 100 (10 + 20 + 30 + 25 + 15). Any other total would be reset
  // to 20 each once ApplySysSettings runs on the file.
  EXPECT_EQ(h.IpaWeights[1], 10);
  EXPECT_EQ(h.IpaWeights[5], 15);
  EXPECT_EQ(h.LifestyleScheme, 2);
  const SysSettings& st = r.SysSettings;
  EXPECT_EQ(st.DefaultFilePath.trimmed(), "/data/models/");
  EXPECT_FLOAT_EQ(st.MarketShareCutoff, 1.5f);
  EXPECT_FLOAT_EQ(st.LowDraw, 0.25f);
  EXPECT_EQ(st.IncludeAddresses, 1);
  EXPECT_EQ(st.Reserved158, s.sys.SysSettings.Reserved158);
  EXPECT_EQ(st.Reserved1566.trimmed(), "tail kept");
  // The written file does not become the one in use.
  EXPECT_EQ(s.sys.SysFilePath, dir.path() + "Tavri.sys ");
}

TEST_F(SysFileCommandsTest, UnitRules) {
  struct Case {
    // The unit already in the system header. Comparing it with the list choice `dist` tells
    // whether the unit is newly chosen.
    int16_t storedUnit;
    int dist;
    int coords;
    float expectedScale;
    float expectedFactor;
  };
  // The scale is the model's; only kilometres newly chosen with latitude/longitude make it 1.6.
  for (const Case& k : {Case{1, 0, 0, 3.5f, 0.625f}, Case{1, 0, 1, 1.6f, 0.625f}, Case{0, 1, 1, 3.5f, 1.0f},
                        Case{0, 0, 1, 3.5f, 0.5f}}) {
    s.sys.SysHeader.DistanceUnit = k.storedUnit;
    // Neither unit has the factor 0.5, so finding it afterwards shows that the factor was left
    // alone. That is the last case, where the stored and the chosen unit are both 0.
    s.sys.SysHeader.DistanceFactor = 0.5f;
    s.model.Header.MapScale = 3.5f;
    fields.indexes["cmbDist"] = k.dist;
    fields.indexes["cmbLatL"] = k.coords;
    const SysRecords r = SysRecordsFromFields(s, fields);
    // From unit 1 to 0, planar coordinates keep 3.5 and latitude/longitude gives 1.6. From 0 to 1
    // the scale stays 3.5 even with latitude/longitude, though the factor becomes 1.
    // ApplySysSettings is stricter and forces the scale whenever latitude/longitude is used with a
    // known unit.
    EXPECT_FLOAT_EQ(r.header.MapScale, k.expectedScale) << k.storedUnit << k.dist << k.coords;
    EXPECT_FLOAT_EQ(r.header.DistanceFactor, k.expectedFactor) << k.storedUnit << k.dist << k.coords;
  }
  // Both area checks store the opposite of the list choice, so each one is a change of unit.
  s.sys.SysHeader.AreaUnit = 1;
  fields.indexes["cmbSizM"] = 0;
  EXPECT_FLOAT_EQ(SysRecordsFromFields(s, fields).header.AreaFactor, 10.76391f);
  s.sys.SysHeader.AreaUnit = 0;
  fields.indexes["cmbSizM"] = 1;
  EXPECT_FLOAT_EQ(SysRecordsFromFields(s, fields).header.AreaFactor, 1.0f);
}

TEST_F(SysFileCommandsTest, OutOfRangeSchemeAndExtraCountSaveAsZero) {
  // Scheme 7 and count 11 both lie past the last value that is kept, and they are saved as 0
  // instead of being cut to the limit.
  fields.indexes["cmbLifestyles"] = 7;
  s.sys.SysHeader.ExtraColumnCount = 11;
  const SysRecords r = SysRecordsFromFields(s, fields);
  EXPECT_EQ(r.header.LifestyleScheme, 0);
  EXPECT_EQ(r.header.ExtraColumnCount, 0);
}

TEST_F(SysFileCommandsTest, ExtraColumnNamesComeFromTheModelOnlyWhenOneIsOpen) {
  s.sys.SysSettings.DefaultExtraColumnNames[1].set("sys name");
  s.model.ExtraSecColNames[1].set("model name");
  EXPECT_EQ(SysRecordsFromFields(s, fields).settings.DefaultExtraColumnNames[1].trimmed(), "sys name");
  // The flag alone switches the source; the names on both sides stay as they were.
  s.run.ModelLoaded = true;
  EXPECT_EQ(SysRecordsFromFields(s, fields).settings.DefaultExtraColumnNames[1].trimmed(), "model name");
}

TEST_F(SysFileCommandsTest, ReplaceRefusedWritesNothing) {
  dir.Write("old.sys", "old");
  // Yes is for the save question. No is for the replace question, which comes up because the
  // chosen file already exists.
  ui.Answer(Answer::Yes).Answer(Answer::No);
  ui.File(dir.File("old.sys"));
  SaveHeaderInfo(c, fields);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "File already exists.  Replace?");
  EXPECT_EQ(ui.boxes[1].title, "Caution");
  // The old content is still there, so the file is not opened for writing before the answer is
  // known.
  EXPECT_EQ(dir.Read("old.sys"), "old");
}

TEST_F(SysFileCommandsTest, NoAtTheQuestionAndCancelInTheDialogStopQuietly) {
  ui.Answer(Answer::No);
  SaveHeaderInfo(c, fields);
  EXPECT_TRUE(ui.fileDialogs.empty());
  ui.Answer(Answer::Yes);
  // An empty result is the dialog being cancelled.
  ui.File(std::nullopt);
  SaveHeaderInfo(c, fields);
  // One save question for each of the two calls. Neither the No nor the cancelled dialog brings a
  // further box.
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(SysFileCommandsTest, AbortFlagStopsBeforeTheQuestion) {
  // No answer is queued, because the command has to return before it asks anything.
  failCommit = true;
  SaveHeaderInfo(c, fields);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SysFileCommandsTest, FieldThatIsNoNumberWritesNothing) {
  const ModelHeader before = s.sys.SysHeader;
  fields.texts["txtMaxBar"] = "forty";
  // The extra OK closes the error box that follows the file dialog.
  Save("bad.sys", {Answer::OK});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].title, "Error");
  // Searching back from position 0 can match only at the start, so this tests the beginning of the
  // message and leaves the rest open.
  EXPECT_EQ(ui.boxes[1].text.rfind(" **Error in sub mnuFSysSave - Error # 13 was generated by ", 0), 0u)
      << ui.boxes[1].text;
  EXPECT_NE(ui.boxes[1].text.find("txtMaxBar"), std::string::npos);
  // One bad field must leave no partly filled file behind, and the header in use stays as it was.
  EXPECT_FALSE(FileExists(dir.File("bad.sys")));
  EXPECT_EQ(s.sys.SysHeader, before);
  // The error also takes the status window away.
  ASSERT_FALSE(ui.statuses.empty());
  EXPECT_EQ(ui.statuses.back(), "");
}

TEST_F(SysFileCommandsTest, UnwritableTargetGivesTheMessage) {
  // The number of boxes a failed write brings is left open, so OK answers whatever comes, and the
  // checks below look at the last box.
  ui.AnswerAllWith(Answer::OK);
  Save("no such folder/x.sys");
  ASSERT_GE(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes.back().title, "Error");
  ASSERT_FALSE(ui.statuses.empty());
  EXPECT_EQ(ui.statuses.back(), "");
}

TEST_F(SysFileCommandsTest, ProposesTheSystemFileInUseOnlyInTheProgramFolder) {
  // In the program folder the name is proposed with its own capitals and without the trailing
  // blank. For a file elsewhere, the fixed name "Tavri.Sys" is proposed.
  s.sys.SysFilePath = dir.path() + "TAVRI.SYS ";
  EXPECT_EQ(ProposedSysFileName(s), "TAVRI.SYS");
  s.sys.SysFilePath = "/elsewhere/Tavri.sys";
  EXPECT_EQ(ProposedSysFileName(s), "Tavri.Sys");
}

// Read Alternate .sys File.

TEST_F(SysFileCommandsTest, ReadAlternateCancelAndRefusedFilesChangeNothing) {
  // A copy of the whole system state, to compare with after each refused file.
  const SystemFile before = s.sys;
  ui.File(std::nullopt);
  ReadAltSysFile(c);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.fileDialogs[0].filter, "System Files (*.sys)|*.sys| All files (*.*)|*.*");
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, s.sys.SysFolder);

  // 4000 bytes is 144 fewer than the 4144 of a full system file, so the file is refused for its
  // length, with its name in the message.
  dir.Write("short.sys", std::string(4000, 'x'));
  ui.Answer(Answer::OK);
  ui.File(dir.File("short.sys"));
  ReadAltSysFile(c);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("short.sys"), std::string::npos);
  EXPECT_EQ(s.sys.SysFilePath, before.SysFilePath);
  EXPECT_EQ(s.sys.SysFolder, before.SysFolder);
  EXPECT_EQ(s.sys.SysHeader, before.SysHeader);

  ModelHeader bad = DefaultSysHeader();
  // This file has the right length, so the refusal rests on its content: a limit of 0 facilities
  // is not accepted.
  bad.MaxFacilities = 0;
  WriteSystemFile(dir.File("bad.sys"), bad, DefaultSysSettings());
  ui.Answer(Answer::OK);
  ui.File(dir.File("bad.sys"));
  ReadAltSysFile(c);
  // The count goes on from the box for the short file, so this is one new box.
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(s.sys.SysHeader, before.SysHeader);
}

TEST_F(SysFileCommandsTest, ReadAlternateRepairsAnOldSystemFile) {
  ModelHeader old = DefaultSysHeader();
  // The older tag is not a reason to refuse the file. Its values are repaired just as
  // ApplySysSettings repairs them, and no box appears.
  old.Tag.set("QXM VMZ LB : TAVRI 2007   ");
  old.RatingsKind = 3;
  old.Release = 2;
  old.VocabularySet = 2;
  SysSettings st = DefaultSysSettings();
  st.CorvellReportOption = 1;
  std::filesystem::create_directories(dir.path() + "alt");
  WriteSystemFile(dir.File("alt/old.sys"), old, st);
  ui.File(dir.File("alt/old.sys"));
  ReadAltSysFile(c);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.sys.SysHeader.RatingsKind, 1);
  EXPECT_EQ(s.sys.SysHeader.Release, 0);
  EXPECT_EQ(s.sys.SysHeader.VocabularySet, 1);
  EXPECT_EQ(s.sys.SysSettings.CorvellReportOption, 0);
  EXPECT_EQ(s.sys.SysFilePath, dir.File("alt/old.sys"));
  // The system folder moves along with the file, and the forecast path is built from the new
  // folder.
  EXPECT_EQ(s.sys.SysFolder, dir.path() + "alt/");
  EXPECT_EQ(s.sys.ForecastFilePath, dir.path() + "alt/fcst.txt");
}

TEST_F(SysFileCommandsTest, ReadAlternateWithAModelOpenShowsOnlyTheSystemOnlyFields) {
  s.run.ModelLoaded = true;
  s.model.Header.FieldYear = 1999;
  s.model.Header.RatingsScale = 5;
  s.model.Header.PriceWeight = 100;
  s.model.Header.Coordinates = 0;
  // Emptied first, so that whatever it holds afterwards was put there by the read.
  port.checked.clear();
  ModelHeader h = DefaultSysHeader();
  h.FieldYear = 2030;
  // The model's ratings scale, price-store weight and scale box stay as the model has them.
  h.RatingsScale = 10;
  h.PriceWeight = 85;
  h.Coordinates = kCoordinatesLatLong;
  SysSettings st = DefaultSysSettings();
  st.LowDraw = 2.5f;
  st.MarketShareCutoff = 4;
  st.IncludeAddresses = 1;
  st.DefaultFilePath.set("/alt/path/");
  WriteSystemFile(dir.File("alt.sys"), h, st);
  ui.File(dir.File("alt.sys"));
  ReadAltSysFile(c);
  EXPECT_EQ(port.Text("txtLowDraw"), "2.5");
  EXPECT_EQ(port.Text("txtMScut"), "4");
  EXPECT_EQ(port.listIndex["cmbInclAddr"], 1);
  EXPECT_EQ(Trim(port.Text("txtDefaultPath_0")), "/alt/path/");
  // The port gives "<unset>" for a control that was never written to, so the field year on screen
  // was left alone.
  EXPECT_EQ(port.Text("txtFldYr"), "<unset>");
  // The two headers part here: the model keeps its own year, while the system header takes the
  // file's 2030.
  EXPECT_EQ(s.model.Header.FieldYear, 1999);
  EXPECT_EQ(s.sys.SysHeader.FieldYear, 2030);
  EXPECT_EQ(s.model.Header.RatingsScale, 5);
  EXPECT_EQ(s.sys.SysHeader.RatingsScale, 10);
  EXPECT_TRUE(port.checked.empty());
  EXPECT_EQ(port.Text("txtPrcAdj"), "<unset>");
  // Looks for the key and not for its value, since setting the box to either state would already
  // be wrong with a model open.
  EXPECT_FALSE(port.enabled.contains(RecordingPort::Key(kMainWindow, "txtScale")));
}

TEST_F(SysFileCommandsTest, ReadAlternateWithoutAModelShowsTheHeaderAndExtraColumns) {
  ModelHeader h = DefaultSysHeader();
  h.FieldYear = 2030;
  // Two extra columns: the first two get their headings and the second is checked to be visible,
  // while the third must stay hidden.
  h.ExtraColumnCount = 2;
  SysSettings st = DefaultSysSettings();
  st.DefaultExtraColumnNames[1].set("Income");
  st.DefaultExtraColumnNames[2].set("Age");
  WriteSystemFile(dir.File("alt.sys"), h, st);
  ui.File(dir.File("alt.sys"));
  ReadAltSysFile(c);
  EXPECT_EQ(port.Text("txtFldYr"), "2030");
  // Without a model, the file's header also becomes the model's header.
  EXPECT_EQ(s.model.Header.FieldYear, 2030);
  const Sheet& g = grids.spsector1;
  EXPECT_EQ(Trim(g.DisplayText(kSecFirstExtraCol, 0)), "Income");
  EXPECT_EQ(Trim(g.DisplayText(kSecFirstExtraCol + 1, 0)), "Age");
  EXPECT_FALSE(g.ColHidden(kSecFirstExtraCol + 1));
  EXPECT_TRUE(g.ColHidden(kSecFirstExtraCol + 2));
  // The extra values keep their column's rule: an emptied value is refused, not read as 0.
  grids.spsector1.SetRowCount(1);
  EXPECT_TRUE(g.Format(kSecFirstExtraCol, 1).required);
  // The format must equal the one the column rules give, so showing the names must not replace it
  // with a plain one.
  EXPECT_EQ(g.Format(kSecFirstExtraCol, 1), *ColumnCellFormat(s, RecordGrid::Sector, kSecFirstExtraCol));
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST_F(SysFileCommandsTest, SavedHeaderInfoReadsBackAsTheAlternateFile) {
  fields.indexes["cmbLifestyles"] = 1;
  Save("round.sys");
  const SysFileRead saved = ReadSystemFile(dir.File("round.sys"));
  // Stops here if the file cannot be read, as the comparisons below would then mean nothing.
  ASSERT_TRUE(saved.ok());
  ui.File(dir.File("round.sys"));
  ReadAltSysFile(c);
  EXPECT_EQ(s.sys.SysFilePath, dir.File("round.sys"));
  // The settings match completely, so the repairs made while reading find nothing to change in a
  // file this program has just saved.
  EXPECT_EQ(s.sys.SysSettings, saved.SysSettings);
  EXPECT_EQ(s.sys.SysHeader.Location, saved.SysHeader.Location);
  EXPECT_EQ(s.sys.SysHeader.MaxSectors, 7000);
  EXPECT_EQ(port.Text("txtLocation"), fields.texts["txtLocation"]);
  EXPECT_EQ(port.Text("txtFldYr"), "2011");
  // Entry 4 was saved as month 3 and must come back as entry 4, so the shift by one is undone on
  // reading.
  EXPECT_EQ(port.listIndex["CmbFldMo"], 4);
  EXPECT_EQ(port.Text("txtMScut"), "1.5");
  EXPECT_EQ(port.listIndex["cmbLifestyles"], 1);
}

}  // namespace
}  // namespace tavri

#ifdef TAVRI_SAMPLE_MARKET_PATH
#include "mainwindow/open_model.h"
#include "mainwindow/sys_settings.h"

namespace tavri {
namespace {

// The Header Info and Project Info fields as the window shows them after opening a model; the
// system-only fields the model does not show keep what the start-up put there (`before`).
class PortFieldValues : public FieldValues {
 public:
  // Keeps references, so the port and `before` must outlive this object. Lookups happen at each
  // call and so see what the port was last given.
  PortFieldValues(const RecordingPort& port, const FieldValues& before) : port_(port), before_(before) {}
  std::string Text(std::string_view control) const override {
    auto it = port_.texts.find(RecordingPort::Key(kMainWindow, control));
    // A control the port never wrote to falls back to `before`. An empty text in the port still
    // counts as written.
    return it == port_.texts.end() ? before_.Text(control) : it->second;
  }
  int Index(std::string_view control) const override {
    // List positions are kept under the bare control name, while texts need a key that includes
    // the window.
    auto it = port_.listIndex.find(std::string(control));
    return it == port_.listIndex.end() ? before_.Index(control) : it->second;
  }

 private:
  const RecordingPort& port_;
  const FieldValues& before_;
};

TEST_F(SysFileCommandsTest, ShippedSampleMarketHeaderInfoRoundTripsThroughAnAlternateFile) {
  s.env.memoryLimit = uint64_t{512} << 20;
  ASSERT_TRUE(LoadModelFile(c, TAVRI_SAMPLE_MARKET_PATH, false));
  // The message is evaluated only when the check fails, and then there is a first box to read
  // from.
  ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
  // The fields the settings applier derives (lifestyle dimensions, price weight) as they stand
  // with this model, as the applier leaves them whenever it runs.
  (void)ApplySysSettings(s, grids);
  // Copied after the applier has run, so that it includes the derived fields and can be compared
  // as a whole later.
  const ModelHeader model = s.model.Header;
  const std::string sysPath = s.sys.SysFilePath;
  // `fields` supplies the controls that opening the model left unwritten.
  PortFieldValues shown(port, fields);

  ui.Answer(Answer::Yes);
  ui.File(dir.File("riverton.sys"));
  SaveHeaderInfo(c, shown);
  ASSERT_TRUE(ui.boxes.size() == 1) << ui.boxes.back().text;
  EXPECT_EQ(s.sys.SysFilePath, sysPath);
  const SysFileRead saved = ReadSystemFile(dir.File("riverton.sys"));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(ReadWholeFile(dir.File("riverton.sys")).size(), 4144u);
  // The model's settings are what the file now holds as defaults.
  EXPECT_EQ(saved.SysHeader.MaxFacilities, model.MaxFacilities);
  EXPECT_EQ(saved.SysHeader.MaxSectors, model.MaxSectors);
  EXPECT_EQ(saved.SysHeader.FieldMonth, model.FieldMonth);
  EXPECT_EQ(saved.SysHeader.FieldYear, model.FieldYear);
  EXPECT_EQ(saved.SysHeader.Coordinates, model.Coordinates);
  EXPECT_EQ(saved.SysHeader.MapScale, model.MapScale);
  EXPECT_EQ(saved.SysHeader.LifestyleScheme, model.LifestyleScheme);
  EXPECT_EQ(saved.SysHeader.Location, model.Location);
  EXPECT_EQ(saved.SysHeader.Client, model.Client);
  // A model is open, so the saved names are the model's and not those of the system settings.
  EXPECT_EQ(saved.SysSettings.DefaultExtraColumnNames, s.model.ExtraSecColNames);

  // Read back as the alternate system file, then saved again from the same fields: the same bytes.
  ui.File(dir.File("riverton.sys"));
  ReadAltSysFile(c);
  // Still the one box from the save, so reading the file back raised no message.
  ASSERT_EQ(ui.boxes.size(), 1u) << ui.boxes.back().text;
  EXPECT_EQ(s.sys.SysFilePath, dir.File("riverton.sys"));
  EXPECT_EQ(s.sys.SysHeader, saved.SysHeader);
  EXPECT_EQ(s.sys.SysSettings, saved.SysSettings);
  // The read replaced the system header, yet with a model open not a single field of the model's
  // header may change.
  EXPECT_EQ(s.model.Header, model);
  // One Yes is enough, because again.sys does not exist yet and no replace question follows.
  ui.Answer(Answer::Yes);
  ui.File(dir.File("again.sys"));
  SaveHeaderInfo(c, shown);
  ASSERT_EQ(ui.boxes.size(), 2u) << ui.boxes.back().text;
  // Comparing the bytes also covers reserved areas and padding, which the field checks above do
  // not look at.
  EXPECT_EQ(ReadWholeFile(dir.File("again.sys")), ReadWholeFile(dir.File("riverton.sys")));
}

}  // namespace
}  // namespace tavri
#endif
