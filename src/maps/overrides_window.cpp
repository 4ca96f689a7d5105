/*
 * Shows, for one facility chosen from a list, the curve, image and radius overrides of its sectors
 * as figures on the map. Activate builds the list of facilities that have overrides; a choice
 * draws the base map, gathers that facility's rows into three columns indexed by sector, and then
 * draws the figures on top. Those columns, ovrFac and the controls are the state the window shares
 * with its drawing class. Zoom and move are exclusive modes that give the mouse handlers their
 * meaning, and the zoom flag lives in the map state rather than in the window. Whatever redraws
 * the base map has to run the tail drawing afterwards, or the figures are missing.
 */
#include "maps/overrides_window.h"

#include <algorithm>
#include <unordered_map>

#include "base/number_format.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/display_model.h"
#include "maps/display_openings.h"
#include "maps/drawn_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

// Indexes the sectors by key once and then runs over each override table, so the rows may be in
// any order. The three columns are replaced by new ones as long as the sector count, whatever they
// held before.
void FindFacilityOverrides(const Model& m, int32_t facKey, Vec1<float>& curve, Vec1<float>& image,
                           Vec1<float>& radius) {
  const size_t n = SectorsInUse(m);
  std::unordered_map<int32_t, size_t> sectorOf;
  sectorOf.reserve(n);
  // try_emplace leaves an existing entry alone, so of two sectors with the same key the first gets
  // the override.
  for (size_t i = 1; i <= n; ++i) sectorOf.try_emplace(m.Sectors.unchecked(i).MapKey, i);
  std::vector<char> taken(n + 1);
  auto gather = [&](const Vec1<OverrideRec>& rows, int16_t count, Vec1<float>& values) {
    values = Vec1<float>(n);
    // The marks are cleared for each table, because a sector may have a curve, an image and a
    // radius override at once.
    std::fill(taken.begin(), taken.end(), 0);
    // The header's count is held between zero and the rows really stored before it bounds the
    // unchecked reads.
    const size_t used = std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), rows.size());
    for (size_t r = 1; r <= used; ++r) {
      const OverrideRec& row = rows.unchecked(r);
      if (row.FacilityKey != facKey) continue;
      const auto it = sectorOf.find(row.SectorKey);
      // The first row for a facility and sector wins; later duplicates and rows for unknown
      // sectors are passed over.
      if (it == sectorOf.end() || taken[it->second]) continue;
      taken[it->second] = 1;
      values[it->second] = row.Value;
    }
  };
  const ModelHeader& h = m.Header;
  gather(m.CurveOverrides, h.CurveOverrideCount, curve);
  gather(m.ImageOverrides, h.ImageOverrideCount, image);
  gather(m.RadiusOverrides, h.RadiusOverrideCount, radius);
}

// Gives each facility the kinds of override it has, joined bit by bit, so one with curve and
// radius rows carries both bits. Facilities sharing a key are marked on the first one only, and a
// row whose facility key is unknown marks none.
Vec1<int16_t> OverrideKinds(const Model& m) {
  const size_t n = FacilitiesInUse(m);
  Vec1<int16_t> kinds(n);
  std::unordered_map<int32_t, size_t> first;
  first.reserve(n);
  for (size_t i = 1; i <= n; ++i) first.try_emplace(m.Facilities[i].MapKey, i);
  auto mark = [&](const Vec1<OverrideRec>& rows, int16_t count, int16_t kind) {
    const size_t used = std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), rows.size());
    for (size_t r = 1; r <= used; ++r) {
      const auto it = first.find(rows[r].FacilityKey);
      if (it != first.end()) kinds[it->second] = static_cast<int16_t>(kinds[it->second] | kind);
    }
  };
  const ModelHeader& h = m.Header;
  mark(m.CurveOverrides, h.CurveOverrideCount, kCurveOverrideKind);
  mark(m.ImageOverrides, h.ImageOverrideCount, kImageOverrideKind);
  mark(m.RadiusOverrides, h.RadiusOverrideCount, kRadiusOverrideKind);
  return kinds;
}

