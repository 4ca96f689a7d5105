/*
 * Shows two chosen facilities on a map with the sectors around them, marking those where both
 * reach the share cutoff. Box entries, redraw commands and a finished zoom rectangle lead to
 * DrawMktShare, which needs current figures first, then a view, and only then measures text and
 * paints. The boxes gather a pair in facPending, and crossFac1 and crossFac2 hold it once it is
 * drawn, for later redraws. ZoomMode and pairViewFitted_ together decide whether a redraw fits the
 * shared view anew or keeps it.
 */
#include "maps/crossover_window.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/drawn_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kSisterBlue{0, 0, 220};
constexpr Rgb kFacilityGrey{200, 200, 200};
constexpr Rgb kSectorGrey{150, 150, 150};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{0, 0, 255};

void PrintAt(MapPicture& pic, double x, double y, const std::string& text, Rgb colour) {
  pic.SetForeColor(colour);
  pic.CurrentX = x;
  pic.CurrentY = y;
  pic.Print(text);
}

bool IsFacility(const Model& m, int f) { return f >= 1 && static_cast<size_t>(f) <= FacilitiesInUse(m); }

// A facility's market share of a sector as the last market calculation left it; 0 outside the
// matrix.
float Share(const CalcState& c, size_t f, size_t s) {
  return f <= c.ShareMatrix.rows() && s <= c.ShareMatrix.cols() ? c.ShareMatrix.unchecked(f, s) : 0.0f;
}

int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

}  // namespace

// The map's side is 0.66 W unless its top would then rise above g, which is 315 + 420 + 100 = 835.
// For W 15000 and H 11000 the side would be 9900 and the top 700, so the top becomes 835 and the
// side 11000 - 1235 = 9765.
std::vector<std::pair<std::string, ControlPlace>> DCOLayout(int W, int H) {
  std::vector<std::pair<std::string, ControlPlace>> out;
  const int g = kTxtFacPlace0.Top + kTxtFacPlace0.Height + 100;
  double height1 = 0.66 * W;
  double top1 = H - (height1 + 400);
  if (g > top1) {
    top1 = g;
    height1 = H - (g + 400);
  }
  const ControlPlace p1{0, Round(top1), Round(height1), Round(height1)};
  // Half the map's side: in that example 4882.5 rounds to the even 4882, and the overview's top is
  // 11000 - 5282 = 5718.
  const int side2 = Round(0.5 * p1.Width);
  const ControlPlace p2{p1.Width, H - (side2 + 400), side2, side2};
  out.emplace_back("Picture1", p1);
  out.emplace_back("Picture2", p2);
  const int o = W - p1.Width;
  const double t = (p2.Top - p1.Top) / 14.0;
  int left = p1.Width + 10;
  int width = o - 15;
  // Half of the width beyond 2295 goes left of the labels, a quarter widens them and a quarter
  // stays free on the right. A column of 5235 gives u = 1470 and labels 735 + 2295 = 3030 wide.
  if (o > 2295) {
    const int u = Round((o - 2295) / 2.0);
    left = p1.Width + u;
    width = Round(u / 2.0 + 2295);
  }
  for (int i = 0; i < 14; ++i)
    out.emplace_back("Label1_" + std::to_string(i), ControlPlace{left, Round(p1.Top + i * t), width, Round(t)});
  return out;
}

// Both positions index the records unchecked, so the caller must test them first, as DrawMktShare
// does with IsFacility. A share outside the matrix reads as 0, which still meets a cutoff of 0.
ModelBounds PairBounds(const Session& s, int fac1, int fac2, float cutoff) {
  const Model& m = s.model;
  const FacilityRec& a = m.Facilities[static_cast<size_t>(fac1)];
  const FacilityRec& b = m.Facilities[static_cast<size_t>(fac2)];
  ModelBounds box{a.X, a.X, a.Y, a.Y};
  box.Widen(b.X, b.Y);
  const auto f1 = static_cast<size_t>(fac1);
  const auto f2 = static_cast<size_t>(fac2);
  for (size_t i = 1; i <= SectorsInUse(m); ++i)
    if (Share(s.calc, f1, i) >= cutoff && Share(s.calc, f2, i) >= cutoff) box.Widen(m.Sectors[i].X, m.Sectors[i].Y);
  return box;
}

