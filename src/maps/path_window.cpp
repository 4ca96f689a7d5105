/*
 * Runs the path window from mouse and buttons to picture. Free functions place the controls, work
 * out sales figures and turn a drag or zoom factor into new view edges. PathWindow keeps the armed
 * modes, the chosen facility and sector and the route legs, and sends mouse events to its own zoom
 * and pan or to the edit handler. A new view is passed to the picture's scale before the map is
 * redrawn; labels and renumbering marks follow, since the redraw does not bring them back. The
 * view and the zoom mode live in the shared MapState.
 */
#include "maps/path_window.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/numeric_text.h"
#include "base/save_dialog.h"
#include "base/trapped_error.h"
#include "base/ui.h"
#include "calc/barrier_route.h"
#include "calc/geometry.h"
#include "grids/barrier_grid.h"
#include "grids/input_grids.h"
#include "maps/display_model.h"
#include "maps/drawn_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_labels.h"
#include "maps/path_modes.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kLegColour{255, 190, 0};

size_t Index(DPMode m) { return static_cast<size_t>(m); }

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// The position is the option number, shared with kFacLabelOptions: entry 9, "Mkt Shr", prints with
// pattern 9, "#0.00". Reordering one table without the other would mislabel values.
const std::array<std::string_view, kOptFacCount> kOptFacCaptions{
    "None",   "Image",   "Curve",  "Draw",     "Size",    "Name",    "$/SqFt", "Obs Vol",
    "TA Vol", "Mkt Shr", "Radius", "X Street", "Img rnk", "IPA rnk", "Addr",   "City"};

// The position is the option number here too: 23 is the lifestyle code, and the ten blanks from 24
// to 33 are filled from the model's extra columns by SetExtraSecOptions.
const std::array<std::string_view, kOptSecCount> kOptSecCaptions{"None",
                                                                 "Float $",
                                                                 "Potential $",
                                                                 "Available $",
                                                                 "Cen Pop",
                                                                 "Cur Pop",
                                                                 "% Growth",
                                                                 "PCE",
                                                                 "HH Size",
                                                                 "HH Inc",
                                                                 "Radius",
                                                                 "% White",
                                                                 "% Black",
                                                                 "% Hisp",
                                                                 "% Asian",
                                                                 "% Military",
                                                                 "% Colleg",
                                                                 "% < 18",
                                                                 "% > 65",
                                                                 "% Float",
                                                                 "Tract",
                                                                 "% Other",
                                                                 "% Fut Gwth",
                                                                 "Lifestyle Seg",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 ""};

// Lists the modes to disarm when one is armed. AddWt is never listed, so it survives the arming of
// another mode. Zoom and MoveMap also spare ReNum, ChgFac and ChgSec, which lets the user change
// the view in the middle of a renumbering and go on with it.
std::vector<DPMode> ArmClears(DPMode armed) {
  std::vector<DPMode> out;
  const bool view = armed == DPMode::Zoom || armed == DPMode::MoveMap;
  for (const DPModeButton& b : kDPModeButtons) {
    if (b.mode == armed || b.mode == DPMode::AddWt) continue;
    if (view && (b.mode == DPMode::ReNum || b.mode == DPMode::ChgFac || b.mode == DPMode::ChgSec)) continue;
    out.push_back(b.mode);
  }
  return out;
}

// Column names count from 1 and the result from 0, so column k fills slot k - 1: a count of 3
// makes slots 0 to 2 visible and leaves the other seven at their defaults. The clamp keeps a count
// outside 0 to 10 from running past the array.
std::array<ExtraSecOption, 10> SetDPXtraSecOpts(const Model& m) {
  std::array<ExtraSecOption, 10> out{};
  const int n = std::clamp<int>(m.Header.ExtraColumnCount, 0, 10);
  for (int k = 1; k <= n; ++k) {
    std::string name = CutAtNul(m.ExtraSecColNames[static_cast<size_t>(k)].str());
    name.resize(kExtraColumnNameWidth, ' ');
    out[static_cast<size_t>(k - 1)] = {true, name.substr(0, 8)};
  }
  return out;
}

std::string GridLabelFor(const Model& m) {
  // The two trailing blanks make both captions nine characters long.
  return m.Header.DistanceUnit == kDistanceKilometres ? "KM Grid  " : "Mile Grid";
}

namespace {

// The panel right of the picture: the rows under the entry boxes, and two stacks built upwards from
// the window's bottom edge, the value frames over the block of map buttons.
constexpr int kPanelGap = 150;            // picture to panel
constexpr int kPanelWide = 4500 + 60;     // the information line, the widest row
constexpr int kTopRowsBottom = 1890;      // the bottom of "Shw Custmr Spotting  Sec"
// 6985, which is what PathLayout subtracts on its way up from the frames' bottom edge: 4055 for
// Frame2, 2015 for Frame1 and three button rows of 305 each. A changed height or gap there must be
// changed here too.
constexpr int kFrameStack = 9010 - 2025;  // Hide Barriers down to the sector frame, with its gap
// Three rows of 275, then four steps of 300 up to the Move Map row: 825 + 1200 = 2025. It must
// follow any change to the rows in PathLayout.
constexpr int kButtonBlock = 2025;        // Move Map's row down to the window's bottom edge
constexpr int kFrameWidth = 3300;
constexpr int kBlockWidth = 4 * 915 + 3 * 100;

}  // namespace