std::vector<std::pair<std::string, ControlPlace>> OverridesLayout(int W, int H, const OverridesDesignSizes& d) {
  std::vector<std::pair<std::string, ControlPlace>> out;
  // Returns a copy of the place, since a later emplace_back may move the vector's storage and
  // would leave a reference dangling.
  auto put = [&](std::string name, int left, int top, int width, int height) {
    out.emplace_back(std::move(name), ControlPlace{left, top, width, height});
    return out.back().second;
  };
  auto below = [](const ControlPlace& r, int gap) { return r.Top + r.Height + gap; };
  const int bw = d.cmdZoomWidth;
  const int bh = d.buttonHeight;
  // The width left for the picture beside three buttons and the margins. With W 15000 and buttons
  // 1200 wide this is 10250. At H 11000 the side is 10100 and the top stays 200; at H 12000 the
  // side would be 11100, so it becomes 10250 and the top 1050. In both cases the bottom lies 700
  // above H.
  const int n = W - (3 * bw + 800 + 350);
  int side = H - 900;
  int top = 200;
  if (n < side) {
    side = n;
    top = H - (side + 700);
  }
  const ControlPlace pic = put("Picture1", 800, top, side, side);
  const ControlPlace lblfacil = put("lblfacil", pic.Width + 1000, 200, 800, 350);
  put("cmbFac", lblfacil.Left + lblfacil.Width + 200, lblfacil.Top, 750, d.cmbFacHeight);
  const ControlPlace moveMap = put("cmdMoveMap", lblfacil.Left, H - 1000, bw, bh);
  const ControlPlace sisBar = put("cmdShowSisBar", lblfacil.Left + moveMap.Width + 100, H - 1000, bw, bh);
  put("cmdExit", sisBar.Left + sisBar.Width + 100, H - 1000, bw, bh);
  // The two button rows are placed from the bottom up: this row takes its top from the one below
  // it, so that one must be placed first.
  const ControlPlace zoom = put("cmdZoom", lblfacil.Left, sisBar.Top - (moveMap.Height + 25), bw, bh);
  const ControlPlace full = put("cmdFullView", sisBar.Left, zoom.Top, bw, bh);
  put("cmdPrint", full.Left + full.Width + 100, zoom.Top, bw, bh);
  // Each caption hangs 200 below the previous one, starting from lblfacil, which makes the first
  // top 200 + 350 + 200 = 750. Its value label, numbered three higher, stands to its right on the
  // same line.
  ControlPlace row = lblfacil;
  for (int i = 0; i < 3; ++i) {
    row = put("Label1_" + std::to_string(i), lblfacil.Left + 200, below(row, 200), d.legendWidth, d.legendHeight);
    put("Label1_" + std::to_string(i + 3), row.Left + row.Width + 200, row.Top, d.valueWidth, d.legendHeight);
  }
  return out;
}

// ---- OverridesWindow

OverridesWindow::OverridesWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host)
    : MapWindowBase(s, maps, ui, pic, host, MapWindow::Overrides) {}

bool OverridesWindow::ZoomArmed() const { return maps_.ZoomMode; }

// A window that was only hidden keeps its modes and choices, as Exit clears the loaded mark only
// when it unloads.
void OverridesWindow::LoadIfUnloaded() {
  if (!loaded_) Load();
}

void OverridesWindow::Load() {
  loaded_ = true;
  maps_.ZoomMode = false;
  MoveMapMode_ = false;
}

// Sizes the override columns to the sectors as they are now and rebuilds the list. ovrFac is left
// as it was, so a caller that wants no facility chosen has to clear it.
void OverridesWindow::Activate() {
  const Model& m = s_.model;
  const size_t sectors = SectorsInUse(m);
  curveOvr = Vec1<float>(sectors);
  imageOvr = Vec1<float>(sectors);
  radiusOvr = Vec1<float>(sectors);
  // Marked by key lookup, so that models whose override rows or facilities are out of key order
  // list every facility with overrides.
  ovrKinds = OverrideKinds(m);
  // One slot for each facility is enough for any list. The list position leads to the record
  // number: if only facilities 2 and 5 have overrides, slots 0 and 1 hold 2 and 5, and the slots
  // left over stay 0, which cmbFacClick refuses.
  cmbFacIdx.assign(ovrKinds.size(), 0);
  controls.cmbFac.clear();
  for (size_t j = 1; j <= ovrKinds.size(); ++j) {
    if (ovrKinds[j] <= 0) continue;
    cmbFacIdx[controls.cmbFac.size()] = static_cast<int16_t>(j);
    controls.cmbFac.push_back(MapKeyText(m.Facilities[j].MapKey));
  }
  controls.cmbFacIndex = -1;
  controls.focus = "cmbFac";
  const auto& legend = s_.sys.SysHeader.VocabularySet == 2 ? kOverrideLegendSet2 : kOverrideLegend;
  for (size_t i = 0; i < legend.size(); ++i) controls.Label1[i] = legend[i];
}

