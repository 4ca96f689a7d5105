/*
 * Builds the widgets of the path map and passes what the user does to four working objects: path_
 * for view and state, labels_ for the option buttons, modes_ for the sector displays and edits_
 * for changes to barriers, facilities and sectors. They meet in path_->controls: Gather writes the
 * two key boxes into it, a command changes it, and Sync and then ApplyFocus bring the widgets into
 * line. Most buttons take this way through Run, but Exit, activation and opening spell the steps
 * out. Layout depends on mainWidth_, which stays at zero or below until the opening has settled
 * the window's size.
 */
#include "mainwindow/forms/frm_dp.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <string_view>
#include <vector>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "grids/edit_cycle.h"
#include "maps/forms/frm_bar_id.h"
#include "maps/forms/frm_chg_fac_sec.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/full_view.h"
#include "maps/map_state.h"
#include "maps/chain_table.h"
#include "maps/path_labels.h"
#include "maps/path_modes.h"
#include "maps/path_edits.h"
#include "maps/path_window.h"
#include "maps/sector_dialogs.h"
#include "maps/sector_fields.h"
#include "maps/street_layers.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/form_picture.h"
#include "ui/window_front.h"

namespace tavri {

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

// Where a button stands: on the window, in the facility frame or in the sector frame.
enum class In { Client, Frame1, Frame2 };

struct ButtonSpec {
  const char* name;
  const char* caption;
  In in;
  bool bold;
};

// The command buttons (the mode buttons among them show their face colour; Re num does not).
constexpr ButtonSpec kButtons[] = {
    {"cmdExit", "Exit", In::Client, true},
    {"cmdPrint", "Print", In::Client, true},
    {"cmdSave", "Save Map", In::Client, true},
    {"cmdZoom", "Zoom", In::Client, false},
    {"cmdZoomOut", "Zoom Out", In::Client, false},
    {"cmdFullView", "Full View", In::Client, false},
    {"cmdMoveMap", "Move Map", In::Client, false},
    {"cmdRedraw", "Redraw", In::Client, false},
    {"cmdFacZoom", "Fac Zoom", In::Client, false},
    {"cmdSecZoom", "Sec Zoom", In::Client, false},
    {"cmdGrid", "grid", In::Client, false},
    {"cmdMap", "Mod Map", In::Client, false},
    {"cmdNext", "next", In::Client, false},
    {"cmdPrev", "prev", In::Client, false},
    {"cmdFacMK", "Fac MK", In::Client, false},
    {"cmdSecMK", "Sec MK", In::Client, false},
    {"cmdAddBar", "Add Barr", In::Client, false},
    {"cmdAddXpt", "Add  X pt", In::Client, false},
    {"cmdDelXpt", "Del  X pt", In::Client, false},
    {"cmdAddWt", "Add bar wt", In::Client, false},
    {"cmdDelBar", "Del Barr", In::Client, false},
    {"cmdHideBar", "Hide Barriers", In::Client, false},
    {"cmdShowSisBar", "Show Sis Bar", In::Client, false},
    {"cmdMoveFac", "Move Fac", In::Client, false},
    {"cmdUnmoveFac", "Undo f mv", In::Client, false},
    {"cmdMoveSec", "Move Sec", In::Client, false},
    {"cmdUnmoveSec", "Undo s mv", In::Client, false},
    {"cmdChgFac", "Chg Facil", In::Frame1, false},
    {"cmdNewFac", "New Facil", In::Frame1, false},
    {"cmdReNum", "Re num", In::Frame1, false},
    {"cmdChgSec", "Chg Sec", In::Frame2, false},
    {"cmdShowClosedFacils", "Show closed", In::Frame1, false},
    {"cmdCorrSec", "Shw Custmr Spotting  Sec", In::Client, false},
    {"cmdShowAllSec", "Show All Sectors", In::Client, false},
    {"cmdShowSelSec", "Show Selected Sectors", In::Client, false},
    {"CmdThematicOn", "Thematic Sector Nodes", In::Client, false},
    {"cmdThematicOff", "Thematic Off", In::Client, false},
    {"cmdLife", "Life style Color", In::Frame2, false},
    {"cmdLifeOff", "Life  style  Off", In::Frame2, false},
};

// The option buttons of a frame in one font, the largest in which every caption fits (not below
// the least caption size).
template <class Options>
void FitOptions(const Options& options) {
  // Starts above the usual font sizes, so the first visible option sets the real value. With a
  // frame font of 8.25 points and one caption that fits only after two half-point steps, every
  // option of the frame ends at 7.25.
  double size = 100;
  for (QWidget* o : options) {
    if (!o->isVisibleTo(o->parentWidget())) continue;
    auto* b = static_cast<QAbstractButton*>(o);
    QFont f = b->parentWidget()->font();
    // The 22 pixels are kept for the round indicator and its gap. The loop stops before the size
    // would fall below kLeastCaptionPoints, so a very long caption can still be wider than its
    // button.
    while (f.pointSizeF() - 0.5 >= kLeastCaptionPoints &&
           QFontMetrics(f).horizontalAdvance(b->text()) > b->width() - 22)
      f.setPointSizeF(f.pointSizeF() - 0.5);
    size = std::min(size, f.pointSizeF());
  }
  // Hidden options had no say in the size but receive it too. If none was visible, size is still
  // 100 and the frame's own font is kept.
  for (QWidget* o : options) {
    QFont f = o->parentWidget()->font();
    f.setPointSizeF(std::min(size, f.pointSizeF()));
    o->setFont(f);
  }
}

}  // namespace