// Works out each control's place from those placed before it, so the order of the calls matters:
// the picture first, the panel's top rows to its right, then the two stacks from the bottom
// upwards. A path width or height of 0 or less means not known and skips the limits that depend on
// it.
std::vector<std::pair<std::string, ControlPlace>> PathLayout(int mainWidth, int mainHeight, int pathWidth,
                                                             int pathHeight) {
  std::vector<std::pair<std::string, ControlPlace>> out;
  // Returns a copy of the place, because a reference into the vector would not survive its next
  // growth.
  auto put = [&](const char* name, int left, int top, int width, int height) {
    out.emplace_back(name, ControlPlace{left, top, width, height});
    return out.back().second;
  };
  auto below = [](const ControlPlace& r, int gap) { return r.Top + r.Height + gap; };
  auto right = [](const ControlPlace& r) { return r.Left + r.Width; };
  constexpr int kZoomWidth = 915;
  // A window too short for the two stacks one over the other (un-maximised, or on a small screen)
  // puts the block of map buttons beside the frames, under the top rows, so that no button hides
  // under another or past the bottom edge.
  const bool shortWindow = pathHeight > 0 && pathHeight - (kFrameStack + kButtonBlock) < kTopRowsBottom + 50;
  // 150 + 4560 = 4710 wide in a tall window. In a short one the frames and the button block stand
  // side by side, which takes 150 + 7470 = 7620.
  const int panel = kPanelGap + (shortWindow ? std::max(kFrameWidth + 150 + kBlockWidth + 60, kPanelWide) : kPanelWide);
  // The square picture, as high as the main window allows unless the room beside it for three
  // columns of buttons limits it; then it sits at the bottom.
  int W = mainWidth - (3 * kZoomWidth + 800 + 350);
  // The room for three columns leaves out the fourth (Del X pt over Redraw) and the information
  // line under the Exit button: on a window about as wide as the main window's height allows,
  // those were cut at its right edge. The panel is as wide as that line (4500), the widest row.
  if (pathWidth > 0) W = std::min(W, pathWidth - (800 + panel));
  int side = mainHeight - 900;
  // Nor higher than the Path window itself.
  if (pathHeight > 0) side = std::min(side, pathHeight - 400);
  int top = 200;
  // Example with both windows 15000 wide and 11000 high: the width leaves 9490 and the height
  // 10100, so the side becomes 9490 and the top moves down to 11000 - 10190 = 810.
  if (side > W) {
    side = W;
    top = std::max(pathHeight - (side + 700), 200);
  }
  const ControlPlace pic = put("Picture1", 800, top, side, side);
  const ControlPlace lblFacil = put("lblfacil", right(pic) + kPanelGap, 20, 800, 350);
  const int L = lblFacil.Left;
  const ControlPlace txtFacil = put("txtFacil", right(lblFacil) + 200, lblFacil.Top, 750, 350);
  const ControlPlace lblSector = put("lblsector", L, below(lblFacil, 50), 800, 350);
  put("txtSector", txtFacil.Left, lblSector.Top, 750, 350);
  const ControlPlace exit = put("cmdExit", right(txtFacil) + 200, txtFacil.Top, 1125, 255);
  const ControlPlace print = put("cmdPrint", exit.Left, below(exit, 10), 1125, 255);
  const ControlPlace save = put("cmdSave", exit.Left, below(print, 10), 1125, 255);
  const int T0 = save.Top + save.Height + 30;
  const ControlPlace info0 = put("lblInfo_0", L, T0, 1455, 255);
  put("lblInfo_1", L + info0.Width + 10, T0, 1095, 255);
  const ControlPlace info2 = put("lblInfo_2", L, T0 + info0.Height + 5, 4500, 255);
  const ControlPlace facZoom = put("cmdFacZoom", L, below(info2, 5), 975, 275);
  const ControlPlace secZoom = put("cmdSecZoom", right(facZoom) + 5, facZoom.Top, 975, 275);
  put("cmdShowSisBar", right(secZoom) + 35, facZoom.Top, 1215, 255);
  const ControlPlace corr = put("cmdCorrSec", L, below(facZoom, 5), 2055, 255);
  const ControlPlace prev = put("cmdPrev", right(corr), corr.Top, 615, 255);
  put("cmdNext", right(prev), corr.Top, 615, 255);
  // Each stack is built upwards from its own bottom edge: the window's, or in a short window the
  // top rows' bottom plus the stack's height.
  const int blockLeft = shortWindow ? L + kFrameWidth + 150 : L;
  // In a short window this is 1940 + 2025 = 3965, which puts the block's first row at 1940, just
  // 50 under the top rows.
  const int blockBottom = shortWindow ? below(corr, 50) + kButtonBlock : pathHeight;
  const ControlPlace facMK = put("cmdFacMK", blockLeft, blockBottom - 3 * 275, 915, 275);
  const ControlPlace secMK = put("cmdSecMK", blockLeft + facMK.Width + 100, facMK.Top, 915, 275);
  const ControlPlace grid = put("cmdGrid", right(secMK) + 100, facMK.Top, 915, 275);
  const ControlPlace zoom = put("cmdZoom", blockLeft, grid.Top - (grid.Height + 25), 915, 275);
  put("cmdFullView", secMK.Left, zoom.Top, 915, 275);
  put("cmdZoomOut", grid.Left, zoom.Top, 915, 255);
  const ControlPlace addBar = put("cmdAddBar", blockLeft, zoom.Top - (grid.Height + 25), 915, 275);
  put("cmdAddXpt", secMK.Left, addBar.Top, 915, 275);
  const ControlPlace delBar = put("cmdDelBar", secMK.Left + grid.Width + 100, addBar.Top, 915, 275);
  const ControlPlace delXpt = put("cmdDelXpt", delBar.Left + grid.Width + 100, addBar.Top, 915, 275);
  put("cmdRedraw", delXpt.Left, zoom.Top, 915, 275);
  const ControlPlace addWt = put("cmdAddWt", blockLeft, addBar.Top - (275 + 25), 915, 275);
  put("cmdMoveFac", secMK.Left, addWt.Top, 915, 275);
  put("cmdUnmoveFac", delBar.Left, addWt.Top, 915, 275);
  const ControlPlace moveMap = put("cmdMoveMap", blockLeft, addWt.Top - (275 + 25), 915, 275);
  put("cmdMoveSec", secMK.Left, moveMap.Top, 915, 275);
  put("cmdUnmoveSec", delBar.Left, moveMap.Top, 915, 275);
  const int framesBottom = shortWindow ? below(corr, 50) + kFrameStack : moveMap.Top;
  const ControlPlace frame2 = put("Frame2", L, framesBottom - (4005 + 50), kFrameWidth, 4005);
  const ControlPlace frame1 = put("Frame1", L, frame2.Top - (1965 + 50), kFrameWidth, 1965);
  const ControlPlace selSec = put("cmdShowSelSec", L, frame1.Top - (255 + 50), 1815, 255);
  put("cmdShowAllSec", right(selSec) + 10, selSec.Top, 1455, 255);
  const ControlPlace them = put("CmdThematicOn", L, selSec.Top - (255 + 50), 1935, 255);
  put("cmdThematicOff", right(them) + 10, them.Top, 1215, 255);
  put("cmdHideBar", L, them.Top - (255 + 50), 1215, 255);
  return out;
}

