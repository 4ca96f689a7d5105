// Every window of the program that reads or writes the model, besides the main window, acts on the
// model as the main window's grids hold it: each is opened, an edit is left pending in the facility
// grid (a typed value, a paste, Delete Row, Append Row, a sort with a value typed after it), and a
// command of the window then finds the edit stored, or, where the store refuses it, runs nothing
// and leaves the user at the main window's failing cell with its message.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "form1_fixture.h"
#include "grids/fac_columns.h"
#include "grids/main_grids.h"
#include "maps/chain_table.h"
#include "maps/map_state.h"
#include "session/session.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

// A window with the menu item that opens it; its Hide/Show Sis Bar button is the command run (a
// redraw of the model that every map window has).
struct OtherWindow {
  const char* name;
  const char* item;
};

// The inventory: a window that reads or writes the model and stays open beside the main window
// gets its row here.
constexpr OtherWindow kOtherWindows[] = {
    {"FrmDP", "mnuDisplayPath"},     // Path
    {"FrmDG", "mnuDisplayGroups"},   // Groups
    {"FrmDO", "mnuDisplayOver"},     // Overrides
    {"FrmDCO", "mnuDisplayCross"},   // Crossover
    {"FrmDMS", "mnuDisplayMktShr"},  // Market Share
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

TEST_P(OtherWindowsCommit, TheWindowsCommandFindsTheMainWindowsEditStored) {
  const auto [window, pending] = GetParam();
  ui.AnswerAllWith(Answer::OK);
  Trigger(window.item);
  QWidget* w = form->Window(window.name);
  ASSERT_TRUE(w && w->isVisible());
  auto* command = FindChild<QPushButton>(w, "cmdShowSisBar");
  ASSERT_NE(command, nullptr);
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
  const bool sisBars = s.maps.Flags.SisBarsOn;
  command->click();

  if (pending == Pending::RowAppended) {
    // The blank row's zero latitude is refused by the store: the window's command does not run.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"zero latitude is not allowed - please change"});
    EXPECT_EQ(s.maps.Flags.SisBarsOn, sisBars);
    EXPECT_TRUE(s.run.GridChanged);
    EXPECT_EQ(form->Tabs()->currentIndex(), kTabFacilities);
    return;
  }
  EXPECT_NE(s.maps.Flags.SisBarsOn, sisBars);
  EXPECT_FALSE(s.run.GridChanged);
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
TEST_F(OtherWindowsCommitOnActivation, AnEntryRefusedAsItIsCommittedStopsTheWindowsCommand) {
  ui.AnswerAllWith(Answer::OK);
  Trigger("mnuDisplayPath");
  QWidget* w = form->Window("FrmDP");
  ASSERT_TRUE(w && w->isVisible());
  auto* command = FindChild<QPushButton>(w, "cmdShowSisBar");
  ASSERT_NE(command, nullptr);
  SheetView* view = FocusFacilities();
  ASSERT_NE(view, nullptr);
  Sheet& g = view->sheet();
  g.SetActiveCell(kFacDrawCol, 13);
  const float draw = s.model.Facilities[13].DrawPct;
  ui.TakeTexts();
  QTest::keyClicks(view, "500");
  ASSERT_TRUE(g.IsEditing());
  const bool sisBars = s.maps.Flags.SisBarsOn;
  command->click();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"\"500\": draw is out of range (1 to 99)"});
  EXPECT_EQ(s.maps.Flags.SisBarsOn, sisBars);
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
  command->click();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
  EXPECT_NE(s.maps.Flags.SisBarsOn, sisBars);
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

std::string CaseName(const ::testing::TestParamInfo<std::tuple<OtherWindow, Pending>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryWindowEveryEdit, OtherWindowsCommit,
                         ::testing::Combine(::testing::ValuesIn(kOtherWindows),
                                            ::testing::Values(Pending::Typed, Pending::Pasted, Pending::RowDeleted,
                                                              Pending::RowAppended, Pending::SortedThenTyped)),
                         CaseName);

}  // namespace
}  // namespace tavri
