/*
 * Turns what is typed or chosen in a header field into settings of the model, the run and the
 * system file, and shows stored settings in the window again. CommitHeaderField picks the commit
 * by control name; the commit checks the value, stores it, marks dependent results as stale and,
 * for dates, recalculates the current populations. It answers with a FieldOutcome holding the
 * text, choice, tab or focus the window should get, of which ApplyFieldOutcome writes the text and
 * choice. SetHeadTxt works the other way and fills the window from the model header.
 */
#include "mainwindow/header_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/codec.h"
#include "base/entry_rule.h"
#include "base/kept_texts.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/capacity_fields.h"
#include "mainwindow/setting_lists.h"
#include "mainwindow/startup.h"
#include "mainwindow/sys_settings.h"
#include "model/field_bounds.h"
#include "session/main_window_port.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// Counted in Windows-1252 bytes: DefaultPathRefusal and SetFilePath both encode a path before they
// measure it.
constexpr size_t kFolderWidth = 66;
// The bounds are narrowed to float because CommitRadius compares them with a float. A bound such
// as 99.99 has a slightly different value as a float than as a double, and a typed bound has to
// compare equal to be accepted.
constexpr float kMinRadius = static_cast<float>(kDefaultRadiusBounds.min);
constexpr float kMaxRadius = static_cast<float>(kDefaultRadiusBounds.max);
// The field year's own range and half a century past its last year.
constexpr int16_t kFirstMarketYear = 1950;
constexpr int16_t kLastMarketYear = 2100;