PathControls::PathControls() {
  for (size_t i = 0; i < OptFac.size(); ++i) OptFac[i] = std::string(kOptFacCaptions[i]);
  for (size_t i = 0; i < OptSec.size(); ++i) OptSec[i] = std::string(kOptSecCaptions[i]);
  // The extra columns, 24 and up, stay hidden until SetExtraSecOptions has seen a model.
  OptSecVisible.fill(true);
  for (size_t i = 24; i < OptSecVisible.size(); ++i) OptSecVisible[i] = false;
}

// Scales each facility's volume up to its full sales and divides by its size. A facility without a
// size, or past the end of the volume list, gets no figure of its own rather than a division by
// zero or a read beyond the list.
Vec1<float> ComputeSalesPerSqFt(const Session& s) {
  const Model& m = s.model;
  Vec1<float> out(static_cast<size_t>(std::max<int>(m.Header.MaxFacilities, 0)));
  const bool tactics = IsTactics(s.run);
  const size_t n = std::min(FacilitiesInUse(m), out.size());
  for (size_t i = 1; i <= n; ++i) {
    const FacilityRec& f = m.Facilities[i];
    const float d = f.DrawPct;
    const float v = i <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[i] : 0.0F;
    float sales = 0;
    if (tactics) {
      // For store class 2 the observed volume supplies the share outside the draw: with a draw of
      // 40, 500 observed and a volume of 300, sales are 0.6 x 500 + 300 = 600. Another class
      // scales the volume alone, 300 / 40 x 100 = 750. A draw or volume under 1 counts as no
      // sales.
      if (d >= 1 && v >= 1) sales = f.StoreClass == 2 ? (100 - d) / 100 * f.ObservedVolume + v : v / d * 100;
    } else if (d > 0) {
      sales = v / d * 100;
    }
    const float size = i <= m.FacilitySize.size() ? m.FacilitySize[i] : 0.0F;
    if (size > 0) out[i] = sales / size;
  }
  return out;
}

// Steps round in a circle: with 5 surveys, 5 goes to 1, and so does 0, the state before a survey
// was chosen. The sum is taken as int, so the largest int16_t does not overflow.
int16_t NextSurvey(int16_t cur, int16_t count) {
  const int n = cur + 1;
  return static_cast<int16_t>(n > count || n < 1 ? 1 : n);
}

// The circle the other way: with 5 surveys, 1 and 0 both go to 5, and so does a position left over
// from a longer list. The caller must make sure that there is at least one survey.
int16_t PrevSurvey(int16_t cur, int16_t count) {
  const int p = cur - 1;
  return static_cast<int16_t>(p < 1 || p > count ? count : p);
}

// Turns the dragged rectangle into a square view around the same centre. The view and MapWidth are
// written only when the result is Zoomed, so a refused drag leaves the map as it was.
ZoomFinish FinishZoomRect(const Model& m, MapState& maps, double pressX, double pressY, double relX, double relY) {
  // The windows keep the press in single precision; the release is taken alike, so that a click
  // without a drag is a rectangle of no size at any latitude and longitude.
  pressX = static_cast<float>(pressX);
  pressY = static_cast<float>(pressY);
  relX = static_cast<float>(relX);
  relY = static_cast<float>(relY);
  MapView& v = maps.View;
  // The axes may run either way, so the corners are sorted by the present view's direction. The
  // drag can then start at any corner, and the new view keeps the orientation of the old one.
  const bool up = v.Top > v.Bottom;
  const bool east = v.Right > v.Left;
  const double T = up ? std::max(pressY, relY) : std::min(pressY, relY);
  const double B = up ? std::min(pressY, relY) : std::max(pressY, relY);
  const double R = east ? std::max(pressX, relX) : std::min(pressX, relX);
  const double L = east ? std::min(pressX, relX) : std::max(pressX, relX);
  double W = 0;
  double H = 0;
  if (m.Header.Coordinates == kCoordinatesLatLong) {
    Notices notices;
    // Meridians draw together towards the poles, so the top and bottom edges of one rectangle
    // differ in length; the width is their mean.
    W = (CalcDistMiles(B, B, L, R, notices) + CalcDistMiles(T, T, L, R, notices)) / 2;
    H = CalcDistMiles(T, B, L, L, notices);
  } else {
    const double k = static_cast<double>(m.Header.MapScale) * m.Header.DistanceFactor;
    W = std::fabs(R - L) * k;
    H = std::fabs(T - B) * k;
  }
  // Narrowed before the test, so that a size too small for single precision counts as zero too.
  // The divisions by W and H below rely on this test.
  W = static_cast<float>(W);
  H = static_cast<float>(H);
  if (W == 0 || H == 0 || !Finite(W) || !Finite(H)) return ZoomFinish::NoLocation;
  const double M = std::max(W, H);
  if (M < 0.1) return ZoomFinish::TooSmall;
  maps.MapWidth = static_cast<float>(M);
  // Coordinate units per mile on each axis. The shorter side grows by half the difference at both
  // ends: a drag 4 miles wide and 2 high gives M = 4, so top and bottom each move out by 1 mile
  // and the sides stay.
  const double ry = std::fabs(T - B) / H;
  const double rx = std::fabs(R - L) / W;
  const double gy = (M - H) / 2 * ry;
  const double gx = (M - W) / 2 * rx;
  v.Top = static_cast<float>(up ? T + gy : T - gy);
  v.Bottom = static_cast<float>(up ? B - gy : B + gy);
  v.Right = static_cast<float>(east ? R + gx : R - gx);
  v.Left = static_cast<float>(east ? L - gx : L + gx);
  return ZoomFinish::Zoomed;
}

// Returns false after telling the user why; view and scale are then unchanged, and the caller has
// nothing to redraw.
bool FinishZoomRelease(const Model& m, MapState& maps, Ui& ui, MapPicture& pic, double pressX, double pressY,
                       double relX, double relY) {
  switch (FinishZoomRect(m, maps, pressX, pressY, relX, relY)) {
    case ZoomFinish::NoLocation: ui.MsgBox(kZoomNoLocation); return false;
    case ZoomFinish::TooSmall: ui.MsgBox(kZoomTooSmall); return false;
    case ZoomFinish::Zoomed: break;
  }
  const MapView& v = maps.View;
  pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  return true;
}

void ShiftMapView(MapView& v, double dx, double dy) {
  v.Top = static_cast<float>(v.Top + dy);
  v.Bottom = static_cast<float>(v.Bottom + dy);
  v.Right = static_cast<float>(v.Right + dx);
  v.Left = static_cast<float>(v.Left + dx);
}

