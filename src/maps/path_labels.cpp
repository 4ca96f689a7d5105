/*
 * Prints facility and sector labels onto the map picture and takes them off by drawing the same
 * figures in white. A click on an option erases with the old option, stores the new one and then
 * prints, in that order, because the eraser rebuilds the old labels from the stored option and the
 * model. The window holds what the eraser must know of the last printing: the option, whether
 * closed facilities were included, and the largest value behind the bars. Sector labels and plain
 * discs are also kept as keyed layers, so an unchanged drawing is laid down again without being
 * redrawn.
 */
#include "maps/path_labels.h"

#include <cmath>

#include "base/codec.h"
#include "base/number_format.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "maps/display_model.h"
#include "maps/drawing_key.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/sector_fields.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite = kRgbWhite;

// A facility beyond the end of ClosedFlag counts as open.
bool Closed(const Model& m, size_t i) { return i <= m.ClosedFlag.size() && m.ClosedFlag[i]; }

// A stored text as it prints: the whole field, trailing blanks kept, up to a NUL of a field never
// written.
std::string Stored(const std::string& field) { return CutAtNul(field); }

// Text whitened in another style than it was printed in would leave parts behind, so printing and
// erasing both call this first. Only the italic flag changes; the rest of the font is kept.
void ItalicOff(MapPicture& pic) {
  if (!pic.Font().italic) return;
  FontSpec font = pic.Font();
  font.italic = false;
  pic.SetFont(font);
}

// True for options whose label is a number. Option 0, the lifestyle code and numbers outside the
// table are not, so this also guards the reads of kSecLabelOptions.
bool ValueOption(int option) {
  return (option >= 1 && option < kLifestyleOption) || (option >= kFirstExtraOption && option < kOptSecCount);
}

}  // namespace