// An empty text counts as blank too. Only spaces are looked at, so a text holding a tab is not
// blank.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Gives no value both for a text that is no number and for a number the parse refuses, so the
// commits can treat the two alike.
std::optional<float> Float(const std::string& text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<float> v = ParseFloat32(text);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

// A text with a fraction can yield a whole number, which is why commits pass the result to
// ShowWholeTaken: the box then shows the number really stored.
std::optional<int16_t> Whole(const std::string& text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<int16_t> v = ParseWhole16(text);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

std::string Shown(float v) { return GeneralNumber(v); }

// The default bounds of a number box, so that a box without limits of its own still refuses what a
// float setting cannot hold.
constexpr double kFloatMax = std::numeric_limits<float>::max();

struct BoxRule {
  std::string_view control;
  EntryRule rule;
};

// A number box refused in its own words, the value in force shown again.
constexpr EntryRule NumberBox(std::string_view name, std::string_view words, double min = -kFloatMax,
                              double max = kFloatMax, bool mayBeEmpty = false) {
  return {.name = name, .kind = EntryKind::Number, .min = min, .max = max, .mayBeEmpty = mayBeEmpty, .words = words};
}

// The table below takes the width from the header field's own type, so the limit follows when a
// field is made wider or narrower.
constexpr EntryRule TextBox(std::string_view name, size_t width) {
  return {.name = name, .kind = EntryKind::Text, .mayBeEmpty = true, .maxLength = width, .keepsRefused = true};
}

// Each box that is refused through RefuseNotNumber needs an entry here, because its message is
// read from this table. A name must not stand in kJudgedBoxes as well: HeaderBoxRule would find
// only this entry, and HeaderTextBoxes would list the box twice.
constexpr std::array<BoxRule, 11> kBoxRules{{
    // An emptied inflation box is 0.
    {"txtInflation", NumberBox("Inflation %", "The inflation % must be a number", -kFloatMax, kFloatMax, true)},
    {"txtLowImg", NumberBox("Lower limit image", "The lower limit image must be a number")},
    {"txtHiImg", NumberBox("Upper limit image", "The upper limit image must be a number")},
    {"txtTolerance", NumberBox("Fit tolerance", "The fit tolerance must be a number")},
    // A fraction is rounded to the whole year the census field holds.
    {"txtCensus", NumberBox("Census year", "The census year must be a number", -32768.5, 32767.5)},
    {"txtScale", NumberBox("Map scale", " the scale must be a positive number",
                           std::numeric_limits<float>::denorm_min(), kFloatMax)},
    {"txtLowVol", NumberBox("Low volume", "Low Volume must be numeric")},
    {"txtProjBillNo", TextBox("Project Number", decltype(ModelHeader::ProjectNumber)::size())},
    {"txtLocation", TextBox("Study Location", decltype(ModelHeader::Location)::size())},
    {"txtAnalyst", TextBox("Analyst of Record", decltype(ModelHeader::Analyst)::size())},
    {"txtClient", TextBox("Client Description", decltype(ModelHeader::Client)::size())},
}};

// The boxes whose commit alone judges what is typed: it puts its own value in place of what it
// refuses (0, 1, 100, 200, a blank), or its words name the text typed or the model's records.
constexpr std::array<std::string_view, 27> kJudgedBoxes{
    "txtRgnPCE",  "txtRgnHHS",     "txtRgnHHI",  "txtRadius",  "txtLowDraw",       "txtMScut",        "txtPrcAdj",
    "txtIPAwt_1", "txtIPAwt_2",    "txtIPAwt_3", "txtIPAwt_4", "txtIPAwt_5",       "txtFldYr",        "txtMktYear",
    "txtMaxDist", "txtMaxFIPages", "txtMaxFac",  "txtMaxSec",  "txtMaxBar",        "txtMaxCOV",       "txtMaxIOV",
    "txtMaxROV",  "txtMaxCor",     "txtMaxSis",  "txtMaxSite", "txtDefaultPath_0", "txtDefaultPath_1"};

// A text that no number stands for, in a field whose setting only takes numbers: the box's own
// words, the stored value back and the focus kept, as the box's rule refuses it when typed.
FieldOutcome RefuseNotNumber(FieldContext& c, std::string_view field, const std::string& stored) {
  // The field must have a rule, since HeaderBoxRule gives a null pointer for a name it does not
  // know and the result is used at once.
  c.ui.MsgBox(std::string(HeaderBoxRule(field)->words));
  FieldOutcome out;
  out.text = stored;
  out.focus = std::string(field);
  return out;
}

// The region fields: blank is 0, and text that is no number becomes 0 with the field's message.
FieldOutcome CommitRegionValue(FieldContext& c, const std::string& text, const std::string& message, float& setting) {
  FieldOutcome out;
  // A blank is turned into "0" before the parse, so it is taken silently, while a text such as
  // "abc" brings the message. The box ends up showing 0 in both cases.
  std::string field = IsBlank(text) ? "0" : text;
  if (IsBlank(text)) out.text = field;
  std::optional<float> v = Float(field);
  if (!v) {
    c.ui.MsgBox(message);
    out.text = "0";
    v = 0.0f;
  }
  setting = *v;
  return out;
}

// The sector grid after the current populations or PCE changed: headings, column 5 and column 8.
void ShowSectorsAgain(FieldContext& c) {
  SetPopHeaders(c.s, c.grids.spsector1);
  // The mode follows the sorted flag, so that the refill matches the row order the grid is
  // recorded as having.
  LoadSecGrid(c.s, c.grids.spsector1, c.s.run.SecColumnSorted ? "Srt" : "Reg");
}

// Callers store the new months to market or population dates first, as the calculation works from
// the model as it stands. The market date commits ask for inflation as well; the population date
// commit does not, because it leaves the market date alone. The grid is refilled last, to show the
// results.
void RecalcCurrentPopulations(FieldContext& c, bool withInflation) {
  if (!IsTactics(c.s.run)) return;
  RunCalcCurPop(c.s.model, c.s.calc, c.s.run, c.ui);
  if (withInflation) ApplyInflation(c.s.model, c.s.calc);
  ShowSectorsAgain(c);
}

// FieldMonth counts from 0 and month counts from 1, hence the added 1. With a field date of March
// 2020 (FieldMonth 2) and a market date of May 2021, the result is 24257 - 24243 = 14 months.
int MonthsBetween(const ModelHeader& h, int month, int year) {
  return (year * 12 + month) - (h.FieldYear * 12 + h.FieldMonth + 1);
}

// MonthsToMarket is a 16-bit field, so the difference is tested before it is narrowed. Against a
// field year of 2020, a typed year of 9999 is already 95748 months away.
bool FitsWhole16(int v) { return v >= INT16_MIN && v <= INT16_MAX; }

// The market month step (also run by the field month).
FieldOutcome MarketMonthStep(FieldContext& c, int position, const std::string& marketYear) {
  FieldOutcome out;
  RunFlags& run = c.s.run;
  ModelHeader& h = c.s.model.Header;
  // Month 0 stands for no market month, and a list without a choice (-1) is stored the same way.
  // The step then ends with the months to market unchanged.
  run.MarketDate.Month = static_cast<int16_t>(std::max(position, 0));
  if (position <= 0) return out;
  const std::optional<int16_t> year = Whole(marketYear);
  // A year that cannot be used is stored as 0, meaning no year. ShowMarketDate shows that as an
  // empty box, and CommitMarketYear takes it as having no year to go back to.
  if (!year || !FitsWhole16(MonthsBetween(h, position, *year))) {
    run.MarketDate.Year = 0;
    return out;
  }
  run.MarketDate.Year = *year;
  // In a later year every month follows the field date, so the months need no comparison of their
  // own. The check above already made sure that the difference fits the field.
  if (*year > h.FieldYear) {
    h.MonthsToMarket = static_cast<int16_t>(MonthsBetween(h, position, *year));
    RecalcCurrentPopulations(c, true);
  } else if (*year == h.FieldYear) {
    // Both sides count from 1 here. With a June field date (FieldMonth 5), April gives 4 < 6 and
    // is refused; the list is put on 6, the earliest month allowed, and the months to market keep
    // their value.
    if (position < h.FieldMonth + 1) {
      out.tab = kTabProjectInfo;
      c.ui.MsgBox("Error - market date precedes field date\rChange month");
      c.port.SetListIndex("CmbMktMonth", h.FieldMonth + 1);
      out.focus = "CmbMktMonth";
    } else {
      h.MonthsToMarket = static_cast<int16_t>(position - (h.FieldMonth + 1));
      RecalcCurrentPopulations(c, true);
    }
  }
  return out;
}

// lblVolPSq(1), lblVolPSq(2), mnuGraphVolPer, lblproj(17), lblproj(19): square metres, then feet.
constexpr std::array<std::array<std::string_view, 5>, 2> kAreaTexts{{
    {"Average Volume Per Sq Meter", "Sq Mt per capita", "Chain &Volume/SqMt Bar Graph", "Obs $/SM", "TA $/SM"},
    {"Average Volume Per Sq Foot", "Sq Ft per capita", "Chain &Volume/SqFt Bar Graph", "Obs $/SF", "TA $/SF"},
}};

void ShowAreaTexts(int16_t areaUnit, MainGrids& grids, MainWindowPort& port) {
  // Row 0 holds the metre texts and row 1 the foot texts; a unit other than square feet falls to
  // metres.
  const auto& t = kAreaTexts[areaUnit == kAreaSquareFeet ? 1 : 0];
  SetFacAreaHeadings(grids.spfacil1, areaUnit);
  port.SetText(kMainWindow, "lblVolPSq_1", std::string(t[0]));
  port.SetText(kMainWindow, "lblVolPSq_2", std::string(t[1]));
  port.SetText(kMainWindow, "mnuGraphVolPer", std::string(t[2]));
  port.SetText(kMainWindow, "lblproj_17", std::string(t[3]));
  port.SetText(kMainWindow, "lblproj_19", std::string(t[4]));
}

void ShowRatingHeadings(int16_t kind, Sheet& facilityGrid) {
  SetFacRatingHeadings(facilityGrid, kind);
  // New headings can differ in length from the old ones, so the columns are fitted again after the
  // headings are set. Columns count from 1.
  for (int col = 1; col <= facilityGrid.ColCount(); ++col) facilityGrid.FitColWidth(col);
}

// The scale of latitude/longitude coordinates follows the distance unit.
void LatLongScale(FieldContext& c) {
  ModelHeader& h = c.s.model.Header;
  h.MapScale = h.DistanceUnit == kDistanceMiles ? 1.0f : 1.6f;
  c.port.SetText(kMainWindow, "txtScale", Shown(h.MapScale));
  // The box is closed because CommitScale refuses a typed scale for these coordinates. The commits
  // that deal with x/y coordinates open it again.
  c.port.SetEnabled(kMainWindow, "txtScale", false);
}

// Fixed-width text of a Windows-1252 field; nothing when the text holds a character it cannot.
bool Encodable(std::string_view text) { return DecodeCp1252(EncodeCp1252(text)) == text; }

std::string TrimBlanks(std::string_view t) {
  const size_t b = t.find_first_not_of(' ');
  // A text of nothing but spaces has to leave here, because substr throws when it is given npos as
  // its start.
  if (b == std::string_view::npos) return {};
  const size_t e = t.find_last_not_of(' ');
  return std::string(t.substr(b, e - b + 1));
}

// Any index but 0 is taken as the map folder, so callers let only 0 and 1 through. They also check
// encoding and width beforehand; nothing is measured here.
void StoreFolder(Session& s, int index, const std::string& folder) {
  if (index == 0) {
    s.sys.SysSettings.DefaultFilePath.set(folder);
  } else {
    // The system file's defaults change only while they are on show, with no model open.
    if (!s.run.ModelLoaded) s.sys.SysHeader.MapFolder.set(folder);
    s.model.Header.MapFolder.set(folder);
  }
}

// Whole-number range check on a float, as the list of accepted values reads.
int16_t RoundWhole(float v) { return static_cast<int16_t>(RoundHalfEven(v)); }

}  // namespace

// Rewrites the box only when it does not already read as the stored number. With 2020 taken, "
// 2020 " is left alone, while "2020.4" is replaced by "2020".
void ShowWholeTaken(FieldOutcome& out, int taken, const std::string& text) {
  if (std::to_string(taken) != TrimBlanks(text)) out.text = std::to_string(taken);
}

// A null result means that the control is no text box of the header. The boxes in the second table
// share one rule, which leaves the verdict to their commit. The caller gets a pointer to a shared
// rule and does not own it.
const EntryRule* HeaderBoxRule(std::string_view control) {
  for (const BoxRule& r : kBoxRules)
    if (r.control == control) return &r.rule;
  for (std::string_view judged : kJudgedBoxes)
    if (judged == control) return &kJudgedByCommand;
  return nullptr;
}

// The names are views of string literals, so they stay valid after the vector is gone. The boxes
// with rules come first, then the ones judged by their commit.
std::vector<std::string_view> HeaderTextBoxes() {
  std::vector<std::string_view> out;
  for (const BoxRule& r : kBoxRules) out.push_back(r.control);
  out.insert(out.end(), kJudgedBoxes.begin(), kJudgedBoxes.end());
  return out;
}

// Gives the caller a usable rule for any name: "txtLocation" yields its width rule, while
// "txtScale" or an unknown control yields the rule that leaves judging to the commit.
const EntryRule& ProjectTextRule(std::string_view control) {
  const EntryRule* rule = HeaderBoxRule(control);
  return rule && rule->kind == EntryKind::Text && rule->maxLength > 0 ? *rule : kJudgedByCommand;
}

// This and the next two commits hand their setting over by reference. A refused text overwrites it
// with 0, unlike the boxes that go through RefuseNotNumber, where the stored value stays in force.
FieldOutcome CommitRegionPce(FieldContext& c, const std::string& text) {
  return CommitRegionValue(c, text, "The " + c.s.run.Vocabulary.PceWord + " must be a number - 0 substituted.",
                           c.s.model.Header.RegionPce);
}

FieldOutcome CommitRegionHhSize(FieldContext& c, const std::string& text) {
  return CommitRegionValue(c, text, "The average household size must be a number - 0 substituted.",
                           c.s.model.Header.RegionHouseholdSize);
}

FieldOutcome CommitRegionHhIncome(FieldContext& c, const std::string& text) {
  return CommitRegionValue(c, text, "The median household income must be a number - 0 substituted.",
                           c.s.model.Header.RegionHouseholdIncome);
}

FieldOutcome CommitInflation(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  FieldOutcome out;
  const std::string field = IsBlank(text) ? "0" : text;
  if (IsBlank(text)) out.text = field;
  const std::optional<float> v = Float(field);
  if (!v) return RefuseNotNumber(c, "txtInflation", Shown(h.InflationPct));
  // The rate in force again changes nothing: every command reads the field last left, and a
  // re-applied rate would put each sector's PCE back to the market month and mark the market stale.
  if (*v == h.InflationPct) return out;
  h.InflationPct = *v;
  // The rate reaches the sectors only in Tactics; otherwise it is just stored. The grid is
  // refilled only when ApplyInflation returns true, but the market result is marked stale either
  // way.
  if (IsTactics(c.s.run)) {
    if (ApplyInflation(c.s.model, c.s.calc)) ShowSectorsAgain(c);
    c.s.calc.MarketCalculated = false;
  }
  return out;
}

FieldOutcome CommitLowImage(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  const std::optional<float> v = Float(text);
  if (!v) return RefuseNotNumber(c, "txtLowImg", Shown(h.LowImage));
  FieldOutcome out;
  h.LowImage = *v;
  // Negative numbers end here as well as zero: -2 is replaced by 1 in both the header and the box.
  if (*v <= 0) {
    c.ui.MsgBox("Zero image is not allowed.  One is being substituted. ");
    h.LowImage = 1;
    out.text = "1";
  }
  return out;
}

FieldOutcome CommitHighImage(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  const std::optional<float> v = Float(text);
  if (!v) return RefuseNotNumber(c, "txtHiImg", Shown(h.HighImage));
  h.HighImage = *v;
  return {};
}

FieldOutcome CommitTolerance(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  const std::optional<float> v = Float(text);
  if (!v) return RefuseNotNumber(c, "txtTolerance", Shown(h.FitTolerance));
  FieldOutcome out;
  h.FitTolerance = *v;
  // The substitute is written to the header and the box together. If the box kept the refused
  // number, the next commit would read it and bring the message again.
  if (*v <= 0) {
    c.ui.MsgBox("Zero tolerance is not allowed.  A default of .005 is being substituted. ");
    h.FitTolerance = 0.005f;
    out.text = ".005";
  }
  return out;
}

FieldOutcome CommitRadius(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  FieldOutcome out;
  const std::optional<float> v = Float(text);
  // Tested before the range, so leaving the box unchanged neither brings a message nor throws away
  // the pull results, even if a stored radius lies outside the limits.
  if (v && *v == h.DefaultRadius) return out;
  // Both limits are themselves accepted. The label below repeats the radius and must change
  // together with it.
  if (v && *v >= kMinRadius && *v <= kMaxRadius) {
    h.DefaultRadius = *v;
    c.port.SetText(kMainWindow, "lblhead_38", "Default Radius " + text);
    c.s.calc.PullCalculated = false;
    return out;
  }
  // Nothing has been stored at this point. The radius in force goes back into the box, and the
  // focus returns there on the header tab.
  c.ui.MsgBox(v ? "Default radius is out of range (.1 to 99.99)" : "Default radius must be a number (.1 to 99.99)");
  out.tab = kTabHeaderInfo;
  out.text = Shown(h.DefaultRadius);
  out.focus = "txtRadius";
  return out;
}

FieldOutcome CommitTimePeriod(FieldContext& c, int position) {
  ModelHeader& h = c.s.model.Header;
  // A position of -1, a list without a choice, leaves the stored period as it is.
  if (position >= 0 && position != h.VolumePeriod) h.VolumePeriod = static_cast<int16_t>(position);
  return {};
}

FieldOutcome CommitProjectText(FieldContext& c, std::string_view control, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  // A text longer than its field is refused here rather than cut where no one sees it; it stays
  // in the box to be shortened.
  const EntryRule& rule = ProjectTextRule(control);
  if (const std::string refusal = EntryRefusal(rule, text); !refusal.empty()) {
    c.ui.MsgBox(refusal);
    // As a default path too long: the command that committed the last edit stops, so that Save
    // Header Info, which reads the boxes, never writes the text cut.
    c.s.run.AbortFlag = true;
    FieldOutcome out;
    out.focus = std::string(control);
    return out;
  }
  KeptTexts notes;
  // Keep returns the text to be stored and notes what it could not keep. When there is a note, the
  // box is rewritten further down, so that the user sees the effect instead of the text as typed.
  const std::string kept = notes.Keep("Project Info", rule.name, text);
  if (control == "txtProjBillNo")
    h.ProjectNumber.set(kept);
  else if (control == "txtLocation")
    h.Location.set(kept);
  else if (control == "txtAnalyst")
    h.Analyst.set(kept);
  else if (control == "txtClient")
    h.Client.set(kept);
  FieldOutcome out;
  if (!notes.empty()) {
    c.ui.MsgBox(notes.Message());
    out.text = KeptCp1252Text(text);
  }
  return out;
}

FieldOutcome CommitCensus(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  // A refused text leaves the census year alone and puts it back into the box. An accepted one
  // goes through ShowWholeTaken, since the box may hold a fraction the year cannot.
  const std::optional<int16_t> v = Whole(text);
  if (!v) return RefuseNotNumber(c, "txtCensus", std::to_string(h.CensusYear));
  h.CensusYear = *v;
  FieldOutcome out;
  ShowWholeTaken(out, *v, text);
  return out;
}

FieldOutcome CommitLowDraw(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  if (const std::optional<float> v = Float(text)) {
    // The limit is a system setting and not part of the model header. A refused text empties the
    // box but leaves the setting untouched.
    c.s.sys.SysSettings.LowDraw = *v;
    return out;
  }
  c.ui.MsgBox("Low " + c.s.run.Vocabulary.DrawWord + " must be numeric");
  out.text = "";
  out.focus = "txtLowDraw";
  return out;
}

FieldOutcome CommitMarketShareCutoff(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  if (const std::optional<float> v = Float(text)) {
    c.s.sys.SysSettings.MarketShareCutoff = *v;
    return out;
  }
  c.ui.MsgBox("Market Share Cutoff must be numeric");
  out.text = "0";
  out.focus = "txtMScut";
  return out;
}

FieldOutcome CommitLowVolume(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  if (const std::optional<float> v = Float(text)) {
    c.s.model.Header.LowVolume = *v;
    // With no model open, the header on show stands for the system file's defaults, so the value
    // has to go into both. With a model open, the defaults must not follow that model.
    if (!c.s.run.ModelLoaded) c.s.sys.SysHeader.LowVolume = *v;
    return out;
  }
  // The box shows the volume still in force, so that it never reads what a save would not write.
  return RefuseNotNumber(c, "txtLowVol", Shown(c.s.model.Header.LowVolume));
}

FieldOutcome CommitPriceAdjust(FieldContext& c, const std::string& text) {
  // Stays at 100 unless the text passes, so a refusal stores and shows the default. The range is
  // tested before rounding: 9.9 is refused, and 99.6 is taken as 100, so rounding cannot carry a
  // value past the limits.
  int16_t value = 100;
  const std::optional<float> v = Float(text);
  if (v && *v >= 10 && *v <= 100) {
    value = RoundWhole(*v);
  } else {
    c.ui.MsgBox(" The adjustment % must be between 10 and 100 - 100 default");
  }
  c.s.model.Header.PriceWeight = value;
  if (!c.s.run.ModelLoaded) c.s.sys.SysHeader.PriceWeight = value;
  FieldOutcome out;
  out.text = std::to_string(value);
  return out;
}

FieldOutcome CommitIpaWeight(FieldContext& c, int index, const std::string& text) {
  FieldOutcome out;
  if (index < 1 || index > 5) return out;
  // The weights are used from slot 1 on, matching the number in the control's name. Being a
  // reference, it lets the lines below write straight into the model.
  int16_t& weight = c.s.model.Header.IpaWeights[static_cast<size_t>(index)];
  const std::optional<int16_t> v = Whole(text);
  // Only the single weight is judged here. The total is left to CheckWeights, since it cannot be
  // right while the boxes are still being changed one by one.
  if (v && *v >= 0 && *v <= 100) {
    weight = *v;
    ShowWholeTaken(out, *v, text);
    return out;
  }
  c.ui.MsgBox("Each weight must be a number between 0 and 100");
  weight = 1;
  out.text = "1";
  out.focus = "txtIPAwt_" + std::to_string(index);
  return out;
}

// Reports on the total and changes nothing, so weights that do not add up stay stored as they were
// entered.
void CheckWeights(FieldContext& c) {
  int sum = 0;
  for (int16_t w : c.s.model.Header.IpaWeights) sum += w;
  c.ui.MsgBox(sum == 100 ? "Weights are OK" : "Performance Allignment Weights must total to 100");
}

FieldOutcome CommitIncludeAddresses(FieldContext& c, int position) {
  int16_t& setting = c.s.sys.SysSettings.IncludeAddresses;
  if (position >= 0 && position != setting) setting = static_cast<int16_t>(position);
  return {};
}

FieldOutcome CommitFieldMonth(FieldContext& c, int position, int marketMonth, const std::string& marketYear) {
  FieldOutcome out;
  if (position < 0) return out;
  ModelHeader& h = c.s.model.Header;
  // The list position is the month's number from 1 to 12, and the header stores one less: position
  // 6 is kept as 5. Position 0 holds no month and is replaced by 1, in the list as well through
  // the choice.
  if (position != h.FieldMonth + 1) {
    if (position == 0) {
      c.ui.MsgBox("Field month must be between 1 and 12");
      position = 1;
      out.choice = 1;
    }
    h.FieldMonth = static_cast<int16_t>(position - 1);
    SetPopHeaders(c.s, c.grids.spsector1);
  }
  // Runs even when the field month is unchanged. The months to market are counted from the field
  // date, so a moved field month needs them worked out anew.
  if (IsTactics(c.s.run) && c.s.run.GridEventsOn) {
    FieldOutcome market = MarketMonthStep(c, marketMonth, marketYear);
    // Only focus and tab are taken over. Text and choice of an outcome are applied to the control
    // being committed, which here is the field month list and not the market month.
    out.focus = market.focus;
    out.tab = market.tab;
  }
  return out;
}

FieldOutcome CommitFieldYear(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  const std::optional<float> v = Float(text);
  // The range is tested on the number as typed, before rounding, so 2050.4 is refused while 2020.4
  // becomes 2020. On refusal the text stays in the box to be corrected, and the field year keeps
  // its value.
  if (!v || *v < 1950 || *v > 2050) {
    c.ui.MsgBox(v ? text + " is an invalid year. " : "The field year must be numeric. ");
    out.focus = "txtFldYr";
    return out;
  }
  c.s.model.Header.FieldYear = RoundWhole(*v);
  ShowWholeTaken(out, c.s.model.Header.FieldYear, text);
  // The sector grid's population headings are set again, as they are after a change of the field
  // month.
  SetPopHeaders(c.s, c.grids.spsector1);
  return out;
}

FieldOutcome CommitDistanceUnit(FieldContext& c, int position) {
  ModelHeader& h = c.s.model.Header;
  if (position < 0 || position == h.DistanceUnit) return {};
  h.DistanceUnit = static_cast<int16_t>(position);
  // The factor is the inverse of the scale LatLongScale sets for the same unit: 1.6 times 0.625 is
  // 1. Change the two together.
  h.DistanceFactor = h.DistanceUnit == kDistanceMiles ? 1.0f : 0.625f;
  // For latitude and longitude the scale is derived from the unit and has to be set again. With
  // x/y coordinates the user's own scale stays in force and its box stays open.
  if (h.Coordinates == kCoordinatesLatLong)
    LatLongScale(c);
  else
    c.port.SetEnabled(kMainWindow, "txtScale", true);
  SetSecAreaHeading(c.grids.spsector1, h.DistanceUnit);
  return {};
}

FieldOutcome CommitCoordSystem(FieldContext& c, int position) {
  ModelHeader& h = c.s.model.Header;
  FieldOutcome out;
  if (position < 0 || position == h.Coordinates) return out;
  h.Coordinates = static_cast<int16_t>(position);
  // Distances and pull both rest on the coordinates, so both must be worked out again. The early
  // return above keeps them when the same system is chosen again.
  c.s.calc.DistancesCalculated = false;
  c.s.calc.PullCalculated = false;
  if (h.Coordinates == kCoordinatesLatLong) {
    // The decimals have to be set in both branches before SetGridCellTypes runs at the end,
    // because it takes them from the session.
    c.s.run.CoordDecimals = 6;
    LatLongScale(c);
  } else {
    c.port.SetEnabled(kMainWindow, "txtScale", true);
    c.s.run.CoordDecimals = 2;
    c.ui.MsgBox("The user must set the map scale when the x y coordinate system is chosen");
    // The scale in force is not changed here; the focus goes to its box so that the user can enter
    // one that suits the new coordinates.
    out.focus = "txtScale";
  }
  SetGridCellTypes(c.s, c.grids);
  return out;
}

FieldOutcome CommitScale(FieldContext& c, const std::string& text) {
  ModelHeader& h = c.s.model.Header;
  FieldOutcome out;
  // The header keeps its scale, as LatLongScale sets it from the distance unit for these
  // coordinates.
  if (h.Coordinates == kCoordinatesLatLong) {
    c.ui.MsgBox("You may only set the scale with an x/y coordinate system");
    return out;
  }
  const std::optional<float> v = Float(text);
  if (v && *v == h.MapScale) return out;  // the scale in force: the distances still hold
  // Zero and negative numbers go on to the refusal below, together with texts that are no number.
  if (v && *v > 0) {
    h.MapScale = *v;
    c.s.calc.DistancesCalculated = false;
    c.s.calc.PullCalculated = false;
    return out;
  }
  // The box shows the scale still in force: a 1 shown there would be taken unasked on the next leave.
  return RefuseNotNumber(c, "txtScale", Shown(h.MapScale));
}

FieldOutcome CommitSizeUnit(FieldContext& c, int position) {
  ModelHeader& h = c.s.model.Header;
  if (position < 0 || position == h.AreaUnit) return {};
  h.AreaUnit = static_cast<int16_t>(position);
  c.s.calc.PullCalculated = false;
  // One square metre is 10.76391 square feet, so the factor is 1 when areas are already in feet.
  h.AreaFactor = h.AreaUnit == kAreaSquareFeet ? 1.0f : 10.76391f;
  ShowAreaTexts(h.AreaUnit, c.grids, c.port);
  return {};
}

FieldOutcome CommitSizeBasis(FieldContext& c, int position) {
  Model& m = c.s.model;
  ModelHeader& h = m.Header;
  if (position < 0 || position == h.SizeBasis) return {};
  h.SizeBasis = static_cast<int16_t>(position);
  Sheet& g = c.grids.spfacil1;
  // Facilities are numbered from 1. The loop is held to the smallest of the count and the two
  // array sizes, so a count larger than the arrays does not lead past them.
  const int n =
      std::min<int>({h.FacilityCount, static_cast<int>(m.Facilities.size()), static_cast<int>(m.FacilitySize.size())});
  for (int f = 1; f <= n; ++f) {
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(f)];
    // Basis 1 takes the sales area, any other basis the total area. The model's size is set for
    // each facility in the loop, whether or not a grid row is found for it.
    const float size = static_cast<float>(h.SizeBasis == 1 ? rec.SalesArea : rec.TotalArea);
    m.FacilitySize[static_cast<size_t>(f)] = size;
    int row = f;
    if (c.s.run.FacColumnSorted) {
      // In a sorted grid, FacilityOrder tells which facility a row shows: if entry 3 holds 7,
      // facility 7 gets its size in row 3. A row of 0 means that none was found, and the test
      // below then skips the cell.
      row = 0;
      for (int r = 1; r <= std::min<int>(n, static_cast<int>(m.FacilityOrder.size())); ++r)
        if (m.FacilityOrder[static_cast<size_t>(r)] == f) row = r;
    }
    if (row >= 1 && row <= g.RowCount() && kFacSizeCol <= g.ColCount()) g.SetNumber(kFacSizeCol, row, size);
  }
  c.s.calc.PullCalculated = false;
  return {};
}

