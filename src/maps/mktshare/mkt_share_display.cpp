/*
 * Shows one facility's figures over the sectors, or one sector's over the facilities, on the main
 * picture, with an overview picture of the whole model. facsav and secsav hold the index shown,
 * and RedrawMktShr picks the view from them. A view checks that the figures are current, puts a
 * value per record in a scratch table, fits the scale, draws from back to front, then fills the
 * panel and the overview dots. The facility view also marks ShownSectors, from which
 * cmdCreateDistrictClick makes a sector group and a facility group.
 */
#include "maps/mktshare/mkt_share_display.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/group_creation.h"
#include "grids/main_grids.h"
#include "maps/display_model.h"
#include "maps/drawing_key.h"
#include "maps/drawn_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/overview_map.h"
#include "model/designations.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kRingGrey{100, 100, 100};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kSisterBlue{0, 0, 220};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBelowGrey{150, 150, 150};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

// Groups 1 to 74 may be taken by a new district; 75 never is.
constexpr size_t kLastDistrictGroup = 74;

// Leaves the fore colour changed and the pen at the left edge one line on, so each label has to
// give its own position.
void PrintAt(MapPicture& pic, double x, double y, const std::string& text, Rgb colour) {
  pic.SetForeColor(colour);
  pic.CurrentX = x;
  pic.CurrentY = y;
  pic.Print(text);
}

// Leaves the fill style Solid, which is why the ring code sets Transparent before it draws its
// circles.
void Dot(MapPicture& pic, double x, double y, double r, Rgb fill, Rgb outline) {
  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(fill);
  pic.Circle(x, y, r, outline);
}

void Square(MapPicture& pic, double x, double y, double h, Rgb colour) {
  pic.FilledBox(x - h, y - h, x + h, y + h, colour);
}

// Tests that the index belongs to a facility in use, not that the facility lies inside the visible
// map. Group members pass through it before they index the facility table.
bool InView(const Model& m, int facility) {
  return facility >= 1 && static_cast<size_t>(facility) <= FacilitiesInUse(m);
}

// A facility past the end of the flag table counts as open.
bool Closed(const Model& m, size_t f) { return f <= m.ClosedFlag.size() && m.ClosedFlag[f]; }

// The underlay and the overview dots both put this in their keys, so that a sector moved,
// renumbered or added does not bring back a layer drawn with the old places.
void AddSectorPoints(DrawingKey& k, const Model& m) {
  const size_t n = SectorsInUse(m);
  k.Add(n);
  for (size_t i = 1; i <= n; ++i) {
    const SectorRec& r = m.Sectors[i];
    k.Add(r.X);
    k.Add(r.Y);
    k.Add(r.MapKey);
  }
}

// Everything the sector view's underlay is drawn from: the view, the street layers (nothing
// when one would be read from its files), the barriers and bars, and every sector's place and key.
std::optional<uint64_t> UnderlayKey(const Session& s, const MapState& maps, double h, double th) {
  DrawingKey k;
  // The text keeps this key apart from that of another drawing made from the same values.
  k.Add(std::string("sector view underlay"));
  k.Add(h);
  k.Add(th);
  const MapView& v = maps.View;
  for (float f : {v.Top, v.Bottom, v.Right, v.Left, maps.MapWidth}) k.Add(f);
  const MapFlags& f = maps.Flags;
  for (bool b : {f.WithMap, f.SisBarsOn, f.ShowSisterBarKeys}) k.Add(b);
  if (f.WithMap && !AddStreets(k, s, maps)) return std::nullopt;
  const Model& m = s.model;
  k.Add(BarriersInUse(m));
  for (size_t i = 1; i <= BarriersInUse(m); ++i) AddBarrier(k, m.Barriers[i]);
  k.Add(SisterPairsInUse(m));
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) AddBarrier(k, m.SisterBarriers[i]);
  AddSectorPoints(k, m);
  return k.Value();
}

// The sector gives a pair of segment indexes, and the pair with the facility gives the weight. A
// sector without an entry, or an index outside the weight table, gives 0 and is coloured as that
// weight.
int LifestyleWeight(const Model& m, size_t sector, size_t facility) {
  const auto& idx = m.Lifestyle.SectorSegmentIndex;
  if (sector > idx.size()) return 0;
  const auto pair = idx[sector];
  const LifestyleWeightArray& w = m.LifestyleWeights;
  if (pair.first < 1 || static_cast<size_t>(pair.first) > w.firstCount() || pair.second < 1 ||
      static_cast<size_t>(pair.second) > w.secondCount() || facility > w.facilities())
    return 0;
  return w(static_cast<size_t>(pair.first), static_cast<size_t>(pair.second), facility);
}

}  // namespace

MktShrDisplay::MktShrDisplay(Session& s, MapState& maps, Ui& ui, MapPicture& main, MapPicture& overview, MapHost& host)
    : s_(s), maps_(maps), ui_(ui), pic_(main), pic2_(overview), host_(host) {}

// ---- Lifecycle

void MktShrDisplay::Load() {
  // Zoom mode is part of the shared map state, so one left on by another window has to be ended
  // here.
  maps_.ZoomMode = false;
  MoveMapMode = false;
  // "Regular" chosen is regular colouring: no lifestyle profile of an earlier model or loading.
  controls.optSC = 0;
  maps_.Flags.ThematicMode = false;
  Profile = {};
  maps_.Flags.LifestyleProfile = false;
  controls.pointer = PathPointer::Arrow;
}

void MktShrDisplay::Activate() {
  const Model& m = s_.model;
  // One element more than there are sectors, because entries are numbered from 1; 0 means not
  // marked.
  ShownSectors.assign(SectorsInUse(m) + 1, 0);
  facsav = 0;
  secsav = 0;
  EmptyFacSec();
  controls.txtMScut = GeneralNumber(s_.sys.SysSettings.MarketShareCutoff);
  // Kept as text, so that CutoffLostFocus can tell an untouched box by plain comparison, without
  // parsing it.
  prevCutoff = controls.txtMScut;
  DisplayCutoff = s_.sys.SysSettings.MarketShareCutoff;
  controls.facilityMode = true;
  controls.showClosedVisible = false;
  FacHasSurvey = false;
  FacSurveyIndex = 0;
  ValueMode = "MS";
  controls.valueOption = 0;
  hiSecGrp = 0;
  hiFacGrp = 0;
  HiSecMembers.clear();
  HiFacMembers.clear();
  secGrpDropped = 0;
  facGrpDropped = 0;
  FillGroupLists();
  controls.cmbSecGrpIndex = 0;
  controls.cmbFacGrpIndex = 0;
}

void MktShrDisplay::FillGroupLists() {
  auto fill = [](auto& defs, std::vector<std::string>& list) {
    // Position 0 holds "0", the choice of no group. Blank groups are left out, so a position is
    // not a group number: with groups 1 and 3 defined the list is "0", "1", "3".
    list.assign(1, "0");
    for (size_t i = 1; i <= kGroupDefCount; ++i) {
      const std::string def = Trim(CutAtNul(defs[i].str()));
      // The trimmed text goes back into the model, so a definition made of blanks becomes empty
      // there too.
      defs[i].set(def);
      if (!def.empty()) list.push_back(std::to_string(i));
    }
  };
  fill(s_.model.SectorGroupDefs, controls.cmbSecGrp);
  fill(s_.model.FacilityGroupDefs, controls.cmbFacGrp);
}

