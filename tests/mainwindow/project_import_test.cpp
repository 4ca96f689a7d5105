/*
 * Checks the import of a project text file, from splitting it into items up to the menus, grids
 * and header the user then sees. PrjText builds a good file in memory, and a test spoils one part
 * of it. The text then goes either straight to ReadProjectFile, which returns a model, a marker
 * message or a refusal or throws a RuntimeError, or through OpenPrjFile with a file on disk and
 * answers queued for its dialogs. Those answers must be queued before the command runs, in the
 * order the boxes appear. The failure tests also check that the open model is left as it was.
 */
#include "mainwindow/project_import.h"

#include <gtest/gtest.h>

#include "base/codec.h"
#include "base/runtime_error.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"
#include "mainwindow/captions.h"
#include "mainwindow/open_model.h"
#include "model_command_fixture.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// A project file written item by item; every part can be replaced to make a bad one.
struct PrjText {
  // Item 6 of the file, after a to e. The blanks inside the quotes are there so that the tests can
  // see them trimmed.
  std::string location = "\"  Springfield \"";
  // Items 14 to 16. The gaps between neighbouring years become the population dates: 1993 - 1990 =
  // 3 is taken, while 1998 - 1993 = 5 is outside 1 to 4 and leaves the default in force.
  std::string years = "1990,1993,1998";
  // The 24th item, counted across line ends: 6 on the first line, 3 on the second, then 4 numbers,
  // 3 years and 7 numbers. It may itself be the [Model] marker, in which case Text() leaves out
  // beforeModel.
  std::string item24 = "\"x\"";
  // Items 25 and 26. The file counts months from 1 and the model from 0, so 3 is stored as 2.
  std::string monthYear = "3,2005";
  std::string beforeModel = "\"junk\",1\r\n";
  std::string model = "[Model]\r\n\"  BAL \",\" P-42 \",\"ignored\"\r\n";
  std::string countsMarker = "[Item Counts]";
  // The first three counts are stores, sectors and barriers, and the sixth is manual curves. They
  // have to agree with the record lists below, so a test that empties a list changes its count
  // too.
  std::string counts = "2,2,1,0,0,1,0,0";
  std::string storesMarker = "[Stores]";
  // Counted from 0, the items the tests use are the key at 0, latitude and longitude at 3 and 4,
  // sales area at 5, observed volume at 7, curve, draw and image at 9 to 11, and the name at 18.
  std::vector<std::string> stores = {
      "12.5,0,0,40.1,-80.2,25000,0,100000,0,1.5,80,90,0,0,0,0,0,0,\"Store Number One Long\"",
      "13,0,0,40.3,-80.4,30000,0,150000,0,2,75,110,0,0,0,0,0,0,Second"};
  std::string sectorsMarker = "[Sectors]";
  // Counted from 0: the key at 0, base population at 3, PCE at 4, Float % at 5, second and third
  // populations at 9 and 10, latitude and longitude at 12 and 13.
  std::vector<std::string> sectors = {"1,0,0,1200,9000.5,4.5,0,0,0,1300,1400,0,40.0,-80.0,0,0,0,0,0,0,0,0,0,\"a\"",
                                      "2.25,0,0,800,8000,0,0,0,0,900,950,0,40.5,-80.5,0,0,0,0,0,0,0,0,0,b"};
  std::string barriersMarker = "[Barriers]";
  std::vector<std::string> barriers = {"7,1,2,3,4,0,0"};
  // Barrier number, slot of the point within that barrier, then its X and Y. These lines carry no
  // marker of their own and follow the barrier records directly.
  std::vector<std::string> crosspoints = {"1,3,5.5,6.5"};
  std::string curves = "\"stuff\"\r\n[Manual Curves]\r\n12,2,1.75\r\n";

  std::string Text() const {
    std::string t = "a,b,c,d,e," + location + "\r\ng,h,i\r\n1,2,3,4," + years + ",1,2,3,4,5,6,7," + item24 + "," +
                    monthYear + "\r\n";
    if (item24 != "[Model]") t += beforeModel;
    t += model + countsMarker + "\r\n" + counts + "\r\n" + storesMarker + "\r\n";
    for (const auto& r : stores) t += r + "\r\n";
    t += sectorsMarker + "\r\n";
    for (const auto& r : sectors) t += r + "\r\n";
    t += barriersMarker + "\r\n";
    for (const auto& r : barriers) t += r + "\r\n";
    for (const auto& r : crosspoints) t += r + "\r\n";
    return t + curves;
  }
};