// MapWidth must be above 0, since it is the divisor. With a MapWidth of 10 and a view 100 units
// high there are 10 units to the mile, so 6 miles across puts the edges 30 units above and below
// y.
void ViewAround(MapState& maps, double x, double y, float across) {
  // The coordinate units per mile stay those of the present view; the edges come out with top
  // above bottom and right beyond left.
  MapView& v = maps.View;
  const float W = maps.MapWidth;
  const double uY = std::fabs((static_cast<double>(v.Top) - v.Bottom) / W);
  const double uX = std::fabs((static_cast<double>(v.Right) - v.Left) / W);
  v.Top = static_cast<float>(y + across / 2.0 * uY);
  v.Bottom = static_cast<float>(y - across / 2.0 * uY);
  v.Right = static_cast<float>(x + across / 2.0 * uX);
  v.Left = static_cast<float>(x - across / 2.0 * uX);
  maps.MapWidth = across;
}

bool ZoomOutMapView(MapState& maps) {
  const float W2 = 1.25F * maps.MapWidth;
  // Written as a negated comparison so that a width that is no number is refused as well. A map 80
  // wide becomes 100 and passes; one of 81 would become 101.25 and is refused.
  if (!(W2 >= 0.1) || W2 > 100) return false;
  const MapView& v = maps.View;
  // The centre is passed by value, worked out before ViewAround overwrites the very edges it comes
  // from.
  ViewAround(maps, (static_cast<double>(v.Left) + v.Right) / 2, (static_cast<double>(v.Top) + v.Bottom) / 2, W2);
  return true;
}

// Relies on the NotXor mode set by Press: drawing the same box a second time brings the pixels
// back, so one call serves for both showing and erasing.
void DrawRubberBox(MapPicture& pic, double pressX, double pressY, double x, double y) {
  // The outline only: the fill the symbols left would invert the whole rectangle.
  const FillStyle kept = pic.FillStyleNow();
  pic.SetFillStyle(FillStyle::Transparent);
  pic.Box(pressX, pressY, x, y, kBlack);
  pic.SetFillStyle(kept);
}

void ShowBar(const Model& m, const MapFlags& flags, MapPicture& pic) {
  if (BarriersInUse(m) == 0 || !flags.BarriersOn) return;
  const double d = SymbolSize(pic);
  pic.SetFillColor(kBlack);
  pic.SetForeColor(kBlack);
  pic.SetDrawWidth(2);
  for (size_t i = 1; i <= BarriersInUse(m); ++i) DrawBarrier(m.Barriers[i], d, pic);
  // Back to the one-pixel pen, because the width stays with the picture and later drawing would
  // come out thick.
  pic.SetDrawWidth(1);
}

// Paints the barrier over in white with the pen width and symbol size ShowBar uses, so it must run
// while the picture has the scale the barrier was drawn at. An ID out of range does nothing.
// Whatever lay under the barrier returns only with a redraw.
void HideBarrier(const Model& m, MapPicture& pic, int barID) {
  if (BarriersInUse(m) == 0 || barID < 1 || static_cast<size_t>(barID) > BarriersInUse(m)) return;
  const double d = SymbolSize(pic);
  pic.SetFillColor(kRgbWhite);
  pic.SetForeColor(kRgbWhite);
  pic.SetDrawWidth(2);
  DrawBarrier(m.Barriers[static_cast<size_t>(barID)], d, pic, kBarrierErase);
  pic.SetDrawWidth(1);
}

// The picture's bytes are asked for only once a name has been chosen, so a cancelled dialog costs
// no work. A RuntimeError from the making or the writing ends in a message; one with number 0 ends
// quietly.
void SaveMapPicture(Ui& ui, const std::string& modelBasePath, const std::function<std::vector<uint8_t>()>& bmp,
                    const char* errorLabel, bool askReplace) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = kSaveMapFilter;
  rq.filterIndex = 1;
  std::string folder = modelBasePath;
  // A path of blanks alone is emptied by this line, since the search then returns npos; the next
  // line's npos + 1 wraps to 0 and is harmless on the empty string.
  folder.erase(0, folder.find_first_not_of(' '));
  folder.erase(folder.find_last_not_of(' ') + 1);
  if (!folder.empty()) rq.initialFolder = FolderOf(folder);
  rq.overwritePrompt = askReplace;
  const std::optional<std::string> path = AskSaveName(ui, rq);
  ui.Yield();
  if (!path || path->empty()) return;
  try {
    const std::vector<uint8_t> bytes = bmp();
    SaveFileAtomic(*path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
  } catch (const RuntimeError& e) {
    if (e.number() != 0) ui.MsgBox(TrappedErrorText(errorLabel, e.number(), e.description()), MsgButtons::OK, "Error");
  }
}

// ---- PathWindow

PathWindow::PathWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host)
    : s_(s), maps_(maps), ui_(ui), pic_(pic), host_(host) {}

// Zoom is the one mode kept in MapState instead of modes_, so modes should be read and set through
// Armed and SetArmed and not through the array.
bool PathWindow::Armed(DPMode m) const { return m == DPMode::Zoom ? maps_.ZoomMode : modes_[Index(m)]; }

void PathWindow::SetArmed(DPMode m, bool armed) {
  if (m == DPMode::Zoom)
    maps_.ZoomMode = armed;
  else
    modes_[Index(m)] = armed;
}

// A second click on an armed button just disarms it. Arming one disarms those listed by ArmClears,
// and the pointer is the pan hand for MoveMap alone.
void PathWindow::ToggleMode(DPMode m) {
  if (Armed(m)) {
    SetArmed(m, false);
    if (m == DPMode::MoveMap) controls.pointer = PathPointer::Arrow;
    return;
  }
  SetArmed(m, true);
  for (DPMode c : ArmClears(m)) SetArmed(c, false);
  controls.pointer = m == DPMode::MoveMap ? PathPointer::Pan : PathPointer::Arrow;
}

// Modes outside kClearDPModes keep their state; a caller that needs another one gone must clear it
// itself, as Exit does with ReNum, MoveFac and MoveSec.
void PathWindow::ClearDPModes() {
  for (DPMode m : kClearDPModes) SetArmed(m, false);
  controls.pointer = PathPointer::Arrow;
}

std::optional<Rgb> PathWindow::ButtonFace(DPMode m) const {
  if (Armed(m)) return kArmedColour;
  return std::nullopt;
}