int CrossoverGridLines(float mapWidth, bool kilometres) {
  const double across = kilometres ? 1.6 * mapWidth : mapWidth;
  if (!std::isfinite(across)) return 0;
  // A kilometre model 12.4 wide gives 19.84 and so 20 lines. A width that rounds to 0 gives none,
  // and DrawMktShare then skips the grid together with its division by the width.
  const double n = RoundHalfEven(across);
  return n >= 1 && n <= 32767 ? static_cast<int>(n) : 0;
}

std::array<std::string, 7> CrossoverLabels(const Session& s, int facility) {
  const Model& m = s.model;
  const auto f = static_cast<size_t>(facility);
  const FacilityRec& r = m.Facilities[f];
  const bool two = s.sys.SysHeader.VocabularySet == 2;
  const float volume = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0f;
  const float size = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
  return {"Facility " + MapKeyText(r.MapKey),
          CutAtNul(r.Name.str()),
          f <= m.CrossStreet.size() ? CutAtNul(m.CrossStreet[f].str()) : std::string(),
          (two ? "Norm       " : "Curve      ") + FormatPicture(r.Curve, "###0.0"),
          (two ? "Flavor     " : "Image      ") + FormatPicture(r.Image, "###0.0"),
          "T A Vol    " + FormatPicture(volume, "#,###,##0"),
          "Size       " + FormatPicture(size, "#,###,##0")};
}

CrossoverWindow::CrossoverWindow(Session& s, MapState& maps, Ui& ui, MapPicture& map, MapPicture& overview)
    : s_(s), maps_(maps), ui_(ui), pic_(map), pic2_(overview) {}

bool CrossoverWindow::ZoomArmed() const { return maps_.ZoomMode; }

// ---- Opening and activation

bool CrossoverWindow::BeginShow() {
  OverviewRect = {};
  maps_.ZoomMode = false;
  pairViewFitted_ = false;
  const ModelHeader& h = s_.model.Header;
  if (h.FacilityCount < 1 || h.SectorCount < 1) {
    ui_.MsgBox(kNoCrossoverModelMessage);
    return false;
  }
  return true;
}

bool CrossoverWindow::OpenViews() {
  const Model& m = s_.model;
  pic_.Cls();
  pic2_.Cls();
  const ModelBounds b = GetModelBounds(m);
  maps_.DataBounds = b;
  Notices notices;
  const std::optional<MapBox> box = SquareBox(m, b, 1.05, notices);
  ShowNotices(ui_, notices);
  if (!box) {
    ui_.MsgBox(kCrossoverNoLocationOpen);
    return false;
  }
  maps_.MapWidth = box->Across;
  maps_.View.Top = box->Top;
  maps_.View.Bottom = box->Bottom;
  maps_.View.Right = box->Right;
  maps_.View.Left = box->Left;
  pic2_.Scale(box->Left, box->Top, box->Right, box->Bottom);
  if (pathLegsCleared_) pathLegsCleared_();
  DrawOverviewMap(m, pic2_, kBlack, maps_.Flags.ShowSisterBarKeys);
  controls.focus = "txtFac_0";
  return true;
}

void CrossoverWindow::Activate() {
  crossFac1 = 0;
  crossFac2 = 0;
  controls.txtFac = {};
  facText = {};
  // The cutoff, the box and cutText are set together, so leaving the box unchanged compares equal
  // in CutLostFocus and clears nothing.
  controls.txtMScut = GeneralNumber(s_.sys.SysSettings.MarketShareCutoff);
  cutText = controls.txtMScut;
  ShareCutoff = s_.sys.SysSettings.MarketShareCutoff;
}

