// The capacity fields of the Header Info tab: the maxima the model arrays are sized to, changed
// on the open model with the arrays re-dimensioned at once (contents kept), and the page limit of
// formatted FI reports.
#pragma once

#include <string>
#include <string_view>

#include "mainwindow/header_fields.h"

namespace tavri {

// txtMaxFac, txtMaxSec, txtMaxBar, txtMaxCOV, txtMaxIOV, txtMaxROV, txtMaxCor, txtMaxSis, txtMaxSite.
bool IsCapacityField(std::string_view control);
FieldOutcome CommitCapacity(FieldContext& c, std::string_view control, const std::string& text);

// txtMaxFIPages: 1 to 32000, anything else 200.
inline constexpr int kMaxFIPagesLimit = 32000;
inline constexpr int kDefaultFIPages = 200;
FieldOutcome CommitMaxFIPages(FieldContext& c, const std::string& text);

}  // namespace tavri
