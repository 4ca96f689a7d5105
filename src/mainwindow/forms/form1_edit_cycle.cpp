// The main window's side of the grid edit cycle: the grids' events go to the core's EditCycle,
// tab clicks to ChooseTab, and CheckLast names the control with the focus for the core's commit.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "grids/adjust_dot_value.h"
#include "grids/cell_checks.h"
#include "grids/edit_cycle.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "mainwindow/calc_commands.h"
#include "mainwindow/check_last.h"
#include "mainwindow/forms/focus_back.h"
#include "mainwindow/forms/form1.h"
#include "reports/report_context.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"
#include "mainwindow/tab_change.h"
#include "session/session.h"
#include "ui/menu_action.h"
#include "ui/popup_keys.h"
#include "ui/sheet_view.h"

namespace tavri {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The grid a widget belongs to: the view itself, one of its frozen panes or its cell editor.
SheetView* GridViewOf(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* view = qobject_cast<SheetView*>(w)) return view;
  }
  return nullptr;
}

ActiveControl Describe(QWidget* w) {
  if (!w) return {};
  if (SheetView* view = GridViewOf(w)) return {ControlKind::Grid, view->objectName().toStdString()};
  // An editable list's line edit stands for its list.
  if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && qobject_cast<QLineEdit*>(w)) w = combo;
  const std::string name = w->objectName().toStdString();
  if (qobject_cast<QComboBox*>(w)) return {ControlKind::ComboBox, name};
  if (qobject_cast<QLineEdit*>(w)) return {ControlKind::TextBox, name};
  return {ControlKind::Other, name};
}

// The step to another tab a key asks for (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown, Ctrl+PageUp),
// or 0. The window takes these keys from whatever control has the focus: a grid would take them
// as its own and walk its cells, and the keyboard would never reach another tab.
int TabStep(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) return 0;
  switch (key.key()) {
    case Qt::Key_Tab: return key.modifiers() & Qt::ShiftModifier ? -1 : 1;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp: return -1;
    case Qt::Key_PageDown: return 1;
    default: return 0;
  }
}

// The tab `step` away from the one shown, round the ends, past the tabs not shown or not enabled.
int NextTab(const QTabWidget& tabs, int step) {
  const int n = tabs.count();
  for (int i = 1; i <= n; ++i) {
    const int index = ((tabs.currentIndex() + step * i) % n + n) % n;
    if (tabs.isTabEnabled(index) && tabs.isTabVisible(index)) return index;
  }
  return tabs.currentIndex();
}

}  // namespace

// What the core's edit cycle and CheckLast ask of the window. A child of the central widget, so
// that it stops listening to the grids before the window's grids are destroyed.
class EditCycleHub : public QObject, public CheckLastWindow {
 public:
  EditCycleHub(Form1* form, Session& s, MainGrids& grids, Ui& ui)
      : QObject(form->centralWidget()), form_(form), cycle_(EditCycleContext{s, grids, *this, *form, ui, {}}) {
    cycle_.Attach();
  }

  EditCycle& Cycle() { return cycle_; }

  void ShowTab(int tab) override { form_->ShowTab(tab); }
  int ShownTab() const override { return form_->ShownTab(); }
  void ShowMaximum(bool facilities, int16_t maximum) override { form_->ShowMaximum(facilities, maximum); }

  void PopUpMenu(std::string_view menu) override { RequiredChild<QMenu>(*form_, Q(menu)).popup(PopUpPoint()); }

  void FocusControl(std::string_view control) override {
    if (auto* w = OwnControl(*form_, Q(control))) w->setFocus(Qt::OtherFocusReason);
  }

  SurveyTabInput SurveyTab() const override { return form_->ReadSurveyTab(); }
  SiteTabInput SiteTab() const override { return form_->ReadSiteTab(); }

  std::string Text(std::string_view control) const override {
    if (auto* e = OwnChild<QLineEdit>(*form_, Q(control))) return e->text().toStdString();
    if (auto* c = OwnChild<QComboBox>(*form_, Q(control))) return c->currentText().toStdString();
    return {};
  }

  int Index(std::string_view control) const override {
    auto* c = OwnChild<QComboBox>(*form_, Q(control));
    return c ? c->currentIndex() : -1;
  }

