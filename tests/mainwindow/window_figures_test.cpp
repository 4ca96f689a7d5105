// Every window and report-writer run that shows or writes the market calculation's figures, left
// open beside the main window while the model changes there (a row deleted, appended or sorted, a
// typed size, draw or population, a Tactics close or open, Calculate > Image, the mode switch):
// used again, it shows or writes what the same window shows afresh after F2, never a figure of the
// calculation before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/number_format.h"
#include "calc/prepare_display.h"
#include "form1_fixture.h"
#include "grids/fac_columns.h"
#include "grids/main_grids.h"
#include "grids/sec_columns.h"
#include "maps/path_labels.h"
#include "session/session.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

struct WindowFigures;

// A window or run that reads calculated figures: the menu item that opens it, what it needs first,
// and what it shows or writes of the facility (sector) the test follows, drawn as its user draws it.
struct FiguresReader {
  const char* name;
  const char* window;
  const char* item;
  void (*prepare)(WindowFigures&);
  std::string (*read)(WindowFigures&, QWidget&);
  // The Balance report writer's rows mean nothing in Tactics: the switch, and a store closed or
  // opened in Tactics, are no change it reads.
  bool acrossTheModeSwitch = true;
};

// A change made in the main window while the reader stands open, and what the model needs before
// the reader opens (the Tactics mode for a store closed or opened).
struct ModelChange {
  const char* name;
  void (*apply)(WindowFigures&);
  void (*before)(WindowFigures&) = nullptr;
};

void PrintTo(const FiguresReader& r, std::ostream* os) { *os << r.name; }
void PrintTo(const ModelChange& c, std::ostream* os) { *os << c.name; }

struct WindowFigures : Form1Fixture, ::testing::WithParamInterface<std::tuple<FiguresReader, ModelChange>> {
  WindowFigures() {
    LoadSampleMarket();
    // Followed by key through every change: facility 8 and 9 stand after the row deleted, sector 3
    // after the sector row deleted.
    facKey = MapKeyText(s.model.Facilities[8].MapKey);
    otherFacKey = MapKeyText(s.model.Facilities[9].MapKey);
    secKey = MapKeyText(s.model.Sectors[3].MapKey);
  }

  Sheet& Grid(int tab) {
    form->Tabs()->setCurrentIndex(tab);
    Sheet& g = tab == kTabFacilities ? form->Grids().spfacil1 : form->Grids().spsector1;
    g.FocusIn();
    return g;
  }
  // The grid row of the facility (sector) with the key: the grids these changes type into stand in
  // the records' order.
  int FacilityRow(const std::string& key) const {
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      if (MapKeyText(s.model.Facilities[static_cast<size_t>(f)].MapKey) == key) return f;
    return 0;
  }
  int SectorRow(const std::string& key) const {
    for (int i = 1; i <= s.model.Header.SectorCount; ++i)
      if (MapKeyText(s.model.Sectors[static_cast<size_t>(i)].MapKey) == key) return i;
    return 0;
  }
  void Type(Sheet& g, int col, int row, const std::string& text) {
    g.SetActiveCell(col, row);
    ASSERT_TRUE(g.BeginEdit());
    g.CommitEdit(text);
  }
  void Enter(QWidget& w, const char* box, const std::string& text) {
    auto* line = FindChild<QLineEdit>(&w, box);
    ASSERT_NE(line, nullptr);
    line->setFocus(Qt::OtherFocusReason);
    line->selectAll();
    QTest::keyClicks(line, QString::fromStdString(text));
    QTest::keyClick(line, Qt::Key_Return);
  }
  static std::string Labels(QWidget& w, const char* prefix, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
      if (auto* l = FindChild<QLabel>(&w, (prefix + std::to_string(i)).c_str())) out += l->text().toStdString() + "|";
    return out;
  }
  // The user comes back to the window from the main window.
  static void ComeBack(QWidget& w) {
    QEvent away(QEvent::WindowDeactivate);
    QApplication::sendEvent(&w, &away);
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &back);
    QApplication::processEvents();
  }

  std::string facKey, otherFacKey, secKey;
  int runs = 0;
};

// ---- The readers

std::string FacilityView(WindowFigures& f, QWidget& w) {
  auto* facility = FindChild<QRadioButton>(&w, "optFacil");
  if (facility && !facility->isChecked()) facility->click();
  f.Enter(w, "txtFacSec", f.facKey);
  auto* head = FindChild<QLabel>(&w, "lblMileHead");
  return WindowFigures::Labels(w, "Label1_", 23) + (head ? head->text().toStdString() : "");
}

std::string SectorView(WindowFigures& f, QWidget& w) {
  auto* sector = FindChild<QRadioButton>(&w, "optSector");
  if (sector && !sector->isChecked()) sector->click();
  f.Enter(w, "txtFacSec", f.secKey);
  return WindowFigures::Labels(w, "Label1_", 23);
}

