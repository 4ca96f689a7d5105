// What the Balance-only table tests share: the SelectionList filled as a run's parse would leave it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "session/session.h"

namespace tavri {

inline void SelectFacilities(Session& s, std::initializer_list<int> list) {
  int16_t i = 0;
  for (int f : list) s.selection.FacilityList[static_cast<size_t>(++i)] = static_cast<int16_t>(f);
  s.selection.Count = i;
}

inline void SelectSectors(Session& s, std::initializer_list<int> list) {
  int16_t i = 0;
  for (int sec : list) s.selection.SectorList[static_cast<size_t>(++i)] = static_cast<int16_t>(sec);
  s.selection.Count = i;
}

}  // namespace tavri
