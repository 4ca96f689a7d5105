/*
 * Hosts the dirt-value chart in a window and passes its buttons and mouse to DirtValueView.
 * Commands go through Run, which lets one command work at a time and afterwards has Sync bring the
 * button colours and the picture up to date. Open prepares an empty picture and Draw fills it;
 * from the first Draw on, a resize draws the chart again. The chart data and the mode flags live
 * in the session, so they outlast the window.
 */
#include "graphs/forms/frm_dirt_value.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "base/trapped_error.h"
#include "base/ui.h"
#include "base/window_print.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/map_window_support.h"
#include "maps/map_picture.h"
#include "maps/path_window.h"
#include "session/session.h"
#include "ui/form_picture.h"
#include "ui/own_child.h"
#include "ui/window_front.h"

namespace tavri {
namespace {

// The buttons top to bottom: objectName and caption.
struct ButtonSpec {
  // Button and LayOut find the widget by this objectName, so it has to match the names used in the
  // constructor.
  const char* name;
  // Null marks the hint label, which gets a row of double height.
  const char* caption;
};
constexpr ButtonSpec kButtons[] = {{"cmdExit", "Exit"},
                                   {"cmdRedraw", "Redraw"},
                                   {"cmdPrint", "Print"},
                                   {"cmdSave", "Write to bmp file"},
                                   {"cmdColorChains", "Color Chains"},
                                   {"cmdMoveLbl", "Move Labels"},
                                   {"Label1", nullptr},
                                   {"cmdUndo", "Undo Last Move"},
                                   {"cmdZoom", "Zoom"},
                                   {"cmdZoomOut", "Zoom Out"}};

QString Face(Rgb c) {
  return QString("QPushButton { background-color: rgb(%1, %2, %3); padding: 0px; border: 1px solid gray; }")
      .arg(c.r)
      .arg(c.g)
      .arg(c.b);
}

}  // namespace

class FrmDirtValue::Snapshot : public ChartSnapshot {
 public:
  explicit Snapshot(FrmDirtValue& w) : w_(w) {}
  // A deep copy, so drawing on the live picture during the drag does not touch it.
  void Take() override { image_ = w_.picture_->Image().copy(); }
  void Put() override {
    if (!image_.isNull()) w_.picture_->PutImage(image_);
  }

 private:
  FrmDirtValue& w_;
  QImage image_;
};

// Hands the picture's mouse to the view, already in chart units. Each event goes through Run, so
// mouse events that arrive while a command is working are dropped.
class FrmDirtValue::Tool : public MapTool {
 public:
  explicit Tool(FrmDirtValue& w) : w_(w) {}
  void Press(const MapMouse& m) override {
    w_.Run([&] { w_.view_->Press(m.x, m.y, Number(m.button)); });
  }
  void Move(const MapMouse& m) override {
    // Moving the pointer with no button down is not a drag, and skipping it saves a Sync for every
    // such event.
    if (m.button == Qt::NoButton) return;
    w_.Run([&] { w_.view_->Move(m.x, m.y, Number(m.button)); });
  }
  void Release(const MapMouse& m) override {
    w_.Run([&] { w_.view_->Release(m.x, m.y, Number(m.button)); });
  }

