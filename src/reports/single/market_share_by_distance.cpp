/*
 * Groups the sectors into distance bands around one facility and reports each band alone,
 * cumulated outwards, and with its sector keys. BandSectors gives each sector a band and refuses
 * an interval the sheet cannot hold; the prompt uses it to test an answer, and the report calls it
 * again to get the bands. The report then sums the sectors by band, works out the sheet's length
 * from the key lists, and writes the table followed by the lists. Sectors and bands count from 1,
 * but the banding result holds sector j at j - 1.
 */
#include "reports/single/market_share_by_distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/report_arrays.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstRow = 7;
constexpr int kCols = 11;
// The keys fill columns 4 to 11, so this must stay equal to kCols - 3.
constexpr int kKeysPerRow = 8;
constexpr int kMinRows = 30;
constexpr std::array<double, kCols> kWidths = {5, 1, 5, 8, 8, 8, 8, 8, 8, 8, 8};

// Rounds up: 8 keys need one row, 9 need two, and none need none. Callers that give an empty band
// a row add it themselves.
int KeyRows(int keys) { return (keys + kKeysPerRow - 1) / kKeysPerRow; }

// Sums over the sectors of one band. Spending is kept beside volume so that a share can be taken
// from the totals instead of averaging the sectors' shares.
struct Band {
  float population = 0;
  float spending = 0;
  float volume = 0;
  float salesPct = 0;
  std::vector<float> keys;
};

// The divisor of the percent of sales: the facility's whole sales, the calculated volume being
// the part its draw says comes from the market.
float SalesBase(const FacilityRec& rec, float volume) {
  // A draw or volume below 1 gives a base of 1, so neither the division below nor the caller's can
  // be by zero.
  if (rec.DrawPct < 1 || volume < 1) return 1;
  if (rec.StoreClass == 2) return (100 - rec.DrawPct) / 100 * rec.ObservedVolume + volume;
  // A volume of 800 at a draw of 80 gives whole sales of 1000, so a sector with 100 counts for 10
  // percent.
  return volume / rec.DrawPct * 100;
}

// A percentage: 50 out of 200 gives 25. Spending of 1 or less gives 0.
float MarketShare(float volume, float spending) { return spending > 1 ? volume * 100 / spending : 0.0f; }

}  // namespace

// With a scale of 1 and an interval of 2, a distance of 1.98 is 495 steps and falls in band 1,
// while 1.999 comes to 499.75, rounds to 500 steps and falls in band 2.
std::optional<int> DistanceBandNumber(float distance, float mapScale, float interval) {
  const float inverse = 1 / interval;
  const float x = distance * mapScale * inverse;
  const double steps = RoundHalfEven(500.0 * static_cast<double>(x));
  if (!std::isfinite(steps)) return std::nullopt;
  const double band = std::trunc(steps / 500) + 1;
  // The range is tested while the band is still a double, because converting a value too large for
  // an int is undefined.
  if (band < 1 || band > kSheetMaxRows) return std::nullopt;
  return static_cast<int>(band);
}

std::optional<DistanceBands> BandSectors(const Session& s, int facility, float interval) {
  // Written as a negation so that a NaN interval is refused as well.
  if (!(interval > 0)) return std::nullopt;
  const Model& m = s.model;
  const int sectors = UsedCount(m.Header.SectorCount, m.Sectors.size());
  const float scale = m.Header.MapScale;
  float farthest = 0;
  DistanceBands bands;
  bands.band.resize(static_cast<size_t>(sectors));
  for (int j = 1; j <= sectors; ++j) {
    const float d = ValueAt(s.calc.DistanceMatrix, facility, j);
    // The maximum starts from 0, so a model without sectors is still measured at distance 0 and
    // gets one empty band.
    farthest = std::max(farthest, d);
    const std::optional<int> b = DistanceBandNumber(d, scale, interval);
    if (!b) return std::nullopt;
    bands.band[static_cast<size_t>(j - 1)] = *b;
  }
  const std::optional<int> count = DistanceBandNumber(farthest, scale, interval);
  if (!count) return std::nullopt;
  // The table's three rows a band and the key list's continuation rows must fit the sheet.
  if (3.0 * *count + 10 + KeyRows(sectors) > kSheetMaxRows) return std::nullopt;
  bands.count = *count;
  // Holds each band within the count, because the report uses it as an index into a vector of
  // count + 1 entries.
  for (int& b : bands.band) b = std::min(b, bands.count);
  return bands;
}

