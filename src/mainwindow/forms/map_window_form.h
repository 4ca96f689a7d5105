// MapWindowForm: what the map windows the main window owns (FrmDP, FrmDG, FrmDO) share as Qt
// windows: the square picture with its grid labels and the redraw's host, the command runner
// that keeps a command from starting inside another, the showing with its activation, the
// twips layout and the return to the main window.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maps/drawn_model.h"
#include "maps/path_window.h"

class QComboBox;
class QFont;
class QLabel;
class QString;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPictureWidget;
class MapWindowHost;
class MapActivationFilter;

// Below this size a caption's letters are no longer read: fitting stops there.
inline constexpr double kLeastCaptionPoints = 7;
// A caption kept whole in a narrow control: the control's font shrinks by half points (to
// kLeastCaptionPoints at the least) until the text fits in room pixels (the control's width less
// its pad); one that still does not fit breaks into lines at a blank where the control is tall
// enough, else the control widens into the free room beside it.
void FitCaption(QWidget* w, const QString& text, int room);
// Controls standing in one row (one parent, one top edge) take one font size: the smallest that
// any of them needs, fitted as FitCaption fits one. pad: the control's width less its room.
void FitCaptionRows(const std::vector<QWidget*>& controls, int pad);
// A window's buttons by name, as a list for FitCaptionRows.
template <class Map>
std::vector<QWidget*> ButtonList(const Map& buttons) {
  std::vector<QWidget*> list;
  for (const auto& entry : buttons) list.push_back(entry.second);
  return list;
}
// f at points (kept when points is 0 or less), bold or not.
QFont Sized(QFont f, double points, bool bold);

class MapWindowForm : public QMainWindow {
  Q_OBJECT
 public:
  // The window named `name` with its client area, the picture at (800, picTop) twips and the
  // grid labels lblGrid_0 .. lblGrid_9.
  MapWindowForm(const char* name, Session& session, MapState& maps, Ui& ui, QWidget* parent, int picTop);
  ~MapWindowForm() override;

  MapPictureWidget* Picture1() const { return picture_; }
  // Runs a command of the window: the main window's pending edit committed (a refusal runs
  // nothing), a model changed in place since the window drew it drawn again, the widgets' state
  // in, the command with the main window's model commands disabled, the widgets brought up to
  // date. Nothing runs inside another command, nor while streets are drawn unless `whileDrawing`.
  void Run(const std::function<void()>& command, bool whileDrawing = false);
  // A box's entry read by the window's command as Run runs it: false when the command refused it.
  // A command that cannot run now refuses nothing.
  bool RunEntry(const std::function<bool()>& take, bool whileDrawing = false);
  // The window's activation steps.
  virtual void Activate() = 0;

 protected:
  virtual void Gather() {}
  virtual void Sync() {}
  // After an outermost command has run.
  virtual void AfterRun() {}
  // The model changed in place since the window drew it (rows deleted, appended or sorted, a
  // calculation, a Tactics open or close): what the window picks from is built again, a choice it
  // holds follows its record's key or goes with it, and the picture is drawn again. Runs inside
  // the next command, before it.
  virtual void ModelChangedInPlace(const DrawnModel& drawn) { (void)drawn; }
  void hideEvent(QHideEvent* event) override;
  // Whether the window's activation runs inside its own commands (when a dialog a command opened
  // closes); a window that leaves its state alone while a command runs takes none, then or later.
  virtual bool ActivatedInsideCommands() const { return false; }
  // The redraw asks for Esc to be seen first while streets are drawn.
  virtual void KeyPreview(bool on) { (void)on; }
  // Shown maximised over the screen's free area; the activation runs here when the window system
  // did not run it (the window was in front already, or there is no window manager).
  void ShowMaximisedActivated();
  // Shown maximised and in front; a normal place inside the screen's free area.
  void ShowMaximisedInScreen();
  // Each control of the layout placed by its objectName; the picture a square of at least 300.
  void ApplyLayout(const std::vector<std::pair<std::string, ControlPlace>>& layout, bool clientControlsOnly = false);
  // Hidden, the main window shown and activated.
  void ReturnToMain();
  // The picture's pointer: the pan pointer or the arrow.
  void ShowPointer(PathPointer pointer);
  // Print: the printer dialog, `redraw` for the capture, one document per copy; a failure shown
  // with the window's error label.
  void PrintWindow(const char* errorLabel, const std::function<void()>& redraw);
  // A list's items and choice as the window's state has them; the items are written again only
  // when they changed.
  static void SyncList(QComboBox* list, const std::vector<std::string>& items, int index);
  int ClientWidthTwips() const;
  int ClientHeightTwips() const;

  Session& session_;
  MapState& maps_;
  Ui& ui_;
  MapPictureWidget* picture_ = nullptr;
  std::array<QLabel*, 10> lblGrid_{};
  std::unique_ptr<MapWindowHost> host_;
  bool running_ = false;

 private:
  DrawnModel drawn_;
  MapActivationFilter* activation_ = nullptr;
  int activations_ = 0;
  int pointerShown_ = 0;
};

}  // namespace tavri
