/*
 * Builds the main window in code and carries out what the core asks of it by window and object
 * name. The constructor makes the owned windows, the menus and the tabs and then connects the
 * commands, because these work on the finished parts. Find turns a name into an action or control
 * for SetText, SetEnabled and SetVisible, so the object names given while building must match the
 * names the core uses. The grid views show sheets owned by grids_, which shapes the order of the
 * destructor. Closing passes through closeEvent, where ending_ tells whether leaving has already
 * been agreed.
 */
#include "mainwindow/forms/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <set>

#include "base/worker_pool.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/survey_grid.h"
#include "mainwindow/about.h"
#include "mainwindow/forms/frm_dco.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_district_sum_rpt.h"
#include "mainwindow/forms/frm_dms.h"
#include "mainwindow/forms/frm_do.h"
#include "mainwindow/forms/frm_dp.h"
#include "mainwindow/forms/frm_status.h"
#include "mainwindow/forms/header_field_wiring.h"
#include "ui/entry_boxes.h"
#include "mainwindow/forms/twips.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/quit.h"
#include "mainwindow/tab_change.h"
#include "mainwindow/startup.h"
#include "mainwindow/sys_settings.h"
#include "mainwindow/tab_change.h"
#include "maps/map_state.h"
#include "model/model_records.h"
#include "maps/forms/sector_dialog_windows.h"
#include "session/recent_models.h"
#include "session/session.h"
#include "ui/clipboard_keys.h"
#include "ui/dialog_frames.h"
#include "ui/menu_action.h"
#include "ui/own_child.h"
#include "ui/qt_ui.h"
#include "ui/sheet_view.h"
#include "writer/editor/fi_editor.h"
#include "writer/forms/frm_fi_bal.h"
#include "writer/forms/frm_fi_tac.h"

namespace tavri {

namespace {

constexpr QColor kBackColor(255, 224, 192);
constexpr QColor kModeBalanceColor(128, 128, 255);

// Indexed by the kTab constants, so a caption's place here must match its tab's number.
constexpr const char* kTabCaptions[16] = {"Header Info",     "Facilities",      "Sectors",         "Barriers",
                                          "Curve Override",  "Image Override",  "Radius Override", "Sister Pairs",
                                          "Project Info",    "Facility Groups", "Sector Groups",   " Survey Data",
                                          "Site Evaluation", "Market Totals",   "Report",          "Forecast"};

// The length comes from the view, so the text need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A child widget shows its own Window colour only with autoFillBackground on; without it the
// palette change would not be seen.
void Paint(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, kBackColor);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

QLabel* Label(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}
// The entries come later through SetListEntries, and with this policy the size hint follows them
// whenever they change.
QComboBox* Combo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return c;
}

// A caption and its field in one row of a grid layout, from column `col`.
void Row(QGridLayout* g, int row, int col, QLabel* label, QWidget* field) {
  g->addWidget(label, row, col);
  g->addWidget(field, row, col + 1);
}

// A menu's text as it shows a path: "&" is no access key there.
QString PathCaption(const std::string& path) { return ToQt(path).replace("&", "&&"); }

}  // namespace

