/*
 * Puts the crossover window on screen and passes input to a CrossoverWindow, which holds the
 * working state and draws into the two pictures. The two sides share the text in
 * crossover_->controls: Gather copies the entry boxes into it, and Sync writes texts and labels
 * back and repaints. Mouse events and most buttons reach CrossoverWindow through Run, while the
 * boxes go through RunEntry when they are judged. Closing the window or replacing the model
 * unloads that state and sets unloaded_, which the next ShowCrossover clears.
 */
#include "mainwindow/forms/frm_dco.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "calc/prepare_display.h"
#include "maps/crossover_window.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/map_state.h"
#include "maps/chain_table.h"
#include "session/session.h"
#include "mainwindow/forms/twips.h"
#include "ui/entry_boxes.h"

namespace tavri {

namespace {

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

struct ButtonSpec {
  const char* name;
  const char* caption;
  // In twips; the shared top and height are given where the buttons are placed.
  int left, width;
};

// The command buttons stand in the top row right of the cutoff box.
constexpr ButtonSpec kButtons[] = {
    {"cmdZoom", "Zoom", 6420, 855},
    {"cmdFullScrn", "FullScreen", 7380, 1215},
    {"cmdShowSisBar", "Show Sis Bar", 8700, 1335},
    {"cmdPrint", "Print", 10140, 855},
    {"cmdExit", "EXIT", 11100, 855},
};

}  // namespace

class FrmDCO::Tool : public MapTool {
 public:
  explicit Tool(FrmDCO& w) : w_(w) {}
  void Press(const MapMouse& m) override {
    w_.Run([&] { w_.crossover_->Press(m.x, m.y, m.button == Qt::LeftButton); });
  }
  void Move(const MapMouse& m) override {
    // A move counts only as a left drag with the zoom armed, so plain pointer travel doesn't start
    // a Run. That is also why the call below can pass a constant true.
    if (m.button != Qt::LeftButton || !w_.crossover_->ZoomArmed()) return;
    w_.Run([&] { w_.crossover_->Move(m.x, m.y, true); });
  }
  void Release(const MapMouse& m) override {
    w_.Run([&] { w_.crossover_->Release(m.x, m.y, m.button == Qt::LeftButton); });
  }

