/*
 * Reads other programs' texts into UTF-8 and converts singles to doubles by way of their decimal
 * digits. ReadTextFile loads the bytes, TextFileText turns away UTF-16, and DecodeTextFile then
 * picks between UTF-8 and Windows-1252.
 */
#include "base/file_values.h"

#include <charconv>
#include <cmath>

#include "base/paths.h"
#include "base/runtime_error.h"

namespace tavri {

// With no NUL, find gives npos and substr takes the whole field.
std::string FieldText(std::string_view stored) { return Trim(stored.substr(0, stored.find('\0'))); }

size_t WellFormedUtf8Length(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = Utf8SequenceLength(text.substr(i));
    // A length of 0 marks a malformed sequence; without this stop the loop would never advance.
    if (len == 0) break;
    i += len;
  }
  return i;
}

bool IsUtf8(std::string_view text) { return WellFormedUtf8Length(text) == text.size(); }

std::string DecodeTextFile(std::string_view bytes) {
  // The mark goes before the check, so it is dropped even when the rest is decoded as
  // Windows-1252.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return IsUtf8(bytes) ? std::string(bytes) : DecodeCp1252(bytes);
}

bool IsUtf16Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // Without a mark: a letter and a NUL in either order, as the first line's letters are.
  return bytes.size() >= 4 && ((bytes[0] != '\0' && bytes[1] == '\0' && bytes[2] != '\0' && bytes[3] == '\0') ||
                               (bytes[0] == '\0' && bytes[1] != '\0' && bytes[2] == '\0' && bytes[3] != '\0'));
}

std::string TextFileText(std::string_view bytes, std::string_view file) {
  // Checked before decoding, because a NUL is itself well-formed UTF-8 and would pass through
  // unnoticed.
  if (IsUtf16Text(bytes)) {
    throw RuntimeError(kErrBadFileFormat, ErrorDescription(kErrBadFileFormat) + ": " + std::string(file) +
                                              " is saved as UTF-16 (Unicode) text; save it as UTF-8 or ANSI text");
  }
  return DecodeTextFile(bytes);
}

std::string ReadFileBytes(const std::string& path) {
  try {
    return ReadWholeFile(path);
  } catch (const RuntimeError& e) {
    // Only the description changes; number and source are kept for callers that tell errors apart
    // by them.
    throw RuntimeError(e.number(), e.description() + ": " + path, e.source());
  }
}

std::string ReadTextFile(const std::string& path) { return TextFileText(ReadFileBytes(path), path); }

double SingleAsDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char buf[32];
  // Given a float, to_chars writes the shortest digits that read back as that float; widening to
  // double first would bring in the extra digits.
  const auto written = std::to_chars(buf, buf + sizeof buf, value);
  double out = value;
  std::from_chars(buf, written.ptr, out);
  return out;
}

}  // namespace tavri
