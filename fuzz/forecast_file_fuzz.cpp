// fcst.txt: any bytes parse or are refused with the strategy and line at fault; the text the
// strategies write parses to the same numbers, and writes itself again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/forecast_file.h"

namespace {

std::string Written(const tavri::ForecastRead& read) {
  tavri::ForecastTable table;
  for (size_t k = 0; k < read.strategies.size(); ++k) table[k + 1] = read.strategies[k];
  return tavri::ForecastFileText(table, static_cast<int16_t>(read.strategies.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tavri::ForecastRead read =
      tavri::ParseForecastText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.ok()) {
    if (tavri::ForecastReadErrorText("fcst.txt", read).empty()) tavri::PropertyFailed("a refusal without a message");
    return 0;
  }
  if (read.strategies.size() > 20) tavri::PropertyFailed("more than 20 strategies");
  const std::string text = Written(read);
  const tavri::ForecastRead again = tavri::ParseForecastText(text);
  if (!again.ok()) tavri::PropertyFailed("written strategies do not parse");
  if (again.strategies.size() != read.strategies.size())
    tavri::PropertyFailed("written strategies parse to another count");
  for (size_t k = 0; k < read.strategies.size(); ++k) {
    // A name is written with an apostrophe for a double quote; every number reads back as it was.
    tavri::ForecastStrategy numbers = again.strategies[k];
    numbers.Name = read.strategies[k].Name;
    if (!(numbers == read.strategies[k])) tavri::PropertyFailed("written numbers read back to other numbers");
  }
  if (Written(again) != text) tavri::PropertyFailed("written strategies parse to other strategies");
  return 0;
}