  void ApplyField(std::string_view control, const FieldOutcome& outcome) override {
    ApplyFieldOutcome(control, outcome, *form_);
    if (outcome.tab) form_->ShowTab(*outcome.tab);
    // After the command's own focus handling has finished.
    if (!outcome.focus.empty()) SendFocusBack(*form_, this, Q(outcome.focus));
  }

  // The tab shown before the click, which the Market Totals tab needs.
  int previousTab = 0;

  // A click on another tab, the wheel over the tabs or Ctrl+Tab first takes the focus from the
  // control of the page shown, so that its edit is committed while its page is still up. A store
  // or a field that refuses keeps the page: the gesture is dropped and the user stays at the
  // failing cell, under the tab that is highlighted.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every event of the program passes here (the tab keys are taken from any control): the
    // others go on untouched.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::Wheel &&
        type != QEvent::KeyPress)
      return false;
    QTabWidget* tabs = form_->Tabs();
    QTabBar* bar = tabs->tabBar();
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        if (watched != bar) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = bar->tabAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || index < 0 || index == bar->currentIndex()) return false;
        return !LeaveShownPage();
      }
      case QEvent::Wheel: return watched == bar && !LeaveShownPage();
      case QEvent::KeyPress: {
        const int step = TabStep(*static_cast<QKeyEvent*>(event));
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!step || !widget || widget->window() != form_ || QApplication::activeModalWidget()) return false;
        if (LeaveShownPage()) tabs->setCurrentIndex(NextTab(*tabs, step));
        return true;
      }
      default: return false;
    }
  }

 private:
  // Moves the focus from the shown page's control to the tab bar; false when a refusal kept the
  // user on the page (the focus given back to it, or the command's abort set).
  bool LeaveShownPage() {
    QTabWidget* tabs = form_->Tabs();
    QWidget* page = tabs->currentWidget();
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (!page || !focused || !page->isAncestorOf(focused)) return true;
    Session& s = cycle_.Context().s;
    s.run.AbortFlag = false;
    TakeFocusSentBack(*form_);
    QPointer<SheetView> grid = GridViewOf(focused);
    const int refusalsBefore = cycle_.EntriesRefused();
    const int col = grid ? grid->sheet().ActiveCol() : 0;
    const int row = grid ? grid->sheet().ActiveRow() : 0;
    tabs->tabBar()->setFocus(Qt::MouseFocusReason);
    QWidget* now = QApplication::focusWidget();
    const bool keptOnPage = now && page->isAncestorOf(now);
    QPointer<QWidget> sentBack = TakeFocusSentBack(*form_);
    // A box that refused its entry gives itself the focus back once its message has gone, when
    // the window is active again; until then the focus may stand anywhere. A cell that refused
    // its entry has put the value in force back and stays active.
    const bool refused = !form_->EntriesSettled() || cycle_.EntriesRefused() != refusalsBefore;
    if (!keptOnPage && !s.run.AbortFlag && !sentBack && !refused) return true;
    // A field sends the focus back after the event; a store that named no control to return to
    // leaves the user where they were (in the grid, where its refused entry's editor has gone).
    QPointer<QWidget> back = sentBack ? sentBack : focused;
    if ((!back || !back->isVisible()) && grid) back = grid.data();
    // The user is back on the cell whose entry was refused.
    if (grid && cycle_.EntriesRefused() != refusalsBefore) grid->sheet().SetActiveCell(col, row);
    if (!keptOnPage && back && back->isVisible()) back->setFocus(Qt::OtherFocusReason);
    s.run.AbortFlag = false;
    return false;
  }

  Form1* form_;
  EditCycle cycle_;
};

// The hub's filter asks the tab widget for its bar, which is undefined once the tab widget has
// begun to go.
void Form1::DisconnectEditCycle() {
  if (!cycleHub_) return;
  tabdata_->tabBar()->removeEventFilter(cycleHub_);
  qApp->removeEventFilter(cycleHub_);
}

