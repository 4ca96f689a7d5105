#include "mainwindow/forms/frm_dp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <string_view>
#include <vector>

#include "grids/edit_cycle.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/full_view.h"
#include "mainwindow/forms/twips.h"
#include "maps/map_state.h"
#include "maps/street_layers.h"
#include "session/session.h"

namespace tavri {

namespace {

// The File menu's items that replace or write the model; with the model menus they stay disabled
// while a redraw lets the person's input through.
constexpr std::string_view kFileModelItems[] = {"mnuFOpenFile", "mnuFImport",  "mnuFNewModel",     "mnuFOpenPrjFile",
                                                "mnuFSavMod",   "mnuFsaveas",  "mnuFReadAltSysFile"};

// The model commands of the main window disabled for the life of the lock, then put back as they were.
class ModelMenuLock {
 public:
  explicit ModelMenuLock(QWidget* main) {
    if (!main) return;
    for (QAction* a : main->findChildren<QAction*>()) {
      const std::string name = a->objectName().toStdString();
      bool model = name.rfind("mnuFModelFile_", 0) == 0;
      for (std::string_view m : kModelMenus) model = model || name == m;
      for (std::string_view m : kFileModelItems) model = model || name == m;
      if (model && a->isEnabled()) {
        a->setEnabled(false);
        locked_.push_back(a);
      }
    }
  }
  ~ModelMenuLock() {
    for (QAction* a : locked_) a->setEnabled(true);
  }
  ModelMenuLock(const ModelMenuLock&) = delete;
  ModelMenuLock& operator=(const ModelMenuLock&) = delete;

 private:
  std::vector<QAction*> locked_;
};

QString ToQt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class FrmDP::Host : public FullViewHost {
 public:
  Host(FrmDP& w, Ui& ui) : w_(w), streets_(ui) {}
  void Yield() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
  bool MainWindowActive() override {
    return !w_.isVisible() || (w_.parentWidget() && QApplication::activeWindow() == w_.parentWidget());
  }
  void SetPointer(MapPointer pointer) override {
    if (pointer == MapPointer::Hourglass)
      w_.setCursor(Qt::WaitCursor);
    else
      w_.unsetCursor();
  }
  void SetKeyPreview(bool on) override { w_.SetKeyPreview(on); }
  void SetGridCaption(int index, const std::string& text) override {
    if (index >= 0 && index < 10) w_.lblGrid_[static_cast<size_t>(index)]->setText(ToQt(text));
  }
  void Refresh() override { w_.picture_->update(); }
  StreetReaders& Streets() override { return streets_; }
  const StreetReaders& Streets() const { return streets_; }
  void ShowWindow() override {
    w_.show();
    w_.raise();
    w_.activateWindow();
  }
  void PlaceLabels() override { w_.PlaceGridLabels(); }

 private:
  FrmDP& w_;
  FileStreetReaders streets_;
};

FrmDP::FrmDP(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window), session_(session), maps_(maps), ui_(ui), host_(std::make_unique<Host>(*this, ui)) {
  setObjectName("FrmDP");
  auto* central = new QWidget(this);
  central->setObjectName("FrmDPClient");
  setCentralWidget(central);
  picture_ = new MapPictureWidget(central);
  picture_->setObjectName("Picture1");
  picture_->setGeometry(TwipsRect(this, 800, 200, 5535, 5415));
  for (int i = 0; i < 10; ++i) {
    auto* l = new QLabel(central);
    l->setObjectName(QStringLiteral("lblGrid_%1").arg(i));
    lblGrid_[static_cast<size_t>(i)] = l;
  }
  cmdExit_ = new QPushButton(QStringLiteral("Exit"), central);
  cmdExit_->setObjectName("cmdExit");
  cmdExit_->setGeometry(TwipsRect(this, 7300, 20, 1125, 255));
  connect(cmdExit_, &QPushButton::clicked, this, [this] { cmdExitClick(); });
  // Mod Map: the street-layer files and layers of a display with map.
  cmdMap_ = new QPushButton(QStringLiteral("Mod Map"), central);
  cmdMap_->setObjectName("cmdMap");
  cmdMap_->setGeometry(TwipsRect(this, 0, 240, 615, 495));
  // The narrow button keeps its whole caption in a smaller font.
  QFont small = cmdMap_->font();
  while (small.pointSizeF() > 5 && QFontMetrics(small).horizontalAdvance(cmdMap_->text()) > cmdMap_->width() - 10)
    small.setPointSizeF(small.pointSizeF() - 0.5);
  cmdMap_->setFont(small);
  cmdMap_->hide();
  connect(cmdMap_, &QPushButton::clicked, this, [this] { cmdMapClick(); });
}

void FrmDP::cmdMapClick() {
  // The streets being drawn are not changed under the drawing.
  if (maps_.DrawingStreets || !modMap_) return;
  modMap_();
  DisplayModel();
}

const StreetReaders& FrmDP::Streets() const { return host_->Streets(); }

FrmDP::~FrmDP() { SetKeyPreview(false); }

void FrmDP::ShowPathDisplay(int mainWidthTwips, int mainHeightTwips) {
  // Without a window manager to maximise it, the window takes the screen's whole free area.
  if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  showMaximized();
  // The square picture at the left, as high as the main window allows and narrow enough to leave
  // three columns of buttons beside it.
  const int limit = mainWidthTwips - (3 * 915 + 800 + 350);
  int side = mainHeightTwips - 900;
  int top = 200;
  if (side > limit) {
    side = limit;
    top = TwipsFromPx(this, height()) - (side + 700);
  }
  side = std::max(side, 300);
  top = std::max(top, 0);
  picture_->setGeometry(TwipsRect(this, 800, top, side, side));
  const int lblFacilLeft = 800 + side + 150;
  const int txtFacilLeft = lblFacilLeft + 800 + 200;
  cmdExit_->setGeometry(TwipsRect(this, txtFacilLeft + 750 + 200, 20, 1125, 255));
  picture_->Picture().SetDrawMode(DrawMode::Copy);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmDP::InitPicFull() {
  ModelMenuLock lock(parentWidget());
  tavri::InitPicFull(session_, maps_, ui_, MapWindow::Path, picture_->Picture(), *host_);
  picture_->update();
}

void FrmDP::DisplayModel() {
  ModelMenuLock lock(parentWidget());
  tavri::DisplayModel(session_, maps_, MapWindow::Path, picture_->Picture(), *host_);
  picture_->update();
}

void FrmDP::PlaceGridLabels() {
  const QRect g = picture_->geometry();
  const MapView v = picture_->View();
  const QFontMetrics fm(font());
  std::array<double, 5> widths{};
  std::array<std::string, 5> captions;
  for (int i = 1; i <= 5; ++i) {
    captions[static_cast<size_t>(i - 1)] = GridXCaption(v.Left, static_cast<float>(v.ScaleWidth()), i);
    widths[static_cast<size_t>(i - 1)] = fm.horizontalAdvance(ToQt(captions[static_cast<size_t>(i - 1)]));
  }
  const auto places =
      tavri::PlaceGridLabels(g.top(), g.left(), g.width(), g.height(), fm.horizontalAdvance(QStringLiteral("8")), widths);
  for (size_t i = 0; i < 10; ++i) {
    QLabel* l = lblGrid_[i];
    l->setGeometry(places[i].Left, places[i].Top, places[i].Width, fm.height() + 2);
  }
}

void FrmDP::cmdExitClick() {
  maps_.StopDrawing = true;
  hide();
  if (QWidget* main = parentWidget()) {
    main->show();
    main->activateWindow();
  }
}

bool FrmDP::EscPressed() {
  if (!maps_.DrawingStreets) return false;
  maps_.StopDrawing = true;
  return true;
}

void FrmDP::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && EscPressed()) return;
  QMainWindow::keyPressEvent(event);
}

void FrmDP::closeEvent(QCloseEvent* event) {
  event->ignore();
  cmdExitClick();
}

void FrmDP::SetKeyPreview(bool on) {
  if (on == keyPreview_) return;
  keyPreview_ = on;
  if (on)
    qApp->installEventFilter(this);
  else if (qApp)
    qApp->removeEventFilter(this);
}

bool FrmDP::eventFilter(QObject* watched, QEvent* event) {
  if (keyPreview_ && event->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (w && w->window() == this && key->key() == Qt::Key_Escape && EscPressed()) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tavri
