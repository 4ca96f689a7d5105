// The row rules the Balance and Tactics checks share (each failure shows its message and clears
// the check's flag, and the check goes on with the next row), and the designation readers of both
// runs, which read a designation as the checks do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tavri {

struct Session;
struct WriterRun;
class SharedTables;
class Ui;

class FIRowRules {
 public:
  FIRowRules(Session& s, Ui& ui) : s_(s), ui_(ui) {}

  bool ok() const { return ok_; }

 protected:
  // The row under test, for the Row and Report forms.
  void Begin(int n, std::string_view row) {
    n_ = n;
    row_ = row;
  }

  bool Fail(const std::string& message);
  bool FailRow(std::string_view text);
  bool FailReport(std::string_view text);

  // The "SG" rule (sectors) or the "FG" rule (facilities): the designation into the SelectionList.
  bool Designation(std::string_view d, bool facility);
  // The row's chain list: each name the chain of at least one facility; no list or "*" passes.
  bool ChainRule();
  // A sector group number or "*", a comma, a facility group number or "*", from column col; the
  // row must hold at least minLength characters.
  void GroupPair(size_t col, size_t minLength);
  // B4/T4, B15/T20, B17/T21. Vocabulary set 2: a sector designation, a blank and a facility
  // designation from column 4 (a row shorter than 6 characters fails with `tooShort`, a missing
  // part names the request `kind`); set 1: the group pair from column 4 (B4/T4) or 5.
  void DesignationPairRule(bool fromColumnFour, std::string_view tooShort, std::string_view kind);
  // The facility a row names (its index; below 1: none) must exist.
  bool KeyRule(int facility);
  // B5/T6: the facility and the row's column choice.
  void ColumnsRule(int facility);
  // B18/T22: a sector designation from column 5 up to the blank that ends it, then chain names.
  void SectorsAndChainsRule();
  // The option in column 5 and a pair of defined groups from column 7, no "*". responseForm: a
  // group text without its comma or sector number is refused as "not a valid response".
  void Neighbourhood(bool responseForm = false);

  Session& s_;
  Ui& ui_;
  bool ok_ = true;
  int n_ = 0;
  std::string_view row_;
  std::vector<std::string> names_;
  std::optional<std::unordered_set<std::string>> chains_;
};

// A designation read by the "SG"/"FG" rule into the SelectionList: the fault's Row-form text, or
// nothing. A group reference needs at least refMinLength characters.
std::optional<std::string_view> ParseDesignation(Session& s, Ui& ui, std::string_view designation, bool facility,
                                                 size_t refMinLength);

// A set-2 pair row's parameter text (a sector designation, a blank, a facility designation) read
// into the SelectionList; a fault shows its Row-form message for row n and clears ok. `kind` names
// the request in the message of a missing part ("B4", "T4").
void CheckDesignationPair(Session& s, Ui& ui, std::string_view text, int n, bool& ok, std::string_view kind);

// B4/T4, B15/T20, B17/T21 in a run: the designation pair of row text T into its facility-by-sector
// table; the table's error flag. n is the request number, volumeRequest the window's number of the
// volume table (15 or 20); the third is the distance table.
int16_t RunPairRow(SharedTables& tables, WriterRun& run, std::string_view T, int n, int volumeRequest);

// A run's facility designation of row n, as written, into the SelectionList; false after the
// fault's Row-form message.
bool ReadRowFacilities(Session& s, Ui& ui, int n, std::string_view designation);

// How a run's sector designation also sets DesignationText. allByDefault: an empty designation is
// "*", and DesignationText takes the designation before it is read (B1, B19, T1). groupTitle: a
// sector group's definition becomes DesignationText, which titles the table (B1, B19, T11, T23).
struct SectorReading {
  bool allByDefault = false;
  bool groupTitle = false;
};
// A run's sector designation of row n into the SelectionList; false after the fault's message.
bool ReadRowSectors(Session& s, Ui& ui, int n, std::string designation, SectorReading how);

}  // namespace tavri