// Carries the window over to a model whose records have changed places. RecordNow turns an old
// index into the present one, and a result of 0 is treated as a record that is gone. The shown
// record, the highlighted members, the survey and the group choices are carried over first, since
// the redraw at the end reads them.
void MktShrDisplay::ModelChangedInPlace(const std::vector<int16_t>& facilitiesNow,
                                        const std::vector<int16_t>& sectorsNow) {
  const Model& m = s_.model;
  // Both texts are saved because a redraw empties the box and the remembered entry through
  // EmptyFacSec; an entry still being typed is put back at the end.
  const std::string typed = controls.txtFacSec;
  const std::string held = prevFacSec;
  const bool hadView = facsav != 0 || secsav != 0;
  ShownSectors.assign(SectorsInUse(m) + 1, 0);
  facsav = RecordNow(facilitiesNow, facsav);
  secsav = RecordNow(sectorsNow, secsav);
  // Members that are gone drop out, and the rest keep their order.
  auto follow = [](std::vector<int16_t>& members, const std::vector<int16_t>& now) {
    std::vector<int16_t> kept;
    for (int16_t r : members)
      if (const int16_t at = RecordNow(now, r); at != 0) kept.push_back(at);
    members = std::move(kept);
  };
  follow(HiFacMembers, facilitiesNow);
  follow(HiSecMembers, sectorsNow);
  FacHasSurvey = false;
  FacSurveyIndex = 0;
  // The survey is found by the facility's key, so its index is looked up afresh once the shown
  // record has its new place.
  if (facsav != 0) FindSurvey(facsav);
  // The group lists as the model now defines them, the chosen group kept where it still is.
  auto chosen = [](const std::vector<std::string>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : std::string("0");
  };
  // The choice is carried over by its text, because positions shift: "3" stands at 2 in "0", "1",
  // "3" but at 1 once group 1 is blank.
  const std::string secGroup = chosen(controls.cmbSecGrp, controls.cmbSecGrpIndex);
  const std::string facGroup = chosen(controls.cmbFacGrp, controls.cmbFacGrpIndex);
  FillGroupLists();
  auto indexOf = [](const std::vector<std::string>& list, const std::string& item) {
    const auto at = std::find(list.begin(), list.end(), item);
    return at == list.end() ? 0 : static_cast<int>(at - list.begin());
  };
  controls.cmbSecGrpIndex = indexOf(controls.cmbSecGrp, secGroup);
  controls.cmbFacGrpIndex = indexOf(controls.cmbFacGrp, facGroup);
  // Position 0 means that no group was chosen or that the chosen one is now blank; either way the
  // highlight goes, members included.
  if (controls.cmbSecGrpIndex == 0) {
    hiSecGrp = 0;
    HiSecMembers.clear();
  }
  if (controls.cmbFacGrpIndex == 0) {
    hiFacGrp = 0;
    HiFacMembers.clear();
  }
  // Both pictures drawn afresh: the overview's places may have moved, and the view shown is
  // drawn from the figures of the model as it now is.
  OverviewFrame = {};
  // OpenViews sets the focus to txtFacSec, so the control that had it gets it back.
  const std::string focus = controls.focus;
  const bool drawn = OpenViews();
  controls.focus = focus;
  if (drawn) RedrawMktShr();
  controls.txtFacSec = typed;
  // A record shown that is gone takes its entry with it: typed again, it is judged again.
  prevFacSec = hadView && facsav == 0 && secsav == 0 ? std::string() : held;
}

// Any answer but Stopped, a recalculation included, lets the caller draw. After Stopped the shown
// record and the marks are dropped as well as the picture, so a later RedrawMktShr has nothing
// stale to bring back.
bool MktShrDisplay::FiguresUpToDate() {
  if (s_.mainEdit.CurrentFigures() != FiguresNow::Stopped) return true;
  // Nothing drawn from figures that no longer belong to the records.
  facsav = 0;
  secsav = 0;
  ShownSectors.assign(SectorsInUse(s_.model) + 1, 0);
  ClearMap();
  return false;
}

bool MktShrDisplay::OpenViews() {
  pic_.Cls();
  pic2_.Cls();
  pic_.SetDrawMode(DrawMode::Xor);
  // Dot sizes and label offsets of the main picture are worked out from its text height, so the
  // font set here sizes them too.
  FontSpec bold = pic_.Font();
  bold.bold = true;
  pic_.SetFont(bold);
  ClearPanel();
  if (!WholeModelView()) return false;
  DrawOverview();
  controls.focus = "txtFacSec";
  return true;
}

bool MktShrDisplay::WholeModelView() {
  const Model& m = s_.model;
  const ModelBounds b = GetModelBounds(m);
  maps_.DataBounds = b;
  if (!SquareView(m, b, 1.05, maps_, ui_)) {
    ui_.MsgBox(kNoLocationOpenMessage);
    return false;
  }
  // Only the overview is scaled here. The main picture takes its scale from ApplyView once a
  // facility or sector has been fitted.
  const MapView& v = maps_.View;
  pic2_.Scale(v.Left, v.Top, v.Right, v.Bottom);
  return true;
}

void MktShrDisplay::DrawOverview() {
  s_.calc.PathPoints = RoutePath{};
  DrawOverviewMap(s_.model, pic2_, kMagenta, maps_.Flags.ShowSisterBarKeys);
}

void MktShrDisplay::Esc() {
  // Only raises a flag. StreetPhase looks at it after each layer and lowers it when it ends.
  if (maps_.DrawingStreets) maps_.StopDrawing = true;
}

void MktShrDisplay::Exit() {
  maps_.StopDrawing = true;
  maps_.ZoomMode = false;
  MoveMapMode = false;
  controls.pointer = PathPointer::Arrow;
}

// ---- Shared steps of the views

// The box emptied by the program: the entry held back from acting again goes with it.
void MktShrDisplay::EmptyFacSec() {
  controls.txtFacSec.clear();
  prevFacSec.clear();
}

void MktShrDisplay::ClearPanel() {
  for (std::string& l : controls.Label1) l.clear();
  controls.lblMileHead.clear();
}

// Wipes the screen but leaves facsav, secsav and ShownSectors, so RedrawMktShr can bring the same
// record back. createDistrictVisible is what tells that no facility view is on screen.
void MktShrDisplay::ClearMap() {
  pic_.Cls();
  ClearPanel();
  controls.mapCleared = true;
  // No facility view is on screen to make a district of.
  controls.createDistrictVisible = false;
}

void MktShrDisplay::ApplyView() {
  const MapView& v = maps_.View;
  pic_.Scale(v.Left, v.Top, v.Right, v.Bottom);
}

// Sets the shared view round the box and scales the main picture to it, or gives a message and
// returns false. The sector view refuses a box that is flat in either direction, the facility view
// only one that is a single point.
bool MktShrDisplay::FitView(ModelBounds b, bool sectorView) {
  const Model& m = s_.model;
  maps_.DataBounds = b;
  // A view that ends here leaves a white map, so the panel keeps nothing of the view before it.
  if (sectorView ? (b.MaxX == b.MinX || b.MaxY == b.MinY) : (b.MaxX == b.MinX && b.MaxY == b.MinY)) {
    ClearPanel();
    ui_.MsgBox(sectorView ? kNoFacilitiesForCutoff : kNoSectorsForCutoff);
    return false;
  }
  if (!sectorView) {
    // A box flat in one direction is stretched to a square from its lower edge: X 5 to 5 with Y 2
    // to 8 becomes X 5 to 11.
    if (b.MaxX == b.MinX)
      b.MaxX = b.MaxX + (b.MaxY - b.MinY);
    else if (b.MaxY == b.MinY)
      b.MaxY = b.MaxY + (b.MaxX - b.MinX);
    maps_.DataBounds = b;
  }
  if (!SquareView(m, b, 1.15, maps_, ui_)) {
    ClearPanel();
    ui_.MsgBox(sectorView ? std::string(kNoFacilitiesForCutoff) + " " : std::string(kNoLocationMessage));
    return false;
  }
  ApplyView();
  return true;
}

void MktShrDisplay::OutlineOverview() { MoveOverviewOutline(pic2_, OverviewFrame, maps_.View); }

void MktShrDisplay::StreetPhase() {
  if (!maps_.Flags.WithMap) return;
  StreetReaders& readers = host_.Streets();
  // From here until the end of the phase Esc can raise StopDrawing, and the mouse handlers and
  // several commands hold back because DrawingStreets is set. StopDrawing is lowered first, since
  // Exit may have left it raised.
  host_.SetKeyPreview(true);
  maps_.DrawingStreets = true;
  maps_.StopDrawing = false;
  host_.SetPointer(MapPointer::Hourglass);
  const DrawMode kept = pic_.Mode();
  pic_.SetDrawMode(DrawMode::Copy);
  // The highest layer is drawn first, so layer 1 ends on top of the others.
  for (int layer = kStreetLayerCount; layer >= 1; --layer) {
    StreetLayer& L = maps_.Layers[static_cast<size_t>(layer)];
    if (!L.Use) continue;
    const StreetLayerStyle& style = s_.run.LayerTable[static_cast<size_t>(layer - 1)];
    pic_.SetDrawWidth(style.Width);
    pic_.SetDrawStyle(layer == 5 ? PenStyle::DashDot : PenStyle::Solid);
    // One market present but not kept in memory sends the whole layer to its files. A layer with
    // no market present counts as kept.
    bool cached = true;
    for (int mk = 0; mk < kStreetMarketCount; ++mk)
      if (L.Present[static_cast<size_t>(mk)] && !L.Cached[static_cast<size_t>(mk)]) cached = false;
    if (cached) {
      readers.DrawSavedMap(s_, maps_, layer, style.Colour, pic_, host_);
    } else if (ReadStreetLayerFiles(s_, maps_, layer, style.Colour, pic_, host_)) {
      // Only noted here; the view that is running draws itself again at its end through
      // RedrawAfterRefusedStreets.
      streetFileRefused = true;
    }
    // Leaves the loop but not the method, so pen, pointer and flags are still set back below.
    if (maps_.StopDrawing) break;
  }
  pic_.SetDrawWidth(1);
  pic_.SetDrawStyle(PenStyle::Solid);
  // Xor, the mode OpenViews leaves, is not put back: what follows the streets must cover them, not
  // mix with them.
  pic_.SetDrawMode(kept == DrawMode::Xor ? DrawMode::Copy : kept);
  host_.SetPointer(MapPointer::Default);
  // Yield comes before DrawingStreets is lowered, so input handled during it still meets the
  // refusals.
  host_.Yield();
  maps_.DrawingStreets = false;
  maps_.StopDrawing = false;
  host_.SetKeyPreview(false);
}

