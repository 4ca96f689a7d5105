/*
 * Repairs a system file's header and settings after they are read, derives the run-time values
 * that hang on them, and turns them into texts and list positions for the main window.
 * ApplySysSettings must run first, because ShowHeaderInfo shows the header as repaired there and
 * makes a few more repairs while showing it. Both collect their results in plain structs, and the
 * ApplyToWindow overloads send those to the window port. Whether a model is open decides how far
 * the system file reaches: with one open, its own header is left alone and only the vocabulary
 * goes to the window.
 */
#include "mainwindow/sys_settings.h"

#include "base/codec.h"
#include "base/number_format.h"
#include "grids/main_grids.h"
#include "mainwindow/setting_lists.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCurrentLayoutMarkColumn = 25;  // "*" here marks a system file of the current layout

std::string Whole(int v) { return std::to_string(v); }
std::string Number(float v) { return GeneralNumber(v); }
// A text field as the window shows it: all its characters up to a NUL of a field never set.
template <size_t N>
std::string Shown(const FixedText<N>& t) {
  // The cut at a NUL is for display alone; the stored field keeps its bytes.
  return FieldShownText(t.str());
}

// Guards against a stored value outside the list: with 3 entries, 0 to 2 pass and 3 or -4 become
// -1, which selects nothing.
int Position(std::string_view list, int value) { return value >= 0 && value < SettingListSize(list) ? value : -1; }

}  // namespace

// Any index but 1 means the 1 to 5 scale. The grid's maximum is set whether or not a model is
// open, so it agrees with the model header written here.
void OptRatingClick(Session& s, MainGrids& grids, int index) {
  const int16_t scale = index == 1 ? 10 : 5;
  s.model.Header.RatingsScale = scale;
  // What a new model starts from changes only while the system file's header is on show.
  if (!s.run.ModelLoaded) s.sys.SysHeader.RatingsScale = scale;
  SetRatingsMaximum(grids.spfacil1, scale);
}

// The order matters: repairs come before the values derived from them, and the copy into the model
// header comes last.
SysSettingsApplied ApplySysSettings(Session& s, MainGrids& grids) {
  ModelHeader& h = s.sys.SysHeader;
  SysSettings& st = s.sys.SysSettings;
  SysSettingsApplied out;

  // The column is counted from 1, the bytes from 0. Without the mark these four fields are not
  // taken from the file but given fixed starting values.
  if (h.Tag.bytes()[kCurrentLayoutMarkColumn - 1] != '*') {
    h.RatingsKind = 1;
    h.Release = 0;
    h.VocabularySet = 1;
    st.CorvellReportOption = 0;
  }
  if (h.LifestyleScheme < 0 || h.LifestyleScheme > 3) h.LifestyleScheme = 0;
  h.LifestyleDim1 = s.model.Lifestyle.LifestyleDims.first;
  h.LifestyleDim2 = s.model.Lifestyle.LifestyleDims.second;
  // Files before format 9 have their lifestyle scheme and extra column count reset, and the
  // default column names are taken from the session's model. ShowHeaderInfo later copies the
  // defaults back into the model, so those names survive the round trip.
  if (h.FormatVersion < 9) {
    h.LifestyleScheme = 0;
    h.ExtraColumnCount = 0;
    st.DefaultExtraColumnNames = s.model.ExtraSecColNames;
  }

  // Only 10 selects the second option; a stored 0 or 7 becomes 5, so header and option button
  // agree.
  if (h.RatingsScale == 10) {
    out.ratingOption = 1;
  } else {
    out.ratingOption = 0;
    h.RatingsScale = 5;
  }
  out.modelShown = s.run.ModelLoaded;
  if (!out.modelShown) OptRatingClick(s, grids, out.ratingOption);

  if (h.PriceWeight < 10 || h.PriceWeight > 100) h.PriceWeight = 100;
  out.priceAdjustText = Whole(h.PriceWeight);

  s.sys.ForecastFilePath = s.sys.SysFolder + "fcst.txt";

  h.DistanceFactor = h.DistanceUnit == kDistanceMiles ? 1.0f : 0.625f;
  // Written as a negated test so that a NaN is caught along with zero and negative scales.
  if (!(h.MapScale > 0)) h.MapScale = 1;
  // With latitude and longitude the scale follows from the distance unit, so the box is closed to
  // typing. The 1.6 for kilometres is the inverse of the 0.625 distance factor above. Planar
  // coordinates keep the scale read from the file.
  if (h.Coordinates == kCoordinatesLatLong) {
    out.scaleEnabled = false;
    if (h.DistanceUnit == kDistanceKilometres) h.MapScale = 1.6f;
    if (h.DistanceUnit == kDistanceMiles) h.MapScale = 1;
  } else {
    out.scaleEnabled = true;
  }

  // The weights are kept or replaced as a set: 30, 30, 20, 10 and 5 add up to 95, so each becomes
  // 20. Scaling them up is not attempted.
  int weights = 0;
  for (int16_t w : h.IpaWeights) weights += w;
  if (weights != 100) h.IpaWeights.fill(20);

  if (h.VocabularySet != 2) h.VocabularySet = 1;
  s.run.Vocabulary = MakeVocabularyWords(h.VocabularySet);
  out.vocabulary = VocabularyTexts(h.VocabularySet);

  // Must stay after every repair above, or the model header would start from values the system
  // header no longer holds.
  if (!s.run.ModelLoaded) s.model.Header = h;
  return out;
}

