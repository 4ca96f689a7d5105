/*
 * Turns a weights text into one weight per lifestyle segment, or into an error that names the
 * segment where reading stopped. ReadLifestyleWeights fetches the bytes and hands them to
 * ParseLifestyleWeights, which splits them into items, then at blanks, and passes each piece to
 * WeightOf.
 */
#include "reports/lifestyle/weights_file.h"

#include <cmath>
#include <optional>

#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text_items.h"
#include "model/field_bounds.h"
#include "model/lifestyle.h"

namespace tavri {

namespace {

constexpr int kLowestWeight = static_cast<int>(kLifestyleWeightBounds.min);
constexpr int kHighestWeight = static_cast<int>(kLifestyleWeightBounds.max);

// A weight as the file may hold it: a number whose value is whole and within 1-300.
std::optional<int16_t> WeightOf(std::string_view token) {
  if (!IsNumber(token)) return std::nullopt;
  const std::optional<double> v = ParseNumber(token);
  // 12.5 differs from its floor 12 and is refused. The range is checked before the cast, so the
  // value fits 16 bits.
  if (!v || *v != std::floor(*v) || *v < kLowestWeight || *v > kHighestWeight) return std::nullopt;
  return static_cast<int16_t>(*v);
}

WeightsFileRead Failure(int error, std::string description) {
  WeightsFileRead out;
  out.error = error;
  out.description = std::move(description);
  return out;
}

}  // namespace

WeightsFileRead ParseLifestyleWeights(std::string_view bytes, const LifestyleState& ls) {
  const int first = ls.LifestyleDims.first, second = ls.LifestyleDims.second;
  // Without both dimensions no weight is wanted: the result is empty with error 0, and the lambda
  // below never divides by zero.
  const size_t wanted = first > 0 && second > 0 ? static_cast<size_t>(first) * static_cast<size_t>(second) : 0;
  std::vector<int16_t> values;
  values.reserve(wanted);
  auto segment = [&](size_t at) {
    // With 8 second characters, position 10 gives i = 2 and j = 3.
    const int i = static_cast<int>(at) / second + 1, j = static_cast<int>(at) % second + 1;
    return MakeLifestyleCode(ls, i, j);
  };
  TextItems items = TextItems::FromFileBytes(bytes);
  while (values.size() < wanted) {
    std::optional<std::string> item = items.Next();
    if (!item) break;
    // Blanks end a number as commas and line ends do.
    size_t p = 0;
    const std::string& text = *item;
    while (p < text.size() && values.size() < wanted) {
      while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
      size_t end = p;
      while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
      // Only blanks were left in the item, so the next one is fetched.
      if (end == p) break;
      const std::optional<int16_t> w = WeightOf(std::string_view(text).substr(p, end - p));
      if (!w) {
        // The number of weights read so far is also the 0-based position of the one that failed.
        return Failure(kErrTypeMismatch, "The weight of segment " + segment(values.size()) +
                                             " is not a whole number from " + std::to_string(kLowestWeight) + " to " +
                                             std::to_string(kHighestWeight));
      }
      values.push_back(*w);
      p = end;
    }
  }
  if (values.size() < wanted)
    return Failure(kErrPastEnd, "The file ends before the weight of segment " + segment(values.size()));
  WeightsFileRead out;
  out.values = std::move(values);
  return out;
}

WeightsFileRead ReadLifestyleWeights(const std::string& path, const LifestyleState& ls) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& e) {
    // An error without its own text gets the standard one for its number.
    return Failure(e.number(), e.description().empty() ? ErrorDescription(e.number()) : e.description());
  }
  return ParseLifestyleWeights(bytes, ls);
}

}  // namespace tavri
