#include "grids/column_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/clipboard_fields.h"
#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/prepare_display.h"
#include "grids/barrier_grid.h"
#include "grids/edit_cycle_support.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"
#include "grids/facility_grid.h"
#include "grids/forecast_grid.h"
#include "grids/grid_clipboard.h"
#include "grids/grid_test_support.h"
#include "grids/group_arithmetic.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "grids/survey_grid.h"
#include "model/forecast_file.h"
#include "sample/sample_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

constexpr const char* kSurveyQuestion = "Would you like the survey data dot value to be recalcuated for the new draw?";

// The row every way in writes: an open facility and its sector.
constexpr int kRow = 2;

// Field: straight into the model through the writer, as a dialog, a group command or a calculation does.
enum class Way { Set, Typed, Pasted, Added, Field };

const char* WayName(Way w) {
  switch (w) {
    case Way::Set: return "set";
    case Way::Typed: return "typed";
    case Way::Pasted: return "pasted";
    case Way::Added: return "added";
    case Way::Field: return "field";
  }
  return "";
}

// The sample market at a small size in one mode, its grids loaded as the open command leaves
// them and its results current. The facility of kRow has no observed volume, so that its image
// cell is open in Balance; in Tactics its sector still grows past the third date, with no limit.
Session MakeMarket(bool tactics) {
  Session s;
  MakeSampleMarket({.facilities = 12, .sectors = 20}, s);
  Model& m = s.model;
  if (m.ForecastCount == 0) {
    const std::vector<ForecastStrategy> built = BuiltInForecasts();
    for (size_t k = 0; k < built.size() && k < kMaxForecasts; ++k) m.Forecasts[k + 1] = built[k];
    m.ForecastCount = static_cast<int16_t>(std::min(built.size(), kMaxForecasts));
  }
  m.Facilities[kRow].ObservedVolume = 0;
  if (tactics) {
    s.run.ModelKind = "Tactics";
    m.Header.MonthsToMarket = 120;
    s.run.Pop2Months = static_cast<int16_t>(m.Header.SecondPopYears * 12);
    s.run.Pop3Months = static_cast<int16_t>(m.Header.ThirdPopYears * 12);
    SectorRec& sec = m.Sectors[kRow];
    sec.SecondPop = static_cast<int16_t>(sec.ThirdPop - 300);
    sec.PopLimit = 0;
  }
  s.run.ModelLoaded = true;
  CalcState& c = s.calc;
  c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = c.CurPopCalculated = false;
  // Calculated before the grids are loaded, so that they show the current populations.
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  WorkerPool pool(1);
  CalculateMarket(s, ui, pool, {});
  return s;
}

const Session& Prototype(bool tactics) {
  static const Session balance = MakeMarket(false);
  static const Session tacticsMarket = MakeMarket(true);
  return tactics ? tacticsMarket : balance;
}

struct Market {
  explicit Market(bool tactics) : s(Prototype(tactics)) {
    SetUpRecordGrids(s, grids);
    SetUpBarGrid(s, grids.spbarr);
    SetUpOvrGrids(s, grids.spImgOvr, grids.spCurOvr, grids.spRadOvr);
    SetUpSisGrid(grids.spSister);
    SetUpCorrGrid(grids.spcorr);
    SetUpForecastGrid(grids.spForecast);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    SetPopHeaders(s, grids.spsector1);
    LoadBarGrid(s.model, grids.spbarr, ui);
    LoadOverGrid(s.model, grids.spCurOvr, grids.spImgOvr, grids.spRadOvr, ui);
    LoadSisGrid(s.model, grids.spSister, ui);
    LoadCorr(s, grids.spcorr, port, ui);
    window.survey = {0, MapKeyText(s.model.Surveys[1].FacilityKey), GeneralNumber(s.model.Surveys[1].ExcludedVolume)};
    LoadForecastGrid(s.model, grids.spForecast, ui);
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    ui.AnswerAllWith(Answer::No);
    Calculate();
    ui.boxes.clear();
    cycle.Attach();
  }

  void Calculate() { CalculateMarket(s, ui, pool, {}); }
  // What the focus loss of the grid does.
  void Store(RecordGrid grid) {
    if (!s.run.GridChanged) return;
    if (grid == RecordGrid::Facility) {
      StoreFacGrid(s, grids.spfacil1, grids.spSister, window, ui);
    } else {
      StoreSecGrid(s, grids.spsector1, window, ui);
    }
  }

  // What the focus loss of any input grid does.
  void StoreGrid(std::string_view name) {
    if (s.run.GridChanged) RunGridStore(cycle.Context(), name);
  }

  Session s;
  MainGrids grids;
  RecordingCycleWindow window;
  EnablingPort port;
  ScriptedUi ui;
  WorkerPool pool{1};
  StoreLog stores;
  EditCycle cycle{EditCycleContext{s, grids, window, port, ui, stores.Runner()}};
};

struct Target {
  RecordGrid grid;
  int col;
};

// Whether a record grid's column is a model field the writer sets without the grid: one its
// table reads into a field, that the program does not work out.
bool FieldWritable(RecordGrid grid, int c) {
  if (grid == RecordGrid::Facility) {
    return c >= 1 && c <= kFacFixedCols && kFacColumns[static_cast<size_t>(c - 1)].field.read &&
           !kFacColumns[static_cast<size_t>(c - 1)].computed;
  }
  if (grid != RecordGrid::Sector || c < 1 || c > kSecCols) return false;
  return SecColumnAt(c).field.read && !SecColumnAt(c).computed;
}

// The value as a number straight into the record of kRow through the writer; its refusal's words.
std::optional<std::string> SetField(Session& s, const Sheet& g, RecordGrid grid, int col, const std::string& text) {
  const int index = grid == RecordGrid::Facility ? kFacIndexCol : kSecIndexCol;
  const size_t record = static_cast<size_t>(g.Number(index, kRow).value_or(0));
  EXPECT_GE(record, 1u);
  const std::optional<double> number = CellNumberOf(text);
  EXPECT_TRUE(number) << text;
  if (const std::optional<FieldRefusal> no = ApplyFieldEdit(s, grid, {{record, col, number.value_or(0)}}))
    return no->words;
  return std::nullopt;
}