// The first match wins. The pointer refers into texts, so it lasts only until that vector changes
// or the struct goes away.
const std::string* HeaderInfoShown::Text(std::string_view control) const {
  for (const ShownText& t : texts)
    if (t.control == control) return &t.text;
  return nullptr;
}

std::optional<int> HeaderInfoShown::Choice(std::string_view control) const {
  for (const ShownChoice& c : choices)
    if (c.control == control) return c.position;
  return std::nullopt;
}

// Takes the session by non-const reference because showing also repairs the header, sets
// CoordDecimals and MaxDistance, and replaces the model's extra column names. With a model open
// that last step would overwrite its own names.
HeaderInfoShown ShowHeaderInfo(Session& s) {
  ModelHeader& h = s.sys.SysHeader;
  const SysSettings& st = s.sys.SysSettings;
  HeaderInfoShown out;
  auto text = [&](std::string control, std::string value) {
    out.texts.push_back({std::move(control), std::move(value)});
  };
  auto choose = [&](std::string control, int position) { out.choices.push_back({std::move(control), position}); };

  text("lblhead_33", Whole(h.FormatVersion));
  // The system file counts the field month from 0 like every header; the list shows January first.
  choose("CmbFldMo", Position("CmbFldMo", h.FieldMonth + 1));
  text("txtFldYr", Whole(h.FieldYear));
  choose("CmbMktMonth", 0);
  text("txtMktYear", " ");
  choose("cmbLatL", Position("cmbLatL", h.Coordinates));
  s.run.CoordDecimals = h.Coordinates == kCoordinatesLatLong ? 6 : 2;
  choose("cmbDist", Position("cmbDist", h.DistanceUnit));
  choose("cmbSizM", Position("cmbSizM", h.AreaUnit));
  choose("cmbSizK", Position("cmbSizK", h.SizeBasis));
  text("txtMaxFac", Whole(h.MaxFacilities));
  text("txtMaxSec", Whole(h.MaxSectors));
  text("txtMaxBar", Whole(h.MaxBarriers));
  text("txtMaxCor", Whole(h.MaxSurveys));
  text("txtMaxCOV", Whole(h.MaxCurveOverrides));
  text("txtMaxIOV", Whole(h.MaxImageOverrides));
  text("txtMaxROV", Whole(h.MaxRadiusOverrides));
  text("txtMaxSis", Whole(h.MaxSisterPairs));
  text("txtRgnPCE", Number(h.RegionPce));
  text("txtRgnHHS", Number(h.RegionHouseholdSize));
  text("txtRgnHHI", Number(h.RegionHouseholdIncome));
  text("txtLowImg", Number(h.LowImage));
  text("txtHiImg", Number(h.HighImage));
  text("txtScale", Number(h.MapScale));
  text("txtTolerance", Number(h.FitTolerance));
  text("txtRadius", Number(h.DefaultRadius));
  text("lblhead_38", "Default Radius " + Number(h.DefaultRadius));
  text("txtInflation", Number(h.InflationPct));

  // 0 stands for 100; the field takes 0 or 5 to 1000, so only values it could never hold are
  // repaired (a saved 5 comes back as 5).
  if (h.MaxPullDistance < 0 || (h.MaxPullDistance >= 1 && h.MaxPullDistance <= 4) || h.MaxPullDistance > 1000)
    h.MaxPullDistance = 0;
  // The box shows the stored 0 while calculations get 100. A stored 3 was just turned into 0 and
  // so shows "0" and runs as 100; a stored 250 shows and runs as 250.
  if (h.MaxPullDistance == 0) {
    text("txtMaxDist", "0");
    s.run.MaxDistance = 100;
  } else {
    text("txtMaxDist", Whole(h.MaxPullDistance));
    s.run.MaxDistance = h.MaxPullDistance;
  }

  text("txtProjBillNo", Shown(h.ProjectNumber));
  text("txtLocation", Shown(h.Location));
  text("txtAnalyst", Shown(h.Analyst));
  text("txtClient", Shown(h.Client));
  text("txtCensus", Whole(h.CensusYear));
  // Both year counts must be set and in rising order. 2 and 5 are shown as stored, while 5 and 5,
  // or 0 and 5, fall back to positions 1 and 3. The header itself is not changed here.
  if (h.SecondPopYears != 0 && h.ThirdPopYears != 0 && h.SecondPopYears < h.ThirdPopYears) {
    choose("cmbPop2", Position("cmbPop2", h.SecondPopYears));
    choose("cmbPop3", Position("cmbPop3", h.ThirdPopYears));
  } else {
    choose("cmbPop2", 1);
    choose("cmbPop3", 3);
  }
  choose("cmbFacilRat", Position("cmbFacilRat", h.RatingsKind));
  text("txtLowDraw", Number(st.LowDraw));
  text("txtMScut", Number(st.MarketShareCutoff));
  choose("cmbInclAddr", st.IncludeAddresses == 0 ? 0 : 1);
  text("txtDefaultPath_0", Shown(st.DefaultFilePath));
  text("txtDefaultPath_1", Shown(h.MapFolder));
  text("txtPrcAdj", Whole(h.PriceWeight));
  choose("cmbTimePeriod", Position("cmbTimePeriod", h.VolumePeriod));
  for (int i = 1; i <= 5; ++i) text("txtIPAwt_" + Whole(i), Whole(h.IpaWeights[i]));
  // Tested against the length of the list, since the scheme is used directly as a position,
  // without the -1 that Position would give.
  if (h.LifestyleScheme < 0 || h.LifestyleScheme >= SettingListSize("cmbLifestyles")) h.LifestyleScheme = 0;
  choose("cmbLifestyles", h.LifestyleScheme);

  if (h.ExtraColumnCount < 0 || h.ExtraColumnCount > 10) h.ExtraColumnCount = 0;
  // ShowSysExtraColumns reads its headings from the model's names, so this copy has to happen
  // before it is called.
  s.model.ExtraSecColNames = st.DefaultExtraColumnNames;
  return out;
}