void OverridesWindow::Open() {
  PrepareOverDisplay(s_.model, maps_);
  // Press switches the picture to NotXor for the zoom box, and the map has to be drawn in plain
  // copy mode.
  pic_.SetDrawMode(DrawMode::Copy);
}

void OverridesWindow::Exit(bool unload) {
  maps_.StopDrawing = true;
  maps_.ZoomMode = false;
  MoveMapMode_ = false;
  controls.pointer = PathPointer::Arrow;
  // Without unloading, the list, the chosen facility and its overrides survive for the next
  // showing; only the modes and the pointer are reset.
  if (!unload) return;
  loaded_ = false;
  controls = OverridesControls{};
  ovrFac = 0;
  ovrKinds = {};
  cmbFacIdx.clear();
  curveOvr = imageOvr = radiusOvr = {};
}

// ---- Commands

void OverridesWindow::cmbFacClick(int position) {
  if (position < 0 || static_cast<size_t>(position) >= controls.cmbFac.size() ||
      static_cast<size_t>(position) >= cmbFacIdx.size())
    return;
  controls.cmbFacIndex = position;
  const int16_t fac = cmbFacIdx[static_cast<size_t>(position)];
  // The list holds record numbers from the last Activate, so the number is tested against the
  // facilities in use now.
  if (fac <= 0 || static_cast<size_t>(fac) > FacilitiesInUse(s_.model)) return;
  ovrFac = fac;
  // The base map comes first and the gathering before the tail, which draws from the columns
  // FindOverInfo fills.
  DisplayModel();
  FindOverInfo();
  RedrawTail();
}

// Keeps the chosen facility across a change of the model. Its new record number is worked out from
// the old ovrFac before anything is reset, and Activate then rebuilds the list in which it is
// looked up.
void OverridesWindow::ModelChangedInPlace(const std::vector<int16_t>& facilities) {
  const int16_t chosen = RecordNow(facilities, ovrFac);
  Activate();
  ovrFac = 0;
  for (size_t p = 0; chosen > 0 && p < controls.cmbFac.size() && p < cmbFacIdx.size(); ++p) {
    if (cmbFacIdx[p] != chosen) continue;
    // The click redraws the map and its figures itself, so returning here avoids drawing twice.
    cmbFacClick(static_cast<int>(p));
    return;
  }
  // Reached when the facility is gone or has no overrides left; with ovrFac at 0 the tail draws
  // nothing and the plain map remains.
  DisplayModel();
  RedrawTail();
}

void OverridesWindow::FindOverInfo() {
  if (ovrFac <= 0 || static_cast<size_t>(ovrFac) > FacilitiesInUse(s_.model)) return;
  FindFacilityOverrides(s_.model, s_.model.Facilities[static_cast<size_t>(ovrFac)].MapKey, curveOvr, imageOvr,
                        radiusOvr);
}

// A second click disarms the zoom. Arming it ends the move mode, and cmdMoveMapClick does the
// reverse, so a drag has only one meaning.
void OverridesWindow::cmdZoomClick() {
  if (maps_.ZoomMode) {
    maps_.ZoomMode = false;
    return;
  }
  maps_.ZoomMode = true;
  MoveMapMode_ = false;
  controls.pointer = PathPointer::Arrow;
}

void OverridesWindow::cmdFullViewClick() {
  maps_.ZoomMode = false;
  MoveMapMode_ = false;
  controls.pointer = PathPointer::Arrow;
  InitPicFull();
  RedrawTail();
}

void OverridesWindow::cmdMoveMapClick() {
  if (MoveMapMode_) {
    MoveMapMode_ = false;
    controls.pointer = PathPointer::Arrow;
    return;
  }
  MoveMapMode_ = true;
  controls.pointer = PathPointer::Pan;
  maps_.ZoomMode = false;
}

void OverridesWindow::cmdShowSisBarClick() {
  maps_.Flags.SisBarsOn = !maps_.Flags.SisBarsOn;
  DisplayModel();
  RedrawTail();
}

void OverridesWindow::BeforePrint() {
  maps_.ZoomMode = false;
  MoveMapMode_ = false;
  controls.pointer = PathPointer::Arrow;
}

void OverridesWindow::RedrawForPrint() {
  DisplayModel();
  RedrawTail();
}

// Called after a map redraw; without a chosen facility or a drawing object it does nothing.
void OverridesWindow::RedrawTail() {
  if (ovrFac > 0 && tails_) tails_->drawOverInfo();
}

// ---- Mouse