// StartEmpty gives each test a session without a model. Read stops at the returned result, so it
// suits checks of the parsing; Import runs the whole command and so also needs answers for the
// boxes it brings up.
struct ProjectImportTest : ModelCommandFixture {
  void SetUp() override {
    StartEmpty();
    s.env.memoryLimit = uint64_t{256} << 20;
  }
  PrjReadResult Read(const PrjText& p) { return ReadProjectFile(s, p.Text()); }
  // The run-time error a bad file raises.
  std::string ErrorOf(const PrjText& p) {
    try {
      // A missing marker does not throw: it comes back in markerMessage, and this helper then
      // answers "none". An exception of another type is not caught and fails the test.
      Read(p);
    } catch (const RuntimeError& e) {
      return std::to_string(e.number()) + " " + e.description();
    }
    return "none";
  }
  // Population years 2 and 3 after the field date, which the header display accepts.
  void Import(PrjText p) {
    // Replaces whatever years the caller set, which is why the test of the population years writes
    // its own file. The gaps 2 and 3 are both within 1 to 4 and in rising order, so the result
    // does not hang on the system file's defaults.
    p.years = "1990,1992,1995";
    dir.Write("m.prj", p.Text());
    ui.File(dir.File("m.prj"));
    OpenPrjFile(c);
  }
};

TEST(PrjItemReader, SeparatorsQuotesAndBlanks) {
  // Seven items come out: text after a closing quote is dropped, blanks before an item are
  // skipped, and \r\n, \n and \r each end an item. After f the comma ends an empty sixth item and
  // the last \r\n an empty seventh, so the eighth call has nothing left and throws.
  PrjItemReader r("a, \"b,c\" junk,  d\r\n\"e\"\nf\r,\r\n");
  std::vector<std::string> items;
  for (int i = 0; i < 7; ++i) items.push_back(r.Next());
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b,c", "d", "e", "f", "", ""}));
  EXPECT_EQ(r.ItemNumber(), 7);
  EXPECT_THROW(r.Next(), RuntimeError);
}

TEST_F(ProjectImportTest, ReadsTheRecords) {
  // What the file leaves out starts from the system file's defaults.
  s.sys.SysHeader.SecondPopYears = 1;
  // The two defaults show both outcomes: the file's gap of 3 replaces the 1 set above, while its
  // gap of 5 is not taken and this 4 remains.
  s.sys.SysHeader.ThirdPopYears = 4;
  const PrjReadResult r = Read(PrjText{});
  ASSERT_TRUE(r.model) << r.markerMessage;
  EXPECT_EQ(r.modelKind, "Balance");
  const Model& m = r.model->model;
  const ModelHeader& h = m.Header;
  EXPECT_EQ(h.Location.trimmed(), "Springfield");
  EXPECT_EQ(h.ProjectNumber.trimmed(), "P-42");
  EXPECT_EQ(h.SecondPopYears, 3);
  EXPECT_EQ(h.ThirdPopYears, 4);  // 1998 - 1993 is out of range: the system file's
  EXPECT_EQ(h.FieldMonth, 2);
  EXPECT_EQ(h.FieldYear, 2005);
  EXPECT_EQ(h.LifestyleScheme, 0);
  EXPECT_EQ(h.FacilityCount, 2);
  EXPECT_EQ(h.SectorCount, 2);
  EXPECT_EQ(h.BarrierCount, 1);
  EXPECT_EQ(h.CurveOverrideCount, 1);
  EXPECT_EQ(h.SurveyCount, 0);
  EXPECT_EQ(h.MaxFacilities, s.sys.SysHeader.MaxFacilities);

  const FacilityRec& f1 = m.Facilities[1];
  // Map keys are held in hundredths as whole numbers: 12.5 in the file becomes 1250, and the
  // sector key 2.25 becomes 225.
  EXPECT_EQ(f1.MapKey, 1250);
  EXPECT_FLOAT_EQ(f1.Y, 40.1f);
  EXPECT_FLOAT_EQ(f1.X, -80.2f);
  EXPECT_EQ(f1.SalesArea, 25000);
  // The record gives 25000 once, and both the sales area and the total area take it.
  EXPECT_EQ(f1.TotalArea, 25000);
  EXPECT_FLOAT_EQ(f1.ObservedVolume, 100000);
  EXPECT_FLOAT_EQ(f1.Curve, 1.5f);
  EXPECT_FLOAT_EQ(f1.DrawPct, 80);
  EXPECT_FLOAT_EQ(f1.Image, 90);
  EXPECT_EQ(f1.Name.str(), "Store Number One");  // 16 characters kept
  EXPECT_EQ(m.Facilities[2].Name.trimmed(), "Second");
  EXPECT_EQ(m.LifestyleWeights(1, 1, 1), 100);

  const SectorRec& s1 = m.Sectors[1];
  EXPECT_EQ(s1.MapKey, 100);
  EXPECT_EQ(m.Sectors[2].MapKey, 225);
  EXPECT_EQ(s1.BasePop, 1200);
  // The one base population in the record, 1200, also becomes the current population.
  EXPECT_EQ(s1.CurrentPop, 1200);
  EXPECT_FLOAT_EQ(s1.Pce, 9000.5f);
  EXPECT_FLOAT_EQ(s1.FloatPct, 4.5f);
  EXPECT_EQ(s1.SecondPop, 1300);
  EXPECT_EQ(s1.ThirdPop, 1400);
  EXPECT_FLOAT_EQ(s1.Y, 40.0f);
  EXPECT_FLOAT_EQ(s1.X, -80.0f);
  EXPECT_EQ(s1.LifestyleCode.str(), m.Lifestyle.DefaultSegmentCode);

  const BarrierRec& b = m.Barriers[1];
  EXPECT_EQ(b.BarrierKey, 700);
  EXPECT_FLOAT_EQ(b.X1, 1);
  EXPECT_FLOAT_EQ(b.Y2, 4);
  EXPECT_FLOAT_EQ(b.CrossX[3], 5.5f);
  EXPECT_FLOAT_EQ(b.CrossY[3], 6.5f);
  // The file gives a single point, but in slot 3, and the count follows the slot rather than the
  // number of points read.
  EXPECT_EQ(b.CrossCount, 3);

  // The curve names facility 12, key 1200, while the stores are 1250 and 1300. The read keeps the
  // override without asking for a store of that key.
  EXPECT_EQ(m.CurveOverrides[1].FacilityKey, 1200);
  EXPECT_EQ(m.CurveOverrides[1].SectorKey, 200);
  EXPECT_FLOAT_EQ(m.CurveOverrides[1].Value, 1.75f);
}

