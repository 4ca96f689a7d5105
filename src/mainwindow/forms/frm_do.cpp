/*
 * Puts the widgets of the overrides map on the window and carries clicks, list choices and mouse
 * events to the OverridesWindow object, which holds the state. Gather copies the list's current
 * row into that object's controls before an action; Sync copies texts, the list, button faces, the
 * pointer and the focus back after it. Activate and Exit call this pair themselves, while the map
 * buttons, Print and the mouse go through Run. The rules object is made before the widgets,
 * because the constructor's closing Sync reads both.
 */
#include "mainwindow/forms/frm_do.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/map_state.h"
#include "maps/chain_table.h"
#include "maps/overrides_window.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/form_picture.h"

namespace tavri {

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

struct ButtonSpec {
  const char* name;
  const char* caption;
};

constexpr ButtonSpec kButtons[] = {
    {"cmdZoom", "Zoom"},   {"cmdFullView", "Full View"}, {"cmdMoveMap", "Move Map"}, {"cmdShowSisBar", "Show Sis Bar"},
    {"cmdPrint", "Print"}, {"cmdExit", "Exit"},
};

}  // namespace

class FrmDO::Tool : public MapTool {
 public:
  explicit Tool(FrmDO& w) : w_(w) {}
  void Press(const MapMouse& m) override {
    w_.Run([&] { w_.overrides_->Press(m.x, m.y, m.button == Qt::LeftButton); });
  }
  // Moves without the left button are dropped, and a drag reaches Run only while Zoom or Move Map
  // is armed, so plain pointer travel starts no command.
  void Move(const MapMouse& m) override {
    if (m.button != Qt::LeftButton) return;
    OverridesWindow& o = *w_.overrides_;
    if (o.ZoomArmed() || o.PanArmed()) w_.Run([&] { o.Move(m.x, m.y, true); });
  }
  void Release(const MapMouse& m) override {
    w_.Run([&] { w_.overrides_->Release(m.x, m.y, m.button == Qt::LeftButton); });
  }

 private:
  FrmDO& w_;
};

