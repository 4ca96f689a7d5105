/*
 * Checks how a model file is opened, with or without a model already loaded, through the file
 * dialog (OpenModelFile) or the recent list (OpenRecentModel). The tests follow the command's
 * path: commit, save question, choice of file, read, clearing of the old model and set-up of the
 * new one. Cancelling or choosing an unreadable file must leave the loaded model in place, so
 * several tests record the state first and compare it afterwards. The last tests check that menu
 * items and extra sector columns follow the model in hand.
 */
#include "mainwindow/open_model.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/file_values.h"
#include "base/sheet.h"
#include "base/codec.h"
#include "grids/history_grid.h"
#include "grids/sector_grid.h"
#include "mainwindow/new_model.h"
#include "mainwindow/sub_model.h"
#include "model_command_fixture.h"
#include "model_file_fixture.h"
#include "sample/sample_market.h"
#include "session/model_replaced.h"
#include "session/recent_models.h"
#include "support/pipe_in_place.h"

namespace tavri {
namespace {

// An edit to pass to WriteModel: it adds one survey with a single row of 40 customers. Records are
// used from index 1, so one survey needs two elements, which is also why MaxSurveys is 2.
void WithSurvey(Session& w) {
  ModelHeader& h = w.model.Header;
  h.MaxSurveys = 2;
  w.model.Surveys.resize(2);
  h.SurveyCount = 1;
  SurveyRec& survey = w.model.Surveys[1];
  survey.FacilityKey = SmallFacilityKey(1);
  survey.ColumnCount = 3;
  survey.RowCount = 1;
  survey.Rows[1] = SurveyRow{SmallSectorKey(2), 40, 12.5f};
}

struct OpenModelTest : ModelCommandFixture {
  void SetUp() override { StartEmpty(); }

  // The first model of a run, opened through the dialog.
  void OpenFirst(const std::string& path) {
    // Only the file is queued, because no save question comes while no model is loaded. Used over
    // a loaded model, this helper would leave that question without an answer.
    ui.File(path);
    OpenModelFile(c);
    ASSERT_TRUE(s.run.ModelLoaded);
    ui.TakeTexts();
    ui.statuses.clear();
  }
  std::vector<std::string> resets;
  // Adds a handler for each of four replacement steps; each appends its name, so resets holds the
  // steps in the order they ran. Call it after OpenFirst when the first open should stay out of
  // the list.
  void RecordResets() {
    for (auto [step, name] :
         {std::pair{ModelReplacedStep::ChainDialog, "chain"}, std::pair{ModelReplacedStep::Layers, "layers"},
          std::pair{ModelReplacedStep::PreviousCleared, "cleared"}, std::pair{ModelReplacedStep::Loaded, "loaded"}})
      s.modelReplaced.Add(step,
                          [this, name = std::string(name)](Session&, MainWindowPort&) { resets.push_back(name); });
  }
};

TEST_F(OpenModelTest, WithNoModelTheDialogComesAtOnceAndTheModelIsSetUp) {
  const std::string path = WriteModel("market.bal");
  // The blanks around the folder are deliberate: the dialog must be given the path without them.
  s.sys.SysSettings.DefaultFilePath.set(" /data/models/ ");
  RecordResets();
  ui.File(path);
  OpenModelFile(c);

  // The open command commits even when no model is loaded, unlike BeginNewModel.
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  const FileDialogRequest& rq = ui.fileDialogs[0];
  EXPECT_EQ(rq.kind, FileDialogKind::Open);
  EXPECT_EQ(rq.filter, "All Files (*.*)|*.*| Balance files (*.bal)|*.bal| Tactic files (*.p*)|*.p*");
  EXPECT_EQ(rq.filterIndex, 1);
  EXPECT_EQ(rq.initialFolder, "/data/models/");
  EXPECT_EQ(rq.fileName, "");

  EXPECT_TRUE(s.run.ModelLoaded);
  EXPECT_EQ(s.run.ModelPath, path);
  EXPECT_EQ(s.model.Header.FacilityCount, 3);
  EXPECT_EQ(grids.spfacil1.RowCount(), 3);
  EXPECT_EQ(grids.spsector1.RowCount(), 3);
  // The empty text at the end clears the status line once loading is done.
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{"Reading Model", "Loading Grids", ""}));
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_TRUE(s.run.GridEventsOn);
  // Finding the text at position 0 means that the label starts with it. What follows the separator
  // is not fixed here; the next line only requires that something does, the separator being 5
  // characters long.
  EXPECT_EQ(port.Text("lblhead_37").rfind(path + "  -  ", 0), 0u);
  EXPECT_GT(port.Text("lblhead_37").size(), path.size() + 5);
  EXPECT_EQ(port.Text("", "Form1"), "Tavri Professional  " + path);
  EXPECT_EQ(s.fileMenu.FormCaption, "Tavri Professional  " + path);
  for (const char* item : {"mnuFsaveas", "mnuFPrintAllInput", "mnuFSaveGridXLS", "mnuFSavMod", "mnuedit", "mnuCalc",
                           "mnuFexport", "mnuDisplay", "mnuReptWriter", "mnuPrintNoSort", "mnuGraph", "mnuLifestyle"})
    EXPECT_TRUE(Enabled(item)) << item;
  EXPECT_EQ(port.Text("mnuGraphVolPer"), "Chain &Volume/SqFt Bar Graph");
  EXPECT_EQ(port.Text("cmdMode"), "Balance");
  EXPECT_EQ(view.button, kBalanceButtonColour);
  EXPECT_EQ(s.run.Recent.RecentCount, 1);
  EXPECT_EQ(port.recent.Paths[0], path);
  EXPECT_EQ(port.Text("txtYrDif", "FrmDistrictSumRpt"), "2");
  // No model was open: nothing to clear, only the new model's own set-up.
  EXPECT_EQ(resets, std::vector<std::string>{"loaded"});
}