std::string TooManyDistanceBands(const std::string& interval, int mostBands) {
  return "Distance interval " + interval + " makes more distance bands than the report holds (" +
         std::to_string(mostBands) + " at most); please enter a larger interval.";
}

// An interval is returned once BandSectors succeeds with it, so the report can band the same
// session and facility with it again.
std::optional<float> AskDistanceInterval(const Session& s, Ui& ui, int facility) {
  for (;;) {
    const std::optional<std::string> answer =
        ui.InputBox(std::string(kIntervalPrompt), std::string(kIntervalTitle), "");
    if (!answer || answer->empty()) return std::nullopt;
    const NumResult<float> interval = ParseFloat32(*answer);
    // Bands run outwards from the facility: an interval below 0 makes none.
    std::string refusal(interval.ok() && interval.value < 0 ? kIntervalNotPositive : kIntervalRefused);
    // Zero and text that does not parse keep the general refusal. A positive value that fails did
    // so on its bands, and gets the message naming the limit.
    if (interval.ok() && interval.value > 0) {
      if (BandSectors(s, facility, interval.value)) return interval.value;
      const int sectors = UsedCount(s.model.Header.SectorCount, s.model.Sectors.size());
      // BandSectors' row limit solved for the band count: three rows a band, 10 fixed rows and the
      // key rows. The division rounds down, giving the largest whole count that fits.
      refusal = TooManyDistanceBands(Trim(*answer), (kSheetMaxRows - 10 - KeyRows(sectors)) / 3);
    }
    if (ui.MsgBox(refusal, MsgStyle(MsgButtons::RetryCancel)) != Answer::Retry) return std::nullopt;
  }
}

void MnuRptMktShrByDist(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F1"));
  if (!facility) return;
  // The facility must be known first, because the interval is tested against its distances.
  const std::optional<float> interval = AskDistanceInterval(ctx.s, ctx.ui, *facility);
  if (!interval) return;
  RptMktShrByDist(ctx.s, ctx.grids.spReport, ctx.window, *facility, *interval, ctx.ui);
}

