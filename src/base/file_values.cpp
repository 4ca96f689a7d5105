#include "base/file_values.h"

#include <charconv>
#include <cmath>

namespace tavri {

std::string FieldText(std::string_view stored) { return Trim(stored.substr(0, stored.find('\0'))); }

size_t WellFormedUtf8Length(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = Utf8SequenceLength(text.substr(i));
    if (len == 0) break;
    i += len;
  }
  return i;
}

bool IsUtf8(std::string_view text) { return WellFormedUtf8Length(text) == text.size(); }

std::string DecodeTextFile(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return IsUtf8(bytes) ? std::string(bytes) : DecodeCp1252(bytes);
}

double SingleAsDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, value);
  double out = value;
  std::from_chars(buf, written.ptr, out);
  return out;
}

}  // namespace tavri