// t is half the width of the crosses drawn where a barrier is crossed. keysAlways labels the
// barriers whatever the flag says, while the sister bars get their keys by the flag alone.
void MktShrDisplay::DrawBarriersAndBars(double t, bool keysAlways) {
  const Model& m = s_.model;
  pic_.SetDrawMode(DrawMode::Copy);
  const bool keys = keysAlways || maps_.Flags.ShowSisterBarKeys;
  for (size_t i = 1; i <= BarriersInUse(m); ++i) {
    const BarrierRec& b = m.Barriers[i];
    pic_.Line(b.X1, b.Y1, b.X2, b.Y2, kMagenta);
    if (keys) PrintAt(pic_, (b.X1 + b.X2) / 2.0, (b.Y1 + b.Y2) / 2.0, MapKeyText(b.BarrierKey), kBlack);
    // The count is held to 0 to 10 before it indexes the crossing tables, which are read from 1.
    for (int c = 1; c <= std::clamp<int>(b.CrossCount, 0, 10); ++c) {
      const double x = b.CrossX[static_cast<size_t>(c)];
      const double y = b.CrossY[static_cast<size_t>(c)];
      pic_.Line(x - t, y - t, x + t, y + t, kMagenta);
      pic_.Line(x - t, y + t, x + t, y - t, kMagenta);
    }
  }
  if (maps_.Flags.SisBarsOn && SisterPairsInUse(m) > 0) {
    // Dots show only with a pen one pixel wide, the width StreetPhase sets back after its layers.
    // The style returns to Solid below for the markers that follow.
    pic_.SetDrawStyle(PenStyle::Dot);
    for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
      const BarrierRec& b = m.SisterBarriers[i];
      pic_.Line(b.X1, b.Y1, b.X2, b.Y2, kSisterBlue);
      if (maps_.Flags.ShowSisterBarKeys)
        PrintAt(pic_, (b.X1 + b.X2) / 2.0, (b.Y1 + b.Y2) / 2.0, MapKeyText(b.BarrierKey), kSisterBlue);
    }
    pic_.SetDrawStyle(PenStyle::Solid);
  }
}

void MktShrDisplay::OverviewDots() {
  const Model& m = s_.model;
  pic2_.SetDrawMode(DrawMode::Copy);
  // Heights are negative on a map that runs upward, hence the absolute value: a height of -10
  // gives 2, and sector dots with a radius of 1.6.
  const double t2 = std::fabs(0.2 * pic2_.TextHeight("8"));
  // Drawn again after every view over the outline just moved: kept as a layer, laid over again.
  DrawingKey k;
  k.Add(std::string("overview dots"));
  k.Add(t2);
  AddSectorPoints(k, m);
  k.Add(hiSecGrp);
  // Members are added by index alone, because every sector's place is in the key already.
  // Facilities are not, so the places of the highlighted ones are added with them below.
  if (hiSecGrp > 0)
    for (int16_t sec : HiSecMembers) k.Add(sec);
  k.Add(hiFacGrp);
  if (hiFacGrp > 0)
    for (int16_t f : HiFacMembers) {
      k.Add(f);
      if (InView(m, f)) {
        k.Add(m.Facilities[static_cast<size_t>(f)].X);
        k.Add(m.Facilities[static_cast<size_t>(f)].Y);
      }
    }
  if (pic2_.PutLayer(k.Value())) return;
  // If no layer can be begun, the dots go straight onto the picture and EndLayer does nothing.
  // Later marks cover earlier ones: green sectors, then red members, then cyan facilities.
  pic2_.BeginLayer(k.Value());
  for (size_t i = 1; i <= SectorsInUse(m); ++i) Dot(pic2_, m.Sectors[i].X, m.Sectors[i].Y, 0.8 * t2, kGreen, kGreen);
  if (hiSecGrp > 0)
    for (int16_t sec : HiSecMembers)
      if (sec >= 1 && static_cast<size_t>(sec) <= SectorsInUse(m))
        Dot(pic2_, m.Sectors[static_cast<size_t>(sec)].X, m.Sectors[static_cast<size_t>(sec)].Y, 0.8 * t2, kRed, kRed);
  if (hiFacGrp > 0)
    for (int16_t f : HiFacMembers)
      if (InView(m, f))
        Square(pic2_, m.Facilities[static_cast<size_t>(f)].X, m.Facilities[static_cast<size_t>(f)].Y, t2, kCyan);
  pic2_.EndLayer();
}

// Draws the part of the sector view that does not depend on the sector chosen, so stepping from
// sector to sector at an unchanged view lays the kept layer down again. It has to come after the
// fit, since h, th and the view are in the key, and before the facilities and highlights, which
// lie on top.
void MktShrDisplay::SectorUnderlay(double h, double th) {
  const Model& m = s_.model;
  // The pass sets both colours before it uses them; set here, they keep the layer's key from
  // hanging on what the last view left.
  pic_.SetForeColor(kBelowGrey);
  pic_.SetFillColor(kBelowGrey);
  const std::optional<uint64_t> key = UnderlayKey(s_, maps_, h, th);
  if (key && pic_.PutLayer(*key)) return;
  // The key is made a second time when the pass ends, and the layer is kept only if both agree, so
  // a change during the pass is not filed under the old key. Without a key the drawing goes
  // straight onto the picture.
  if (key) pic_.BeginLayer(*key);
  StreetPhase();
  DrawBarriersAndBars(h, true);
  for (size_t i = 1; i <= SectorsInUse(m); ++i) {
    const SectorRec& r = m.Sectors[i];
    Dot(pic_, r.X, r.Y, h, kBelowGrey, kBelowGrey);
    // Text hangs down from the pen, so starting half a line above the centre sets the key level
    // with the dot, and 1.1 h to the right clears its edge.
    PrintAt(pic_, r.X + 1.1 * h, r.Y + th / 2, MapKeyText(r.MapKey), kBelowGrey);
  }
  // A street layer stopped part way is not kept.
  pic_.EndLayer(key && UnderlayKey(s_, maps_, h, th) == key);
}

// ---- The facility view

bool MktShrDisplay::FitFacilityView(size_t fi, size_t n) {
  const Model& m = s_.model;
  const FacilityRec& fac = m.Facilities[fi];
  // In zoom or pan mode the user's view stands. Otherwise the view is fitted to the facility and
  // the sectors at or above the cutoff.
  if (maps_.ZoomMode || MoveMapMode) {
    ApplyView();
    return true;
  }
  ModelBounds box{fac.X, fac.X, fac.Y, fac.Y};
  for (size_t i = 1; i <= n; ++i) {
    // Written as a negated comparison so that a value that is no number is left out of the box.
    if (!(m.SectorScratch[i] >= DisplayCutoff)) continue;
    box.Widen(m.Sectors[i].X, m.Sectors[i].Y);
  }
  if (FitView(box, false)) return true;
  // The sectors marked belong to the last complete view; a district is not made from them for
  // another facility.
  controls.createDistrictVisible = false;
  return false;
}

void MktShrDisplay::DrawFacilityRings(size_t fi) {
  const FacilityRec& fac = s_.model.Facilities[fi];
  const bool km = s_.model.Header.DistanceUnit == kDistanceKilometres;
  const int rings = FacilityRingCount(maps_.MapWidth, km);
  if (rings <= 0) return;
  // One ring step in map units. A view 200 units wide and 50 miles across gives 4 for a mile, or
  // 2.5 for a kilometre.
  const double u =
      std::fabs(static_cast<double>(maps_.View.Right) - maps_.View.Left) / maps_.MapWidth * (km ? 0.625 : 1.0);
  pic_.SetFillStyle(FillStyle::Transparent);
  for (int k = 1; k <= rings; ++k) pic_.Circle(fac.X, fac.Y, k * u, kRingGrey);
}

