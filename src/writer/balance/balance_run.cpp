/*
 * Turns each row of the sheet into one line or one table of the report. The first character
 * separates comment rows from requests, and a request's number picks the case that reads the row's
 * parameters and calls its table. Sector and facility designations are not passed as arguments:
 * the readers leave them in the session, so a case has to read them before it calls a table that
 * uses them. A false result from a row travels up to RunFIRows and ends the run there. BalRunFI
 * closes the report and shows the completion message only after the last row has run.
 */
#include "writer/balance/balance_run.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/codec.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "model/designations.h"
#include "session/session.h"
#include "writer/balance/balance_check.h"
#include "writer/balance/balance_rows.h"
#include "writer/balance/row_rules.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/report_out_file.h"
#include "writer/tables/balance_tables.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/chain_tables.h"
#include "writer/tables/fac_sec_tables.h"
#include "writer/tables/nbhd_tables.h"
#include "writer/tables/sector_summary.h"
#include "writer/tables/store_volume.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

// The tavri:: qualifier reaches the free function; the bare name would find this member and call
// itself without end.
void BalanceTables::ReptB1(WriterRun& run) { tavri::ReptB1(run); }
void BalanceTables::ReptB2(WriterRun& run) { tavri::ReptB2(run); }
void BalanceTables::WriteSectorSummary(WriterRun& run) { tavri::WriteSectorSummary(run); }
void BalanceTables::ReptB7(WriterRun& run, int facility) { tavri::ReptB7(run, facility); }
void BalanceTables::ReptB8(WriterRun& run) { tavri::ReptB8(run); }
void BalanceTables::ReptB10(WriterRun& run) { tavri::ReptB10(run); }
void BalanceTables::ReptB11(WriterRun& run) { tavri::ReptB11(run); }
void BalanceTables::ReptB12(WriterRun& run) { tavri::ReptB12(run); }
void BalanceTables::ReptB13(WriterRun& run) { tavri::ReptB13(run); }
void BalanceTables::ReptB16(WriterRun& run) { tavri::ReptB16(run); }
void BalanceTables::ReptB20(WriterRun& run, float radius) { tavri::ReptB20(run, radius); }

namespace {

// Carries out the rows of one run. Row sets i_ and row_ before Request, and the helpers below read
// both, so they work only during a call of Row.
class BalanceRun {
 public:
  BalanceRun(WriterRun& run, bool bold, BalanceTables& tables)
      : run_(run),
        s_(run.s),
        bold_(bold),
        tables_(tables),
        capacity_(static_cast<size_t>(std::max<int16_t>(run.s.model.Header.FacilityCount, 0))) {
    // FacilityCount is signed and was raised to at least 0 above; a negative count cast to size_t
    // would become huge and make this reserve throw.
    names_.reserve(capacity_);
  }

  // False when the row stopped the run (its message shown).
  bool Row(int i, std::string_view T) {
    i_ = i;
    row_ = T;
    if (!T.empty() && T[0] == '$') {
      // Without bold only the "$" goes: "$Totals" is written as "Totals".
      run_.out.Line(bold_ ? T : T.substr(1));
      return true;
    }
    // The empty test comes first because T[0] may not be read from an empty view; an empty row
    // stops the run like any other wrong first character.
    if (T.empty() || T[0] != 'B') {
      run_.ui.MsgBox("row " + std::to_string(i) + " should have a $ or B in the first col");
      return false;
    }
    const std::optional<int16_t> n = ReportNumberOf(T);
    if (!n) {
      run_.ui.MsgBox(" Row " + std::to_string(i) + "has an invalid report number");
      return false;
    }
    return Request(*n);
  }