void ApplyControlText(const ControlText& t, MainGrids& grids, MainWindowPort& port) {
  // The target decides which members count: a caption uses window and object, a tab only its
  // index, and a heading the grid's name with index as the column and row 0. A grid name that is
  // not found is skipped.
  switch (t.target) {
    case TextTarget::Caption: port.SetText(t.window, t.object, t.text); break;
    case TextTarget::TabCaption: port.SetTabCaption(t.index, t.text); break;
    case TextTarget::GridHeading:
      if (Sheet* sheet = grids.ByName(t.object)) sheet->SetText(t.index, 0, t.text);
      break;
  }
}

void ApplyToWindow(const SysSettingsApplied& applied, MainGrids& grids, MainWindowPort& port) {
  // With a model open these three controls show that model's header, so the system file's values
  // must not replace them.
  if (!applied.modelShown) {
    port.SetChecked("OptRating_" + std::to_string(applied.ratingOption), true);
    port.SetText(kMainWindow, "txtPrcAdj", applied.priceAdjustText);
    port.SetEnabled(kMainWindow, "txtScale", applied.scaleEnabled);
  }
  for (const ControlText& t : applied.vocabulary) ApplyControlText(t, grids, port);
}

void ApplyToWindow(const HeaderInfoShown& shown, MainWindowPort& port) {
  for (const ShownText& t : shown.texts) port.SetText(kMainWindow, t.control, t.text);
  for (const ShownChoice& c : shown.choices) port.SetListIndex(c.control, c.position);
}

}  // namespace tavri