FieldOutcome CommitMarketMonth(FieldContext& c, int position, const std::string& marketYear) {
  return MarketMonthStep(c, position, marketYear);
}

FieldOutcome CommitMarketYear(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  RunFlags& run = c.s.run;
  ModelHeader& h = c.s.model.Header;
  auto inForce = [&] { return run.MarketDate.Year == 0 ? std::string() : std::to_string(run.MarketDate.Year); };
  // While grid events are off, the year is neither judged nor stored, and no message appears.
  if (!run.GridEventsOn) return out;
  // A refused year is judged again at every leave of its box, unchanged or not: the leave its
  // message box causes reads nothing, so there is none to let pass.
  auto refuse = [&](const std::string& message, const char* focus) {
    c.ui.MsgBox(message);
    out.tab = kTabProjectInfo;
    out.focus = focus;
    // The box goes back to the year in force; without one, the text stays to be corrected.
    if (!inForce().empty()) out.text = inForce();
    return out;
  };
  const std::optional<int16_t> year = Whole(text);
  // The market month may still change after the year is taken, so the distance is tried with month
  // 0 and month 12, the ends of its range. If both fit 16 bits, so does any month between them,
  // and the casts below hold.
  if (!year || *year < kFirstMarketYear || *year > kLastMarketYear || !FitsWhole16(MonthsBetween(h, 0, *year)) ||
      !FitsWhole16(MonthsBetween(h, 12, *year))) {
    const std::string typed = IsBlank(text) ? std::string("(blank)") : text;
    return refuse("Invalid Market Year " + typed + " - the year must be from " + std::to_string(kFirstMarketYear) +
                      " to " + std::to_string(kLastMarketYear),
                  "txtMktYear");
  }
  if (*year < h.FieldYear) {
    // Outside Tactics a year before the field year is passed over without a message, and the year
    // in force stays.
    if (!IsTactics(c.s.run)) return out;
    return refuse("Error - market year precedes field year", "txtMktYear");
  }
  if (*year == h.FieldYear) {
    // With a June field date (FieldMonth 5), a market month of 3 gives 3 < 6 and the year is
    // refused before it is stored. A month of 0, none chosen, is refused the same way. September
    // would give 9 - 6 = 3 months to market.
    if (run.MarketDate.Month < h.FieldMonth + 1)
      return refuse("Error - market date precedes field date. Please change YEAR", "txtMktYear");
    run.MarketDate.Year = *year;
    ShowWholeTaken(out, *year, text);
    h.MonthsToMarket = static_cast<int16_t>(run.MarketDate.Month - (h.FieldMonth + 1));
    RecalcCurrentPopulations(c, true);
    return out;
  }
  // The year is stored before the month is looked at. If no month is chosen yet, Tactics sends the
  // user to the month list, whose commit reads this year and completes the date.
  run.MarketDate.Year = *year;
  ShowWholeTaken(out, *year, text);
  if (run.MarketDate.Month == 0) {
    if (!IsTactics(c.s.run)) return out;
    return refuse("Invalid Market Month", "CmbMktMonth");
  }
  h.MonthsToMarket = static_cast<int16_t>(MonthsBetween(h, run.MarketDate.Month, *year));
  RecalcCurrentPopulations(c, true);
  return out;
}

