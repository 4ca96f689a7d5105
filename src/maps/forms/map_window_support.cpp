/*
 * Gives the map windows their common services: locking menus, cursors, fitting grid labels, and
 * following keys and activation. MapWindowHost carries requests such as captions, pointers and
 * repaints to the window's widgets. Its Yield runs waiting events in the middle of a redraw, which
 * is how Esc can set StopDrawing and how a change of active window gets noted before the redraw
 * ends. The event filters are children of the window they serve, so they go with it.
 */
#include "maps/forms/map_window_support.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <string_view>

#include "base/paths.h"
#include "grids/edit_cycle.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/map_state.h"
#include "ui/own_child.h"
#include "ui/window_front.h"

namespace tavri {

namespace {

constexpr std::string_view kFileModelItems[] = {"mnuFOpenFile", "mnuFImport", "mnuFNewModel",      "mnuFOpenPrjFile",
                                                "mnuFSavMod",   "mnuFsaveas", "mnuFReadAltSysFile"};

}  // namespace

// Switches off the main window's model menu entries for the life of the object. Only those enabled
// now are noted, so the destructor does not enable one that was off before; a nested lock notes
// none of them and leaves them to the outer one.
ModelMenuLock::ModelMenuLock(QWidget* main) {
  if (!main) return;
  for (QAction* a : OwnChildren<QAction>(*main)) {
    const std::string name = a->objectName().toStdString();
    // rfind from position 0 tests for a prefix: mnuFModelFile_3 matches, the same text further
    // along a name does not.
    bool model = name.rfind("mnuFModelFile_", 0) == 0;
    for (std::string_view m : kModelMenus) model = model || name == m;
    for (std::string_view m : kFileModelItems) model = model || name == m;
    if (model && a->isEnabled()) {
      a->setEnabled(false);
      locked_.push_back(a);
    }
  }
}

ModelMenuLock::~ModelMenuLock() {
  // The noted actions are plain pointers, so they must outlive the lock.
  for (QAction* a : locked_) a->setEnabled(true);
}

QCursor LoadPanCursor(const std::string& sysFolder) {
  if (!sysFolder.empty()) {
    if (const std::optional<std::string> path = FindFileNoCase(sysFolder, "Hand.ico")) {
      const QPixmap icon(QString::fromStdString(*path));
      // The hot spot is the middle of the icon: 32 by 32 gives (16, 16). With no folder, no file
      // or an unreadable icon the standard open hand is used.
      if (!icon.isNull()) return QCursor(icon, icon.width() / 2, icon.height() / 2);
    }
  }
  return QCursor(Qt::OpenHandCursor);
}

void SetModeFace(QPushButton* button, bool armed, const QColor& normal) {
  const QColor colour = armed ? QColor(255, 210, 210) : normal;
  // An unchanged colour returns here and spares a palette change and its repaint.
  if (button->palette().color(QPalette::Button) == colour) return;
  QPalette p = button->palette();
  p.setColor(QPalette::Button, colour);
  button->setPalette(p);
}

namespace {

// The smallest size a grid label's font is brought down to.
constexpr double kLeastLabelPoints = 6;

// A label left of the picture has the picture's left margin as its room: a latitude longer than
// that is shown in a smaller font, never cut. A label under the picture is as wide as its text.
void FitGridLabel(QLabel* label, int index, const QFont& windowFont) {
  if (!label) return;
  const QString text = label->text();
  // Labels from index 5 on are the ones under the picture. They are only widened: a text of 60
  // pixels in a label of 40 makes it 62, while a wider label keeps its width.
  if (index >= 5) {
    const int need = QFontMetrics(windowFont).horizontalAdvance(text) + 2;
    if (label->width() < need) label->resize(need, label->height());
    return;
  }
  // Each fit starts again from the window's font, so a label once made smaller grows back when its
  // text gets shorter.
  QFont font = windowFont;
  if (font.pointSizeF() <= 0) return;  // a font set in pixels stays as it is
  // Goes down by half points while the text is too wide and the next size is still at least 6:
  // from 8 it may reach 7.5, 7, 6.5 and 6.
  while (font.pointSizeF() - 0.5 >= kLeastLabelPoints &&
         QFontMetrics(font).horizontalAdvance(text) + 2 > label->width())
    font.setPointSizeF(font.pointSizeF() - 0.5);
  if (label->font() != font) label->setFont(font);
}

}  // namespace

void PlaceGridLabels(QWidget& window, MapPictureWidget& picture, const std::array<QLabel*, 10>& labels) {
  const QRect g = picture.geometry();
  const MapView v = picture.View();
  const QFontMetrics fm(window.font());
  // Widths of the five captions under the picture, measured from the view's own scale and not from
  // the labels, whose texts may be out of date.
  std::array<double, 5> widths{};
  for (int i = 1; i <= 5; ++i)
    widths[static_cast<size_t>(i - 1)] =
        fm.horizontalAdvance(QString::fromStdString(GridXCaption(v.Left, static_cast<float>(v.ScaleWidth()), i)));
  // The overload taking plain numbers works out the places; only the loop below touches widgets.
  const auto places = tavri::PlaceGridLabels(g.top(), g.left(), g.width(), g.height(),
                                             fm.horizontalAdvance(QStringLiteral("8")), widths);
  for (size_t i = 0; i < 10; ++i) {
    if (!labels[i]) continue;
    // The geometry comes first because FitGridLabel measures the text against the label's new
    // width.
    labels[i]->setGeometry(places[i].Left, places[i].Top, places[i].Width, fm.height() + 2);
    FitGridLabel(labels[i], static_cast<int>(i), window.font());
  }
}

MapWindowHost::MapWindowHost(QWidget& window, MapPictureWidget& picture, const std::array<QLabel*, 10>& labels, Ui& ui,
                             std::function<void(bool)> keyPreview)
    : window_(window), picture_(picture), labels_(labels), keyPreview_(std::move(keyPreview)), streets_(ui) {
  // Notes an activation that comes and goes while a redraw yields. activations_ is the context
  // object, so the connection ends with it and cannot call into a host already gone.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &activations_, [this](QWindow* w) {
    if (w && w == window_.windowHandle()) activeSinceStart_ = true;
  });
}