void CrossoverWindow::ModelChangedInPlace(const std::vector<int16_t>& facilitiesNow) {
  const int16_t fac1 = RecordNow(facilitiesNow, crossFac1);
  const int16_t fac2 = RecordNow(facilitiesNow, crossFac2);
  for (size_t i = 0; i < 2; ++i) {
    facPending[i] = RecordNow(facilitiesNow, facPending[i]);
    facValid[i] = facValid[i] && facPending[i] != 0;
  }
  // OpenViews clears the overview, so the remembered outline no longer stands on it; if it were
  // kept, the next XOR move would paint it instead of erasing it.
  OverviewRect = {};
  // OpenViews sends the focus to the first box and DrawMktShare empties both boxes. The user may
  // be typing when the model changes, so the focus and the texts are saved and put back.
  const std::string focus = controls.focus;
  const bool opened = OpenViews();
  controls.focus = focus;
  crossFac1 = 0;
  crossFac2 = 0;
  controls.Label1 = {};
  if (!opened || fac1 == 0 || fac2 == 0) return;
  // The pair's view fitted again: the shares that choose the sectors in it may have changed.
  const bool zoom = maps_.ZoomMode;
  // Disarmed for this one draw, because DrawMktShare keeps a fitted view while the zoom is armed.
  maps_.ZoomMode = false;
  const std::array<std::string, 2> typed = controls.txtFac;
  if (DrawMktShare(fac1, fac2)) {
    crossFac1 = fac1;
    crossFac2 = fac2;
  }
  controls.txtFac = typed;
  maps_.ZoomMode = zoom;
}

void CrossoverWindow::Unload() {
  controls = DCOControls{};
  facValid = {};
  facPending = {};
  crossFac1 = 0;
  crossFac2 = 0;
  facText = {};
  cutText.clear();
  ShareCutoff = 0;
  OverviewRect = {};
  pressed_ = false;
  pairViewFitted_ = false;
  pic_.Cls();
  pic2_.Cls();
}

// ---- The boxes

bool CrossoverWindow::FacLostFocus(int index) {
  const auto i = static_cast<size_t>(index & 1);
  const std::string text = controls.txtFac[i];
  if (text.empty() || text == facText[i]) return true;
  if (!IsNumber(text)) {
    ui_.MsgBox(text + kNotValidFacility);
    controls.txtFac[i].clear();
    return false;
  }
  const NumResult<int32_t> key = ParseMapKey(text);
  const Model& m = s_.model;
  facValid[i] = false;
  // The first record with the key wins, and its position is kept, not the key, until the other box
  // is filled.
  if (key.ok())
    for (size_t f = 1; f <= FacilitiesInUse(m); ++f)
      if (m.Facilities[f].MapKey == key.value) {
        facPending[i] = static_cast<int16_t>(f);
        facValid[i] = true;
        break;
      }
  if (!facValid[i]) {
    ui_.MsgBox(text + kNotValidFacility);
    controls.txtFac[i].clear();
    return false;
  }
  // The other box must hold text as well as have its flag set: CutLostFocus and Activate empty the
  // boxes but leave facValid alone, so a leftover flag must not complete a pair.
  if (controls.txtFac[1 - i].empty() || !facValid[0] || !facValid[1]) return true;
  // The flags drop after every attempt, so the next pair needs two fresh entries. False means the
  // figures were stopped and DrawMktShare has already forgotten the pair; true also covers a view
  // that could not be fitted, and the pair is then recorded all the same.
  const bool drawn = DrawMktShare(facPending[0], facPending[1]);
  facValid = {};
  if (!drawn) return true;
  crossFac1 = facPending[0];
  crossFac2 = facPending[1];
  return true;
}