namespace {

constexpr std::string_view kPopOrderRefusal = " The 2nd population date must be before the 3rd population date";
constexpr std::string_view kPop2Refusal = " The 2nd population date must be between 1 and 8";
constexpr std::string_view kPop3Refusal = " The 3nd population date must be between 2 and 9";
// The ranges are shifted by one so that each allowed 2nd date leaves room for a later 3rd one: 8
// can still be followed by 9.
bool Pop2Taken(int pop2) { return pop2 >= 1 && pop2 <= 8; }
bool Pop3Taken(int pop3) { return pop3 >= 2 && pop3 <= 9; }

}  // namespace

// An empty result means that the pair is accepted. The order is judged first, so 9 and 9 get the
// order message although 9 is also too high for the 2nd date; 0 and 5 get the message on the 2nd
// date.
std::string_view PopulationDatesRefusal(int pop2, int pop3) {
  if (pop2 >= pop3) return kPopOrderRefusal;
  if (!Pop2Taken(pop2)) return kPop2Refusal;
  if (!Pop3Taken(pop3)) return kPop3Refusal;
  return {};
}

FieldOutcome CommitPopulationDate(FieldContext& c, bool third, int pop2, int pop3) {
  FieldOutcome out;
  if (!c.s.run.GridEventsOn) return out;
  // Both lists are needed even though one changed, because the order is a matter of the pair.
  // After that, only the date being committed is checked against its range and stored.
  if (pop2 >= pop3) {
    c.ui.MsgBox(std::string(kPopOrderRefusal));
    return out;
  }
  ModelHeader& h = c.s.model.Header;
  if (!third) {
    if (!Pop2Taken(pop2)) {
      c.ui.MsgBox(std::string(kPop2Refusal));
      return out;
    }
    h.SecondPopYears = static_cast<int16_t>(pop2);
    // The run keeps the same date in months beside the header's years, so 5 years are stored as 60
    // months. The two must change together.
    c.s.run.Pop2Months = static_cast<int16_t>(pop2 * 12);
  } else {
    if (!Pop3Taken(pop3)) {
      c.ui.MsgBox(std::string(kPop3Refusal));
      return out;
    }
    h.ThirdPopYears = static_cast<int16_t>(pop3);
    c.s.run.Pop3Months = static_cast<int16_t>(pop3 * 12);
  }
  SetPopHeaders(c.s, c.grids.spsector1);
  // Inflation is left out, since the time to market has not moved.
  RecalcCurrentPopulations(c, false);
  return out;
}

