// How the Balance report writer reads its request rows (B1 to B20): the report number, the
// facility a row names, group references and the parameters of the rows that carry more than one.
// The check, the run and the questions read the rows through these, so a row means one thing to
// all three.
//
// Columns are counted from 1 as a row is described ("the map key starts in column 4"); a row is
// ASCII up to its first parameter, so a column is a byte there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavri {

struct Session;
struct Model;

inline constexpr int kFirstBalReport = 1;
inline constexpr int kLastBalReport = 20;

// Characters col.. of a row (col 1-based), at most len of them; empty past the end.
std::string_view RowMid(std::string_view row, size_t col, size_t len = std::string_view::npos);

// Columns 2 and 3: the report number as written ("5 " for a B5 row, "12" for B12).
std::string_view ReportNumberText(std::string_view row);
// The report number, or nothing when columns 2 and 3 are not a number.
std::optional<int16_t> ReportNumberOf(std::string_view row);

// The facility whose map key follows the report number: its index, or -1 when the key is missing,
// not a number, beyond a map key's range or no facility's. The key starts in column 4, or 5 for
// reports 10 and up, and ends before the first blank after that column.
int BalRowFacil(const Session& s, std::string_view row, int reportNumber);
// The same with the key starting in column start; endCol receives the key's last column (also when
// no facility has it).
int RowFacilFrom(const Session& s, std::string_view row, size_t start, size_t* endCol = nullptr);

// A designation that names a group with its letters ("SG3", "fg12"): what follows the letters is
// read, two characters at most.
enum class GroupRefKind { List, Faulty, Group };
struct GroupRef {
  GroupRefKind kind = GroupRefKind::List;
  // The group's number; 0 or less is given as -1, which the parsers refuse as no such group.
  int16_t group = 0;
};
// letter 'S' or 'F'. A designation shorter than minLength, or not starting with the letters, is a
// list.
GroupRef ReadGroupRef(std::string_view designation, char letter, size_t minLength = 0);

// A group number as typed ("4", " 12 "): its value when it is a number from 1 to 75.
std::optional<int16_t> GroupNumberOf(std::string_view text);
// Whether a group (1 to 75) has a definition that is not blank.
bool FacilityGroupDefined(const Model& m, int group);
bool SectorGroupDefined(const Model& m, int group);

// B4, B15, B17: the row from column 4 trimmed and cut at its first "," (vocabulary set 1) or its
// first blank (set 2).
struct DesignationPair {
  std::string sector;
  std::string facility;
};
DesignationPair SplitDesignationPair(std::string_view row, int16_t vocabularySet);

// B14: the option in column 5 and the group pair from column 7, cut at its first comma; the
// facility part ends where the trimmed group text would.
struct NbhdRowParams {
  char option = ' ';
  bool comma = false;
  std::string sectorText;
  std::string facilityText;
  int16_t sectorGroup = -1;  // -1 where the text is no number
  int16_t facilityGroup = -1;
};
NbhdRowParams ReadNbhdRow(std::string_view row);

// B18: the column of the blank that ends the sector designation (the first at or after column 5),
// or 0 when there is none beyond column 5 or nothing follows it.
size_t SectorEndBlank(std::string_view row);

// B20: the radius from column 5, or nothing when it is no single-precision number.
std::optional<float> ReadRadius(std::string_view row);

// A message of the checks and runs: "Row n" followed by the text.
std::string RowMessage(int n, std::string_view text);
// "Error in row n in the FI  - report r" followed by the text; r is columns 2 and 3 of the row.
std::string ReportMessage(int n, std::string_view row, std::string_view text = {});

}  // namespace tavri
