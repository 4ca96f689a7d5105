#include "model/repair_header.h"

#include "base/file_stamp.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "session/model_kind.h"

namespace tavri {

namespace {

// Written so that NaN, which compares false with everything, counts as not above 0.
bool NotAbove0(float v) { return !(v > 0.0f); }

void RepairMaxPullDistance(Session& s) {
  int16_t& d = s.model.Header.MaxPullDistance;
  if (d < 0 || (d >= 1 && d <= 4) || d > 1000) d = 0;
  s.run.MaxDistance = d > 4 ? d : int16_t{100};
}

// Months from the field date to the market date, the field month being 0-based and the market
// month 1-based.
MonthOfYear MarketDateOf(const ModelHeader& h) {
  int n = h.MonthsToMarket;
  int month = h.FieldMonth + 1 + n % 12;
  int year = h.FieldYear + n / 12;
  if (month > 12) {
    month -= 12;
    year += 1;
  }
  // Only a field year at the very top of its range can carry the year past what it holds.
  year = std::min<int>(year, std::numeric_limits<int16_t>::max());
  return MonthOfYear{static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

// Trimmed, and ending in "/" when not empty, within the field's width: a folder that already
// fills the field keeps its last character. A field that trims to nothing is left as it is.
void RepairMapFolder(FixedText<66>& folder) {
  std::string text = Trim(folder.trimmed());
  if (text.empty()) return;
  if (text.back() != '/') text += '/';
  folder.set(text);
}

}  // namespace

void RepairPopulationDates(ModelHeader& h, Ui& ui) {
  if (h.SecondPopYears < 1 || h.SecondPopYears > 10) h.SecondPopYears = 1;
  if (h.ThirdPopYears < 2 || h.ThirdPopYears > 11) h.ThirdPopYears = 3;
  if (h.SecondPopYears >= h.ThirdPopYears) {
    ui.MsgBox("Population dates of " + std::to_string(h.SecondPopYears) + " and " + std::to_string(h.ThirdPopYears) +
              " are invalid and being changed to 1 & 3");
    h.SecondPopYears = 1;
    h.ThirdPopYears = 3;
  }
}

void RepairHeaderBeforeRedim(Session& s, const std::string& path, Ui& ui) {
  ModelHeader& h = s.model.Header;
  RunFlags& run = s.run;

  RepairMaxPullDistance(s);
  if (h.FieldMonth < 0 || h.FieldMonth > 11) {
    ui.MsgBox("Field date month is not between 1 and 12. It is being set to 1.");
    h.FieldMonth = 0;
  }
  if (NotAbove0(h.LowImage)) {
    ui.MsgBox("Zero image is not allowed.  It is being set to 1. ");
    h.LowImage = 1.0f;
  }
  if (NotAbove0(h.FitTolerance)) {
    ui.MsgBox("Zero tolerance is not allowed.  A default of .005 is being substituted. ");
    h.FitTolerance = 0.005f;
  }
  // A default radius of 0 would make the pull of every facility without a radius of its own
  // divide by zero.
  if (NotAbove0(h.DefaultRadius)) {
    ui.MsgBox("Zero radius is not allowed.  It is being set to 1. ");
    h.DefaultRadius = 1.0f;
  }
  h.DistanceFactor = h.DistanceUnit == kDistanceMiles ? 1.0f : 0.625f;
  if (NotAbove0(h.MapScale)) h.MapScale = 1.0f;
  // Latitude/longitude distances come out in miles; the scale only turns them into kilometres.
  if (h.Coordinates == kCoordinatesLatLong) h.MapScale = h.DistanceUnit == kDistanceMiles ? 1.0f : 1.6f;
  h.AreaFactor = h.AreaUnit == kAreaSquareFeet ? 1.0f : 10.76391f;

  run.ModelLoaded = true;
  run.ModelPath = Trim(path);
  run.ModelBasePath = FileNoExt(run.ModelPath);
  run.StampedPath = run.ModelPath;
  run.ModelFileStamp = StampOf(run.ModelPath);
  run.CoordDecimals = h.Coordinates == kCoordinatesLatLong ? 6 : 2;

  if (IsTactics(run)) {
    // A negative count is no market date at all; the field date stands in.
    if (h.MonthsToMarket < 0) h.MonthsToMarket = 0;
    run.MarketDate = MarketDateOf(h);
  }
  run.MultiMarket = h.MarketNumbers[2] > 0 || h.MarketNumbers[3] > 0 || h.MarketNumbers[4] > 0;

  RepairPopulationDates(h, ui);
  SetPopMonths(h, run);
}

void SetPopMonths(const ModelHeader& h, RunFlags& run) {
  run.Pop2Months = static_cast<int16_t>(h.SecondPopYears * 12);
  run.Pop3Months = static_cast<int16_t>(h.ThirdPopYears * 12);
}

void RepairHeaderAfterRedim(Session& s) {
  ModelHeader& h = s.model.Header;
  s.calc.DistancesCalculated = false;
  if (h.SiteCount > h.MaxSites) h.SiteCount = h.MaxSites;
  if (h.SisterPairCount > h.MaxSisterPairs) h.SisterPairCount = h.MaxSisterPairs;
  if (h.SpareFlag != 1) h.SpareFlag = 0;
  if (h.PriceWeight < 10 || h.PriceWeight > 100) h.PriceWeight = 100;
  RepairMapFolder(h.MapFolder);
  if (h.FacilityCount > 0 && h.SectorCount > 0) s.run.SurveyMenuEnabled = true;
}

}  // namespace tavri