// The chosen facility is drawn grey here like a stranger; DrawFacMktShr covers it in blue at the
// end. The other facilities of its chain are cyan, and so are the highlighted group members,
// painted over whatever colour they had.
void MktShrDisplay::DrawOpenFacilities(size_t fi, double t, int hiFac) {
  const Model& m = s_.model;
  const std::string chain = FieldText(m.FacilityTexts[fi].Chain);
  const size_t facilities = FacilitiesInUse(m);
  for (size_t f = 1; f <= facilities; ++f) {
    if (Closed(m, f)) continue;
    const FacilityRec& r = m.Facilities[f];
    const bool mate = f != fi && FieldText(m.FacilityTexts[f].Chain) == chain;
    Square(pic_, r.X, r.Y, t, mate ? kCyan : kRingGrey);
    PrintAt(pic_, r.X + t + 1.2 * t, r.Y + t, MapKeyText(r.MapKey), kRingGrey);
  }
  if (hiFac > 0)
    for (int16_t f : HiFacMembers)
      if (InView(m, f) && !Closed(m, static_cast<size_t>(f)))
        Square(pic_, m.Facilities[static_cast<size_t>(f)].X, m.Facilities[static_cast<size_t>(f)].Y, t, kCyan);
}

// Works in two passes, sectors below the cutoff in grey and then the others in green, so that
// green dots and labels lie over grey ones. The survey sums returned cover the matched sectors of
// both passes.
SurveySums MktShrDisplay::DrawFacilitySectors(int facility, const FacilityValues& values, size_t n, double t,
                                              double th) {
  const Model& m = s_.model;
  const auto fi = static_cast<size_t>(facility);
  const ValueKind kind = KindOf(ValueMode);
  std::optional<SurveyIndex> survey;
  if (FacHasSurvey) survey.emplace(s_, FacSurveyIndex);
  SurveySums sums;
  const bool profile = Profile.on;
  auto keyText = [&](size_t i) {
    std::string k = MapKeyText(m.Sectors[i].MapKey);
    if (profile) k += " - " + CutAtNul(m.Sectors[i].LifestyleCode.str());
    return k;
  };
  // Each call adds to the sums and may show a message, so it must run no more than once per
  // sector. The two passes ensure that, as a value cannot be both below the cutoff and at or above
  // it.
  auto matchSurvey = [&](size_t i) -> SurveyMatch {
    if (!survey) return {};
    SurveyMatch sm = survey->Match(s_, facility, static_cast<int>(i));
    if (!sm.matched) return sm;
    if (sm.noDemand)
      ui_.MsgBox(" Warning:  Sector " + FormatPicture(m.Sectors[i].MapKey / 100.0, "####") +
                 " ,which is in the survey data, has no demand.  Check current population and " +
                 s_.run.Vocabulary.PceWord + ".");
    const size_t cols = s_.calc.SalesMatrix.cols();
    // A sector past the last column of the matrix counts as 0; the test stands here because the
    // unchecked read follows.
    const double x = i <= cols ? s_.calc.SalesMatrix.unchecked(fi, i) : 0;
    const double xs = i <= cols ? s_.calc.ShareMatrix.unchecked(fi, i) : 0;
    sums.Add(sm.sales, x, sm.share, xs);
    return sm;
  };
  for (size_t i = 1; i <= n; ++i) {
    const float v = m.SectorScratch[i];
    // A value that is no number fails this test and the one in the second pass, so its sector is
    // neither drawn here nor marked.
    if (!(v < DisplayCutoff)) continue;
    const SectorRec& r = m.Sectors[i];
    Dot(pic_, r.X, r.Y, t, kBelowGrey, kBelowGrey);
    PrintAt(pic_, r.X + 1.1 * t, r.Y + th / 2, keyText(i), kBelowGrey);
    PrintAt(pic_, r.X, r.Y - th / 2, FormatPicture(v, values.format), kBelowGrey);
    const SurveyMatch sm = matchSurvey(i);
    if (sm.matched && kind != ValueKind::BUS)
      PrintAt(pic_, r.X, r.Y - 1.35 * th,
              kind == ValueKind::VOL ? FormatPicture(sm.sales, values.format) : FormatPicture(sm.share, "#0.00"),
              kBelowGrey);
  }
  // The marks start again from 0, also for entries past n. The loop sets -1 for a sector at or
  // above the cutoff, and cmdCreateDistrictClick takes anything but 0 as marked.
  ShownSectors.assign(std::max(ShownSectors.size(), n + 1), 0);
  for (size_t i = 1; i <= n; ++i) {
    ShownSectors[i] = 0;
    const float v = m.SectorScratch[i];
    if (!(v >= DisplayCutoff)) continue;
    ShownSectors[i] = -1;
    const SectorRec& r = m.Sectors[i];
    Dot(pic_, r.X, r.Y, t, kGreen, kGreen);
    PrintAt(pic_, r.X + 1.1 * t, r.Y + th / 2, keyText(i), kGreen);
    // Only market shares are coloured by comparison with maxShare; volumes and business shares
    // stay black.
    const Rgb valueColour = kind == ValueKind::MS ? ShareLabelColour(v, values.maxShare) : kBlack;
    PrintAt(pic_, r.X, r.Y - th / 2, FormatPicture(v, values.format), valueColour);
    const SurveyMatch sm = matchSurvey(i);
    if (sm.matched)
      PrintAt(pic_, r.X, r.Y - 1.35 * th,
              kind == ValueKind::VOL ? FormatPicture(sm.sales, values.format) : FormatPicture(sm.share, "#0.00"), kRed);
  }
  return sums;
}

// The profile comes before the thematic classes, the same order as in ColourFacilitySectors, so
// the legend belongs to the colours drawn.
std::optional<MapLegend> MktShrDisplay::FacilityViewLegend() const {
  constexpr double kFirstRow = 1.3;
  if (Profile.on) {
    MapLegend legend;
    legend.title = "Lifestyle Weight";
    legend.firstRow = kFirstRow;
    for (size_t k = 0; k < 3; ++k)
      legend.rows.push_back({kProfileColours[k], kBlack, "   >= " + std::to_string(Profile.limits[k])});
    return legend;
  }
  // With the thematic legend switched off the sectors are still coloured, only without a legend.
  if (maps_.Flags.ThematicMode && s_.run.ThematicLegendOn) return ThematicLegend(maps_.Thematic, kFirstRow);
  return std::nullopt;
}

// Measures what the view will cover: the box of the facility and the sectors at or above the
// cutoff, and the margins that dots and labels need round it. Texts are measured at the present
// scale, so the result holds only for the view in force at the call. Offsets here must follow
// those used when drawing.
MapContent MktShrDisplay::FacilityViewContent(size_t fi, size_t n, const std::string& format) {
  const Model& m = s_.model;
  MapContent c;
  const FacilityRec& fac = m.Facilities[fi];
  c.points = ModelBounds{fac.X, fac.X, fac.Y, fac.Y};
  const double t = std::fabs(0.4 * pic_.TextHeight("8"));
  const double th = std::fabs(pic_.TextHeight("123"));
  double keys = 0;
  double values = 0;
  for (size_t i = 1; i <= n; ++i) {
    const float v = m.SectorScratch[i];
    if (!(v >= DisplayCutoff)) continue;
    c.points.Widen(m.Sectors[i].X, m.Sectors[i].Y);
    std::string key = MapKeyText(m.Sectors[i].MapKey);
    if (Profile.on) key += " - " + CutAtNul(m.Sectors[i].LifestyleCode.str());
    keys = std::max(keys, std::fabs(pic_.TextWidth(key)));
    values = std::max(values, std::fabs(pic_.TextWidth(FormatPicture(v, format))));
  }
  c.left = t;
  // The widest of three labels decides: a sector's key starting 1.1 t from its centre, a value
  // starting at the centre, and the facility's own key starting 2.2 t from it.
  c.right = std::max({t, 1.1 * t + keys, values, 2.2 * t + std::fabs(pic_.TextWidth(MapKeyText(fac.MapKey)))});
  c.up = std::max(t, th / 2);
  // The survey figure starts 1.35 lines below the centre and is one line high, which makes 2.35.
  // Without a survey the value starts half a line below and ends at 1.5.
  c.down = (FacHasSurvey ? 2.35 : 1.5) * th;
  return c;
}

