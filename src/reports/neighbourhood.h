// A neighbourhood's figures, shared by the Report tab's neighbourhood reports and the report
// writer's: the potential of its sectors with pull and each open facility's sales from those of
// them with demand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/arrays.h"

namespace tavri {

struct Model;
struct CalcState;

struct Neighbourhood {
  // Population times PCE before the float, in single precision as it is summed.
  float potential = 0;
  std::vector<float> volume;  // by facility index; 0 for closed facilities
};
// A sector adds to the potential only when its total pull is above 1e-10, and to the facilities'
// volumes only when its demand is above 1 as well. Indices outside the model are passed over.
Neighbourhood NbhdOf(const Model& m, const CalcState& c, const std::vector<int16_t>& sectors);

inline constexpr const char* kZeroNbhdPotential = "Report cannot be made when there is zero neighborhood potential";
inline constexpr const char* kNbhdChainNoFacilities = "This report is not possible without facilities.";
inline constexpr const char* kNbhdChainNoPotential = "This report is not possible without market potential.";
inline constexpr const char* kNbhdChainNoOpenStores = " There are no open stores to report";

// One chain's open facilities that draw at least 0.01 % of the neighbourhood's potential.
struct NbhdChain {
  std::string name;  // trimmed, as compared
  int16_t count = 0;
  float nbhdVolume = 0;
  double projected = 0;
  double imageSum = 0;
  double size = 0;
};
// The chains in the order their first counted facility comes, except that the chain of the first
// facility that is open or has observed volume always comes first, also with no facility counted.
// Nothing when there is no such facility. The neighbourhood's potential must not be 0.
// heldProjection: each facility adds its projected volume as the report writer's tables hold it
// (HeldProjectedVolume, single precision); otherwise as worked in double, as the sheet report does.
std::optional<std::vector<NbhdChain>> NbhdChains(const Model& m, const CalcState& c, const Neighbourhood& nbhd,
                                                 bool heldProjection);

// The first `count` entries of a selection list (fewer when the list is shorter).
std::vector<int16_t> ListOf(const Vec1<int16_t>& list, int count);

}  // namespace tavri