// The picture's mouse events, handed to the Path window's dispatch.
class FrmDP::Tool : public MapTool {
 public:
  explicit Tool(FrmDP& w) : w_(w) {}
  void Press(const MapMouse& m) override {
    w_.Run([&] { w_.path_->Press(m.x, m.y, m.button == Qt::LeftButton); });
  }
  void Move(const MapMouse& m) override {
    if (m.button != Qt::LeftButton) return;
    // Only the dragging modes follow the pointer; other moves leave the window as it is.
    PathWindow& p = *w_.path_;
    // Run is entered only when one of the five dragging modes is armed; otherwise every small drag
    // over the map would gather and sync the widgets for nothing.
    bool drags = false;
    for (DPMode d : {DPMode::Zoom, DPMode::AddBar, DPMode::MoveSec, DPMode::MoveFac, DPMode::MoveMap})
      drags = drags || p.Armed(d);
    if (drags) w_.Run([&] { p.Move(m.x, m.y, true); });
  }
  void Release(const MapMouse& m) override {
    w_.Run([&] { w_.path_->Release(m.x, m.y, m.button == Qt::LeftButton); });
  }
  void Click(const MapMouse& m) override {
    w_.Run([&] { w_.path_->Click(m.x, m.y); });
  }

 private:
  FrmDP& w_;
};

// The barrier picker and the change dialog, each made on first use.
class FrmDP::EditDialogs : public PathEditDialogs {
 public:
  EditDialogs(FrmDP& w, Session& s, Ui& ui) : w_(w), s_(s), ui_(ui) {}
  int16_t PickBarrier(BarrierPickUse use) override {
    if (!barID_) barID_ = new FrmBarID(s_, ui_, &w_);
    return barID_->Pick(use);
  }
  bool ChangeFacSec(ChgFacSecDialog& d, int16_t fac, int16_t sec) override {
    if (!chgFacSec_) chgFacSec_ = new FrmChgFacSec(s_, ui_, &w_);
    return chgFacSec_->Change(d, fac, sec);
  }

 private:
  FrmDP& w_;
  Session& s_;
  Ui& ui_;
  FrmBarID* barID_ = nullptr;
  FrmChgFacSec* chgFacSec_ = nullptr;
};

