/*
 * Turns a chosen value code into label text and prints or erases that text on the map picture. The
 * drawing and erasing entry points share one private routine per kind, facility or sector, and
 * differ only in the flag that picks the colour. Those routines take their text from the same
 * model and tables each time, so an erase covers a label only while the model and the code are as
 * they were when it was printed. Codes index the label tables directly, which ties the row order
 * to the code numbers.
 */
#include "maps/group_labels.h"

#include "base/number_format.h"
#include "calc/geometry.h"
#include "maps/map_picture.h"
#include "maps/sector_fields.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace tavri {

namespace {

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kRed{255, 0, 0};

// Code 0 (none) fails here as an unknown code does, so a code that passes, 1 to 3 here and 1 to 21
// for sectors, can index its label table directly.
bool FacCode(int code) { return code >= 1 && code < kGroupFacCodeCount; }
bool SecCode(int code) { return code >= 1 && code < kGroupSecCodeCount; }

}  // namespace

// Values of single-precision fields and products print as singles; the counts, shares and the
// float dollars as the doubles they are computed in.
const std::array<GroupSecLabel, kGroupSecCodeCount> kGroupSecLabels{{
    {"mnuDisPSNone", kFieldNone, "", false, false, CaptionWord::None, ""},
    {"mnuDisPSfloat", kFieldFloatPct, "#0.0", false, false, CaptionWord::Float, " % is displayed"},
    {"mnuDisPSpce", kFieldPce, "#0.00", false, false, CaptionWord::PceDotted, " is displayed"},
    {"mnuDisPSRadius", kFieldRadius, "#.0", false, false, CaptionWord::None, "Radius is displayed"},
    {"mnuDisPSfloatD", kFieldFloatDollars, "#", true, false, CaptionWord::Float, " $ are displayed"},
    {"mnuDisPSpotential", kFieldPotential, "#", false, false, CaptionWord::None, "Potential is displayed"},
    {"mnuDisPSavailable", kFieldAvailable, "#", false, false, CaptionWord::None, "Available $ are displayed"},
    {"mnuDisPScensus", kFieldCensusPop, "#", true, false, CaptionWord::None, "Census population is displayed"},
    {"mnuDisPScurpop", kFieldCurrentPop, "#", true, false, CaptionWord::None, "Current population is displayed"},
    {"mnuDisPSgrowth", kFieldGrowth, "#0.0", false, true, CaptionWord::None, "Growth is displayed"},
    {"mnuDisPSsize", kFieldHouseholdSize, "#0.0", true, false, CaptionWord::None, "Household size is displayed"},
    {"mnuDisPSincome", kFieldMedianIncome, "#,###", true, false, CaptionWord::None, "Household income is displayed"},
    {"mnuDisPStract", kFieldCensusTract, "#0.00", false, false, CaptionWord::None, "Tract is displayed"},
    {"mnuDisPSwhite", kFieldWhite, "#0.0", true, false, CaptionWord::None, "% White is displayed"},
    {"mnuDisPSblack", kFieldBlack, "#0.0", true, false, CaptionWord::None, "%Black is displayed"},
    {"mnuDisPShispanic", kFieldHispanic, "#0.0", true, false, CaptionWord::None, "% Hispanic is displayed"},
    {"mnuDisPSasian", kFieldAsian, "#0.0", true, false, CaptionWord::None, "% Asian is displayed"},
    {"mnuDisPSother", kFieldOther, "#0.0", true, false, CaptionWord::None, "% Other is displayed"},
    {"mnuDisPSmilitary", kFieldMilitary, "#0.0", true, false, CaptionWord::None, "% Military is displayed"},
    {"mnuDisPScollege", kFieldCollege, "#0.0", true, false, CaptionWord::None, "% College is displayed"},
    {"mnuDisPSlt18", kFieldUnder18, "#0.0", true, false, CaptionWord::None, "% < 18 is displayed"},
    {"mnuDisPSgt65", kFieldOver65, "#0.0", true, false, CaptionWord::None, "% > 65 is displayed"},
}};

std::string FacInfoCaption(int code, const VocabularyWords& w) {
  switch (code) {
    case 1: return w.CurveWord + " is displayed";
    case 2: return w.DrawWord + " is displayed";
    case 3: return "Radius is displayed";
    default: return {};
  }
}

// Captions that follow a vocabulary word carry their own leading space in the table, so the two
// parts are joined without a separator. A row with CaptionWord::None adds an empty word.
std::string SecInfoCaption(int code, const VocabularyWords& w) {
  if (!SecCode(code)) return {};
  const GroupSecLabel& l = kGroupSecLabels[static_cast<size_t>(code)];
  const std::string word = l.word == CaptionWord::Float       ? w.FloatWord
                           : l.word == CaptionWord::PceDotted ? w.PceWordDotted
                                                              : "";
  return word + std::string(l.caption);
}