TEST_F(OpenModelTest, ReplacingAModelClearsItsLeftoversAfterTheRead) {
  OpenFirst(WriteModel("a.bal"));
  const std::string next = WriteModel("b.bal");
  RecordResets();
  grids.spReport.SetColCount(1);
  grids.spReport.SetRowCount(1);
  grids.spReport.SetText(1, 1, "old report");
  // Makes sure that the report really holds text before the open, so that the empty cell below
  // proves the clearing.
  ASSERT_EQ(grids.spReport.DisplayText(1, 1), "old report");
  port.SetText(kMainWindow, "lbltot_29", "1,234");
  s.run.DistrictChainName = "Acme";
  // The answers are used in the order of the command: No to the save question, then the file for
  // the dialog.
  ui.Answer(Answer::No).File(next);
  OpenModelFile(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you wish to save data first?"});
  // TakeTexts hands over the texts but leaves the boxes in place. This one is box 0 because the
  // first open showed none.
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(s.run.ModelPath, next);
  // The old model's three steps run before the new model's "loaded"; if they ran after it, they
  // could wipe what the new model had just set up.
  EXPECT_EQ(resets, (std::vector<std::string>{"chain", "layers", "cleared", "loaded"}));
  EXPECT_EQ(grids.spReport.DisplayText(1, 1), "");
  EXPECT_EQ(port.Text("lbltot_29"), "");
  EXPECT_EQ(s.run.DistrictChainName, "");
  EXPECT_EQ(s.run.Recent.Paths[0], next);
  EXPECT_EQ(s.run.Recent.Paths[1], dir.File("a.bal"));
}

TEST_F(OpenModelTest, CancelAtTheSaveQuestionChangesNothing) {
  const std::string first = WriteModel("a.bal");
  OpenFirst(first);
  // No file is queued, since after Cancel the dialog must not appear.
  ui.Answer(Answer::Cancel);
  OpenModelFile(c);
  EXPECT_TRUE(ui.fileDialogs.size() == 1u);  // the first open's only
  EXPECT_EQ(s.run.ModelPath, first);
  EXPECT_EQ(s.run.Recent.RecentCount, 1);
}

TEST_F(OpenModelTest, ACancelledDialogKeepsTheOpenModelWhole) {
  const std::string first = WriteModel("a.bal", WithSurvey);
  OpenFirst(first);
  ASSERT_EQ(s.model.Surveys[1].RowCount, 1);
  const std::string label = port.Text("lblhead_37");
  const int surveyRows = grids.spcorr.RowCount();
  RecordResets();
  // An empty optional stands for a file dialog that the user cancelled.
  ui.Answer(Answer::No).File(std::nullopt);
  OpenModelFile(c);
  EXPECT_EQ(resets, std::vector<std::string>{});
  // Header count, survey record and grid rows are checked separately, since clearing any one of
  // them too early would damage the open model.
  EXPECT_EQ(s.model.Header.SurveyCount, 1);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 1);
  EXPECT_EQ(s.model.Surveys[1].Rows[1].Customers, 40);
  EXPECT_EQ(grids.spcorr.RowCount(), surveyRows);
  EXPECT_EQ(port.Text("lblhead_37"), label);
  EXPECT_EQ(s.run.ModelPath, first);
}