FrmDP::FrmDP(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : MapWindowForm("FrmDP", session, maps, ui, parent, 200) {
  escKeys_ = new EscStopsDrawing(this, maps_);
  // Must exist before MakeControls, which installs this window as event filter on the key boxes;
  // eventFilter uses keyUps_ without a check.
  keyUps_ = new BoxKeyUps(this);
  path_ = std::make_unique<PathWindow>(session_, maps_, ui_, picture_->Picture(), *host_);
  labels_ = std::make_unique<PathLabels>(session_, maps_, *path_, picture_->Picture());
  path_->SetRedrawTails(labels_.get());
  modes_ = std::make_unique<PathDisplayModes>(session_, maps_, ui_, *path_, *labels_, picture_->Picture());
  tool_ = std::make_unique<Tool>(*this);
  picture_->SetTool(tool_.get());
  edits_ = std::make_unique<PathEdits>(*path_, session_, maps_, ui_, picture_->Picture());
  dialogs_ = std::make_unique<EditDialogs>(*this, session_, ui_);
  path_->SetEditTools(edits_.get());
  // Gives edits_ its dialogs and its way to leave the window before the main window has supplied
  // any links. It needs both edits_ and dialogs_, so it cannot move further up.
  SetMainLinks({});
  MakeControls(centralWidget());
  // Load.
  path_->Load();
  Sync();
}

// The path object is made to drop its plain pointer to edits_ before the members are destroyed, so
// the order in which they go does not matter.
FrmDP::~FrmDP() { path_->SetEditTools(nullptr); }

// Replaces the whole set of links, so a caller must pass all of them each time. The grids and tabs
// are copied on to edits_, which means that changing links_ elsewhere would leave edits_ with the
// old ones; the dialogs and the exit call belong to this window and are added afresh.
void FrmDP::SetMainLinks(MainLinks links) {
  links_ = std::move(links);
  PathEditLinks edits;
  edits.grids = links_.grids;
  edits.tabs = links_.tabs;
  edits.dialogs = dialogs_.get();
  // An applied renumbering leaves the window once the click that ended it is done.
  edits.exitWindow = [this] {
    // Because this window is the context of the queued call, Qt drops the call if the window is
    // destroyed before it is delivered.
    QMetaObject::invokeMethod(
        this, [this] { cmdExitClick(); }, Qt::QueuedConnection);
  };
  edits_->SetLinks(std::move(edits));
}

QPushButton* FrmDP::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void FrmDP::MakeControls(QWidget* central) {
  QFont bold = font();
  bold.setBold(true);
  QFont boxLabel = bold;
  boxLabel.setPointSizeF(9.75);
  lblfacil_ = new QLabel(QStringLiteral("Facility"), central);
  lblfacil_->setObjectName("lblfacil");
  lblfacil_->setFont(boxLabel);
  lblfacil_->setStyleSheet("color: rgb(0,0,255)");
  lblsector_ = new QLabel(QStringLiteral("Sector"), central);
  lblsector_->setObjectName("lblsector");
  lblsector_->setFont(boxLabel);
  lblsector_->setStyleSheet("color: rgb(0,128,0)");
  txtFacil_ = new QLineEdit(central);
  txtFacil_->setObjectName("txtFacil");
  txtSector_ = new QLineEdit(central);
  txtSector_->setObjectName("txtSector");
  for (QLineEdit* box : {txtFacil_, txtSector_}) {
    box->setAlignment(Qt::AlignRight);
    // Lets eventFilter see the key releases of the two boxes.
    box->installEventFilter(this);
  }
  // The keys are judged against the model as they are read; Enter in the facility's box moves on
  // to the sector's. EXIT judges nothing.
  boxes_ = new EntryBoxes(this, ui_);
  boxes_->AddJudged(txtFacil_, kJudgedByCommand,
                    [this](const std::string&) { return RunEntry([this] { return path_->FacilLostFocus(); }); });
  boxes_->AddJudged(txtSector_, kJudgedByCommand,
                    [this](const std::string&) { return RunEntry([this] { return path_->SectorLostFocus(); }); });
  boxes_->EnterMovesTo(txtFacil_, txtSector_);
  // The activation puts the focus in the facility's box.
  boxes_->OpenIn(nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(central);
    l->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
    l->setFont(bold);
    lblInfo_[static_cast<size_t>(i)] = l;
  }
  frame1_ = new QGroupBox(QStringLiteral("Facility Information"), central);
  frame1_->setObjectName("Frame1");
  frame1_->setStyleSheet("QGroupBox { color: rgb(0,0,255); }");
  frame2_ = new QGroupBox(QStringLiteral("Sector Information"), central);
  frame2_->setObjectName("Frame2");
  frame2_->setStyleSheet("QGroupBox { color: rgb(0,128,0); }");
  for (int i = 0; i < kOptFacCount; ++i) {
    auto* o = new QRadioButton(ToQt(std::string(kOptFacCaptions[static_cast<size_t>(i)])), frame1_);
    o->setObjectName(QStringLiteral("OptFac_%1").arg(i));
    optFac_[static_cast<size_t>(i)] = o;
  }
  for (int i = 0; i < kOptSecCount; ++i) {
    auto* o = new QRadioButton(ToQt(std::string(kOptSecCaptions[static_cast<size_t>(i)])), frame2_);
    o->setObjectName(QStringLiteral("OptSec_%1").arg(i));
    optSec_[static_cast<size_t>(i)] = o;
  }
  checkVarIcon_ = new QCheckBox(QStringLiteral("Variable Icon Size"), frame2_);
  checkVarIcon_->setObjectName("CheckVarIcon");
  QFont buttonBold = font();
  buttonBold.setPointSizeF(8.25);
  buttonBold.setBold(true);
  for (const ButtonSpec& b : kButtons) {
    // A child's position counts from its parent's corner, so the places given in LayOutFrames for
    // these buttons are measured inside their frame, not on the window.
    QWidget* parent = b.in == In::Frame1 ? frame1_ : b.in == In::Frame2 ? frame2_ : central;
    auto* button = new QPushButton(QString::fromUtf8(b.caption), parent);
    button->setObjectName(b.name);
    if (b.bold) button->setFont(buttonBold);
    buttons_[b.name] = button;
  }
  // The mode buttons show the face colour set on them; Re num is a standard button.
  for (const DPModeButton& m : kDPModeButtons)
    if (m.graphical) Button(std::string(m.button))->setAutoFillBackground(true);
  Button("cmdExit")->setGeometry(TwipsRect(this, 7300, 20, 1125, 255));
  // Mod Map: the street-layer files and layers of a display with map.
  QPushButton* map = Button("cmdMap");
  map->setGeometry(TwipsRect(this, 0, 240, 615, 495));
  FitCaption(map, map->text(), map->width() - 10);
  map->hide();
  Button("cmdReNum")->setVisible(session_.fileMenu.ReNumVisible);
  LayOutFrames();

  auto on = [this](const char* name, std::function<void()> f, bool whileDrawing = false) {
    connect(Button(name), &QPushButton::clicked, this,
            [this, f = std::move(f), whileDrawing] { Run(f, whileDrawing); });
  };
  connect(Button("cmdExit"), &QPushButton::clicked, this, [this] { cmdExitClick(); });
  boxes_->AddCancel(Button("cmdExit"));
  connect(Button("cmdMap"), &QPushButton::clicked, this, [this] { cmdMapClick(); });
  connect(Button("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  connect(Button("cmdSave"), &QPushButton::clicked, this, [this] { cmdSaveClick(); });
  // The four view commands that refuse while streets are drawn say so themselves.
  on(
      "cmdZoom", [this] { path_->cmdZoomClick(); }, true);
  on(
      "cmdFullView", [this] { path_->cmdFullViewClick(); }, true);
  on(
      "cmdFacZoom", [this] { path_->cmdFacZoomClick(); }, true);
  on(
      "cmdSecZoom", [this] { path_->cmdSecZoomClick(); }, true);
  on("cmdZoomOut", [this] { path_->cmdZoomOutClick(); });
  on("cmdMoveMap", [this] { path_->cmdMoveMapClick(); });
  on("cmdRedraw", [this] { path_->cmdRedrawClick(); });
  on("cmdGrid", [this] { path_->cmdGridClick(); });
  on("cmdNext", [this] { path_->cmdNextClick(); });
  on("cmdPrev", [this] { path_->cmdPrevClick(); });
  const std::pair<const char*, void (PathEdits::*)()> edits[] = {
      {"cmdAddBar", &PathEdits::cmdAddBarClick},         {"cmdAddXpt", &PathEdits::cmdAddXptClick},
      {"cmdDelXpt", &PathEdits::cmdDelXptClick},         {"cmdAddWt", &PathEdits::cmdAddWtClick},
      {"cmdDelBar", &PathEdits::cmdDelBarClick},         {"cmdHideBar", &PathEdits::cmdHideBarClick},
      {"cmdShowSisBar", &PathEdits::cmdShowSisBarClick}, {"cmdMoveFac", &PathEdits::cmdMoveFacClick},
      {"cmdMoveSec", &PathEdits::cmdMoveSecClick},       {"cmdUnmoveFac", &PathEdits::cmdUnmoveFacClick},
      {"cmdUnmoveSec", &PathEdits::cmdUnmoveSecClick},   {"cmdNewFac", &PathEdits::cmdNewFacClick},
      {"cmdChgFac", &PathEdits::cmdChgFacClick},         {"cmdChgSec", &PathEdits::cmdChgSecClick},
      {"cmdReNum", &PathEdits::cmdReNumClick},
  };
  // Captured by copy of the member pointer: clang (the style check's) takes no structured binding
  // into a lambda's capture list.
  for (const auto& edit : edits) on(edit.first, [this, command = edit.second] { (edits_.get()->*command)(); });
  ConnectLabelsAndModes();
}

void FrmDP::ConnectLabelsAndModes() {
  // Choosing another option sends toggled twice, once for the button going off and once for the
  // one going on. Going from option 2 to option 5 thus runs OptFacClick(5) alone, as the off
  // signal is passed over.
  for (int i = 0; i < kOptFacCount; ++i)
    connect(optFac_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Run([this, i] { labels_->OptFacClick(i); });
    });
  for (int i = 0; i < kOptSecCount; ++i)
    connect(optSec_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Run([this, i] { labels_->OptSecClick(i); });
    });
  // Unlike toggled, clicked is not sent when code sets the box, so only the user's own click runs
  // the command.
  connect(checkVarIcon_, &QCheckBox::clicked, this, [this] { Run([this] { labels_->CheckVarIconClick(); }); });
  auto on = [this](const char* name, std::function<void()> f) {
    connect(Button(name), &QPushButton::clicked, this, [this, f = std::move(f)] { Run(f); });
  };
  on("cmdFacMK", [this] { labels_->cmdFacMKClick(); });
  on("cmdSecMK", [this] { labels_->cmdSecMKClick(); });
  on("cmdShowSelSec", [this] {
    // Handed over at the click and not in the constructor, because SetMainLinks may set or replace
    // the dialogs after the window is built.
    modes_->SetDialogs(links_.sectorDialogs);
    modes_->cmdShowSelSecClick();
  });
  on("CmdThematicOn", [this] {
    modes_->SetDialogs(links_.sectorDialogs);
    modes_->CmdThematicOnClick();
  });
  on("cmdCorrSec", [this] { modes_->cmdCorrSecClick(); });
  on("cmdThematicOff", [this] { modes_->cmdThematicOffClick(); });
  on("cmdShowAllSec", [this] { modes_->cmdShowAllSecClick(); });
  on("cmdLife", [this] { modes_->cmdLifeClick(); });
  on("cmdLifeOff", [this] { modes_->cmdLifeOffClick(); });
  on("cmdShowClosedFacils", [this] { modes_->cmdShowClosedFacilsClick(); });
}

// Runs when the controls are made, after each panel layout and whenever Sync changes an option's
// caption or visibility. The frames must have their sizes by then, since the column widths are
// taken from them.
void FrmDP::LayOutFrames() {
  // Inside the frames the options stand in columns, the frames' buttons under them.
  auto place = [this](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(this, left, top, width, height));
  };
  // The options stand in columns that share the frame's width by what their captions need, so
  // that no caption is shrunk while the frame has room.
  auto columns = [this, &place](const auto& options, int perColumn, QGroupBox* frame, int rowHeight) {
    constexpr int kLeft = 40;
    constexpr int kIndicatorPx = 22;  // the round indicator and the gap beside it
    const int count = static_cast<int>(options.size());
    // Rounds up, so a part-filled last column still counts: nine options at four to a column give
    // (9 + 3) / 4 = 3 columns.
    const int cols = (count + perColumn - 1) / perColumn;
    // The lower bound of 300 twips a column keeps the widths positive when the frame is very
    // narrow.
    const int inner = std::max(TwipsFromPx(this, frame->width()) - 2 * kLeft, cols * 300);
    const QFontMetrics fm(frame->font());
    std::vector<double> need(static_cast<size_t>(cols), 0);
    for (int i = 0; i < count; ++i) {
      QRadioButton* o = options[static_cast<size_t>(i)];
      // A hidden option asks for no width, but it keeps its slot in the column, so the others do
      // not move up.
      if (!o->isVisibleTo(frame)) continue;
      double& n = need[static_cast<size_t>(i / perColumn)];
      n = std::max<double>(n, TwipsFromPx(this, fm.horizontalAdvance(o->text()) + kIndicatorPx));
    }
    double total = 0;
    for (double n : need) total += n;
    std::vector<int> lefts(static_cast<size_t>(cols));
    std::vector<int> widths(static_cast<size_t>(cols));
    int left = kLeft;
    for (int c = 0; c < cols; ++c) {
      const double n = need[static_cast<size_t>(c)];
      // With 3000 twips to share, needs of 900 and 600 leave 1500 over, and each column gets half
      // of that: 1650 and 1350. Needs of 2400 and 1600 exceed the room and are scaled by 3000 /
      // 4000 to 1800 and 1200. With no option visible the columns are equal, which also avoids
      // dividing by zero.
      const double w = total <= 0       ? static_cast<double>(inner) / cols
                       : total <= inner ? n + (inner - total) / cols
                                        : n * inner / total;
      lefts[static_cast<size_t>(c)] = left;
      widths[static_cast<size_t>(c)] = static_cast<int>(w);
      // The left edge moves on by the same truncated width that the column gets, so neighbours
      // neither overlap nor run past the inner width.
      left += static_cast<int>(w);
    }
    for (int i = 0; i < count; ++i) {
      const size_t c = static_cast<size_t>(i / perColumn);
      // Option 5 at four to a column and rows of 250 stands in column 1, row 1, with its top at
      // 240 + 250 = 490.
      place(options[static_cast<size_t>(i)], lefts[c], 240 + (i % perColumn) * rowHeight, widths[c], rowHeight);
    }
  };
  columns(optFac_, 4, frame1_, 250);
  place(Button("cmdShowClosedFacils"), 80, 1280, 1030, 275);
  place(Button("cmdChgFac"), 1130, 1280, 1030, 275);
  place(Button("cmdNewFac"), 2180, 1280, 1030, 275);
  place(Button("cmdReNum"), 80, 1600, 1030, 275);
  columns(optSec_, 12, frame2_, 245);
  place(checkVarIcon_, 80, 3230, 1900, 255);
  place(Button("cmdChgSec"), 2000, 3230, 1220, 275);
  place(Button("cmdLife"), 80, 3580, 1560, 275);
  place(Button("cmdLifeOff"), 1660, 3580, 1560, 275);
  // The fonts are fitted after the placing, because FitOptions measures each caption against its
  // button's present width.
  FitOptions(optSec_);
  FitOptions(optFac_);
  FitCaptionRows(ButtonList(buttons_), 8);
}

