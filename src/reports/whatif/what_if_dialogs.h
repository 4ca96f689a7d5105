// What the what-if dialogs hand back to their reports: the basis-of-sales study and the two
// steps of a volume impact tactic.
#pragma once

#include <cstdint>

namespace tavri {

// FrmBasisOfSales accepted: facility indexes, 0 for no replacement. The related stores are the
// SelectionList that its OK parsed.
struct BasisChoice {
  int16_t StudyFacility = 0;
  int16_t ReplaceFacility = 0;
};

// frmImpact accepted: the two steps of the tactic as facility indexes, 0 for none.
struct ImpactTactic {
  int16_t Step1Open = 0;
  int16_t Step1Close = 0;
  int16_t Step2Open = 0;
  int16_t Step2Close = 0;
  friend bool operator==(const ImpactTactic&, const ImpactTactic&) = default;
};

}  // namespace tavri
