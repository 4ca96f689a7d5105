// Hand-made dBase tables for the import tests and the fuzz seeds: the bytes written field by
// field, so a test can show a deleted record, a NULL, a memo field or a forged header.
#pragma once

#include <string>
#include <vector>

namespace tavri {

struct RawDbfField {
  std::string name;
  char type = 'C';
  int width = 10;
  int decimals = 0;
};

struct RawDbfRecord {
  std::vector<std::string> values;  // padded to each field's width (numbers to the right)
  bool deleted = false;
};

std::string RawDbf(const std::vector<RawDbfField>& fields, const std::vector<RawDbfRecord>& records);

// Five fields (an N(8,2) key, a text, a logical, a date and a memo) and four records, the third
// deleted, the fourth with empty values.
std::string MixedKindsDbf();

}  // namespace tavri