// The position in this table is the option's number, so rows must not be reordered. The last field
// prints negative values in red. The lifestyle row and the rows at the end name no field, because
// their data is read elsewhere.
const std::array<SecLabelOption, kOptSecCount> kSecLabelOptions{{
    {kFieldNone, "", false},
    {kFieldFloatDollars, "#", false},
    {kFieldPotential, "#", false},
    {kFieldAvailable, "#", false},
    {kFieldCensusPop, "#", false},
    {kFieldCurrentPop, "#", false},
    {kFieldGrowth, "#0.0", true},
    {kFieldPce, "#0.00", false},
    {kFieldHouseholdSize, "#0.0", false},
    {kFieldMedianIncome, "#,###", false},
    {kFieldRadius, "#.0", false},
    {kFieldWhite, "#0.0", false},
    {kFieldBlack, "#0.0", false},
    {kFieldHispanic, "#0.0", false},
    {kFieldAsian, "#0.0", false},
    {kFieldMilitary, "#0.0", false},
    {kFieldCollege, "#0.0", false},
    {kFieldUnder18, "#0.0", false},
    {kFieldOver65, "#0.0", false},
    {kFieldFloatPct, "#0.0", false},
    {kFieldCensusTract, "#0.00", false},
    {kFieldOther, "#0.0", false},
    {kFieldFutureGrowth, "#0.0", true},
    {kFieldNone, "", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
    {kFieldNone, "#0.##", false},
}};

bool FacLabelled(const Model& m, int option, size_t i, bool closedToo) {
  // The range is tested first, as the option indexes the table below.
  if (option < 1 || option >= kOptFacCount) return false;
  if (!Closed(m, i)) return true;
  return closedToo && kFacLabelOptions[static_cast<size_t>(option)].withClosed;
}

// Gives no text when the label is to be left out, which differs from an empty text. Arrays that do
// not reach facility i count as 0 or as an empty text.
std::optional<std::string> FacLabelText(const Session& s, const Vec1<float>& salesPerSqFt, int option, size_t i) {
  const Model& m = s.model;
  const FacilityRec& f = m.Facilities[i];
  const std::string_view pattern =
      option >= 1 && option < kOptFacCount ? kFacLabelOptions[static_cast<size_t>(option)].pattern : "";
  const float volume = i <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[i] : 0.0F;
  switch (option) {
    case 1: return FormatPicture(f.Image, pattern);
    case 2: return FormatPicture(f.Curve, pattern);
    case 3: return FormatPicture(f.DrawPct, pattern);
    case 4: return FormatPicture(i <= m.FacilitySize.size() ? m.FacilitySize[i] : 0.0F, pattern);
    case 5: return Stored(f.Name.str());
    case 6: return FormatPicture(i <= salesPerSqFt.size() ? salesPerSqFt[i] : 0.0F, pattern);
    case 7: return FormatPicture(f.ObservedVolume, pattern);
    // A volume below 1 is taken as not calculated, and the draw's share of the observed volume
    // stands in: a draw of 95 and an observed 200 give 190.
    case 8: return FormatPicture(volume < 1 ? f.DrawPct / 100 * f.ObservedVolume : volume, pattern);
    case 9: {
      const double potential = s.calc.MarketTotals.Potential;
      // Written as a negated test so that NaN is turned away along with 0 and negatives. With a
      // potential of 400, a volume of 50 prints as 12.5.
      if (!(potential > 0)) return std::nullopt;
      return FormatPicture(static_cast<double>(volume) * 100 / potential, pattern);
    }
    // A radius of 0 means the model's default applies, so that is what gets printed.
    case 10: return FormatPicture(f.Radius == 0 ? m.Header.DefaultRadius : f.Radius, pattern);
    case 11: return Stored(i <= m.CrossStreet.size() ? m.CrossStreet[i].str() : std::string());
    case 12: return FormatPicture(static_cast<double>(f.ImageRank), pattern);
    case 13: return FormatPictureText(Stored(f.IpaRankText.str()), pattern);
    case 14: return Stored(i <= m.FacilityTexts.size() ? m.FacilityTexts[i].Address.str() : std::string());
    case 15: return Stored(i <= m.FacilityTexts.size() ? m.FacilityTexts[i].City.str() : std::string());
    default: return std::nullopt;
  }
}

// The result has one slot more than there are sectors; slot 0 is unused, so a sector's number is
// its index. Sectors without a value, and options that are not numbers, stay at 0.
std::vector<float> SecLabelValues(const Model& m, int option) {
  const size_t n = SectorsInUse(m);
  std::vector<float> out(n + 1, 0.0F);
  if (!ValueOption(option)) return out;
  if (option >= kFirstExtraOption) {
    const size_t col = static_cast<size_t>(option - kLifestyleOption);
    // The extra columns may cover fewer sectors than are in use; the rest keep 0.
    const size_t k = std::min(n, m.ExtraSecCols.size());
    for (size_t i = 1; i <= k; ++i) out[i] = m.ExtraSecCols.unchecked(i).Values[col];
    return out;
  }
  // The selection's values: the default radius for a radius of 0, the growths guarded by their
  // bases; each label shows the value in single precision.
  const std::vector<double> v =
      SectorFieldValues(m, kSecLabelOptions[static_cast<size_t>(option)].field, FieldUse::Selection);
  // v has an unused slot 0 as well, so its last sector is size - 1.
  const size_t k = std::min(n, v.size() - 1);
  for (size_t i = 1; i <= k; ++i) out[i] = static_cast<float>(v[i]);
  return out;
}

std::string SecLabelText(const Model& m, int option, size_t i, float value) {
  if (option == kLifestyleOption) return Stored(m.Sectors[i].LifestyleCode.str());
  if (!ValueOption(option)) return {};
  return FormatPicture(value, kSecLabelOptions[static_cast<size_t>(option)].pattern);
}

// Starts at 0, so values that are all negative or zero give 0. SecLabels then draws no bars, which
// also keeps SecBarBox from dividing by 0.
float MaxSecInfo(const std::vector<float>& values) {
  float max = 0;
  for (size_t i = 1; i < values.size(); ++i)
    if (values[i] > max) max = values[i];
  return max;
}

// A square around the sector, raised by up to ten times dpsize in proportion to the value. With
// dpsize 2, a value of 50 and a largest of 200, the bar is 0.25 * 20 = 5, so y runs from y - 2 to
// y + 7. maxSecInfo must be above 0.
BarBox SecBarBox(float x, float y, float value, float maxSecInfo, float dpsize) {
  const float bar = value / maxSecInfo * (dpsize * 10);
  return {static_cast<double>(x) - dpsize, static_cast<double>(y) - dpsize, static_cast<double>(x) + dpsize,
          static_cast<double>(y) + dpsize + bar};
}

// ---- PathLabels

PathLabels::PathLabels(Session& s, MapState& maps, PathWindow& w, MapPicture& pic)
    : s_(s), maps_(maps), w_(w), pic_(pic) {}

void PathLabels::FacLabels(int option, bool erasing) {
  const Model& m = s_.model;
  // Closed facilities: while they are shown when printing, as they were printed when erasing.
  const bool closedToo = erasing ? w_.ClosedFacLabels : maps_.Flags.ShowClosedFacils;
  const size_t n = FacilitiesInUse(m);
  if (erasing) pic_.SetForeColor(kWhite);
  for (size_t i = 1; i <= n; ++i) {
    if (!FacLabelled(m, option, i, closedToo)) continue;
    const std::optional<std::string> text = FacLabelText(s_, w_.SalesPerSqFt, option, i);
    if (!text) continue;
    // Printing takes each facility's chain colour; erasing keeps the white set before the loop.
    if (!erasing) pic_.SetForeColor(FacilityChainColour(maps_.Chains, i));
    const FacilityRec& f = m.Facilities[i];
    pic_.CurrentX = f.X;
    // The height comes from a fixed sample, so the offset is the same for every label and the
    // eraser hits the same spot.
    pic_.CurrentY = f.Y + pic_.TextHeight("123") / 2;
    pic_.Print(*text);
  }
}

// These are the options for which FacLabelText reads calculated figures, so the two must be kept
// in step.
bool FacLabelCalculated(int option) { return option == 6 || option == 8 || option == 9; }

void PathLabels::ShowFacInfo(int option) {
  if (FacLabelCalculated(option)) {
    // Sales per area, TA Vol and % of potential are the calculation's: drawn only from the model
    // as it now is, or not at all.
    const FiguresNow now = s_.mainEdit.CurrentFigures();
    if (now == FiguresNow::Stopped) {
      // Nothing was printed, so the option and its button go back to none; otherwise the next
      // click would erase labels that are not there.
      w_.FacLabelOption = 0;
      w_.controls.OptFacSelected = 0;
      return;
    }
    if (now == FiguresNow::Recalculated) w_.SalesPerSqFt = ComputeSalesPerSqFt(s_);
  }
  w_.ClosedFacLabels = false;
  pic_.SetForeColor(kBlue);
  ItalicOff(pic_);
  if (option >= 1 && option < kOptFacCount) FacLabels(option, false);
  // Remembered for the eraser: the flag may be switched before the labels are taken off, and the
  // closed facilities printed now must still be whitened.
  if (maps_.Flags.ShowClosedFacils) w_.ClosedFacLabels = true;
}

void PathLabels::EraseFacInfo() {
  ItalicOff(pic_);
  if (w_.FacLabelOption >= 1 && w_.FacLabelOption < kOptFacCount) FacLabels(w_.FacLabelOption, true);
}

namespace {

// Everything the sector labels of an option are drawn from besides the picture's state.
uint64_t SecLabelsKey(const Model& m, int option, const std::vector<float>& values, bool varIcons, float maxSecInfo,
                      float d, double h) {
  // Whether the call is an erasing one is left out of the key on purpose, so the eraser can find
  // the layer that the printing stored.
  DrawingKey k;
  k.Add(option);
  k.Add(varIcons);
  k.Add(maxSecInfo);
  k.Add(d);
  k.Add(h);
  k.Add(values.size());
  for (size_t i = 1; i < values.size(); ++i) {
    const SectorRec& sec = m.Sectors[i];
    k.Add(sec.X);
    k.Add(sec.Y);
    // For the lifestyle option the values are all 0 and would not show a changed code, so the code
    // itself goes into the key.
    if (option == kLifestyleOption)
      k.Add(sec.LifestyleCode.str());
    else
      k.Add(values[i]);
  }
  return k.Value();
}

}  // namespace

void PathLabels::SecLabels(int option, bool erasing) {
  const Model& m = s_.model;
  const Rgb colour = erasing ? kWhite : kGreen;
  pic_.SetFillColor(colour);
  pic_.SetForeColor(colour);
  pic_.SetFillStyle(FillStyle::Solid);
  ItalicOff(pic_);
  // Renewed before the option is tested, so the size is current even when there is nothing to
  // print. The marks in the moves use the same field.
  w_.dpsize = static_cast<float>(SymbolSize(pic_));
  if (!ValueOption(option) && option != kLifestyleOption) return;
  const std::vector<float> values = SecLabelValues(m, option);
  const bool lifestyle = option == kLifestyleOption;
  // Set only when printing. The eraser reuses the stored maximum, so its bars come out as high as
  // the printed ones even if the values have changed.
  if (!erasing && !lifestyle && w_.VarIconSize) w_.maxSecInfo = MaxSecInfo(values);
  const bool red = kSecLabelOptions[static_cast<size_t>(option)].redBelowZero && !erasing;
  const bool bars = w_.maxSecInfo > 0 && w_.VarIconSize;
  const float d = w_.dpsize;
  const double h = pic_.TextHeight("123");
  // The printing is kept as a layer: printed again over the same picture state it is laid over,
  // and its eraser whitens the pixels it covers where the eraser draws the same figures in white
  // (the texts, and the bars or nothing; not the discs, which it does not erase).
  const uint64_t key = SecLabelsKey(m, option, values, w_.VarIconSize, w_.maxSecInfo, d, h);
  if (erasing) {
    if (!lifestyle && (bars || !w_.VarIconSize)) {
      // The printing started with a green pen and fill, so the layer is looked up under those
      // colours. White is restored for the drawing below in case no layer is found.
      pic_.SetFillColor(kGreen);
      pic_.SetForeColor(kGreen);
      const bool wiped = pic_.WipeLayer(key);
      pic_.SetFillColor(kWhite);
      pic_.SetForeColor(kWhite);
      if (wiped) return;
    }
  } else if (pic_.PutLayer(key)) {
    return;
  }
  // Only a printing is recorded, and the EndLayer after the loop closes it. The return above comes
  // before this line, so a layer is not left open.
  if (!erasing) pic_.BeginLayer(key);
  const size_t n = values.size() - 1;
  for (size_t i = 1; i <= n; ++i) {
    const SectorRec& sec = m.Sectors[i];
    const float v = values[i];
    pic_.CurrentX = sec.X;
    pic_.CurrentY = sec.Y + h / 2;
    if (red && v < 0) {
      pic_.SetForeColor(kRed);
      pic_.Print(SecLabelText(m, option, i, v));
      // Back to green at once, or the labels after a negative value would be red too.
      pic_.SetForeColor(kGreen);
    } else {
      pic_.Print(SecLabelText(m, option, i, v));
    }
    if (lifestyle && !erasing) {
      // The lifestyle option draws its disc whether or not icon sizes vary.
      pic_.Circle(sec.X, sec.Y, d, kGreen);
    } else if (bars) {
      // The lifestyle eraser covers the disc with the square of a value of 0.
      const BarBox b = SecBarBox(sec.X, sec.Y, lifestyle ? 0.0F : v, w_.maxSecInfo, d);
      pic_.Box(b.x1, b.y1, b.x2, b.y2, erasing ? kWhite : kBlack);
    } else if (w_.VarIconSize && !erasing) {
      // Reached when icon sizes vary but the largest value is 0: with no scale for bars, each
      // sector gets a plain disc.
      pic_.Circle(sec.X, sec.Y, d, kGreen);
    }
  }
  if (!erasing) pic_.EndLayer();
}

void PathLabels::PlainSectorDiscs() { PlainDiscs(maps_.Flags.SecMKOn); }

// Lays down the stored drawing if one exists, else draws and stores it. The key holds the size,
// text height, key switch and each sector's place and map key, so a change in one of these leads
// to a fresh drawing.
void PathLabels::PlainDiscs(bool keys) {
  const Model& m = s_.model;
  const double d = SymbolSize(pic_);
  DrawingKey k;
  k.Add(d);
  k.Add(pic_.TextHeight("123"));
  k.Add(keys);
  k.Add(SectorsInUse(m));
  for (size_t i = 1; i <= SectorsInUse(m); ++i) {
    k.Add(m.Sectors[i].X);
    k.Add(m.Sectors[i].Y);
    k.Add(m.Sectors[i].MapKey);
  }
  if (pic_.PutLayer(k.Value())) return;
  pic_.BeginLayer(k.Value());
  DrawPlainSectors(m, d, keys, pic_);
  pic_.EndLayer();
}

void PathLabels::ShowSecInfo(int option) { SecLabels(option, false); }

void PathLabels::EraseSecInfo() {
  ItalicOff(pic_);
  const int option = w_.SecLabelOption;
  // With no sector label on, SecLabels is not called, so the pen, fill and dpsize stay as they
  // are.
  if (ValueOption(option) || option == kLifestyleOption) SecLabels(option, true);
}

void PathLabels::OptFacClick(int index) {
  if (w_.FacLabelOption > 0) {
    EraseFacInfo();
    w_.ClosedFacLabels = false;
  }
  // Stored before ShowFacInfo, which sets the option back to 0 when the calculation is stopped;
  // stored afterwards, it would undo that.
  w_.FacLabelOption = static_cast<int16_t>(index);
  w_.controls.OptFacSelected = index;
  if (index > 0) ShowFacInfo(index);
}

void PathLabels::OptSecClick(int index) {
  // Must run while SecLabelOption still holds the old option, from which the eraser works out what
  // to whiten.
  if (w_.SecLabelOption > 0) EraseSecInfo();
  w_.SecLabelOption = static_cast<int16_t>(index);
  w_.controls.OptSecSelected = index;
  if (index > 0) {
    ShowSecInfo(index);
  } else if (w_.VarIconSize) {
    // The white boxes of the eraser took the sector symbols with them; their keys stand clear.
    PlainDiscs(false);
  }
}

// The flag is switched before drawing, because SecLabels reads it. Switching off needs a full
// redraw, as the eraser does not remove discs; switching on can print over what is there. Without
// a sector label the picture stays unchanged.
void PathLabels::CheckVarIconClick() {
  if (w_.VarIconSize) {
    w_.VarIconSize = false;
    if (w_.SecLabelOption != 0) w_.cmdRedrawClick();
  } else {
    w_.VarIconSize = true;
    if (w_.SecLabelOption != 0) ShowSecInfo(w_.SecLabelOption);
  }
}

void PathLabels::cmdFacMKClick() {
  // Flipped before the printing call, which is handed maps_ and so gets the new state; the sector
  // button below does the same.
  maps_.Flags.FacMKOn = !maps_.Flags.FacMKOn;
  w_.ClearDPModes();
  PrintFacilityKeys(s_.model, maps_, pic_);
}

void PathLabels::cmdSecMKClick() {
  maps_.Flags.SecMKOn = !maps_.Flags.SecMKOn;
  w_.ClearDPModes();
  PrintSectorKeys(s_.model, maps_, pic_, true);
}

}  // namespace tavri