FieldOutcome CommitLifestyleScheme(FieldContext& c, int position) {
  Model& m = c.s.model;
  ModelHeader& h = m.Header;
  FieldOutcome out;
  if (position < 0 || position > 3 || position == h.LifestyleScheme) return out;
  const auto scheme = static_cast<int16_t>(position);
  // The four schemes fall into two families. Only a change of family gives the weights and segment
  // codes another shape; within a family the existing ones still fit and are kept.
  const bool familyChanges = TwoDigitScheme(scheme) != TwoDigitScheme(h.LifestyleScheme);
  const bool hasRecords = h.FacilityCount > 0 || h.SectorCount > 0;

  if (familyChanges && hasRecords) {
    const Answer a = c.ui.MsgBox(
        "All facility lifestyle weights will set to 100 and all sector lifestyle segments will be set to the "
        "default.  Press OK to continue.",
        MsgStyle(MsgButtons::OKCancel), "Are you sure you want to change the lifestyle segments?");
    if (a != Answer::OK) {
      // The user has already moved the list, so it is set back to the scheme still in force.
      // Nothing in the model has changed yet.
      out.choice = h.LifestyleScheme;
      return out;
    }
  }

  // The weights are made for the new dimensions before anything changes, so a failed allocation
  // leaves the old scheme whole.
  LifestyleWeightArray weights;
  if (familyChanges) {
    // The third dimension is the capacity for facilities and not their present number, so later
    // facilities have weights too. A negative capacity is raised to 0, because it would turn into
    // a huge size when cast.
    const SegmentPair dims = SchemeDims(scheme);
    weights = LifestyleWeightArray(static_cast<size_t>(dims.first), static_cast<size_t>(dims.second),
                                   static_cast<size_t>(std::max<int16_t>(h.MaxFacilities, 0)));
    weights.fill(100);
  }

  // From here on the order counts: SetLifestyleDims works from the header, so the scheme must be
  // stored before it runs, and the loops below rely on the dimensions it leaves.
  h.LifestyleScheme = scheme;
  // When the family changes and there are no facilities or sectors, there is nothing the pull
  // result could be out of date for.
  if (hasRecords || !familyChanges) c.s.calc.PullCalculated = false;
  SetLifestyleDims(m.Lifestyle, h);
  ShowLifestyleDims(m.Lifestyle, c.grids, c.port);
  if (!familyChanges) return out;

  LoadLifestyleNames(m.Lifestyle, c.s.sys.SysFolder);
  m.LifestyleWeights = std::move(weights);

  Sheet& fac = c.grids.spfacil1;
  const SegmentPair dims = m.Lifestyle.LifestyleDims;
  // The rows are not looked up through the sort order as in CommitSizeBasis: each one gets the
  // same 100, so it does not matter which facility a row shows. The sector rows below get one
  // default code for the same reason.
  const int facRows = std::min<int>(h.FacilityCount, fac.RowCount());
  for (int r = 1; r <= facRows; ++r)
    for (int a = 1; a <= dims.first; ++a)
      for (int b = 1; b <= dims.second; ++b) fac.SetNumber(FacilityWeightColumn(m.Lifestyle, a, b), r, 100);

  Sheet& sec = c.grids.spsector1;
  const int sectors = std::min<int>(h.SectorCount, static_cast<int>(m.Sectors.size()));
  for (int i = 1; i <= sectors; ++i) {
    const auto k = static_cast<size_t>(i);
    m.Sectors[k].LifestyleCode.set(m.Lifestyle.DefaultSegmentCode);
    // Guarded separately because the index array may be shorter than the sector list. Code and
    // index must name the same segment.
    if (k <= m.Lifestyle.SectorSegmentIndex.size()) m.Lifestyle.SectorSegmentIndex[k] = m.Lifestyle.DefaultSegmentIndex;
    if (i <= sec.RowCount() && kSecLifestyleCol <= sec.ColCount())
      sec.SetText(kSecLifestyleCol, i, m.Lifestyle.DefaultSegmentCode);
  }
  return out;
}