 private:
  static int Number(Qt::MouseButton b) {
    switch (b) {
      case Qt::LeftButton: return 1;
      case Qt::RightButton: return 2;
      case Qt::MiddleButton: return 4;
      // Other buttons become 0, which the zoom band ignores because it asks for 1.
      default: return 0;
    }
  }
  FrmDirtValue& w_;
};

FrmDirtValue::FrmDirtValue(Session& s, Ui& ui, std::function<void()> showMain, QWidget* parent)
    : QMainWindow(parent, Qt::Window), s_(s), ui_(ui), showMain_(std::move(showMain)), outOfDate_(*this, s) {
  setObjectName("frmDirtValue");
  setWindowTitle("Dirt Value");
  setAttribute(Qt::WA_DeleteOnClose);
  client_ = new QWidget(this);
  client_->setObjectName("frmDirtValueClient");
  client_->setAutoFillBackground(true);
  setCentralWidget(client_);
  for (const ButtonSpec& b : kButtons) {
    if (!b.caption) {
      label1_ = new QLabel(kDirtHint, client_);
      label1_->setObjectName(b.name);
      label1_->setWordWrap(true);
      QFont font = label1_->font();
      font.setPointSizeF(7.5);
      label1_->setFont(font);
      continue;
    }
    auto* button = new QPushButton(b.caption, client_);
    button->setObjectName(b.name);
    // The captions fit the column beside the picture, as the window's small system font did.
    QFont font = button->font();
    font.setPointSizeF(7.5);
    button->setFont(font);
    button->setStyleSheet(Face(kButtonFace));
  }
  picture_ = new MapPictureWidget(client_);
  picture_->setObjectName("Picture1");
  // Creation order matters: the view is given the picture and the snapshot, and the tool calls the
  // view.
  snapshot_ = std::make_unique<Snapshot>(*this);
  view_ = std::make_unique<DirtValueView>(s_, ui_, picture_->Picture(), *snapshot_);
  tool_ = std::make_unique<Tool>(*this);
  picture_->SetTool(tool_.get());
  auto on = [this](const char* name, std::function<void()> f) {
    connect(Button(name), &QPushButton::clicked, this, [this, f = std::move(f)] { Run(f); });
  };
  on("cmdExit", [this] {
    view_->Exit();
    // Hiding rather than closing keeps the window object and its chart, since WA_DeleteOnClose
    // acts only on a close.
    hide();
    if (showMain_) showMain_();
  });
  on("cmdRedraw", [this] { view_->Redraw(); });
  on("cmdPrint", [this] { Print(); });
  on("cmdSave", [this] { Save(); });
  on("cmdColorChains", [this] { view_->ColorChains(); });
  on("cmdMoveLbl", [this] { view_->MoveLabels(); });
  on("cmdUndo", [this] { view_->Undo(); });
  on("cmdZoom", [this] { view_->Zoom(); });
  on("cmdZoomOut", [this] { view_->ZoomOut(); });
  activation_ = new MapActivationFilter(this, [this] {
    outOfDate_.Check();
    // Activate also goes through Run, so an activation that arrives inside a command, for example
    // after its message box, does not reset the modes or the undo step under it.
    Run([this] { view_->Activate(); });
  });
  // Shows the Zoom button armed from the start when zoom mode was left on.
  Sync();
}

FrmDirtValue::~FrmDirtValue() {
  // No activation step may run on the events QWidget's destructor still sends.
  delete activation_;
  activation_ = nullptr;
  // The picture is a child widget and lives until QWidget's destructor, later than tool_, so it
  // must let go of the tool here.
  picture_->SetTool(nullptr);
}

QPushButton* FrmDirtValue::Button(const char* name) { return OwnChild<QPushButton>(*client_, name); }

// An inch has 1440 twips, so 96 dots per inch gives 15 twips per pixel, which is also the fallback
// when no resolution is known.
double FrmDirtValue::TwipsPerPx() const {
  const int dpi = logicalDpiX();
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// A command refused here is dropped, not queued. Sync follows each command that did run.
void FrmDirtValue::Run(const std::function<void()>& command) {
  // The window's yields let events through; a second command does not start meanwhile.
  if (running_) return;
  running_ = true;
  command();
  running_ = false;
  Sync();
}

void FrmDirtValue::Sync() {
  Button("cmdMoveLbl")->setStyleSheet(Face(view_->buttons.moveLbl));
  Button("cmdZoom")->setStyleSheet(Face(view_->buttons.zoom));
  picture_->update();
}

// Works in twips and truncates to pixels. At 96 dots per inch the buttons are 92 wide and 26 high
// with gaps of 8, so their tops stand at 8, 42, 76 and so on until the hint label takes 52.
void FrmDirtValue::LayOut() {
  const double k = TwipsPerPx();
  const DirtPictureLayout p = DirtValuePictureLayout(client_->width() * k, client_->height() * k);
  picture_->setGeometry(static_cast<int>(p.left / k), static_cast<int>(p.top / k),
                        std::max(static_cast<int>(p.width / k), 1), std::max(static_cast<int>(p.height / k), 1));
  const int left = static_cast<int>(60 / k), width = static_cast<int>(1380 / k), height = static_cast<int>(400 / k);
  int top = static_cast<int>(120 / k);
  for (const ButtonSpec& b : kButtons) {
    const int h = b.caption ? height : height * 2;
    if (QWidget* w = OwnControl(*client_, b.name)) w->setGeometry(left, top, width, h);
    // The row is counted whether or not its widget is visible, so hiding Color Chains leaves a gap
    // and the buttons below stay put.
    top += h + static_cast<int>(120 / k);
  }
}

void FrmDirtValue::Open() {
  if (!isVisible()) {
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  }
  showMaximized();
  BringToFront(*this);
  // Each Graphics command opens the window before it reads the model for its chart.
  outOfDate_.Drawn();
  // Lets the resize from maximising arrive before LayOut measures the client area, while clicks
  // and keys stay out.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  LayOut();
  // Cleared after the events above, because a resize among them may have drawn the previous chart
  // again.
  picture_->Picture().Cls();
  picture_->update();
}

void FrmDirtValue::ShowColorChains(bool visible) { Button("cmdColorChains")->setVisible(visible); }

void FrmDirtValue::Draw() {
  // From now on resizeEvent may redraw; before this there is no chart of this window to repeat.
  drawn_ = true;
  view_->Draw();
  picture_->update();
}

void FrmDirtValue::Print() {
  // Done before printing starts so that the Move Labels button is not shown armed on paper.
  view_->EndMoveLabels();
  Sync();
  WidgetPicturePort port(client_);
  WindowPrintSteps steps;
  steps.prepare = [this] {
    // Pending resizes are handled first. They only blank the picture, since Print is itself
    // running inside Run, and BeforePrint then draws the chart on it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    view_->BeforePrint();
    Sync();
  };
  // Only a failure is reported; other results end without a message.
  if (PrintWindowToFit(ui_, s_.paper, port, steps) == WindowPrintResult::Failed)
    ui_.MsgBox(TrappedErrorText(kDirtPrintErrorLabel, kErrPrinter, kErrPrinterText), MsgButtons::OK, "Error");
}

void FrmDirtValue::Save() {
  SaveMapPicture(
      ui_, s_.run.ModelBasePath,
      [this] {
        view_->Draw();
        ui_.Yield();
        // The BMP is encoded in memory, and SaveMapPicture receives just the bytes.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture_->Image().save(&buffer, "BMP");
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
      },
      kDirtSaveErrorLabel, false);
}

void FrmDirtValue::closeEvent(QCloseEvent* event) {
  // The label mode's flag is in the session, so it is ended here before the window deletes itself.
  view_->Unload();
  QMainWindow::closeEvent(event);
}

void FrmDirtValue::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOut();
  // A new size gives the picture a blank image: the chart is drawn again on it.
  if (drawn_ && !running_) Run([this] { view_->Draw(); });
}

}  // namespace tavri
