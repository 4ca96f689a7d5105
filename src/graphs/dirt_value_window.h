// The dirt-value window without its widgets: the button commands, the label drag with its one
// step of undo and the zoom band, over the chart data in Session::dirtValue.
//
// Zoom mode is the map windows' own flag (MapState::ZoomMode): a zoom armed here and not used is
// still armed when the window is shown again. The label drag draws over a picture of the chart
// taken at the pick, and the drop redraws the chart, so a drag leaves no traces.
#pragma once

#include <cstdint>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
class Ui;
class MapPicture;

inline constexpr Rgb kArmedButton{255, 210, 210};
inline constexpr Rgb kButtonFace{240, 240, 240};
inline constexpr const char* kMoveLabelsQuestion = "Are you sure you want to move Lables? ";
inline constexpr const char* kMoveLabelsTitle = "Click 'Move Labels' again to exit move mode and redraw";
inline constexpr const char* kNoLabelMove = "There is no label move to undo";
inline constexpr const char* kDirtHint = "Label location is at the top left of the first letter";
inline constexpr const char* kDirtPrintErrorLabel = " FrmDdrtValue CmdPrint - Error # ";
inline constexpr const char* kDirtSaveErrorLabel = " Error from sub FrmDirtValue.cmd_Click - Error # ";
// Zoom Out stops short of limits that 32 bits could not hold with room to spare.
inline constexpr double kAxisLimit = 1e9;

// A picture of the chart kept while a label is dragged.
class ChartSnapshot {
 public:
  virtual ~ChartSnapshot() = default;
  virtual void Take() = 0;
  virtual void Put() = 0;
};

struct DirtValueButtons {
  Rgb moveLbl = kButtonFace;
  Rgb zoom = kButtonFace;
};

class DirtValueView {
 public:
  // A window loaded while Zoom is armed shows its Zoom button armed.
  DirtValueView(Session& s, Ui& ui, MapPicture& pic, ChartSnapshot& snapshot);

  DirtValueButtons buttons;

  Rgb savecolor = kButtonFace;
  int16_t LblToMove = 0;
  int16_t UndoIndex = 0;
  float UndoX = 0;
  float UndoY = 0;
  float BandStartX = 0;
  float BandStartY = 0;
  float DragLastX = 0;
  float DragLastY = 0;
  float DragDotX = 0;
  float DragDotY = 0;

  void Draw();
  void MoveLabels();
  void Undo();
  void Zoom();
  void ZoomOut();
  void ColorChains();
  void Redraw();
  // Before the print's capture and before a picture is written: Move Labels ends, the chart is
  // drawn afresh.
  void BeforePrint();
  void Exit();
  void Activate();
  void Unload();
  void EndMoveLabels();

  // Picture1's mouse in chart units; button 1 is the left one, held is the set of buttons down
  // (1 left, 2 right, 4 middle).
  void Press(double x, double y, int button);
  void Move(double x, double y, int held);
  void Release(double x, double y, int button);

 private:
  void Disarm();
  void Band(double x, double y);
  void LabelAt(int i, double x, double y);

  Session& s_;
  Ui& ui_;
  MapPicture& pic_;
  ChartSnapshot& snapshot_;
  bool banding_ = false;
};

}  // namespace tavri
