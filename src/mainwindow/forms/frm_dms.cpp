/*
 * Shows market share or trade area volume on a main map with an overview, and passes choices
 * between the widgets and a MktShrDisplay, which does the work. Most commands go through Run: it
 * gathers the two text boxes, refreshes a changed model, runs the command, syncs the widgets and
 * then applies a requested focus. Drawing streets lets events through, so running_ and
 * DrawingStreets together decide which commands may enter meanwhile. ShowMktShrDisplay opens the
 * window, loading it again if it counts as unloaded. Exit, the close box and ModelReplaced hide
 * it, and the object stays for the next opening.
 */
#include "mainwindow/forms/frm_dms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "calc/prepare_display.h"
#include "maps/chain_table.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/map_state.h"
#include "maps/mktshare/mkt_share_display.h"
#include "maps/sector_dialogs.h"
#include "maps/street_layers.h"
#include "mainwindow/forms/map_window_form.h"
#include "mainwindow/forms/twips.h"
#include "reports/lifestyle/forms/frm_ls_profile.h"
#include "session/session.h"
#include "ui/choice_on_purpose.h"
#include "ui/entry_boxes.h"
#include "ui/form_picture.h"
#include "ui/own_child.h"
#include "ui/window_front.h"

namespace tavri {

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

struct ButtonSpec {
  const char* name;
  const char* caption;
  int left, top, width, height;
  double points;
  bool bold;
};

constexpr ButtonSpec kButtons[] = {
    {"cmdZoom", "Zoom", 6140, 120, 735, 375, 9.75, false},
    {"cmdFullScrn", "Full Screen", 6860, 120, 1215, 375, 9.75, false},
    {"cmdMoveMap", "Move Map", 8150, 120, 1215, 375, 9.75, false},
    {"cmdPrint", "Print", 9470, 120, 700, 375, 9.75, false},
    {"cmdCreateDistrict", "Create District", 10280, 120, 1215, 375, 0, false},
    {"cmdExit", "EXIT", 13200, 120, 735, 375, 9.75, true},
    {"cmdPrev", "previous", 7760, 600, 855, 255, 0, false},
    {"cmdNext", "next", 8600, 600, 600, 255, 0, false},
    {"cmdShowSisBar", "Show Sis Bar", 9280, 600, 1255, 255, 0, false},
    {"cmdMap", "Mod Map", 10680, 600, 855, 255, 0, false},
    {"cmdShowClosedFacils", "Show closed", 13080, 600, 1215, 255, 0, false},
    {"cmdLSon", "LS On", 10440, 2400, 615, 375, 0, false},
    {"cmdLSoff", "LS Off", 11040, 2400, 615, 375, 0, false},
};

}  // namespace

// The drop-down list of a highlighted group: it tells when its list opens.
class FrmDMS::GroupCombo : public QComboBox {
 public:
  // The callback comes before the list opens. It calls GroupDropDown outside Run, so nothing is
  // gathered or synced around it.
  GroupCombo(QWidget* parent, std::function<void()> dropped) : QComboBox(parent), dropped_(std::move(dropped)) {}
  void showPopup() override {
    if (dropped_) dropped_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> dropped_;
};

// What the drawing code calls back for. It is made before the window's widgets, so its constructor
// stores the reference and touches nothing behind it.
class FrmDMS::Host : public MapHost {
 public:
  Host(FrmDMS& w, Ui& ui) : w_(w), streets_(ui) {}
  // Handles user input as well, so clicks and Esc arrive in the middle of a drawing; the tests at
  // the top of Run exist for these nested calls.
  void Yield() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
  bool MainWindowActive() override { return false; }
  void SetPointer(MapPointer pointer) override {
    if (pointer == MapPointer::Hourglass)
      w_.picture1_->SetPointer(MapPictureWidget::Pointer::Hourglass);
    else
      w_.picture1_->SetPointer(MapPictureWidget::Pointer::Arrow);
    // The pointer was set behind Sync's back; -1 makes the record match no pointer, so the next
    // Sync outside street drawing sets it again.
    w_.pointerShown_ = -1;
  }
  void SetKeyPreview(bool on) override { w_.escKeys_->SetOn(on); }
  void SetGridCaption(int, const std::string&) override {}
  void Refresh() override { w_.picture1_->update(); }
  StreetReaders& Streets() override { return streets_; }