FrmDO::FrmDO(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : MapWindowForm("FrmDO", session, maps, ui, parent, 200) {
  overrides_ = std::make_unique<OverridesWindow>(session_, maps_, ui_, picture_->Picture(), *host_);
  overInfo_ = std::make_unique<OverrideInfoDrawing>(session_, *overrides_, picture_->Picture());
  // The drawing needs the window object to exist and the window object needs the drawing, so this
  // link back is set once both are built. It is a plain pointer; overInfo_ stays the owner.
  overrides_->SetTails(overInfo_.get());
  tool_ = std::make_unique<Tool>(*this);
  picture_->SetTool(tool_.get());
  QWidget* central = centralWidget();
  MakeControls(central);
  Sync();
}

FrmDO::~FrmDO() = default;

// Gives null for a name not in the map. Callers here use the result unchecked, so their names must
// match kButtons exactly, case included.
QPushButton* FrmDO::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void FrmDO::MakeControls(QWidget* central) {
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(9.75);
  lblfacil_ = new QLabel(QStringLiteral("Facility"), central);
  lblfacil_->setObjectName("lblfacil");
  lblfacil_->setFont(bold);
  lblfacil_->setStyleSheet("color: rgb(255,0,0)");
  cmbFac_ = new QComboBox(central);
  cmbFac_->setObjectName("cmbFac");
  cmbFac_->setMaxVisibleItems(20);
  QFont legend = font();
  legend.setPointSizeF(9.75);
  for (int i = 0; i < 6; ++i) {
    auto* l = new QLabel(central);
    l->setObjectName(QStringLiteral("Label1_%1").arg(i));
    l->setFont(legend);
    // Six labels share three colours: label 4 takes colour 4 % 3 = 1, the same as label 1.
    const Rgb c = kOverrideLegendColours[static_cast<size_t>(i % 3)];
    l->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b));
    if (i >= 3) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1_[static_cast<size_t>(i)] = l;
  }
  for (const ButtonSpec& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), central);
    button->setObjectName(b.name);
    buttons_[b.name] = button;
  }
  for (const char* name : {"cmdZoom", "cmdMoveMap"}) Button(name)->setAutoFillBackground(true);
  auto on = [this](const char* name, std::function<void()> f) {
    connect(Button(name), &QPushButton::clicked, this, [this, f = std::move(f)] { Run(f); });
  };
  connect(Button("cmdExit"), &QPushButton::clicked, this, [this] { cmdExitClick(); });
  connect(Button("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  on("cmdZoom", [this] { overrides_->cmdZoomClick(); });
  on("cmdFullView", [this] { overrides_->cmdFullViewClick(); });
  on("cmdMoveMap", [this] { overrides_->cmdMoveMapClick(); });
  on("cmdShowSisBar", [this] { overrides_->cmdShowSisBarClick(); });
  // The activated signal comes from the user's choice alone, so refilling the list in Sync does
  // not run this command.
  connect(cmbFac_, &QComboBox::activated, this,
          [this](int position) { Run([this, position] { overrides_->cmbFacClick(position); }); });
}

void FrmDO::Gather() { overrides_->controls.cmbFacIndex = cmbFac_->currentIndex(); }

void FrmDO::Sync() {
  OverridesControls& c = overrides_->controls;
  SyncList(cmbFac_, c.cmbFac, c.cmbFacIndex);
  for (size_t i = 0; i < label1_.size(); ++i) label1_[i]->setText(ToQt(c.Label1[i]));
  const QColor normal = Button("cmdExit")->palette().color(QPalette::Button);  // savecolor
  SetModeFace(Button("cmdZoom"), overrides_->ZoomArmed(), normal);
  SetModeFace(Button("cmdMoveMap"), overrides_->PanArmed(), normal);
  ShowPointer(c.pointer);
  if (c.focus == "cmbFac") cmbFac_->setFocus(Qt::OtherFocusReason);
  // A focus request counts once; left standing, it would pull the focus back to the list at the
  // next Sync.
  c.focus.clear();
  picture_->update();
}

void FrmDO::ModelChangedInPlace(const DrawnModel& drawn) {
  RebuildChainTable(session_.model, maps_);
  overrides_->ModelChangedInPlace(drawn.FacilitiesNow());
}

void FrmDO::Activate() {
  if (running_) return;
  Gather();
  overrides_->Activate();
  Sync();
}

// The client size is read only after the window is maximised, since the layout is worked out from
// it, and the map is drawn last, into the picture's final size.
void FrmDO::ShowOverDisplay() {
  overrides_->LoadIfUnloaded();
  ShowMaximisedActivated();
  ApplyLayout(OverridesLayout(ClientWidthTwips(), ClientHeightTwips()));
  FitCaptionRows(ButtonList(buttons_), 8);
  Run([this] {
    overrides_->Open();
    overrides_->InitPicFull();
  });
}

void FrmDO::Exit(bool unload) {
  Gather();
  overrides_->Exit(unload);
  Sync();
  ReturnToMain();
}

void FrmDO::cmdExitClick() { Exit(false); }

// The list still shows a row of the replaced model, so nothing is gathered before the state is
// dropped.
void FrmDO::ModelReplaced() {
  overrides_->Exit(true);
  Sync();
  hide();
}

void FrmDO::cmdPrintClick() {
  Run([this] {
    overrides_->BeforePrint();
    // The printed window must already show what BeforePrint set, so the widgets are synced inside
    // the command.
    Sync();
    PrintWindow(kOverridesPrintErrorLabel, [this] { overrides_->RedrawForPrint(); });
  });
}

void FrmDO::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window itself; Exit does the leaving.
  event->ignore();
  Exit(true);
}

}  // namespace tavri