void OverridesWindow::Press(double x, double y, bool left) {
  dpsize = static_cast<float>(SymbolSize(pic_));
  if (!left) return;
  if (maps_.ZoomMode) {
    // Start and last point begin equal, so the first Move erases a box of no size before it draws
    // a real one.
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
    // In NotXor, drawing the same box twice restores the pixels beneath, so the box can follow the
    // mouse without a map redraw.
    pic_.SetDrawMode(DrawMode::NotXor);
    pic_.SetForeColor(kRgbBlack);
    pic_.SetDrawWidth(1);
  } else if (MoveMapMode_) {
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
  }
}

void OverridesWindow::Move(double x, double y, bool left) {
  if (!left) return;
  if (maps_.ZoomMode) {
    // Erases the box at its last corner; the last point may change only after this, or the old box
    // would stay on the map.
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    dragLastX = static_cast<float>(x);
    dragLastY = static_cast<float>(y);
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
  } else if (MoveMapMode_ && SectorsInUse(s_.model) < 50) {
    // The map follows the drag only with fewer than 50 sectors, as each step redraws it; a larger
    // model moves once, on release.
    PanTo(x, y);
  }
}

void OverridesWindow::Release(double x, double y, bool left) {
  if (!left) return;
  if (maps_.ZoomMode) {
    // The last box is erased while the mode is still NotXor; copy mode must be back before the map
    // is drawn again.
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    pic_.SetDrawMode(DrawMode::Copy);
    maps_.ZoomMode = false;
    // When the zoom is not carried out the picture is left as it stands, and the mode is already
    // off.
    if (!FinishZoomRelease(s_.model, maps_, ui_, pic_, dragStartX, dragStartY, x, y)) return;
    DisplayModel();
    RedrawTail();
  } else if (MoveMapMode_) {
    PanTo(x, y);
  }
}

void OverridesWindow::PanTo(double x, double y) {
  ShiftAndRedraw(dragStartX, dragStartY, x, y);
  RedrawTail();
}

// ---- drawOverInfo

void OverrideInfoDrawing::drawOverInfo() {
  const Model& m = s_.model;
  // A negative number is raised to 0 before the cast, which would otherwise turn it into a huge
  // index.
  const size_t fac = static_cast<size_t>(std::max<int16_t>(w_.ovrFac, 0));
  if (fac < 1 || fac > FacilitiesInUse(m)) return;
  const FacilityRec& f = m.Facilities[fac];
  const double d = SymbolSize(pic_);
  constexpr Rgb kRed{255, 0, 0};
  pic_.SetFillColor(kRed);
  pic_.SetForeColor(kRed);
  pic_.FilledBox(f.X - d, f.Y - d, f.X + d, f.Y + d, kRed);
  pic_.CurrentX = f.X + d;
  FacilityLabel(f, d, pic_);

  // A reference into the window's controls: the facility's own figures go beside the captions
  // while the map is drawn.
  std::array<std::string, 6>& legend = w_.controls.Label1;
  legend[3] = GeneralNumber(f.Curve);
  legend[4] = FormatPicture(f.Image, "0.#");
  legend[5] = GeneralNumber(f.Radius == 0 ? m.Header.DefaultRadius : f.Radius);

  const double h = pic_.TextHeight("123");
  const std::array<const Vec1<float>*, 3> kinds{&w_.curveOvr, &w_.imageOvr, &w_.radiusOvr};
  size_t n = SectorsInUse(m);
  // The columns keep the length they had when last filled, so the shortest of them and the sector
  // count bounds the loop.
  for (const Vec1<float>* k : kinds) n = std::min(n, k->size());
  for (size_t s = 1; s <= n; ++s) {
    const SectorRec& sec = m.Sectors[s];
    pic_.CurrentY = sec.Y;
    // The first figure printed starts half a text height below the sector's Y; each later one adds
    // a quarter to where CurrentY then stands. The divisor changes only after a figure is printed,
    // so a sector with only a radius override starts at the same height as one with a curve.
    double divisor = 2;
    for (size_t k = 0; k < kinds.size(); ++k) {
      const float v = (*kinds[k])[s];
      // Only values above zero are printed, so an override of zero looks the same as none.
      if (!(v > 0)) continue;
      pic_.SetForeColor(kOverrideLegendColours[k]);
      pic_.CurrentX = sec.X;
      pic_.CurrentY += h / divisor;
      pic_.Print(FormatPicture(v, "#0.#"));
      divisor = 4;
    }
  }
}

}  // namespace tavri