bool CrossoverWindow::CutLostFocus() {
  const std::string text = controls.txtMScut;
  if (text == cutText) return true;
  const NumResult<float> v = IsNumber(text) ? ParseFloat32(text) : NumResult<float>{0, NumError::NotNumber};
  if (!v.ok()) {
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    ui_.MsgBox(blank ? std::string(kBlankShareCutoff) : text + kNotValidShareCutoff);
    controls.txtMScut = cutText;
    return false;
  }
  // The negated range also refuses NaN, which fails both comparisons. The limits themselves pass:
  // 0 and 99.9 are taken, 99.95 is not.
  if (!(v.value >= 0.0f && v.value <= 99.9f)) {
    ui_.MsgBox(text + kShareCutoffRange);
    controls.txtMScut = cutText;
    return false;
  }
  // Nothing is changed until both tests have passed. The old pair was fitted and coloured by the
  // old cutoff, so it is forgotten and has to be entered again.
  ShareCutoff = v.value;
  controls.txtFac = {};
  crossFac1 = 0;
  crossFac2 = 0;
  ClearMap();
  cutText = text;
  controls.focus = "txtFac_0";
  return true;
}

// ---- The drawing

void CrossoverWindow::ApplyView() {
  const MapView& v = maps_.View;
  pic_.Scale(v.Left, v.Top, v.Right, v.Bottom);
}

void CrossoverWindow::ClearMap() { pic_.Cls(); }

void CrossoverWindow::ClearPair() {
  ClearMap();
  controls.Label1 = {};
  crossFac1 = 0;
  crossFac2 = 0;
}

bool CrossoverWindow::FitPairView(int fac1, int fac2) {
  const Model& m = s_.model;
  const ModelBounds b = PairBounds(s_, fac1, fac2, ShareCutoff);
  maps_.DataBounds = b;
  // A box without width or height cannot be scaled. It arises, for example, when both facilities
  // have X = 5 and no sector that reaches the cutoff lies off that line.
  if (b.MaxX == b.MinX || b.MaxY == b.MinY) {
    ui_.MsgBox(kNoSectorsForShare);
    return false;
  }
  if (!SquareView(m, b, 1.15, maps_, ui_)) {
    ui_.MsgBox(kCrossoverNoLocation);
    return false;
  }
  pairViewFitted_ = true;
  return true;
}