// User input is let in too, so handlers may resize or hide the window, or change the map state,
// before this returns; a caller must not rely on what it read earlier.
void MapWindowHost::Yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void MapWindowHost::RedrawStarted() { activeSinceStart_ = window_.isActiveWindow(); }

// True for a hidden window, or when the user has gone from this window back to its parent since
// the redraw began. A redraw started with the parent already in front gives false until this
// window has been active once.
bool MapWindowHost::MainWindowActive() {
  if (!window_.isVisible()) return true;
  if (window_.isActiveWindow()) activeSinceStart_ = true;
  return activeSinceStart_ && window_.parentWidget() && QApplication::activeWindow() == window_.parentWidget();
}

void MapWindowHost::SetPointer(MapPointer pointer) {
  if (pointer == MapPointer::Hourglass)
    window_.setCursor(Qt::WaitCursor);
  else
    window_.unsetCursor();
}

void MapWindowHost::SetKeyPreview(bool on) {
  if (keyPreview_) keyPreview_(on);
}

void MapWindowHost::SetGridCaption(int index, const std::string& text) {
  if (index >= 0 && index < 10 && labels_[static_cast<size_t>(index)]) {
    // The text is set before the fit, which reads it back from the label.
    labels_[static_cast<size_t>(index)]->setText(QString::fromStdString(text));
    FitGridLabel(labels_[static_cast<size_t>(index)], index, window_.font());
  }
}

void MapWindowHost::Refresh() { picture_.update(); }

void MapWindowHost::ShowWindow() {
  window_.show();
  BringToFront(window_);
}

void MapWindowHost::PlaceLabels() { PlaceGridLabels(window_, picture_, labels_); }

// Esc becomes 27 and both Enter keys 13; other keys keep their Qt code, which for A to Z is the
// capital letter's character code.
int BoxKeyCode(const QKeyEvent* key) {
  if (key->key() == Qt::Key_Escape) return 27;
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? 13 : key->key();
}

BoxKeyUps::BoxKeyUps(QWidget* window) : QObject(window) { window->installEventFilter(this); }

// Gives a code only for a real release whose press came after the window was last activated. If
// Enter pressed in a message box closes it, the window is activated and then gets the release of
// that Enter; cameBack_ is still set, so it is not taken for a new key.
std::optional<int> BoxKeyUps::KeyUp(const QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    cameBack_ = false;
  } else if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!key->isAutoRepeat() && !cameBack_) return BoxKeyCode(key);
  }
  return std::nullopt;
}

bool BoxKeyUps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate) cameBack_ = true;
  return QObject::eventFilter(watched, event);
}

EscStopsDrawing::EscStopsDrawing(QWidget* window, MapState& maps) : QObject(window), window_(window), maps_(maps) {}

EscStopsDrawing::~EscStopsDrawing() { SetOn(false); }

// The filter sits on the application because the key goes to whichever child has the focus. At
// program end the application object may be gone already, hence the test of qApp before removal.
void EscStopsDrawing::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on)
    qApp->installEventFilter(this);
  else if (qApp)
    qApp->removeEventFilter(this);
}

bool EscStopsDrawing::Esc() {
  // Only raises a flag for the drawing to see; with no streets being drawn, false lets Esc go on
  // to its usual use.
  if (!maps_.DrawingStreets) return false;
  maps_.StopDrawing = true;
  return true;
}

bool EscStopsDrawing::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // An application filter sees the events of every window, and QWindow objects as well; the cast
    // and the window test leave out all but widgets of this window.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == window_ && Esc()) return true;
  }
  return QObject::eventFilter(watched, event);
}

MapActivationFilter::MapActivationFilter(QWidget* window, std::function<void()> activated,
                                         std::function<bool()> waiting)
    : QObject(window), window_(window), activated_(std::move(activated)), waiting_(std::move(waiting)) {
  window->installEventFilter(this);
}

bool MapActivationFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::WindowDeactivate) {
      // A message or input box, or the file or printer dialog, taking the front hands the
      // activation back when it closes; a dialog of the program's own does not count as such a box.
      QWidget* modal = QApplication::activeModalWidget();
      // The print and file dialogs are recognised by class name, which needs neither of their
      // headers here.
      returnFromBox_ = qobject_cast<QMessageBox*>(modal) != nullptr || qobject_cast<QInputDialog*>(modal) != nullptr ||
                       (modal && (modal->inherits("QPrintDialog") || modal->inherits("QFileDialog")));
      // Without a window manager the dialog takes the front as it is shown, before it counts as
      // the modal one: a command under way that loses the front has opened its dialog.
      returnToCommand_ = !returnFromBox_ && waiting_ && waiting_();
    } else if (event->type() == QEvent::WindowActivate) {
      // Each flag swallows one activation. A message box closing clears returnFromBox_ without
      // calling activated_; coming back later from the main window then does call it.
      if (returnFromBox_)
        returnFromBox_ = false;
      else if (returnToCommand_)
        returnToCommand_ = false;
      else if (activated_)
        activated_();
    } else if (event->type() == QEvent::Hide) {
      // Put away: the next showing is an activation of its own.
      returnToCommand_ = false;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavri
