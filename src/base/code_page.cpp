/*
 * Maps the code page names that files carry to names iconv accepts, and converts bytes in such a
 * code page to UTF-8. CodePageNamed strips and splits the name into candidates and, a few fixed
 * answers aside, returns the first one for which iconv opens a converter, so the result depends on
 * the iconv at hand. A CodePageDecoder keeps one converter open for its whole life. Decode changes
 * that converter's state, so one decoder must not be used by two threads at once.
 */
#include "base/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace tavri {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // what iconv_open gives on failure

bool Readable(const std::string& codePage) {
  const iconv_t cd = iconv_open("UTF-8", codePage.c_str());
  if (cd == kNoConverter) return false;
  iconv_close(cd);
  return true;
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// "OEM 850" becomes "OEM850", loses its prefix and is tried as "CP850". Numbers go first, then the
// UTF-8 and ISO spellings, and last the name as written.
std::optional<std::string> CodePageNamed(std::string_view name) {
  std::string plain;  // without blanks, dashes and underscores, in capitals
  for (const char c : name)
    if (c != ' ' && c != '-' && c != '_' && c != '\t' && c != '\r' && c != '\n') plain += c;
  plain = UpperAscii(plain);
  if (plain.empty()) return std::nullopt;
  std::vector<std::string> tries;
  for (const char* prefix : {"ANSI", "OEM", "WINDOWS", "CP", "IBM", "MSDOS", "DOS"}) {
    const std::string p(prefix);
    // The size test keeps a bare prefix such as "DOS" from giving an empty number.
    if (plain.size() > p.size() && plain.starts_with(p) && AllDigits(plain.substr(p.size())))
      tries.push_back(plain.substr(p.size()));
  }
  if (AllDigits(plain)) tries.push_back(plain);
  for (const std::string& digits : tries) {
    // "88591" and "28591" are how shapefile tools name ISO-8859-1; "65001" is UTF-8.
    if (digits == "65001") return "UTF-8";
    // Whatever follows the first four digits is the ISO part: "88591" gives "1" and "885915" gives
    // "15". If iconv refuses the result, the number is still tried with "CP" in front.
    if (digits.size() >= 5 && digits.starts_with("8859")) {
      const std::string iso = "ISO-8859-" + digits.substr(4);
      if (Readable(iso)) return iso;
    }
    if (digits.size() == 5 && digits.starts_with("2859")) {
      const std::string iso = "ISO-8859-" + digits.substr(4);
      if (Readable(iso)) return iso;
    }
    if (Readable("CP" + digits)) return "CP" + digits;
  }
  if (plain == "UTF8") return "UTF-8";
  if (plain.starts_with("ISO8859") && plain.size() > 7 && AllDigits(plain.substr(7))) {
    const std::string iso = "ISO-8859-" + plain.substr(7);
    if (Readable(iso)) return iso;
  }
  if (plain == "LATIN1") return "ISO-8859-1";
  // Any other name iconv knows as it is written ("Big5", "KOI8-R", "Shift_JIS").
  std::string trimmed(name);
  while (!trimmed.empty() &&
         (trimmed.back() == ' ' || trimmed.back() == '\r' || trimmed.back() == '\n' || trimmed.back() == '\t'))
    trimmed.pop_back();
  while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.erase(0, 1);
  // The name is tested with its dashes, which iconv's own names need. A slash is refused because
  // iconv reads what follows it as conversion options, not as part of the name.
  if (trimmed.find_first_of(" /") == std::string::npos && Readable(trimmed)) return UpperAscii(trimmed);
  return std::nullopt;
}

struct CodePageDecoder::State {
  iconv_t cd = kNoConverter;
};

CodePageDecoder::CodePageDecoder(const std::string& codePage) : state_(std::make_unique<State>()) {
  state_->cd = iconv_open("UTF-8", codePage.c_str());
  if (state_->cd == kNoConverter) throw std::invalid_argument("no converter from " + codePage);
}

CodePageDecoder::~CodePageDecoder() {
  if (state_->cd != kNoConverter) iconv_close(state_->cd);
}

std::optional<std::string> CodePageDecoder::Decode(std::string_view bytes) {
  // Puts the converter back in its initial state, since an earlier call may have returned in the
  // middle of a text.
  iconv(state_->cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  std::vector<char> in(bytes.begin(), bytes.end());
  char* from = in.data();
  size_t left = in.size();
  char buffer[1024];
  while (left > 0) {
    char* to = buffer;
    size_t room = sizeof buffer;
    // iconv moves from and to forward and lowers left and room, so the next round goes on where
    // this one stopped. The output is appended before the result is looked at, because characters
    // converted ahead of an error are already in the buffer. E2BIG only means that the buffer is
    // full.
    const size_t done = iconv(state_->cd, &from, &left, &to, &room);
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (done != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EINVAL) break;  // a character cut short at the end
    return std::nullopt;
  }
  char* to = buffer;
  size_t room = sizeof buffer;
  // Without input, iconv writes out what the converter still holds back, which would otherwise be
  // missing from the end of the text.
  iconv(state_->cd, nullptr, nullptr, &to, &room);
  out.append(buffer, static_cast<size_t>(to - buffer));
  return out;
}

}  // namespace tavri