Sheet& GridOf(Market& m, RecordGrid grid) {
  return grid == RecordGrid::Facility ? m.grids.spfacil1 : m.grids.spsector1;
}

// The new value of a number cell: one more (one less at its maximum, or where a larger one would
// pass the total area or the key of the next row), in single precision as the cells are read.
float NewNumber(const Session& s, const Sheet& g, Target t) {
  const float old = static_cast<float>(g.Number(t.col, kRow).value_or(0));
  const CellFormat f = g.Format(t.col, kRow);
  const bool facility = t.grid == RecordGrid::Facility;
  if (t.col == kFacKeyCol) return old + 0.01f;
  if (facility && t.col == kFacSalesAreaCol) return old - 1;
  if (!facility && t.col == kSecPopLimitCol) return static_cast<float>(s.model.Sectors[kRow].ThirdPop + 1);
  if (f.kind == CellKind::CheckBox || f.max <= 1) return old == 0 ? 1.0f : 0.0f;
  return old + 1 <= f.max ? old + 1 : old - 1;
}

std::string NewText(const Session& s, const Sheet& g, Target t) {
  const CellFormat f = g.Format(t.col, kRow);
  if (!f.IsNumeric()) {
    if (t.grid == RecordGrid::Sector && t.col == kSecLifestyleCol)
      return g.DisplayText(t.col, kRow) == "B2" ? "C3" : "B2";
    return "Zed";
  }
  return GeneralNumber(NewNumber(s, g, t));
}

// The value written into the cell with no edit at all, the cells the grid keeps in step with it
// written alike, and everything calculated afresh.
void SetDirectly(Market& m, Target t, const std::string& text) {
  Sheet& g = GridOf(m, t.grid);
  {
    GridEventsOff off(m.s.run);
    std::vector<int> cols{t.col};
    const bool facility = t.grid == RecordGrid::Facility;
    const int16_t basis = m.s.model.Header.SizeBasis;
    if (facility && t.col == (basis == 1 ? kFacSalesAreaCol : kFacTotalAreaCol)) cols.push_back(kFacSizeCol);
    if (!facility && t.col == kSecBasePopCol && m.s.run.ModelKind == "Balance") cols.push_back(kSecCurPopCol);
    for (int c : cols) {
      if (g.Format(c, kRow).IsNumeric()) {
        g.SetNumber(c, kRow, *CellNumberOf(text));
      } else {
        g.SetText(c, kRow, text);
      }
    }
  }
  m.s.run.GridChanged = true;
  m.Store(t.grid);
  CalcState& c = m.s.calc;
  c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = c.CurPopCalculated = false;
}

// A paste of the text, or Group Add of what brings the cell to it, at cell (c, r) of the grid.
void PasteInto(Market& m, const FocusedGrid& grid, int c, int r, const std::string& text) {
  EXPECT_TRUE(grid.sheet->SetActiveCell(c, r));
  EGPaste(m.s, grid, text + "\r\n", m.ui, &m.grids.spcorr);
}
void AddInto(Market& m, const FocusedGrid& grid, int c, int r, const std::string& text) {
  const float old = static_cast<float>(grid.sheet->Number(c, r).value_or(0));
  grid.sheet->UserSelectBlock(Block::Cell(c, r), false);
  m.ui.Input(GeneralNumber(*CellNumberOf(text) - old));
  EGGroupAdd(m.s, grid, m.ui, &m.grids.spcorr);
}

void Enter(Market& m, Target t, Way way, const std::string& text) {
  Sheet& g = GridOf(m, t.grid);
  const FocusedGrid focused{&g, t.grid == RecordGrid::Facility ? "spfacil1" : "spsector1"};
  switch (way) {
    case Way::Set: SetDirectly(m, t, text); return;
    case Way::Typed:
      ASSERT_TRUE(g.SetActiveCell(t.col, kRow));
      if (g.Format(t.col, kRow).kind == CellKind::CheckBox) {
        ASSERT_NE(g.DisplayText(t.col, kRow), text);
        ASSERT_TRUE(g.ToggleCheckBox());
        break;
      }
      ASSERT_TRUE(g.BeginEdit());
      ASSERT_EQ(g.CommitEdit(text), EditOutcome::Accepted);
      break;
    case Way::Pasted: PasteInto(m, focused, t.col, kRow, text); break;
    case Way::Added: AddInto(m, focused, t.col, kRow, text); break;
    case Way::Field: EXPECT_EQ(SetField(m.s, g, t.grid, t.col, text), std::nullopt); return;
  }
  m.Store(t.grid);
}

// Everything a value can reach: the records the store writes and the calculation's results.
void ExpectSame(const Session& a, const Session& b) {
  const Model& x = a.model;
  const Model& y = b.model;
  EXPECT_TRUE(x.Facilities == y.Facilities);
  EXPECT_TRUE(x.FacilityTexts == y.FacilityTexts);
  EXPECT_TRUE(x.FacilitySize == y.FacilitySize);
  EXPECT_TRUE(x.ClosedFlag == y.ClosedFlag);
  EXPECT_TRUE(x.CrossStreet == y.CrossStreet);
  EXPECT_TRUE(x.Sectors == y.Sectors);
  EXPECT_TRUE(x.SectorDemos == y.SectorDemos);
  EXPECT_TRUE(x.ExtraSecCols == y.ExtraSecCols);
  EXPECT_TRUE(x.Surveys == y.Surveys);
  EXPECT_TRUE(x.Barriers == y.Barriers);
  EXPECT_TRUE(x.CurveOverrides == y.CurveOverrides);
  EXPECT_TRUE(x.ImageOverrides == y.ImageOverrides);
  EXPECT_TRUE(x.RadiusOverrides == y.RadiusOverrides);
  EXPECT_TRUE(x.SisterPairs == y.SisterPairs);
  EXPECT_TRUE(x.Forecasts == y.Forecasts);
  EXPECT_EQ(x.Header.BarrierCount, y.Header.BarrierCount);
  EXPECT_EQ(x.Header.CurveOverrideCount, y.Header.CurveOverrideCount);
  EXPECT_EQ(x.Header.SisterPairCount, y.Header.SisterPairCount);
  EXPECT_EQ(x.ForecastCount, y.ForecastCount);
  const size_t f = static_cast<size_t>(x.Header.FacilityCount);
  for (size_t k = 1; k <= f; ++k) {
    for (size_t i = 1; i <= x.LifestyleWeights.firstCount(); ++i) {
      for (size_t j = 1; j <= x.LifestyleWeights.secondCount(); ++j)
        EXPECT_EQ(x.LifestyleWeights(i, j, k), y.LifestyleWeights(i, j, k))
            << "weight " << i << "," << j << " of " << k;
    }
  }
  EXPECT_TRUE(a.calc.FacilityVolume == b.calc.FacilityVolume);
  EXPECT_TRUE(a.calc.SectorDemand == b.calc.SectorDemand);
  EXPECT_TRUE(a.calc.TotalPull == b.calc.TotalPull);
}

// Every column a person can change, in both grids: the facility grid's 1 to 54 and its lifestyle
// weights, the sector grid's 1 to 34 and the extra values the model names. The computed and locked
// columns and the hidden index columns, which the program numbers, are not theirs.
std::vector<Target> EditableColumns(Market& m) {
  std::vector<Target> out;
  for (RecordGrid grid : {RecordGrid::Facility, RecordGrid::Sector}) {
    const Sheet& g = GridOf(m, grid);
    const int index = grid == RecordGrid::Facility ? kFacIndexCol : kSecIndexCol;
    for (int c = 1; c <= g.ColCount(); ++c) {
      if (c == index || g.IsLocked(c, kRow) || g.HasFormula(c, kRow)) continue;
      if (grid == RecordGrid::Sector && c > kSecLifestyleCol + m.s.model.Header.ExtraColumnCount) continue;
      out.push_back({grid, c});
    }
  }
  return out;
}

TEST(ColumnRules, EveryWayInGivesTheModelAndResultsOfTheValueSetDirectly) {
  for (bool tactics : {false, true}) {
    Market probe(tactics);
    ASSERT_FALSE(probe.s.model.ClosedFlag[kRow]);
    const std::vector<Target> targets = EditableColumns(probe);
    ASSERT_GT(targets.size(), 54u + 34u);
    for (const Target& t : targets) {
      const Sheet& g = GridOf(probe, t.grid);
      const std::string text = NewText(probe.s, g, t);
      const bool number =
          g.Format(t.col, kRow).kind == CellKind::Number || g.Format(t.col, kRow).kind == CellKind::CheckBox;
      Market expected(tactics);
      Enter(expected, t, Way::Set, text);
      expected.Calculate();
      for (Way way : {Way::Typed, Way::Pasted, Way::Added, Way::Field}) {
        if (way == Way::Added && !number) continue;  // Edit Grid arithmetic takes number cells only
        if (way == Way::Field && (!FieldWritable(t.grid, t.col) || !g.Format(t.col, kRow).IsNumeric())) continue;
        SCOPED_TRACE(std::string(tactics ? "Tactics " : "Balance ") +
                     (t.grid == RecordGrid::Facility ? "facility" : "sector") + " column " + std::to_string(t.col) +
                     " " + WayName(way) + " " + text);
        Market m(tactics);
        Enter(m, t, way, text);
        m.Calculate();
        ExpectSame(m.s, expected.s);
        if (way == Way::Field) continue;  // no door of its own: nothing to say
        // Nothing said but what the value itself makes the store and the calculation say.
        std::vector<std::string> said;
        for (const LoggedBox& box : m.ui.boxes) {
          if (box.text != kSurveyQuestion) said.push_back(box.text);
        }
        EXPECT_EQ(said, expected.ui.Texts());
      }
    }
  }
}

// A small model with every field its own value, its grids listening as the window's do.
struct SmallGrids : ::testing::Test {
  SmallGrids() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, fac, "Reg");
    LoadSecGrid(s, sec, "Reg");
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = s.calc.CurPopCalculated = true;
    cycle.Attach();
  }
  void PasteAt(Sheet& g, int c, int r, const std::string& text) {
    ASSERT_TRUE(g.SetActiveCell(c, r));
    EGPaste(s, {&g, &g == &fac ? "spfacil1" : "spsector1"}, text, ui, &grids.spcorr);
  }
  Session s;
  MainGrids grids;
  Sheet& fac = grids.spfacil1;
  Sheet& sec = grids.spsector1;
  RecordingCycleWindow window;
  EnablingPort port;
  ScriptedUi ui;
  StoreLog stores;
  EditCycle cycle{EditCycleContext{s, grids, window, port, ui, stores.Runner()}};
};

using ColumnRulesSmall = SmallGrids;