bool CrossoverWindow::DrawMktShare(int fac1, int fac2) {
  const Model& m = s_.model;
  pic_.Cls();
  // This comes before any share is read, because both the fitted box and the sector colours depend
  // on the share matrix.
  if (s_.mainEdit.CurrentFigures() == FiguresNow::Stopped) {
    // No pair is shown from figures that no longer belong to its records.
    crossFac1 = 0;
    crossFac2 = 0;
    controls.Label1 = {};
    return false;
  }
  if (!IsFacility(m, fac1) || !IsFacility(m, fac2)) return true;
  // An armed zoom keeps a view already fitted, so redraws stay on the zoomed part; otherwise each
  // draw fits the pair again. After a failed fit the map stays blank and the result is still true.
  if ((!maps_.ZoomMode || !pairViewFitted_) && !FitPairView(fac1, fac2)) return true;
  // The scale must be set before the text is measured: r and th serve as map distances, so markers
  // keep their size on the picture at any zoom.
  ApplyView();
  MoveOverviewOutline(pic2_, OverviewRect, maps_.View);

  const MapView& v = maps_.View;
  const double r = std::fabs(0.4 * pic_.TextHeight("8"));
  const double th = pic_.TextHeight("123");
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetDrawWidth(1);
  pic_.SetDrawStyle(PenStyle::Dot);
  const bool km = m.Header.DistanceUnit == kDistanceKilometres;
  const int lines = CrossoverGridLines(maps_.MapWidth, km);
  if (lines > 0) {
    // The spacing uses the unrounded width, which keeps the lines one whole unit apart: 12.4 miles
    // draws 12 lines and leaves 0.4 after the last.
    const double across = km ? 1.6 * maps_.MapWidth : maps_.MapWidth;
    const double dy = (static_cast<double>(v.Top) - v.Bottom) / across;
    const double dx = (static_cast<double>(v.Right) - v.Left) / across;
    for (int i = 1; i <= lines; ++i) {
      pic_.Line(v.Right, v.Top - i * dy, v.Left, v.Top - i * dy, kBlack);
      pic_.Line(v.Left + i * dx, v.Bottom, v.Left + i * dx, v.Top, kBlack);
    }
  }
  pic_.SetDrawStyle(PenStyle::Solid);
  pic_.SetFillStyle(FillStyle::Solid);

  pic_.SetFillColor(kBlack);
  for (size_t i = 1; i <= BarriersInUse(m); ++i) {
    const BarrierRec& b = m.Barriers[i];
    pic_.Line(b.X1, b.Y1, b.X2, b.Y2, kBlack);
    PrintAt(pic_, (b.X1 + b.X2) / 2.0, (b.Y1 + b.Y2) / 2.0, MapKeyText(b.BarrierKey), kBlack);
    for (int c = 1; c <= std::clamp<int>(b.CrossCount, 0, 10); ++c) {
      const double x = b.CrossX[static_cast<size_t>(c)];
      const double y = b.CrossY[static_cast<size_t>(c)];
      pic_.Line(x - r, y - r, x + r, y + r, kMagenta);
      pic_.Line(x - r, y + r, x + r, y - r, kMagenta);
    }
  }
  if (SisterPairsInUse(m) > 0 && maps_.Flags.SisBarsOn) {
    pic_.SetDrawStyle(PenStyle::Dot);
    for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
      const BarrierRec& b = m.SisterBarriers[i];
      pic_.Line(b.X1, b.Y1, b.X2, b.Y2, kSisterBlue);
      if (maps_.Flags.ShowSisterBarKeys)
        PrintAt(pic_, (b.X1 + b.X2) / 2.0, (b.Y1 + b.Y2) / 2.0, MapKeyText(b.BarrierKey), kSisterBlue);
    }
    pic_.SetDrawStyle(PenStyle::Solid);
  }

  auto facility = [&](size_t f, Rgb colour) {
    const FacilityRec& r0 = m.Facilities[f];
    pic_.FilledBox(r0.X - r, r0.Y - r, r0.X + r, r0.Y + r, colour);
    PrintAt(pic_, r0.X + 2.2 * r, r0.Y + r, MapKeyText(r0.MapKey), colour);
  };
  // All facilities are laid down in grey first; the pair is painted over them after the sectors,
  // so that it ends on top.
  for (size_t f = 1; f <= FacilitiesInUse(m); ++f) facility(f, kFacilityGrey);

  // Only what lies on the picture is drawn: the rest would be cut away whole.
  const double margin = 2 * r + std::fabs(pic_.TextWidth("00000.00"));
  // Taking min and max makes the test work whichever way the axes run. The margin lets in a sector
  // just outside the view whose disc or text still reaches into it.
  const double minX = std::min(v.Left, v.Right) - margin, maxX = std::max(v.Left, v.Right) + margin;
  const double minY = std::min(v.Top, v.Bottom) - margin, maxY = std::max(v.Top, v.Bottom) + margin;
  const auto f1 = static_cast<size_t>(fac1);
  const auto f2 = static_cast<size_t>(fac2);
  pic_.SetFillStyle(FillStyle::Solid);
  for (size_t i = 1; i <= SectorsInUse(m); ++i) {
    const SectorRec& sec = m.Sectors[i];
    if (!(sec.X >= minX && sec.X <= maxX && sec.Y >= minY && sec.Y <= maxY)) continue;
    const float s1 = Share(s_.calc, f1, i);
    const float s2 = Share(s_.calc, f2, i);
    const bool both = s1 >= ShareCutoff && s2 >= ShareCutoff;
    const Rgb disc = both ? kGreen : kSectorGrey;
    pic_.SetFillColor(disc);
    pic_.Circle(sec.X, sec.Y, r, disc);
    PrintAt(pic_, sec.X + 1.2 * r, sec.Y - th / 2, MapKeyText(sec.MapKey), disc);
    // The upper figure is the first facility's share and the lower the second's, in the black and
    // blue those facilities are drawn in.
    PrintAt(pic_, sec.X, sec.Y + 0.4 * th, FormatPicture(s1, "#0.0"), both ? kBlack : kSectorGrey);
    PrintAt(pic_, sec.X, sec.Y + 1.4 * th, FormatPicture(s2, "#0.0"), both ? kBlue : kSectorGrey);
  }

  pic_.SetDrawMode(DrawMode::Copy);
  facility(f1, kBlack);
  const auto first = CrossoverLabels(s_, fac1);
  std::copy(first.begin(), first.end(), controls.Label1.begin());
  facility(f2, kBlue);
  const auto second = CrossoverLabels(s_, fac2);
  std::copy(second.begin(), second.end(), controls.Label1.begin() + 7);
  controls.txtFac = {};
  return true;
}

