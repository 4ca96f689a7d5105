// The SelectionList: the facilities and sectors the last designation chose.
#pragma once

#include <cstdint>
#include <string>

#include "base/arrays.h"

namespace tavri {

struct Selection {
  // Indices into the facility and sector arrays, sized with them (RedimModel); the designation
  // parsers fill the leading entries.
  Vec1<int16_t> FacilityList;
  Vec1<int16_t> SectorList;
  // The entries in use of whichever list the last parse filled: the two lists share it, so a
  // caller that needs both keeps its own copy before parsing the other kind.
  int16_t Count = 0;
  // The ad-hoc designation a command hands to the parsers as group 0, written just before the call.
  std::string DesignationText;
};

}  // namespace tavri
