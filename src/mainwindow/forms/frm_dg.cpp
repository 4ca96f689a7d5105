/*
 * Builds the widgets of a group-editing map window and passes texts, choices and mouse events
 * between them and a GroupsWindow, which keeps the state and decides what happens. Clicks, menu
 * items and mouse events mostly reach it through Run, inherited from MapWindowForm. Gather reads
 * the group type and number into the controls, and Sync writes the controls back to the widgets;
 * Activate and Exit work outside Run and call both themselves. An opening takes PrepareOpening
 * first and ShowGroupsMap second. The window object is kept between openings, so leaving it hides
 * it and resets state instead of destroying it.
 */
#include "mainwindow/forms/frm_dg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "maps/forms/frm_ring_group.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/group_labels.h"
#include "maps/group_parameters.h"
#include "maps/groups_window.h"
#include "maps/map_state.h"
#include "maps/chain_table.h"
#include "maps/sector_dialogs.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/boxes_stand_on.h"
#include "ui/form_picture.h"
#include "ui/menu_action.h"
#include "ui/window_front.h"

namespace tavri {

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }
// A string_view need not end in a null character, so its length is passed along.
QString ToQt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Which widget becomes the button's parent, and so the corner its left and top are measured from.
enum class In { Client, Frame2, Frame3 };

// The name serves as the object name and as the key in buttons_, so it must be unique and spelt as
// in the Button calls.
struct ButtonSpec {
  const char* name;
  const char* caption;
  In in;
  int left, top, width, height;  // twips, in the frame or on the window
};

// The buttons as designed; Print and Exit are placed by the opening's layout.
constexpr int kCol1 = 60;
// 60 + 1140 leaves the first half button ending at 1200, so the second column starts after a gap
// of 45. A whole-width button ends at 60 + 2325 = 2385, the same edge as 1245 + 1140.
constexpr int kCol2 = 1245;
constexpr int kHalf = 1140;
constexpr int kWhole = 2325;
constexpr int kRowH = 315;
// Row(0) is 240 and Row(3) is 240 + 3 * 375 = 1365; with buttons 315 high, the step of 375 leaves
// 60 between rows.
constexpr int Row(int r) { return 240 + r * 375; }
constexpr ButtonSpec kButtons[] = {
    {"cmdAddItem", "Add to Group", In::Frame2, kCol1, Row(0), kHalf, kRowH},
    {"cmdDelItem", "Del from Grp", In::Frame2, kCol2, Row(0), kHalf, kRowH},
    {"cmdRect", "Create Group Rectangle", In::Frame2, kCol1, Row(1), kWhole, kRowH},
    {"cmdRing", "Create Ring Group(s)", In::Frame2, kCol1, Row(2), kWhole, kRowH},
    {"cmdExtFacGrp", "Create Extended Fac Grp", In::Frame2, kCol1, Row(3), kWhole, kRowH},
    {"cmdSectorParam", "Create Sector Group by Param", In::Frame2, kCol1, Row(4), kWhole, kRowH},
    {"cmdSave", "Save group changes", In::Frame2, kCol1, Row(5), kWhole, kRowH},
    {"cmdSetCurve", "Set Group Curve", In::Frame2, kCol1, Row(6), kWhole, kRowH},
    {"cmdZoom", "Zoom In", In::Frame3, kCol1, Row(0), kHalf, kRowH},
    {"cmdZoomOut", "Zoom Out", In::Frame3, kCol2, Row(0), kHalf, kRowH},
    {"cmdFullView", "Full View", In::Frame3, kCol1, Row(1), kHalf, kRowH},
    {"cmdMoveMap", "Move Map", In::Frame3, kCol2, Row(1), kHalf, kRowH},
    {"cmdGrid", "grid", In::Frame3, kCol1, Row(2), kHalf, kRowH},
    {"cmdRedraw", "Redraw", In::Frame3, kCol2, Row(2), kHalf, kRowH},
    {"cmdShowSisBar", "Hide Sis Bar", In::Frame3, kCol1, Row(3), kHalf, kRowH},
    {"cmdHideBar", "Hide Barrier", In::Frame3, kCol2, Row(3), kHalf, kRowH},
    {"cmdFacMK", "Fac MK", In::Frame3, kCol1, Row(4), kHalf, kRowH},
    {"cmdSecMK", "Sec MK", In::Frame3, kCol2, Row(4), kHalf, kRowH},
    {"cmdMap", "Mod Map", In::Frame3, kCol1, Row(5), kHalf, kRowH},
    {"cmdPrint", "Print", In::Client, 0, 0, 915, 375},
    {"cmdExit", "Exit", In::Client, 0, 0, 915, 375},
};

}  // namespace

