// What the sector selection and thematic dialogs keep between uses: both are made once and then
// only hidden, so their choices outlive each showing.
#pragma once

#include <cstdint>
#include <string>

namespace tavri {

// FrmShowSelSec: the field (0..22) and comparison (0..3) OK last stored, and the value of txtValue.
struct SelSecChoice {
  int16_t Field = 0;
  int16_t Compare = 0;
  float Value = 0;
  std::string ValueText = "0";
};

// frmThematic: the chosen field (-1: none), the range text and whether it shows, and whether
// the last Cancel asked the opener to go back to its regular colouring.
struct ThematicChoice {
  int16_t Field = -1;
  std::string RangeText = " ";
  bool RangeShown = false;
  bool BackToRegular = false;
};

}  // namespace tavri