void FrmDP::Gather() {
  PathControls& c = path_->controls;
  c.txtFacil = txtFacil_->text().toStdString();
  c.txtSector = txtSector_->text().toStdString();
  // Drops any focus request left by an earlier command, so that only the coming one can move the
  // focus.
  c.focus.clear();
}

void FrmDP::Sync() {
  const PathControls& c = path_->controls;
  for (auto [box, text] : {std::pair{txtFacil_, &c.txtFacil}, std::pair{txtSector_, &c.txtSector}}) {
    // A box that already shows the text is left alone, which keeps the cursor and selection of a
    // user typing in it.
    if (box->text() == ToQt(*text)) continue;
    QSignalBlocker quiet(box);
    boxes_->Show(box, ToQt(*text));
  }
  for (size_t i = 0; i < 3; ++i) lblInfo_[i]->setText(ToQt(c.lblInfo[i]));
  FitInfoLines();
  Button("cmdGrid")->setText(ToQt(c.cmdGrid));
  Button("cmdShowClosedFacils")->setText(ToQt(c.cmdShowClosedFacils));
  Button("cmdHideBar")->setText(ToQt(edits_->HideBarCaption()));
  // Set when an option's caption or visibility changes. Both decide the column widths, so the
  // frames are laid out again then, and otherwise left as they are.
  bool captions = false;
  for (size_t i = 0; i < optFac_.size(); ++i) {
    if (optFac_[i]->text() == ToQt(c.OptFac[i])) continue;
    optFac_[i]->setText(ToQt(c.OptFac[i]));
    captions = true;
  }
  for (size_t i = 0; i < optSec_.size(); ++i) {
    // isVisibleTo(frame2_) tells whether the option would show in its frame even while the window
    // is hidden. isVisible would be false for all of them then, and a Sync on the hidden window
    // would see a change in every option meant to be shown.
    if (optSec_[i]->text() != ToQt(c.OptSec[i]) || optSec_[i]->isVisibleTo(frame2_) != c.OptSecVisible[i]) {
      optSec_[i]->setText(ToQt(c.OptSec[i]));
      optSec_[i]->setVisible(c.OptSecVisible[i]);
      captions = true;
    }
  }
  if (captions) LayOutFrames();
  optSec_[22]->setEnabled(c.OptSec22Enabled);
  if (checkVarIcon_->isChecked() != path_->VarIconSize) {
    QSignalBlocker quiet(checkVarIcon_);
    checkVarIcon_->setChecked(path_->VarIconSize);
  }
  {
    // Without the blocker, checking the option would send toggled and run OptFacClick from inside
    // Sync. The button that goes off is not blocked, but its signal carries false and the handler
    // ignores that. The selected numbers index the arrays directly, so they must be in range.
    QSignalBlocker q1(optFac_[static_cast<size_t>(c.OptFacSelected)]);
    optFac_[static_cast<size_t>(c.OptFacSelected)]->setChecked(true);
    QSignalBlocker q2(optSec_[static_cast<size_t>(c.OptSecSelected)]);
    optSec_[static_cast<size_t>(c.OptSecSelected)]->setChecked(true);
  }
  Button("cmdMoveSec")->setEnabled(c.moveSecEnabled);
  Button("cmdUnmoveSec")->setEnabled(c.moveSecEnabled);
  const QColor normal = Button("cmdExit")->palette().color(QPalette::Button);  // savecolor
  for (const DPModeButton& m : kDPModeButtons) {
    QPushButton* b = Button(std::string(m.button));
    // A mode with no face colour of its own goes back to the normal one, read from the Exit
    // button. Comparing first spares the palette change, and the repaint it causes, on buttons
    // that stay the same.
    const std::optional<Rgb> face = path_->ButtonFace(m.mode);
    const QColor colour = face ? QColor(face->r, face->g, face->b) : normal;
    if (b->palette().color(QPalette::Button) != colour) {
      QPalette p = b->palette();
      p.setColor(QPalette::Button, colour);
      b->setPalette(p);
    }
    const std::string caption = path_->ButtonCaption(m.mode);
    // An empty caption means that the mode has no say in the text, and the button keeps the one it
    // shows.
    if (!caption.empty()) b->setText(ToQt(caption));
  }
  ShowPointer(c.pointer);
  picture_->update();
}