std::string PathWindow::ButtonCaption(DPMode m) const {
  if (m == DPMode::ChgFac) return Armed(m) ? "Stop Chg" : "Chg Facil";
  if (m == DPMode::ChgSec) return Armed(m) ? "Stop Chg" : "Chg Sec";
  return {};
}

// ---- Lifecycle

void PathWindow::Load() {
  controls.OptFac[6] = s_.model.Header.AreaUnit == kAreaSquareFeet ? "$/SqFt" : "$/SqMt";
  LastSecMove = {};
  LastFacMove = {};
  controls.txtSector.clear();
  controls.txtFacil.clear();
  SecEntered = FacEntered = false;
  controls.lblInfo = {};
  BarriersEdited = false;
  SecLabelOption = FacLabelOption = 0;
  controls.OptFacSelected = 0;
  ClearDPModes();
}

// Sales per area depend on the calculated volumes, so they are worked out anew each time the
// window comes to the front. Both label options go back to None here.
void PathWindow::Activate() {
  const Model& m = s_.model;
  // The caption follows the model in force, not the area unit of the window's first load.
  controls.OptFac[6] = m.Header.AreaUnit == kAreaSquareFeet ? "$/SqFt" : "$/SqMt";
  SalesPerSqFt = ComputeSalesPerSqFt(s_);
  maps_.Flags.LifestyleMode = false;
  maps_.Flags.ShowClosedFacils = false;
  VarIconSize = false;
  // Reset along with the flag above, because cmdShowClosedFacilsClick decides by this caption and
  // would otherwise hide facilities that are not on show.
  controls.cmdShowClosedFacils = "Show Closed";
  if (s_.run.FacColumnSorted) FacGridRow = FacilityRows(s_);
  if (s_.run.SecColumnSorted) SecGridRow = SectorRows(s_);
  LastSecMove = {};
  LastFacMove = {};
  SecLabelOption = FacLabelOption = 0;
  controls.OptFacSelected = controls.OptSecSelected = 0;
  if (s_.sys.SysHeader.VocabularySet == 2) {
    controls.OptSec[1] = "Noise $";
    controls.OptSec[19] = "% Noise";
    controls.OptFac[1] = "Flavor";
    controls.OptFac[2] = "Norm";
    controls.OptFac[3] = "% Expl";
    controls.OptFac[12] = "Flv rnk";
    controls.OptFac[13] = "FPA rnk";
  }
}

// Slot k is option 24 + k, so the third extra column is option 26. All ten are written each time,
// so a column the model no longer has loses its caption and button.
void PathWindow::SetExtraSecOptions() {
  const auto extra = SetDPXtraSecOpts(s_.model);
  for (size_t k = 0; k < extra.size(); ++k) {
    controls.OptSecVisible[24 + k] = extra[k].visible;
    controls.OptSec[24 + k] = extra[k].caption;
  }
}

void PathWindow::Open() {
  if (s_.sys.SysHeader.VocabularySet == 2) {
    controls.OptSec[1] = "Noise $";
    controls.OptSec[19] = "% Noise";
    controls.OptFac[1] = "Flavor";
    controls.OptFac[2] = "Norm";
    controls.OptFac[3] = "% Exp";
  }
  controls.OptSec[7] = s_.run.Vocabulary.PceWord.empty() ? "PCE" : s_.run.Vocabulary.PceWord;
  maps_.ZoomMode = false;
  controls.txtFacil.clear();
  controls.txtSector.clear();
  controls.lblInfo = {};
  // Press switches the picture to NotXor for a drag; the window must start out with plain drawing.
  pic_.SetDrawMode(DrawMode::Copy);
  PathLegCount = 0;
  pathLegs.clear();
  GridLabel = GridLabelFor(s_.model);
  controls.cmdGrid = maps_.Flags.GridOn ? GridLabel : "Ruler";
  controls.moveSecEnabled = !IsTactics(s_.run);
  controls.focus = "txtFacil";
}

// Drops whatever refers to the old model by record position or coordinate, since the same index
// may now be another record or none. ZoomMode needs its own line because it is not kept in modes_.
// Nothing is drawn here.
void PathWindow::ModelReplaced() {
  modes_.fill(false);
  maps_.ZoomMode = false;
  controls.pointer = PathPointer::Arrow;
  PathFac = PathSec = 0;
  FacEntered = SecEntered = false;
  controls.txtFacil.clear();
  controls.txtSector.clear();
  controls.lblInfo = {};
  LastFacMove = {};
  LastSecMove = {};
  CurSurvey = 0;
  barIndx = 0;
  pathLegs.clear();
  PathLegCount = 0;
  BarriersEdited = false;
  RenumClickSkip = false;
  FacGridRow.reset();
  SecGridRow.reset();
}

// The renumbering question comes before any change, so any answer but Yes returns with closed
// still false and the window as it was. The sheet and the tabs may each be null; the step that
// needs one is then left out.
PathExit PathWindow::Exit(Sheet* spbarr, GridTabs* tabs) {
  PathExit out;
  if (Armed(DPMode::ReNum)) {
    if (ui_.MsgBox(kExitRenumberQuestion, MsgButtons::YesNo, kExitRenumberTitle) != Answer::Yes) return out;
    ui_.Yield();
    SetArmed(DPMode::ReNum, false);
  }
  maps_.StopDrawing = true;
  ClearDPModes();
  controls.txtSector.clear();
  controls.txtFacil.clear();
  SecEntered = FacEntered = false;
  SetArmed(DPMode::MoveFac, false);
  SetArmed(DPMode::MoveSec, false);
  controls.lblInfo = {};
  if (BarriersEdited) {
    {
      // Lives until the end of the inner block, so grid events are held off during the loading and
      // the reminders but not when the tab is shown.
      GridEventsOff off(s_.run);
      if (spbarr) LoadBarGrid(s_.model, *spbarr, ui_);
      // A market of many barriers would otherwise be a box a barrier.
      RowBoxes reminders(ui_);
      for (size_t b = 1; b <= BarriersInUse(s_.model); ++b) {
        const BarrierRec& bar = s_.model.Barriers[b];
        // A barrier with neither crosspoints nor a first weight gets a reminder.
        if (CrosspointsInUse(bar.CrossCount) == 0 && bar.Weight1 == 0)
          reminders.Show(Notice(kBarrierReminder + MapKeyText(bar.BarrierKey)));
      }
      reminders.Finish();
    }
    if (tabs) tabs->ShowTab(kTabBarriers);
    BarriersEdited = false;
    out.focusBarGrid = true;
  }
  out.closed = true;
  return out;
}

namespace {

// A choice held by record position, after the records moved: the record it is now, or none.
void FollowChoice(int16_t& index, bool& entered, std::string& box, const std::vector<int16_t>& now) {
  // A result of 0 or less means the record is gone; then the entry and its box go too, so that no
  // later command uses a position that names nothing.
  if (index <= 0) return;
  index = RecordNow(now, index);
  if (index > 0) return;
  entered = false;
  box.clear();
}

}  // namespace

void PathWindow::ModelChangedInPlace(const std::vector<int16_t>& facilities, const std::vector<int16_t>& sectors) {
  // Set Extra Sector Columns may have taken away the column the sector labels show.
  SetExtraSecOptions();
  if (SecLabelOption >= kFirstExtraOption && !controls.OptSecVisible[static_cast<size_t>(SecLabelOption)]) {
    SecLabelOption = 0;
    controls.OptSecSelected = 0;
  }
  FollowChoice(PathFac, FacEntered, controls.txtFacil, facilities);
  FollowChoice(PathSec, SecEntered, controls.txtSector, sectors);
  LastFacMove = {};
  LastSecMove = {};
  pathLegs.clear();
  PathLegCount = 0;
  controls.lblInfo = {};
  FacGridRow.reset();
  SecGridRow.reset();
  if (s_.run.FacColumnSorted) FacGridRow = FacilityRows(s_);
  if (s_.run.SecColumnSorted) SecGridRow = SectorRows(s_);
  // showpath redraws the map and its labels itself, so the plain redraw below would be double
  // work.
  if (FacEntered && SecEntered) {
    showpath();
    return;
  }
  DisplayModel();
  LabelsAgain();
}

// ---- Entry boxes

void PathWindow::KeyUpInBox() { ClearDPModes(); }

// Searches in index order and takes the first record with the key. The choice and its entered flag
// are written together, and only on success.
bool PathWindow::ValidateEntry(bool facility) {
  std::string& text = facility ? controls.txtFacil : controls.txtSector;
  if (text.empty()) return false;
  const NumResult<int32_t> key = ParseMapKey(text);
  int found = 0;
  if (key.ok()) {
    const size_t n = facility ? FacilitiesInUse(s_.model) : SectorsInUse(s_.model);
    for (size_t i = 1; i <= n && found == 0; ++i) {
      const int32_t k = facility ? s_.model.Facilities[i].MapKey : s_.model.Sectors[i].MapKey;
      if (k == key.value) found = static_cast<int>(i);
    }
  }
  if (found == 0) {
    // The earlier choice stays: only the box is emptied.
    ui_.MsgBox(text + (facility ? kNotValidFacility : kNotValidSector));
    // The message above must be built first, because text is a reference to the box itself.
    text.clear();
    return false;
  }
  if (facility) {
    PathFac = static_cast<int16_t>(found);
    FacEntered = true;
  } else {
    PathSec = static_cast<int16_t>(found);
    SecEntered = true;
  }
  return true;
}

// An empty box passes here, though ValidateEntry would return false for it, so it is tested first.
// The route is drawn once both entries are in, whichever box was left last.
bool PathWindow::FacilLostFocus() {
  if (controls.txtFacil.empty()) return true;
  if (!ValidateEntry(true)) return false;
  if (SecEntered) showpath();
  return true;
}

bool PathWindow::SectorLostFocus() {
  if (controls.txtSector.empty()) return true;
  if (!ValidateEntry(false)) return false;
  if (FacEntered) showpath();
  return true;
}

// ---- The route

void PathWindow::showpath() {
  const Model& m = s_.model;
  if (PathFac < 1 || static_cast<size_t>(PathFac) > FacilitiesInUse(m) || PathSec < 1 ||
      static_cast<size_t>(PathSec) > SectorsInUse(m))
    return;
  // Redrawn first: this drops the old route's legs and captions before new ones are stored, and
  // puts the new lines on top of map and labels.
  DisplayModel();
  LabelsAgain();
  controls.lblInfo = {};
  pic_.SetDrawWidth(2);
  pic_.SetDrawMode(DrawMode::Copy);
  const Rgb fore = pic_.ForeColor();
  pic_.SetForeColor(kMagenta);
  const FacilityRec& fac = m.Facilities[static_cast<size_t>(PathFac)];
  const SectorRec& sec = m.Sectors[static_cast<size_t>(PathSec)];
  RoutePath& route = s_.calc.PathPoints;
  Notices notices;
  const float scale = m.Header.MapScale;
  const float distance =
      CalcBarrierDist(m, GetModelBounds(m), fac.X, fac.Y, sec.X, sec.Y, PathFac, route, notices) * scale;
  ShowNotices(ui_, notices);
  pathLegs.clear();
  // Written as k + 1 <= count rather than k <= count - 1, which would wrap round for a route
  // without points. Three points make two legs.
  for (size_t k = 1; k + 1 <= route.PointCount(); ++k) {
    const PathPoint& a = route.Point(k);
    const PathPoint& b = route.Point(k + 1);
    pic_.Line(a.X, a.Y, b.X, b.Y, kLegColour);
    pic_.CurrentX = (static_cast<double>(a.X) + b.X) / 2;
    pic_.CurrentY = (static_cast<double>(a.Y) + b.Y) / 2;
    // In the model's distance unit like the total, so that the legs add up to it.
    pic_.Print(FormatPicture(route.Leg(k) * scale, "0.##"));
    pathLegs.push_back({a.X, a.Y, b.X, b.Y});
  }
  PathLegCount = static_cast<int>(pathLegs.size());
  controls.txtSector.clear();
  controls.txtFacil.clear();
  controls.lblInfo[0] = "Facility " + MapKeyText(fac.MapKey);
  controls.lblInfo[1] = "Sector " + MapKeyText(sec.MapKey);
  controls.lblInfo[2] = " distance = " + FormatPicture(distance, "##0.00#");
  // Kept as a copy so that DropRoute can tell the route's own lines from text written later and
  // clear just those.
  routeInfo_ = controls.lblInfo;
  pic_.SetForeColor(fore);
  // The next route needs both keys entered again; PathFac and PathSec themselves keep their
  // values.
  SecEntered = FacEntered = false;
  pic_.SetDrawWidth(1);
  controls.focus = "txtFacil";
}

