/*
 * Builds dBase tables and their memo files as byte strings in memory. RawDbf writes a header, one
 * descriptor per field and then the fixed-width records, while the three memo builders share Memo,
 * which lays each text on a block boundary and reports its block number. A test writes that number
 * into the table's memo field, as digits through MemoBlockDigits or as bytes through LittleEndian,
 * so the memo file has to be built before the table.
 */
#include "dbf_fixture.h"

#include <cstdint>
#include <functional>

namespace tavri {
namespace {

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string RawDbf(const std::vector<RawDbfField>& fields, const std::vector<RawDbfRecord>& records,
                   const RawDbfLayout& layout) {
  const bool vfp = layout.version == 0x30 || layout.version == 0x31 || layout.version == 0x32;
  // Starts at 1 for the deletion mark that precedes each record's values.
  unsigned recordLength = 1;
  for (const RawDbfField& f : fields) recordLength += static_cast<unsigned>(f.width);
  const unsigned headerLength = 32 + 32 * static_cast<unsigned>(fields.size()) + 1 + (vfp ? 263 : 0);
  std::string out(32, '\0');
  out[0] = static_cast<char>(layout.version);
  // Fixed bytes rather than today's date, so equal input gives equal files.
  out[1] = 124;
  out[2] = 5;
  out[3] = 17;
  // Deleted records count too, since their bytes stay in the file.
  const auto n = static_cast<uint32_t>(records.size());
  for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  Put16(out, 8, headerLength);
  Put16(out, 10, recordLength);
  out[29] = static_cast<char>(layout.driver);
  unsigned displacement = 1;
  for (const RawDbfField& f : fields) {
    std::string d(32, '\0');
    // At most 10 characters are copied, so byte 10 stays zero and ends the name.
    d.replace(0, std::min<size_t>(f.name.size(), 10), f.name.substr(0, 10));
    d[11] = f.type;
    // The first field lies at 1, after the deletion mark; with widths 4 and 8 the second lies at 5
    // and the third at 13.
    if (vfp) d.replace(12, 4, LittleEndian(displacement, 4));
    displacement += static_cast<unsigned>(f.width);
    d[16] = static_cast<char>(f.width & 0xFF);
    // A text field wider than 255 keeps its high byte where the other fields keep their decimals.
    d[17] = static_cast<char>(f.type == 'C' ? (f.width >> 8) & 0xFF : f.decimals);
    d[18] = static_cast<char>(f.flags);
    out += d;
  }
  out += '\x0D';
  if (vfp) out += std::string(263, '\0');
  for (const RawDbfRecord& r : records) {
    out += r.deleted ? '*' : ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
      // A record may give fewer values than there are fields; the rest are written as blanks.
      std::string v = i < r.values.size() ? r.values[i] : std::string();
      const auto w = static_cast<size_t>(fields[i].width);
      // Cutting first keeps the record at its declared length and keeps w - v.size() below from
      // wrapping around.
      if (v.size() > w) v.resize(w);
      const bool right = fields[i].type == 'N' || fields[i].type == 'F';
      out += right ? std::string(w - v.size(), ' ') + v : v + std::string(w - v.size(), ' ');
    }
  }
  out += '\x1A';
  return out;
}

// Takes the low `bytes` bytes, lowest first: 300 in 2 bytes gives 2C 01. `bytes` may be at most 8,
// the width of the value shifted.
std::string LittleEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

namespace {

std::string BigEndian(uint64_t value, int bytes) {
  std::string out = LittleEndian(value, bytes);
  return std::string(out.rbegin(), out.rend());
}

// Pads the file to the next whole block.
void ToBlock(std::string& out, unsigned blockSize) {
  if (out.size() % blockSize != 0) out.resize(out.size() + blockSize - out.size() % blockSize, '\0');
}

// The memo file's texts after a header of one block, each from a block of its own; `memo` makes a
// text's bytes. The next free block goes where `next` puts it.
RawMemo Memo(const std::vector<std::string>& texts, unsigned blockSize, std::string header,
             const std::function<std::string(const std::string&)>& memo,
             const std::function<void(std::string&, uint32_t)>& next) {
  RawMemo out;
  out.bytes = std::move(header);
  ToBlock(out.bytes, blockSize);
  for (const std::string& t : texts) {
    // The size is a whole number of blocks here, so the division is exact: after a 512-byte header
    // with 64-byte blocks the first text gets block 8.
    out.blocks.push_back(static_cast<uint32_t>(out.bytes.size() / blockSize));
    out.bytes += memo(t);
    ToBlock(out.bytes, blockSize);
  }
  // Known only once all texts are laid out, so the header is patched last, four bytes over four,
  // and nothing moves.
  next(out.bytes, static_cast<uint32_t>(out.bytes.size() / blockSize));
  return out;
}

}  // namespace

RawMemo Dbase3Memo(const std::vector<std::string>& texts) {
  return Memo(
      texts, 512, std::string(512, '\0'), [](const std::string& t) { return t + "\x1A\x1A"; },
      [](std::string& bytes, uint32_t next) { bytes.replace(0, 4, LittleEndian(next, 4)); });
}

RawMemo Dbase4Memo(const std::vector<std::string>& texts, unsigned blockSize) {
  // The block size must be at least 22, as the header has to reach past bytes 20 and 21.
  std::string header(blockSize, '\0');
  header.replace(20, 2, LittleEndian(blockSize, 2));
  return Memo(
      texts, blockSize, header,
      [](const std::string& t) { return std::string("\xFF\xFF\x08\x00", 4) + LittleEndian(t.size() + 8, 4) + t; },
      [](std::string& bytes, uint32_t next) { bytes.replace(0, 4, LittleEndian(next, 4)); });
}

RawMemo FoxProMemo(const std::vector<std::string>& texts, unsigned blockSize, uint32_t type) {
  std::string header(512, '\0');
  header.replace(6, 2, BigEndian(blockSize, 2));
  return Memo(
      texts, blockSize, header,
      [type](const std::string& t) { return BigEndian(type, 4) + BigEndian(t.size(), 4) + t; },
      [](std::string& bytes, uint32_t next) { bytes.replace(0, 4, BigEndian(next, 4)); });
}

std::string MemoBlockDigits(uint32_t block) {
  std::string digits = std::to_string(block);
  // Block 8 becomes "0000000008". The largest uint32_t has ten digits, so the subtraction cannot
  // wrap.
  return std::string(10 - digits.size(), '0') + digits;
}

std::string MixedKindsDbf() {
  return RawDbf({{"KEY", 'N', 8, 2}, {"NAME", 'C', 12}, {"OPEN", 'L', 1}, {"SINCE", 'D', 8}, {"NOTES", 'M', 10}},
                {{{"101.00", "Caf\xE9 One", "T", "20070315", "0000000001"}},
                 {{"12.50", "Two", "f", "19991231", ""}},
                 {{"99.00", "Gone", "T", "20000101", ""}, true},
                 {{"", "", "?", "", ""}}});
}

}  // namespace tavri
