/*
 * Tests the rows of an FI file and reads their designations, with one reader for checks and runs.
 * ParseDesignation is the core: it sorts the text into a group reference or a list, has the
 * session's selection filled and returns the text of a fault without showing it. The callers add
 * the row number and show the message; in FIRowRules most failures pass through Fail, which also
 * clears ok_. The rules work on the row given to Begin, so that call comes first. Since a check
 * parses for real, it changes the selection just as a run does.
 */
#include "writer/balance/row_rules.h"

#include <algorithm>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designations.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/shared_tables.h"
#include "writer/tables/store_volume.h"
#include "writer/text/writer_run.h"
#include "reports/what_if.h"

namespace tavri {

namespace {

// The "number" texts answer a group reference that cannot be read; the other two answer a
// designation that the group parser refused.
constexpr std::string_view kFaultySectorNumber = " in the FI file - has a faulty sector group number";
constexpr std::string_view kFaultySector = " in the FI file - has a faulty sector group ";
constexpr std::string_view kFaultyFacilityNumber = " in the FI file - has a faulty facility group number";
constexpr std::string_view kFaultyFacility = " in the FI file - has a faulty facility group ";
constexpr std::string_view kNeedsPair = " must have a sector group number, a comma and a facility group number";
constexpr std::string_view kNeedsBoth = " must have a sector group # and a facility group #";

}  // namespace

// A designation read by the "SG"/"FG" rule into the SelectionList: the fault's text, or nothing.
std::optional<std::string_view> ParseDesignation(Session& s, Ui& ui, std::string_view designation, bool facility,
                                                 size_t refMinLength) {
  const GroupRef ref = ReadGroupRef(designation, facility ? 'F' : 'S', refMinLength);
  // Returns before the selection is touched, so a faulty reference leaves the earlier
  // DesignationText in place.
  if (ref.kind == GroupRefKind::Faulty) return facility ? kFaultyFacilityNumber : kFaultySectorNumber;
  int16_t group = ref.group;
  // A list goes to the parser through DesignationText, with group 0 as the sign to read it there;
  // a group reference passes its number and leaves the text alone.
  if (ref.kind == GroupRefKind::List) {
    s.selection.DesignationText = std::string(designation);
    group = 0;
  }
  // Both parsers return true on failure.
  const bool failed = facility ? ParseFacGrp(s, ui, group) : ParseSecGrp(s, ui, group);
  if (failed) return facility ? kFaultyFacility : kFaultySector;
  return std::nullopt;
}

void CheckDesignationPair(Session& s, Ui& ui, std::string_view text, int n, bool& ok, std::string_view kind) {
  // Trimmed first, so that a blank at either end is not taken for the one between the two
  // designations: " SS FF " becomes "SS FF", split at offset 2.
  const std::string t = Trim(text);
  const size_t blank = t.find(' ');
  std::optional<std::string_view> fault;
  const std::string missing =
      " in the FI file - " + std::string(kind) + " requires a sector group and a facility group ";
  if (blank == std::string::npos || blank == 0 || blank + 1 >= t.size()) {
    ui.MsgBox(RowMessage(n, missing));
    ok = false;
    return;
  }
  fault = ParseDesignation(s, ui, std::string_view(t).substr(0, blank), false, 3);
  // Facilities are read only after the sectors passed, so the row gets one fault message at most
  // from here.
  if (!fault) fault = ParseDesignation(s, ui, std::string_view(t).substr(blank + 1), true, 3);
  if (fault) {
    ui.MsgBox(RowMessage(n, *fault));
    ok = false;
  }
}

int16_t RunPairRow(SharedTables& tables, WriterRun& run, std::string_view T, int n, int volumeRequest) {
  // How the pair is split depends on the vocabulary set, as the check's DesignationPairRule does.
  const DesignationPair pair = SplitDesignationPair(T, run.s.sys.SysHeader.VocabularySet);
  if (n == 4) return tables.WriteFacMSBySec(run, pair.sector, pair.facility);
  // With volumeRequest 15, request 15 writes the volume table and 17 the distance table; with 20,
  // request 20 writes the volume table.
  if (n == volumeRequest) return tables.WriteFacVolBySec(run, pair.sector, pair.facility);
  return tables.WriteFacDistToSec(run, pair.sector, pair.facility);
}

bool ReadRowFacilities(Session& s, Ui& ui, int n, std::string_view designation) {
  const std::optional<std::string_view> fault = ParseDesignation(s, ui, designation, true, 0);
  if (fault) ui.MsgBox(RowMessage(n, *fault));
  return !fault;
}

bool ReadRowSectors(Session& s, Ui& ui, int n, std::string designation, SectorReading how) {
  if (how.allByDefault) {
    if (designation.empty()) designation = "*";
    // Set here because ParseDesignation stores only a list; without this a group reference would
    // leave the text of an earlier row.
    s.selection.DesignationText = designation;
  }
  const std::optional<std::string_view> fault = ParseDesignation(s, ui, designation, false, 0);
  if (fault) {
    ui.MsgBox(RowMessage(n, *fault));
    return false;
  }
  const GroupRef ref = ReadGroupRef(designation, 'S');
  // Replaced only after the parse has accepted the group, whose number is the index here. A list
  // keeps its own text as the title.
  if (how.groupTitle && ref.kind == GroupRefKind::Group)
    s.selection.DesignationText = s.model.SectorGroupDefs[static_cast<size_t>(ref.group)].trimmed();
  return true;
}

// Returns false so that a rule can fail in one statement. Nothing in these rules sets ok_ back to
// true, so one bad row fails the whole check.
bool FIRowRules::Fail(const std::string& message) {
  ui_.MsgBox(message);
  ok_ = false;
  return false;
}

bool FIRowRules::FailRow(std::string_view text) { return Fail(RowMessage(n_, text)); }

// Also hands the row's own text to the message, where FailRow gives only its number.
bool FIRowRules::FailReport(std::string_view text) { return Fail(ReportMessage(n_, row_, text)); }

bool FIRowRules::Designation(std::string_view d, bool facility) {
  const std::optional<std::string_view> fault = ParseDesignation(s_, ui_, d, facility, 0);
  return fault ? FailRow(*fault) : true;
}

bool FIRowRules::ChainRule() {
  // The same limit as the run uses, with a negative count taken as 0 before the cast.
  const size_t capacity = static_cast<size_t>(std::max<int16_t>(s_.model.Header.FacilityCount, 0));
  const int16_t count = ParseChainNames(row_, names_, capacity);
  const bool emptyName =
      std::any_of(names_.begin(), names_.end(), [](const std::string& name) { return Trim(name).empty(); });
  // Empty names are refused here, before the lookup, which would otherwise report them as a chain
  // with no name.
  if (count < 0 || emptyName) return FailRow(" in the FI file has invalid chain names");
  if (count == 0) return true;
  // Built at the first row that names a chain and kept for later rows, so the facilities must not
  // change while one object checks its rows.
  if (!chains_) {
    const std::vector<std::string> distinct = DistinctChains(s_);
    chains_.emplace(distinct.begin(), distinct.end());
  }
  for (const std::string& name : names_) {
    // Looked up without surrounding blanks. The first unknown name ends the rule, so later ones in
    // the row are not reported.
    if (!chains_->contains(Trim(name)))
      return FailRow(" in the FI file - there are no facilities with chain name " + name);
  }
  return true;
}

void FIRowRules::DesignationPairRule(bool fromColumnFour, std::string_view tooShort, std::string_view kind) {
  if (s_.sys.SysHeader.VocabularySet != 2) {
    // The minimum leaves room for the shortest pair, such as "1,2": three characters from column 4
    // end at 6, from column 5 at 7.
    GroupPair(fromColumnFour ? 4 : 5, fromColumnFour ? 6 : 7);
  } else if (row_.size() < 6) {
    FailReport(tooShort);
  } else {
    // This function takes ok_ by reference and clears it itself instead of going through Fail.
    CheckDesignationPair(s_, ui_, RowMid(row_, 4), n_, ok_, kind);
  }
}

bool FIRowRules::KeyRule(int facility) {
  if (facility >= 1) return true;
  return FailRow(" in the FI file does not have a valid facility id");
}

void FIRowRules::ColumnsRule(int facility) {
  if (!KeyRule(facility)) return;
  StVolRow cols;
  // Only the result code matters here; cols is dropped, and the run parses the row again.
  if (ParseStVolBySecRow(ui_, row_, cols) != 0) FailRow(" in the FI file does not have a valid column choice (0-12)");
}

void FIRowRules::SectorsAndChainsRule() {
  const size_t blank = SectorEndBlank(row_);
  if (blank == 0) {
    FailRow(" in the FI file - has a faulty sector or chain group ");
    return;
  }
  // The same split as request 18 of the Balance run. Chain names are tested only when the sectors
  // pass, so a row is not blamed twice.
  if (Designation(Trim(RowMid(row_, 5, blank - 5)), false)) ChainRule();
}

void FIRowRules::GroupPair(size_t col, size_t minLength) {
  const std::string_view T = row_;
  if (T.size() < minLength) {
    FailReport(kNeedsPair);
    return;
  }
  const std::string_view text = RowMid(T, col);
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) {
    FailReport(kNeedsBoth);
    return;
  }
  const size_t comma = text.find(',');
  // Something must stand on both sides of the comma: "3,4" has it at 1 and 2 < 3 passes, while
  // "3," fails because 2 is not below its size 2.
  if (comma == std::string_view::npos || comma < 1 || comma + 1 >= trimmed.size()) {
    FailRow(" in the FI file does not have valid sector and facility group numbers");
    return;
  }
  const std::string sector = Trim(text.substr(0, comma));
  // "*" needs neither a number nor a definition, so both tests are skipped.
  if (sector != "*") {
    const std::optional<int16_t> g = GroupNumberOf(sector);
    if (!g) {
      FailReport(" has an invalid sector group number");
      return;
    }
    if (!SectorGroupDefined(s_.model, *g)) {
      FailReport(" requests an undefined sector group");
      return;
    }
  }
  const std::string facility = Trim(text.substr(comma + 1));
  if (facility != "*") {
    const std::optional<int16_t> g = GroupNumberOf(facility);
    if (!g) {
      FailReport(" has an invalid facility group number");
      return;
    }
    if (!FacilityGroupDefined(s_.model, *g)) FailReport(" requests an undefined facility group");
  }
}