TEST_F(ProjectImportTest, EdgeCases) {
  PrjText p;
  // With the marker as item 24, the month and year still follow it as items 25 and 26, and the
  // model kind is the next item after them. The model text therefore has no second marker.
  p.item24 = "[Model]";
  p.monthYear = "1,2001";
  p.model = "\"bal\",\"x\",\"y\"\r\n";
  ASSERT_TRUE(Read(p).model);
  EXPECT_EQ(Read(p).modelKind, "Tactics");
  EXPECT_EQ(Read(p).model->model.Header.FieldMonth, 0);

  // Only BAL in capitals, once trimmed, has given Balance above. The full word, an empty text and
  // small letters fall to Tactics without an error.
  for (const char* kind : {"\"BALANCE\"", "\"\"", "bal"}) {
    PrjText k;
    k.model = std::string("[Model]\r\n") + kind + ",\"x\",\"y\"\r\n";
    EXPECT_EQ(Read(k).modelKind, "Tactics") << kind;
  }

  // No curves, and the file may end after the crosspoints.
  PrjText noCurves;
  // All counts are zero and the text stops right after the [Barriers] line, so reading on for
  // crosspoints or for the [Manual Curves] marker must accept the end of the file.
  noCurves.counts = "0,0,0,0,0,0,0,0";
  noCurves.stores.clear();
  noCurves.sectors.clear();
  noCurves.barriers.clear();
  noCurves.crosspoints.clear();
  noCurves.curves.clear();
  const PrjReadResult r = Read(noCurves);
  ASSERT_TRUE(r.model);
  EXPECT_EQ(r.model->model.Header.FacilityCount, 0);
}

TEST_F(ProjectImportTest, MissingMarkers) {
  struct Case {
    // A pointer to a member of PrjText, so that one loop can spoil a different marker in each
    // case.
    std::string PrjText::*marker;
    std::string message;
  };
  for (const Case& k : {Case{&PrjText::countsMarker, "Error reading text.  Expected Items Counts - read [Counts]"},
                        Case{&PrjText::storesMarker, "Error reading text.  Expected Stores - read [Counts]"},
                        Case{&PrjText::sectorsMarker, "Error reading text.  Expected Sectors - read [Counts]"},
                        Case{&PrjText::barriersMarker, "Error reading text.  Expected Barriers - read [Counts]"}}) {
    // A fresh good file for each case: the marker under test is the only one wrong, and the
    // message must name that section.
    PrjText p;
    p.*k.marker = "[Counts]";
    const PrjReadResult r = Read(p);
    EXPECT_FALSE(r.model);
    EXPECT_EQ(r.markerMessage, k.message);
  }
  PrjText trimmed;
  // Blanks around a marker are accepted, but its letters must match in case, as the next check
  // shows.
  trimmed.storesMarker = "  [Stores]  ";
  EXPECT_TRUE(Read(trimmed).model);
  PrjText lower;
  lower.storesMarker = "[stores]";
  EXPECT_FALSE(Read(lower).model);
}

