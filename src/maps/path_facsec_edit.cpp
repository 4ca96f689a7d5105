// The Path window's facility and sector edits: moves with one-level undo, New Facil, Chg Facil
// and Chg Sec with frmChgFacSec's rules.
#include <algorithm>
#include <cmath>

#include "base/file_values.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/grid_write_back.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_edits.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};

// Strips blanks only, not tabs. A text of blanks alone comes out empty: the first erase takes
// everything, then find_last_not_of gives npos, and npos + 1 wraps to 0.
std::string Trimmed(std::string t) {
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// Cells of the record's row, written as no edit; the row follows a sorted grid.
void WriteCells(Sheet& g, const GridRows& rows, int index, std::initializer_list<std::pair<int, double>> cells) {
  // Both tests come before any write: a record the grid has no row for, or a row outside the
  // sheet, leaves the sheet untouched.
  if (index < 1 || index > rows.Records()) return;
  const int row = rows(index);
  if (row < 1 || row > g.RowCount()) return;
  for (const auto& [col, value] : cells) g.SetNumber(col, row, value);
}

}  // namespace

// Gives the 1-based number of the accepted point nearest to x, y, or 0 when there is none, so
// callers must test for 0 before indexing. laterWins settles exact ties: with points 2 and 5 both
// at distance 3, false gives 2 and true gives 5.
int NearestPoint(size_t count, const std::function<bool(size_t)>& use, const std::function<float(size_t)>& px,
                 const std::function<float(size_t)>& py, double x, double y, bool laterWins) {
  int best = 0;
  double bestD = 0;
  for (size_t i = 1; i <= count; ++i) {
    if (!use(i)) continue;
    const double d = std::hypot(px(i) - x, py(i) - y);
    // best == 0 takes the first accepted point whatever its distance, so bestD needs no large
    // starting value.
    if (best == 0 || d < bestD || (laterWins && d == bestD)) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

// ---- frmChgFacSec

void ChgFacSecPaint(const Session& s, int16_t changeFac, int16_t changeSec, ChgFacSecDialog& d) {
  const Model& m = s.model;
  const VocabularyWords& v = s.run.Vocabulary;
  // The kind of record is read from the first letter of lblID, which ChangeClick sets to "Facility
  // ..." or "Sector ..." before the dialog opens. ChgFacSecChange then relies on ForS, so painting
  // has to come first.
  d.ForS = !d.lblID.empty() && d.lblID[0] == 'F' ? "F" : "S";
  d.lblRadius = "Radius";
  if (d.ForS == "F") {
    d.lblDraw = v.DrawWord;
    d.lblCurve = v.CurveWord;
    // An index out of range still gets the right captions, but the three text boxes keep what they
    // held.
    if (changeFac < 1 || static_cast<size_t>(changeFac) > FacilitiesInUse(m)) return;
    const FacilityRec& f = m.Facilities[static_cast<size_t>(changeFac)];
    d.txtCurve = GeneralNumber(f.Curve);
    d.txtDraw = GeneralNumber(f.DrawPct);
    d.txtRadius = GeneralNumber(f.Radius);
  } else {
    // The same boxes serve both kinds: for a sector, txtCurve carries FloatPct and txtDraw carries
    // Pce. The box table in ChgFacSecChange must keep the same pairing.
    d.lblDraw = v.PceWord;
    d.lblCurve = v.FloatWord;
    if (changeSec < 1 || static_cast<size_t>(changeSec) > SectorsInUse(m)) return;
    const SectorRec& sec = m.Sectors[static_cast<size_t>(changeSec)];
    d.txtCurve = GeneralNumber(sec.FloatPct);
    d.txtDraw = GeneralNumber(sec.Pce);
    d.txtRadius = GeneralNumber(sec.Radius);
  }
}

// Returns false when a text is refused, after a message and with d.focus naming the box to go back
// to; true otherwise. All three texts are checked before the model is touched.
bool ChgFacSecChange(Session& s, int16_t changeFac, int16_t changeSec, ChgFacSecDialog& d, Ui& ui) {
  const Model& m = s.model;
  const bool facility = d.ForS == "F";
  const RecordGrid grid = facility ? RecordGrid::Facility : RecordGrid::Sector;
  struct Box {
    std::string* text;
    const char* name;
    int col;
  };
  // The order here is the order of checking, so with several bad entries the first box in this
  // table is the one reported.
  const Box boxes[3] = {{&d.txtCurve, "txtCurve", facility ? kFacCurveCol : kSecFloatCol},
                        {&d.txtDraw, "txtDraw", facility ? kFacDrawCol : kSecPceCol},
                        {&d.txtRadius, "txtRadius", kFacRadiusCol}};
  // The radius box uses the facility column number for both kinds, which holds only while the two
  // grids agree on it.
  static_assert(kFacRadiusCol == kSecRadiusCol);
  // Every box is read by its grid column's rule, and the three values go to the model through the
  // one writer, so the dialog takes what the grid takes and a refusal leaves the record as it was.
  const size_t index = static_cast<size_t>(facility ? changeFac : changeSec);
  std::vector<FieldEdit> edits;
  for (const Box& b : boxes) {
    const ColumnEntry e = CheckColumnEntry(s, grid, b.col, *b.text, CheckAt::Model);
    // An entry can pass the column's rule and still carry no number; that is refused too, with its
    // own wording, since *e.number is read below.
    if (!e.ok() || !e.number) {
      ui.MsgBox(TypedRefusal(*b.text, e.ok() ? "not a valid number" : e.refusal));
      d.focus = b.name;
      return false;
    }
    edits.push_back({index, b.col, *e.number});
  }
  // Comes after the texts are checked, so a bad entry is reported even without a record. A
  // negative index has become a huge size_t by the cast above and is caught by the upper bound.
  if (index < 1 || index > (facility ? FacilitiesInUse(m) : SectorsInUse(m))) return true;
  if (const std::optional<FieldRefusal> no = ApplyFieldEdit(s, grid, edits)) {
    // The refusal names the edit it stopped at. Its column leads back to the box, because each
    // edit was built from one of these three columns.
    const Box& b = *std::find_if(std::begin(boxes), std::end(boxes), [&](const Box& x) { return x.col == no->edit.c; });
    ui.MsgBox(TypedRefusal(*b.text, no->words));
    d.focus = b.name;
    return false;
  }
  return true;
}

// ---- Moves

void PathEdits::MoveMark(bool facility, double x, double y, Rgb colour) {
  const double d = w_.dpsize;
  pic_.SetFillColor(colour);
  pic_.SetForeColor(colour);
  pic_.SetFillStyle(FillStyle::Solid);
  if (facility)
    pic_.FilledBox(x - d, y - d, x + d, y + d, colour);
  else
    pic_.Circle(x, y, d, colour);
}

// Starts a move: picks the nearest record, saves its place for Undo and marks it in black. The
// distances and the pull are flagged as not calculated at once, even if no record is found.
void PathEdits::MovePress(bool facility, double x, double y) {
  const Model& m = s_.model;
  s_.calc.DistancesCalculated = false;
  s_.calc.PullCalculated = false;
  // Cleared before the search, so that after a press that finds nothing MoveDrag and MoveRelease
  // return at once and do not move the record of an earlier press.
  moveIndx_ = 0;
  int i = 0;
  if (facility)
    i = NearestPoint(
        FacilitiesInUse(m), [](size_t) { return true; }, [&](size_t k) { return m.Facilities[k].X; },
        [&](size_t k) { return m.Facilities[k].Y; }, x, y, true);
  else
    i = NearestPoint(
        SectorsInUse(m), [](size_t) { return true; }, [&](size_t k) { return m.Sectors[k].X; },
        [&](size_t k) { return m.Sectors[k].Y; }, x, y, false);
  if (i == 0) return;
  moveIndx_ = static_cast<int16_t>(i);
  // The old place is saved here, while the model still holds it, since MoveRelease overwrites it.
  // Facilities and sectors each have their own undo, and a new press replaces the earlier one of
  // its kind.
  const float X = facility ? m.Facilities[static_cast<size_t>(i)].X : m.Sectors[static_cast<size_t>(i)].X;
  const float Y = facility ? m.Facilities[static_cast<size_t>(i)].Y : m.Sectors[static_cast<size_t>(i)].Y;
  (facility ? w_.LastFacMove : w_.LastSecMove) = MoveUndo{moveIndx_, X, Y};
  // The last place starts at the record itself, not at the pointer, so the first MoveDrag whitens
  // the mark where the record stood.
  w_.pressX = w_.lastX = X;
  w_.pressY = w_.lastY = Y;
  MoveMark(facility, X, Y, kBlack);
  const double d = w_.dpsize;
  if (facility && maps_.Flags.FacMKOn) {
    pic_.CurrentX = X + 2.2 * d;
    pic_.CurrentY = Y + d;
    pic_.Print(MapKeyText(m.Facilities[static_cast<size_t>(i)].MapKey));
  } else if (!facility && maps_.Flags.SecMKOn) {
    pic_.CurrentX = X + 1.1 * d;
    pic_.CurrentY = Y - pic_.TextHeight("123") / 2;
    pic_.Print(MapKeyText(m.Sectors[static_cast<size_t>(i)].MapKey));
  }
}

// Moves only the mark; the model keeps the old coordinates until MoveRelease. White goes first,
// because the old and new marks can overlap and the black one must end on top.
void PathEdits::MoveDrag(bool facility, double x, double y) {
  if (moveIndx_ == 0) return;
  MoveMark(facility, w_.lastX, w_.lastY, kRgbWhite);
  MoveMark(facility, x, y, kBlack);
  w_.lastX = static_cast<float>(x);
  w_.lastY = static_cast<float>(y);
}

// Copies the coordinates from the model to the grid, so the caller must have set the model first.
// Without grids there is nothing to do. The guard lives to the end of the function and covers the
// cell writes.
void PathEdits::WriteXY(bool facility, int index) {
  if (!links_.grids) return;
  const Model& m = s_.model;
  GridEventsOff off(s_.run);
  if (facility) {
    const FacilityRec& f = m.Facilities[static_cast<size_t>(index)];
    WriteCells(links_.grids->spfacil1, FacilityRows(s_), index, {{kFacLongitudeCol, f.X}, {kFacLatitudeCol, f.Y}});
  } else {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(index)];
    WriteCells(links_.grids->spsector1, SectorRows(s_), index, {{kSecLongitudeCol, sec.X}, {kSecLatitudeCol, sec.Y}});
  }
}

void PathEdits::MoveRelease(bool facility, double x, double y) {
  if (moveIndx_ == 0) return;
  Model& m = s_.model;
  const auto i = static_cast<size_t>(moveIndx_);
  // References into the model: the assignments below move the record itself.
  float& X = facility ? m.Facilities[i].X : m.Sectors[i].X;
  float& Y = facility ? m.Facilities[i].Y : m.Sectors[i].Y;
  X = static_cast<float>(x);
  Y = static_cast<float>(y);
  WriteXY(facility, moveIndx_);
  w_.controls.lblInfo = {};
}

// Puts the last moved facility or sector back. If facility 3 went from 10, 20 to 12, 25, the saved
// entry is 3, 10, 20 and those coordinates return to the model and the grid.
void PathEdits::Undo(bool facility) {
  MoveUndo& u = facility ? w_.LastFacMove : w_.LastSecMove;
  Model& m = s_.model;
  const size_t n = facility ? FacilitiesInUse(m) : SectorsInUse(m);
  // The saved index is tested against the present count, as the number of records may have changed
  // since the move.
  if (u.index < 1 || static_cast<size_t>(u.index) > n) {
    ui_.MsgBox(facility ? kNoFacUndo : kNoSecUndo);
    return;
  }
  const auto i = static_cast<size_t>(u.index);
  (facility ? m.Facilities[i].X : m.Sectors[i].X) = u.x;
  (facility ? m.Facilities[i].Y : m.Sectors[i].Y) = u.y;
  WriteXY(facility, u.index);
  w_.controls.lblInfo = {};
  // Emptied once used, as there is one level of undo. This must follow the last use of u.index,
  // because u refers to the saved entry itself.
  u = MoveUndo{};
  w_.DisplayModel();
  w_.LabelsAgain();
}

void PathEdits::cmdUnmoveFacClick() { Undo(true); }
void PathEdits::cmdUnmoveSecClick() { Undo(false); }

// Clicking an armed mode ends it without a question. The drags painted black and white marks
// straight onto the picture, so the model is drawn afresh and the labels are put on it again.
void PathEdits::MoveButton(DPMode mode, const char* question, const char* title) {
  if (w_.Armed(mode)) {
    w_.SetArmed(mode, false);
    w_.DisplayModel();
    w_.LabelsAgain();
    return;
  }
  if (ui_.MsgBox(question, MsgButtons::YesNo, title) == Answer::Yes) w_.ToggleMode(mode);
}

void PathEdits::cmdMoveFacClick() { MoveButton(DPMode::MoveFac, kMoveFacQuestion, kMoveFacTitle); }
void PathEdits::cmdMoveSecClick() { MoveButton(DPMode::MoveSec, kMoveSecQuestion, kMoveSecTitle); }

// Unlike MoveButton, ending the mode here redraws nothing.
void PathEdits::AskAndArm(DPMode mode, const char* question) {
  if (w_.Armed(mode)) {
    w_.SetArmed(mode, false);
    return;
  }
  if (ui_.MsgBox(question, MsgButtons::OKCancel) == Answer::OK) w_.ToggleMode(mode);
}

void PathEdits::cmdNewFacClick() { AskAndArm(DPMode::NewFac, kNewFacQuestion); }
void PathEdits::cmdChgFacClick() { AskAndArm(DPMode::ChgFac, kChgFacQuestion); }
void PathEdits::cmdChgSecClick() { AskAndArm(DPMode::ChgSec, kChgSecQuestion); }

// ---- New facility

void PathEdits::NewFacClick(double x, double y) {
  Model& m = s_.model;
  const size_t had = FacilitiesInUse(m);
  // The new facility must fit the header's limit and both record arrays, so the smallest counts: a
  // limit of 500 with 400 facility and 450 text slots gives room for 400. A negative limit is
  // taken as 0.
  const size_t room = std::min(
      {static_cast<size_t>(std::max<int16_t>(m.Header.MaxFacilities, 0)), m.Facilities.size(), m.FacilityTexts.size()});
  if (had >= room) {
    ui_.MsgBox(kMaxFacilities);
    w_.SetArmed(DPMode::NewFac, false);
    return;
  }
  const size_t n = had + 1;
  m.Header.FacilityCount = static_cast<int16_t>(n);
  s_.grid.FacRowsChanged = true;
  // The largest key, not the last one: a model read out of key order would otherwise repeat a key.
  int32_t key = 100;
  // The loop stops short of n, whose key is not yet set. Keys are held in hundredths, so 100 is
  // one whole step: keys 100, 300, 200 give 400. The first facility gets 100.
  if (n > 1) {
    int32_t largest = m.Facilities[1].MapKey;
    for (size_t f = 2; f < n; ++f) largest = std::max(largest, m.Facilities[f].MapKey);
    key = largest + 100;
  }
  // The slot is cleared before the fields below are filled; the other way round the new values
  // would be lost.
  ClearFacRec(m, static_cast<int>(n));
  FacilityRec& f = m.Facilities[n];
  f.MapKey = key;
  f.X = static_cast<float>(x);
  f.Y = static_cast<float>(y);
  f.Name.set(kNewStore);
  f.DrawPct = 95;
  f.Image = 100;
  f.Curve = 65;
  f.SalesArea = 1;
  f.TotalArea = 1;
  f.Radius = 0;
  f.ObservedVolume = IsBalance(s_.run) ? 1.0F : 0.0F;
  f.StoreClass = m.Header.DefaultStoreClass;
  // These arrays are sized apart from the facilities, so each is written only where it reaches n.
  if (n <= m.FacilitySize.size()) m.FacilitySize[n] = 1;
  if (n <= m.ClosedFlag.size()) m.ClosedFlag[n] = false;
  if (n <= m.SisterMember.size()) m.SisterMember[n] = false;
  m.FacilityTexts[n].Chain.set(kNewStore);
  if (n <= m.LifestyleWeights.facilities())
    std::fill_n(m.LifestyleWeights.facility(n), m.LifestyleWeights.firstCount() * m.LifestyleWeights.secondCount(),
                int16_t{100});
  s_.calc.DistancesCalculated = false;
  s_.calc.PullCalculated = false;
  if (links_.grids) {
    GridEventsOff off(s_.run);
    LoadNewFacRow(s_, links_.grids->spfacil1);
  }
  s_.run.FacColumnSorted = false;
  w_.FacGridRow.reset();

  // The chain: joined by name, or a new one of one facility, black.
  ChainTable& t = maps_.Chains;
  const std::string chain = FieldText(m.FacilityTexts[n].Chain);
  m.FacilityTexts[n].Chain.set(chain);
  int16_t c = 0;
  // The first chain with this name wins, since a found c ends the loop. Stored names are compared
  // without their outer blanks, and c stays 0 when none matches.
  for (int16_t k = 1; k <= t.ChainCount && c == 0; ++k)
    if (static_cast<size_t>(k) <= t.ChainName.size() && Trimmed(t.ChainName[static_cast<size_t>(k)]) == chain) c = k;
  if (c == 0) {
    // The new chain takes the next number. The three arrays run in parallel and are grown only
    // where too short, so spare slots are reused.
    c = static_cast<int16_t>(t.ChainCount + 1);
    const auto cs = static_cast<size_t>(c);
    if (t.ChainName.size() < cs) t.ChainName.resize(cs);
    if (t.ChainFacCount.size() < cs) t.ChainFacCount.resize(cs);
    if (t.ChainColor.size() < cs) t.ChainColor.resize(cs);
    t.ChainCount = c;
    t.ChainName[cs] = chain;
    t.ChainColor[cs] = kBlack;
    t.ChainFacCount[cs] = 1;
  } else {
    ++t.ChainFacCount[static_cast<size_t>(c)];
  }
  if (t.FacChainIndx.size() < n) t.FacChainIndx.resize(n);
  t.FacChainIndx[n] = c;

  // One arming places one facility; the next needs the button again.
  w_.SetArmed(DPMode::NewFac, false);
  ui_.MsgBox(kNewFacIs + MapKeyText(key));
  // In thematic mode the facility is stored and announced but no symbol is drawn.
  if (maps_.Flags.ThematicMode) return;
  const Rgb colour = t.ChainColor[static_cast<size_t>(c)];
  const double d = w_.dpsize;
  pic_.SetFillColor(colour);
  pic_.SetForeColor(colour);
  pic_.FilledBox(f.X - d, f.Y - d, f.X + d, f.Y + d, colour);
  if (maps_.Flags.FacMKOn) {
    pic_.CurrentX = f.X + 2.2 * d;
    pic_.CurrentY = f.Y + d;
    pic_.Print(MapKeyText(key));
  }
}

// ---- Chg Facil and Chg Sec

void PathEdits::ChangeClick(bool facility, double x, double y) {
  const Model& m = s_.model;
  ChgFacSecDialog d;
  if (facility) {
    // Closed facilities cannot be picked; one beyond the end of ClosedFlag counts as open. On a
    // tie the later record wins, for sectors too, unlike the sector move in MovePress.
    const int f = NearestPoint(
        FacilitiesInUse(m), [&](size_t k) { return !(k <= m.ClosedFlag.size() && m.ClosedFlag[k]); },
        [&](size_t k) { return m.Facilities[k].X; }, [&](size_t k) { return m.Facilities[k].Y; }, x, y, true);
    if (f == 0) return;
    ChangeFacIndx = static_cast<int16_t>(f);
    // Divided by 100.0 and not by 100, to keep the hundredths: key 1250 becomes 12.5, where
    // whole-number division would give 12.
    d.lblID = "Facility " + FormatPicture(m.Facilities[static_cast<size_t>(f)].MapKey / 100.0, "#.##");
  } else {
    const int sec = NearestPoint(
        SectorsInUse(m), [](size_t) { return true; }, [&](size_t k) { return m.Sectors[k].X; },
        [&](size_t k) { return m.Sectors[k].Y; }, x, y, true);
    if (sec == 0) return;
    ChangeSecIndx = static_cast<int16_t>(sec);
    d.lblID = "Sector " + FormatPicture(m.Sectors[static_cast<size_t>(sec)].MapKey / 100.0, "#.##");
  }
  if (!links_.dialogs) return;
  // Taken before the dialog runs, because the dialog's writer changes this same record and the old
  // draw could not be compared afterwards.
  const float drawBefore = facility ? m.Facilities[static_cast<size_t>(ChangeFacIndx)].DrawPct : 0;
  const bool changed = links_.dialogs->ChangeFacSec(d, ChangeFacIndx, ChangeSecIndx);
  // A cancel clears the facility index whichever kind was being changed; the range test further
  // down then skips the facility's row.
  if (!changed) ChangeFacIndx = 0;
  // A new draw asks about the facility's survey as one typed into the grid does.
  if (changed && facility) {
    const FacilityRec& f = m.Facilities[static_cast<size_t>(ChangeFacIndx)];
    if (f.DrawPct != drawBefore)
      OfferSurveyRescale(s_, links_.grids ? &links_.grids->spcorr : nullptr, ui_, {{f.MapKey, f.DrawPct}});
  }
  if (!links_.grids) return;
  GridEventsOff off(s_.run);
  if (facility) {
    // Cancel leaves the facility's row as it was.
    if (ChangeFacIndx < 1 || static_cast<size_t>(ChangeFacIndx) > FacilitiesInUse(m)) return;
    const FacilityRec& f = m.Facilities[static_cast<size_t>(ChangeFacIndx)];
    // The cells are filled from the model, not from the dialog's texts, so the grid shows what was
    // stored.
    WriteCells(links_.grids->spfacil1, FacilityRows(s_), ChangeFacIndx,
               {{kFacCurveCol, f.Curve}, {kFacDrawCol, f.DrawPct}, {kFacRadiusCol, f.Radius}});
  } else {
    // A cancelled sector change writes its unchanged values back: no harm.
    if (ChangeSecIndx < 1 || static_cast<size_t>(ChangeSecIndx) > SectorsInUse(m)) return;
    const SectorRec& sec = m.Sectors[static_cast<size_t>(ChangeSecIndx)];
    WriteCells(links_.grids->spsector1, SectorRows(s_), ChangeSecIndx,
               {{kSecFloatCol, sec.FloatPct}, {kSecPceCol, sec.Pce}, {kSecRadiusCol, sec.Radius}});
  }
}

}  // namespace tavri