void FIRowRules::Neighbourhood(bool responseForm) {
  const std::string_view T = row_;
  // The shortest full row is like "B14 Y 1,2", 9 characters. This test also makes the fixed
  // positions read below valid.
  if (T.size() < 9) {
    FailReport(kNeedsPair);
    return;
  }
  if (T[3] != ' ' || T[5] != ' ') {
    FailReport(" must have a blank in columns 4 and 6");
    return;
  }
  if (std::string_view("YN67").find(T[4]) == std::string_view::npos) {
    FailReport(" must have a 0 or 1 in column 5");
    return;
  }
  if (Trim(RowMid(T, 7)).empty()) {
    FailReport(kNeedsBoth);
    return;
  }
  // The run reads its parameters with the same function, so the check judges the pieces the run
  // will use.
  const NbhdRowParams p = ReadNbhdRow(T);
  if (!p.comma || p.sectorText.empty() || !IsNumber(p.sectorText)) {
    if (responseForm) {
      FailRow(" in the FI file -  " + std::string(RowMid(T, 7)) + " is not a valid response.");
    } else {
      FailReport(kNeedsPair);
    }
    return;
  }
  const std::optional<int16_t> sector = GroupNumberOf(p.sectorText);
  // The empty optional is tested first, as it may not be dereferenced; an unreadable number and an
  // undefined group share one message.
  if (!sector || !SectorGroupDefined(s_.model, *sector)) {
    FailRow(" in the FI file - Sector group " + p.sectorText + " is not a valid sector group.");
    return;
  }
  // Tested apart from the number, since the messages below quote this text and would quote
  // nothing.
  if (p.facilityText.empty()) {
    FailRow(" in the FI file - Facility group  was not given.");
    return;
  }
  const std::optional<int16_t> facility = GroupNumberOf(p.facilityText);
  if (!facility) {
    FailRow(" in the FI file - Facility group " + p.facilityText + " is not a valid facility group.");
    return;
  }
  if (!FacilityGroupDefined(s_.model, *facility))
    FailRow(" in the FI file - Facility group " + p.facilityText + " is not defined.");
}

}  // namespace tavri