// ---- Redraws

void PathWindow::DropRoute() {
  // The lines that still describe the route go with it; a caption a command wrote since stays.
  if (!pathLegs.empty())
    for (size_t i = 0; i < controls.lblInfo.size(); ++i)
      if (controls.lblInfo[i] == routeInfo_[i]) controls.lblInfo[i].clear();
  PathLegCount = 0;
  pathLegs.clear();
}

// Labels do not come back with this call, so a caller that wants them must call LabelsAgain
// afterwards. The tavri:: prefix reaches the free function, which this method's name hides.
void PathWindow::DisplayModel() {
  DropRoute();
  tavri::DisplayModel(s_, maps_, MapWindow::Path, pic_, host_);
}

void PathWindow::InitPicFull() {
  DropRoute();
  tavri::InitPicFull(s_, maps_, ui_, MapWindow::Path, pic_, host_);
}

// Option 0 is None and prints nothing; without a label printer attached the call does nothing.
void PathWindow::LabelsAgain() {
  if (!tails_) return;
  if (FacLabelOption > 0) tails_->ShowFacInfo(FacLabelOption);
  if (SecLabelOption > 0) tails_->ShowSecInfo(SecLabelOption);
}

void PathWindow::RenumMarksAgain() {
  // The marks lie on top of the map and its labels, so this must come after DisplayModel and
  // LabelsAgain.
  if (Armed(DPMode::ReNum) && edits_) edits_->RedrawRenumMarks();
}

void PathWindow::ApplyView() {
  const MapView& v = maps_.View;
  pic_.Scale(v.Left, v.Top, v.Right, v.Bottom);
}

// ---- View commands

bool PathWindow::RefusedWhileDrawing() {
  // True means the user has been told and the caller should just return.
  if (!maps_.DrawingStreets) return false;
  ui_.MsgBox(kDrawingStreetsRefusal);
  return true;
}

void PathWindow::cmdZoomClick() {
  if (RefusedWhileDrawing()) return;
  ToggleMode(DPMode::Zoom);
}

void PathWindow::cmdMoveMapClick() { ToggleMode(DPMode::MoveMap); }

void PathWindow::cmdZoomOutClick() {
  // The view is changed by the test itself, so on success the picture's scale must follow before
  // anything is drawn.
  if (!ZoomOutMapView(maps_)) {
    ui_.MsgBox(kZoomOutRange);
    return;
  }
  ApplyView();
  DisplayModel();
  LabelsAgain();
  controls.txtFacil.clear();
  FacEntered = false;
  RenumMarksAgain();
}

void PathWindow::cmdFullViewClick() {
  if (RefusedWhileDrawing()) return;
  ClearDPModes();
  InitPicFull();
  LabelsAgain();
  RenumMarksAgain();
}

void PathWindow::cmdRedrawClick() {
  ClearDPModes();
  DisplayModel();
  LabelsAgain();
}

// Serves both zoom buttons and needs an entered facility or sector. A cancelled, empty or
// unreadable width ends it without a message; one out of range is reported.
void PathWindow::ZoomAround(bool facility) {
  if (RefusedWhileDrawing()) return;
  if (!(facility ? FacEntered : SecEntered)) {
    ui_.MsgBox(facility ? kNoFacForZoom : kNoSecForZoom);
    controls.focus = facility ? "txtFacil" : "txtSector";
    return;
  }
  const std::optional<std::string> answer =
      ui_.InputBox(kZoomAcrossPrompt, facility ? kFacZoomTitle : kSecZoomTitle, "6");
  if (!answer || answer->empty()) return;
  const NumResult<float> w = ParseFloat32(*answer);
  if (!w.ok()) return;
  const float across = w.value;
  // An entry of 0.1 passes, since single precision holds it as slightly more than 0.1.
  if (across < 0.1 || across > 20) {
    ui_.MsgBox(kFacZoomRange);
    return;
  }
  // A model without extent has no units per mile to keep.
  if (!(maps_.MapWidth > 0)) return;
  double x = 0;
  double y = 0;
  if (facility) {
    const FacilityRec& f = s_.model.Facilities[static_cast<size_t>(PathFac)];
    x = f.X;
    y = f.Y;
  } else {
    const SectorRec& sec = s_.model.Sectors[static_cast<size_t>(PathSec)];
    x = sec.X;
    y = sec.Y;
  }
  ViewAround(maps_, x, y, across);
  ApplyView();
  DisplayModel();
  LabelsAgain();
  // The entry is used up by the zoom, while the other box keeps its own, so a route can still be
  // completed.
  if (facility) {
    controls.txtFacil.clear();
    FacEntered = false;
  } else {
    controls.txtSector.clear();
    SecEntered = false;
  }
}

void PathWindow::cmdFacZoomClick() { ZoomAround(true); }
void PathWindow::cmdSecZoomClick() { ZoomAround(false); }

void PathWindow::cmdGridClick() {
  MapFlags& f = maps_.Flags;
  if (f.GridOn) {
    f.GridOn = false;
    controls.cmdGrid = "Ruler";
  } else {
    f.GridOn = true;
    controls.cmdGrid = GridLabel;
  }
  ClearDPModes();
  pic_.SetDrawWidth(1);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetDrawStyle(PenStyle::Dot);
  // The old background painted out in white, then the new one drawn in black.
  f.GridOn = !f.GridOn;
  // The flag is turned back just for this call. When switching from ruler to grid, it is false
  // while the ruler is painted out and true again for the drawing of the grid. The dotted pen set
  // above serves both passes.
  DrawBackground(s_, maps_, pic_, host_, kRgbWhite);
  f.GridOn = !f.GridOn;
  DrawBackground(s_, maps_, pic_, host_, kBlack);
  pic_.SetDrawStyle(PenStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
}

void PathWindow::AfterModMap() {
  DisplayModel();
  LabelsAgain();
}

void PathWindow::StepSurvey(int step) {
  Model& m = s_.model;
  maps_.Flags.ThematicMode = false;
  controls.lblInfo = {};
  const int16_t count = m.Header.SurveyCount;
  if (count <= 0) {
    maps_.Flags.SectorSelectionMode = false;
    ui_.MsgBox(kNoSurveyData);
    return;
  }
  maps_.Flags.SectorSelectionMode = true;
  // The header's count may be larger than the stored list; the smaller of the two keeps the index
  // below inside it.
  const int16_t n = static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(count), m.Surveys.size()));
  if (n < 1) return;
  CurSurvey = step > 0 ? NextSurvey(CurSurvey, n) : PrevSurvey(CurSurvey, n);
  const SurveyRec& sv = m.Surveys[static_cast<size_t>(CurSurvey)];
  MarkSurveySectors(m, sv);
  controls.lblInfo[2] = "Customer survey for facility" + FmtMapKey(sv.FacilityKey);
  DisplayModel();
}