// Repaints dots that DrawFacilitySectors has drawn, so it must run after it. Profile and thematic
// colours go on all n sectors, also those below the cutoff, and a highlighted sector group shows
// only when neither is on. The legend comes last, over the dots.
void MktShrDisplay::ColourFacilitySectors(size_t fi, size_t n, double t, double th, int hiSec) {
  const Model& m = s_.model;
  if (Profile.on) {
    for (size_t i = 1; i <= n; ++i) {
      const Rgb c = LifestyleWeightColour(Profile, LifestyleWeight(m, i, fi));
      Dot(pic_, m.Sectors[i].X, m.Sectors[i].Y, t, c, c);
    }
  } else if (maps_.Flags.ThematicMode) {
    for (size_t i = 1; i <= n; ++i) {
      // Five class colours exist, so the flag is held to 0 to 4, and a sector past the end of the
      // flag table gets class 4.
      const int cls = i <= m.SectorShowFlags.size() ? std::clamp<int>(m.SectorShowFlags[i], 0, 4) : 4;
      Dot(pic_, m.Sectors[i].X, m.Sectors[i].Y, t, maps_.Thematic.ClassColours[static_cast<size_t>(cls)], kBlack);
      if (maps_.Flags.SecMKOn)
        PrintAt(pic_, m.Sectors[i].X + 1.1 * t, m.Sectors[i].Y + th / 2, MapKeyText(m.Sectors[i].MapKey), kBlack);
    }
  } else if (hiSec > 0) {
    for (int16_t sec : HiSecMembers)
      if (sec >= 1 && static_cast<size_t>(sec) <= n)
        Dot(pic_, m.Sectors[static_cast<size_t>(sec)].X, m.Sectors[static_cast<size_t>(sec)].Y, t, kRed, kRed);
  }
  if (const std::optional<MapLegend> legend = FacilityViewLegend()) DrawLegend(pic_, *legend, t);
}

void MktShrDisplay::FillFacilityPanel(int facility, const FacilityValues& values, const SurveySums& sums) {
  EmptyFacSec();
  for (int i = 0; i <= 22; ++i) controls.Label1[static_cast<size_t>(i)].clear();
  const auto panel = FacilityPanel(s_, facility);
  std::copy(panel.begin(), panel.end(), controls.Label1.begin());
  // Replaces one label of the panel just copied, so it has to follow the copy. The ring rows then
  // fill the labels from 12 on.
  if (FacHasSurvey) controls.Label1[11] = CorrelationText(sums);
  const auto rows = RingRows(values.rings, values.format, s_.model.Header.DistanceFactor == 1);
  std::copy(rows.begin(), rows.end(), controls.Label1.begin() + 12);
}

// Draws the view of one facility. An index not in use, or figures that are stopped, end it before
// anything is drawn. The figure of each sector is then read from m.SectorScratch by the fit, the
// labels and the marks alike, so the values are computed before all of them.
void MktShrDisplay::DrawFacMktShr(int facility, int hiSec, int hiFac) {
  Model& m = s_.model;
  if (!InView(m, facility) || !FiguresUpToDate()) return;
  const auto fi = static_cast<size_t>(facility);
  // Shown ahead of the fit; FitFacilityView hides it again when the view cannot be fitted.
  controls.createDistrictVisible = true;
  pic_.Cls();
  const FacilityValues values = ComputeFacilityValues(s_, facility, ValueMode);
  controls.lblMileHead = values.heading;
  const size_t n = std::min(SectorsInUse(m), m.SectorScratch.size());
  const FacilityRec& fac = m.Facilities[fi];
  if (!FitFacilityView(fi, n)) return;
  MakeRoomForLegend(maps_, pic_, FacilityViewLegend(), [&] { return FacilityViewContent(fi, n, values.format); });
  OutlineOverview();
  pic_.SetDrawMode(DrawMode::Copy);
  // Measured only now, because the fit and the room made for the legend can both change the scale,
  // and with it the size of text in map units.
  const double t = std::fabs(0.4 * pic_.TextHeight("8"));
  const double th = std::fabs(pic_.TextHeight("123"));
  DrawFacilityRings(fi);
  StreetPhase();
  DrawBarriersAndBars(t, false);
  DrawOpenFacilities(fi, t, hiFac);
  const SurveySums sums = DrawFacilitySectors(facility, values, n, t, th);
  ColourFacilitySectors(fi, n, t, th, hiSec);
  // Comes after all sectors and facilities, so the chosen facility covers its own grey square and
  // any dot at the same place.
  Square(pic_, fac.X, fac.Y, t, kBlue);
  PrintAt(pic_, fac.X + t + 1.2 * t, fac.Y + t, MapKeyText(fac.MapKey), kBlue);
  FillFacilityPanel(facility, values, sums);
  OverviewDots();
  RedrawAfterRefusedStreets([&] { DrawFacMktShr(facility, hiSec, hiFac); });
}

// A street file refused part way drew its first streets: the view is drawn again from what the
// layers keep, which no longer holds them (the file is not read again).
void MktShrDisplay::RedrawAfterRefusedStreets(const std::function<void()>& view) {
  if (!streetFileRefused) return;
  // Lowered before the call, because the view makes this same check at its end and would otherwise
  // go on calling itself.
  streetFileRefused = false;
  view();
}

// ---- The sector view

void MktShrDisplay::DrawSecMktShr(int sector, int hiSec, int hiFac) {
  // Works like DrawFacMktShr with the roles exchanged: one value per facility goes into
  // FacilityScratch, and the fit, colours and labels read it from there. The district button is
  // hidden, as a district is made from a facility view only.
  Model& m = s_.model;
  const CalcState& c = s_.calc;
  if (sector < 1 || static_cast<size_t>(sector) > SectorsInUse(m) || !FiguresUpToDate()) return;
  const auto si = static_cast<size_t>(sector);
  controls.createDistrictVisible = false;
  pic_.Cls();
  std::array<float, 12> rings{};
  const ValueKind kind = KindOf(ValueMode);
  controls.lblMileHead = kind == ValueKind::VOL ? "Cum Vol" : kind == ValueKind::BUS ? "Cum %Bus" : "Cum MS";
  const std::string format = kind == ValueKind::VOL ? "###,##0" : "#0.00";
  const size_t facilities = std::min(FacilitiesInUse(m), m.FacilityScratch.size());
  // The matrices may be smaller than the model's tables, so the sector is tested here and each
  // facility in the loop; one outside them gets 0.
  const bool inMatrix = si <= c.ShareMatrix.cols() && si <= c.SalesMatrix.cols() && si <= c.DistanceMatrix.cols();
  const float scale = m.Header.MapScale;
  for (size_t f = 1; f <= facilities; ++f) {
    float value = 0;
    const bool ok = inMatrix && f <= c.ShareMatrix.rows() && f <= c.SalesMatrix.rows() && f <= c.DistanceMatrix.rows();
    if (ok) {
      if (kind == ValueKind::VOL) {
        value = c.SalesMatrix.unchecked(f, si);
      } else if (kind == ValueKind::BUS) {
        const float business = FacilityBusiness(s_, static_cast<int>(f));
        // The sector's part of the facility's whole business: 50 out of 200 gives 25. Business of
        // 1 or less gives 0, which also avoids dividing by zero.
        value = business > 1 ? c.SalesMatrix.unchecked(f, si) / business * 100 : 0;
      } else {
        value = c.ShareMatrix.unchecked(f, si);
      }
      // Each business percentage is taken from a different facility's total, so adding them up by
      // distance would mean nothing.
      if (kind != ValueKind::BUS) {
        const int ring = DistanceRing(c.DistanceMatrix.unchecked(f, si), scale);
        if (ring > 0) rings[static_cast<size_t>(ring)] += value;
      }
    }
    m.FacilityScratch[f] = value;
  }
  const SectorRec& sec = m.Sectors[si];
  // Outside zoom and pan the view is fitted to the sector and the facilities at or above the
  // cutoff; otherwise the user's view stays.
  if (!maps_.ZoomMode && !MoveMapMode) {
    ModelBounds box{sec.X, sec.X, sec.Y, sec.Y};
    for (size_t f = 1; f <= facilities; ++f) {
      if (!(m.FacilityScratch[f] >= DisplayCutoff)) continue;
      box.Widen(m.Facilities[f].X, m.Facilities[f].Y);
    }
    if (!FitView(box, true)) return;
  } else {
    ApplyView();
  }
  OutlineOverview();
  pic_.SetDrawMode(DrawMode::Copy);
  const double h = std::fabs(0.4 * pic_.TextHeight("8"));
  const double th = std::fabs(pic_.TextHeight("123"));
  const bool km = m.Header.DistanceUnit == kDistanceKilometres;
  const int ringCount = SectorRingCount(maps_.MapWidth, km);
  const double spacing =
      std::fabs(static_cast<double>(maps_.View.Right) - maps_.View.Left) / maps_.MapWidth * (km ? 0.625 : 1.0);
  pic_.SetFillStyle(FillStyle::Transparent);
  // A map width of 0 makes the spacing infinite or no number, and then no rings are drawn.
  if (std::isfinite(spacing))
    for (int k = 1; k <= ringCount; ++k) pic_.Circle(sec.X, sec.Y, k * spacing, kRingGrey);
  SectorUnderlay(h, th);
  for (size_t f = 1; f <= facilities; ++f) {
    if (Closed(m, f) && !maps_.Flags.ShowClosedFacils) continue;
    const FacilityRec& r = m.Facilities[f];
    const float v = m.FacilityScratch[f];
    const bool at = v >= DisplayCutoff;
    Square(pic_, r.X, r.Y, h, at ? kBlue : kRingGrey);
    PrintAt(pic_, r.X + 2.2 * h, r.Y + h, MapKeyText(r.MapKey), at ? kBlue : kRingGrey);
    PrintAt(pic_, r.X, r.Y - th / 2, FormatPicture(v, format), at ? kBlack : kRingGrey);
  }
  if (hiFac > 0)
    for (int16_t f : HiFacMembers)
      if (InView(m, f))
        Square(pic_, m.Facilities[static_cast<size_t>(f)].X, m.Facilities[static_cast<size_t>(f)].Y, h, kCyan);
  // Covers the grey dot that the underlay drew for this sector as for the others.
  Dot(pic_, sec.X, sec.Y, h, kGreen, kGreen);
  PrintAt(pic_, sec.X + 1.1 * h, sec.Y + th / 2, MapKeyText(sec.MapKey), kGreen);
  if (hiSec > 0)
    for (int16_t g : HiSecMembers)
      if (g >= 1 && static_cast<size_t>(g) <= SectorsInUse(m))
        Dot(pic_, m.Sectors[static_cast<size_t>(g)].X, m.Sectors[static_cast<size_t>(g)].Y, h, kRed, kRed);

  EmptyFacSec();
  for (int i = 0; i <= 22; ++i) controls.Label1[static_cast<size_t>(i)].clear();
  const auto panel = SectorPanel(s_, sector);
  std::copy(panel.begin(), panel.end(), controls.Label1.begin());
  // Turns the amounts per ring into running totals: 5, 3, 2 becomes 5, 8, 10. It must run before
  // RingRows writes them out as text.
  for (int k = 1; k <= 10; ++k) rings[static_cast<size_t>(k + 1)] += rings[static_cast<size_t>(k)];
  const auto rows = RingRows(rings, format, m.Header.DistanceFactor == 1);
  std::copy(rows.begin(), rows.end(), controls.Label1.begin() + 12);
  OverviewDots();
  RedrawAfterRefusedStreets([&] { DrawSecMktShr(sector, hiSec, hiFac); });
}

