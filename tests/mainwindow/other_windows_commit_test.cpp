// Every window of the program that reads or writes the model, besides the main window, acts on the
// model as the main window's grids hold it: each is opened, an edit is left pending in the facility
// grid (a typed value, a paste, Delete Row, Append Row, a sort with a value typed after it), and a
// command of the window then finds the edit stored, or, where the store refuses it, runs nothing
// and leaves the user at the main window's failing cell with its message.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "form1_fixture.h"
#include "graphs/forms/frm_graph.h"
#include "grids/fac_columns.h"
#include "grids/main_grids.h"
#include "maps/chain_table.h"
#include "maps/map_state.h"
#include "mainwindow/forms/frm_target_float.h"
#include "output/format_editor.h"
#include "output/forms/frm_format_report.h"
#include "session/session.h"
#include "ui/sheet_view.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

// A window with the menu item that opens it, what it needs before (nothing for most), its
// command that reads the model, and a number that command changes (how the test tells that it ran).
struct OtherWindow {
  const char* name;
  const char* item;
  void (*before)(Form1Fixture&);
  void (*command)(Form1Fixture&, QWidget&);
  int (*ran)(Form1Fixture&, QWidget&);
  std::vector<std::string> says{};                              // what the command says when it has run
  std::vector<std::string> (*saysOf)(Form1Fixture&) = nullptr;  // or, where it names the model's records
  bool leavesAnEditOfItsOwn = false;  // the new survey's or site's grid, for the user to fill in
};

// Every map window's Hide/Show Sis Bar button: a redraw of the model.
void SisBarButton(Form1Fixture&, QWidget& w) {
  auto* button = FindChild<QPushButton>(&w, "cmdShowSisBar");
  ASSERT_NE(button, nullptr);
  button->click();
}
int SisBarsShown(Form1Fixture& f, QWidget&) { return f.s.maps.Flags.SisBarsOn ? 1 : 0; }

// The decay curve of facility 2 typed into the graph window's entry row.
void CurveOfFacility2(Form1Fixture& f, QWidget& w) {
  auto* box = FindChild<QLineEdit>(&w, "txtFacil");
  ASSERT_NE(box, nullptr);
  QTest::keyClicks(box, QString::fromStdString(MapKeyText(f.s.model.Facilities[2].MapKey)));
  QTest::keyClick(box, Qt::Key_Return);
}
int CurvesDrawn(Form1Fixture&, QWidget& w) {
  const GraphWindowState& st = static_cast<FrmGraph&>(w).state;
  return st.firstCurve ? 0 : st.Graph(1).numSeries;
}

// A Balance FI of one report, run into a new output file.
void BalanceFI(Form1Fixture& f) { f.s.run.ModelKind = "Balance"; }
void ExecuteNewOutput(Form1Fixture& f, QWidget& w) {
  SetFIRows(f.form->FI().bal.spFI, {"B12 *"});
  f.ui.File(f.program.File("run.txt"));
  auto* execute = FindChild<QAction>(&w, "mnuExNew");
  ASSERT_NE(execute, nullptr);
  execute->trigger();
}
int OutputWritten(Form1Fixture& f, QWidget&) { return std::filesystem::exists(f.program.File("run.txt")) ? 1 : 0; }

// A report of three lines put into the Format Report window from the Balance FI window.
void FormatReportOfThreeLines(Form1Fixture& f) {
  BalanceFI(f);
  f.Trigger("mnuRWNewFI");
  f.program.Write("report.txt", "first\r\nsecond\r\nthird\r\n");
  f.ui.File(f.program.File("report.txt"), 1);
}
void HighlightPageTops(Form1Fixture&, QWidget& w) {
  auto* button = FindChild<QPushButton>(&w, "cmdHiLite");
  ASSERT_NE(button, nullptr);
  button->click();
}
int PageTopsMarked(Form1Fixture&, QWidget& w) {
  return static_cast<FrmFormatReport&>(w).Grid().Style(1, 1).backColor == kPageTopColour ? 1 : 0;
}

