// What a number cell shows when its text is wider than the room its cell gives it: on screen and
// on paper alike, the mark spreadsheets show, never the digits that fit, which read as another
// number (12345678.90 cut to "345678.90").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavri {

// The number's text when it fits `room` (measured by `widthOf`, in the room's units), else as many
// "#" as fit, one at least.
std::string FittedNumberText(const std::string& text, double room,
                             const std::function<double(std::string_view)>& widthOf);

}  // namespace tavri
