/*
 * Starts the program against a temporary program folder, settings kept in memory and a port that
 * records each screen call, then checks the session, the grids and the recorded calls. A test
 * edits the fixture's header and settings, writes them out as Tavri.sys and only then calls
 * Startup, because the file is encoded from the values at that moment. When startup fails, the
 * tests expect a message, GetOut set and CloseWithoutQuit as the last call.
 */
#include "mainwindow/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/runtime_error.h"
#include "base/settings_store.h"
#include "grids/main_grids.h"
#include "mainwindow/setting_lists.h"
#include "model/system_file.h"
#include "recording_port.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

struct StartupFixture : ::testing::Test {
  TempDir program;
  Session s;
  ScriptedUi ui;
  MemorySettings store;
  RecordingPort port;
  MainGrids grids;
  ModelHeader header = DefaultSysHeader();
  SysSettings settings = DefaultSysSettings();

  // Startup looks for Tavri.sys in the program folder, so pointing that at the temporary folder
  // keeps a test away from an installed copy.
  StartupFixture() { s.env.programFolder = program.path(); }
  // Later changes to header or settings do not reach the file; a test that makes some has to call
  // this again.
  void WriteSystemFile() {
    std::vector<uint8_t> bytes = EncodeSystemFile(header, settings);
    // Building the string from a range keeps zero bytes in the encoded file, where a C string
    // would end at the first one.
    program.Write("Tavri.sys", std::string(bytes.begin(), bytes.end()));
  }
  size_t Index(const std::string& call) const {
    return static_cast<size_t>(std::find(port.calls.begin(), port.calls.end(), call) - port.calls.begin());
  }
};