 private:
  FrmDCO& w_;
};

FrmDCO::FrmDCO(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : MapWindowForm("FrmDCO", session, maps, ui, parent, 835) {
  setWindowTitle("Tavri Professional - Display Crossover");
  QWidget* central = centralWidget();
  for (QLabel* l : lblGrid_) l->hide();
  picture2_ = new MapPictureWidget(central);
  picture2_->setObjectName("Picture2");
  picture2_->setGeometry(TwipsRect(this, 6400, 3600, 2700, 2700));
  // Both pictures must exist by now, because CrossoverWindow is given their drawing surfaces.
  // MakeControls must in turn come before Sync, which writes to the boxes, labels and buttons it
  // creates.
  crossover_ = std::make_unique<CrossoverWindow>(session_, maps_, ui_, picture_->Picture(), picture2_->Picture());
  tool_ = std::make_unique<Tool>(*this);
  picture_->SetTool(tool_.get());
  MakeControls(central);
  Sync();
}

// tool_ is destroyed with this class's members, while the picture widget lives on until the base
// class is torn down. Detaching first keeps the picture from holding a dangling pointer.
FrmDCO::~FrmDCO() { picture_->SetTool(nullptr); }

// Gives null for a name that isn't in buttons_. The callers here use the result unchecked, so a
// name changed in kButtons must be changed in those calls too.
QPushButton* FrmDCO::Button(const std::string& name) const {
  const auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void FrmDCO::MakeControls(QWidget* central) {
  auto place = [this](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(this, left, top, width, height));
  };
  const QFont base = font();
  const struct {
    const char* name;
    const char* caption;
    int left, width;
    const char* colour;
    bool bold;
  } heads[] = {{"lblFac_1", "Facility", 0, 975, "rgb(0,0,0)", true},
               {"lblFac_0", "Facility", 2040, 975, "rgb(0,0,255)", true},
               {"lblMS", "MS Cutoff", 4200, 1095, "rgb(0,0,0)", false}};
  for (const auto& h : heads) {
    auto* l = new QLabel(h.caption, central);
    l->setObjectName(h.name);
    l->setFont(Sized(base, 12, h.bold));
    l->setStyleSheet(QStringLiteral("color: %1").arg(h.colour));
    place(l, h.left, 360, h.width, 375);
    // Fitted after placing, since the room for the caption is taken from the label's width.
    FitCaption(l, l->text(), l->width() - 2);
  }
  for (int i = 0; i < 2; ++i) {
    auto* box = new QLineEdit(central);
    box->setObjectName(QStringLiteral("txtFac_%1").arg(i));
    box->setFont(Sized(base, 12, true));
    place(box, i == 0 ? kTxtFacPlace0.Left : 3000, kTxtFacPlace0.Top, kTxtFacPlace0.Width, kTxtFacPlace0.Height);
    txtFac_[static_cast<size_t>(i)] = box;
  }
  txtMScut_ = new QLineEdit(" 0.0", central);
  txtMScut_->setObjectName("txtMScut");
  txtMScut_->setAlignment(Qt::AlignCenter);
  txtMScut_->setFont(Sized(base, 12, false));
  place(txtMScut_, 5400, 315, 735, 420);
  for (const ButtonSpec& b : kButtons) {
    auto* button = new QPushButton(b.caption, central);
    button->setObjectName(b.name);
    place(button, b.left, 315, b.width, 420);
    buttons_[b.name] = button;
  }
  FitCaptionRows(ButtonList(buttons_), 6);
  Button("cmdZoom")->setAutoFillBackground(true);
  // Two blocks of seven, 0 to 6 in black and 7 to 13 in blue, matching the colours of the two
  // Facility headings. The first label of each block, 0 and 7, is bold. No position is set here.
  for (int i = 0; i < 14; ++i) {
    auto* l = new QLabel(central);
    l->setObjectName(QStringLiteral("Label1_%1").arg(i));
    if (i == 0 || i == 7) l->setFont(Sized(base, 8.25, true));
    l->setStyleSheet(i < 7 ? "color: rgb(0,0,0)" : "color: rgb(0,0,255)");
    label1_[static_cast<size_t>(i)] = l;
  }
  auto on = [this](const char* name, std::function<void()> f) {
    connect(Button(name), &QPushButton::clicked, this, [this, f = std::move(f)] { Run(f); });
  };
  // These two skip the wrapper above: printing calls Run itself, and EXIT only returns to the main
  // window.
  connect(Button("cmdExit"), &QPushButton::clicked, this, [this] { cmdExitClick(); });
  connect(Button("cmdPrint"), &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  on("cmdZoom", [this] { crossover_->cmdZoomClick(); });
  on("cmdFullScrn", [this] { crossover_->cmdFullScrnClick(); });
  on("cmdShowSisBar", [this] { crossover_->cmdShowSisBarClick(); });
  // The pair's keys and the cutoff are judged against the model as they are read; EXIT judges
  // nothing and leaves the cutoff in force in its box.
  boxes_ = new EntryBoxes(this, ui_);
  for (int i = 0; i < 2; ++i)
    boxes_->AddJudged(txtFac_[static_cast<size_t>(i)], kJudgedByCommand,
                      [this, i](const std::string&) { return RunEntry([&] { return crossover_->FacLostFocus(i); }); });
  boxes_->AddJudged(txtMScut_, kJudgedByCommand,
                    [this](const std::string&) { return RunEntry([this] { return crossover_->CutLostFocus(); }); });
  boxes_->AddCancel(Button("cmdExit"));
  // The opening puts the focus in the first box once the overview is drawn.
  boxes_->OpenIn(nullptr);
}

// Only the boxes are read back. The Label1 texts travel one way, from controls to the window.
void FrmDCO::Gather() {
  DCOControls& c = crossover_->controls;
  for (size_t i = 0; i < 2; ++i) c.txtFac[i] = txtFac_[i]->text().toStdString();
  c.txtMScut = txtMScut_->text().toStdString();
}

void FrmDCO::Sync() {
  const DCOControls& c = crossover_->controls;
  auto put = [this](QLineEdit* box, const std::string& text) {
    // A box that already shows the text is left untouched. Otherwise its signals are blocked
    // during the write, so the program's own update isn't announced as an edit.
    if (box->text() == ToQt(text)) return;
    QSignalBlocker quiet(box);
    boxes_->Show(box, ToQt(text));
  };
  for (size_t i = 0; i < 2; ++i) put(txtFac_[i], c.txtFac[i]);
  put(txtMScut_, c.txtMScut);
  for (size_t i = 0; i < label1_.size(); ++i)
    if (label1_[i]->text() != ToQt(c.Label1[i])) label1_[i]->setText(ToQt(c.Label1[i]));
  // EXIT is not given a mode face here, so its palette supplies the ordinary colour for Zoom when
  // it isn't armed.
  const QColor normal = Button("cmdExit")->palette().color(QPalette::Button);
  SetModeFace(Button("cmdZoom"), crossover_->ZoomArmed(), normal);
  picture_->update();
  picture2_->update();
}

void FrmDCO::AfterRun() {
  // The focus moves only after the command, since leaving a box validates it.
  std::string focus;
  // The swap takes the request and empties it in one step, so a later run doesn't move the focus
  // again. It comes before setFocus because leaving a box can start another command. An empty or
  // unlisted name moves nothing.
  std::swap(focus, crossover_->controls.focus);
  if (focus == "txtFac_0")
    txtFac_[0]->setFocus(Qt::OtherFocusReason);
  else if (focus == "txtFac_1")
    txtFac_[1]->setFocus(Qt::OtherFocusReason);
  else if (focus == "txtMScut")
    txtMScut_->setFocus(Qt::OtherFocusReason);
}

void FrmDCO::ModelChangedInPlace(const DrawnModel& drawn) {
  // The chain table goes into maps_, which crossover_ also uses, so it is rebuilt before
  // crossover_ hears of the change.
  RebuildChainTable(session_.model, maps_);
  crossover_->ModelChangedInPlace(drawn.FacilitiesNow());
}

void FrmDCO::Activate() {
  // An activation that arrives during a run is dropped; otherwise it would overwrite controls and
  // forget the pair in the middle of a command.
  if (running_) return;
  Gather();
  crossover_->Activate();
  // The activation forgets the pair; a map drawn from figures since put out of date goes with it.
  if (!ResultsCurrent(session_)) crossover_->ClearPair();
  Sync();
}

void FrmDCO::LayOut() {
  const QRect frame = frameGeometry();
  // Worked out from the frame, borders and title bar included, and converted to twips for
  // DCOLayout.
  ApplyLayout(DCOLayout(TwipsFromPx(this, frame.width()), TwipsFromPx(this, frame.height())));
}

void FrmDCO::ShowCrossover() {
  if (unloaded_) {
    crossover_->Unload();
    unloaded_ = false;
  }
  // BeginShow decides whether the window opens at all; on false it returns without showing it.
  // LayOut reads the frame size, so it must follow the maximised showing, and OpenViews comes
  // last, when the layout is in place.
  bool go = false;
  Run([&] { go = crossover_->BeginShow(); });
  if (!go) return;
  ShowMaximisedActivated();
  LayOut();
  Run([this] { crossover_->OpenViews(); });
}

void FrmDCO::cmdExitClick() { ReturnToMain(); }

void FrmDCO::cmdPrintClick() {
  Run([this] {
    PrintWindow(kCrossoverPrintErrorLabel, [this] {
      // Sync follows the redraw inside the callback, so the widgets already match the redrawn
      // state when the callback returns.
      crossover_->RedrawForPrint();
      Sync();
    });
  });
}

// There is no Gather here, unlike in closeEvent: text still in the boxes is replaced by whatever
// Unload leaves in controls. The window is hidden, not closed, so unloaded_ is set by hand.
void FrmDCO::ModelReplaced() {
  crossover_->Unload();
  Sync();
  unloaded_ = true;
  hide();
}

void FrmDCO::closeEvent(QCloseEvent* event) {
  // The close box unloads the window with no step of its own: the next opening starts afresh.
  QMainWindow::closeEvent(event);
  // A refused close leaves the window open, so its state must stay loaded.
  if (!event->isAccepted()) return;
  Gather();
  crossover_->Unload();
  Sync();
  unloaded_ = true;
}

}  // namespace tavri