TEST_F(ColumnRulesSmall, AnEmptiedRatingIsRefusedWithItsRangeLikeEveryNumberColumn) {
  SetRatingsMaximum(fac, 5);
  fac.FocusIn();
  for (int c = kFacOperationCol; c <= kFacRating5Col; ++c) {
    SCOPED_TRACE(c);
    const std::string before = fac.DisplayText(c, 2);
    ASSERT_TRUE(fac.UserMoveTo(c, 2));
    ASSERT_TRUE(fac.BeginEdit());
    ui.Answer(Answer::OK);
    EXPECT_EQ(fac.CommitEdit(""), EditOutcome::Refused);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"A blank: " + ColumnHeadingOf(s, RecordGrid::Facility, c) +
                                                       " must be a number (0 to 5)"});
    EXPECT_EQ(fac.DisplayText(c, 2), before);
  }
  EXPECT_EQ(ColumnHeadingOf(s, RecordGrid::Facility, kFacOperationCol), "operation");
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(ColumnRulesSmall, APasteThatCannotTakeEveryCellTakesNoneAndSaysHowManyAndTheFirst) {
  s.run.ModelKind = "Tactics";
  struct Case {
    bool facilities;
    int col;
    int row;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {true, kFacCurveCol, 1, "150\t2\r\n2\t\r\n",
       "Nothing was pasted: 2 of 4 cells cannot be taken.  The first, \"150\" in row 1, column 13: curve is out of "
       "range (1 to 99.99)"},
      {true, kFacDrawCol, 2, "abc",
       "Nothing was pasted: 1 of 1 cell cannot be taken.  The first, \"abc\" in row 2, column 9: draw must be a "
       "number (1 to 99)"},
      {true, kFacObsVolCol, 1, "999\r\n\r\n",
       "Nothing was pasted: 1 of 2 cells cannot be taken.  The first, an empty cell in row 2, column 3: obs vol must "
       "be a number (0 to 999,999,999)"},
      {true, kFacDrawCol, 3, "20\r\n30",
       "Nothing was pasted: the block has 2 rows from row 3, and the grid ends at row 3."},
      {false, kSecPceCol, 1, "0",
       "Nothing was pasted: 1 of 1 cell cannot be taken.  The first, \"0\" in row 1, column 8: PCE cannot be zero"},
      {false, kSecLifestyleCol, 1, "Z9",
       "Nothing was pasted: 1 of 1 cell cannot be taken.  The first, \"Z9\" in row 1, column 34: Lifestyle Segment  "
       "error - the 1st character must be a letter between A and O "},
      {false, kSecCols, 2, "1\t2",
       "Nothing was pasted: the block has 2 columns from column 44, and the grid ends at column 44."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Sheet& g = c.facilities ? fac : sec;
    const std::string before = g.CopyText(Block::Range(1, 1, g.ColCount(), g.RowCount()));
    ui.Answer(Answer::OK);
    PasteAt(g, c.col, c.row, c.text);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(g.CopyText(Block::Range(1, 1, g.ColCount(), g.RowCount())), before);
    EXPECT_FALSE(s.run.GridChanged);
    EXPECT_TRUE(s.calc.PullCalculated && s.calc.MarketCalculated && s.calc.DistancesCalculated);
  }
  // A sales area pasted above the row's total area, alone or with a total area beside it, is
  // refused in the store's words; pasted with a larger total area it is taken.
  const double total = *fac.Number(kFacTotalAreaCol, 1);
  const std::string above = GeneralNumber(total + 1);
  const std::string refusal = "\"" + above + "\" in row 1, column " + std::to_string(kFacSalesAreaCol) + ": Facility " +
                              fac.DisplayText(kFacKeyCol, 1) + " has a sales area greater than the total area - error";
  const std::string before = fac.CopyText(Block::Range(1, 1, fac.ColCount(), fac.RowCount()));
  for (const auto& [text, counted] : {std::pair<std::string, std::string>{above, "1 of 1 cell"},
                                      {above + "\t" + GeneralNumber(total), "2 of 2 cells"}}) {
    SCOPED_TRACE(text);
    ui.Answer(Answer::OK);
    PasteAt(fac, kFacSalesAreaCol, 1, text);
    EXPECT_EQ(ui.TakeTexts(),
              std::vector<std::string>{"Nothing was pasted: " + counted + " cannot be taken.  The first, " + refusal});
    EXPECT_EQ(fac.CopyText(Block::Range(1, 1, fac.ColCount(), fac.RowCount())), before);
  }
  PasteAt(fac, kFacSalesAreaCol, 1, above + "\t" + GeneralNumber(total + 2));
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(fac.Number(kFacSalesAreaCol, 1), total + 1);

  // What passes is written whole, the lifestyle code as its scheme writes it.
  PasteAt(sec, kSecLifestyleCol - 1, 1, "note\tb2");
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(sec.DisplayText(kSecLifestyleCol, 1), "B2");
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.PullCalculated);
}

// Typed, pasted or added, a new draw asks once about the surveys of the facilities it changes,
// and a Yes rescales the first survey of each alike.
TEST_F(ColumnRulesSmall, EveryWayInAsksOnceAboutTheSurveysOfTheNewDraws) {
  AddThreeSurveys(s);  // the first of row 3's facility, the second and third of row 2's
  const std::vector<SurveyRec> start(s.model.Surveys.begin(), s.model.Surveys.end());
  std::vector<std::vector<SurveyRec>> after;
  for (Way way : {Way::Typed, Way::Pasted, Way::Added}) {
    SCOPED_TRACE(WayName(way));
    std::copy(start.begin(), start.end(), s.model.Surveys.begin());
    fac.SetNumber(kFacDrawCol, 2, 40);
    fac.SetNumber(kFacDrawCol, 3, 40);
    ui.Answer(Answer::Yes);
    const FocusedGrid focused{&fac, "spfacil1"};
    switch (way) {
      case Way::Typed:
        ASSERT_TRUE(fac.UserMoveTo(kFacDrawCol, 2));
        ASSERT_TRUE(fac.BeginEdit());
        fac.CommitEdit("50");
        ui.Answer(Answer::Yes);
        ASSERT_TRUE(fac.UserMoveTo(kFacDrawCol, 3));
        ASSERT_TRUE(fac.BeginEdit());
        fac.CommitEdit("50");
        break;
      case Way::Pasted: PasteAt(fac, kFacDrawCol, 2, "50\r\n50\r\n"); break;
      case Way::Added:
        fac.UserSelectBlock(Block::Range(kFacDrawCol, 2, kFacDrawCol, 3), false);
        ui.Input("10");
        EGGroupAdd(s, focused, ui, &grids.spcorr);
        break;
      case Way::Set:
      case Way::Field: break;
    }
    const std::vector<std::string> asked = ui.TakeTexts();
    EXPECT_EQ(asked, std::vector<std::string>(way == Way::Typed ? 2 : 1, kSurveyQuestion));
    EXPECT_TRUE(ui.AllAnswersUsed());
    after.emplace_back(s.model.Surveys.begin(), s.model.Surveys.end());
  }
  EXPECT_TRUE(after[0] == after[1]);
  EXPECT_TRUE(after[0] == after[2]);
  EXPECT_FALSE(after[0][0] == start[0]);
  EXPECT_FALSE(after[0][1] == start[1]);
  EXPECT_TRUE(after[0][2] == start[2]);  // the second survey of row 2's facility is left

  // A draw that comes back as it was asks nothing.
  PasteAt(fac, kFacDrawCol, 2, "50");
  EXPECT_TRUE(ui.TakeTexts().empty());
}