// The common way back to the screen after a setting has changed. It draws the shown record with
// the present highlights, the facility before the sector, and clears the map when neither is set.
void MktShrDisplay::RedrawMktShr() {
  if (facsav != 0)
    DrawFacMktShr(facsav, hiSecGrp, hiFacGrp);
  else if (secsav != 0)
    DrawSecMktShr(secsav, hiSecGrp, hiFacGrp);
  else
    ClearMap();
}

// ---- Controls

bool MktShrDisplay::RefuseWhileDrawing(const char* message) {
  // True tells the caller to leave at once, so that no second view starts inside the one whose
  // streets are being drawn.
  if (!maps_.DrawingStreets) return false;
  ui_.MsgBox(message);
  return true;
}

// Looks the facility up in the surveys by its map key, and the first match counts. The header's
// count is held between 0 and the size of the table before the search.
void MktShrDisplay::FindSurvey(int facility) {
  FacHasSurvey = false;
  FacSurveyIndex = 0;
  const Model& m = s_.model;
  const size_t count =
      std::min<size_t>(static_cast<size_t>(std::max<int16_t>(m.Header.SurveyCount, 0)), m.Surveys.size());
  const int32_t key = m.Facilities[static_cast<size_t>(facility)].MapKey;
  for (size_t i = 1; i <= count; ++i)
    if (m.Surveys[i].FacilityKey == key) {
      FacHasSurvey = true;
      FacSurveyIndex = static_cast<int16_t>(i);
      return;
    }
}

// Acts on the entry when the box is left. It returns false when the entry is refused with a
// message, and true when there was nothing to do or a matching record was found.
bool MktShrDisplay::FacSecLostFocus() {
  if (RefuseWhileDrawing(kDrawingSpecRefusal)) return false;
  controls.pointer = MoveMapMode ? PathPointer::Pan : PathPointer::Arrow;
  const std::string text = controls.txtFacSec;
  if (text.empty() || text == prevFacSec) return true;
  FacHasSurvey = false;
  FacSurveyIndex = 0;
  const Model& m = s_.model;
  // Text that is no number never reaches the key parser; it fails like a number that names no
  // record and ends in the same message.
  const NumResult<int32_t> key = IsNumber(text) ? ParseMapKey(text) : NumResult<int32_t>{0, NumError::NotNumber};
  if (controls.facilityMode) {
    if (key.ok()) {
      for (size_t i = 1; i <= FacilitiesInUse(m); ++i)
        if (m.Facilities[i].MapKey == key.value) {
          // The survey is found before the view is drawn, because the drawing reads FacHasSurvey
          // and FacSurveyIndex.
          FindSurvey(static_cast<int>(i));
          facsav = static_cast<int16_t>(i);
          secsav = 0;
          DrawFacMktShr(facsav, hiSecGrp, hiFacGrp);
          // A view that ended with its message keeps the entry in the box; leaving the box (for
          // EXIT, say) does not act on it again. A view drawn empties the box.
          prevFacSec = controls.txtFacSec;
          return true;
        }
    }
    ui_.MsgBox(text + kNotValidFacility);
    EmptyFacSec();
    return false;
  }
  if (key.ok()) {
    for (size_t i = 1; i <= SectorsInUse(m); ++i)
      if (m.Sectors[i].MapKey == key.value) {
        secsav = static_cast<int16_t>(i);
        facsav = 0;
        DrawSecMktShr(secsav, hiSecGrp, hiFacGrp);
        prevFacSec = controls.txtFacSec;
        return true;
      }
  }
  ui_.MsgBox(text + kNotValidSector);
  EmptyFacSec();
  return false;
}

void MktShrDisplay::ModeClick(bool facility) {
  controls.facilityMode = facility;
  // Either mode forgets the facility shown, and with it the district the view stood for.
  controls.createDistrictVisible = false;
  if (facility) {
    controls.showClosedVisible = false;
  } else {
    controls.showClosedVisible = true;
    controls.cmdShowClosedFacils = "Show Closed";
    maps_.Flags.ShowClosedFacils = false;
  }
  EmptyFacSec();
  // The picture itself stays until something is drawn; with both indexes at 0 the next
  // RedrawMktShr clears it.
  facsav = 0;
  secsav = 0;
}

// Clears the map but keeps facsav and secsav, so cmdNextClick and cmdPrevClick go on from the same
// record in the new mode.
void MktShrDisplay::ValueModeClick(int option) {
  controls.valueOption = std::clamp(option, 0, 2);
  ValueMode = option == 1 ? "VOL" : option == 2 ? "BUS" : "MS";
  EmptyFacSec();
  ClearMap();
  controls.focus = "txtFacSec";
}

bool MktShrDisplay::CutoffLostFocus() {
  const std::string text = controls.txtMScut;
  if (text == prevCutoff) return true;
  const NumResult<float> v = IsNumber(text) ? ParseFloat32(text) : NumResult<float>{0, NumError::NotNumber};
  // A refused entry names what was typed (an emptied box as "A blank") and the box shows the cutoff
  // in force again, so leaving it once more asks nothing.
  const std::string named = text.empty() ? std::string("A blank") : text;
  auto refuse = [&](const char* words) {
    ui_.MsgBox(named + words);
    controls.txtMScut = prevCutoff;
    return false;
  };
  if (!v.ok()) return refuse(kNotValidCutoff);
  // The range 0 to 99.9 applies to market shares only; for volumes and business shares any number
  // that parses is taken.
  if (KindOf(ValueMode) == ValueKind::MS && (v.value < 0 || v.value > 99.9f)) return refuse(kNotValidMsCutoff);
  DisplayCutoff = v.value;
  EmptyFacSec();
  ClearMap();
  // Changed only once the entry is accepted, so that a later refusal puts back the text of the
  // cutoff in force.
  prevCutoff = text;
  controls.focus = "txtFacSec";
  return true;
}

std::vector<int> MktShrDisplay::GridPositions(bool facilities) const {
  // Position r holds the record of grid row r: the grid's order while it is sorted, else index order.
  const Model& m = s_.model;
  const size_t count = facilities ? FacilitiesInUse(m) : SectorsInUse(m);
  const bool sorted = facilities ? s_.run.FacColumnSorted : s_.run.SecColumnSorted;
  const Vec1<int16_t>& order = facilities ? m.FacilityOrder : m.SectorOrder;
  std::vector<int> rows(count + 1, 0);
  for (size_t r = 1; r <= count; ++r) {
    int rec = static_cast<int>(r);
    // An order entry outside 1 to count is not used; the row then stands for the record of its own
    // number.
    if (sorted && r <= order.size() && order[r] >= 1 && static_cast<size_t>(order[r]) <= count) rec = order[r];
    rows[r] = rec;
  }
  return rows;
}