// The picture's mouse events, handed to the window's dispatch.
class FrmDG::Tool : public MapTool {
 public:
  explicit Tool(FrmDG& w) : w_(w) {}
  // Presses of other buttons are passed on too, with false as the last argument, so GroupsWindow
  // decides what they mean.
  void Press(const MapMouse& m) override {
    w_.Run([&] { w_.groups_->Press(m.x, m.y, m.button == Qt::LeftButton); });
  }
  void Move(const MapMouse& m) override {
    if (m.button != Qt::LeftButton) return;
    GroupsWindow& g = *w_.groups_;
    // Dragging matters in these three modes alone; in the others the move is dropped here, before
    // a command is started for it.
    if (g.Armed(GroupMode::Zoom) || g.Armed(GroupMode::Rect) || g.Armed(GroupMode::MoveMap))
      w_.Run([&] { g.Move(m.x, m.y, true); });
  }
  // Unlike Move, this does not look at the armed mode, so a release is handed on even if the mode
  // changed during the drag.
  void Release(const MapMouse& m) override {
    w_.Run([&] { w_.groups_->Release(m.x, m.y, m.button == Qt::LeftButton); });
  }

 private:
  FrmDG& w_;
};

// The order matters: groups_ draws into the base class's picture, the controls and menus connect
// to groups_, and the closing Sync looks up buttons, labels and menu items that must exist by
// then.
FrmDG::FrmDG(Session& session, MapState& maps, Ui& ui, MainGrids& grids, WorkerPool& pool, QWidget* parent)
    : MapWindowForm("FrmDG", session, maps, ui, parent, 10) {
  groups_ = std::make_unique<GroupsWindow>(session_, maps_, ui_, picture_->Picture(), *host_, grids, pool);
  valueLabels_ = std::make_unique<GroupLabels>(session_, picture_->Picture());
  groups_->SetLabelTails(valueLabels_.get());
  // The lambda stays with groups_ and reaches grids by reference, so the caller's MainGrids must
  // outlive this window. The dialog is a child of the window, which deletes it, and is kept for
  // later calls once made.
  groups_->SetRingDialog([this, &grids](RingGroupSpec& spec) {
    if (!ringDialog_) ringDialog_ = new FrmRingGroup(session_, grids, ui_, this);
    const GroupBuilder& b = groups_->builder;
    ringDialog_->ShowModal(b.FacilityType(), b.CurrentGrpNo, spec);
  });
  tool_ = std::make_unique<Tool>(*this);
  picture_->SetTool(tool_.get());
  QWidget* central = centralWidget();
  MakeControls(central);
  MakeMenus();
  Sync();
}

// Defined here because the header merely declares Tool, GroupsWindow and GroupLabels, and
// unique_ptr needs the complete types to delete them.
FrmDG::~FrmDG() = default;

// MissingByName must not return for an unknown name, since the next line would then read through
// the end iterator. MenuAction relies on the same rule.
QPushButton* FrmDG::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  if (it == buttons_.end()) MissingByName(*this, "button", ToQt(name));
  return it->second;
}

QAction* FrmDG::MenuAction(const std::string& name) const {
  const auto it = menus_.find(name);
  if (it == menus_.end()) MissingByName(*this, "menu item", ToQt(name));
  return it->second;
}