TEST_F(ProjectImportTest, BadItemsRaiseNamedErrors) {
  // Each case spoils a fresh PrjText and gives the expected error number with a blank after it.
  // The blank matters: without it, "6" would also match the start of error 62.
  struct Case {
    std::function<void(PrjText&)> spoil;
    std::string start;  // the error number and the start of the description
  };
  // The numbers are Visual Basic's: 62 reading past the end, 13 type mismatch, 6 overflow, 9
  // subscript out of range, 5 invalid argument. In the third case substr(8) keeps the last two
  // zeros of 1200, so the population read is 4000000. In the fourth, key 30000000 in hundredths is
  // 3,000,000,000, beyond a 32-bit integer. Crosspoint "2,3" names a second barrier where there is
  // one.
  const std::vector<Case> cases = {
      {[](PrjText& p) { p.curves = "[Manual Curves]\r\n12,2"; }, "62 "},
      {[](PrjText& p) { p.stores[0].replace(0, 4, "abc"); }, "13 "},
      {[](PrjText& p) { p.sectors[0] = "1,0,0,40000" + p.sectors[0].substr(8); }, "6 "},
      {[](PrjText& p) { p.stores[0].replace(0, 4, "30000000"); }, "6 "},
      {[](PrjText& p) { p.counts = "2,2,1,0,0,9999,0,0"; }, "9 "},
      {[](PrjText& p) { p.counts = "-1,2,1,0,0,1,0,0"; }, "9 "},
      {[](PrjText& p) { p.crosspoints[0] = "1,11,5.5,6.5"; }, "9 "},
      {[](PrjText& p) { p.crosspoints[0] = "2,3,5.5,6.5"; }, "9 "},
      {[](PrjText& p) { p.monthYear = "0,2005"; }, "5 "},
      {[](PrjText& p) { p.monthYear = "13,2005"; }, "5 "},
      {[](PrjText& p) { p.monthYear = ",2005"; }, "5 "},
  };
  for (const Case& k : cases) {
    PrjText p;
    k.spoil(p);
    const std::string error = ErrorOf(p);
    // rfind with position 0 looks only at the start of the text, so this is a "starts with" test.
    // When no error was raised the text is "none", which fails here.
    EXPECT_EQ(error.rfind(k.start, 0), 0u) << error;
    EXPECT_NE(error.find("item "), std::string::npos) << error;
  }
}

TEST_F(ProjectImportTest, ImportReplacesTheModelAndMarksItUnsaved) {
  // Loaded state with a path and a leftover survey count, so that the checks below can tell a
  // replaced model from one merely added to.
  s.run.ModelLoaded = true;
  s.run.ModelPath = "/old/model.bal";
  s.run.ModelBasePath = "/old/model";
  s.model.Header.SurveyCount = 2;  // leftovers of the previous model must not mix in
  ui.Answer(Answer::No);           // the save offer
  Import(PrjText{});
  EXPECT_EQ(commits, 1);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].filter, "All Files (*.*)|*.*| Prj files (*.prj)|*.prj");
  // Filter numbers count from 1, so 2 is the Prj entry of the filter text above.
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
  EXPECT_TRUE(s.run.ModelLoaded);
  // The import has no model file behind it, so the path is emptied. Save is then disabled while
  // Save As stays open to the user, and the header says the model has not been saved.
  EXPECT_EQ(s.run.ModelPath, "");
  EXPECT_EQ(s.run.ModelBasePath, "");
  EXPECT_EQ(s.model.Header.FacilityCount, 2);
  EXPECT_EQ(s.model.Header.SurveyCount, 0);
  EXPECT_EQ(s.run.ModelKind, "Balance");
  EXPECT_FALSE(Enabled("mnuFSavMod"));
  EXPECT_TRUE(Enabled("mnuFsaveas"));
  EXPECT_TRUE(Enabled("mnuCalc"));
  EXPECT_TRUE(Enabled("mnuFImpCor"));
  EXPECT_EQ(port.Text("lblhead_37"), "none - the new model has not been saved");
  EXPECT_EQ(s.fileMenu.FormCaption, FormCaption(""));
  EXPECT_EQ(s.model.FacilitySize[1], 25000.0f);
  EXPECT_EQ(grids.spfacil1.RowCount(), 2);
  EXPECT_TRUE(s.run.GridEventsOn);
}

// What the file does not give starts from the system file's defaults, as a new model's does:
// nothing of the open model's header, nor its report dialogs' choices, comes into the import.
TEST_F(ProjectImportTest, TheImportStartsFromTheSystemFileNotTheModelItReplaces) {
  // The header is filled with values meant to differ from the system file's, so that one carried
  // over would show. Its population dates, 4 and 2, are not even in rising order.
  ui.File(WriteModel("open.p1", [](Session& w) {
    ModelHeader& h = w.model.Header;
    h.Analyst.set("Pat Analyst");
    h.Client.set("Riverton Foods");
    h.CensusYear = 2000;
    h.RegionPce = 41.76f;
    h.InflationPct = 2.5f;
    h.DefaultRadius = 3.3f;
    h.LowVolume = 5000;
    h.MaxBarriers = 77;
    h.MonthsToMarket = 36;
    h.SecondPopYears = 4;
    h.ThirdPopYears = 2;
  }));
  ui.AnswerAllWith(Answer::OK);
  OpenModelFile(c);
  ui.TakeTexts();
  // Set after the model was opened, so it is the import, not the opening, that has to clear these
  // choices.
  port.SetText("FrmDistrictSumRpt", "txtFacGrp", "FG2");
  s.run.DistrictChainName = "Harvest Table";
  s.theme.ThemeFacIndex = 3;
  s.theme.ThemeRadius = 3.3f;
  s.reports.NbhdFacilityText = "FG2";

  ui.Answer(Answer::No);
  Import(PrjText{});
  ASSERT_EQ(s.model.Header.FacilityCount, 2);
  const ModelHeader& h = s.model.Header;
  const ModelHeader& sys = s.sys.SysHeader;
  EXPECT_EQ(h.Analyst, sys.Analyst);
  EXPECT_EQ(h.Client, sys.Client);
  EXPECT_EQ(h.CensusYear, sys.CensusYear);
  EXPECT_EQ(h.RegionPce, sys.RegionPce);
  EXPECT_EQ(h.InflationPct, sys.InflationPct);
  EXPECT_EQ(h.DefaultRadius, sys.DefaultRadius);
  EXPECT_EQ(h.LowVolume, sys.LowVolume);
  EXPECT_EQ(h.MaxBarriers, sys.MaxBarriers);
  EXPECT_EQ(h.MonthsToMarket, sys.MonthsToMarket);
  // The population dates of the file are taken as they are: no question about the last model's.
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you wish to save data first?"});
  EXPECT_EQ(port.Text("txtFacGrp", "FrmDistrictSumRpt"), "");
  EXPECT_EQ(s.run.DistrictChainName, "");
  EXPECT_EQ(s.theme.ThemeFacIndex, 0);
  EXPECT_EQ(s.theme.ThemeRadius, 0);
  EXPECT_EQ(s.reports.NbhdFacilityText, "");
}