TEST_F(StartupFixture, ReadyWithNoModel) {
  // An older version in the file, to show that startup raises it to 9 in the system header and in
  // the model's copy of it.
  header.FormatVersion = 8;
  header.SecondPopYears = 2;
  header.ThirdPopYears = 5;
  // The blanks around the path are there to be trimmed, and the missing slash at the end is there
  // to be added.
  settings.DefaultFilePath.set("  /data/markets  ");
  WriteSystemFile();
  // The count says two files but only the first has an entry. The count is taken as stored, so two
  // items are expected below.
  store.SaveSetting(kRecentApp, kRecentSection, "num", "2");
  store.SaveSetting(kRecentApp, kRecentSection, "file1", "/data/a.bal");

  ASSERT_TRUE(Startup(s, ui, store, port, grids));
  EXPECT_TRUE(ui.boxes.empty());

  const RunFlags& r = s.run;
  EXPECT_FALSE(r.GetOut);
  EXPECT_EQ(r.ModelKind, "Balance");
  EXPECT_TRUE(r.GridEventsOn);
  EXPECT_FALSE(r.ModelLoaded);
  // The flags are joined by or, so one that is still set fails the check.
  EXPECT_FALSE(s.calc.DistancesCalculated || s.calc.PullCalculated || s.calc.MarketCalculated);
  EXPECT_EQ(r.ModelPath, "");
  EXPECT_EQ(r.ModelBasePath, "");
  EXPECT_EQ(r.ReportCode, "");
  EXPECT_FALSE(r.CellErrorPending || r.BarriersMapEdited);
  EXPECT_EQ(r.DBaseFolder, "");
  EXPECT_EQ(r.ReDoType, 0);
  EXPECT_FALSE(r.ReDoActive);
  EXPECT_TRUE(r.ThematicLegendOn);
  EXPECT_EQ(r.Recent.RecentCount, 2);
  // The header holds years and the run flags hold months: 2 x 12 = 24 and 5 x 12 = 60.
  EXPECT_EQ(r.Pop2Months, 24);
  EXPECT_EQ(r.Pop3Months, 60);
  EXPECT_EQ(r.DistrictChainName, "");
  EXPECT_EQ(r.CommaFormat, 6);
  EXPECT_EQ(r.MonthNames.fullName[12], "December");
  EXPECT_EQ(r.LayerTable[0].Colour, (Rgb{255, 96, 96}));
  EXPECT_EQ(r.LayerTable[0].Width, 3);
  EXPECT_EQ(r.LayerTable[1].Colour, (Rgb{48, 117, 255}));
  EXPECT_EQ(r.LayerTable[5].Colour, (Rgb{96, 203, 255}));
  EXPECT_EQ(r.LayerTable[6].Colour, (Rgb{180, 180, 180}));
  EXPECT_EQ(r.LayerTable[6].Width, 5);
  EXPECT_EQ(r.MaxDistance, 100);

  EXPECT_EQ(s.sys.SysFilePath, program.File("Tavri.sys"));
  EXPECT_EQ(s.sys.SysHeader.FormatVersion, 9);
  EXPECT_EQ(s.model.Header, s.sys.SysHeader);
  EXPECT_EQ(s.sys.SysSettings.DefaultFilePath.trimmed(), "/data/markets/");
  // The arrays get their size from the limits in the system file, before any model is open.
  EXPECT_EQ(s.model.Facilities.size(), static_cast<size_t>(header.MaxFacilities));
  EXPECT_EQ(s.model.ForecastCount, 4);
  EXPECT_EQ(s.sys.ForecastFilePath, program.File("fcst.txt"));

  // These two calls fix an order: the window is maximized first, and pending events are processed
  // directly after it.
  EXPECT_EQ(port.calls.front(), "ShowMaximized");
  EXPECT_EQ(port.calls[1], "ProcessPendingEvents:none - info shown is from the Tavri.sys file");
  EXPECT_EQ(port.Text("lblhead_37"), "none - data shown is from the tavri.sys file");
  for (const char* w : {"Form1", "FrmDO", "FrmDCO", "FrmDG", "FrmDP", "FrmDMS", "frmFIBal", "frmFITac"})
    EXPECT_EQ(port.Text("", w), "Tavri Professional  ") << w;
  EXPECT_FALSE(port.visible["Form1.cmdReDo"]);
  EXPECT_TRUE(port.checked["OptRating_0"]);
  EXPECT_EQ(port.recent.Items, 2);
  EXPECT_EQ(port.recent.Paths[0], "/data/a.bal");

  // Setting lists, in the order of their table, before the header info chooses in them.
  std::vector<std::string> lists;
  // The prefix is 15 characters long, so substr(15) leaves the name of the control.
  for (const std::string& c : port.calls)
    if (c.starts_with("SetListEntries:")) lists.push_back(c.substr(15));
  std::vector<std::string> expected;
  for (const SettingList& l : kSettingLists) expected.emplace_back(l.control);
  EXPECT_EQ(lists, expected);
  EXPECT_EQ(port.lists["cmbPop3"].size(), 10u);
  EXPECT_EQ(port.listIndex["cmbPop2"], 2);
  EXPECT_EQ(port.listIndex["cmbPop3"], 5);
  EXPECT_EQ(port.Text("lblhead_33"), "9");

  EXPECT_EQ(port.Text("txtFacNum", "FrmDistrictSumRpt"), "");
  EXPECT_EQ(port.Text("txtSecGrp", "FrmDistrictSumRpt"), "");
  EXPECT_EQ(port.Text("txtFacGrp", "FrmDistrictSumRpt"), "");
  EXPECT_EQ(port.Text("txtYrDif", "FrmDistrictSumRpt"), "2");

  // Scheme 0: the lifestyle reports hidden, 120 weight columns headed A1..O8.
  EXPECT_FALSE(port.visible["Form1.mnuRptLifestyle"]);
  EXPECT_FALSE(port.visible["Form1.mnuGraphLifestyle_1"]);
  EXPECT_FALSE(port.visible["Form1.mnuGraphLifestyle_2"]);
  // The weight columns follow 54 fixed ones: 15 letters x 8 digits = 120, and 54 + 120 = 174, so
  // they run from 55 to 174.
  EXPECT_EQ(grids.spfacil1.ColCount(), 174);
  EXPECT_EQ(grids.spfacil1.DisplayText(55, 0), "A1");
  EXPECT_EQ(grids.spfacil1.DisplayText(174, 0), "O8");
  // A row is added so that cell formats can be read at row 1. Column 100 is a weight column and
  // column 24 a fixed one, hence the different limits.
  grids.spfacil1.SetRowCount(1);
  EXPECT_EQ(grids.spfacil1.Format(100, 1).max, 300);
  EXPECT_EQ(grids.spfacil1.Format(100, 1).min, 1);
  EXPECT_EQ(grids.spfacil1.Format(24, 1).max, 5);
}

TEST_F(StartupFixture, TwoDigitSchemeShowsTheLifestyleMenusAnd90Columns) {
  header.LifestyleScheme = 3;
  WriteSystemFile();
  ASSERT_TRUE(Startup(s, ui, store, port, grids));
  EXPECT_TRUE(port.visible["Form1.mnuRptLifestyle"]);
  // The same 54 fixed columns and 90 weights make 144. The last heading, 89, is 90 less 1.
  EXPECT_EQ(grids.spfacil1.ColCount(), 144);
  EXPECT_EQ(grids.spfacil1.DisplayText(144, 0), "89");
  EXPECT_EQ(s.model.Header.LifestyleDim1, 9);
}