void Form1::ConnectEditCycle() {
  session_.mainEdit.SetCommit([this] { return CommitForOtherWindow(); });
  cycleHub_ = new EditCycleHub(this, session_, *grids_, ui_);
  cycleHub_->previousTab = tabdata_->currentIndex();
  tabdata_->tabBar()->installEventFilter(cycleHub_);
  // The tab keys reach the window from any of its controls, a grid included.
  qApp->installEventFilter(cycleHub_);
  connect(tabdata_, &QTabWidget::currentChanged, cycleHub_, [this](int index) {
    const int previous = cycleHub_->previousTab;
    cycleHub_->previousTab = index;
    ChooseTab(cycleHub_->Cycle().Context(), Pool(), previous, index);
    // A calculation made behind another tab left the table on show to be rewritten now.
    if (index == kTabReport) {
      CalcCommandContext c = CalcCtx();
      ReportContext reports = ReportCtx();
      RunDueReportRewrite(c, reports.window);
    }
  });
  if (auto* notInc = OwnChild<QLineEdit>(*this, "txtNotInc")) {
    // Hidden in every mode: the survey command reads its text with the tab's other entries.
    if (headerBoxes_) headerBoxes_->Add(notInc, kJudgedByCommand);
    connect(notInc, &QLineEdit::textEdited, cycleHub_, [this] { NotIncChanged(session_); });
  }
}

void Form1::CheckLast() {
  QWidget* focused = focusWidget();
  CheckLast(focused ? focused : QApplication::focusWidget());
}

void Form1::CheckLast(QWidget* actCntl) {
  const int refusedBefore = cycleHub_->Cycle().EntriesRefused();
  QPointer<SheetView> grid = GridViewOf(actCntl);
  const int col = grid ? grid->sheet().ActiveCol() : 0;
  const int row = grid ? grid->sheet().ActiveRow() : 0;
  TakeFocusSentBack(*this);
  tavri::CheckLast(cycleHub_->Cycle().Context(), *cycleHub_, Describe(actCntl));
  const bool entryRefused = cycleHub_->Cycle().EntriesRefused() != refusedBefore;
  // A value still in a cell's editor, refused as the commit left its cell, or a field's text
  // refused with the focus sent back to the field: the command stops as for a refused store, and
  // the user is back on that cell or in that field, where the next keys go.
  if (!entryRefused && !FocusIsSentBack(*this)) return;
  session_.run.AbortFlag = true;
  if (grid && entryRefused) grid->sheet().SetActiveCell(col, row);
}

bool Form1::CommitForOtherWindow() {
  QWidget* focused = focusWidget();
  const ActiveControl act = Describe(focused);
  const auto editing = [this] {
    for (const GridHandlers& h : kEditCycleTable) {
      const Sheet* grid = grids_->ByName(h.grid);
      if (grid && grid->IsEditing()) return true;
    }
    return false;
  };
  const bool field = act.kind == ControlKind::TextBox || act.kind == ControlKind::ComboBox;
  if (!session_.run.GridChanged && !editing() && !field) return true;
  QPointer<SheetView> grid = GridViewOf(focused);
  CheckLast(focused);
  if (!session_.run.AbortFlag) return true;
  // Committed from another window's command, the closed editor handed this window's focus on to the
  // tab bar: the grid takes the keys again when the window comes to the front.
  if (grid) grid->setFocus(Qt::OtherFocusReason);
  show();
  raise();
  activateWindow();
  return false;
}

void Form1::ShowTab(int tab) {
  if (tab < 0 || tab >= tabdata_->count()) return;
  if (cycleHub_->Cycle().InLostFocus()) {
    // A store refused the grid that is losing the focus to a tab switch still under way: the
    // switch back waits until that one has finished.
    QTimer::singleShot(0, cycleHub_, [this, tab] { tabdata_->setCurrentIndex(tab); });
    return;
  }
  tabdata_->setCurrentIndex(tab);
}

int Form1::ShownTab() const { return tabdata_->currentIndex(); }

void Form1::ShowMaximum(bool facilities, int16_t maximum) {
  SetText(kMainWindow, facilities ? "txtMaxFac" : "txtMaxSec", std::to_string(maximum));
}

void Form1::AdjustDotValue(int32_t ic, float& draw) { tavri::AdjustDotValue(session_, grids_->spcorr, ui_, ic, draw); }

EditCycle& Form1::EditCycleController() { return cycleHub_->Cycle(); }

}  // namespace tavri