// A spreadsheet quotes the numbers it writes with thousands separators; they are read as the other
// text imports read them, and a comma out of place is still no number.
TEST_F(ProjectImportTest, ANumberWithThousandsSeparatorsIsRead) {
  PrjText p;
  // The quotes keep each number one item, since a bare comma would split it. The groups of three
  // in "30,000" and "150,000.5" make them numbers, while "30,00" further down has a group of two
  // and raises error 13.
  p.stores[1] = "13,0,0,40.3,-80.4,\"30,000\",0,\"150,000.5\",0,2,75,110,0,0,0,0,0,0,Second";
  const PrjReadResult r = Read(p);
  ASSERT_TRUE(r.model) << r.markerMessage;
  const FacilityRec& f2 = r.model->model.Facilities[2];
  EXPECT_EQ(f2.SalesArea, 30000);
  EXPECT_FLOAT_EQ(f2.ObservedVolume, 150000.5f);
  p.stores[1] = "13,0,0,40.3,-80.4,\"30,00\",0,150000,0,2,75,110,0,0,0,0,0,0,Second";
  EXPECT_NE(ErrorOf(p).find("13 Type mismatch: item "), std::string::npos) << ErrorOf(p);
}

// The file's letters are the model's whether the file was saved as Windows-1252 or as UTF-8 (a
// byte order mark or none); a letter the model's texts cannot hold is kept as "?" and said.
TEST_F(ProjectImportTest, TextsReadAsTheFileWasSaved) {
  // A hex escape takes in all the hex digits that follow it, so a plain d after \xbc would become
  // part of it. Writing the letter as \x64 ends the first escape; \x61 below does the same for an
  // a.
  const std::string sud = "Riverton S\xc3\xbc\x64";
  const std::string cafe = "Caf\xc3\xa9 M\xc3\xbcller";
  struct Case {
    const char* name;
    std::string location, store;            // as the file holds them
    std::string shownLocation, shownStore;  // as the model keeps them
    std::string said;                       // the letters the model cannot hold
  };
  const std::vector<Case> cases = {
      {"Windows-1252", "\"Riverton S\xfc\x64\"", "\"Caf\xe9 M\xfcller\"", sud, cafe, ""},
      {"UTF-8", "\"" + sud + "\"", "\"" + cafe + "\"", sud, cafe, ""},
      {"UTF-8 with a letter beyond Windows-1252", "\"Riverton\"", "\"\xc5\x81\x61sk\"", "Riverton", "?ask", "\xc5\x81"},
  };
  for (const Case& k : cases) {
    // Each text is tried with and without the mark. The Windows-1252 bytes are not valid UTF-8,
    // yet they must give the same letters even behind a mark that announces UTF-8.
    for (const std::string bom : {"", "\xef\xbb\xbf"}) {
      SCOPED_TRACE(std::string(k.name) + (bom.empty() ? "" : " after a byte order mark"));
      PrjText p;
      p.location = k.location;
      const std::string line = "13,0,0,40.3,-80.4,30000,0,150000,0,2,75,110,0,0,0,0,0,0,";
      p.stores[1] = line + k.store;
      p.years = "1990,1992,1995";
      dir.Write("m.prj", bom + p.Text());
      ui.File(dir.File("m.prj"));
      // Boxes pile up over the passes, so they are cleared here; otherwise the warning of one pass
      // would be counted in the next.
      ui.boxes.clear();
      ui.AnswerAllWith(Answer::OK);
      OpenPrjFile(c);
      EXPECT_EQ(s.model.Header.Location.trimmed(), k.shownLocation);
      EXPECT_EQ(s.model.Facilities[2].Name.trimmed(), k.shownStore);
      EXPECT_EQ(TrimRight(grids.spfacil1.DisplayText(kFacNameCol, 2)), k.shownStore);
      std::vector<std::string> said;
      // Other boxes, such as the save offer once a model is loaded, may come up too. Only the
      // texts about the character set are compared.
      for (const auto& box : ui.boxes)
        if (box.text.find("Windows-1252") != std::string::npos) said.push_back(box.text);
      if (k.said.empty()) {
        EXPECT_TRUE(said.empty());
        continue;
      }
      EXPECT_EQ(said, std::vector<std::string>{"The model keeps its texts in Windows-1252, which has no place for "
                                               "some letters: each is stored as \"?\".\n" +
                                               dir.File("m.prj") + ", line 11: \"" + p.stores[1] +
                                               "\" is stored as \"" + line + "\"?ask\"\" (no \"" + k.said + "\")."});
    }
  }
}