 private:
  FrmDMS& w_;
  FileStreetReaders streets_;
};

class FrmDMS::Tool : public MapTool {
 public:
  explicit Tool(FrmDMS& w) : w_(w) {}
  void Press(const MapMouse& m) override {
    w_.Run([&] { w_.dms_->Press(m.x, m.y, m.button == Qt::LeftButton); });
  }
  void Move(const MapMouse& m) override {
    // Only a drag that began with a press MktShrDisplay took is passed on, so idle pointer travel
    // starts no command.
    if (m.button != Qt::LeftButton || !w_.dms_->pressed) return;
    w_.Run([&] { w_.dms_->Move(m.x, m.y, true); });
  }
  void Release(const MapMouse& m) override {
    w_.Run([&] { w_.dms_->Release(m.x, m.y, m.button == Qt::LeftButton); });
  }

 private:
  FrmDMS& w_;
};

// Each step needs the one before: the pictures exist before MktShrDisplay takes their drawing
// surfaces, the controls before Load syncs them, and the activation filter comes last because its
// steps use them all.
FrmDMS::FrmDMS(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      session_(session),
      maps_(maps),
      ui_(ui),
      host_(std::make_unique<Host>(*this, ui)),
      drawn_(session) {
  setObjectName("FrmDMS");
  escKeys_ = new EscStopsDrawing(this, maps_);
  setWindowTitle("Tavri Professional - Display Market Share or Trade Area Volume");
  auto* central = new QWidget(this);
  central->setObjectName("FrmDMSClient");
  setCentralWidget(central);
  picture1_ = new MapPictureWidget(central);
  picture1_->setObjectName("Picture1");
  picture2_ = new MapPictureWidget(central);
  picture2_->setObjectName("Picture2");
  // Provisional places, replaced by LayOut on each opening.
  picture1_->setGeometry(TwipsRect(this, 0, 1000, 6000, 6000));
  picture2_->setGeometry(TwipsRect(this, 6000, 4000, 3000, 3000));
  dms_ = std::make_unique<MktShrDisplay>(session_, maps_, ui_, picture1_->Picture(), picture2_->Picture(), *host_);
  tool_ = std::make_unique<Tool>(*this);
  picture1_->SetTool(tool_.get());
  MakeControls(central);
  Load();
  activation_ = new MapActivationFilter(
      this,
      [this] {
        // Outside a command, a hidden window or a Commit that returns false stops the activation.
        // During a command the test passes, and Activate itself returns at once.
        if (!isVisible() || (!running_ && !drawn_.Commit())) return;
        Activate();
        // The activation shows nothing; a map drawn from figures the model has since put out of
        // date is emptied with its panel, and the next view calculates them again.
        if (!running_ && (drawn_.Changed() || !ResultsCurrent(session_))) Run([this] { dms_->RedrawMktShr(); });
      },
      [this] { return running_; });
}

FrmDMS::~FrmDMS() {
  // The filter's steps reach this window's members; the events QWidget's destructor still sends
  // must not reach them once the window is no FrmDMS.
  delete activation_;
  activation_ = nullptr;
  // The picture is a child that outlives tool_: members are destroyed before QWidget deletes the
  // children, so the picture must let go of the tool first.
  picture1_->SetTool(nullptr);
}

// Returns null for an unknown name, where FrmDG's Button reports it. The callers here use the
// result untested, so their names must match kButtons.
QPushButton* FrmDMS::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// Makes the widgets and connects them to dms_, which must already exist. The places are in twips,
// and LayOut may move the controls that DMSLayout names.
void FrmDMS::MakeControls(QWidget* central) {
  auto place = [this](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(this, left, top, width, height));
  };
  const QFont base = font();
  auto* frame2 = new QGroupBox(central);
  frame2->setObjectName("Frame2");
  place(frame2, 60, 0, 950, 975);
  const char* valueNames[] = {"OptMS", "OptVol", "OptBus"};
  const char* valueCaptions[] = {"MS", "Vol", "%Bus"};
  const int valueWidths[] = {615, 615, 800};
  for (int i = 0; i < 3; ++i) {
    auto* o = new QRadioButton(valueCaptions[i], frame2);
    o->setObjectName(valueNames[i]);
    o->setFont(Sized(base, 8.25, true));
    place(o, 120, 160 + 260 * i, valueWidths[i], 255);
    optValue_[static_cast<size_t>(i)] = o;
    // The index is the value option itself: 0 for MS, 1 for Vol, 2 for %Bus. Sync checks the same
    // array by valueOption, so captions and meanings must keep this order.
    connect(o, &QRadioButton::clicked, this, [this, i] { Run([this, i] { dms_->ValueModeClick(i); }); });
  }
  auto* lblMS = new QLabel("Cutoff", central);
  lblMS->setObjectName("lblMS");
  lblMS->setFont(Sized(base, 12, false));
  place(lblMS, 1080, 360, 735, 375);
  txtMScut_ = new QLineEdit(" 0.0", central);
  txtMScut_->setObjectName("txtMScut");
  txtMScut_->setAlignment(Qt::AlignCenter);
  txtMScut_->setFont(Sized(base, 12, false));
  place(txtMScut_, 1800, 360, 735, 420);
  auto* frame1 = new QGroupBox(central);
  frame1->setObjectName("Frame1");
  place(frame1, 2640, 0, 1350, 850);
  optFacil_ = new QRadioButton("Facility", frame1);
  optFacil_->setObjectName("optFacil");
  optFacil_->setFont(Sized(base, 12, true));
  optFacil_->setStyleSheet("color: rgb(0,0,255)");
  place(optFacil_, 120, 120, 1200, 350);
  optSector_ = new QRadioButton("Sector", frame1);
  optSector_->setObjectName("optSector");
  optSector_->setFont(Sized(base, 12, true));
  optSector_->setStyleSheet("color: rgb(0,128,0)");
  place(optSector_, 120, 480, 1200, 350);
  connect(optFacil_, &QRadioButton::clicked, this, [this] { Run([this] { dms_->ModeClick(true); }); });
  connect(optSector_, &QRadioButton::clicked, this, [this] { Run([this] { dms_->ModeClick(false); }); });
  lblFacSec_ = new QLabel("Facility", central);
  lblFacSec_->setObjectName("lblFacSec");
  lblFacSec_->setFont(Sized(base, 12, true));
  lblFacSec_->setStyleSheet("color: rgb(0,0,255)");
  place(lblFacSec_, 4080, 240, 975, 375);
  txtFacSec_ = new QLineEdit(" ", central);
  txtFacSec_->setObjectName("txtFacSec");
  txtFacSec_->setFont(Sized(base, 12, true));
  place(txtFacSec_, 5040, 120, 975, 420);
  // The key and the cutoff are judged against the model as they are read; the key also while
  // streets are drawn, to say that it waits. EXIT judges nothing.
  boxes_ = new EntryBoxes(this, ui_);
  boxes_->AddJudged(txtFacSec_, kJudgedByCommand,
                    [this](const std::string&) { return RunEntry([this] { return dms_->FacSecLostFocus(); }, true); });
  boxes_->AddJudged(txtMScut_, kJudgedByCommand,
                    [this](const std::string&) { return RunEntry([this] { return dms_->CutoffLostFocus(); }); });
  // The opening puts the focus in the key's box once the overview is drawn.
  boxes_->OpenIn(nullptr);
  const char* groupCaptions[] = {"Hilite Sec Grp", "Hilite Fac Grp"};
  const int groupLeft[] = {4080, 5900};
  const int groupWidth[] = {1040, 975};
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(groupCaptions[i], central);
    l->setObjectName(QStringLiteral("Label2_%1").arg(i));
    place(l, groupLeft[i], 630, groupWidth[i], 255);
    FitCaption(l, l->text(), l->width());
  }
  cmbSecGrp_ = new GroupCombo(central, [this] { dms_->GroupDropDown(true); });
  cmbSecGrp_->setObjectName("cmbSecGrp");
  place(cmbSecGrp_, 5100, 600, 735, 315);
  cmbFacGrp_ = new GroupCombo(central, [this] { dms_->GroupDropDown(false); });
  cmbFacGrp_->setObjectName("cmbFacGrp");
  place(cmbFacGrp_, 6900, 600, 735, 315);
  connect(cmbSecGrp_, &QComboBox::activated, this,
          [this](int) { Run([this] { dms_->GroupClick(true, cmbSecGrp_->currentText().toStdString()); }); });
  connect(cmbFacGrp_, &QComboBox::activated, this,
          [this](int) { Run([this] { dms_->GroupClick(false, cmbFacGrp_->currentText().toStdString()); }); });
  for (const ButtonSpec& b : kButtons) {
    auto* button = new QPushButton(b.caption, central);
    button->setObjectName(b.name);
    button->setFont(Sized(base, b.points, b.bold));
    place(button, b.left, b.top, b.width, b.height);
    buttons_[b.name] = button;
  }
  // Fitted while all are shown: the buttons that show later read whole too.
  FitCaptionRows(ButtonList(buttons_), 6);
  // All are hidden after the fitting; Sync shows the first two again when the controls ask for it.
  for (const char* hidden : {"cmdCreateDistrict", "cmdShowClosedFacils", "cmdLSon", "cmdLSoff"}) Button(hidden)->hide();
  // Sync marks these two as armed through their palettes, and the filled background lets the
  // colour show.
  Button("cmdZoom")->setAutoFillBackground(true);
  Button("cmdMoveMap")->setAutoFillBackground(true);
  auto* frmSecColor = new QGroupBox(" Sectors", central);
  frmSecColor->setObjectName("frmSecColor");
  place(frmSecColor, 11760, 0, 1215, 1000);
  const char* scCaptions[] = {"Regular", "Thematic", "Lifestyle"};
  for (int i = 0; i < 3; ++i) {
    auto* o = new QRadioButton(scCaptions[i], frmSecColor);
    o->setObjectName(QStringLiteral("optSC_%1").arg(i));
    place(o, 120, 240 * (i + 1), 975, 255);
    optSC_[static_cast<size_t>(i)] = o;
    // The index is the colouring: 0 regular, 1 thematic, 2 lifestyle, as ColouringClick and Sync
    // read it.
    connect(o, &QRadioButton::clicked, this, [this, i] { ColouringClick(i); });
  }
  // Thematic and Lifestyle open their dialogs: the arrows only walk the options.
  ChooseOptionsOnPurpose({optSC_[0], optSC_[1], optSC_[2]});
  for (int i = 0; i < 24; ++i) {
    auto* l = new QLabel(" ", central);
    // LayOut finds controls by object name, so the number in the name ties the label to its place
    // and the array index ties it to its text in controls.Label1.
    l->setObjectName(QStringLiteral("Label1_%1").arg(i));
    if (i == 0) l->setFont(Sized(base, 9.75, true));
    label1_[static_cast<size_t>(i)] = l;
  }
  // Captions keep whole in their design widths: the font shrinks where the platform's is wider.
  for (QRadioButton* o :
       {optFacil_, optSector_, optSC_[0], optSC_[1], optSC_[2], optValue_[0], optValue_[1], optValue_[2]})
    FitCaption(o, o->text(), o->width() - 22);
  for (QLabel* l : {lblFacSec_, lblMS}) FitCaption(l, l->text(), l->width() - 2);
  lblMileHead_ = new QLabel("Cum %Bus", central);
  lblMileHead_->setObjectName("lblMileHead");
  lblMileHead_->setFont(Sized(base, 8.25, true));