void MktShrDisplay::cmdNextClick() { StepGrid(1); }

void MktShrDisplay::cmdPrevClick() { StepGrid(-1); }

// Walks by grid position, not by record index, so Next and Prev follow the order of the grid. The
// facility side skips closed facilities; the sector side takes the neighbouring row.
void MktShrDisplay::StepGrid(int direction) {
  if (RefuseWhileDrawing(kDrawingSpecRefusal)) return;
  const bool facilities = controls.facilityMode;
  const std::vector<int> rows = GridPositions(facilities);
  const int count = static_cast<int>(rows.size()) - 1;
  if (count < 1) return;
  const int end = direction > 0 ? count : 1;
  const char* atEnd = facilities ? (direction > 0 ? "You are at the last facility" : "You are at the first facility")
                                 : (direction > 0 ? "You are at the last sector" : "You are at the first sector");
  const int16_t shown = facilities ? facsav : secsav;
  // With nothing shown either direction starts at the first position; a record no longer in the
  // grid counts as the end of the walk.
  int cand = 1;
  if (shown != 0) {
    int pos = 0;
    for (int r = 1; r <= count; ++r)
      if (rows[static_cast<size_t>(r)] == shown) pos = r;
    if (pos == 0 || pos == end) {
      ui_.MsgBox(atEnd);
      return;
    }
    // With rows 3, 1, 2 and record 1 shown, Next goes from position 2 to 3 and so to record 2.
    cand = pos + direction;
  }
  if (!facilities) {
    secsav = static_cast<int16_t>(rows[static_cast<size_t>(cand)]);
    DrawSecMktShr(secsav, hiSecGrp, hiFacGrp);
    return;
  }
  // Closed facilities are passed over; the view stays as it was when only closed ones remain.
  while (Closed(s_.model, static_cast<size_t>(rows[static_cast<size_t>(cand)]))) {
    if (cand == end) {
      ui_.MsgBox(atEnd);
      return;
    }
    cand += direction;
  }
  const int f = rows[static_cast<size_t>(cand)];
  FindSurvey(f);
  // Written only after an open facility was found, so a walk that ends in the message leaves the
  // shown record alone.
  facsav = static_cast<int16_t>(f);
  DrawFacMktShr(f, hiSecGrp, hiFacGrp);
}

// Arms GroupClick for one click. A selection that arrives without the list having been dropped
// down is ignored there.
void MktShrDisplay::GroupDropDown(bool sectors) { (sectors ? secGrpDropped : facGrpDropped) = 1; }

void MktShrDisplay::GroupClick(bool sectors, const std::string& item) {
  int16_t& dropped = sectors ? secGrpDropped : facGrpDropped;
  if (dropped != 1) return;
  dropped = 0;
  if (item.empty()) return;
  const NumResult<int16_t> g = ParseWhole16(item);
  if (!g.ok()) return;
  int16_t& current = sectors ? hiSecGrp : hiFacGrp;
  if (g.value == current) return;
  current = g.value;
  std::vector<int16_t>& members = sectors ? HiSecMembers : HiFacMembers;
  if (g.value > 0) {
    const bool failed = sectors ? ParseSecGrp(s_, ui_, g.value) : ParseFacGrp(s_, ui_, g.value);
    if (failed) return;
    // The parser leaves its result in the session's shared selection, so the members are copied
    // into the window's own list, from positions counted from 1 to positions counted from 0.
    const Selection& sel = s_.selection;
    const Vec1<int16_t>& list = sectors ? sel.SectorList : sel.FacilityList;
    const auto count = std::min(static_cast<size_t>(std::max<int16_t>(sel.Count, 0)), list.size());
    members.assign(count, 0);
    for (size_t i = 1; i <= count; ++i) members[i - 1] = list[i];
  } else {
    members.clear();
  }
  RedrawMktShr();
}

void MktShrDisplay::SectorColouringRegular() {
  controls.optSC = 0;
  maps_.Flags.ThematicMode = false;
  Profile.on = false;
  maps_.Flags.LifestyleProfile = false;
  RedrawMktShr();
}

void MktShrDisplay::AfterColouringDialog() {
  // The flag in the shared state has to follow Profile.on by hand, as Load and
  // SectorColouringRegular also do.
  maps_.Flags.LifestyleProfile = Profile.on;
  RedrawMktShr();
}

void MktShrDisplay::cmdShowClosedClick() {
  maps_.Flags.ShowClosedFacils = !maps_.Flags.ShowClosedFacils;
  controls.cmdShowClosedFacils = maps_.Flags.ShowClosedFacils ? "Hide Closed" : "Show Closed";
  RedrawMktShr();
}

void MktShrDisplay::cmdShowSisBarClick() {
  maps_.Flags.SisBarsOn = !maps_.Flags.SisBarsOn;
  RedrawMktShr();
}

// ---- View commands

void MktShrDisplay::cmdZoomClick() {
  if (RefuseWhileDrawing(kDrawingStreetsRefusal)) return;
  // Zoom and pan both use the left button drag, so starting one ends the other.
  MoveMapMode = false;
  controls.pointer = PathPointer::Arrow;
  maps_.ZoomMode = !maps_.ZoomMode;
}

void MktShrDisplay::cmdFullScrnClick() {
  if (RefuseWhileDrawing(kDrawingStreetsRefusal)) return;
  MoveMapMode = false;
  maps_.ZoomMode = false;
  controls.pointer = PathPointer::Arrow;
  // With both modes off the redraw fits the view to the shown record again instead of keeping the
  // zoomed or moved one.
  RedrawMktShr();
}

void MktShrDisplay::cmdMoveMapClick() {
  if (MoveMapMode) {
    MoveMapMode = false;
    controls.pointer = PathPointer::Arrow;
    return;
  }
  MoveMapMode = true;
  controls.pointer = PathPointer::Pan;
  maps_.ZoomMode = false;
}

// In NotXor mode a black outline inverts the pixels under it, so drawing the same box twice brings
// them back. Move relies on this to take away the old band before it draws the new one. The fill
// must be Transparent, or the inside of the box would be drawn as well.
void MktShrDisplay::RubberBox(double x, double y) {
  const FillStyle kept = pic_.FillStyleNow();
  pic_.SetFillStyle(FillStyle::Transparent);
  pic_.Box(downX, downY, x, y, kBlack);
  pic_.SetFillStyle(kept);
}

void MktShrDisplay::Press(double x, double y, bool left) {
  if (!left || maps_.DrawingStreets) return;
  // The down point stays as the fixed corner of the drag, while the band point follows the mouse.
  downX = bandX = static_cast<float>(x);
  downY = bandY = static_cast<float>(y);
  pressed = true;
  if (maps_.ZoomMode) {
    pic_.SetDrawMode(DrawMode::NotXor);
    pic_.SetForeColor(kBlack);
  }
}

// Moves the view against the drag, so the map point that was pressed comes under the pointer.
// Pressed at X 10 and now at 13, dx is -3 and a left edge of 0 becomes -3. The pressed point is
// then under the pointer in the new scale too, so the down point stays valid for the next step.
void MktShrDisplay::Shift(double x, double y) {
  MapView& v = maps_.View;
  const double dy = downY - y;
  const double dx = downX - x;
  v.Top = static_cast<float>(v.Top + dy);
  v.Bottom = static_cast<float>(v.Bottom + dy);
  v.Right = static_cast<float>(v.Right + dx);
  v.Left = static_cast<float>(v.Left + dx);
  ApplyView();
}

void MktShrDisplay::Move(double x, double y, bool left) {
  if (!left || !pressed || maps_.DrawingStreets) return;
  if (maps_.ZoomMode) {
    RubberBox(bandX, bandY);
    bandX = static_cast<float>(x);
    bandY = static_cast<float>(y);
    RubberBox(bandX, bandY);
  } else if (MoveMapMode && SectorsInUse(s_.model) < 50) {
    // Only a model of fewer than 50 sectors follows the mouse, since each step redraws the whole
    // view. A larger one is shifted once, in Release.
    Shift(x, y);
    RedrawMktShr();
  }
}

void MktShrDisplay::ZoomRelease(double x, double y) {
  // The last band is taken away while the mode is still NotXor; after the change to Copy the same
  // call would draw a lasting box.
  RubberBox(bandX, bandY);
  pic_.SetDrawMode(DrawMode::Copy);
  switch (FinishZoomRect(s_.model, maps_, downX, downY, x, y)) {
    case ZoomFinish::NoLocation: ui_.MsgBox(kZoomNoLocation); return;
    case ZoomFinish::TooSmall: ui_.MsgBox(kZoomTooSmall); return;
    case ZoomFinish::Zoomed: break;
  }
  ApplyView();
  if (facsav > 0)
    DrawFacMktShr(facsav, hiSecGrp, hiFacGrp);
  else if (secsav > 0)
    DrawSecMktShr(secsav, hiSecGrp, hiFacGrp);
}