TEST_F(ProjectImportTest, BadFileLeavesTheModelAlone) {
  s.run.ModelLoaded = true;
  s.run.ModelPath = "/old/model.bal";
  s.model.Header.Location.set("Old town");
  // No goes to the save offer and OK to the error box, so the error is the second box, boxes[1].
  ui.Answer(Answer::No).Answer(Answer::OK);
  // Two items only, so the reader runs off the end long before the first marker, which is error
  // 62.
  dir.Write("bad.prj", "a,b\r\n");
  ui.File(dir.File("bad.prj"));
  OpenPrjFile(c);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].title, "Error");
  EXPECT_EQ(ui.boxes[1].text.rfind(" Error from sub mnuFOpenPrjFile - Error # 62 was generated by ", 0), 0u)
      << ui.boxes[1].text;
  EXPECT_EQ(s.run.ModelPath, "/old/model.bal");
  EXPECT_EQ(s.model.Header.Location.trimmed(), "Old town");

  // A field month outside 1 to 12 is named in the run-time error form.
  const ModelHeader header = s.model.Header;
  ui.Answer(Answer::No).Answer(Answer::OK);
  PrjText month;
  month.monthYear = "13,2005";
  Import(month);
  EXPECT_EQ(ui.boxes.back().title, "Error");
  EXPECT_EQ(ui.boxes.back().text.rfind(" Error from sub mnuFOpenPrjFile - Error # 5 was generated by ", 0), 0u)
      << ui.boxes.back().text;
  EXPECT_NE(ui.boxes.back().text.find("the field month"), std::string::npos) << ui.boxes.back().text;
  EXPECT_EQ(s.model.Header, header);

  ui.Answer(Answer::No).Answer(Answer::OK);
  PrjText missing;
  // A wrong marker is reported by its plain message, not in the run-time error form of the cases
  // above.
  missing.storesMarker = "Stores";
  Import(missing);
  EXPECT_EQ(ui.boxes.back().text, "Error reading text.  Expected Stores - read Stores");
  EXPECT_EQ(s.model.Header.Location.trimmed(), "Old town");

  // Saved as UTF-16 by a Windows editor: named as such, where it was an end of file.
  ui.Answer(Answer::No).Answer(Answer::OK);
  // The length 6 is needed because the text holds zero bytes. Built from the literal alone, the
  // string would stop at the first of them, after three bytes.
  dir.Write("unicode.prj", std::string("\xFF\xFE[\0M\0", 6));
  ui.File(dir.File("unicode.prj"));
  OpenPrjFile(c);
  EXPECT_EQ(ui.boxes.back().text,
            " Error from sub mnuFOpenPrjFile - Error # 321 was generated by Tavri\rInvalid file "
            "format: " +
                dir.File("unicode.prj") + " is saved as UTF-16 (Unicode) text; save it as UTF-8 or ANSI text");
  EXPECT_EQ(s.model.Header.Location.trimmed(), "Old town");
}

// The item of a comma-separated line replaced.
constexpr const char* kTactics = "[Model]\r\n\"TAC\",\" P-42 \",\"ignored\"\r\n";

// Items count from 0: item 1 of "a,b,c" replaced by x gives "a,x,c". The split is at every comma,
// quoted or not, and the index is not checked, so the line must have that many items and no quoted
// comma before the one replaced.
std::string WithItem(const std::string& line, size_t item, const std::string& value) {
  std::vector<std::string> items;
  size_t from = 0;
  for (size_t at = line.find(','); at != std::string::npos; at = line.find(',', from)) {
    items.push_back(line.substr(from, at - from));
    from = at + 1;
  }
  items.push_back(line.substr(from));
  items[item] = value;
  std::string out;
  for (size_t k = 0; k < items.size(); ++k) out += (k ? "," : "") + items[k];
  return out;
}

// A value its column refuses is refused as the MapLink import refuses it: the file, the record, the
// value and the column's words, and the open model stays as it was.
// A manual curve is judged as the curve override grid judges it, after the stores and sectors.
TEST_F(ProjectImportTest, AManualCurveItsColumnRefusesLeavesTheModelAlone) {
  s.run.Vocabulary = MakeVocabularyWords(1);
  for (const char* value : {"500", "0", "-2"}) {
    SCOPED_TRACE(value);
    s.run.ModelLoaded = true;
    // The flags start as true so that a reset by the refused import could show up as a difference;
    // starting from false, it could not.
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
    const SessionSnapshot before = SessionSnapshot::Take(s);
    PrjText p;
    p.curves = std::string("\"stuff\"\r\n[Manual Curves]\r\n12,2,") + value + "\r\n";
    ui.Answer(Answer::No).Answer(Answer::OK);
    Import(p);
    EXPECT_EQ(ui.boxes.back().text,
              dir.File("m.prj") + ", manual curve 1: \"" + value +
                  "\": Curve Override is out of range (1 to 99.99).  The project file has not been opened.");
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  }
}