void RptMktShrByDist(const Session& s, Sheet& sheet, ReportWindow& window, int facility, float interval,
                     Progress& progress) {
  // Without a usable banding the function returns before it touches the sheet.
  const std::optional<DistanceBands> banding = BandSectors(s, facility, interval);
  if (!banding) return;
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  const int nBands = banding->count;
  const float salesBase = SalesBase(rec, ValueAt(c.FacilityVolume, facility));

  // One extra entry lets bands be indexed from 1; entry 0 stays empty.
  std::vector<Band> bands(static_cast<size_t>(nBands) + 1);
  const int sectors = static_cast<int>(banding->band.size());
  ProgressSteps steps(progress, sectors);
  for (int j = 1; j <= sectors; ++j, steps.Advance()) {
    const SectorRec& sector = m.Sectors[static_cast<size_t>(j)];
    Band& b = bands[static_cast<size_t>(banding->band[static_cast<size_t>(j - 1)])];
    const float pop = sector.CurrentPop;
    const float sales = ValueAt(c.SalesMatrix, facility, j);
    b.population += pop;
    b.spending += pop * sector.Pce;
    b.volume += sales;
    b.salesPct += sales * 100 / salesBase;
    // Map keys are stored in hundredths, so 1234 is listed as 12.34.
    b.keys.push_back(static_cast<float>(sector.MapKey / 100.0));
  }

  // Every key is listed: a band with many sectors takes continuation rows, and the sheet grows
  // beyond its usual size when they need it.
  int continuation = 0;
  for (int b = 1; b <= nBands; ++b) {
    // A band with 20 keys takes three rows, two of them continuations. The floor of 0 keeps an
    // empty band from cancelling another band's extra row.
    continuation += std::max(KeyRows(static_cast<int>(bands[static_cast<size_t>(b)].keys.size())) - 1, 0);
  }
  // The key list ends on row 2 * nBands + 10 + continuation, so it decides the length once the
  // continuation rows outnumber the bands and the result passes kMinRows.
  const int rows = std::max({3 * nBands + 10, kMinRows, 2 * nBands + 10 + continuation});

  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.frozenRows = 5;
  spec.widths = kWidths;
  spec.overflow = true;
  BeginReportSheet(sheet, window, spec);

  WriteTitle(sheet, 6, 1, "MARKET SHARES BY DISTANCE");
  sheet.SetHAlign(Block::Cell(6, 1), HAlign::Center);
  WriteHeading(sheet, 1, 3, FacilityLine(rec.MapKey), HAlign::Left);
  WriteHeading(sheet, 6, 3, ReportDateText(s), HAlign::Left);
  WriteHeading(sheet, 10, 3, VocabularyLine(s.run.Vocabulary.DrawWord, rec.DrawPct));
  WriteHeading(sheet, 11, 4, "-----------------------Cumulative------------------");
  WriteHeading(sheet, 1, 5, "Distance", HAlign::Left);
  // The same four headings serve the band's own figures in columns 4 to 7 and the cumulative ones
  // in 8 to 11.
  for (int offset : {0, 4}) {
    WriteHeading(sheet, 4 + offset, 5, "Pop.");
    WriteHeading(sheet, 5 + offset, 5, "M.S.");
    WriteHeading(sheet, 6 + offset, 5, "Volume");
    WriteHeading(sheet, 7 + offset, 5, "%Sales");
  }

  const int lastBandRow = nBands + 6;
  for (int col : {1, 3}) FormatDataBlock(sheet, col, col, kFirstRow, lastBandRow, DataFormat::Number(2, false));
  for (int col : {4, 6, 8, 10}) FormatDataBlock(sheet, col, col, kFirstRow, lastBandRow, DataFormat::Number(0, true));
  for (int col : {5, 7, 9, 11}) FormatDataBlock(sheet, col, col, kFirstRow, lastBandRow, DataFormat::Number(2, false));
  SetNotBold(sheet, 1, kCols, kFirstRow, lastBandRow);
  // The dash column is formatted down to the last row because the table and the key list both use
  // it.
  FormatDataBlock(sheet, 2, 2, kFirstRow, rows, DataFormat::Text(HAlign::Center));
  const int firstListRow = nBands + 11;
  for (int col : {1, 3}) FormatDataBlock(sheet, col, col, firstListRow, rows, DataFormat::Number(2, false));
  sheet.SetHAlign(Block::Range(4, firstListRow, kCols, rows), HAlign::Right);

  float lower = 0;
  float upper = interval;
  float runPop = 0, runSpending = 0, runVolume = 0, runPct = 0;
  for (int b = 1; b <= nBands; ++b) {
    const Band& band = bands[static_cast<size_t>(b)];
    const int row = b + 6;
    runPop += band.population;
    runVolume += band.volume;
    runPct += band.salesPct;
    runSpending += band.spending;
    sheet.SetNumber(1, row, lower);
    sheet.SetText(2, row, "-");
    sheet.SetNumber(3, row, upper);
    sheet.SetNumber(4, row, band.population);
    sheet.SetNumber(5, row, MarketShare(band.volume, band.spending));
    sheet.SetNumber(6, row, band.volume);
    sheet.SetNumber(7, row, band.salesPct);
    sheet.SetNumber(8, row, runPop);
    // The cumulative share is taken from the running totals: bands of 50 out of 200 and 30 out of
    // 300 show 25 and 10, and together 80 out of 500, or 16.
    sheet.SetNumber(9, row, MarketShare(runVolume, runSpending));
    sheet.SetNumber(10, row, runVolume);
    sheet.SetNumber(11, row, runPct);
    lower += interval;
    upper += interval;
  }

  sheet.SetText(1, nBands + 9, "Sectors used are:");
  // The limits start again from the facility, since the list repeats the table's ranges.
  lower = 0;
  upper = interval;
  int row = firstListRow;
  for (int b = 1; b <= nBands; ++b) {
    const std::vector<float>& keys = bands[static_cast<size_t>(b)].keys;
    sheet.SetNumber(1, row, lower);
    sheet.SetText(2, row, "-");
    sheet.SetNumber(3, row, upper);
    for (size_t k = 0; k < keys.size(); ++k) {
      // The ninth key, k = 8, starts the next row in column 4.
      const int r = row + static_cast<int>(k) / kKeysPerRow;
      sheet.SetText(4 + static_cast<int>(k) % kKeysPerRow, r, FormatPicture(keys[k], "####0.##"));
    }
    // A band without sectors still uses a row for its range. This step must match the row count
    // worked out above, or the list would run past the sheet.
    row += std::max(KeyRows(static_cast<int>(keys.size())), 1);
    lower += interval;
    upper += interval;
  }
}

}  // namespace tavri