// ---- Commands

void CrossoverWindow::cmdZoomClick() { maps_.ZoomMode = !maps_.ZoomMode; }

void CrossoverWindow::cmdFullScrnClick() {
  if (!HasPair()) {
    ClearMap();
    return;
  }
  // Disarming the zoom is what brings the whole pair back, since DrawMktShare then fits the view
  // again.
  maps_.ZoomMode = false;
  DrawMktShare(crossFac1, crossFac2);
}

void CrossoverWindow::cmdShowSisBarClick() {
  // The flag flips even without a pair, so the next drawing follows it.
  maps_.Flags.SisBarsOn = !maps_.Flags.SisBarsOn;
  if (!HasPair()) {
    ClearMap();
    return;
  }
  DrawMktShare(crossFac1, crossFac2);
}

void CrossoverWindow::RedrawForPrint() {
  if (HasPair()) DrawMktShare(crossFac1, crossFac2);
}

// ---- The zoom rectangle

void CrossoverWindow::Press(double x, double y, bool left) {
  if (!left || !maps_.ZoomMode) return;
  dragStartX = dragLastX = static_cast<float>(x);
  dragStartY = dragLastY = static_cast<float>(y);
  pressed_ = true;
  // In this mode a second drawing of the same outline restores what was under it, so Move and
  // Release can erase the box without redrawing the map.
  pic_.SetDrawMode(DrawMode::NotXor);
  pic_.SetForeColor(kBlack);
}

void CrossoverWindow::Move(double x, double y, bool left) {
  if (!left || !maps_.ZoomMode || !pressed_) return;
  const FillStyle kept = pic_.FillStyleNow();
  // A filled box would invert the map inside it as well, so only the outline is drawn; the old one
  // is repeated at its last corners to erase it before the new one appears.
  pic_.SetFillStyle(FillStyle::Transparent);
  DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
  DrawRubberBox(pic_, dragStartX, dragStartY, x, y);
  pic_.SetFillStyle(kept);
  dragLastX = static_cast<float>(x);
  dragLastY = static_cast<float>(y);
}

void CrossoverWindow::Release(double x, double y, bool left) {
  if (!left || !maps_.ZoomMode || !pressed_) return;
  pressed_ = false;
  // Without a pair the release is ignored; its last outline stays until the next drawing.
  if (!HasPair()) return;
  const FillStyle kept = pic_.FillStyleNow();
  pic_.SetFillStyle(FillStyle::Transparent);
  // One more pass erases the last outline, which has to happen before Copy mode returns.
  DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
  pic_.SetFillStyle(kept);
  pic_.SetDrawMode(DrawMode::Copy);
  switch (FinishZoomRect(s_.model, maps_, dragStartX, dragStartY, x, y)) {
    case ZoomFinish::NoLocation: ui_.MsgBox(kZoomNoLocation); return;
    case ZoomFinish::TooSmall: ui_.MsgBox(kZoomTooSmall); return;
    case ZoomFinish::Zoomed: break;
  }
  // The zoom stays armed, so the pair is drawn in the new view and a further rectangle zooms again.
  pairViewFitted_ = true;
  DrawMktShare(crossFac1, crossFac2);
}

}  // namespace tavri