TEST_F(ProjectImportTest, AValueItsColumnRefusesLeavesTheModelAlone) {
  // Record and item count from 0, but the messages number the records from 1: record 1 is "store
  // 2". A null model keeps the Balance kind, and kTactics is given where the rule holds in that
  // mode only.
  const struct {
    bool store;
    size_t record;
    size_t item;
    const char* value;
    const char* said;
    const char* model = nullptr;
  } cases[] = {
      {true, 0, 10, "500", "store 1: \"500\": draw is out of range (1 to 99)."},
      {true, 1, 9, "0", "store 2: \"0\": curve is out of range (1 to 99.99)."},
      {true, 0, 11, "1001", "store 1: \"1001\": image is out of range (0 to 1000)."},
      {false, 1, 4, "-3", "sector 2: \"-3\": PCE is out of range (0 to 9,999.99)."},
      {false, 0, 5, "150", "sector 1: \"150\": Float % is out of range (0 to 100)."},
      {true, 1, 3, "0", "store 2: \"0\": zero latitude is not allowed - please change."},
      // Judged as the file gives it, not as its nearest single (99 for 99.000001).
      {true, 0, 10, "99.000001", "store 1: \"99.000001\": draw is out of range (1 to 99)."},
      {true, 0, 11, "0", "store 1: \"0\": zero image is not allowed in tactics - please change.", kTactics},
      {false, 0, 4, "0", "sector 1: \"0\": PCE cannot be zero."},
      {false, 1, 3, "-1", "sector 2: \"-1\": 3/05 Pop is out of range (0 to 32,767)."},
  };
  s.run.Vocabulary = MakeVocabularyWords(1);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.said);
    s.run.ModelLoaded = true;
    s.model.Header.Location.set("Old town");
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
    const ModelHeader header = s.model.Header;
    const SessionSnapshot before = SessionSnapshot::Take(s);
    PrjText p;
    if (k.model) p.model = k.model;
    // A reference into p, so the assignment below changes the file that Import writes.
    std::string& line = (k.store ? p.stores : p.sectors)[k.record];
    line = WithItem(line, k.item, k.value);
    ui.Answer(Answer::No).Answer(Answer::OK);
    Import(p);
    EXPECT_EQ(ui.boxes.back().text, dir.File("m.prj") + ", " + k.said + "  The project file has not been opened.");
    EXPECT_EQ(s.model.Header, header);
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
    // The session starts with an empty grid, so any row here would mean that part of the refused
    // file had been shown.
    EXPECT_EQ(grids.spfacil1.RowCount(), 0);
  }
}

// A value its column takes is the read model's as the writer sets the same value into the model
// read without it.
TEST_F(ProjectImportTest, AValueItsColumnTakesIsTheModelsAsTheWriterSetsIt) {
  // The col of each case must be the grid column of the same value that item picks in the text,
  // because the two are set by different routes and then compared. The nearest single to 9999.99
  // is about 9999.9902, so a check made after the conversion would refuse a value the column
  // allows.
  const struct {
    bool store;
    size_t record;
    size_t item;
    int col;
    const char* value;
    const char* model = nullptr;
  } cases[] = {
      {true, 0, 10, kFacDrawCol, "1"},
      {true, 1, 10, kFacDrawCol, "99"},
      {true, 1, 9, kFacCurveCol, "99.99"},
      {true, 0, 9, kFacCurveCol, "1.005"},
      {true, 0, 11, kFacImageCol, "0"},  // Balance takes a zero image
      {true, 0, 11, kFacImageCol, "1000", kTactics},
      {true, 0, 7, kFacObsVolCol, "123456.7"},
      {true, 0, 7, kFacObsVolCol, "999999999"},  // judged as given, stored as its nearest single
      {true, 0, 3, kFacLatitudeCol, "-89.123456"},
      {false, 1, 4, kSecPceCol, "0.01"},
      {false, 0, 4, kSecPceCol, "9999.99"},  // above its bound as a single
      {false, 0, 5, kSecFloatCol, "100"},
      {false, 1, 3, kSecBasePopCol, "32767"},
      {false, 1, 10, kSecThirdPopCol, "0", kTactics},
  };
  s.run.Vocabulary = MakeVocabularyWords(1);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    PrjText p;
    if (k.model) p.model = k.model;
    // Read before the value is put into the text: this is the model that the edit below is applied
    // to, while the second read takes the value from the file.
    const PrjReadResult base = Read(p);
    ASSERT_TRUE(base.model);
    std::string& line = (k.store ? p.stores : p.sectors)[k.record];
    line = WithItem(line, k.item, k.value);
    const PrjReadResult read = Read(p);
    ASSERT_TRUE(read.model);
    EXPECT_FALSE(read.refused);
    const RecordGrid grid = k.store ? RecordGrid::Facility : RecordGrid::Sector;
    // The edit counts records from 1, hence the + 1. A result that tests as true would be a
    // refusal, so false means that the value was set.
    ASSERT_FALSE(ApplyFieldEdit(*base.model, grid, {{k.record + 1, k.col, std::stod(k.value)}}));
    EXPECT_TRUE(SameState(SessionSnapshot::Take(*base.model), SessionSnapshot::Take(*read.model), kSnapModel));
  }
}