FieldOutcome CommitRatingsKind(FieldContext& c, int position) {
  ModelHeader& h = c.s.model.Header;
  if (position < 0 || position == h.RatingsKind) return {};
  h.RatingsKind = static_cast<int16_t>(position);
  // Other kinds are stored too, but the headings stay as they are.
  if (position >= 1 && position <= 4) ShowRatingHeadings(h.RatingsKind, c.grids.spfacil1);
  return {};
}

std::string DefaultPathRefusal(const std::string& text) {
  // Encoding is checked first because the width is measured on the encoded text. Blanks around the
  // path do not count: 66 characters with 3 spaces before them are accepted, 67 characters are
  // not.
  if (!Encodable(text)) return "Your default file path holds characters that cannot be stored.";
  if (EncodeCp1252(StoredDefaultPath(text)).size() > kFolderWidth)
    return "Your default file path is too long.  The max length is " + std::to_string(kFolderWidth);
  return {};
}

// The blanks around a path are no part of it: the path is stored without them, so the width the
// check measured is the width kept.
std::string StoredDefaultPath(const std::string& text) { return TrimBlanks(text); }

FieldOutcome CommitDefaultPath(FieldContext& c, int index, const std::string& text) {
  FieldOutcome out;
  if (index != 0 && index != 1) return out;
  // A refused path stays in the box, with the focus, to be corrected.
  if (const std::string refusal = DefaultPathRefusal(text); !refusal.empty()) {
    c.ui.MsgBox(refusal);
    // Stops the command that caused this commit, so that it does not go on with a path that was
    // refused.
    c.s.run.AbortFlag = true;
    out.focus = "txtDefaultPath_" + std::to_string(index);
    return out;
  }
  const std::string path = StoredDefaultPath(text);
  StoreFolder(c.s, index, path);
  if (path != text) out.text = path;
  return out;
}