 private:
  bool Request(int n) {
    const std::string_view T = row_;
    switch (n) {
      case 1:
        if (!Sectors(Trim(RowMid(T, 4)), {.allByDefault = true, .groupTitle = true})) return false;
        tables_.ReptB1(run_);
        return true;
      case 2:
        if (!Facilities(RowMid(T, 4))) return false;
        tables_.ReptB2(run_);
        return true;
      case 3:
        if (!Sectors(Trim(RowMid(T, 4)), {})) return false;
        tables_.WriteSectorSummary(run_);
        return true;
      case 4:
      case 15:
      // 15 is this window's number for the volume table, so 17 falls through to the distance
      // table. A writer's error shows a message, but the run goes on.
      case 17: WriterError(RunPairRow(tables_, run_, T, n, 15)); return true;
      case 5: {
        const int f = BalRowFacil(s_, T, n);
        if (f < 0) return Stop(" in the FI file does not have a valid facility id");
        // Each row's own columns: a row without column fields has none.
        StVolRow cols;
        if (ParseStVolBySecRow(run_.ui, T, cols) != 0)
          return Stop(" in the FI file does not have a valid column and/or sector choice (0-12)");
        tables_.WriteStVolBySec(run_, f, cols);
        return true;
      }
      case 6: {
        const std::string_view code = RowMid(T, 4, 1);
        // A row too short to hold column 4 gives an empty code, which the size test refuses before
        // code[0] is read.
        if (code.size() != 1 || code[0] < '0' || code[0] > '9')
          return Stop(" in the FI file requests an invalid sort code - " + std::string(code) + "  (0-9 valid)");
        // The list still holds the names of an earlier row, and a request for all chains reads
        // none of its own, so it must be emptied here.
        names_.clear();
        // Both "B6 3" (4 characters) and "B6 3 *" (6, with the star last) ask for all chains and
        // pass the empty list on.
        const bool allChains = T.size() == 4 || (T.size() == 6 && T[5] == '*');
        if (!allChains && !Chains()) return false;
        tables_.WriteChainSummary(run_, static_cast<int16_t>(code[0] - '0'), names_);
        return true;
      }
      case 7: {
        const int f = BalRowFacil(s_, T, n);
        if (f < 0) return Stop(" in the FI file does not have a valid facility id");
        tables_.ReptB7(run_, f);
        return true;
      }
      case 8:
        if (!Facilities(RowMid(T, 4))) return false;
        tables_.ReptB8(run_);
        return true;
      case 9:
        // This request takes no sectors from its row. Group 0 stands for the list form, as in
        // ParseDesignation, so the "*" has to be in place before the call.
        s_.selection.DesignationText = "*";
        if (ParseSecGrp(s_, run_.ui, 0)) return Stop(" in the FI file - has a faulty sector group ");
        if (!Chains()) return false;
        tables_.WriteChainMSBySec(run_, names_);
        return true;
      case 10: tables_.ReptB10(run_); return true;
      case 11: tables_.ReptB11(run_); return true;
      case 12:
        // The two-digit number moves the designation to column 5; cases 16 and 19 read from column
        // 4 instead and trim the blank off.
        if (!Facilities(RowMid(T, 5))) return false;
        tables_.ReptB12(run_);
        return true;
      case 13: tables_.ReptB13(run_); return true;
      case 14: {
        const NbhdRowParams p = ReadNbhdRow(T);
        WriterError(tables_.WriteNbhdVolMS(run_, p.sectorGroup, p.facilityGroup, p.option));
        return true;
      }
      case 16:
        if (!Sectors(Trim(RowMid(T, 4)), {})) return false;
        tables_.ReptB16(run_);
        return true;
      case 18: {
        // A column counted from 1, or 0 when no blank ends the sectors. A blank in column 9 gives
        // the length 9 - 5 = 4, which is columns 5 to 8.
        const size_t blank = SectorEndBlank(T);
        if (blank == 0) return Stop(" in the FI file - has a faulty sector or chain group ");
        if (!Sectors(Trim(RowMid(T, 5, blank - 5)), {})) return false;
        if (!Chains()) return false;
        tables_.WriteChainMSBySec(run_, names_);
        return true;
      }
      case 19: {
        if (!Sectors(Trim(RowMid(T, 4)), {.allByDefault = true, .groupTitle = true})) return false;
        // Kept as a copy so that DesignationText can be set from it again after the table,
        // whatever the call left there.
        std::string title = s_.selection.DesignationText;
        tables_.WriteNbhdChainVol(run_, title);
        s_.selection.DesignationText = std::move(title);
        return true;
      }
      case 20: {
        const std::optional<float> radius = ReadRadius(T);
        if (!radius) return Stop(" in the FI file - has a faulty (non numeric) trade area radius");
        tables_.ReptB20(run_, *radius);
        return true;
      }
      default:  // the check lets no other number through
        return true;
    }
  }

  // Returns false so that a case can show its message and end the run in one statement.
  bool Stop(std::string_view text) {
    run_.ui.MsgBox(RowMessage(i_, text));
    return false;
  }

  // Returns nothing on purpose: a table that reports an error does not stop the rows after it.
  void WriterError(int16_t err) {
    if (err != 0) run_.ui.MsgBox(ReportMessage(i_, row_));
  }

  bool Sectors(std::string d, SectorReading how) { return ReadRowSectors(s_, run_.ui, i_, std::move(d), how); }
  bool Facilities(std::string_view d) { return ReadRowFacilities(s_, run_.ui, i_, d); }

  bool Chains() {
    if (ParseChainNames(row_, names_, capacity_) < 0) return Stop(" in the FI file has invalid chain names");
    return true;
  }

  WriterRun& run_;
  Session& s_;
  bool bold_;
  BalanceTables& tables_;
  size_t capacity_;
  std::vector<std::string> names_;  // the chain-name list, one slot per facility
  int i_ = 0;
  // Views the string RunFIRows holds for the current row, so it must not be read once Row has
  // returned.
  std::string_view row_;
};

}  // namespace

BalRunEnd RunBalanceRows(WriterRun& run, Sheet& spFI, bool bold, BalanceTables& tables) {
  if (!BalCheckFI(run.s, run.ui, spFI)) {
    run.ui.MsgBox(std::string(kCorrectErrors));
    return BalRunEnd::CheckFailed;
  }
  return RunFIRows(run, spFI, bold, tables);
}

BalRunEnd RunFIRows(WriterRun& run, Sheet& spFI, bool bold, BalanceTables& tables) {
  BalanceRun rows(run, bold, tables);
  const int R = spFI.RowCount();
  // A row a step: a cancel stops the run between two rows, as a row that stops it does.
  ProgressSteps steps(run.ui, R);
  for (int i = 1; i <= R; ++i) {
    // Rows and columns count from 1. The current cell follows the run, so a run that stops leaves
    // it on the row at fault.
    spFI.SetCurrentCell(1, i);
    const std::string T = spFI.DisplayText(1, i);
    if (!rows.Row(i, T)) return BalRunEnd::Stopped;
    steps.Advance();
  }
  return BalRunEnd::Completed;
}

void BalRunFI(FICommandContext& c) {
  ReportText* out = ReportOut(c.ed.writer);
  if (!out) return;
  WriterRun run{c.s, c.ui, c.pool, *out, c.grids};
  BalanceTables tables;
  // An early return leaves the report open; RunIntoReport then closes it and lets the pending
  // events run.
  if (RunBalanceRows(run, c.ed.spFI, c.ed.writer.BoldRun, tables) != BalRunEnd::Completed) return;
  // Closed before the events and the message. RunIntoReport sees that no report is open any more
  // and does not run the events a second time.
  CloseReportOut(c.ed.writer);
  if (c.processPendingEvents) c.processPendingEvents();
  c.ui.MsgBox(std::string(kFIComplete));
}

}  // namespace tavri