TEST_F(StartupFixture, CancellingTheLocateDialogEndsWithoutTouchingTheStore) {
  store.SaveSetting(kRecentApp, kRecentSection, "num", "1");
  // No system file was written, so startup asks for it. The answers are OK to the first box, a
  // cancelled file dialog and OK to the exit message.
  ui.Answer(Answer::OK).File(std::nullopt).Answer(Answer::OK);
  EXPECT_FALSE(Startup(s, ui, store, port, grids));
  EXPECT_TRUE(s.run.GetOut);
  EXPECT_EQ(port.calls.back(), "CloseWithoutQuit");
  EXPECT_EQ(ui.boxes.back().text, " Unable to locate tavri.sys file.  Exiting program.");
  // The one entry is the count saved above, so nothing was written to the store on the way out.
  EXPECT_EQ(store.size(), 1u);
  // This is what the recording port gives for a control that was never written to.
  EXPECT_EQ(port.Text("lblhead_37"), "<unset>");
}

TEST_F(StartupFixture, ArraysTooLargeForTheMachineEndTheProgram) {
  // A matrix of facilities by sectors at these limits would have 32767 x 32767 = 1,073,676,289
  // cells, while the memory limit below is 64 x 1,048,576 = 67,108,864 bytes.
  header.MaxFacilities = 32767;
  header.MaxSectors = 32767;
  WriteSystemFile();
  s.env.memoryLimit = 64u << 20;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(Startup(s, ui, store, port, grids));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].text.starts_with(" load form error - Error # 7 was generated by "));
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_TRUE(s.run.GetOut);
  EXPECT_EQ(port.calls.back(), "CloseWithoutQuit");
}

TEST_F(StartupFixture, PopulationYearsNoFieldAcceptsCountAsTheListsShowThem) {
  struct Case {
    int16_t second, third, months2, months3;
  };
  // A pair that does not hold falls back as a whole to 1 and 3 years: -1 and 5 give 12 and 36
  // months, so even the usable 5 is dropped. 10 and 11 hold and give 120 and 132; 11 and 12 do
  // not, nor do 3 and 3, where the third is not later than the second.
  for (Case c : {Case{0, 3, 12, 36}, Case{3, 3, 12, 36}, Case{11, 12, 12, 36}, Case{10, 11, 120, 132},
                 Case{1, 2, 12, 24}, Case{-1, 5, 12, 36}}) {
    // Session, port and grids are new for each case, so no value of an earlier case can pass for a
    // result of this one.
    Session fresh;
    fresh.env.programFolder = program.path();
    header.SecondPopYears = c.second;
    header.ThirdPopYears = c.third;
    WriteSystemFile();
    RecordingPort p;
    MainGrids g;
    ASSERT_TRUE(Startup(fresh, ui, store, p, g));
    EXPECT_EQ(fresh.run.Pop2Months, c.months2) << c.second << "," << c.third;
    EXPECT_EQ(fresh.run.Pop3Months, c.months3) << c.second << "," << c.third;
  }
}

// A settings store that fails as the platform's store can.
class FailingStore : public MemorySettings {
 public:
  // Only reading fails; saving still works as in the base class.
  std::string GetSetting(const std::string&, const std::string&, const std::string&,
                         const std::string&) const override {
    throw RuntimeError(kErrPermission);
  }
};

// The system file is there, but the recent files are read from the settings first, so the error
// comes before the file's path is set.
TEST_F(StartupFixture, AnErrorBeforeTheSystemFileIsLookedForEndsTheProgram) {
  WriteSystemFile();
  FailingStore failing;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(Startup(s, ui, failing, port, grids));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " load form error - Error # 70 was generated by Tavri\rPermission denied");
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_TRUE(s.run.GetOut);
  EXPECT_EQ(port.calls.back(), "CloseWithoutQuit");
  EXPECT_EQ(s.sys.SysFilePath, "");
}

// Adding the usual slash to a blank folder would turn it into the root folder, so blank has to
// stay blank.
TEST_F(StartupFixture, ABlankDataFolderStaysBlank) {
  settings.DefaultFilePath.set("");
  WriteSystemFile();
  ASSERT_TRUE(Startup(s, ui, store, port, grids));
  EXPECT_EQ(s.sys.SysSettings.DefaultFilePath.trimmed(), "");
}

}  // namespace
}  // namespace tavri