TEST_F(OpenModelTest, AFileThatCannotBeReadLeavesTheModelButTopsTheRecentList) {
  const std::string first = WriteModel("a.bal");
  OpenFirst(first);
  const ModelHeader before = s.model.Header;
  const std::string label = port.Text("lblhead_37");
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  // A file of three bytes gets as far as the reader and fails there, while one of no bytes is
  // reported in the same words as a missing file.
  const Case cases[] = {
      {"short.bal", "QXM", " Sub ReadDataVesk - Error # 62"},
      {"empty.bal", "", dir.File("empty.bal") + " does not exist!"},
  };
  for (const Case& k : cases) {
    dir.Write(k.name, k.bytes);
    // Three things are queued for each round: No to the save question, the file, and OK to close
    // the error box.
    ui.Answer(Answer::No).File(dir.File(k.name)).Answer(Answer::OK);
    OpenModelFile(c);
    const std::vector<std::string> texts = ui.TakeTexts();
    ASSERT_EQ(texts.size(), 2u) << k.name;
    EXPECT_EQ(texts[1].rfind(k.message, 0), 0u) << texts[1];
    EXPECT_EQ(s.model.Header, before) << k.name;
    EXPECT_EQ(s.run.ModelPath, first);
    EXPECT_EQ(port.Text("lblhead_37"), label);
    EXPECT_EQ(port.Text("", "Form1"), "Tavri Professional  " + first);
    EXPECT_EQ(s.run.Recent.Paths[0], dir.File(k.name));
    EXPECT_TRUE(s.run.GridEventsOn);
  }
  ui.Answer(Answer::No).File(dir.File("missing.bal")).Answer(Answer::OK);
  OpenModelFile(c);
  EXPECT_EQ(ui.TakeTexts().back(), dir.File("missing.bal") + " does not exist!");
  EXPECT_EQ(s.run.ModelPath, first);

  // What is there but is no file says what it is, at once and without waiting on a pipe.
  const std::string folder = dir.File("folder.bal");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // Opening a named pipe to read normally waits until something opens it to write. A reader that
  // opened the path before looking at its kind would hang, so the call is run under ReturnsAtOnce.
  PipeInPlace pipe(dir.File("pipe.bal"));
  for (const auto& [path, kind] : {std::pair{folder, "a folder"}, std::pair{pipe.path(), "a named pipe"}}) {
    ui.Answer(Answer::No).File(path).Answer(Answer::OK);
    EXPECT_TRUE(pipe.ReturnsAtOnce([&] { OpenModelFile(c); }));
    const std::vector<std::string> texts = ui.TakeTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "The model file " + path + " cannot be read.\rIt is " + kind + ", not a file.");
    EXPECT_EQ(ui.boxes.back().title, "Error");
    EXPECT_EQ(s.model.Header, before);
    EXPECT_EQ(s.run.ModelPath, first);
  }
}