// What a map window's dialog calls for a value typed into one of its boxes.
TEST_F(ColumnRulesSmall, ADialogsValueIsCheckedAndAppliedByTheColumnsRule) {
  struct Case {
    RecordGrid grid;
    int col;
    const char* text;
    const char* refusal;  // empty: taken
  };
  const Case cases[] = {
      {RecordGrid::Facility, kFacDrawCol, "200", "draw is out of range (1 to 99)"},
      {RecordGrid::Facility, kFacDrawCol, "", "draw must be a number (1 to 99)"},
      {RecordGrid::Facility, kFacDrawCol, "5x", "draw must be a number (1 to 99)"},
      {RecordGrid::Facility, kFacDrawCol, "45", ""},
      {RecordGrid::Facility, kFacCurveCol, "0", "curve is out of range (1 to 99.99)"},
      {RecordGrid::Facility, kFacRadiusCol, "0", ""},
      {RecordGrid::Facility, kFacLatitudeCol, "0", "zero latitude is not allowed - please change"},
      {RecordGrid::Sector, kSecPceCol, "0", "PCE cannot be zero"},
      {RecordGrid::Sector, kSecPceCol, "1,234.5", ""},
      {RecordGrid::Sector, kSecFloatCol, "101", "Float % is out of range (0 to 100)"},
      {RecordGrid::Sector, kSecRadiusCol, "-1", "Radius is out of range (0 to 99.99)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ColumnEntry e = CheckColumnEntry(s, c.grid, c.col, c.text, CheckAt::Model);
    EXPECT_EQ(e.refusal, c.refusal);
    EXPECT_EQ(e.ok(), e.refusal.empty());
  }
  EXPECT_EQ(CheckColumnEntry(s, RecordGrid::Sector, kSecPceCol, "1,234.5").number, 1234.5);

  // A Balance PCE and float carry their bases, a total area of the size basis the size.
  s.model.Header.SizeBasis = 0;
  s.model.Sectors[2].Pce = 7.5f;
  RecordFieldChanged(s, RecordGrid::Sector, kSecPceCol, 2);
  EXPECT_EQ(s.model.Sectors[2].BasePce, 7.5f);
  EXPECT_FALSE(s.calc.MarketCalculated);
  EXPECT_TRUE(s.calc.PullCalculated);
  s.model.Facilities[2].TotalArea = 12345;
  RecordFieldChanged(s, RecordGrid::Facility, kFacTotalAreaCol, 2);
  EXPECT_EQ(s.model.FacilitySize[2], 12345);
  EXPECT_FALSE(s.calc.PullCalculated);
}

// ---- Every input grid, every entry a column refuses, every way in

// A column of an input grid, by the grid's control name.
struct GridColumn {
  RecordGrid grid;
  std::string_view sheet;
  int col;
};

constexpr std::pair<RecordGrid, std::string_view> kInputGrids[] = {
    {RecordGrid::Facility, "spfacil1"},      {RecordGrid::Sector, "spsector1"},
    {RecordGrid::Barrier, "spbarr"},         {RecordGrid::CurveOverride, "spCurOvr"},
    {RecordGrid::ImageOverride, "spImgOvr"}, {RecordGrid::RadiusOverride, "spRadOvr"},
    {RecordGrid::Sister, "spSister"},        {RecordGrid::Survey, "spcorr"},
    {RecordGrid::Forecast, "spForecast"},
};

// The key columns, whose entry must name a record of the model (or, in an override grid, a group).
bool IsKeyColumn(const GridColumn& g) {
  const bool overrides = g.grid == RecordGrid::CurveOverride || g.grid == RecordGrid::ImageOverride ||
                         g.grid == RecordGrid::RadiusOverride;
  if (overrides) return g.col == kOvrFacilityCol || g.col == kOvrSectorCol;
  if (g.grid == RecordGrid::Survey) return g.col == kCorrSectorCol;
  if (g.grid == RecordGrid::Sister) return g.col == kSisFacility1Col || g.col == kSisFacility2Col;
  return false;
}

// The row every way in writes in a grid.
int RowIn(const Sheet& g) { return std::min(kRow, g.RowCount()); }

// Every column a person can change of every input grid with numbers or keys: what the program
// fills, locks or hides is not theirs, nor a text column that names nothing.
std::vector<GridColumn> RuledColumns(Market& m) {
  std::vector<GridColumn> out;
  for (const auto& [grid, name] : kInputGrids) {
    const Sheet& g = *m.grids.ByName(name);
    EXPECT_GE(g.RowCount(), 1) << name;
    const int r = RowIn(g);
    for (int c = 1; c <= g.ColCount(); ++c) {
      const GridColumn col{grid, name, c};
      if (g.IsLocked(c, r) || g.HasFormula(c, r) || g.ColHidden(c)) continue;
      if (grid == RecordGrid::Facility && c == kFacIndexCol) continue;
      if (grid == RecordGrid::Sector && c > kSecLifestyleCol + m.s.model.Header.ExtraColumnCount) continue;
      const CellFormat f = g.Format(c, r);
      if ((f.kind != CellKind::Number && f.kind != CellKind::Currency) && !IsKeyColumn(col)) continue;
      out.push_back(col);
    }
  }
  return out;
}

enum class Entry { Above, Below, Emptied, Letters, Zero, Unknown };

const char* EntryName(Entry e) {
  switch (e) {
    case Entry::Above: return "above";
    case Entry::Below: return "below";
    case Entry::Emptied: return "emptied";
    case Entry::Letters: return "letters";
    case Entry::Zero: return "0";
    case Entry::Unknown: return "unknown key";
  }
  return "";
}

std::string EntryText(const CellFormat& f, Entry e) {
  switch (e) {
    case Entry::Above: return GeneralNumber(f.max + 1);
    case Entry::Below: return GeneralNumber(f.min - 1);
    case Entry::Emptied: return "";
    case Entry::Letters: return "abc";
    case Entry::Zero: return "0";
    case Entry::Unknown: return "999";
  }
  return "";
}

// Whether the column must refuse the entry: a number outside its range, letters, an emptied
// required cell, a key naming nothing, and a PCE of 0 (which would zero the sector's demand).
bool MustRefuse(const GridColumn& col, const CellFormat& f, Entry e) {
  switch (e) {
    case Entry::Above:
    case Entry::Below:
    case Entry::Letters:
    case Entry::Unknown: return true;
    case Entry::Emptied: return f.required || IsKeyColumn(col);
    case Entry::Zero: return !(f.min <= 0 && 0 <= f.max) || (col.grid == RecordGrid::Sector && col.col == kSecPceCol);
  }
  return false;
}

// The value written into the cell with no check at all, stored as the focus loss stores it, and
// everything calculated afresh.
void SetCellDirectly(Market& m, const GridColumn& col, const std::string& text) {
  if (col.grid == RecordGrid::Facility || col.grid == RecordGrid::Sector) {
    SetDirectly(m, {col.grid, col.col}, text);
    return;
  }
  Sheet& g = *m.grids.ByName(col.sheet);
  const int r = RowIn(g);
  {
    GridEventsOff off(m.s.run);
    if (text.empty()) {
      g.ClearCell(col.col, r);
    } else if (g.Format(col.col, r).IsNumeric()) {
      g.SetNumber(col.col, r, *CellNumberOf(text));
    } else {
      g.SetText(col.col, r, text);
    }
  }
  m.s.run.GridChanged = true;
  m.StoreGrid(col.sheet);
  CalcState& c = m.s.calc;
  c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = c.CurPopCalculated = false;
}

// The entry by one way in, then the grid's focus loss; the messages said on the way.
std::vector<std::string> EnterBy(Market& m, const GridColumn& col, Way way, const std::string& text) {
  Sheet& g = *m.grids.ByName(col.sheet);
  const int r = RowIn(g);
  const FocusedGrid focused{&g, col.sheet};
  m.ui.AnswerAllWith(Answer::No);
  switch (way) {
    case Way::Set: SetCellDirectly(m, col, text); break;
    case Way::Typed:
      EXPECT_TRUE(g.SetActiveCell(col.col, r));
      EXPECT_TRUE(g.BeginEdit());
      g.CommitEdit(text);
      if (g.IsEditing()) g.CancelEdit();
      break;
    case Way::Pasted: PasteInto(m, focused, col.col, r, text); break;
    case Way::Added: AddInto(m, focused, col.col, r, text); break;
    case Way::Field:
      // A door that writes the model straight says the writer's words.
      if (const std::optional<std::string> no = SetField(m.s, g, col.grid, col.col, text)) m.ui.MsgBox(*no);
      break;
  }
  if (way != Way::Set && way != Way::Field) m.StoreGrid(col.sheet);  // the direct value was stored with it
  std::vector<std::string> said;
  for (const LoggedBox& box : m.ui.boxes) {
    if (box.text != kSurveyQuestion) said.push_back(box.text);
  }
  m.ui.boxes.clear();
  return said;
}

TEST(ColumnRules, EveryEntryAColumnRefusesIsRefusedByEveryWayInAndChangesNothing) {
  for (bool tactics : {false, true}) {
    Market unedited(tactics);
    unedited.Calculate();
    Market probe(tactics);
    const std::vector<GridColumn> columns = RuledColumns(probe);
    ASSERT_GT(columns.size(), 150u);
    for (const GridColumn& col : columns) {
      const Sheet& g = *probe.grids.ByName(col.sheet);
      const CellFormat f = g.Format(col.col, RowIn(g));
      // The heading as the column's words name it (the test session sets no vocabulary words).
      const std::string heading = ColumnHeadingOf(probe.s, col.grid, col.col);
      const bool key = IsKeyColumn(col);
      std::vector<Entry> entries{Entry::Letters, Entry::Emptied};
      if (key) entries.push_back(Entry::Unknown);
      if (f.IsNumeric() && !key) entries.insert(entries.end(), {Entry::Above, Entry::Below, Entry::Zero});
      for (Entry e : entries) {
        const std::string text = EntryText(f, e);
        const bool refused = MustRefuse(col, f, e);
        std::optional<Market> direct;
        if (!refused) {
          direct.emplace(tactics);
          EnterBy(*direct, col, Way::Set, text);
          direct->Calculate();
        }
        for (Way way : {Way::Typed, Way::Pasted, Way::Added, Way::Field}) {
          // Edit Grid arithmetic reaches number cells with numbers only; a census tract of nine
          // digits and four decimals is beyond the single precision of an operand.
          const bool tract = col.grid == RecordGrid::Sector && col.col == kSecTractCol;
          // The writer of fields takes numbers, for the columns that hold a field of the record.
          if (way == Way::Field && (!FieldWritable(col.grid, col.col) || e == Entry::Letters || e == Entry::Emptied))
            continue;
          if (way == Way::Added && (key || tract || e == Entry::Letters || e == Entry::Emptied)) continue;
          // Nor does an operand reach past bounds wider than a single holds (the extra sector
          // columns' eleven digits): 1e11 as a single is inside them.
          if (way == Way::Added && (e == Entry::Above || e == Entry::Below)) {
            const float operand = static_cast<float>(e == Entry::Above ? f.max + 1 : f.min - 1);
            if (operand <= f.max && operand >= f.min) continue;
          }
          SCOPED_TRACE(std::string(tactics ? "Tactics " : "Balance ") + std::string(col.sheet) + " column " +
                       std::to_string(col.col) + " (" + heading + ") " + WayName(way) + " " + EntryName(e) + " \"" +
                       text + "\"");
          Market m(tactics);
          const std::vector<std::string> said = EnterBy(m, col, way, text);
          m.Calculate();
          if (!refused) {
            ExpectSame(m.s, direct->s);
            continue;
          }
          ExpectSame(m.s, unedited.s);
          // One refusal, in the column's words: its heading and range, or the key as entered.
          if (said.empty()) {
            ADD_FAILURE() << "refused without a word";
            continue;
          }
          const std::string& first = said.front();
          if (e == Entry::Unknown) {
            EXPECT_NE(first.find("999 is not a valid"), std::string::npos) << first;
          } else if (!key && !(col.grid == RecordGrid::Sector && col.col == kSecPceCol && e == Entry::Zero)) {
            if (!heading.empty()) {
              EXPECT_NE(first.find(heading), std::string::npos) << first;
            }
            EXPECT_NE(first.find(" to "), std::string::npos) << first;
          }
          if (way == Way::Pasted) {
            const std::string named = text.empty() ? "an empty cell" : "\"" + text + "\"";
            EXPECT_NE(first.find(named), std::string::npos) << first;
          }
          // Typed, the value comes first: a key's words begin with it (an emptied key as "A blank"),
          // the column's words follow it as a dialog's do; a PCE of 0 cannot be zero whatever it
          // was typed as.
          if (way == Way::Typed) {
            const bool pceZero = col.grid == RecordGrid::Sector && col.col == kSecPceCol && e == Entry::Zero;
            std::string named = (text.empty() ? std::string("A blank") : "\"" + text + "\"") + ": " + heading;
            if (key) named = (text.empty() ? std::string("A blank") : text) + " is not a valid ";
            if (pceZero) named = heading + " cannot be zero";
            EXPECT_EQ(first.rfind(named, 0), 0u) << first;
          }
        }
      }
    }
  }
}

// A good value of a smaller grid's column comes to the same by every way in as set directly.
TEST(ColumnRules, EveryWayIntoTheSmallerGridsGivesTheModelOfTheValueSetDirectly) {
  for (bool tactics : {false, true}) {
    Market probe(tactics);
    for (const GridColumn& col : RuledColumns(probe)) {
      if (col.grid == RecordGrid::Facility || col.grid == RecordGrid::Sector || IsKeyColumn(col)) continue;
      const Sheet& g = *probe.grids.ByName(col.sheet);
      const int r = RowIn(g);
      const CellFormat f = g.Format(col.col, r);
      const double old = g.Number(col.col, r).value_or(f.min);
      const double step = f.decimals > 0 ? 0.5 : 1;
      const std::string text = GeneralNumber(static_cast<float>(old + step <= f.max ? old + step : old - step));
      Market direct(tactics);
      const std::vector<std::string> directSaid = EnterBy(direct, col, Way::Set, text);
      direct.Calculate();
      for (Way way : {Way::Typed, Way::Pasted, Way::Added}) {
        SCOPED_TRACE(std::string(tactics ? "Tactics " : "Balance ") + std::string(col.sheet) + " column " +
                     std::to_string(col.col) + " " + WayName(way) + " " + text);
        Market m(tactics);
        const std::vector<std::string> said = EnterBy(m, col, way, text);
        m.Calculate();
        ExpectSame(m.s, direct.s);
        EXPECT_EQ(said, directSaid);
      }
    }
  }
}

// A value refused by a door, or by the store after it, changes nothing: the model, its results
// and every staleness flag stay as they were, and the refusal names the cell that cannot take it.
TEST(ColumnRules, ARefusedValueLeavesTheModelAndItsResultsAsTheyWere) {
  const struct {
    const char* sheet;
    int col;
    Way way;
    const char* text;
    const char* said;
  } cases[] = {
      {"spbarr", kBarCrossCountCol, Way::Pasted, "0",
       "Each barrier must have crosspts or 2 weights greater than or equal to .01"},
      {"spbarr", kBarCrossCountCol, Way::Added, "0",
       "Each barrier must have crosspts or 2 weights greater than or equal to .01"},
      {"spbarr", BarCrossXCol(1), Way::Pasted, "0", " long 1 crosspoint is 0.  The number of crosspoints is 1. "},
      {"spbarr", BarCrossXCol(1) + 1, Way::Added, "0", " lat 1 crosspoint is 0.  The number of crosspoints is 1. "},
      {"spSister", kSisFacility1Col, Way::Added, "0",
       "Row 1, column 2 error.  0 is not a valid facility id.  Operation Aborted row-1 col-2"},
      {"spcorr", kCorrSectorCol, Way::Added, "0",
       "Row 1, column 1 error.  0 is not a valid sector id.  Operation Aborted row-1 col-1"},
      {"spsector1", kSecPceCol, Way::Pasted, "40\t12345",
       "Nothing was pasted: 1 of 2 cells cannot be taken.  The first, \"12345\" in row 1, column 9: Demand is worked "
       "out by the program and cannot be changed"},
      {"spfacil1", kFacObsVolCol, Way::Pasted, "190000\t9.99",
       "Nothing was pasted: 1 of 2 cells cannot be taken.  The first, \"9.99\" in row 1, column 4: $/sqft is worked "
       "out by the program and cannot be changed"},
      {"spfacil1", kFacSalesAreaCol, Way::Added, "99999",
       "Row 1, column 19 error.  Facility 1 has a sales area greater than the total area - error.  Operation "
       "Aborted row-1 col-19"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.sheet) + " column " + std::to_string(k.col) + " " + WayName(k.way) + " \"" + k.text +
                 "\"");
    Market m(false);
    const CalcState& c = m.s.calc;
    ASSERT_TRUE(c.DistancesCalculated && c.PullCalculated && c.MarketCalculated);
    const bool curPop = c.CurPopCalculated;
    const SessionSnapshot before = SessionSnapshot::Take(m.s);
    Sheet& g = *m.grids.ByName(k.sheet);
    const FocusedGrid focused{&g, k.sheet};
    m.ui.AnswerAllWith(Answer::OK);
    if (k.way == Way::Pasted)
      PasteInto(m, focused, k.col, 1, k.text);
    else
      AddInto(m, focused, k.col, 1, k.text);
    m.StoreGrid(k.sheet);
    ASSERT_FALSE(m.ui.boxes.empty());
    EXPECT_EQ(m.ui.boxes.front().text, k.said);
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(m.s), kSnapModel | kSnapCalc));
    EXPECT_TRUE(c.DistancesCalculated && c.PullCalculated && c.MarketCalculated);
    EXPECT_EQ(c.CurPopCalculated, curPop);
  }
}

// A door's block with rows of its own: refused anywhere, the rows it added are taken off and the
// grid, the model and every flag are as they were; taken, the rows are there as the grid's new rows
// with the block's values, and what rows added make stale is cleared.
TEST(ColumnRules, ABlockWithAddedRowsIsTakenWholeOrTakenOff) {
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "taken" : "refused");
    Market m(false);
    Sheet& g = m.grids.spfacil1;
    const int rows = g.RowCount();
    const std::string shown = g.CopyText(Block::All());
    const SessionSnapshot before = SessionSnapshot::Take(m.s);
    const bool changed = m.s.grid.FacRowsChanged;
    // Two new rows; the second's latitude is refused unless the block is to be taken.
    const std::vector<CellEdit> edits = {
        {kFacKeyCol, rows + 1, "901", {}},
        {kFacDrawCol, rows + 1, "20", {}},
        {kFacKeyCol, rows + 2, "902", {}},
        {kFacDrawCol, rows + 2, "30", {}},
        {kFacLatitudeCol, rows + 2, taken ? "45" : "95", {}},
        {kFacSalesAreaCol, rows + 2, "1500", {}},
    };
    const std::optional<EditRefusal> no = ApplyRowsAddedEdit(m.s, RecordGrid::Facility, g, 2, edits);
    if (!taken) {
      ASSERT_TRUE(no.has_value());
      EXPECT_EQ(no->r, rows + 2);
      EXPECT_EQ(no->words, "latitude is out of range (-90 to 90)");
      EXPECT_EQ(g.RowCount(), rows);
      EXPECT_EQ(g.CopyText(Block::All()), shown);
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(m.s), kSnapModel | kSnapCalc));
      EXPECT_EQ(m.s.grid.FacRowsChanged, changed);
      // The check alone takes its rows off whatever it finds.
      EXPECT_TRUE(CheckRowsAddedEdit(m.s, RecordGrid::Facility, g, 2, edits).has_value());
      EXPECT_EQ(g.CopyText(Block::All()), shown);
      continue;
    }
    ASSERT_FALSE(no.has_value()) << no->words;
    ASSERT_EQ(g.RowCount(), rows + 2);
    EXPECT_EQ(g.Number(kFacKeyCol, rows + 2), 902);
    EXPECT_EQ(g.Number(kFacDrawCol, rows + 2), 30);
    EXPECT_EQ(g.Number(kFacSizeCol, rows + 2), 1500);  // kept in step with the sales area
    EXPECT_EQ(g.Number(kFacDrawCol, rows + 1), 20);
    EXPECT_TRUE(m.s.grid.FacRowsChanged);
    EXPECT_FALSE(m.s.calc.DistancesCalculated);
    EXPECT_TRUE(m.s.run.GridChanged);
  }
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// One row formatted apart from its column (a draw cell that takes 1 to 10 only): a draw of 50,
// which the column takes, is refused in the cell's words, the block writes nothing, and the
// rest of the column still takes it.
TEST(ColumnRules, ACellFormattedApartRefusesWhatItsColumnTakes) {
  Market m(false);
  Sheet& g = m.grids.spfacil1;
  g.SetFormat(Block::Range(kFacDrawCol, 2, kFacDrawCol, 2), RequiredNumber(CellFormat::Number(0, false, 1, 10)));
  const std::string shown = g.CopyText(Block::All());
  const std::vector<CellEdit> edits = {{kFacDrawCol, 1, "50", {}}, {kFacDrawCol, 2, "50", {}}};
  const std::optional<EditRefusal> no = ApplyColumnEdit(m.s, RecordGrid::Facility, g, edits);
  ASSERT_TRUE(no.has_value());
  EXPECT_EQ(no->r, 2);
  EXPECT_EQ(no->entry, "50");
  EXPECT_EQ(no->words, ColumnHeadingOf(m.s, RecordGrid::Facility, kFacDrawCol) + " is out of range (1 to 10)");
  EXPECT_EQ(g.CopyText(Block::All()), shown);
  EXPECT_FALSE(ApplyColumnEdit(m.s, RecordGrid::Facility, g, {{kFacDrawCol, 1, "50", {}}}).has_value());
  EXPECT_EQ(g.Number(kFacDrawCol, 1), 50);
}

}  // namespace
}  // namespace tavri