// A targeted release from the first open facility; the dialog opens and releases in Tactics, the
// grids' edits of the table are made in the fixture's mode.
void OpenTargetFloatInTactics(Form1Fixture& f) {
  const std::string kind = f.s.run.ModelKind;
  f.s.run.ModelKind = "Tactics";
  f.Trigger("mnuCalcRelTarFlt");
  f.s.run.ModelKind = kind;
}
void SetBox(QWidget& w, const char* name, const std::string& text) {
  auto* box = FindChild<QLineEdit>(&w, name);
  ASSERT_NE(box, nullptr);
  box->setText(QString::fromStdString(text));
}
void ClickButton(QWidget& w, const char* name) {
  auto* button = FindChild<QPushButton>(&w, name);
  ASSERT_NE(button, nullptr);
  button->click();
}
void ReleaseFromFirstOpenFacility(Form1Fixture& f, QWidget& w) {
  int16_t open = 1;
  while (f.s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
  SetBox(w, "txtFacil", MapKeyText(f.s.model.Facilities[static_cast<size_t>(open)].MapKey));
  SetBox(w, "txtRelease", "20");
  SetBox(w, "txtDistance", "9.99");
  const std::string kind = f.s.run.ModelKind;
  f.s.run.ModelKind = "Tactics";
  ClickButton(w, "CmdOK");
  f.s.run.ModelKind = kind;
}
int ReleaseDone(Form1Fixture&, QWidget& w) { return static_cast<FrmTargetFloat&>(w).DialogResult; }

// One more extra sector column applied to the model.
void OneMoreExtraColumn(Form1Fixture& f, QWidget& w) {
  const int count = f.s.model.Header.ExtraColumnCount % 10 + 1;
  SetBox(w, "txtXColCnt", std::to_string(count));
  for (int i = 1; i <= 10; ++i)
    SetBox(w, ("txtColName_" + std::to_string(i)).c_str(), i <= count ? "Extra" + std::to_string(i) : "");
  ClickButton(w, "cmdSaveCurrentOnly");
}
int ExtraColumns(Form1Fixture& f, QWidget&) { return f.s.model.Header.ExtraColumnCount; }

// A customer survey of facility 2 over sectors 1 and 2, imported from a file.
void ImportSurveyOfFacility2(Form1Fixture& f, QWidget& w) {
  const Model& m = f.s.model;
  f.program.Write("survey.txt",
                  MapKeyText(m.Sectors[1].MapKey) + ",25\r\n" + MapKeyText(m.Sectors[2].MapKey) + ",30\r\n");
  SetBox(w, "txtID", MapKeyText(m.Facilities[2].MapKey));
  SetBox(w, "txtFile", f.program.File("survey.txt"));
  ClickButton(w, "cmdImpCor");
}
std::vector<std::string> SurveyImported(Form1Fixture& f) {
  return {"2 sectors were imported for facility " + MapKeyText(f.s.model.Facilities[2].MapKey)};
}
int Surveys(Form1Fixture& f, QWidget&) { return f.s.model.Header.SurveyCount; }

// The survey and site tabs' dialogs, opened by their tabs' buttons.
void OpenNewSurvey(Form1Fixture& f) {
  f.form->ShowTab(kTabSurvey);
  ClickButton(*f.form, "cmdNewCorr");
}
void NewSurveyOfFacility2(Form1Fixture& f, QWidget& w) {
  SetBox(w, "txtFacID", MapKeyText(f.s.model.Facilities[2].MapKey));
  SetBox(w, "txtNumSec", "3");
  ClickButton(w, "cmdOK");
}
void OpenNewSite(Form1Fixture& f) {
  f.form->ShowTab(kTabSiteEvaluation);
  ClickButton(*f.form, "cmdAddSite");
}
void NewSiteRiverside(Form1Fixture&, QWidget& w) {
  SetBox(w, "txtSite", "Riverside1");
  SetBox(w, "txtYear", "2007");
  ClickButton(w, "cmdOK");
}
int Sites(Form1Fixture& f, QWidget&) { return f.s.model.Header.SiteCount; }

// The user defined sector report of one column, Census.
void SectorReportOfCensus(Form1Fixture&, QWidget& w) {
  auto* combo = FindChild<QComboBox>(&w, "cmbCol_2");
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  ClickButton(w, "cmdCreateReport");
}
int ReportRows(Form1Fixture& f, QWidget&) { return f.form->Grids().spReport.RowCount(); }

// The row's window opened as its row says: the registered windows by name, the graph and Format
// Report windows among the main window's children.
QWidget* OpenWindow(Form1Fixture& f, const OtherWindow& row) {
  if (row.before) row.before(f);
  if (row.item) f.Trigger(row.item);
  if (QWidget* w = f.form->Window(row.name)) return w;
  return f.form->findChild<QWidget*>(row.name);
}

// The inventory: a window that reads or writes the model and stays open beside the main window
// gets its row here.
const OtherWindow kOtherWindows[] = {
    {"FrmDP", "mnuDisplayPath", nullptr, SisBarButton, SisBarsShown},     // Path
    {"FrmDG", "mnuDisplayGroups", nullptr, SisBarButton, SisBarsShown},   // Groups
    {"FrmDO", "mnuDisplayOver", nullptr, SisBarButton, SisBarsShown},     // Overrides
    {"FrmDCO", "mnuDisplayCross", nullptr, SisBarButton, SisBarsShown},   // Crossover
    {"FrmDMS", "mnuDisplayMktShr", nullptr, SisBarButton, SisBarsShown},  // Market Share
    {"FrmGraph", "mnuGraphCurve", nullptr, CurveOfFacility2, CurvesDrawn},
    {"frmFIBal", "mnuRWNewFI", BalanceFI, ExecuteNewOutput, OutputWritten, {"FI file complete"}},
    {"frmFormatReport", "mnuFormatReport", FormatReportOfThreeLines, HighlightPageTops, PageTopsMarked},
    {"FrmTargetFloat", nullptr, OpenTargetFloatInTactics, ReleaseFromFirstOpenFacility, ReleaseDone},
    {"frmXtraSecCol", "mnuFXtraSecCol", nullptr, OneMoreExtraColumn, ExtraColumns},
    {"frmImpCor", "mnuFImpCor", nullptr, ImportSurveyOfFacility2, Surveys, {}, SurveyImported},
    {"FrmNewCorr", nullptr, OpenNewSurvey, NewSurveyOfFacility2, Surveys, {}, nullptr, true},
    {"FrmNewSite", nullptr, OpenNewSite, NewSiteRiverside, Sites, {}, nullptr, true},
    {"frmSecRpt", "mnuRptSecCreate", nullptr, SectorReportOfCensus, ReportRows},
};

enum class Pending { Typed, Pasted, RowDeleted, RowAppended, SortedThenTyped };

const char* NameOf(Pending p) {
  switch (p) {
    case Pending::Typed: return "Typed";
    case Pending::Pasted: return "Pasted";
    case Pending::RowDeleted: return "RowDeleted";
    case Pending::RowAppended: return "RowAppended";
    case Pending::SortedThenTyped: return "SortedThenTyped";
  }
  return "";
}

void PrintTo(const OtherWindow& w, std::ostream* os) { *os << w.name; }
void PrintTo(Pending p, std::ostream* os) { *os << NameOf(p); }

struct OtherWindowsCommit : Form1Fixture, ::testing::WithParamInterface<std::tuple<OtherWindow, Pending>> {
  OtherWindowsCommit() { LoadSampleMarket(); }

  Sheet& Facilities() {
    form->Tabs()->setCurrentIndex(kTabFacilities);
    Sheet& g = form->Grids().spfacil1;
    g.FocusIn();
    return g;
  }
  void Type(Sheet& g, int row, const char* text) {
    g.SetActiveCell(kFacDrawCol, row);
    ASSERT_TRUE(g.BeginEdit());
    g.CommitEdit(text);
  }
  std::vector<int32_t> Keys() const {
    std::vector<int32_t> keys;
    for (int16_t f = 1; f <= s.model.Header.FacilityCount; ++f) keys.push_back(s.model.Facilities[f].MapKey);
    return keys;
  }
};

struct OtherWindowsCommitOnActivation : Form1Fixture {
  OtherWindowsCommitOnActivation() { LoadSampleMarket(); }
  // The facility grid shown, with the focus as a click gives it.
  SheetView* FocusFacilities() {
    form->Tabs()->setCurrentIndex(kTabFacilities);
    auto* view = FindChild<SheetView>(form.get(), "spfacil1");
    if (!view) return nullptr;
    QApplication::setActiveWindow(form.get());
    view->setFocus(Qt::MouseFocusReason);
    view->sheet().FocusIn();
    return view;
  }
};

struct OtherWindowsRefusedEntry : OtherWindowsCommitOnActivation, ::testing::WithParamInterface<OtherWindow> {};

TEST_P(OtherWindowsCommit, TheWindowsCommandFindsTheMainWindowsEditStored) {
  const auto [window, pending] = GetParam();
  ui.AnswerAllWith(Answer::OK);
  QWidget* w = OpenWindow(*this, window);
  ASSERT_TRUE(w && w->isVisible());
  // What the window says as it first comes to the front (Format Report's set-up reminder) is
  // said now.
  QApplication::processEvents();
  ui.TakeTexts();

  Sheet& g = Facilities();
  std::vector<int32_t> keys = Keys();
  int drawnRecord = 0;
  switch (pending) {
    case Pending::Typed:
      Type(g, 20, "44");
      drawnRecord = 20;
      break;
    case Pending::Pasted:
      g.SetActiveCell(kFacDrawCol, 13);
      QGuiApplication::clipboard()->setText("55\r\n56\r\n57\r\n");
      Trigger("mnuEGPaste");
      drawnRecord = 13;
      break;
    case Pending::RowDeleted:
      g.SetActiveCell(kFacKeyCol, 7);
      ui.Answer(Answer::Yes);
      Trigger("mnuEGDeleteRow");
      keys.erase(keys.begin() + 6);
      break;
    case Pending::RowAppended: Trigger("mnuEGAppendRow"); break;
    case Pending::SortedThenTyped:
      g.SetActiveCell(kFacKeyCol, 1);
      Trigger("mnuEGSortD");
      Type(g, 1, "44");  // row 1 shows the last facility now
      drawnRecord = s.model.Header.FacilityCount;
      break;
  }
  ASSERT_TRUE(s.run.GridChanged);
  ui.TakeTexts();
  const int ran = window.ran(*this, *w);
  window.command(*this, *w);

  if (pending == Pending::RowAppended) {
    // The blank row's zero latitude is refused by the store: the window's command does not run.
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"zero latitude is not allowed - please change"});
    EXPECT_EQ(window.ran(*this, *w), ran);
    EXPECT_TRUE(s.run.GridChanged);
    EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);
    return;
  }
  EXPECT_NE(window.ran(*this, *w), ran);
  if (!window.leavesAnEditOfItsOwn) {
    EXPECT_FALSE(s.run.GridChanged);
  }
  EXPECT_EQ(Keys(), keys);
  if (pending == Pending::Pasted) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.model.Facilities[13 + i].DrawPct, 55.0f + i);
  } else if (drawnRecord > 0) {
    EXPECT_EQ(s.model.Facilities[drawnRecord].DrawPct, 44.0f);
  }
  // The chain table the window draws from (where it draws chains) is the model's own, read by the
  // records' positions now.
  const ChainTable now = BuildChainTable(s.model, s.maps.ChainPalette);
  const auto count = static_cast<size_t>(s.model.Header.FacilityCount);
  if (s.maps.Chains.FacChainIndx.size() < count) return;
  for (size_t f = 1; f <= count; ++f) EXPECT_EQ(s.maps.Chains.FacChainIndx[f], now.FacChainIndx[f]) << f;
}

