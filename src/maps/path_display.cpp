/*
 * Resets the shared map state for a path display; the flags are set separately from the chain
 * table, which is built only once the model proves to have both facilities and sectors.
 */
#include "maps/path_display.h"

#include <algorithm>

#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "maps/map_state.h"
#include "model/model.h"

namespace tavri {

void SetPathDisplayFlags(MapFlags& f) {
  f.SectorSelectionMode = false;
  f.ThematicMode = false;
  f.WithMap = false;
  f.SisBarsOn = true;
  f.FacMKOn = true;
  f.SecMKOn = true;
  f.BarriersOn = true;
  f.GridOn = true;
}

bool PreparePathDisplay(const Model& m, MapState& ms, Ui& ui) {
  ms.Chains = ChainTable{};
  // Taking the maximum before the cast gives at least one element, even for a zero or negative
  // header value.
  const auto size = static_cast<size_t>(std::max<int>(m.Header.MaxFacilities, 1));
  ms.Chains.ChainName.resize(size);
  ms.Chains.ChainFacCount.resize(size);
  ms.Chains.FacChainIndx.resize(size);
  ms.Chains.ChainColor.resize(size);
  ms.ChainPalette = kPathChainPalette;
  ms.LifestylePalette = kLifestylePalette;
  if (FacilitiesInUse(m) == 0 || SectorsInUse(m) == 0) {
    ui.MsgBox(kNoPathDisplayMessage);
    return false;
  }
  ms.ZoomMode = false;
  ms.Chains = BuildChainTable(m, ms.ChainPalette);
  return true;
}

}  // namespace tavri
