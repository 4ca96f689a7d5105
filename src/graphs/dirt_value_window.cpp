/*
 * Turns the button commands and mouse events of the dirt-value window into changes of the chart's
 * axes, label positions and mode flags, and redraws the chart from them. Two modes share the
 * mouse: Press, Move and Release look for the label mode first and the zoom band second. Arming
 * one mode ends the other, so the single savecolor is enough to hold the armed button's former
 * face. Either drag runs from Press through Move to Release, with its last position in DragLastX
 * and DragLastY.
 */
#include "graphs/dirt_value_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ui.h"
#include "graphs/dirt_value.h"
#include "maps/map_picture.h"
#include "session/session.h"

namespace tavri {
namespace {

constexpr Rgb kBandFill{0, 128, 0};

void LabelFont(MapPicture& pic) {
  FontSpec font = pic.Font();
  font.size = 8.25f;
  font.bold = true;
  pic.SetFont(font);
}

}  // namespace

DirtValueView::DirtValueView(Session& s, Ui& ui, MapPicture& pic, ChartSnapshot& snapshot)
    : s_(s), ui_(ui), pic_(pic), snapshot_(snapshot) {
  // savecolor still has its default here, so a later Disarm gives the button back its plain face.
  if (s_.maps.ZoomMode) buttons.zoom = kArmedButton;
}

void DirtValueView::Draw() {
  DrawDirtValue(s_.dirtValue, pic_, [this] { ui_.Yield(); });
}

// Harmless when the mode is off: the early return keeps savecolor from being put on the button by
// mistake. Clearing LblToMove drops a drag in progress, so later moves and releases do nothing.
void DirtValueView::EndMoveLabels() {
  if (!s_.dirtValue.MoveLabelsMode) return;
  s_.dirtValue.MoveLabelsMode = false;
  buttons.moveLbl = savecolor;
  LblToMove = 0;
}

void DirtValueView::Disarm() {
  if (!s_.maps.ZoomMode) return;
  s_.maps.ZoomMode = false;
  buttons.zoom = savecolor;
  banding_ = false;
}

void DirtValueView::MoveLabels() {
  // Zoom is disarmed before the question, so answering No leaves neither mode on.
  Disarm();
  if (s_.dirtValue.MoveLabelsMode) {
    EndMoveLabels();
    Draw();
    return;
  }
  if (ui_.MsgBox(kMoveLabelsQuestion, MsgButtons::YesNo, kMoveLabelsTitle) != Answer::Yes) return;
  savecolor = buttons.moveLbl;
  s_.dirtValue.MoveLabelsMode = true;
  buttons.moveLbl = kArmedButton;
}

void DirtValueView::Undo() {
  DirtValueChart& ch = s_.dirtValue;
  // Labels count from 1 and an UndoIndex of 0 means there is nothing to undo, which is tested
  // before k is used.
  const size_t k = static_cast<size_t>(UndoIndex);
  if (UndoIndex <= 0 || k > ch.LabelX.size() || k > ch.LabelY.size()) {
    ui_.MsgBox(kNoLabelMove);
    return;
  }
  ch.LabelX[k] = UndoX;
  ch.LabelY[k] = UndoY;
  UndoIndex = 0;
  EndMoveLabels();
  Draw();
}

void DirtValueView::Zoom() {
  if (s_.maps.ZoomMode) {
    Disarm();
    return;
  }
  s_.maps.ZoomMode = true;
  savecolor = buttons.zoom;
  buttons.zoom = kArmedButton;
  EndMoveLabels();
  ui_.Yield();
}

void DirtValueView::ZoomOut() {
  DirtValueChart& ch = s_.dirtValue;
  const double w = static_cast<double>(ch.AxisMaxX) - ch.AxisMinX;
  // Both axes grow by a tenth of the X width on each side: X 0 to 100 with Y 0 to 50 becomes X -10
  // to 110 and Y -10 to 60.
  const double minX = ch.AxisMinX - w / 10, maxX = ch.AxisMaxX + w / 10;
  const double maxY = ch.AxisMaxY + w / 10, minY = ch.AxisMinY - w / 10;
  for (double v : {minX - 1, maxX + 1, maxY + 1, minY - 1})
    if (!(std::abs(v) < kAxisLimit)) return;
  Disarm();
  ch.AxisMinX = static_cast<float>(minX);
  ch.AxisMaxX = static_cast<float>(maxX);
  ch.AxisMaxY = static_cast<float>(maxY);
  ch.AxisMinY = static_cast<float>(minY);
  ApplyChartAxes(ch);
  ui_.Yield();
  Draw();
}

void DirtValueView::ColorChains() {
  s_.dirtValue.ColorChainsOn = !s_.dirtValue.ColorChainsOn;
  Draw();
}

void DirtValueView::Redraw() {
  EndMoveLabels();
  Draw();
}

void DirtValueView::BeforePrint() { Redraw(); }

void DirtValueView::Exit() { EndMoveLabels(); }

void DirtValueView::Activate() {
  EndMoveLabels();
  UndoIndex = 0;
  UndoX = 0;
  UndoY = 0;
}

void DirtValueView::Unload() {
  EndMoveLabels();
  UndoIndex = 0;
}

void DirtValueView::LabelAt(int i, double x, double y) {
  const DirtValueChart& ch = s_.dirtValue;
  LabelFont(pic_);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetForeColor(kRgbBlack);
  pic_.CurrentX = x;
  pic_.CurrentY = y;
  pic_.Print(DirtLabelText(ch, i));
  pic_.Line(DragDotX, DragDotY, x, y, kRgbBlack);
}

// In XOR mode the same box drawn twice restores the pixels beneath it, which is how a band is
// taken off without redrawing the chart. The draw mode goes back to Copy for whatever is drawn
// next.
void DirtValueView::Band(double x, double y) {
  pic_.SetDrawMode(DrawMode::Xor);
  pic_.SetForeColor(kRgbBlack);
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetFillColor(kBandFill);
  pic_.Box(BandStartX, BandStartY, x, y, kRgbBlack);
  pic_.SetDrawMode(DrawMode::Copy);
}

void DirtValueView::Press(double x, double y, int button) {
  DirtValueChart& ch = s_.dirtValue;
  if (ch.MoveLabelsMode) {
    // The loop and the pick read all these arrays by one index, so the shortest of them sets the
    // limit.
    const int points =
        std::min<int>(ch.PointCount, static_cast<int>(std::min({ch.LabelX.size(), ch.LabelY.size(), ch.PointX.size(),
                                                                ch.PointY.size(), ch.PointLabel.size()})));
    int best = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 1; i <= points; ++i) {
      const size_t k = static_cast<size_t>(i);
      const double d = std::hypot(ch.LabelX[k] - x, ch.LabelY[k] - y);
      // Distance is measured to the label's top-left corner; on a tie the lower number stays
      // picked.
      if (best == 0 || d < nearest) {
        best = i;
        nearest = d;
      }
    }
    if (best == 0) return;
    const size_t k = static_cast<size_t>(best);
    LblToMove = static_cast<int16_t>(best);
    UndoIndex = static_cast<int16_t>(best);
    UndoX = DragLastX = ch.LabelX[k];
    UndoY = DragLastY = ch.LabelY[k];
    DragDotX = static_cast<float>(ch.PointX[k]);
    DragDotY = static_cast<float>(ch.PointY[k]);
    // The chart without the label as it stands, so a move shows it only where the pointer is.
    ch.LabelX[k] = std::numeric_limits<float>::quiet_NaN();
    Draw();
    snapshot_.Take();
    // The real position goes back as soon as the picture is taken, so a drag that is broken off
    // leaves the chart data unchanged.
    ch.LabelX[k] = UndoX;
    LabelAt(best, UndoX, UndoY);
    return;
  }
  if (!s_.maps.ZoomMode || button != 1) return;
  BandStartX = DragLastX = static_cast<float>(x);
  BandStartY = DragLastY = static_cast<float>(y);
  pic_.SetDrawWidth(1);
  banding_ = true;
}