// Coming to the window commits as its commands do: the Groups window brought to the front after a
// draw was typed in the main window finds it stored.
TEST_F(OtherWindowsCommitOnActivation, ComingToTheWindowCommitsTheEdit) {
  ui.AnswerAllWith(Answer::OK);
  QWidget* w = OpenInFront("mnuDisplayGroups", "FrmDG");
  ASSERT_NE(w, nullptr);
  QEvent away(QEvent::WindowDeactivate);
  QApplication::sendEvent(w, &away);
  Sheet& g = form->Grids().spfacil1;
  form->Tabs()->setCurrentIndex(kTabFacilities);
  g.FocusIn();
  g.SetActiveCell(kFacDrawCol, 20);
  ASSERT_TRUE(g.BeginEdit());
  g.CommitEdit("44");
  ASSERT_TRUE(s.run.GridChanged);
  // The window manager hands the front back to the window.
  QEvent back(QEvent::WindowActivate);
  QApplication::sendEvent(w, &back);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_EQ(s.model.Facilities[20].DrawPct, 44.0f);
}

// A value still in the grid's editor when the user goes to the window, and refused as its cell
// is left: the refusal is said in the grid's words, and the window's command does not run.
TEST_P(OtherWindowsRefusedEntry, AnEntryRefusedAsItIsCommittedStopsTheWindowsCommand) {
  const OtherWindow& window = GetParam();
  ui.AnswerAllWith(Answer::OK);
  QWidget* w = OpenWindow(*this, window);
  ASSERT_TRUE(w && w->isVisible());
  QApplication::processEvents();
  SheetView* view = FocusFacilities();
  ASSERT_NE(view, nullptr);
  Sheet& g = view->sheet();
  g.SetActiveCell(kFacDrawCol, 13);
  const float draw = s.model.Facilities[13].DrawPct;
  ui.TakeTexts();
  QTest::keyClicks(view, "500");
  ASSERT_TRUE(g.IsEditing());
  const int ran = window.ran(*this, *w);
  // The user goes to the window, which takes the front and the keys, and uses it; a map window
  // commits as it comes to the front.
  const size_t boxes = ui.boxes.size();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  if (ui.boxes.size() == boxes) window.command(*this, *w);
  QApplication::processEvents();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"500\": draw is out of range (1 to 99)"});
  EXPECT_EQ(window.ran(*this, *w), ran);
  EXPECT_EQ(s.model.Facilities[13].DrawPct, draw);
  EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);
  // The user is back on the cell that refused, and what they type next goes into it.
  EXPECT_EQ(g.ActiveCol(), kFacDrawCol);
  EXPECT_EQ(g.ActiveRow(), 13);
  EXPECT_EQ(QApplication::focusWidget(), view);
  QTest::keyClicks(view, "42");
  ASSERT_TRUE(g.IsEditing());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(g.DisplayText(kFacDrawCol, 13), "42");
  window.command(*this, *w);
  EXPECT_EQ(ui.TakeTexts(), window.saysOf ? window.saysOf(*this) : window.says);
  EXPECT_NE(window.ran(*this, *w), ran);
  EXPECT_FLOAT_EQ(s.model.Facilities[13].DrawPct, 42.0F);
}