TEST_F(ProjectImportTest, CountsOfZeroEnableOnlyTheFirstItems) {
  PrjText p;
  // Two sectors and no stores. Editing is open, but calculating and the survey import are not. The
  // barrier lists are emptied as well, because a crosspoint left in would name a barrier that is
  // not there.
  p.counts = "0,2,0,0,0,0,0,0";
  p.stores.clear();
  p.barriers.clear();
  p.crosspoints.clear();
  p.curves.clear();
  Import(p);
  EXPECT_TRUE(Enabled("mnuedit"));
  EXPECT_FALSE(Enabled("mnuCalc"));
  EXPECT_FALSE(Enabled("mnuFImpCor"));
  EXPECT_TRUE(Enabled("mnuReport"));  // the mode set-up enables it
  EXPECT_EQ(s.model.Header.SectorCount, 2);
}

// The population years give each date only when its gap is 1 to 4 years, and a date left as it
// was may not go with the one the file gives: the model never takes a pair its lists refuse, says
// so naming the file and its years, and Project Info and the population months show what it holds.
TEST_F(ProjectImportTest, PopulationYearsNeverGiveAPairTheModelRefuses) {
  struct Case {
    const char* name;
    const char* years;
    int16_t sysSecond, sysThird;
    int16_t second, third;
    const char* said;  // after the file's name; "" for nothing said
  };
  // The numbers after the years are the system file's pair, then the pair expected. In the second
  // case 2013 - 2010 = 3 is taken, 2018 - 2013 = 5 is not, and the system's 8 stands since 3 is
  // before 8. In the third, the same 3 meets a system 3, so neither date changes and the model
  // keeps 1 and 3.
  const Case cases[] = {
      {"both taken", "2010,2012,2015", 1, 3, 2, 3, ""},
      {"the 3rd kept after the 2nd", "2010,2013,2018", 2, 8, 3, 8, ""},
      {"the 3rd kept not after the 2nd", "2010,2013,2018", 1, 3, 1, 3,
       ", the population years 2010, 2013 and 2018 give population dates of 3 and 3: The 2nd population date must "
       "be before the 3rd population date.  The model keeps 1 and 3."},
      {"a 3rd of 1", "2010,2011,2012", 1, 3, 1, 3,
       ", the population years 2010, 2011 and 2012 give population dates of 1 and 1: The 2nd population date must "
       "be before the 3rd population date.  The model keeps 1 and 3."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    s.run.ModelLoaded = false;  // each file comes into a program with no model open
    s.sys.SysHeader.SecondPopYears = k.sysSecond;
    s.sys.SysHeader.ThirdPopYears = k.sysThird;
    // A stale choice in the list, which the import has to overwrite with the date the model really
    // holds.
    port.SetListIndex("cmbPop3", 8);  // what the model shown before held
    PrjText p;
    p.years = k.years;
    p.monthYear = "4,2012";
    const std::string path = dir.File("dates.prj");
    dir.Write("dates.prj", p.Text());
    ui.File(path);
    ui.AnswerAllWith(Answer::OK);
    OpenPrjFile(c);
    const std::vector<std::string> said = ui.TakeTexts();
    // An empty text in the case means that no box at all may appear, not just no box about the
    // years.
    EXPECT_EQ(said, *k.said ? std::vector<std::string>{path + k.said} : std::vector<std::string>{});
    const ModelHeader& h = s.model.Header;
    EXPECT_EQ(h.FacilityCount, 2);
    EXPECT_EQ(h.SecondPopYears, k.second);
    EXPECT_EQ(h.ThirdPopYears, k.third);
    EXPECT_EQ(port.listIndex.at("cmbPop2"), k.second);
    EXPECT_EQ(port.listIndex.at("cmbPop3"), k.third);
    // The months follow the dates kept, not those in the file: 3 and 8 years give 36 and 96
    // months.
    EXPECT_EQ(s.run.Pop2Months, k.second * 12);
    EXPECT_EQ(s.run.Pop3Months, k.third * 12);
  }
}

TEST_F(ProjectImportTest, CancelIsSilent) {
  // No file name stands for the user cancelling the file dialog. The command must then end without
  // a message and without marking a model as loaded.
  ui.File(std::nullopt);
  OpenPrjFile(c);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(s.run.ModelLoaded);
}

}  // namespace
}  // namespace tavri
