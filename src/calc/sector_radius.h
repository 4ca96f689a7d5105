// Calculate > Calc Sector Radius and Update Sector Radius: a radius for each designated sector,
// from its population density or as typed, which the pull then uses in place of the facilities'.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/field_bounds.h"

namespace tavri {

struct SectorRec;
struct Session;
class Ui;

inline constexpr const char* kCalcRadiusNoSectors = "You must have sectors in order to calculate radius";
inline constexpr const char* kUpdateRadiusNoSectors = "You must have sectors in order to update radius";
inline constexpr const char* kCalcRadiusTitle = "Calculate Sector Radius";
inline constexpr const char* kUpdateRadiusTitle = "Update Sector Radius";
inline constexpr const char* kSectorDesignationPrompt =
    "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)";
inline constexpr const char* kNewRadiusPrompt = "Please enter the new radius (0-99.99)";
inline constexpr const char* kNotValidSectorRadius = " is not a valid sector radius (0-99.99)";

// 149.26 / sqrt(population / area): a sector of 1 person per square unit gets a radius near 149;
// nothing without area or population.
std::optional<float> DensityRadius(const SectorRec& sector);

struct SectorRadiusOutcome {
  // The sectors whose radius column 14 of spsector1 shows anew, in list order. Calc Sector Radius
  // leaves out, and names in one message, a sector whose radius would be beyond the radius bounds.
  std::vector<int16_t> sectors;
};

// The writer of sector radii (sector, radius), all or none, which returns the radius column's
// words for the first it refuses. The column rule stands above the calculation, so the main window
// hands it down (WriteSectorRadii in grids/column_rules.h).
using SectorRadiusWriter =
    std::function<std::optional<std::string>(Session& s, const std::vector<std::pair<int16_t, float>>& radii)>;

// checkLast commits the last edit (the window's CheckLast) and may be empty.
SectorRadiusOutcome CalcSectorRadius(Session& s, Ui& ui, const std::function<void()>& checkLast,
                                     const SectorRadiusWriter& write);
SectorRadiusOutcome UpdateSectorRadius(Session& s, Ui& ui, const std::function<void()>& checkLast,
                                       const SectorRadiusWriter& write);

}  // namespace tavri
