/*
 * Cuts a byte buffer into views of its lines and, for 8-bit texts, decodes each view after the
 * cut. The views point into the caller's bytes and last only as long as those do.
 */
#include "base/text_lines.h"

#include "base/codec.h"

namespace tavri {

std::vector<std::string_view> TextFileLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    // Only a line that ended in LF gives up a CR: "a\r\nb\r" yields "a" and "b\r".
    if (end == std::string_view::npos)
      end = bytes.size();
    else if (end > at && bytes[end - 1] == '\r')
      --end;
    lines.push_back(bytes.substr(at, end - at));
    at = next;
  }
  return lines;
}

std::vector<std::string> DecodeCp1252Lines(std::string_view bytes) {
  const std::vector<std::string_view> lines = TextFileLines(bytes);
  std::vector<std::string> decoded;
  decoded.reserve(lines.size());
  for (std::string_view line : lines) decoded.push_back(DecodeCp1252(line));
  return decoded;
}

}  // namespace tavri