FieldOutcome SetFilePath(FieldContext& c, int index) {
  FieldOutcome out;
  if (index != 0 && index != 1) return out;
  // The stored field is cut at its first NUL and trimmed before it serves as a starting folder.
  // The dialog starts from the default file path for both boxes.
  const std::string start = TrimBlanks(CutAtNul(c.s.sys.SysSettings.DefaultFilePath.str()));
  const std::optional<std::string> folder = c.ui.FolderDialog("Choose the directory you want and click on save", start);
  // A cancelled dialog changes nothing, and neither does a result of one character, such as "/".
  if (!folder || folder->size() < 2) return out;
  std::string field = *folder;
  // The added slash counts towards the width: a chosen folder of 66 characters without one becomes
  // 67 and is only shown, not stored.
  if (field.back() != '/') field += '/';
  out.text = field;
  if (!Encodable(field)) {
    c.ui.MsgBox("Your default file path holds characters that cannot be stored.");
    return out;
  }
  // A folder too long for the setting is only shown: the path box's own check refuses it.
  if (EncodeCp1252(field).size() <= kFolderWidth) StoreFolder(c.s, index, field);
  return out;
}

FieldOutcome CommitMaxDistance(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  RunFlags& run = c.s.run;
  ModelHeader& h = c.s.model.Header;
  if (!run.GridEventsOn) return out;
  // The header holds what the user entered, where 0 means the default, while the run holds the
  // distance in force, 100. Results are marked stale only if the distance in force really moves,
  // so entering 0 again costs no recalculation.
  auto toDefault = [&] {
    h.MaxPullDistance = 0;
    if (run.MaxDistance != 100) {
      run.MaxDistance = 100;
      c.s.calc.PullCalculated = false;
      c.s.calc.MarketCalculated = false;
    }
  };
  const std::optional<float> v = Float(text);
  if (v && *v == 0) {
    toDefault();
    return out;
  }
  if (v && *v >= 5 && *v <= 1000) {
    // Rounding comes after the range test and cannot leave it, since both limits are whole
    // numbers: 999.6 becomes 1000.
    const int16_t whole = RoundWhole(*v);
    h.MaxPullDistance = whole;
    ShowWholeTaken(out, whole, text);
    if (*v != static_cast<float>(run.MaxDistance)) {
      run.MaxDistance = whole;
      c.s.calc.PullCalculated = false;
      c.s.calc.MarketCalculated = false;
    }
    return out;
  }
  // The other message serves a text that is no number, a negative number and one between 0 and 5.
  // In both cases the default comes into force, which is why the box then shows 0.
  if (v && *v > 1000) {
    c.ui.MsgBox(
        "The maximum distance demand in a sector would travel must be less than 1000.  A zero indicates a maximum "
        "distance of 100.");
  } else {
    c.ui.MsgBox(
        "The maximum distance demand would travel must be between 5 and 1000.  A zero indicates a maximum distance "
        "of 100.");
  }
  toDefault();
  out.text = "0";
  out.focus = "txtMaxDist";
  return out;
}

// No value means that the control belongs to no commit here. That differs from an empty outcome,
// which says that the field was handled and the window needs no change.
std::optional<FieldOutcome> CommitHeaderField(FieldContext& c, std::string_view control, const FieldValues& values) {
  const std::string text = values.Text(control);
  const int index = values.Index(control);
  // Reads the one digit after the prefix: "txtIPAwt_3" gives 3, while "txtIPAwt_12" or a different
  // name gives -1, which the range tests below turn away.
  auto suffix = [&](std::string_view prefix) -> int {
    if (control.size() != prefix.size() + 1 || control.substr(0, prefix.size()) != prefix) return -1;
    const char d = control.back();
    return d >= '0' && d <= '9' ? d - '0' : -1;
  };
  if (control == "txtRgnPCE") return CommitRegionPce(c, text);
  if (control == "txtRgnHHS") return CommitRegionHhSize(c, text);
  if (control == "txtRgnHHI") return CommitRegionHhIncome(c, text);
  if (control == "txtInflation") return CommitInflation(c, text);
  if (control == "txtLowImg") return CommitLowImage(c, text);
  if (control == "txtHiImg") return CommitHighImage(c, text);
  if (control == "txtTolerance") return CommitTolerance(c, text);
  if (control == "txtRadius") return CommitRadius(c, text);
  if (control == "cmbTimePeriod") return CommitTimePeriod(c, index);
  if (control == "txtProjBillNo" || control == "txtLocation" || control == "txtAnalyst" || control == "txtClient")
    return CommitProjectText(c, control, text);
  if (control == "txtCensus") return CommitCensus(c, text);
  if (control == "txtLowDraw") return CommitLowDraw(c, text);
  if (control == "txtMScut") return CommitMarketShareCutoff(c, text);
  if (control == "txtLowVol") return CommitLowVolume(c, text);
  if (control == "txtPrcAdj") return CommitPriceAdjust(c, text);
  if (const int i = suffix("txtIPAwt_"); i >= 1 && i <= 5) return CommitIpaWeight(c, i, text);
  if (control == "cmbInclAddr") return CommitIncludeAddresses(c, index);
  // The market date is read along with the field month, because its distance from the field date
  // has to be worked out again.
  if (control == "CmbFldMo") return CommitFieldMonth(c, index, values.Index("CmbMktMonth"), values.Text("txtMktYear"));
  if (control == "txtFldYr") return CommitFieldYear(c, text);
  if (control == "cmbDist") return CommitDistanceUnit(c, index);
  if (control == "cmbLatL") return CommitCoordSystem(c, index);
  if (control == "txtScale") return CommitScale(c, text);
  if (control == "cmbSizM") return CommitSizeUnit(c, index);
  if (control == "cmbSizK") return CommitSizeBasis(c, index);
  if (control == "CmbMktMonth") return CommitMarketMonth(c, index, values.Text("txtMktYear"));
  if (control == "txtMktYear") return CommitMarketYear(c, text);
  if (control == "cmbPop2" || control == "cmbPop3")
    return CommitPopulationDate(c, control == "cmbPop3", values.Index("cmbPop2"), values.Index("cmbPop3"));
  if (control == "cmbLifestyles") return CommitLifestyleScheme(c, index);
  if (control == "cmbFacilRat") return CommitRatingsKind(c, index);
  if (const int i = suffix("txtDefaultPath_"); i == 0 || i == 1) return CommitDefaultPath(c, i, text);
  if (control == "txtMaxDist") return CommitMaxDistance(c, text);
  if (control == "txtMaxFIPages") return CommitMaxFIPages(c, text);
  if (IsCapacityField(control)) return CommitCapacity(c, control, text);
  return std::nullopt;
}

// Applies text and choice only; tab and focus are left to the caller. An outcome with an empty
// text still clears the box, as CommitLowDraw relies on, while one without a text leaves it alone.
void ApplyFieldOutcome(std::string_view control, const FieldOutcome& outcome, MainWindowPort& port) {
  if (outcome.text) port.SetText(kMainWindow, control, *outcome.text);
  if (outcome.choice) port.SetListIndex(control, *outcome.choice);
}

