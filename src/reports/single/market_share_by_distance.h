// Market Shares by Distance ("1F1"): one facility's population, market share, volume and part of
// its sales in distance bands of a chosen width, each band alone and cumulated outwards, and the
// sectors of each band listed below the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;
class Ui;

inline constexpr std::string_view kIntervalPrompt = "What is the distance interval?";
inline constexpr std::string_view kIntervalTitle = "Market Share by Distance";
inline constexpr std::string_view kIntervalRefused = "Distance interval must be a nonzero number.";
inline constexpr std::string_view kIntervalNotPositive = "Distance interval must be a positive number.";

// The refusal of an interval whose bands and key list the report's sheet cannot hold.
std::string TooManyDistanceBands(const std::string& interval, int mostBands);

// The band (from 1) of a stored distance: the scaled distance in intervals, taken to the nearest
// five-hundredth of a band (halves to even), so a distance a little short of a boundary belongs to
// the next band. Nothing when it is not finite or lies below the first band.
std::optional<int> DistanceBandNumber(float distance, float mapScale, float interval);

// Every sector's band (sector j at index j - 1) and the band count, which the farthest sector
// decides. Nothing when the interval is not positive, a band number is not finite or the sheet
// could not hold the bands and their key list.
struct DistanceBands {
  int count = 0;
  std::vector<int> band;
};
std::optional<DistanceBands> BandSectors(const Session& s, int facility, float interval);

// The menu command (mnuRptMktShrByDist).
void MnuRptMktShrByDist(ReportContext& ctx);
// The interval prompt: a refused answer's Retry asks again, Cancel or an empty answer gives nothing.
std::optional<float> AskDistanceInterval(const Session& s, Ui& ui, int facility);
// The sheet for the facility index and a positive interval.
void RptMktShrByDist(const Session& s, Sheet& sheet, ReportWindow& window, int facility, float interval,
                     Progress& progress);

}  // namespace tavri
