/*
 * Replaces a number too wide for its room with marks: room 50 and a mark 8 wide give floor(6.25) =
 * 6 of them.
 */
#include "base/number_fit.h"

#include <cmath>

namespace tavri {

std::string FittedNumberText(const std::string& text, double room,
                             const std::function<double(std::string_view)>& widthOf) {
  if (text.empty() || widthOf(text) <= room) return text;
  const double mark = widthOf("#");
  const double fits = mark > 0 ? std::floor(room / mark) : 1;
  return std::string(fits < 1 ? 1 : static_cast<size_t>(fits), '#');
}

}  // namespace tavri