// Facility i counts from 1 and isn't checked here; the caller keeps it within the facilities in
// use.
std::string FacInfoText(const Model& m, int code, size_t i) {
  if (!FacCode(code)) return {};
  const FacilityRec& f = m.Facilities[i];
  const std::string_view pattern = kGroupFacLabels[static_cast<size_t>(code)].pattern;
  switch (code) {
    case 1: return FormatPicture(f.Curve, pattern);
    case 2: return FormatPicture(f.DrawPct, pattern);
    // Only code 3 can reach this branch, since the check above has turned away the rest.
    default: return FormatPicture(f.Radius == 0 ? m.Header.DefaultRadius : f.Radius, pattern);
  }
}

std::vector<SecInfoLabel> SecInfoTexts(const Model& m, int code) {
  if (!SecCode(code)) return {};
  const GroupSecLabel& l = kGroupSecLabels[static_cast<size_t>(code)];
  const std::vector<double> values = SectorFieldValues(m, l.field, FieldUse::Selection);
  std::vector<SecInfoLabel> out(values.size());
  // Entry 0 stays blank because sectors count from 1. An empty value list gives an empty result.
  for (size_t i = 1; i < values.size(); ++i) {
    const double v = values[i];
    out[i].text = l.wide ? FormatPicture(v, l.pattern) : FormatPicture(static_cast<float>(v), l.pattern);
    // The sign is taken from the value before formatting, so -0.04 under "#0.0" still counts as
    // negative although one decimal leaves nothing of it.
    out[i].negative = l.redBelowZero && v < 0;
  }
  return out;
}

// The position in the table is the code: "mnuDisPSpce" gives sector code 2. An unknown name also
// comes back with facility false, so test the code for -1 before reading the kind.
DisplayParamItem FindDisplayParamItem(std::string_view name) {
  for (size_t c = 0; c < kGroupFacLabels.size(); ++c)
    if (kGroupFacLabels[c].item == name) return {true, static_cast<int>(c)};
  for (size_t c = 0; c < kGroupSecLabels.size(); ++c)
    if (kGroupSecLabels[c].item == name) return {false, static_cast<int>(c)};
  return {};
}

// ---- GroupLabels

GroupLabels::GroupLabels(Session& s, MapPicture& pic) : s_(s), pic_(pic) {}

void GroupLabels::FacLabels(int code, bool erasing) {
  const Model& m = s_.model;
  if (!FacCode(code)) {
    // Drawing with no value to show still leaves the picture's colour at blue; erasing leaves it
    // untouched.
    if (!erasing) pic_.SetForeColor(kBlue);
    return;
  }
  pic_.SetForeColor(erasing ? kRgbWhite : kBlue);
  // One height, measured from fixed digits, places every label, so printing and erasing start at
  // the same points. With a height of 2, a facility at Y 10 has its label at 11.
  const double h = pic_.TextHeight("123");
  const size_t n = FacilitiesInUse(m);
  for (size_t i = 1; i <= n; ++i) {
    // The flag list may be shorter than the facility list; a facility beyond its end counts as
    // open.
    if (i <= m.ClosedFlag.size() && m.ClosedFlag[i]) continue;
    const FacilityRec& f = m.Facilities[i];
    pic_.CurrentX = f.X;
    pic_.CurrentY = f.Y + h / 2;
    pic_.Print(FacInfoText(m, code, i));
  }
}

void GroupLabels::SecLabels(int code, bool erasing) {
  const Model& m = s_.model;
  const Rgb colour = erasing ? kRgbWhite : kGreen;
  if (!SecCode(code)) {
    if (!erasing) pic_.SetForeColor(kGreen);
    return;
  }
  pic_.SetForeColor(colour);
  const std::vector<SecInfoLabel> labels = SecInfoTexts(m, code);
  const double h = pic_.TextHeight("123");
  for (size_t i = 1; i < labels.size(); ++i) {
    const SectorRec& sec = m.Sectors[i];
    pic_.CurrentX = sec.X;
    pic_.CurrentY = sec.Y + h / 2;
    // Red is for drawing only: an erase must stay white for negative values too, or it would print
    // them again.
    if (labels[i].negative && !erasing) {
      pic_.SetForeColor(kRed);
      pic_.Print(labels[i].text);
      // Back to the common colour, so that the next sector's label isn't red as well.
      pic_.SetForeColor(colour);
    } else {
      pic_.Print(labels[i].text);
    }
  }
}

void GroupLabels::DrawFacInfo(int code) { FacLabels(code, false); }
void GroupLabels::DrawSecInfo(int code) { SecLabels(code, false); }
// Erase with the code that was printed and before the model's values change, as the group
// parameter command does ahead of applying its edits; otherwise the white text would differ from
// the label and leave parts of it showing.
void GroupLabels::EraseFacInfo(int code) { FacLabels(code, true); }
void GroupLabels::EraseSecInfo(int code) { SecLabels(code, true); }

}  // namespace tavri
