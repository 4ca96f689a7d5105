#include "dbf_fixture.h"

#include <cstdint>

namespace tavri {
namespace {

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string RawDbf(const std::vector<RawDbfField>& fields, const std::vector<RawDbfRecord>& records) {
  unsigned recordLength = 1;
  for (const RawDbfField& f : fields) recordLength += static_cast<unsigned>(f.width);
  const unsigned headerLength = 32 + 32 * static_cast<unsigned>(fields.size()) + 1;
  std::string out(32, '\0');
  out[0] = 0x03;
  out[1] = 124;
  out[2] = 5;
  out[3] = 17;
  const auto n = static_cast<uint32_t>(records.size());
  for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  Put16(out, 8, headerLength);
  Put16(out, 10, recordLength);
  for (const RawDbfField& f : fields) {
    std::string d(32, '\0');
    d.replace(0, std::min<size_t>(f.name.size(), 10), f.name.substr(0, 10));
    d[11] = f.type;
    d[16] = static_cast<char>(f.width & 0xFF);
    // A text field wider than 255 keeps its high byte where a number field keeps its decimals.
    const bool number = f.type == 'N' || f.type == 'F';
    d[17] = static_cast<char>(number ? f.decimals : (f.width >> 8) & 0xFF);
    out += d;
  }
  out += '\x0D';
  for (const RawDbfRecord& r : records) {
    out += r.deleted ? '*' : ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string v = i < r.values.size() ? r.values[i] : std::string();
      const auto w = static_cast<size_t>(fields[i].width);
      if (v.size() > w) v.resize(w);
      const bool right = fields[i].type == 'N' || fields[i].type == 'F';
      out += right ? std::string(w - v.size(), ' ') + v : v + std::string(w - v.size(), ' ');
    }
  }
  out += '\x1A';
  return out;
}

std::string MixedKindsDbf() {
  return RawDbf({{"KEY", 'N', 8, 2}, {"NAME", 'C', 12}, {"OPEN", 'L', 1}, {"SINCE", 'D', 8}, {"NOTES", 'M', 10}},
                {{{"101.00", "Caf\xE9 One", "T", "20070315", "0000000001"}},
                 {{"12.50", "Two", "f", "19991231", ""}},
                 {{"99.00", "Gone", "T", "20000101", ""}, true},
                 {{"", "", "?", "", ""}}});
}

}  // namespace tavri