std::string CrossoverPair(WindowFigures& f, QWidget& w) {
  f.Enter(w, "txtFac_0", f.facKey);
  f.Enter(w, "txtFac_1", f.otherFacKey);
  return WindowFigures::Labels(w, "Label1_", 14);
}

// The TA Vol labels as the Path window prints them, each facility's text by its key.
std::string PathTaVolLabels(WindowFigures& f, QWidget& w) {
  auto* none = FindChild<QRadioButton>(&w, "OptFac_0");
  auto* taVol = FindChild<QRadioButton>(&w, "OptFac_8");
  if (!none || !taVol) return "no label options";
  none->click();
  taVol->click();
  if (!taVol->isChecked()) return "no TA Vol labels";
  std::string out;
  const Model& m = f.s.model;
  for (size_t i = 1; i <= static_cast<size_t>(m.Header.FacilityCount); ++i)
    if (FacLabelled(m, 8, i, false))
      out += MapKeyText(m.Facilities[i].MapKey) + "=" + FacLabelText(f.s, {}, 8, i).value_or("") + " ";
  return out;
}

void BalanceRows(WindowFigures& f) { SetFIRows(f.form->FI().bal.spFI, {"B7 " + f.facKey, "B1"}); }

// The Balance run of B7 (the followed facility's bands) and B1 (the market's totals) into a new file.
std::string BalanceRun(WindowFigures& f, QWidget& w) {
  if (f.form->FI().bal.spFI.RowCount() == 0) BalanceRows(f);
  const std::string file = f.program.File("run" + std::to_string(++f.runs) + ".txt");
  f.ui.File(file);
  auto* execute = FindChild<QAction>(&w, "mnuExNew");
  if (!execute) return "no Execute";
  execute->trigger();
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const FiguresReader kReaders[] = {
    {"MarketShareFacility", "FrmDMS", "mnuDisplayMktShr", nullptr, FacilityView},
    {"MarketShareSector", "FrmDMS", "mnuDisplayMktShr", nullptr, SectorView},
    {"Crossover", "FrmDCO", "mnuDisplayCross", nullptr, CrossoverPair},
    {"PathTaVol", "FrmDP", "mnuDisplayPath", nullptr, PathTaVolLabels},
    {"BalanceRun", "frmFIBal", "mnuRWNewFI", BalanceRows, BalanceRun, false},
};

// ---- The changes

void DeleteFacilityRow7(WindowFigures& f) {
  Sheet& g = f.Grid(kTabFacilities);
  g.SetActiveCell(kFacKeyCol, 7);
  f.ui.Answer(Answer::Yes);
  f.Trigger("mnuEGDeleteRow");
}

void DeleteSectorRow1(WindowFigures& f) {
  Sheet& g = f.Grid(kTabSectors);
  g.SetActiveCell(kSecKeyCol, 1);
  f.ui.Answer(Answer::Yes);
  f.Trigger("mnuEGDeleteRow");
}

// A new store beside facility 1, with its size and draw.
void AppendFacility(WindowFigures& f) {
  Sheet& g = f.Grid(kTabFacilities);
  const FacilityRec first = f.s.model.Facilities[1];
  f.Trigger("mnuEGAppendRow");
  const int r = g.RowCount();
  f.Type(g, kFacKeyCol, r, "99");
  f.Type(g, kFacNameCol, r, "Newcomer");
  f.Type(g, kFacLongitudeCol, r, GeneralNumber(first.X + 0.01));
  f.Type(g, kFacLatitudeCol, r, GeneralNumber(first.Y + 0.01));
  f.Type(g, kFacSalesAreaCol, r, "30000");
  f.Type(g, kFacTotalAreaCol, r, "40000");
  f.Type(g, kFacDrawCol, r, "60");
  f.Type(g, kFacCurveCol, r, GeneralNumber(first.Curve));
}

void SortByKeyDescending(WindowFigures& f) {
  Sheet& g = f.Grid(kTabFacilities);
  g.SetActiveCell(kFacKeyCol, 1);
  f.Trigger("mnuEGSortD");
}

void TypeSize(WindowFigures& f) {
  Sheet& g = f.Grid(kTabFacilities);
  const int col = f.s.model.Header.SizeBasis == 1 ? kFacSalesAreaCol : kFacTotalAreaCol;
  f.Type(g, kFacTotalAreaCol, f.FacilityRow(f.facKey), "90000");
  f.Type(g, col, f.FacilityRow(f.facKey), "80000");
}

void TypeDraw(WindowFigures& f) {
  Sheet& g = f.Grid(kTabFacilities);
  f.Type(g, kFacDrawCol, f.FacilityRow(f.facKey), "50");
}

void TypePopulation(WindowFigures& f) {
  Sheet& g = f.Grid(kTabSectors);
  const int row = f.SectorRow(f.secKey);
  f.Type(g, kSecBasePopCol, row, std::to_string(f.s.model.Sectors[static_cast<size_t>(row)].BasePop * 3 + 500));
}

void CalculateImage(WindowFigures& f) { f.Trigger("mnuCalcImage"); }

void SwitchToTactics(WindowFigures& f) {
  f.ui.Answer(Answer::No).Answer(Answer::OK);
  auto* mode = FindChild<QPushButton>(f.form.get(), "cmdMode");
  ASSERT_NE(mode, nullptr);
  mode->click();
  ASSERT_EQ(f.s.run.ModelKind, "Tactics");
}

// Close and Open Highlighted Facil on the facility of row 3, in Tactics.
void HighlightRow3(WindowFigures& f) {
  Sheet& g = f.Grid(kTabFacilities);
  g.SetActiveCell(kFacKeyCol, 3);
  g.UserSelectBlock(Block::Rows(3, 3), false);
}
void CloseRow3(WindowFigures& f) {
  HighlightRow3(f);
  f.Trigger("mnuCalcCloseFac");
  ASSERT_TRUE(f.s.model.ClosedFlag[3]);
}
void OpenRow3(WindowFigures& f) {
  HighlightRow3(f);
  f.Trigger("mnuCalcOpenFac");
  // Stored with the grid as the window commits it.
  ASSERT_EQ(f.form->Grids().spfacil1.DisplayText(kFacClosedCol, 3), "0");
}
void TacticsWithRow3Closed(WindowFigures& f) {
  SwitchToTactics(f);
  CloseRow3(f);
}

const ModelChange kModeSwitch{"ModeSwitched", SwitchToTactics};
const ModelChange kChanges[] = {
    {"FacilityRowDeleted", DeleteFacilityRow7},
    {"SectorRowDeleted", DeleteSectorRow1},
    {"FacilityRowAppended", AppendFacility},
    {"Sorted", SortByKeyDescending},
    {"SizeTyped", TypeSize},
    {"DrawTyped", TypeDraw},
    {"PopulationTyped", TypePopulation},
    {"ImageCalculated", CalculateImage},
    kModeSwitch,
    {"TacticsClosed", CloseRow3, SwitchToTactics},
    {"TacticsOpened", OpenRow3, TacticsWithRow3Closed},
};

std::vector<std::tuple<FiguresReader, ModelChange>> EveryCase() {
  std::vector<std::tuple<FiguresReader, ModelChange>> cases;
  for (const FiguresReader& r : kReaders)
    for (const ModelChange& c : kChanges)
      if (r.acrossTheModeSwitch || (c.apply != kModeSwitch.apply && !c.before)) cases.emplace_back(r, c);
  return cases;
}

QWidget* Open(WindowFigures& f, const FiguresReader& reader) {
  f.Trigger(reader.item);
  QWidget* w = f.form->Window(reader.window);
  if (!w) w = f.form->findChild<QWidget*>(reader.window);
  return w && w->isVisible() ? w : nullptr;
}

void PutAway(QWidget& w) {
  if (auto* exit = w.findChild<QPushButton*>("cmdExit")) {
    exit->click();
  } else {
    w.hide();
  }
  QApplication::processEvents();
}

TEST_P(WindowFigures, AWindowLeftOpenShowsWhatItShowsOpenedAfreshAfterF2) {
  const auto& [reader, change] = GetParam();
  ui.AnswerAllWith(Answer::OK);
  if (change.before) change.before(*this);
  Trigger("mnuCalcMkt");
  if (reader.prepare) reader.prepare(*this);
  QWidget* w = Open(*this, reader);
  ASSERT_NE(w, nullptr);
  const std::string before = reader.read(*this, *w);
  ASSERT_FALSE(before.empty());

  change.apply(*this);
  ui.TakeTexts();
  // Back in the window, the user draws the same figures again; a window the change put away is
  // opened again.
  if (!w->isVisible()) w = Open(*this, reader);
  ASSERT_NE(w, nullptr);
  WindowFigures::ComeBack(*w);
  const std::string kept = reader.read(*this, *w);
  EXPECT_TRUE(ResultsCurrent(s));
  const std::vector<std::string> said = ui.TakeTexts();
  EXPECT_EQ(std::count(said.begin(), said.end(), std::string(kFiguresOutOfDate)), 0);

  Trigger("mnuCalcMkt");
  PutAway(*w);
  w = Open(*this, reader);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(kept, reader.read(*this, *w));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<FiguresReader, ModelChange>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryReaderEveryChange, WindowFigures, ::testing::ValuesIn(EveryCase()), CaseName);

}  // namespace
}  // namespace tavri
