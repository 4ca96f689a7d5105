/*
 * Compares a produced text with a golden file on the raw bytes, and only when they differ builds a
 * listing of both. For the listing each side is split at LF with its line ends kept, made visible
 * and paired by line index. One inserted line therefore shifts the pairs after it, and they may
 * show as different too.
 */
#include "support/text_golden.h"

#include <fstream>
#include <sstream>

namespace tavri {

std::string VisibleText(std::string_view line) {
  // Two scans from the back part the line end from the trailing blanks: "ab  \r\n" has end 4 and
  // body 2, and comes out as "ab~~<CR><LF>".
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
  size_t body = end;
  while (body > 0 && line[body - 1] == ' ') --body;
  std::string out(line.substr(0, body));
  out.append(end - body, '~');
  for (size_t i = end; i < line.size(); ++i) out += line[i] == '\r' ? "<CR>" : "<LF>";
  return out;
}

std::vector<std::string> CrLfLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A closing CR LF adds no empty last line, while an empty line inside is kept: "a\r\n\r\nb"
  // gives "a", "" and "b". A lone LF stays part of its line.
  while (start < bytes.size()) {
    const size_t at = bytes.find("\r\n", start);
    if (at == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, at - start));
    start = at + 2;
  }
  return lines;
}

namespace {

// Lines with their own line ends, so that a lone LF or a missing CR shows.
std::vector<std::string> RawLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t at = bytes.find('\n', start);
    const size_t end = at == std::string_view::npos ? bytes.size() : at + 1;
    lines.emplace_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The five leading blanks match the four-wide line number and its mark, so column 1 stands over
// the first character. The tens row keeps one digit: column 120 shows 2.
std::string Ruler(size_t width) {
  std::string tens = "     ", ones = "     ";
  for (size_t c = 1; c <= width; ++c) {
    tens += c % 10 == 0 ? static_cast<char>('0' + (c / 10) % 10) : ' ';
    ones += static_cast<char>('0' + c % 10);
  }
  return tens + "\n" + ones + "\n";
}

}  // namespace

std::string ReadTextGolden(const std::string& relativePath) {
  std::ifstream file(std::string(TAVRI_TESTS_DIR) + "/" + relativePath, std::ios::binary);
  std::stringstream golden;
  golden << file.rdbuf();
  return golden.str();
}

::testing::AssertionResult MatchesTextGolden(std::string_view bytes, const std::string& relativePath) {
  const std::string path = std::string(TAVRI_TESTS_DIR) + "/" + relativePath;
  std::ifstream file(path, std::ios::binary);
  if (!file) return ::testing::AssertionFailure() << "no golden file " << path;
  std::stringstream golden;
  golden << file.rdbuf();
  const std::string want = golden.str();
  if (want == bytes) return ::testing::AssertionSuccess();
  const std::vector<std::string> a = RawLines(want), b = RawLines(bytes);
  size_t width = 0;
  for (const auto& l : a) width = std::max(width, l.size());
  for (const auto& l : b) width = std::max(width, l.size());
  std::ostringstream out;
  out << relativePath << " differs (want / got, '~' a trailing blank):\n" << Ruler(std::min<size_t>(width, 160));
  // Runs to the longer text; the side that has ended shows "(none)".
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string wa = i < a.size() ? VisibleText(a[i]) : "(none)";
    const std::string gb = i < b.size() ? VisibleText(b[i]) : "(none)";
    char num[24];
    std::snprintf(num, sizeof num, "%4zu", i + 1);
    if (wa == gb) {
      out << num << " " << wa << "\n";
    } else {
      out << num << "-" << wa << "\n" << num << "+" << gb << "\n";
    }
  }
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace tavri