  // With whileDrawing true, Run lets the command in even while another is running, so such a
  // command must cope with being called in the middle of a drawing.
  auto on = [this](const char* name, std::function<void()> f, bool whileDrawing = false) {
    connect(Button(name), &QPushButton::clicked, this,
            [this, f = std::move(f), whileDrawing] { Run(f, whileDrawing); });
  };
  // Connected without Run, which would refuse it during street drawing; registered as a cancel
  // button, so leaving a box for it judges nothing.
  connect(Button("cmdExit"), &QPushButton::clicked, this, [this] { cmdExitClick(); });
  boxes_->AddCancel(Button("cmdExit"));
  connect(Button("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  connect(Button("cmdMap"), &QPushButton::clicked, this, [this] { cmdMapClick(); });
  // The commands that refuse while streets are drawn say so themselves.
  on(
      "cmdZoom", [this] { dms_->cmdZoomClick(); }, true);
  on(
      "cmdFullScrn", [this] { dms_->cmdFullScrnClick(); }, true);
  on(
      "cmdNext", [this] { dms_->cmdNextClick(); }, true);
  on(
      "cmdPrev", [this] { dms_->cmdPrevClick(); }, true);
  on("cmdMoveMap", [this] { dms_->cmdMoveMapClick(); });
  on("cmdShowSisBar", [this] { dms_->cmdShowSisBarClick(); });
  on("cmdShowClosedFacils", [this] { dms_->cmdShowClosedClick(); });
  // Does nothing until SetMainLinks has supplied both the grids and the port.
  on("cmdCreateDistrict", [this] {
    if (links_.grids && links_.port) dms_->cmdCreateDistrictClick(*links_.grids, *links_.port);
  });
}

void FrmDMS::SetMainLinks(MainLinks links) { links_ = std::move(links); }

// Sets MktShrDisplay to its starting state, shows it in the widgets and marks the window loaded,
// so that ShowMktShrDisplay does not load again.
void FrmDMS::Load() {
  dms_->Load();
  unloaded_ = false;
  Sync();
}

// Reads just the two text boxes; options and group lists reach dms_ through their click handlers.
// The focus request and mapCleared are reset here, so what they hold afterwards comes from the
// current command.
void FrmDMS::Gather() {
  DMSControls& c = dms_->controls;
  c.txtFacSec = txtFacSec_->text().toStdString();
  c.txtMScut = txtMScut_->text().toStdString();
  c.focus.clear();
  c.mapCleared = false;
}

// Writes the controls into the widgets, so typed text not yet gathered would be overwritten. Each
// caller gathers first or means to replace the text.
void FrmDMS::Sync() {
  const DMSControls& c = dms_->controls;
  for (auto [box, text] : {std::pair{txtFacSec_, &c.txtFacSec}, std::pair{txtMScut_, &c.txtMScut}}) {
    // An unchanged box is not rewritten, which leaves the user's caret and selection alone.
    if (box->text() == ToQt(*text)) continue;
    QSignalBlocker quiet(box);
    boxes_->Show(box, ToQt(*text));
  }
  for (size_t i = 0; i < label1_.size(); ++i)
    if (label1_[i]->text() != ToQt(c.Label1[i])) label1_[i]->setText(ToQt(c.Label1[i]));
  lblMileHead_->setText(ToQt(c.lblMileHead));
  {
    QSignalBlocker q1(optFacil_), q2(optSector_);
    (c.facilityMode ? optFacil_ : optSector_)->setChecked(true);
  }
  lblFacSec_->setText(c.facilityMode ? "Facility" : "Sector");
  lblFacSec_->setStyleSheet(c.facilityMode ? "color: rgb(0,0,255)" : "color: rgb(0,128,0)");
  {
    // Both options index arrays of three without a check, so they must stay between 0 and 2.
    QSignalBlocker q(optValue_[static_cast<size_t>(c.valueOption)]);
    optValue_[static_cast<size_t>(c.valueOption)]->setChecked(true);
    QSignalBlocker q2(optSC_[static_cast<size_t>(c.optSC)]);
    optSC_[static_cast<size_t>(c.optSC)]->setChecked(true);
  }
  Button("cmdCreateDistrict")->setVisible(c.createDistrictVisible);
  Button("cmdShowClosedFacils")->setVisible(c.showClosedVisible);
  Button("cmdShowClosedFacils")->setText(ToQt(c.cmdShowClosedFacils));
  for (auto [combo, items, index] : {std::tuple{cmbSecGrp_, &c.cmbSecGrp, c.cmbSecGrpIndex},
                                     std::tuple{cmbFacGrp_, &c.cmbFacGrp, c.cmbFacGrpIndex}}) {
    QStringList list;
    for (const std::string& s : *items) list << ToQt(s);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    QSignalBlocker quiet(combo);
    // Refilling clears the choice, so it is done when the entries differ, and the index from the
    // controls is applied then. With equal entries the list keeps what the user picked.
    if (shown != list) {
      combo->clear();
      combo->addItems(list);
      combo->setCurrentIndex(index);
    }
  }
  const QColor normal = Button("cmdExit")->palette().color(QPalette::Button);  // savecolor
  const QColor armed(kArmedColour.r, kArmedColour.g, kArmedColour.b);
  for (auto [name, on] : {std::pair{"cmdZoom", maps_.ZoomMode}, std::pair{"cmdMoveMap", dms_->MoveMapMode}}) {
    QPushButton* b = Button(name);
    const QColor colour = on ? armed : normal;
    // The palette is replaced on a real change of colour, which spares a restyle at each Sync.
    if (b->palette().color(QPalette::Button) != colour) {
      QPalette p = b->palette();
      p.setColor(QPalette::Button, colour);
      b->setPalette(p);
    }
  }
  // While streets are drawn the pointer is left to Host, so an hourglass set there is not undone
  // by a nested Sync. Otherwise the cursor is set when it differs from the last one recorded.
  if (static_cast<int>(c.pointer) != pointerShown_ && !maps_.DrawingStreets) {
    pointerShown_ = static_cast<int>(c.pointer);
    if (c.pointer == PathPointer::Pan)
      picture1_->setCursor(LoadPanCursor(session_.sys.SysFolder));
    else
      picture1_->SetPointer(MapPictureWidget::Pointer::Arrow);
  }
  picture1_->update();
  picture2_->update();
}

// The swap empties the request, so it is honoured once; a name other than txtFacSec is dropped.
void FrmDMS::ApplyFocus() {
  std::string focus;
  std::swap(focus, dms_->controls.focus);
  if (focus == "txtFacSec") txtFacSec_->setFocus(Qt::OtherFocusReason);
}

// A call that finds running_ false is the outer one. If Zoom is clicked while an outer command
// draws streets, its whileDrawing flag lets it past both tests; it gathers, runs and syncs, then
// returns, leaving running_ and the focus to the outer call. Without the flag the click is
// dropped.
void FrmDMS::Run(const std::function<void()>& command, bool whileDrawing) {
  // While streets are drawn only Esc, EXIT and the refusing commands act; nothing re-enters.
  if (running_ && !whileDrawing) return;
  if (maps_.DrawingStreets && !whileDrawing) return;
  const bool outer = !running_;
  // When Commit returns false the command is dropped before anything is gathered or changed.
  if (outer && !maps_.DrawingStreets && !drawn_.Commit()) return;
  if (outer && activation_) activation_->CommandStarted();
  running_ = true;
  Gather();
  if (outer && isVisible() && drawn_.Changed()) {
    // The sector or facility on show may be gone or hold other figures: the whole model again,
    // with what the user chose in the window.
    RebuildChainTable(session_.model, maps_);
    // Comes after Gather and before the command, so the command acts on the refreshed model with
    // the user's current entries.
    dms_->ModelChangedInPlace(drawn_.FacilitiesNow(), drawn_.SectorsNow());
  }
  command();
  Sync();
  if (!outer) return;
  if (isVisible()) drawn_.Drawn();
  // Cleared before the focus moves, because a focus change may start an entry check through Run,
  // which would be refused while the flag is up.
  running_ = false;
  ApplyFocus();
}

// What was drawn no longer counts once the window is hidden, however it came to be hidden.
void FrmDMS::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  drawn_.Forget();
}

// Gives the verdict of an entry check made inside Run. If Run refuses the call, take is not called
// and the answer stays true, so the box is not held back by a check that never happened.
bool FrmDMS::RunEntry(const std::function<bool()>& take, bool whileDrawing) {
  bool taken = true;
  Run([&] { taken = take(); }, whileDrawing);
  return taken;
}

// Skipped during a command, whose own Sync brings the widgets up to date. It bypasses Run, so it
// does not itself refresh a changed model; the activation filter does that afterwards.
void FrmDMS::Activate() {
  if (running_) return;
  Gather();
  dms_->Activate();
  Sync();
}

void FrmDMS::ShowMktShrDisplay() {
  // The thematic field list is filled on each opening, so that it speaks the vocabulary and
  // knows the future growth of the model now open; its choice is kept.
  if (unloaded_) Load();
  if (links_.sectorDialogs) links_.sectorDialogs->LoadThematicFields();
  DMSControls& c = dms_->controls;
  dms_->OverviewFrame = {};
  // A zoom or move another window left armed does not carry into this one.
  maps_.ZoomMode = false;
  dms_->MoveMapMode = false;
  c.pointer = PathPointer::Arrow;
  const Model& m = session_.model;
  // With no facility or no sector there is nothing to draw: the cleared state is synced, the
  // message shown, and the window is not brought up.
  if (m.Header.FacilityCount < 1 || m.Header.SectorCount < 1) {
    Sync();
    ui_.MsgBox(kNoFacOrSecMessage);
    return;
  }
  if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  showMaximized();
  BringToFront(*this);
  // Lets the maximising and the activation take effect before LayOut measures the frame; user
  // input waits.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // If the window did not become active, the filter saw no activation, so its steps are called
  // directly. They must precede OpenViews.
  if (!isActiveWindow()) Activate();
  LayOut();
  Run([this] { dms_->OpenViews(); });
}

void FrmDMS::LayOut() {
  const QRect frame = frameGeometry();
  const int W = TwipsFromPx(this, frame.width());
  const int H = TwipsFromPx(this, frame.height());
  // The window's outer size includes the title bar and the menu-less frame; the client area
  // is what the places are measured in, so the bottom margin of the table keeps them inside.
  for (const auto& [name, r] : DMSLayout(W, H)) {
    // The pictures are known by pointer and the rest are looked up by object name; a name without
    // a control is skipped.
    QWidget* w = name == "Picture1" ? picture1_ : name == "Picture2" ? picture2_ : OwnControl(*this, ToQt(name));
    if (!w) continue;
    w->setGeometry(TwipsRect(this, r.Left, r.Top, r.Width, r.Height));
  }
  label1_[11]->setStyleSheet("color: rgb(255,0,0)");
  Sync();
}

// Works outside Run, so it also acts while streets are drawn. The boxes are gathered before Exit
// and synced after it, so the hidden window already holds what Exit left.
void FrmDMS::cmdExitClick() {
  Gather();
  dms_->Exit();
  Sync();
  hide();
  if (QWidget* main = parentWidget()) {
    main->show();
    main->activateWindow();
  }
}

void FrmDMS::cmdMapClick() {
  Run([this] {
    if (links_.showLayerDialog) links_.showLayerDialog();
    dms_->Activate();  // the window is active again after the dialog
  });
  // Opened again after Run has returned: from inside the command, the Run around OpenViews would
  // be refused and the views not drawn. If streets are still being drawn, the window is left as it
  // is.
  if (!maps_.DrawingStreets) ShowMktShrDisplay();
}

// Regular acts at once; the other two open a dialog and fall back to Regular if it is cancelled.
// It all happens inside one Run, so running_ is up throughout.
void FrmDMS::ColouringClick(int index) {
  Run([this, index] {
    if (index == 0) {
      dms_->SectorColouringRegular();
      return;
    }
    dms_->controls.optSC = index;
    bool cancelled = false;
    if (index == 1) {
      // Thematic and lifestyle colouring exclude each other, so each branch switches the other off
      // before its dialog opens.
      dms_->Profile.on = false;
      cancelled = links_.sectorDialogs && ShowThematicFromMarketShare(session_, maps_, *links_.sectorDialogs);
    } else {
      maps_.Flags.ThematicMode = false;
      // The dialog is kept and its callback outlives this call, so it writes the member
      // cancelled_; a captured local would be gone by the second use.
      if (!lsProfile_)
        lsProfile_ = new FrmLSProfile(
            dms_->Profile, maps_.Flags.ThematicMode, ui_, [this] { cancelled_ = true; }, this);
      // Reset before each showing, or an earlier Cancel would count again.
      cancelled_ = false;
      lsProfile_->exec();
      cancelled = cancelled_;
    }
    // Cancel chose "Regular", whose click redraws before the dialog goes.
    if (cancelled) dms_->SectorColouringRegular();
    // Delivers the activation caused by the closing dialog now, while running_ is still up and
    // makes Activate return.
    QCoreApplication::processEvents();
    // The dialog was this window's own: its closing is no new activation, so the view keeps its
    // facility or sector and shows the new colouring at once.
    dms_->AfterColouringDialog();
  });
}

void FrmDMS::cmdPrintClick() {
  Run([this] {
    const DMSPrintStart start = dms_->BeforePrint();
    Sync();
    // BeforePrint can call the print off; the Sync before this test shows its changes in either
    // case.
    if (!start.go) return;
    WidgetPicturePort port(centralWidget());
    WindowPrintSteps steps;
    // Redraws for the print and syncs. Labels 7 to 10 are blanked last, straight in the widgets,
    // since a later Sync would fill them again from the controls.
    steps.prepare = [&] {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      dms_->RedrawForPrint();
      Sync();
      // The labels the person chose to leave out stay out of the picture only.
      if (start.blanked)
        for (size_t i = 7; i <= 10; ++i) label1_[i]->setText(QString());
    };
    // The controls still hold the blanked texts, so a plain Sync brings them back.
    steps.restore = [&] { Sync(); };
    if (PrintWindowToFit(ui_, session_.paper, port, steps) == WindowPrintResult::Failed)
      ui_.MsgBox(TrappedErrorText(kDmsPrintErrorLabel, kErrPrinter, kErrPrinterText), MsgButtons::OK, "Error");
  });
}

// Esc goes first to the drawing stopper; if that does not use it, the key gets the normal
// handling.
void FrmDMS::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && escKeys_->Esc()) return;
  QMainWindow::keyPressEvent(event);
}

// Unlike cmdExitClick this does not gather, so entries typed for the last model are not read back.
// The dialog is remade on next use, and unloaded_ makes the next opening call Load.
void FrmDMS::ModelReplaced() {
  // The lifestyle dialog's limits were the last model's.
  delete lsProfile_;
  lsProfile_ = nullptr;
  dms_->Exit();
  Sync();
  unloaded_ = true;
  hide();
}

void FrmDMS::closeEvent(QCloseEvent* event) {
  // The close box is EXIT, after which the window counts as unloaded: the next opening loads it.
  event->ignore();
  cmdExitClick();
  unloaded_ = true;
}

}  // namespace tavri
