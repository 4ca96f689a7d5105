#include "maps/path_display.h"

#include <algorithm>

#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "session/session.h"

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

bool PreparePathDisplay(Session& s, Ui& ui) {
  MapState& ms = s.maps;
  ms.Chains = ChainTable{};
  const auto size = static_cast<size_t>(std::max<int>(s.model.Header.MaxFacilities, 1));
  ms.Chains.ChainName.resize(size);
  ms.Chains.ChainFacCount.resize(size);
  ms.Chains.FacChainIndx.resize(size);
  ms.Chains.ChainColor.resize(size);
  ms.ChainPalette = kPathChainPalette;
  ms.LifestylePalette = kLifestylePalette;
  if (FacilitiesInUse(s.model) == 0 || SectorsInUse(s.model) == 0) {
    ui.MsgBox(kNoPathDisplayMessage);
    return false;
  }
  ms.ZoomMode = false;
  ms.Chains = BuildChainTable(s.model, ms.ChainPalette);
  return true;
}

}  // namespace tavri