// Damaged copies of the sample market opened over an open model. Each refusal shows the reader's
// error and leaves the model, every grid and every label as they were; the damage the reader
// accepts (bytes after the last section, more sites than their maximum) opens.
TEST_F(OpenModelTest, DamagedSampleMarketsAreRefusedAndTheOpenModelStays) {
  // The limit of 64 << 20, or 67,108,864, leaves room for the models opened here but not for the
  // row with maxima of 32000, which must end in error 7.
  s.env.memoryLimit = 64u << 20;
  const std::string first = WriteModel("a.bal", WithSurvey);
  OpenFirst(first);
  Session sample;
  MakeSampleMarket({.facilities = 12, .sectors = 20}, sample);
  const std::vector<uint8_t> good = EncodeModelFile(sample, MakeSaveStamp(s.env));
  // Without sister pairs in the sample, the row that sets their count to 0 would change nothing
  // and the file would open.
  ASSERT_GT(FileHeader(good).SisterPairCount, 0);

  // Turns the visible state and the model into one string: size and cells of each main grid,
  // control texts, enabled flags, the encoded model, its path and its kind. One comparison then
  // covers them all, provided that the save stamp made from s.env is the same both times.
  auto state = [&] {
    std::string all;
    for (const MainGridPlace& place : kMainGridPlaces) {
      const Sheet& g = *grids.ByName(place.name);
      all += std::string(place.name) + " " + std::to_string(g.ColCount()) + "x" + std::to_string(g.RowCount()) + "\n";
      // A grid without rows or columns has no block starting at 1, 1 to copy; its size has already
      // been recorded above.
      if (g.ColCount() > 0 && g.RowCount() > 0) all += g.CopyText(Block::Range(1, 1, g.ColCount(), g.RowCount()));
    }
    for (const auto& [control, text] : port.texts) all += control + "=" + text + "\n";
    for (const auto& [control, on] : port.enabled) all += control + (on ? "+" : "-");
    const std::vector<uint8_t> model = EncodeModelFile(s, MakeSaveStamp(s.env));
    return all + std::string(model.begin(), model.end()) + s.run.ModelPath + s.run.ModelKind;
  };
  const std::string before = state();

  using Patch = std::function<void(ModelHeader&, std::vector<uint8_t>&)>;
  // Wraps a change that concerns only the header as a Patch. The change is captured by value,
  // because the function returned outlives this call.
  auto counts = [](std::function<void(ModelHeader&)> change) -> Patch {
    return [change](ModelHeader& h, std::vector<uint8_t>&) { change(h); };
  };
  struct Case {
    const char* name;
    Patch patch;
    int error;  // 0: the file opens
  };
  // Changing a count moves no data, so the header no longer matches the sections that follow, and
  // error 62 is expected. More facilities than their maximum or a negative barrier count gives 9,
  // and maxima too large for the memory limit give 7.
  const Case cases[] = {
      {"cut to its header", [](ModelHeader&, std::vector<uint8_t>& f) { f.resize(1024); }, 62},
      {"cut in half", [](ModelHeader&, std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, 62},
      {"one byte short", [](ModelHeader&, std::vector<uint8_t>& f) { f.pop_back(); }, 62},
      {"one facility more", counts([](ModelHeader& h) { ++h.FacilityCount; }), 62},
      {"one sector more", counts([](ModelHeader& h) { ++h.SectorCount; }), 62},
      {"one facility fewer", counts([](ModelHeader& h) { --h.FacilityCount; }), 62},
      {"one sector fewer", counts([](ModelHeader& h) { --h.SectorCount; }), 62},
      {"one barrier fewer", counts([](ModelHeader& h) { --h.BarrierCount; }), 62},
      {"no facilities", counts([](ModelHeader& h) { h.FacilityCount = 0; }), 62},
      {"no sectors", counts([](ModelHeader& h) { h.SectorCount = 0; }), 62},
      {"no sister pairs", counts([](ModelHeader& h) { h.SisterPairCount = 0; }), 62},
      {"no surveys", counts([](ModelHeader& h) { h.SurveyCount = 0; }), 62},
      {"facilities above their maximum", counts([](ModelHeader& h) { h.FacilityCount = h.MaxFacilities + 1; }), 9},
      {"negative barriers", counts([](ModelHeader& h) { h.BarrierCount = -1; }), 9},
      {"huge maxima", counts([](ModelHeader& h) { h.MaxFacilities = h.MaxSectors = 32000; }), 7},
      {"bytes after the last section", [](ModelHeader&, std::vector<uint8_t>& f) { f.resize(f.size() + 100, 0xEE); },
       0},
      {"more sites than their maximum", counts([](ModelHeader& h) { h.MaxSites = 1; }), 0},
  };
  for (const Case& k : cases) {
    // Each row starts from an undamaged copy, so no damage carries over from one row to the next.
    std::vector<uint8_t> bytes = good;
    ModelHeader h = FileHeader(bytes);
    k.patch(h, bytes);
    // The header is written back only when the patch changed it. The size test must come first: it
    // keeps FileHeader away from a buffer shorter than the 1024 bytes of the header.
    if (bytes.size() >= 1024 && !(h == FileHeader(bytes))) PatchFileHeader(bytes, h);
    WriteBytes(dir.File("damaged.bal"), bytes);
    ui.Answer(Answer::No).File(dir.File("damaged.bal")).Answer(Answer::OK);
    OpenModelFile(c);
    const std::vector<std::string> texts = ui.TakeTexts();
    if (k.error == 0) {
      EXPECT_EQ(s.run.ModelPath, dir.File("damaged.bal")) << k.name;
      // The only text is the save question, so the file opened without an error.
      EXPECT_EQ(texts.size(), 1u) << k.name;
      // An accepted file has replaced the open model, so the first one is opened again as the
      // starting point for the next row.
      ui.Answer(Answer::No).File(first);
      OpenModelFile(c);
      ui.TakeTexts();
      ASSERT_EQ(s.run.ModelPath, first);
      continue;
    }
    ASSERT_EQ(texts.size(), 2u) << k.name;
    // A short file keeps the error's own words and goes on to say what is short; a file whose
    // sections are out of place says so (the model file tests hold the exact words of both).
    const std::string head = " Sub ReadDataVesk - Error # " + std::to_string(k.error) + " was generated by Tavri\r";
    ASSERT_EQ(texts[1].substr(0, head.size()), head) << k.name;
    // The ASSERT above has shown that the text is at least as long as head; on a shorter one
    // substr would throw.
    const std::string words = texts[1].substr(head.size());
    const std::string own = ErrorDescription(k.error);
    // The words may end with the plain description or go on after a colon, but a description that
    // merely begins alike does not pass.
    const bool ownWords = words == own || words.rfind(own + ": ", 0) == 0;
    const bool outOfPlace = k.error == 62 && words.rfind("The file's sections are out of place: ", 0) == 0;
    EXPECT_TRUE(ownWords || outOfPlace) << k.name << ": " << words;
    EXPECT_EQ(state(), before) << k.name;
  }
}

TEST_F(OpenModelTest, ATacticsModelInSquareMetres) {
  const std::string path = WriteModel("t.p1", [](Session& w) {
    w.run.ModelKind = "Tactics";
    // The tag has LT where a Balance model has LB, and ModelKind is set to match it before the
    // file is written.
    w.model.Header.Tag.set("QXM VMZ LT : TAVRI 2007**");
    // The area unit stored in the header decides the menu text: SqMt here, SqFt for the small
    // model opened in the first test.
    w.model.Header.AreaUnit = kAreaSquareMetres;
  });
  ui.File(path);
  OpenModelFile(c);
  EXPECT_EQ(s.run.ModelKind, "Tactics");
  EXPECT_EQ(port.Text("cmdMode"), "Tactics");
  // The Tactics set-up disables "&Save Model"; the file it came from enables it again.
  EXPECT_TRUE(Enabled("mnuFSavMod"));
  EXPECT_TRUE(s.fileMenu.SaveModelEnabled);
  EXPECT_EQ(port.Text("mnuGraphVolPer"), "Chain &Volume/SqMt Bar Graph");
}

TEST_F(OpenModelTest, AFailedCommitEndsTheOpenBeforeAnything) {
  // Neither an answer nor a file is queued, because a failed commit must stop the command before
  // it asks for either.
  failCommit = true;
  OpenModelFile(c);
  EXPECT_TRUE(ui.fileDialogs.empty());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(OpenModelTest, RecentItemsOpenWithoutCommitAndMoveToTheTop) {
  const std::string a = WriteModel("a.bal"), b = WriteModel("b.bal"), d = WriteModel("d.bal");
  OpenFirst(a);
  // The index passed to OpenRecentModel counts from 0, so 2 picks d. It moves to the front and the
  // others keep their order: a, b, d becomes d, a, b.
  s.run.Recent = RecentModels{3, 3, {a, b, d}};
  ui.Answer(Answer::No);
  OpenRecentModel(c, 2);
  EXPECT_EQ(commits, 1);  // the first open's only
  EXPECT_TRUE(ui.fileDialogs.size() == 1u);
  EXPECT_EQ(s.run.Recent.Paths, (std::array<std::string, 3>{d, a, b}));
  EXPECT_EQ(s.run.ModelPath, d);

  // Index 1 is now a. After Cancel the list must keep its order, so an item may move up only once
  // the save question has been passed.
  ui.Answer(Answer::Cancel);
  OpenRecentModel(c, 1);
  EXPECT_EQ(s.run.Recent.Paths, (std::array<std::string, 3>{d, a, b}));
  EXPECT_EQ(s.run.ModelPath, d);
}

// File > Import > Customer Surveys needs a facility and a sector to survey; however the model
// was opened, the menu follows what it holds (and an open never takes the item away).
TEST_F(OpenModelTest, CustomerSurveysAreOfferedAfterEveryOpenOfAModelWithFacilitiesAndSectors) {
  const std::string noSectors = WriteModel("no_sectors.bal", [](Session& w) { w.model.Header.SectorCount = 0; });
  const std::string full = WriteModel("full.bal");
  enum class Way { Menu, Recent };
  for (const Way way : {Way::Menu, Way::Recent}) {
    SCOPED_TRACE(way == Way::Menu ? "File > Open Model File" : "the recent list");
    // The item and its flag stay on after a full model, so both are reset or the second way would
    // start from the result of the first.
    port.SetEnabled(kMainWindow, "mnuFImpCor", false);
    s.run.SurveyMenuEnabled = false;
    auto open = [&](const std::string& path) {
      // The save question comes only when a model is loaded, so the very first open needs no
      // answer. An unconditional one would be left over and fail the check at the end.
      if (s.run.ModelLoaded) ui.Answer(Answer::No);
      if (way == Way::Menu) {
        ui.File(path);
        OpenModelFile(c);
      } else {
        // Opening reorders the list, so it is rebuilt each time with the wanted path at index 0.
        s.run.Recent = RecentModels{3, 3, {path, noSectors, full}};
        OpenRecentModel(c, 0);
      }
      ASSERT_EQ(s.run.ModelPath, path);
    };
    open(noSectors);
    EXPECT_FALSE(Enabled("mnuFImpCor"));
    open(full);
    EXPECT_TRUE(Enabled("mnuFImpCor"));
    EXPECT_TRUE(s.run.SurveyMenuEnabled);
    // A model without sectors does not enable the item, but opening it after a full one must not
    // take it away either.
    open(noSectors);
    EXPECT_TRUE(Enabled("mnuFImpCor"));
    // An answer left over would mean that one of the opens skipped its save question.
    EXPECT_TRUE(ui.AllAnswersUsed());
  }
}

TEST_F(OpenModelTest, AnEmptyRecentItemDoesNothing) {
  // The flag is set by hand so that a command which went ahead would have to ask the save
  // question. No file has been opened, so item 0 is empty.
  s.run.ModelLoaded = true;
  OpenRecentModel(c, 0);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.statuses.empty());
}

// The extra sector columns a model file holds: its names, and for sector i the value 10 x column + i.
std::function<void(Session&)> WithExtraColumns(std::vector<std::string> names) {
  // Returns an edit for WriteModel that owns its copy of the names, since it runs after this
  // function has returned.
  return [names = std::move(names)](Session& w) {
    w.model.Header.ExtraColumnCount = static_cast<int16_t>(names.size());
    for (size_t j = 1; j <= names.size(); ++j) w.model.ExtraSecColNames[j].set(names[j - 1]);
    // All ten columns get values, also those beyond the named ones. With two names, sector 1 still
    // has 31 stored in column 3, and the grid must not show it.
    for (size_t i = 1; i <= 3; ++i)
      for (size_t j = 1; j <= 10; ++j) w.model.ExtraSecCols[i].Values[j] = static_cast<float>(10 * j + i);
    w.model.ModelHistory[1].set("history of " + (names.empty() ? std::string("none") : names[0]));
  };
}

// The sector grid's extra columns: the named ones shown with their headings and the model's values
// for sectors 1 to 3, the others hidden and empty.
void ExpectExtraColumns(const Sheet& g, const std::vector<std::string>& names) {
  // Expects row r to hold sector r: with two names, column 2 of row 3 must read 23, and column 3
  // must be hidden and empty. It does not fit a grid that leaves out sectors.
  for (int j = 1; j <= 10; ++j) {
    SCOPED_TRACE("extra column " + std::to_string(j));
    const int col = kSecFirstExtraCol + j - 1;
    const bool shown = j <= static_cast<int>(names.size());
    EXPECT_EQ(g.ColHidden(col), !shown);
    if (shown) {
      EXPECT_EQ(g.DisplayText(col, 0), names[static_cast<size_t>(j - 1)]);
    }
    for (int r = 1; r <= g.RowCount(); ++r) {
      if (shown) {
        EXPECT_EQ(g.Number(col, r), std::optional<double>(10 * j + r)) << "row " << r;
      } else {
        EXPECT_EQ(g.DisplayText(col, r), "") << "row " << r;
      }
    }
  }
}

// Opening, creating or opening a sub-model sets the extra columns from the model in hand: a column
// another model named, and a value typed into it, are gone, whatever the system file says.
TEST_F(OpenModelTest, EachModelShowsItsOwnExtraSectorColumns) {
  s.sys.SysHeader.ExtraColumnCount = 1;
  s.sys.SysSettings.DefaultExtraColumnNames[1].set("Default");
  // The start-up steps run after the system settings are in place, so the grid begins with the one
  // default column and not with columns of a model.
  for (const GridStep& step : StartupGridSetUps()) step.run(s, grids, ui);
  const std::string three = WriteModel("three.bal", WithExtraColumns({"Renters %", "Commute min", "Test"}));
  const std::string two = WriteModel("two.bal", WithExtraColumns({"Income", "Cars"}));
  const std::string none = WriteModel("none.bal", WithExtraColumns({}));
  Sheet& g = grids.spsector1;

  OpenFirst(three);
  ExpectExtraColumns(g, {"Renters %", "Commute min", "Test"});
  g.SetNumber(kSecFirstExtraCol + 2, 1, 5);  // typed into "Test" for the first sector, not stored

  const auto open = [&](const std::string& path) {
    ui.Answer(Answer::No).File(path);
    OpenModelFile(c);
    EXPECT_EQ(s.run.ModelPath, path);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you wish to save data first?"});
  };
  open(two);
  ExpectExtraColumns(g, {"Income", "Cars"});
  // Row 1 of "Test" must read 31 again, the value from the file, and not the 5 typed in before.
  open(three);
  ExpectExtraColumns(g, {"Renters %", "Commute min", "Test"});
  // With no names at all, the ten columns must be hidden and emptied although the file holds
  // values for them.
  open(none);
  ExpectExtraColumns(g, {});
  EXPECT_EQ(Trim(grids.spHistory.DisplayText(1, 1)), "history of none");

  // A sub-model of the sectors 1 and 3 of the three-column model carries their names and values.
  Session whole;
  BuildSmallModel(whole, {});
  whole.model.Header.LowImage = 1;
  whole.model.Header.FitTolerance = 0.005f;
  // WithExtraColumns returns a function, which is applied to the session directly here instead of
  // being passed to WriteModel.
  WithExtraColumns({"Renters %", "Commute min", "Test"})(whole);
  const std::vector<int16_t> sectors{1, 3}, facilities{1, 2, 3};
  WriteSubMod(whole, ui, dir.File("sub.bal"), sectors, facilities, false, false);
  ui.TakeTexts();
  open(dir.File("sub.bal"));
  ASSERT_EQ(g.RowCount(), 2);
  // Row 2 of the sub-model is sector 3, so column 2 reads 21 and 23. ExpectExtraColumns would look
  // for 22 there, which is why the values are checked by hand.
  for (int j = 1; j <= 10; ++j) {
    const int col = kSecFirstExtraCol + j - 1;
    EXPECT_EQ(g.ColHidden(col), j > 3) << j;
    if (j <= 3) {
      EXPECT_EQ(g.Number(col, 1), std::optional<double>(10 * j + 1)) << j;
      EXPECT_EQ(g.Number(col, 2), std::optional<double>(10 * j + 3)) << j;
    }
  }
  EXPECT_EQ(g.DisplayText(kSecFirstExtraCol + 2, 0), "Test");

  // A new model takes the system file's columns and none of the history of the one it replaces.
  ui.Answer(Answer::No);
  ASSERT_TRUE(BeginNewModel(c));
  ASSERT_FALSE(AcceptNewModel(c, "10", "10").failed);
  EXPECT_EQ(g.RowCount(), 0);
  // The system header has one extra column, so only the first is shown, under its default name,
  // and the other nine are hidden, including two that the sub-model had shown.
  EXPECT_FALSE(g.ColHidden(kSecFirstExtraCol));
  EXPECT_EQ(g.DisplayText(kSecFirstExtraCol, 0), "Default");
  for (int col = kSecFirstExtraCol + 1; col <= kSecFirstExtraCol + 9; ++col) EXPECT_TRUE(g.ColHidden(col)) << col;
  // The model replaced here came after several with a history text, so both the grid and the
  // model's own first entry must be blank.
  for (int r = 1; r <= grids.spHistory.RowCount(); ++r) EXPECT_EQ(Trim(grids.spHistory.DisplayText(1, r)), "") << r;
  EXPECT_EQ(FieldText(s.model.ModelHistory[1]), "");
}

}  // namespace
}  // namespace tavri