// The grids and the worker pool are made before the body runs, because FrmDG is given references
// to both.
Form1::Form1(Session& session, Ui& ui, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      ui_(ui),
      settings_(settings),
      grids_(std::make_unique<MainGrids>()),
      pool_(std::make_unique<WorkerPool>()) {
  sectorDialogs_ = std::make_unique<SectorDialogWindows>(session_, session_.maps, ui_, this);
  // Must come before the two FI windows below, which are built on fi_->bal and fi_->tac.
  fi_ = std::make_unique<FIWindows>(session_.writer);
  setObjectName("Form1");
  Paint(this);
  new DialogFrames(this);

  // Each window has this one as parent, so Qt deletes it with the main window unless the
  // destructor has done so before.
  QWidget* owned[] = {new FrmDO(session_, session_.maps, ui_, this),
                      new FrmDCO(session_, session_.maps, ui_, this),
                      new FrmDG(session_, session_.maps, ui_, *grids_, *pool_, this),
                      new FrmDP(session_, session_.maps, ui_, this),
                      new FrmDMS(session_, session_.maps, ui_, this),
                      new FrmFIBal(fi_->bal, FIHost(), this),
                      new FrmFITac(fi_->tac, FIHost(), this),
                      new FrmDistrictSumRpt(session_, ui_, this),
                      new FrmStatus(this)};
  // The key is the object name each window carries, so these names must differ from one another
  // and be those that Window() is asked for.
  for (QWidget* w : owned) {
    w->hide();
    windows_[w->objectName().toStdString()] = w;
  }

  // Menus and tabs come before the connections: ConnectHeaderFields is handed the tabdata_ that
  // BuildTabs makes, and the loop at the end walks the actions that exist by then.
  BuildMenus();
  BuildTabs();
  headerBoxes_ = &ConnectHeaderFields(this, tabdata_, session_, *grids_, *this, ui_);
  ConnectEditCycle();
  ConnectFileMenu();
  ConnectReportCommands();
  ConnectEditGridCommands();
  ConnectGridOrderCommands();
  ConnectSystemFileCommands();
  ConnectCalculateCommands();
  ConnectSurveySiteTabs();
  ConnectDisplayCommands();
  ConnectGraphCommands();
  ConnectReportWriterCommands();
  ConnectImportCommands();
  // Connected after every command, so this runs when the command has: whichever of them ran the
  // market totals, the totals tab shows what they wrote.
  for (QAction* item : OwnChildren<QAction>(*this)) {
    // An action that opens a submenu runs no command itself and is passed over.
    if (!item->menu()) connect(item, &QAction::triggered, this, [this] { ShowTotalsLabels(session_.calc, *this); });
  }
  resize(1024, 720);
  SetFormCaptions();
}

// The order matters. The hooks in the session go first, then the windows and views that show data
// owned by this object, and only after this body do the members holding that data die.
Form1::~Form1() {
  // The session is only borrowed and can live on after this window, so it must not keep callbacks
  // that lead back here.
  session_.mainEdit.SetCommit({});
  session_.mainEdit.SetFigures({});
  DisconnectEditCycle();
  DeleteGraphWindows();
  // The grid views use the sheets in grids_, which die before the base class deletes children.
  gridViews_.clear();
  // The map held plain pointers, so clearing it deleted no view; the views go here, as descendants
  // of the central widget. takeCentralWidget hands ownership to the caller, which keeps the base
  // class from deleting it a second time.
  delete takeCentralWidget();
  // The FI windows show the grids of fi_, which dies before the base class deletes children.
  for (std::string_view w : {"frmFIBal", "frmFITac"}) {
    auto it = windows_.find(w);
    if (it == windows_.end()) continue;
    // Deleting a child also takes it off its parent's list, so the base class does not meet it
    // again. The entry is erased next, as it would otherwise hold a dead pointer.
    delete it->second;
    windows_.erase(it);
  }
}

bool Form1::Load() {
  // The result is only handed back at the end: the focus and the survey grid's width are set
  // whether the start-up succeeded or not.
  const bool started = Startup(session_, ui_, settings_, *this, *grids_);
  // The program opens on Header Info with the focus in its first box.
  if (QWidget* first = OwnControl(*this, Q(kHeaderInfoFirstBox)); first && ShownTab() == kTabHeaderInfo)
    first->setFocus(Qt::OtherFocusReason);
  // The survey grid shows its four columns, headings whole, without a scroll.
  auto& survey = *static_cast<SheetView*>(gridViews_.at("spcorr"));
  survey.SyncNow();
  // Row headings, columns, scroll bar and both frame edges together. With 40 + 360 + 16 + 2 * 1 =
  // 418 pixels needed, a grid 400 wide grows to 418, while one 500 wide keeps its size because of
  // the max below.
  const int whole = survey.verticalHeader()->width() + survey.horizontalHeader()->length() +
                    survey.verticalScrollBar()->sizeHint().width() + 2 * survey.frameWidth();
  survey.resize(std::max(survey.width(), whole), survey.height());
  return started;
}

// The qualifier is needed: inside the class the bare name finds this method, which hides the free
// function.
void Form1::SetFormCaptions() { tavri::SetFormCaptions(session_, *this); }

// Relies on the window registered under this name being a FrmStatus, since static_cast does not
// check; a missing entry comes back as null.
FrmStatus* Form1::StatusWindow() const { return static_cast<FrmStatus*>(Window("FrmStatus")); }

// The main window is not in windows_, so it is answered for separately. A name that is not
// registered gives null, which Find passes on to its callers.
QWidget* Form1::Window(std::string_view name) const {
  if (name == kMainWindow) return const_cast<Form1*>(this);
  auto it = windows_.find(name);
  return it == windows_.end() ? nullptr : it->second;
}

void Form1::BuildMenus() {
  std::set<std::string_view> parents;
  // A first pass gathers the names that serve as a parent, because such an entry has to become a
  // menu and not a plain item, and that must be known when the entry itself is reached.
  for (const MenuEntry& e : MainMenuTable()) parents.insert(e.parent);
  std::map<std::string_view, QMenu*> menus;
  for (const MenuEntry& e : MainMenuTable()) {
    // at() throws for a parent not made yet, so the table has to list a menu before its entries.
    // An empty parent puts the entry on the menu bar.
    QMenu* parentMenu = e.parent.empty() ? nullptr : menus.at(e.parent);
    QAction* action = nullptr;
    if (e.separator()) {
      // Uses parentMenu without a test, so a separator in the table must name a parent.
      action = parentMenu->addSeparator();
    } else if (parents.count(e.name)) {
      QMenu* m = parentMenu ? parentMenu->addMenu(Q(e.caption)) : menuBar()->addMenu(Q(e.caption));
      m->setObjectName(Q(e.name));
      menus[e.name] = m;
      // A menu is handled through its action from here on, so the name, enabled and visible
      // settings below apply to menus and items alike.
      action = m->menuAction();
    } else {
      action = parentMenu ? parentMenu->addAction(Q(e.caption)) : menuBar()->addAction(Q(e.caption));
      if (!e.shortcut.empty()) action->setShortcut(QKeySequence(Q(e.shortcut)));
    }
    action->setObjectName(Q(e.name));
    action->setEnabled(e.enabled);
    action->setVisible(e.visible);
  }
  // Kept for ShowRecentItems, which appends the recent models to this menu. The table must hold
  // mnuFile, as at() throws otherwise.
  fileMenu_ = menus.at("mnuFile");
  ConnectMenuItem(*this, "mnuFQuit", [this] { Quit(); });
  ConnectMenuItem(*this, "mnuabout", [this] { About(session_, ui_); });
}

// The one name picks the sheet, names the view and is its key in gridViews_, where LayOut looks it
// up. It must be a name ByName knows, since the result is dereferenced. Position and size are in
// twips, 1440 to the inch.
QWidget* Form1::AddGrid(QWidget* page, const char* name, int left, int top, int width, int height) {
  auto* view = new SheetView(*grids_->ByName(name), page);
  view->setObjectName(name);
  view->setGeometry(TwipsRect(this, left, top, width, height));
  gridViews_[name] = view;
  // Ctrl+C and Ctrl+V in a grid are Edit Grid's Copy and Paste: the same commands, so the same
  // rules. An open cell editor keeps them for its own text.
  auto trigger = [this](const char* command) {
    // The action is looked up at each key press, and a missing one is ignored. Only the pointer to
    // the command's name is captured, so it must outlive the view, as the literals below do. Qt
    // ignores trigger() on a disabled action, so the keys obey the menu's state.
    return [this, command] {
      if (QAction* action = OwnChild<QAction>(*this, command)) action->trigger();
    };
  };
  ConnectClipboardKeys(view, trigger("mnuEGCopy"), trigger("mnuEGPaste"));
  return view;
}

void Form1::BuildTabs() {
  auto* central = new QWidget(this);
  Paint(central);
  setCentralWidget(central);
  tabdata_ = new QTabWidget(central);
  tabdata_->setObjectName("tabdata");
  // Sixteen tabs: narrow ones, so that a maximised window shows them all.
  tabdata_->tabBar()->setStyleSheet("QTabBar::tab { padding: 2px 3px; }");
  tabdata_->setGeometry(TwipsRect(this, 60, 60, 14000, 9000));
  std::vector<QWidget*> pages;
  for (int t = kTabHeaderInfo; t <= kTabForecast; ++t) {
    // Made without a parent because addTab takes ownership. Pages are added in the order of the
    // kTab constants, so a tab's index, its caption and its place in `pages` are the same number.
    auto* page = new QWidget;
    page->setObjectName(QString("tabdata_page_%1").arg(t));
    Paint(page);
    tabdata_->addTab(page, kTabCaptions[t]);
    pages.push_back(page);
  }

  BuildHeaderInfo(pages[kTabHeaderInfo]);

  Label(pages[kTabFacilities], "lblhead_38", "Default Radius ")->setGeometry(TwipsRect(this, 120, 100, 4000, 250));
  auto* data1 = new QWidget(pages[kTabFacilities]);
  data1->setObjectName("Data1");  // the dBase import's data source
  data1->hide();
  AddGrid(pages[kTabFacilities], "spfacil1", 120, 420, 13000, 7000);
  AddGrid(pages[kTabSectors], "spsector1", 120, 120, 13000, 7000);
  AddGrid(pages[kTabBarriers], "spbarr", 120, 120, 13000, 7000);
  AddGrid(pages[kTabCurveOverrides], "spCurOvr", 120, 120, 4500, 7000);
  AddGrid(pages[kTabImageOverrides], "spImgOvr", 120, 120, 4500, 7000);
  AddGrid(pages[kTabRadiusOverrides], "spRadOvr", 120, 120, 4500, 7000);
  AddGrid(pages[kTabSisterPairs], "spSister", 120, 120, 6500, 7000);
  BuildProjectInfo(pages[kTabProjectInfo]);
  AddGrid(pages[kTabFacilityGroups], "spfacgrp", 120, 120, 13000, 7000);
  AddGrid(pages[kTabSectorGroups], "spsecgrp", 120, 120, 13000, 7000);
  // Survey tab: the facility list over the survey grid; the excluded-volume field shows only for
  // the chosen survey's facility.
  auto* cmbFac = Combo(pages[kTabSurvey], "cmbFac");
  cmbFac->setGeometry(TwipsRect(this, 120, 120, 3000, 300));
  auto* txtNotInc = Edit(pages[kTabSurvey], "txtNotInc");
  txtNotInc->setGeometry(TwipsRect(this, 6200, 480, 1500, 300));
  txtNotInc->hide();
  // data() passes no length, so the constant must end in a null character, as a string literal
  // does.
  auto* lblcor1 = Label(pages[kTabSurvey], "lblcor_1", kCorrNotIncLabel.data());
  lblcor1->setGeometry(TwipsRect(this, 3300, 480, 2800, 300));
  lblcor1->hide();
  // As wide as the grids of the other tabs, so the whole note shows.
  Label(pages[kTabSurvey], "lblcor_2", kCorrTotalNote.data())->setGeometry(TwipsRect(this, 120, 840, 13000, 300));
  AddGrid(pages[kTabSurvey], "spcorr", 120, 1200, 6000, 6000);
  // Site tab: the site list and the traffic-count year over the site grid.
  Label(pages[kTabSiteEvaluation], "lblhead_29", "Site")->setGeometry(TwipsRect(this, 120, 120, 1500, 300));
  Combo(pages[kTabSiteEvaluation], "cmbSite")->setGeometry(TwipsRect(this, 120, 420, 3000, 300));
  Label(pages[kTabSiteEvaluation], "lblhead_30", "Traffic Cnt Year")
      ->setGeometry(TwipsRect(this, 3400, 120, 2000, 300));
  QLineEdit* trafficYear = Edit(pages[kTabSiteEvaluation], "txtTrafYear");
  trafficYear->setGeometry(TwipsRect(this, 3400, 420, 1500, 300));
  // The site record keeps four characters: a fifth is never let in, so none is lost unseen.
  trafficYear->setMaxLength(static_cast<int>(decltype(SiteEval::TrafficYear)::size()));
  AddGrid(pages[kTabSiteEvaluation], "spSite", 120, 1500, 13000, 6000);
  BuildMarketTotals(pages[kTabMarketTotals]);
  BuildReport(pages[kTabReport]);
  AddGrid(pages[kTabForecast], "spForecast", 120, 120, 13000, 5000);
  // Runs before the constructor connects its commands, so this choice of tab starts none of them.
  tabdata_->setCurrentIndex(kTabHeaderInfo);
}

void Form1::BuildHeaderInfo(QWidget* page) {
  // The settings share the tab with the history grid, which starts 7440 twips from the left.
  auto* panel = new QWidget(page);
  panel->setObjectName("fraHeaderInfo");
  QFont small = panel->font();
  small.setPointSizeF(8);
  panel->setFont(small);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(4, 4, 4, 4);
  g->setHorizontalSpacing(4);
  g->addWidget(Label(panel, "lblhead_0", "Model File :"), 0, 0);
  auto* file = Label(panel, "lblhead_37", "");
  // A long path pushes the date and time of the file onto a second line rather than out of view.
  // The row keeps room for both lines: a wrapped label spanning columns is given one line's
  // height by the grid otherwise, and its first line shows cut.
  file->setWordWrap(true);
  // With a line spacing of 14 pixels the row keeps 2 * 14 + 2 = 30.
  file->setMinimumHeight(2 * file->fontMetrics().lineSpacing() + 2);
  g->addWidget(file, 0, 1, 1, 3);
  Row(g, 1, 0, Label(panel, "lblhead_1", "Version :"), Label(panel, "lblhead_33", ""));
  auto* mode = new QPushButton("Balance", panel);
  mode->setObjectName("cmdMode");
  QPalette pal = mode->palette();
  pal.setColor(QPalette::Button, kModeBalanceColor);
  mode->setPalette(pal);
  mode->setAutoFillBackground(true);
  g->addWidget(mode, 1, 2, 1, 2);

  Row(g, 2, 0, Label(panel, "lblhead_2", "Coord System"), Combo(panel, "cmbLatL"));
  Row(g, 2, 2, Label(panel, "lblhead_3", "Distance Mode"), Combo(panel, "cmbDist"));
  Row(g, 3, 0, Label(panel, "lblhead_4", "Size Mode"), Combo(panel, "cmbSizM"));
  Row(g, 3, 2, Label(panel, "lblhead_5", "Size Key"), Combo(panel, "cmbSizK"));
  Row(g, 4, 0, Label(panel, "lblhead_21", "Volume is "), Combo(panel, "cmbTimePeriod"));
  Row(g, 4, 2, Label(panel, "lblhead_25", "% Inflation"), Edit(panel, "txtInflation"));
  Row(g, 5, 0, Label(panel, "lblhead_7", "Region PCE"), Edit(panel, "txtRgnPCE"));
  Row(g, 5, 2, Label(panel, "lblhead_10", "Region HH Siz"), Edit(panel, "txtRgnHHS"));
  Row(g, 6, 0, Label(panel, "lblhead_11", "Region HH Inc"), Edit(panel, "txtRgnHHI"));
  Row(g, 6, 2, Label(panel, "lblhead_16", "Map Scale"), Edit(panel, "txtScale"));
  Row(g, 7, 0, Label(panel, "lblhead_23", "lower limit image"), Edit(panel, "txtLowImg"));
  Row(g, 7, 2, Label(panel, "lblhead_24", "upper limit image"), Edit(panel, "txtHiImg"));
  Row(g, 8, 0, Label(panel, "lblhead_18", "Fit Tolerance"), Edit(panel, "txtTolerance"));
  Row(g, 8, 2, Label(panel, "lblhead_22", "Default Radius"), Edit(panel, "txtRadius"));
  Row(g, 9, 0, Label(panel, "lblhead_26", "Max Distance"), Edit(panel, "txtMaxDist"));
  Row(g, 9, 2, Label(panel, "lblhead_17", "Max  pages in FI Report"), Edit(panel, "txtMaxFIPages"));

  struct Maximum {
    const char* label;
    const char* text;
    const char* field;
  };
  const Maximum maxima[] = {
      {"lblhead_6", "maximum number of facilities", "txtMaxFac"},
      {"lblhead_8", "maximum number of sectors", "txtMaxSec"},
      {"lblhead_9", "maximum number of barriers", "txtMaxBar"},
      {"lblhead_19", "maximum number of curve overrides", "txtMaxCOV"},
      {"lblhead_20", "maximum number of image overrides", "txtMaxIOV"},
      {"lblhead_12", "maximum number of radius overrides", "txtMaxROV"},
      {"lblhead_13", "maximum number of customer surveys ", "txtMaxCor"},
      {"lblhead_14", "maximum number of sister pairs", "txtMaxSis"},
      {"lblhead_15", "maximum number of site evaluations", "txtMaxSite"},
  };
  int row = 10;
  // The captions span columns 0 to 2 and the boxes stand in column 3. The nine maxima fill rows 10
  // to 18.
  for (const Maximum& m : maxima) {
    g->addWidget(Label(panel, m.label, m.text), row, 0, 1, 3, Qt::AlignRight);
    g->addWidget(Edit(panel, m.field), row, 3);
    ++row;
  }
  // Done after the last box is made, so that it reaches those placed by Row as well as the maxima.
  // At 96 dots to the inch 1500 twips are 100 pixels.
  for (QLineEdit* e : OwnChildren<QLineEdit>(*panel)) e->setMaximumWidth(PxFromTwips(this, 1500));
  // `row` is now 19, one past the last maximum; that empty row takes the spare height and keeps
  // the others together at the top.
  g->setRowStretch(row, 1);
  // The panel ends at 7400 twips, 40 short of the history grid, so the two do not overlap.
  panel->setGeometry(TwipsRect(this, 0, 0, 7400, 6600));

  AddGrid(page, "spHistory", 7440, 120, 4000, 6000);
}

void Form1::BuildProjectInfo(QWidget* page) {
  auto* g = new QGridLayout(page);
  Row(g, 0, 0, Label(page, "lblproj_0", "Project  Number"), Edit(page, "txtProjBillNo"));
  Row(g, 1, 0, Label(page, "lblproj_1", "Study Location"), Edit(page, "txtLocation"));
  Row(g, 2, 0, Label(page, "lblproj_2", "Analyst of Record"), Edit(page, "txtAnalyst"));
  Row(g, 3, 0, Label(page, "lblproj_3", "Client Description"), Edit(page, "txtClient"));
  Row(g, 4, 0, Label(page, "lblproj_4", "Field work  month"), Combo(page, "CmbFldMo"));
  Row(g, 4, 2, Label(page, "lblproj_5", "year"), Edit(page, "txtFldYr"));
  Row(g, 5, 0, Label(page, "lblproj_6", "Census Year"), Edit(page, "txtCensus"));
  auto* mktMonthLabel = Label(page, "lblhead_41", "Market Month");
  auto* mktMonth = Combo(page, "CmbMktMonth");
  auto* mktYearLabel = Label(page, "lblhead_42", "Market Year");
  auto* mktYear = Edit(page, "txtMktYear");
  Row(g, 5, 2, mktMonthLabel, mktMonth);
  Row(g, 6, 2, mktYearLabel, mktYear);
  // A Balance model has no market date.
  for (QWidget* w : {static_cast<QWidget*>(mktMonthLabel), static_cast<QWidget*>(mktMonth),
                     static_cast<QWidget*>(mktYearLabel), static_cast<QWidget*>(mktYear)})
    w->hide();
  Row(g, 6, 0, Label(page, "lblproj_8", "Years from field work to 2nd population numbers"), Combo(page, "cmbPop2"));
  Row(g, 7, 0, Label(page, "lblproj_9", "Years from field work to 3rd population numbers"), Combo(page, "cmbPop3"));
  Row(g, 8, 0, Label(page, "lblproj_7", "Low Draw (for reports) *"), Edit(page, "txtLowDraw"));
  Row(g, 8, 2, Label(page, "lblproj_10", "Market Share Cutoff *"), Edit(page, "txtMScut"));
  Row(g, 9, 0, Label(page, "lblproj_11", "Include Addresses *"), Combo(page, "cmbInclAddr"));
  Row(g, 9, 2, Label(page, "lblproj_12", "Low Vol for Stores in Oper"), Edit(page, "txtLowVol"));

  // Index 0 is the data path and 1 the map path, the same suffixes DefaultPathStep reads. It
  // stores the first in the system settings and the second in the model's header, which is why
  // only the first caption has the star explained at the foot of the page.
  for (int i = 0; i < 2; ++i) {
    const char* caption = i == 0 ? "Default  File Path *" : "Default  Map File Path";
    auto* label = Label(page, i == 0 ? "lblproj_13" : "lblproj_15", caption);
    auto* path = Edit(page, i == 0 ? "txtDefaultPath_0" : "txtDefaultPath_1");
    auto* set = new QPushButton("Set File Path", page);
    set->setObjectName(i == 0 ? "cmdSetFilePath_0" : "cmdSetFilePath_1");
    g->addWidget(label, 10 + i, 0);
    g->addWidget(path, 10 + i, 1, 1, 2);
    g->addWidget(set, 10 + i, 3);
  }

  Row(g, 12, 0, Label(page, "lblproj_21", "Facility Ratings"), Combo(page, "cmbFacilRat"));
  auto* range = new QGroupBox("Ratings Range", page);
  range->setObjectName("Frame_1");
  auto* rangeRow = new QHBoxLayout(range);
  for (int i = 0; i < 2; ++i) {
    // Having the group box as their common parent makes the two buttons exclude each other.
    auto* opt = new QRadioButton(i == 0 ? "Ratings 1 - 5" : "Ratings 1 - 10", range);
    opt->setObjectName(QString("OptRating_%1").arg(i));
    rangeRow->addWidget(opt);
    // Qt sends clicked for a click but not for setChecked, so a choice set by the program does not
    // come back as the user's. `i` is captured by value because the loop variable is gone when the
    // click arrives.
    connect(opt, &QRadioButton::clicked, this, [this, i] { OptRatingClicked(i); });
  }
  g->addWidget(range, 12, 2, 1, 2);
  Row(g, 13, 0, Label(page, "lblproj_14", "Price store IPA adjustment %"), Edit(page, "txtPrcAdj"));
  Row(g, 13, 2, Label(page, "lblproj_22", "Lifestyles"), Combo(page, "cmbLifestyles"));

  auto* weights = new QGroupBox("IPA Weights - whole numbers - must add up to 100", page);
  weights->setObjectName("Frame_0");
  auto* wg = new QGridLayout(weights);
  const char* weightLabels[5] = {"Obs Vol", "Obs $/SF", "TA Vol", "TA $/SF", "Ratings"};
  // Counts from 1 to match the box names txtIPAwt_1 to txtIPAwt_5. The captions run on from
  // lblproj_15, so weight 1 has lblproj_16 and stands in column 0.
  for (int i = 1; i <= 5; ++i) {
    std::string label = "lblproj_" + std::to_string(15 + i);
    std::string box = "txtIPAwt_" + std::to_string(i);
    wg->addWidget(Label(weights, label.c_str(), weightLabels[i - 1]), 0, i - 1);
    wg->addWidget(Edit(weights, box.c_str()), 1, i - 1);
  }
  auto* check = new QPushButton("Check Weights", weights);
  check->setObjectName("CmdChkWts");
  wg->addWidget(check, 1, 5);
  g->addWidget(weights, 14, 0, 1, 4);
  g->addWidget(Label(page, "lblproj_23", "*  -  In .sys file - not in model file"), 15, 0, 1, 4);
  g->setRowStretch(16, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
}

void Form1::BuildMarketTotals(QWidget* page) {
  auto* g = new QGridLayout(page);
  g->addWidget(Label(page, "lblhead_34", ""), 0, 0, 1, 3);
  struct Line {
    const char* caption;
    const char* captionText;
    const char* value;
    const char* note;
    const char* noteText;
  };
  // The captions beside the values; the notes say how a value is made.
  const Line lines[] = {
      {"lbltot_0", "Market Population", "lblPop_1", nullptr, nullptr},
      {"lbltot_1", "Market Potential", "lbltot_29", "lbltot_5", "sum of population * pce for each sector"},
      {"lbltot_13", "Market Float", "lbltot_30", "lbltot_14", "sum of pop * pce * leakage/100 for each sector"},
      {"lbltot_2", "Facility Volume", "lbltot_27", "lbltot_3", "sum of volume*draw for each facility"},
      {"lbltot_19", "Explained Float", "lbltot_28", "lbltot_20", "Market Potential - Facility Volume"},
      {"lbltot_21", "Percent Float", "lblPercentFlt", "lbltot_22", "100*Explained Float /Market Potential"},
      {"lbltot_23", "PCE", "lblhead_36", nullptr, nullptr},
      {"lbltot_4", "Number of Facilities", "lblhead_39", nullptr, nullptr},
      {"lbltot_6", "Number of Sectors", "lblhead_40", nullptr, nullptr},
      {"lblVolPSq_1", "Average Volume  Per Sq Foot", "lblVolPSq_0", nullptr, nullptr},
      {"lblVolPSq_2", "Sq Ft per capita", "lblhead_35", nullptr, nullptr},
      {"lbltot_7", "Census Population", "lblPop_0", nullptr, nullptr},
      {"lbltot_8", "Field Date Population", "lblPop_4", nullptr, nullptr},
      {"lbltot_9", "Current Population", "lblPop_5", nullptr, nullptr},
      {"lbltot_10", "2nd Population", "lblPop_2", nullptr, nullptr},
      {"lbltot_11", "3rd Population", "lblPop_3", nullptr, nullptr},
      {"lbltot_12", "Observed Volume", "lbltot_24", nullptr, nullptr},
      {"lbltot_15", "Sales Area", "lbltot_25", nullptr, nullptr},
      {"lbltot_16", "Total Area", "lbltot_26", nullptr, nullptr},
  };
  // Row 0 holds the heading label, so the lines start at 1.
  int row = 1;
  for (const Line& l : lines) {
    g->addWidget(Label(page, l.caption, l.captionText), row, 0);
    // Starts empty and is filled later by name. The names in the table do not follow the row
    // order, so a line can be moved but its value name must stay with it.
    QLabel* value = Label(page, l.value, "");
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(PxFromTwips(this, 1800));
    g->addWidget(value, row, 1);
    // A null note leaves the third column of the row empty.
    if (l.note) g->addWidget(Label(page, l.note, l.noteText), row, 2);
    ++row;
  }
  g->setRowStretch(row, 1);
  // Column 3 holds nothing and takes the spare width, which keeps values and notes next to their
  // captions.
  g->setColumnStretch(3, 1);
}

void Form1::BuildReport(QWidget* page) {
  auto* redo = new QPushButton("ReDo", page);
  redo->setObjectName("cmdReDo");
  redo->setGeometry(TwipsRect(this, 120, 120, 1200, 360));
  redo->hide();
  AddGrid(page, "spReport", 120, 600, 13000, 6500);
}

QObject* Form1::Find(std::string_view window, std::string_view object) const {
  // An empty object name stands for the window itself; SetText uses this to set a title. An
  // unknown window gives null.
  QWidget* root = Window(window);
  if (!root || object.empty()) return root;
  const QString name = Q(object);
  // Actions are sought before controls because BuildMenus gives a menu and its action the same
  // name: the action is the one to be found, as it carries the text, enabled and visible states.
  QObject* found = OwnChild<QAction>(*root, name);
  if (!found) found = OwnControl(*root, name);
  // The core names the items and controls from the windows' own tables.
  if (!found) MissingByName(*root, "menu item or control", name);
  return found;
}

void Form1::ShowMaximized() {
  // Without a window manager a window is not maximised: fill the screen's work area anyway.
  if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  showMaximized();
}

void Form1::ProcessPendingEvents() {
  // Paint and timers only: no click or key can start a command while the start-up runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::CloseWithoutQuit() { close(); }

// The type of the object found decides what its text is. qobject_cast gives null for a null
// object, so a name that was not found changes nothing.
void Form1::SetText(std::string_view window, std::string_view object, const std::string& text) {
  QObject* o = Find(window, object);
  const QString t = ToQt(text);
  if (object.empty()) {
    if (auto* w = qobject_cast<QWidget*>(o)) w->setWindowTitle(t);
  } else if (auto* a = qobject_cast<QAction*>(o)) {
    a->setText(t);
  } else if (auto* l = qobject_cast<QLabel*>(o)) {
    l->setText(t);
  } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
    // Holds the box's own signals back until the branch ends, so that a text set by the program is
    // not taken for typing.
    QSignalBlocker quiet(e);
    // What the program shows in a box is the value a refusal puts back.
    if (headerBoxes_)
      headerBoxes_->Show(e, t);
    else
      e->setText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setText(t);
  } else if (auto* f = qobject_cast<QGroupBox*>(o)) {
    f->setTitle(t);
  }
}

// Without header boxes no entry can be waiting, so the answer is true.
bool Form1::EntriesSettled() const { return !headerBoxes_ || headerBoxes_->Settled(); }

void Form1::SetTabCaption(int tab, const std::string& text) { tabdata_->setTabText(tab, ToQt(text)); }

// A QAction is not a QWidget, so the two are tried one after the other; an object that is neither
// stays as it is.
void Form1::SetEnabled(std::string_view window, std::string_view object, bool enabled) {
  QObject* o = Find(window, object);
  if (auto* a = qobject_cast<QAction*>(o))
    a->setEnabled(enabled);
  else if (auto* w = qobject_cast<QWidget*>(o))
    w->setEnabled(enabled);
}

void Form1::SetVisible(std::string_view window, std::string_view object, bool visible) {
  QObject* o = Find(window, object);
  if (auto* a = qobject_cast<QAction*>(o))
    a->setVisible(visible);
  else if (auto* w = qobject_cast<QWidget*>(o))
    w->setVisible(visible);
}

void Form1::SetChecked(std::string_view object, bool checked) {
  if (auto* b = qobject_cast<QAbstractButton*>(Find(kMainWindow, object))) {
    // Keeps the button's signals from reporting the program's choice as a change made by the user.
    QSignalBlocker quiet(b);
    b->setChecked(checked);
  }
}

void Form1::SetListEntries(std::string_view object, std::span<const std::string_view> entries) {
  if (auto* c = qobject_cast<QComboBox*>(Find(kMainWindow, object))) {
    // clear() and the first addItem both move the current index, and each move would be signalled.
    // After a refill the first entry is the current one until SetListIndex picks another.
    QSignalBlocker quiet(c);
    c->clear();
    for (std::string_view e : entries) c->addItem(Q(e));
  }
}

void Form1::SetListIndex(std::string_view object, int index) {
  if (auto* c = qobject_cast<QComboBox*>(Find(kMainWindow, object))) {
    QSignalBlocker quiet(c);
    // An index of -1 leaves no entry chosen.
    c->setCurrentIndex(index);
  }
}

void Form1::ShowRecentItems(const RecentModels& recent) {
  // Items are found again by their numbered name, so repeated calls do not add them twice. With
  // two items present and three paths, items 0 and 1 take new texts and item 2 is appended to the
  // File menu.
  for (int k = 0; k < recent.Items; ++k) {
    const QString name = QString("%1_%2").arg(Q(kRecentItemName)).arg(k);
    auto* item = OwnChild<QAction>(*this, name);
    if (!item) {
      item = fileMenu_->addAction(QString());
      item->setObjectName(name);
    }
    // Without the doubled sign a folder named R&D would show as RD, the D taken for an access key.
    item->setText(PathCaption(recent.Paths[static_cast<size_t>(k)]));
  }
}

void Form1::LayOut() {
  // The layout is worked out in twips, so the window's pixels are converted on the way in and its
  // results on the way out. When there is no layout the controls keep their places.
  auto layout = ResizeLayout(TwipsFromPx(this, width()), TwipsFromPx(this, height()));
  if (!layout) return;
  tabdata_->resize(PxFromTwips(this, layout->tabWidth), PxFromTwips(this, layout->tabHeight));
  for (const ControlSize& c : layout->controls) {
    auto it = gridViews_.find(c.name);
    // A control the layout names that has no view in gridViews_ is passed over.
    if (it == gridViews_.end()) continue;
    QRect r = it->second->geometry();
    // moveLeft shifts the rectangle and keeps its width, whereas setLeft would stretch it. An edge
    // or size the layout leaves out stays as it is now.
    if (c.left) r.moveLeft(PxFromTwips(this, *c.left));
    if (c.width) r.setWidth(PxFromTwips(this, *c.width));
    if (c.height) r.setHeight(PxFromTwips(this, *c.height));
    it->second->setGeometry(r);
  }
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOut();
}

void Form1::closeEvent(QCloseEvent* event) {
  // Once ending_ is set the question is not asked again, since the test stops before
  // MayCloseMainWindow. A refusal ignores the event, which keeps the window open.
  if (!ending_ && !MayCloseMainWindow(session_, ui_, settings_, FileSavers())) {
    event->ignore();
    return;
  }
  // A further close event arriving while the application quits is then accepted without a
  // question.
  ending_ = true;
  event->accept();
  // The program ends with its main window: no other window gets to close itself.
  QCoreApplication::quit();
}

void Form1::Quit() {
  // When Quit returns false the window stays open and ending_ is left unset.
  if (!tavri::Quit(session_, ui_, settings_, FileSavers())) return;
  // Must be set before close(), which runs closeEvent at once and would otherwise ask a second
  // time.
  ending_ = true;
  close();
}

// Index 0 is the range 1 to 5 and index 1 the range 1 to 10, as BuildProjectInfo numbers the
// buttons.
void Form1::OptRatingClicked(int index) { OptRatingClick(session_, *grids_, index); }

}  // namespace tavri
