/*
 * Fills the session's facility or sector list from one designation text and reports its length.
 * "*" is answered here by numbering the records; other texts become a group number, or group 0
 * with the text left in DesignationText, and go to the model's parser. The parser leaves its
 * length in one count shared by both kinds, so each reading copies it out before the next begins.
 */
#include "writer/text/designation_reading.h"

#include <algorithm>
#include <string>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designations.h"
#include "session/session.h"

namespace tavri {

namespace {

// True means the parser refused the designation.
bool Parse(Session& s, Ui& ui, DesigKind kind, int16_t group) {
  return kind == DesigKind::Facility ? ParseFacGrp(s, ui, group) : ParseSecGrp(s, ui, group);
}

// A group number the parser refuses with its own "No such ... group number".
constexpr int16_t kNoSuchGroup = -1;

// Group 0 is no group: passed on, the parser would read whatever list DesignationText still holds.
int16_t GroupNumber(std::string_view text) {
  if (!IsNumber(text)) return kNoSuchGroup;
  const NumResult<int16_t> n = ParseWhole16(text);
  // Text that is not a number, a number too large for 16 bits and zero all end as -1, so the
  // parser gives the refusal message.
  return n.ok() && n.value != 0 ? n.value : kNoSuchGroup;
}

}  // namespace

int16_t ReadDesignation(Session& s, Ui& ui, DesigKind kind, std::string_view designation, int16_t& count) {
  const bool fac = kind == DesigKind::Facility;
  if (designation == "*") {
    Vec1<int16_t>& list = fac ? s.selection.FacilityList : s.selection.SectorList;
    const int16_t records = fac ? s.model.Header.FacilityCount : s.model.Header.SectorCount;
    // A negative record count becomes 0 and one above the list's size is cut to it, so the loop
    // stays inside the list, which is filled from index 1.
    const int16_t n =
        static_cast<int16_t>(std::clamp<size_t>(static_cast<size_t>(std::max<int16_t>(records, 0)), 0, list.size()));
    for (int16_t i = 1; i <= n; ++i) list[static_cast<size_t>(i)] = i;
    count = n;
    return 0;
  }
  int16_t group = 0;
  if (s.sys.SysHeader.VocabularySet == 2) {
    const std::string prefix = ToUpperCp1252(designation.substr(0, std::min<size_t>(2, designation.size())));
    if (prefix == (fac ? "FG" : "SG")) {
      // The prefix matched, so there are at least two characters and the subtraction cannot wrap.
      // "FG12" gives "12", and "FG" alone gives an empty text.
      const std::string_view digits = designation.substr(2, std::min<size_t>(2, designation.size() - 2));
      if (!IsNumber(digits)) {
        // The table would otherwise show a list the row never asked for.
        ui.MsgBox(std::string(fac ? "Invalid facility group - " : "Invalid sector group - ") +
                  std::string(designation));
        return -1;
      }
      group = GroupNumber(digits);
    } else {
      // The text must be stored before Parse runs, because group 0 tells the parser to read it
      // from there.
      s.selection.DesignationText = std::string(designation);
      group = 0;
    }
  } else {
    group = GroupNumber(designation);
  }
  if (Parse(s, ui, kind, group)) return -1;
  count = s.selection.Count;
  return 0;
}

int16_t ReadTableDesignations(Session& s, Ui& ui, std::string_view secDesig, std::string_view facDesig,
                              DesigCounts& counts) {
  if (ReadDesignation(s, ui, DesigKind::Facility, facDesig, counts.facilities) != 0) return -1;
  return ReadDesignation(s, ui, DesigKind::Sector, secDesig, counts.sectors);
}

}  // namespace tavri
