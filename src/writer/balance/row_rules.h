// The row rules the Balance and Tactics checks share: each failure shows its message and clears
// the check's flag, and the check goes on with the next row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tavri {

struct Session;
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

}  // namespace tavri