void DirtValueView::Move(double x, double y, int held) {
  if (s_.dirtValue.MoveLabelsMode) {
    if (LblToMove <= 0) return;
    // Putting the clean picture back wipes the label and line drawn by the previous move.
    snapshot_.Put();
    LabelAt(LblToMove, x, y);
    DragLastX = static_cast<float>(x);
    DragLastY = static_cast<float>(y);
    return;
  }
  if (!s_.maps.ZoomMode || !banding_ || held != 1) return;
  Band(DragLastX, DragLastY);
  Band(x, y);
  DragLastX = static_cast<float>(x);
  DragLastY = static_cast<float>(y);
}

void DirtValueView::Release(double x, double y, int button) {
  DirtValueChart& ch = s_.dirtValue;
  if (ch.MoveLabelsMode) {
    if (LblToMove <= 0) return;
    const size_t k = static_cast<size_t>(LblToMove);
    // Only this drag ends; the mode stays on, so the next press can pick another label.
    LblToMove = 0;
    if (k <= ch.LabelX.size() && k <= ch.LabelY.size()) {
      ch.LabelX[k] = static_cast<float>(x);
      ch.LabelY[k] = static_cast<float>(y);
    }
    Draw();
    return;
  }
  if (!s_.maps.ZoomMode || !banding_ || button != 1) return;
  Band(DragLastX, DragLastY);
  banding_ = false;
  // A click without a drag marks no box: the chart keeps its axes and the zoom stays armed.
  if (static_cast<float>(x) == BandStartX || static_cast<float>(y) == BandStartY) return;
  // Smaller and larger ends are sorted out, so the band may be dragged in any direction: from (80,
  // 10) to (20, 40) gives X 20 to 80 and Y 10 to 40.
  ch.AxisMinX = std::min(BandStartX, static_cast<float>(x));
  ch.AxisMaxX = std::max(BandStartX, static_cast<float>(x));
  ch.AxisMinY = std::min(BandStartY, static_cast<float>(y));
  ch.AxisMaxY = std::max(BandStartY, static_cast<float>(y));
  s_.maps.ZoomMode = false;
  buttons.zoom = savecolor;
  ApplyChartAxes(ch);
  ui_.Yield();
  Draw();
}

}  // namespace tavri
