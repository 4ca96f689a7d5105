// The street layers of the sample market: six layers of one market and a sector-boundary
// drawing, laid over the model's own extent so that they fit whatever size it was made at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

struct Model;

// The folder of the sample market's street files beside the model.
inline constexpr std::string_view kSampleStreetFolder = "maps/";
inline constexpr std::string_view kSampleSectorFile = "riverton_sectors.dxf";

// Writes the street files of the model's first market (M013_ltd.qxb .. M013_wt.qxb for market
// 13) into `folder` (ending in "/"), the major roads and the railroad as .qxm text, and the
// sector-boundary drawing; false when the model names no market or a file cannot be written.
bool WriteSampleStreetLayers(const Model& m, const std::string& folder);

}  // namespace tavri
