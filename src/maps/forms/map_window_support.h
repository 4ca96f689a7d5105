// What every map window shares in Qt: the pan pointer loaded from "Hand.ico" beside the system
// file, and the activation filter that runs a window's activation steps when it comes to the
// front, but not when one of the program's message or input boxes, or its file or printer dialog, hands
// the activation back.
#pragma once

#include <QCursor>
#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "maps/full_view.h"
#include "maps/street_layers.h"

class QAction;
class QEvent;
class QKeyEvent;
class QColor;
class QLabel;
class QPushButton;
class QWidget;

namespace tavri {

// "Hand.ico" found case-insensitively in the system file's folder; an unreadable or missing file
// gives the open hand.
QCursor LoadPanCursor(const std::string& sysFolder);

class MapPictureWidget;
class Ui;
struct MapState;

// The main window's model commands (the model menus and the File menu's items that replace or
// write the model) disabled for the life of the lock, then put back as they were: a map window's
// redraw lets the person's input through.
class ModelMenuLock {
 public:
  explicit ModelMenuLock(QWidget* main);
  ~ModelMenuLock();
  ModelMenuLock(const ModelMenuLock&) = delete;
  ModelMenuLock& operator=(const ModelMenuLock&) = delete;

 private:
  std::vector<QAction*> locked_;
};

// The key code a box's KeyUp command takes: Return and Enter are 13 and Escape 27, as the system
// codes them.
int BoxKeyCode(const QKeyEvent* key);

// A box's KeyUp is the release of a key that went down in its window. The Enter that closes a
// message box goes down in the box and comes up in the control the focus went back to, where as a
// KeyUp it would count as typed there: once the window comes back to the front, releases count
// only after a key has gone down in one of its boxes.
class BoxKeyUps : public QObject {
 public:
  explicit BoxKeyUps(QWidget* window);
  // For an event of one of the window's boxes: the KeyUp's code (BoxKeyCode) when the event is a
  // release that counts.
  std::optional<int> KeyUp(const QEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool cameBack_ = false;
};

// A mode button's face: the armed colour while `armed`, else the window's normal colour.
void SetModeFace(QPushButton* button, bool armed, const QColor& normal);

// lblGrid(0..9) of a window placed round its picture as the full view places them.
void PlaceGridLabels(QWidget& window, MapPictureWidget& picture, const std::array<QLabel*, 10>& labels);

// The redraw's host of a map window with a MapPictureWidget and grid labels: it yields to every
// pending event, abandons the street phase when the window is hidden or the person went from it
// to the main window (its parent), shows the hourglass on the window, and draws streets with the
// file readers.
class MapWindowHost : public FullViewHost {
 public:
  MapWindowHost(QWidget& window, MapPictureWidget& picture, const std::array<QLabel*, 10>& labels, Ui& ui,
                std::function<void(bool)> keyPreview = {});
  void Yield() override;
  void RedrawStarted() override;
  bool MainWindowActive() override;
  void SetPointer(MapPointer pointer) override;
  void SetKeyPreview(bool on) override;
  void SetGridCaption(int index, const std::string& text) override;
  void Refresh() override;
  StreetReaders& Streets() override { return streets_; }
  const StreetReaders& Streets() const { return streets_; }
  void ShowWindow() override;
  void PlaceLabels() override;

 private:
  QWidget& window_;
  MapPictureWidget& picture_;
  std::array<QLabel*, 10> labels_;
  std::function<void(bool)> keyPreview_;
  FileStreetReaders streets_;
  // The window was active since the redraw began. The main window counts only after that: the
  // activation it holds when a redraw starts is one the window system has not yet handed on.
  bool activeSinceStart_ = false;
  QObject activations_;
};

// Esc stops a street drawing whichever control of the window has the focus: while on (a redraw
// turns it on for its streets), an application event filter sees the key before the control does.
class EscStopsDrawing : public QObject {
 public:
  EscStopsDrawing(QWidget* window, MapState& maps);
  ~EscStopsDrawing() override;
  void SetOn(bool on);
  // Esc pressed in the window: true when streets were being drawn and are now asked to stop.
  bool Esc();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  MapState& maps_;
  bool on_ = false;
};

class MapActivationFilter : public QObject {
  Q_OBJECT
 public:
  // Installs itself on the window; `activated` runs on each activation that counts. `waiting`
  // says that a command of the window is under way whose activations the window does not take.
  MapActivationFilter(QWidget* window, std::function<void()> activated, std::function<bool()> waiting = {});
  // A new command of the window starts: the return from an earlier command's dialog, which the
  // window manager hands back before anything else happens in the window, is no longer awaited.
  void CommandStarted() { returnToCommand_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<void()> activated_;
  std::function<bool()> waiting_;
  bool returnFromBox_ = false;
  // A dialog of the program's own opened by such a command: the activation its closing hands
  // back belongs to the command, also when the window manager hands it back only once the
  // command has ended (a desktop does; without a window manager it comes inside the command).
  bool returnToCommand_ = false;
};

}  // namespace tavri