// The main window's own commands take a refused cell entry as the other windows do: the command
// stops, and the user is back on the cell with the keys going into it.
TEST_F(OtherWindowsCommitOnActivation, AMainWindowCommandStopsAtAnEntryRefusedAsItIsCommitted) {
  struct Case {
    const char* item;
    bool (*ran)(const Session&, Form1&);
  };
  const Case cases[] = {
      {"mnuCalcMkt", [](const Session& x, Form1&) { return x.calc.MarketCalculated; }},
      {"mnuDisplayPath",
       [](const Session&, Form1& f) {
         QWidget* w = f.Window("FrmDP");
         return w && w->isVisible();
       }},
  };
  ui.AnswerAllWith(Answer::OK);
  SheetView* view = FocusFacilities();
  ASSERT_NE(view, nullptr);
  Sheet& g = view->sheet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    s.calc.MarketCalculated = false;
    g.SetActiveCell(kFacDrawCol, 13);
    const float draw = s.model.Facilities[13].DrawPct;
    ui.TakeTexts();
    QTest::keyClicks(view, "500");
    ASSERT_TRUE(g.IsEditing());
    Trigger(c.item);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"500\": draw is out of range (1 to 99)"});
    EXPECT_FALSE(c.ran(s, *form));
    EXPECT_EQ(s.model.Facilities[13].DrawPct, draw);
    EXPECT_EQ(g.ActiveCol(), kFacDrawCol);
    EXPECT_EQ(g.ActiveRow(), 13);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    EXPECT_TRUE(g.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }
}

