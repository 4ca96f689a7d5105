// Hand-made dBase tables for the import tests and the fuzz seeds: the bytes written field by
// field, so a test can show a deleted record, a NULL, a memo field or a forged header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavri {

struct RawDbfField {
  std::string name;
  char type = 'C';
  int width = 10;
  int decimals = 0;
  unsigned char flags = 0;  // Visual FoxPro's: 0x01 a system field, 0x02 one that may be NULL
};

struct RawDbfRecord {
  std::vector<std::string> values;  // padded to each field's width (numbers to the right)
  bool deleted = false;
};

// The header's version byte and language driver, as each program writes them: dBase III 0x03
// (0x83 with a memo file), dBase IV 0x8B with a memo file, FoxPro 2 0xF5, Visual FoxPro 0x30
// (whose header ends with the 263 bytes of its database's path and whose descriptors give each
// field's place in the record).
struct RawDbfLayout {
  unsigned char version = 0x03;
  unsigned char driver = 0;
};

std::string RawDbf(const std::vector<RawDbfField>& fields, const std::vector<RawDbfRecord>& records,
                   const RawDbfLayout& layout = {});

// A memo file and the block number of each of its texts, in order.
struct RawMemo {
  std::string bytes;
  std::vector<uint32_t> blocks;
};
// dBase III's .dbt: 512-byte blocks, the first the header (the next free block); each text from a
// block of its own, ended by two 0x1A.
RawMemo Dbase3Memo(const std::vector<std::string>& texts);
// dBase IV's .dbt: the block size at byte 20 of the header; each text after FF FF 08 00 and its
// length with those 8 bytes counted.
RawMemo Dbase4Memo(const std::vector<std::string>& texts, unsigned blockSize = 512);
// FoxPro's .fpt: big-endian next free block and block size (at byte 6); each memo a type (1 for a
// text), a length and its bytes.
RawMemo FoxProMemo(const std::vector<std::string>& texts, unsigned blockSize = 64, uint32_t type = 1);

// A memo field's block number as dBase writes it (ten digits) and as Visual FoxPro does (4 bytes).
std::string MemoBlockDigits(uint32_t block);
std::string LittleEndian(uint64_t value, int bytes);

// Five fields (an N(8,2) key, a text, a logical, a date and a memo) and four records, the third
// deleted, the fourth with empty values.
std::string MixedKindsDbf();

}  // namespace tavri