namespace {

// A list's entry for a stored value; -1 (no choice) when the list has none.
int Entry(std::string_view list, int value) { return value >= 0 && value < SettingListSize(list) ? value : -1; }

template <size_t N>
std::string FieldShown(const FixedText<N>& t) {
  return FieldShownText(t.str());
}

// The field date moved on by MonthsToMarket months.
MonthOfYear MarketDateOf(const ModelHeader& h) {
  // In C++ the remainder takes the sign of n, so both ends need a correction. November 2020 plus
  // 14 months gives month 13 and 1 year, hence January 2022; February 2020 minus 3 gives month -1,
  // hence November 2019. For a field month from 0 to 11 one correction is enough, as the sum lies
  // between -10 and 23.
  const int n = h.MonthsToMarket;
  int years = n / 12;
  int month = h.FieldMonth + 1 + n % 12;
  if (month > 12) {
    month -= 12;
    ++years;
  } else if (month < 1) {
    month += 12;
    --years;
  }
  return {static_cast<int16_t>(month), static_cast<int16_t>(h.FieldYear + years)};
}

void ShowHeadTxt(Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui) {
  ModelHeader& h = s.model.Header;
  auto text = [&](std::string_view control, const std::string& value) { port.SetText(kMainWindow, control, value); };
  auto whole = [&](std::string_view control, int value) { text(control, std::to_string(value)); };
  // A stored value outside its list shows as no choice, so a value from a model file cannot select
  // a position that does not exist.
  auto choose = [&](std::string_view control, int value) { port.SetListIndex(control, Entry(control, value)); };

  whole("lblhead_33", h.FormatVersion);
  choose("cmbFacilRat", h.RatingsKind);
  choose("cmbLatL", h.Coordinates);
  // Set before SetGridCellTypes, which takes the decimals from the session, in the same order as
  // in CommitCoordSystem.
  s.run.CoordDecimals = h.Coordinates == kCoordinatesLatLong ? 6 : 2;
  // Only planar coordinates take a typed scale: the box follows the model shown, not the system
  // file read at the start.
  port.SetEnabled(kMainWindow, "txtScale", h.Coordinates != kCoordinatesLatLong);
  SetGridCellTypes(s, grids);
  choose("cmbDist", h.DistanceUnit);
  SetSecAreaHeading(grids.spsector1, h.DistanceUnit);
  choose("cmbSizM", h.AreaUnit);
  choose("cmbTimePeriod", h.VolumePeriod);

  const auto& area = kAreaTexts[h.AreaUnit == kAreaSquareFeet ? 1 : 0];
  text("lblVolPSq_1", std::string(area[0]));
  text("lblVolPSq_2", std::string(area[1]));
  text("mnuGraphVolPer", std::string(area[2]));
  SetFacAreaHeadings(grids.spfacil1, h.AreaUnit);

  // Only a scale of 10 selects option 1; any other stored scale is shown as option 0, with a
  // maximum of 5.
  const int ratingOption = h.RatingsScale == 10 ? 1 : 0;
  port.SetChecked("OptRating_" + std::to_string(ratingOption), true);
  SetRatingsMaximum(grids.spfacil1, ratingOption == 1 ? int16_t{10} : int16_t{5});

  choose("cmbSizK", h.SizeBasis);
  choose("CmbFldMo", h.FieldMonth + 1);
  choose("cmbLifestyles", h.LifestyleScheme);

  whole("txtFldYr", h.FieldYear);
  whole("txtMaxFac", h.MaxFacilities);
  whole("txtMaxSec", h.MaxSectors);
  whole("txtMaxBar", h.MaxBarriers);
  whole("txtMaxCor", h.MaxSurveys);
  whole("txtMaxSis", h.MaxSisterPairs);
  text("txtDefaultPath_1", FieldShown(h.MapFolder));
  whole("txtMaxCOV", h.MaxCurveOverrides);
  whole("txtMaxIOV", h.MaxImageOverrides);
  whole("txtMaxROV", h.MaxRadiusOverrides);
  whole("txtMaxSite", h.MaxSites);
  // The header itself is corrected and not just the box, so the page limit on show is the one the
  // model holds.
  if (h.MaxFIPages < 1 || h.MaxFIPages > kMaxFIPagesLimit) h.MaxFIPages = kDefaultFIPages;
  whole("txtMaxFIPages", h.MaxFIPages);

  text("txtRgnPCE", Shown(h.RegionPce));
  text("txtRgnHHS", Shown(h.RegionHouseholdSize));
  text("txtRgnHHI", Shown(h.RegionHouseholdIncome));
  text("txtLowImg", Shown(h.LowImage));
  text("txtHiImg", Shown(h.HighImage));
  text("txtScale", Shown(h.MapScale));
  text("txtTolerance", Shown(h.FitTolerance));
  text("txtRadius", Shown(h.DefaultRadius));
  text("lblhead_38", "Default Radius " + Shown(h.DefaultRadius));
  text("txtInflation", Shown(h.InflationPct));
  whole("txtMaxDist", h.MaxPullDistance);
  text("txtLowVol", Shown(h.LowVolume));

  text("txtProjBillNo", FieldShown(h.ProjectNumber));
  text("txtLocation", FieldShown(h.Location));
  text("txtAnalyst", FieldShown(h.Analyst));
  text("txtClient", FieldShown(h.Client));
  whole("txtCensus", h.CensusYear);
  whole("txtPrcAdj", h.PriceWeight);
  for (int i = 1; i <= 5; ++i) whole("txtIPAwt_" + std::to_string(i), h.IpaWeights[static_cast<size_t>(i)]);

  // A Balance model has no market date: an earlier Tactics model's neither stays in force nor shows.
  s.run.MarketDate = IsTactics(s.run) ? MarketDateOf(h) : MonthOfYear{};
  ShowMarketDate(s, port);

  // The lists show what the model holds, also where it holds no date or a pair out of order: the
  // last model's choice must not stand in for it.
  if (h.SecondPopYears == 0) ui.MsgBox("please fill in the 2nd population date");
  choose("cmbPop2", h.SecondPopYears);
  // A missing 3rd date is reported on its own. Without the else, a 0 would also bring the message
  // on the order of the two dates.
  if (h.ThirdPopYears == 0)
    ui.MsgBox("please fill in the 3nd population date");
  else if (h.SecondPopYears >= h.ThirdPopYears)
    ui.MsgBox("The date for the 3rd population must be after the date for the 2nd population.");
  choose("cmbPop3", h.ThirdPopYears);

  SetFacRatingHeadings(grids.spfacil1, h.RatingsKind);
}

}  // namespace

// Shows the run's date, not the header's. A year of 0 gives an empty box, as there is no market
// year then.
void ShowMarketDate(const Session& s, MainWindowPort& port) {
  const MonthOfYear& date = s.run.MarketDate;
  port.SetText(kMainWindow, "txtMktYear", date.Year == 0 ? std::string() : std::to_string(date.Year));
  port.SetListIndex("CmbMktMonth", Entry("CmbMktMonth", date.Month));
}

void SetHeadTxt(Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui) {
  // A RuntimeError is reported here and goes no further, so ReloadModelGrids carries on with the
  // grids. Controls that come after the failing step keep what they showed before; other kinds of
  // exception pass on to the caller.
  try {
    ShowHeadTxt(s, grids, port, ui);
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" sub SetHeadTxt ", e), MsgStyle{}, " Error in Sub SetHeadTxt ");
  }
}

}  // namespace tavri
