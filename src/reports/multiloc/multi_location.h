// Multi Location Facility Volumes: a test facility moved over a grid of points laid across the
// market, its volume at each point listed best first, and the best sites added to the facility
// table as closed "Test Site" facilities.
//
// Design note: the test facility occupies the slot after the last facility for the length of a
// run; however the run ends, the count is lowered again and the distances are marked stale, so
// the next calculation gives the market without it. Per point only the test facility's routes and
// pulls are computed: the real facilities' pulls, the sectors' total pull and demand are taken
// once, and the test facility's sales follow the market pass's own arithmetic, so its volume has
// the bits a whole recalculation at the point would give.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavri {

struct ReportContext;
struct Session;

inline constexpr std::string_view kMultiLocTitle = "Multi Location Facility Volumes";
inline constexpr std::string_view kNoTestSlot =
    "You must increase the maximum number of facilities to create a fictional facility";
inline constexpr std::string_view kNoLocations =
    "Model does not have valid location information. There must be at least two different locations in order to "
    "draw a map.  Complete location information for facilities and sectors before requesting display.";
inline constexpr std::string_view kChainNotFoundTitle = "Facility chain not found";
inline constexpr std::string_view kTestSiteName = "Test Site";
inline constexpr int kMaxSearchPoints = 180;  // N x N + 8 rows within a 16-bit row count

// How the volume at a point is found: only the test facility's routes and pulls (the command), or
// the whole market recalculated at every point.
enum class SearchMethod { Incremental, Literal };

// One evaluated grid point and what the search found there.
struct SitePoint {
  float x = 0;
  float y = 0;
  int curveRef = 0;  // facility indexes of the references; 0 none
  int imageRef = 0;
  int drawRef = 0;
  float testCurve = 0;
  float testImage = 0;
  float draw = 0;
  bool hasVolume = false;
  double volume = 0;  // the volume over the draw as a fraction
};

void MnuRptMultiLoc(ReportContext& ctx);
// The command with the method given; run-time failures pass to the caller after the model has
// been put back.
void RunMultiLoc(ReportContext& ctx, SearchMethod method);

}  // namespace tavri