void PathWindow::cmdNextClick() { StepSurvey(1); }
void PathWindow::cmdPrevClick() { StepSurvey(-1); }

void PathWindow::BeforePrint() { ClearDPModes(); }

// ---- Barriers

void PathWindow::ShowBar() { tavri::ShowBar(s_.model, maps_.Flags, pic_); }

void PathWindow::HideBarrier(int barID) { tavri::HideBarrier(s_.model, pic_, barID); }

// ---- Mouse

void PathWindow::Press(double x, double y, bool left) {
  // Recorded for each mouse button and before any mode is looked at, because RenumClick later
  // finds the nearest facility from this point.
  LastPressX = static_cast<float>(x);
  LastPressY = static_cast<float>(y);
  dpsize = static_cast<float>(SymbolSize(pic_));
  if (!left) return;
  auto edit = [&](DPMode m) {
    if (edits_) edits_->Handle(m, MouseStage::Press, x, y);
  };
  // One mode at most gets the press, in the order of these branches. ReNum is not among them; it
  // acts on Click.
  if (Armed(DPMode::Zoom) || Armed(DPMode::AddBar)) {
    pressX = lastX = static_cast<float>(x);
    pressY = lastY = static_cast<float>(y);
    pic_.SetDrawWidth(1);
    // Inverting lines can be taken off by drawing them again, which the rubber box needs while the
    // mouse moves.
    pic_.SetDrawMode(DrawMode::NotXor);
    pic_.SetForeColor(kBlack);
    if (Armed(DPMode::AddBar)) edit(DPMode::AddBar);
  } else if (Armed(DPMode::AddXpt)) {
    edit(DPMode::AddXpt);
  } else if (Armed(DPMode::AddWt)) {
    edit(DPMode::AddWt);
  } else if (Armed(DPMode::MoveMap)) {
    pressX = lastX = static_cast<float>(x);
    pressY = lastY = static_cast<float>(y);
  } else {
    for (DPMode m : {DPMode::DelXpt, DPMode::MoveSec, DPMode::ChgFac, DPMode::ChgSec, DPMode::MoveFac, DPMode::NewFac})
      if (Armed(m)) {
        edit(m);
        break;
      }
  }
}

void PathWindow::Move(double x, double y, bool leftOnly) {
  if (!leftOnly) return;
  if (Armed(DPMode::Zoom)) {
    // Erases the box at the last corner before the corner changes; at the first move that is the
    // empty box at the press point.
    RubberBox(lastX, lastY);
    // Drawn from the stored corner, so that erasing it later covers the same pixels.
    lastX = static_cast<float>(x);
    lastY = static_cast<float>(y);
    RubberBox(lastX, lastY);
  } else if (Armed(DPMode::AddBar) || Armed(DPMode::MoveSec) || Armed(DPMode::MoveFac)) {
    for (DPMode m : {DPMode::AddBar, DPMode::MoveSec, DPMode::MoveFac})
      if (Armed(m)) {
        if (edits_) edits_->Handle(m, MouseStage::Move, x, y);
        break;
      }
  } else if (Armed(DPMode::MoveMap)) {
    // Only a small model follows the pointer; the pressed point stays under it.
    if (SectorsInUse(s_.model) < 50) {
      // Pressed at 10 with the pointer now at 12, the view shifts by -2 and the pointer reads 10
      // again. That is why pressX and pressY are not updated between moves.
      ShiftMapView(maps_.View, pressX - x, pressY - y);
      ApplyView();
    }
  }
}

void PathWindow::RubberBox(double x, double y) { DrawRubberBox(pic_, pressX, pressY, x, y); }

void PathWindow::Release(double x, double y, bool left) {
  if (!left) return;
  if (Armed(DPMode::AddBar)) {
    if (edits_) edits_->Handle(DPMode::AddBar, MouseStage::Release, x, y);
  } else if (Armed(DPMode::MoveMap)) {
    PanRelease(x, y);
  } else if (Armed(DPMode::Zoom)) {
    ZoomRelease(x, y);
  } else {
    for (DPMode m : {DPMode::MoveSec, DPMode::MoveFac})
      if (Armed(m)) {
        if (edits_) edits_->Handle(m, MouseStage::Release, x, y);
        break;
      }
  }
}

void PathWindow::ZoomRelease(double x, double y) {
  // Takes the last box off while the picture is still in NotXor; after the switch to Copy this
  // would draw a lasting one.
  RubberBox(lastX, lastY);
  pic_.SetDrawMode(DrawMode::Copy);
  // Zoom is disarmed before the rectangle is judged, so a drag that is refused needs the button
  // again.
  SetArmed(DPMode::Zoom, false);
  // The click that ends this drag would otherwise give a number to the nearest facility.
  if (Armed(DPMode::ReNum)) RenumClickSkip = true;
  if (!FinishZoomRelease(s_.model, maps_, ui_, pic_, pressX, pressY, x, y)) return;
  // Like every redraw, the zoom's wipes the path on show.
  DisplayModel();
  LabelsAgain();
  RenumMarksAgain();
}

// Shifts by what is left between the pressed point and the pointer: the whole drag for a larger
// model, and just the part since the last move for a small one that already followed the pointer.
void PathWindow::PanRelease(double x, double y) {
  ShiftMapView(maps_.View, pressX - x, pressY - y);
  ApplyView();
  DisplayModel();
  LabelsAgain();
  if (Armed(DPMode::ReNum)) {
    RenumClickSkip = true;
    RenumMarksAgain();
  }
}

// Swallows the one click that belongs to a zoom or pan made during renumbering, then lets the next
// ones through to the edit handler.
void PathWindow::Click(double x, double y) {
  if (RenumClickSkip) {
    RenumClickSkip = false;
    return;
  }
  if (Armed(DPMode::ReNum) && edits_) edits_->Handle(DPMode::ReNum, MouseStage::Click, x, y);
}

}  // namespace tavri
