// One facility's market share by distance bands, with the running totals from the facility
// outwards: the table of B7 (field date, bands of half a mile or one kilometre, the sectors of each
// band after it) and of T7 (market date, bands of the row's interval).
#pragma once

#include <string>

namespace tavri {

struct WriterRun;

struct DistanceBands {
  float width = 1;     // of a band, in the model's distance unit
  float perUnit = 1;   // bands per distance unit, as the band number is computed
  std::string period;  // the date of the heading
  int drawGap = 26;    // blanks between the date and the draw word
  std::string equals = "=";
  bool sectorList = false;  // the sectors of each band after the table
};

// Facility f (an index). Without a base volume (draw % or volume below 1) the %Sales columns stay
// at 0 rather than showing sales times 100.
void WriteShareByDistance(WriterRun& run, int f, const DistanceBands& spec);

}  // namespace tavri