void FrmDP::ApplyFocus() {
  // Moving the focus makes the box that had it validate, so it comes after the command.
  std::string focus;
  // The request is taken out before the focus moves, since the move can make the other box judge
  // its entry, and that command may leave a request of its own. Names other than the two boxes are
  // dropped.
  std::swap(focus, path_->controls.focus);
  QLineEdit* box = focus == "txtFacil" ? txtFacil_ : focus == "txtSector" ? txtSector_ : nullptr;
  if (!box) return;
  // A box that refused its entry while losing the focus asks for it back inside that focus move,
  // which would end on the box it was going to: the focus comes back once that move is over.
  if (boxes_->Leaving()) {
    // The pointer turns null if the box is deleted before the queued call runs.
    QPointer<QLineEdit> later(box);
    QMetaObject::invokeMethod(
        this,
        [later] {
          if (later) later->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    return;
  }
  box->setFocus(Qt::OtherFocusReason);
}

void FrmDP::Activate() {
  Gather();
  path_->Activate();
  if (links_.sectorDialogs) {
    links_.sectorDialogs->LoadSelSecFields();
    links_.sectorDialogs->LoadThematicFields();
  }
  // Worked out before Sync, so the same pass enables or disables option 22 for the present model
  // and run.
  path_->controls.OptSec22Enabled = FutureGrowth(session_.model, session_.run).available;
  Sync();
}

void FrmDP::ModelChangedInPlace(const DrawnModel& drawn) {
  RebuildChainTable(session_.model, maps_);
  path_->ModelChangedInPlace(drawn.FacilitiesNow(), drawn.SectorsNow());
}

// The boxes still hold keys of the replaced model, so they are not gathered; Sync overwrites them
// with the state that path_ has after the reset.
void FrmDP::ModelReplaced() {
  path_->ModelReplaced();
  Sync();
  hide();
}

void FrmDP::cmdMapClick() {
  Run([this] {
    if (links_.showLayerDialog) links_.showLayerDialog();
    // Runs whether or not a layer dialog is linked.
    path_->AfterModMap();
  });
}

const StreetReaders& FrmDP::Streets() const { return host_->Streets(); }

// Works outside Run, so it must sync the widgets itself; options that appear or vanish then lay
// the frames out again.
void FrmDP::SetDPXtraSecOpts() {
  path_->SetExtraSecOptions();
  Sync();
}

void FrmDP::ShowPathDisplay(int mainWidthTwips, int mainHeightTwips) {
  // The resize of the maximising lays nothing out and draws nothing: the opening does both below.
  mainWidth_ = 0;
  ShowMaximisedInScreen();
  // User input is held back during this pass, so no click or key can start a command while the
  // window is half open.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Gather();
  path_->Open();
  mainWidth_ = mainWidthTwips;
  mainHeight_ = mainHeightTwips;
  LayOutPanel();
  Sync();
  ApplyFocus();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmDP::LayOutPanel() {
  if (mainWidth_ <= 0) return;
  const int pathWidth = TwipsFromPx(this, centralWidget()->width());
  const int pathHeight = TwipsFromPx(this, centralWidget()->height());
  ApplyLayout(PathLayout(mainWidth_, mainHeight_, pathWidth, pathHeight), true);
  // Saved straight after the layout and before any growing. FitInfoLines starts from these places
  // each time; starting from the labels' present geometry, a line once widened for a long text
  // would never shrink again.
  for (size_t i = 0; i < lblInfo_.size(); ++i) infoPlaces_[i] = lblInfo_[i]->geometry();
  FitInfoLines();
  LayOutFrames();
}

void FrmDP::FitInfoLines() {
  // The lines keep their places in the layout and grow to their whole texts: the layout's widths
  // hold a three-digit key, and "Sector 32767" showed as "Sector 327". The sector's line follows
  // the facility's.
  int left = infoPlaces_[0].left();
  for (size_t i = 0; i < lblInfo_.size(); ++i) {
    QLabel* l = lblInfo_[i];
    QRect place = infoPlaces_[i];
    // An empty place means that no layout has been stored yet, as when Sync runs in the
    // constructor; the label then keeps its geometry.
    if (place.isEmpty()) continue;
    if (i == 1) place.moveLeft(std::max(place.left(), left));
    const int need = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 4;
    place.setWidth(std::max(place.width(), need));
    l->setGeometry(place);
    if (i == 0) left = place.right() + 1 + (infoPlaces_[1].left() - infoPlaces_[0].right() - 1);
  }
}

void FrmDP::resizeEvent(QResizeEvent* event) {
  MapWindowForm::resizeEvent(event);
  // The panel follows the window's size so that every button stays in reach; a picture that had
  // to change its size is drawn again at the same view.
  if (!isVisible() || mainWidth_ <= 0 || running_ || maps_.DrawingStreets) return;
  const QSize before = picture_->size();
  LayOutPanel();
  // Only a picture of another size needs drawing again. The model comes first and the labels and
  // renumbering marks after it, so that they lie on top of the fresh map.
  if (picture_->size() != before)
    Run([this] {
      host_->PlaceLabels();
      path_->DisplayModel();
      path_->LabelsAgain();
      path_->RenumMarksAgain();
    });
}

void FrmDP::InitPicFull() {
  Run([this] {
    path_->InitPicFull();
    picture_->update();
  });
}

void FrmDP::DisplayModel() {
  Run([this] { path_->DisplayModel(); });
}

void FrmDP::cmdExitClick() {
  // Exit also stops a street drawing in progress.
  Gather();
  // Called directly and not through Run, so that Exit still works while streets are being drawn.
  const PathExit r = path_->Exit(links_.spbarr, links_.tabs);
  Sync();
  ApplyFocus();
  // When the exit was not carried out the window stays open, with its widgets and focus already up
  // to date. The bar grid gets the focus only after the return to the main window.
  if (!r.closed) return;
  ReturnToMain();
  if (r.focusBarGrid && links_.focusBarGrid) links_.focusBarGrid();
}

void FrmDP::cmdPrintClick() {
  Run([this] {
    path_->BeforePrint();
    // The print takes the central widget as it stands, so the changes of BeforePrint have to reach
    // the widgets first.
    Sync();
    WidgetPicturePort port(centralWidget());
    if (PrintWindowToFit(ui_, session_.paper, port) == WindowPrintResult::Failed)
      ui_.MsgBox(TrappedErrorText(kPrintErrorLabel, kErrPrinter, kErrPrinterText), MsgButtons::OK, "Error");
  });
}

void FrmDP::cmdSaveClick() {
  Run([this] {
    // The picture is encoded only when SaveMapPicture calls back for it. The buffer writes into
    // bytes, which is declared first so that it outlives the buffer.
    SaveMapPicture(ui_, session_.run.ModelBasePath, [this] {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      picture_->Image().save(&buffer, "BMP");
      return std::vector<uint8_t>(bytes.begin(), bytes.end());
    });
  });
}

void FrmDP::KeyPreview(bool on) { escKeys_->SetOn(on); }

void FrmDP::keyPressEvent(QKeyEvent* event) {
  // Escape is used up only when Esc reports that it acted on it; otherwise the key takes its
  // normal course.
  if (event->key() == Qt::Key_Escape && escKeys_->Esc()) return;
  QMainWindow::keyPressEvent(event);
}

void FrmDP::closeEvent(QCloseEvent* event) {
  // The window stays loaded; closing it is its Exit, which No to the renumbering question cancels.
  event->ignore();
  cmdExitClick();
}

bool FrmDP::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == txtFacil_ || watched == txtSector_) && keyUps_->KeyUp(event)) Run([this] { path_->KeyUpInBox(); });
  // The event is passed on even after the command has run, so the box still handles its own key
  // release.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tavri
