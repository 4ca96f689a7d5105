// The report writer's neighbourhood tables: facility volume and market share in a neighbourhood
// (B14, T19) and the chains' volume in it (B19, T23).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavri {

struct Model;
struct CalcState;
struct WriterRun;

// B14/T19: the facility group's facilities in the sector group's neighbourhood. sortFlag 'Y' or
// '6' orders the facility list by image, largest first, and leaves it so. The result is the
// row's error flag: -1 when a group was refused (nothing written).
int16_t WriteNbhdVolMS(WriterRun& run, int16_t secGrp, int16_t facGrp, char sortFlag);

// B19/T23: the chains of the facilities drawing over .01% of the neighbourhood's potential; the
// neighbourhood is the sector list of the last parse, nbhdText its designation as printed.
void WriteNbhdChainVol(WriterRun& run, const std::string& nbhdText);

}  // namespace tavri