// Places the contents of the frames, but not the frames, the labels or the group list, which wait
// for ApplyLayout in ShowGroupsMap. groups_ must already exist, because a reference to its builder
// is captured by the handlers.
void FrmDG::MakeControls(QWidget* central) {
  QFont bold = font();
  bold.setBold(true);
  frame1_ = new QGroupBox(QStringLiteral("Facility or Sector?"), central);
  frame1_->setObjectName("Frame1");
  optFacil_ = new QRadioButton(QStringLiteral("Facility"), frame1_);
  optFacil_->setObjectName("optFacil");
  optFacil_->setGeometry(TwipsRect(this, 120, 240, 1100, 285));
  optSector_ = new QRadioButton(QStringLiteral("Sector"), frame1_);
  optSector_->setObjectName("optSector");
  optSector_->setGeometry(TwipsRect(this, 1250, 240, 1100, 285));
  // Stores each label under its name, the key that Sync passes to labels_.at, which throws for a
  // name not registered here.
  auto label = [&](const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), central);
    l->setObjectName(name);
    labels_[name] = l;
    return l;
  };
  label("LblGrp", "Group Number");
  // Blue goes with facilities and green with sectors, the same pair of colours FrmDMS uses.
  label("lblDisplayFac", "")->setStyleSheet("color: rgb(0,0,255)");
  label("lblDisplaySec", "")->setStyleSheet("color: rgb(0,128,0)");
  QLabel* note = label("lblNote", "");
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cmbGrp_ = new QComboBox(central);
  cmbGrp_->setObjectName("CmbGrp");
  cmbGrp_->setMaxVisibleItems(20);
  frame2_ = new QGroupBox(QStringLiteral("Group Functions"), central);
  frame2_->setObjectName("Frame2");
  frame3_ = new QGroupBox(QStringLiteral("Map Functions"), central);
  frame3_->setObjectName("Frame3");
  QFont buttonBold = font();
  buttonBold.setBold(true);
  for (const ButtonSpec& b : kButtons) {
    QWidget* parent = b.in == In::Frame2 ? frame2_ : b.in == In::Frame3 ? frame3_ : central;
    auto* button = new QPushButton(QString::fromUtf8(b.caption), parent);
    button->setObjectName(b.name);
    button->setGeometry(TwipsRect(this, b.left, b.top, b.width, b.height));
    if (b.in == In::Client) button->setFont(buttonBold);
    buttons_[b.name] = button;
  }
  // Sync shows an armed mode by the face colour of its button; the filled background lets that
  // colour show.
  for (const auto& [mode, name] : kGroupModeButtons) Button(std::string(name))->setAutoFillBackground(true);
  // Sync decides from the controls when these two appear.
  Button("cmdMap")->hide();
  Button("cmdSetCurve")->hide();
  FitCaptionRows(ButtonList(buttons_), 8);

  // Connects a button to a command run through Run. The flag is false unless given, so a new
  // command is not marked as allowed during street drawing unless its line says so.
  auto on = [this](const char* name, std::function<void()> f, bool whileDrawing = false) {
    connect(Button(name), &QPushButton::clicked, this,
            [this, f = std::move(f), whileDrawing] { Run(f, whileDrawing); });
  };
  // These three call named functions that arrange their own Run, or do without it in the case of
  // Exit, so they are not wrapped in another one.
  connect(Button("cmdExit"), &QPushButton::clicked, this, [this] { cmdExitClick(); });
  connect(Button("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  connect(Button("cmdMap"), &QPushButton::clicked, this, [this] { cmdMapClick(); });
  // Zoom In and Full View refuse while streets are drawn, and say so themselves.
  on(
      "cmdZoom", [this] { groups_->cmdZoomClick(); }, true);
  on(
      "cmdFullView", [this] { groups_->cmdFullViewClick(); }, true);
  on("cmdZoomOut", [this] { groups_->cmdZoomOutClick(); });
  on("cmdMoveMap", [this] { groups_->cmdMoveMapClick(); });
  on("cmdGrid", [this] { groups_->cmdGridClick(); });
  on("cmdRedraw", [this] { groups_->cmdRedrawClick(); });
  on("cmdShowSisBar", [this] { groups_->cmdShowSisBarClick(); });
  on("cmdHideBar", [this] { groups_->cmdHideBarClick(); });
  on("cmdFacMK", [this] { groups_->cmdFacMKClick(); });
  on("cmdSecMK", [this] { groups_->cmdSecMKClick(); });
  // The group in hand.
  GroupBuilder& b = groups_->builder;
  // The clicked signal comes from the user and not from setChecked, so Sync can set the options
  // without running the command. The captured b is a member of *groups_, which must therefore not
  // be replaced while the window lives.
  connect(optFacil_, &QRadioButton::clicked, this, [this, &b] { Run([&b] { b.optFacilClick(); }); });
  connect(optSector_, &QRadioButton::clicked, this, [this, &b] { Run([&b] { b.optSectorClick(); }); });
  // The activated signal also comes when the entry already shown is picked again, which an
  // index-changed signal would miss.
  connect(cmbGrp_, &QComboBox::activated, this,
          [this, &b](int position) { Run([&b, position] { b.CmbGrpClick(position); }); });
  on("cmdAddItem", [&b] { b.cmdAddItemClick(); });
  on("cmdDelItem", [&b] { b.cmdDelItemClick(); });
  on("cmdRect", [&b] { b.cmdRectClick(); });
  on("cmdSave", [&b] { b.cmdSaveClick(); });
  on("cmdRing", [&b] { b.cmdRingClick(); });
  on("cmdExtFacGrp", [&b] { b.cmdExtFacGrpClick(); });
  on("cmdSectorParam", [&b] { b.cmdSectorParamClick(); });
  on("cmdSetCurve", [this] { groups_->GroupParamClick("cmdSetCurve"); });
}

// The argument has been moved from, so the port is read from links_. Until this is called the
// links are empty, and Activate and cmdMapClick skip the steps that need them.
void FrmDG::SetMainLinks(MainLinks links) {
  links_ = std::move(links);
  groups_->SetSectorDialogs(links_.sectorDialogs);
}

// Works in two passes: the first marks the names that other rows give as parent, the second makes
// those rows submenus and the rest actions. A parent's row must stand before its children and an
// action must have a parent, because submenus.at throws otherwise.
void FrmDG::MakeMenus() {
  std::map<std::string, QMenu*, std::less<>> submenus;
  std::map<std::string_view, bool> parents;
  for (const GroupsMenuItem& item : kGroupsMenuItems)
    if (!item.parent.empty()) parents[item.parent] = true;
  for (const GroupsMenuItem& item : kGroupsMenuItems) {
    const std::string name(item.name);
    const QString caption = ToQt(item.caption1);
    if (parents.count(item.name)) {
      QMenu* m =
          item.parent.empty() ? menuBar()->addMenu(caption) : submenus.at(std::string(item.parent))->addMenu(caption);
      m->setObjectName(ToQt(item.name));
      m->menuAction()->setObjectName(ToQt(item.name));
      submenus[name] = m;
      // A submenu is recorded by its menu action, so MenuAction serves submenus and items alike
      // and Sync can enable or rename either.
      menus_[name] = m->menuAction();
    } else {
      QAction* a = submenus.at(std::string(item.parent))->addAction(caption);
      a->setObjectName(ToQt(item.name));
      menus_[name] = a;
      // The Display Parameter items, always enabled.
      const DisplayParamItem shown = FindDisplayParamItem(item.name);
      // A negative code means the item is no display parameter; it gets no handler here.
      if (shown.code >= 0)
        connect(a, &QAction::triggered, this, [this, shown] {
          Run([this, shown] {
            shown.facility ? groups_->mnuDisPFClick(shown.code) : groups_->mnuDisPSClick(shown.code);
          });
        });
    }
  }
  // The Set and Adjust Group Parameter items; the table's one button, Set Group Curve, is connected
  // with the other buttons.
  for (const GroupParamCommand& c : kGroupParamCommands) {
    if (c.name == "cmdSetCurve") continue;
    connect(MenuAction(std::string(c.name)), &QAction::triggered, this,
            [this, name = c.name] { Run([this, name] { groups_->GroupParamClick(name); }); });
  }
}

// Facility is the fallback: it is taken whenever Sector is not checked. The number is a position
// in the list, -1 when nothing is chosen.
void FrmDG::Gather() {
  GroupControls& c = groups_->builder.controls;
  c.optFacil = !optSector_->isChecked();
  c.CmbGrp = cmbGrp_->currentIndex();
}

// Writes the controls into the widgets without reading them, so a choice the user has just made
// must be gathered first or it is overwritten.
void FrmDG::Sync() {
  const GroupsControls& c = groups_->controls;
  Button("cmdGrid")->setText(ToQt(c.cmdGrid));
  Button("cmdShowSisBar")->setText(ToQt(c.cmdShowSisBar));
  Button("cmdHideBar")->setText(ToQt(c.cmdHideBar));
  Button("cmdSetCurve")->setText(ToQt(c.cmdSetCurve));
  const GroupControls& g = groups_->builder.controls;
  Button("cmdSetCurve")->setVisible(g.cmdSetCurveVisible);
  Button("cmdMap")->setVisible(c.cmdMapVisible);
  labels_.at("lblDisplayFac")->setText(ToQt(c.lblDisplayFac));
  labels_.at("lblDisplaySec")->setText(ToQt(c.lblDisplaySec));
  labels_.at("lblNote")->setText(ToQt(c.lblNote));
  {
    QSignalBlocker q1(optFacil_);
    QSignalBlocker q2(optSector_);
    (g.optFacil ? optFacil_ : optSector_)->setChecked(true);
  }
  SyncList(cmbGrp_, g.CmbGrpList, g.CmbGrp);
  // Flags and submenu names are paired by position: the four flags must keep the order of
  // kGroupParamSubmenus, and a longer name table would read past them.
  const bool submenus[] = {g.mnuSetParamFacil, g.mnuSetParamSector, g.mnuAdjParamFacil, g.mnuAdjParamSector};
  for (size_t i = 0; i < kGroupParamSubmenus.size(); ++i)
    MenuAction(std::string(kGroupParamSubmenus[i]))->setEnabled(submenus[i]);
  for (const auto& [name, caption] : c.menuCaptions) MenuAction(name)->setText(ToQt(caption));
  // Exit supplies the colour of an unarmed button, so it must not itself become a mode button.
  const QColor normal = Button("cmdExit")->palette().color(QPalette::Button);  // savecolor
  for (const auto& [mode, name] : kGroupModeButtons)
    SetModeFace(Button(std::string(name)), groups_->Armed(mode), normal);
  ShowPointer(c.pointer);
  picture_->update();
}

// Returns during a command, so an activation caused by a dialog closing does not start the steps
// inside it. The sector field list is left alone while a ring group is being made.
void FrmDG::Activate() {
  if (running_) return;
  Gather();
  if (!groups_->builder.RingGrpBusy && links_.sectorDialogs) links_.sectorDialogs->LoadSelSecFields();
  groups_->Activate();
  Sync();
}

// The chain table is rebuilt first, so that groups_ works from the table of the changed model.
void FrmDG::ModelChangedInPlace(const DrawnModel& drawn) {
  RebuildChainTable(session_.model, maps_);
  groups_->ModelChangedInPlace(drawn.FacilitiesNow(), drawn.SectorsNow());
}

// Sync empties the number box at once, because Activate gathers during the opening and would
// otherwise read the old choice back into the controls.
void FrmDG::PrepareOpening(bool withMap) {
  groups_->builder.controls.CmbGrp = -1;
  groups_->controls.cmdMapVisible = withMap;
  Sync();
}

// The window is shown before it is laid out, since the layout is computed from the client size it
// has once maximised; the map is then drawn into the placed picture.
void FrmDG::ShowGroupsMap() {
  ShowMaximisedActivated();
  ApplyLayout(GroupsLayout(ClientWidthTwips(), ClientHeightTwips()));
  Run([this] {
    groups_->Open();
    groups_->InitPicFull();
  });
}

// Used by the Exit button with unload false and by the close box with true. It bypasses Run and
// gathers first, so GroupsWindow leaves with the current choices.
void FrmDG::Exit(bool unload) {
  Gather();
  groups_->Exit(unload);
  Sync();
  ReturnToMain();
}

void FrmDG::cmdExitClick() { Exit(false); }

// Does nothing when the window is hidden or neither group type has changes.
void FrmDG::SettleGroupInHand() {
  const GroupBuilder& b = groups_->builder;
  if (!isVisible() || (!b.facGrpChanged && !b.secGrpChanged)) return;
  const BoxesStandOn over(ui_, *this);
  // The activation that the front brings asks the question itself, where it comes at once.
  BringToFront(*this);
  // Lets the pending activation arrive before the question is put; clicks and keys stay queued, so
  // the user cannot start another command in between.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Run([this] { groups_->builder.AskToSave(); });
  // The command that asked is the main window's: its save offer stands there.
  if (QWidget* main = parentWidget()) BringToFront(*main);
}

// The change flags are cleared before Exit(true), so nothing there finds an unsaved group. The
// window is just hidden, without the return to the main window that Exit makes.
void FrmDG::ModelReplaced() {
  // SettleGroupInHand asked about a group half built; what is left of it names the last model.
  groups_->builder.facGrpChanged = groups_->builder.secGrpChanged = false;
  groups_->Exit(true);
  Sync();
  hide();
}

void FrmDG::cmdMapClick() {
  Run([this] {
    // Run's own Sync would come too late: this one puts what BeforeModMap set on screen while the
    // layer dialog is open.
    groups_->BeforeModMap();
    Sync();
    if (links_.showLayerDialog) links_.showLayerDialog();
    groups_->AfterModMap();
  });
}

void FrmDG::cmdPrintClick() {
  Run([this] {
    // The print must show the widgets as BeforePrint left them, so they are brought up to date
    // before PrintWindow starts.
    groups_->BeforePrint();
    Sync();
    PrintWindow(kGroupsPrintErrorLabel, [this] { groups_->RedrawForPrint(); });
  });
}

// Ignoring the event keeps Qt from closing the window itself, so Exit(true) alone governs how it
// goes.
void FrmDG::closeEvent(QCloseEvent* event) {
  // The close box runs Exit; the window then comes back as loaded afresh.
  event->ignore();
  Exit(true);
}

}  // namespace tavri