void MktShrDisplay::Release(double x, double y, bool left) {
  if (!left || !pressed || maps_.DrawingStreets) return;
  // Lowered before the redraw, so that a Move arriving during it does not drag the map on.
  pressed = false;
  if (maps_.ZoomMode) {
    ZoomRelease(x, y);
  } else if (MoveMapMode) {
    Shift(x, y);
    RedrawMktShr();
  }
}

// ---- Create District

std::string DistrictChainRefusal(const std::string& typed, bool chainFound) {
  const std::string named = "\"" + typed + "\"";
  // With nothing typed there is no name to report as missing, so that case gets the second
  // message.
  if (!chainFound && !typed.empty()) return "No facility has the chain name " + named + " - create district aborted.";
  return "No facility of the chain " + named +
         " or of the chain Site draws .25% or more of the district potential - create district aborted.";
}

// Makes a sector group of the sectors marked in the facility view, and a facility group of those
// in the named chain or the chain SITE that draw enough of the district's potential. Each refusal
// returns before the first group is written, and the group numbers then go to the district
// report's form.
void MktShrDisplay::cmdCreateDistrictClick(MainGrids& grids, MainWindowPort& port) {
  Model& m = s_.model;
  const CalcState& c = s_.calc;
  // The district is made of the view as the model's figures now draw it.
  switch (s_.mainEdit.CurrentFigures()) {
    case FiguresNow::Stopped:
      facsav = secsav = 0;
      ClearMap();
      return;
    // New figures can move sectors across the cutoff, so the view is drawn again to renew the
    // marks. If that view stops short, createDistrictVisible is false and the test below refuses.
    case FiguresNow::Recalculated: RedrawMktShr(); break;
    case FiguresNow::Current: break;
  }
  // The district is the facility view on screen: none is once the map was cleared or a view
  // stopped short, whatever facsav and ShownSectors still hold.
  if (facsav < 1 || facsav > m.Header.FacilityCount || !InView(m, facsav) || !controls.createDistrictVisible) {
    ui_.MsgBox("unknown facility");
    return;
  }
  const std::optional<std::string> answer =
      ui_.InputBox(kDistrictChainPrompt, kDistrictChainTitle, s_.run.DistrictChainName);
  s_.run.DistrictChainName = answer.value_or(std::string());
  // The name is kept as typed for the next prompt, while the comparison uses a trimmed upper-case
  // copy.
  const std::string chain = ToUpperCp1252(Trim(s_.run.DistrictChainName));

  // Everything is checked before either group is written, so a refusal saves nothing.
  const size_t sectors = SectorsInUse(m);
  std::vector<bool> marked(sectors + 1, false);
  std::vector<int32_t> keys(sectors + 1, 0);
  for (size_t i = 1; i <= sectors; ++i) {
    keys[i] = m.Sectors[i].MapKey;
    marked[i] = i < ShownSectors.size() && ShownSectors[i] != 0;
  }
  const GroupText secText = BuildGroupText(marked, keys, true);
  if (secText.overflowed) {
    ui_.MsgBox(DistrictOverflowMessage(true, secText.atRangeEnd));
    return;
  }
  // Gives the lowest group from 1 to 74 whose text is blank, or 0 when all are taken.
  auto firstBlank = [](auto& defs) -> size_t {
    for (size_t k = 1; k <= kLastDistrictGroup; ++k)
      if (Trim(CutAtNul(defs[k].str())).empty()) return k;
    return 0;
  };
  const size_t g = firstBlank(m.SectorGroupDefs);
  if (g == 0) {
    ui_.MsgBox("There are no empty sector groups - create district aborted.");
    return;
  }

  double potential = 0;
  const size_t facilities = FacilitiesInUse(m);
  std::vector<double> sales(facilities + 1, 0.0);
  const size_t rows = std::min(facilities, c.SalesMatrix.rows());
  for (size_t i = 1; i <= sectors; ++i) {
    if (!marked[i]) continue;
    // Population times Pce is formed as a float, then summed as a double.
    potential += static_cast<double>(static_cast<float>(m.Sectors[i].CurrentPop) * m.Sectors[i].Pce);
    if (i > c.SalesMatrix.cols()) continue;
    for (size_t f = 1; f <= rows; ++f) sales[f] += c.SalesMatrix.unchecked(f, i);
  }
  // Also catches a sum that is no number, and must come before the division by potential below.
  if (!(potential > 0)) {
    ui_.MsgBox("There is no sector potential for these sectors - check population and " + s_.run.Vocabulary.PceWord +
               " - create district aborted");
    return;
  }
  std::vector<bool> included(facilities + 1, false);
  std::vector<int32_t> facKeys(facilities + 1, 0);
  bool chainFound = false;
  bool anyIncluded = false;
  for (size_t f = 1; f <= facilities; ++f) {
    facKeys[f] = m.Facilities[f].MapKey;
    const std::string fc = ToUpperCp1252(FieldText(m.FacilityTexts[f].Chain));
    chainFound = chainFound || fc == chain;
    // The limit is a quarter of one percent, itself included: with a potential of 40000, sales of
    // 100 are enough and 99 are not.
    included[f] = (fc == chain || fc == "SITE") && sales[f] / potential >= 0.0025;
    anyIncluded = anyIncluded || included[f];
  }
  // A chain is matched whole, so a part of its name names no facility: said, never saved as a
  // group of the sites alone or as an empty group.
  if ((!chainFound && !chain.empty()) || !anyIncluded) {
    ui_.MsgBox(DistrictChainRefusal(Trim(s_.run.DistrictChainName), chainFound));
    return;
  }
  const GroupText facText = BuildGroupText(included, facKeys, false);
  if (facText.overflowed) {
    ui_.MsgBox(DistrictOverflowMessage(false, facText.atRangeEnd));
    return;
  }
  const size_t h = firstBlank(m.FacilityGroupDefs);
  if (h == 0) {
    ui_.MsgBox("There are no empty (blank) facility groups.");
    return;
  }

  // From here on nothing is refused. The same text goes into the model and the grid, so the two
  // show the same group.
  m.SectorGroupDefs[g].set(secText.text);
  grids.spsecgrp.SetText(1, static_cast<int>(g), secText.text);
  port.SetText("FrmDistrictSumRpt", "txtSecGrp", std::to_string(g));
  ui_.MsgBox("Sector group " + std::to_string(g) + " = " + secText.text);
  m.FacilityGroupDefs[h].set(facText.text);
  port.SetText("FrmDistrictSumRpt", "txtFacGrp", std::to_string(h));
  // Map keys are stored in hundredths, so 1250 is shown as 12.5.
  port.SetText("FrmDistrictSumRpt", "txtFacNum",
               FormatPicture(m.Facilities[static_cast<size_t>(facsav)].MapKey / 100.0, "###0.##"));
  grids.spfacgrp.SetText(1, static_cast<int>(h), facText.text);
  ui_.MsgBox("Facility group " + std::to_string(h) + " = " + facText.text);
}

// ---- Print

DMSPrintStart MktShrDisplay::BeforePrint() {
  DMSPrintStart out;
  if (controls.facilityMode) {
    const bool two = s_.sys.SysHeader.VocabularySet == 2;
    const Answer r = ui_.MsgBox(
        two ? "Do you want to blank out norm through FPA rank?" : "Do you want to blank out curve through IPA rank?",
        MsgButtons::YesNoCancel,
        two ? "Some users do not want the norm, etc. to print out"
            : "Some users do not want the curve, etc. to print out");
    // Cancel returns before go is set.
    if (r == Answer::Cancel) return out;
    if (r == Answer::Yes) {
      // Only the labels on the panel are emptied; the next facility view fills them again through
      // FillFacilityPanel.
      for (size_t i = 7; i <= 10; ++i) controls.Label1[i].clear();
      out.blanked = true;
    }
  }
  // With pan off, a redraw fits the view to the shown record again, unless zoom mode is on.
  MoveMapMode = false;
  controls.pointer = PathPointer::Arrow;
  out.go = true;
  return out;
}

// Unlike RedrawMktShr this leaves the picture as it is when no record is shown, instead of
// clearing it.
void MktShrDisplay::RedrawForPrint() {
  if (facsav != 0)
    DrawFacMktShr(facsav, hiSecGrp, hiFacGrp);
  else if (secsav != 0)
    DrawSecMktShr(secsav, hiSecGrp, hiFacGrp);
}

}  // namespace tavri
