// The facility and sector group grids (spfacgrp on tab 9, spsecgrp on tab 10): their set-up at
// start-up and the loading of the model's group definitions into them. Row n shows group n.
#pragma once

#include <string_view>

namespace tavri {

class Sheet;
class Ui;
struct Model;

inline constexpr std::string_view kSecGroupHeading = "  Group Description   (ex. 1,2,6-9,20,22-45)  ";
inline constexpr std::string_view kFacGroupHeading = "  Group Description   (ex. 2,6-9,My Chain Name,20,22-45)  ";
// A group grid has one column, the group's definition.
inline constexpr int kGroupTextCol = 1;

// Sector group grid first, then the facility group grid: heading, 75 labelled rows, text cells
// of at most 500 characters. Run once, before any model is open.
void SetUpGroupGrids(Sheet& spsecgrp, Sheet& spfacgrp);

// The definitions of each kind, trimmed, into column 1; a kind whose group count is 0 has every
// data cell cleared instead. A run-time failure is shown as the routine's error and ends the load
// with the rows already written kept. GridEventsOn is the caller's.
void LoadGroupGrid(const Model& m, Sheet& spfacgrp, Sheet& spsecgrp, Ui& ui);

}  // namespace tavri