// A Header Info box's text refused as a command commits it (the main window's own or another
// window's): the box's words, the value in force back in the box, the command does nothing, and
// the focus goes back to the box in the main window.
TEST_F(OtherWindowsCommitOnActivation, AFieldRefusedAsItIsCommittedStopsTheCommandAndKeepsTheField) {
  ui.AnswerAllWith(Answer::OK);
  Trigger("mnuDisplayPath");
  QWidget* path = form->Window("FrmDP");
  ASSERT_TRUE(path && path->isVisible());
  struct Case {
    const char* name;
    std::function<void()> command;
    std::function<bool()> ran;
  };
  const Case cases[] = {
      {"Calculate > Market", [this] { Trigger("mnuCalcMkt"); }, [this] { return s.calc.MarketCalculated; }},
      {"the Path window's Show Sis Bar", [this, path] { SisBarButton(*this, *path); },
       [this] { return s.maps.Flags.SisBarsOn; }},
  };
  auto* box = FindChild<QLineEdit>(form.get(), "txtInflation");
  ASSERT_NE(box, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.calc.MarketCalculated = false;
    s.maps.Flags.SisBarsOn = false;
    const float inflation = s.model.Header.InflationPct;
    form->Tabs()->setCurrentIndex(kTabHeaderInfo);
    QApplication::setActiveWindow(form.get());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "abc");
    ui.TakeTexts();
    c.command();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The inflation % must be a number"});
    EXPECT_FALSE(c.ran());
    EXPECT_EQ(s.model.Header.InflationPct, inflation);
    EXPECT_EQ(box->text().toFloat(), inflation);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), box->text());
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<OtherWindow, Pending>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryWindowEveryEdit, OtherWindowsCommit,
                         ::testing::Combine(::testing::ValuesIn(kOtherWindows),
                                            ::testing::Values(Pending::Typed, Pending::Pasted, Pending::RowDeleted,
                                                              Pending::RowAppended, Pending::SortedThenTyped)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(EveryWindow, OtherWindowsRefusedEntry, ::testing::ValuesIn(kOtherWindows),
                         [](const ::testing::TestParamInfo<OtherWindow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavri
