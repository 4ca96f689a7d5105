/*
 * Runs the rows of the Tactics editor from top to bottom, each either changing the scenario (open,
 * close, date, float) or writing a comment or table to the report. TacRun takes one row at a time:
 * it reads facilities, sectors or chains into the session's selection or its own name list, then
 * calls the table that uses them. Scenario rows change the model itself and mark figures stale, so
 * later tables depend on the rows before them and row order matters. RunTacticsRows checks the
 * whole editor before RunTacFIRows starts, and the facility grid is reloaded once after the last
 * row or on a cancel.
 */
#include "writer/tactics/tactics_run.h"

#include <algorithm>
#include <optional>

#include "base/codec.h"
#include "base/progress_steps.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/basis_of_sales.h"
#include "calc/market_totals.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/grid_write_back.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/designations.h"
#include "session/main_window_port.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"
#include "writer/balance/balance_run.h"
#include "writer/balance/row_rules.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/report_out_file.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/chain_tables.h"
#include "writer/tables/fac_sec_tables.h"
#include "writer/tables/nbhd_tables.h"
#include "writer/tables/sector_summary.h"
#include "writer/tables/store_volume.h"
#include "writer/tactics/tactics_chain_tables.h"
#include "writer/tactics/tactics_check.h"
#include "writer/tactics/tactics_growth_tables.h"
#include "writer/tactics/tactics_market_tables.h"
#include "writer/tactics/tactics_rows.h"
#include "writer/tactics/tactics_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

// The tavri:: prefix in these forwarders is needed: without it the name would find the member
// function itself, which would then call itself without end.
void TacticsTables::ReptT1(WriterRun& run) { tavri::ReptT1(run); }
void TacticsTables::ReptT2(WriterRun& run, char& flag) { tavri::ReptT2(run, flag); }
void TacticsTables::ReptT5(WriterRun& run) { tavri::ReptT5(run); }
void TacticsTables::ReptT7(WriterRun& run, int facility, float interval) { tavri::ReptT7(run, facility, interval); }
void TacticsTables::ReptT8(WriterRun& run, int facility, int16_t forecast) { tavri::ReptT8(run, facility, forecast); }
void TacticsTables::ReptT10(WriterRun& run, int16_t forecast) { tavri::ReptT10(run, forecast); }
void TacticsTables::ReptT10List(WriterRun& run, int row, std::string_view text) { tavri::ReptT10List(run, row, text); }
void TacticsTables::ReptT11(WriterRun& run) { tavri::WriteSectorSummary(run); }
void TacticsTables::ReptT12(WriterRun& run, const BasisRequest& request) { tavri::ReptT12(run, request); }
void TacticsTables::ReptT13(WriterRun& run, int facility, int16_t forecast) { tavri::ReptT13(run, facility, forecast); }
void TacticsTables::ReptT14(WriterRun& run, int facility) { tavri::ReptT14(run, facility); }
void TacticsTables::ReptT15(WriterRun& run) { tavri::ReptT15(run); }
void TacticsTables::ReptT16(WriterRun& run, int16_t sortCol, std::span<const std::string> names) {
  tavri::ReptT16(run, sortCol, names);
}
void TacticsTables::ReptT17(WriterRun& run, std::string_view request, int facility, int16_t count, char flag) {
  tavri::ReptT17(run, request, facility, count, flag);
}
void TacticsTables::ReptT18(WriterRun& run, int facility, int16_t forecast) { tavri::ReptT18(run, facility, forecast); }
void TacticsTables::ReptT24(WriterRun& run, int facility, int16_t forecast) { tavri::ReptT24(run, facility, forecast); }

// Centres the text in 80 columns: a width of 20 gives (80 - 20) / 2 = 30 blanks, and a width of 75
// gives 2.5, which rounds to 2. From 79 up there is no room to centre, and the indent is 0.
int CommentIndent(std::string_view comment) {
  const size_t L = TextWidth(Trim(comment));
  if (L >= 79) return 0;
  return static_cast<int>(RoundHalfEven((80.0 - static_cast<double>(L)) / 2.0));
}

// Grid events stay off until the function returns, so that filling cells is not taken for the
// user's editing.
void TacRefreshFacGrid(Session& s, Sheet& spfacil1, std::string_view order) {
  GridEventsOff off(s.run);
  RefreshFacCalcColsAfterRun(s, spfacil1, order);
}

namespace {

std::optional<double> Number(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<double> v = ParseDouble(text);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

// A single-precision number from 0 to 32000 rounded to a whole number, halves to even.
std::optional<int> DateNumber(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<float> v = ParseFloat32(text);
  if (!v.ok() || v.value < 0 || v.value > 32000) return std::nullopt;
  return static_cast<int>(RoundHalfEven(v.value));
}

// One object must serve a whole run, because the pending date step and the need to refresh the
// grid carry over from row to row. Row sets the current row first; the other methods work on it.
class TacRun {
 public:
  TacRun(TacticsRun& t, Sheet& spFI)
      : t_(t),
        run_(t.run),
        s_(t.run.s),
        ui_(t.run.ui),
        spFI_(spFI),
        capacity_(static_cast<size_t>(std::max<int16_t>(t.run.s.model.Header.FacilityCount, 0))) {
    names_.reserve(capacity_);
  }

  bool refresh() const { return refresh_; }

  // False when the row stopped the run (its message shown).
  bool Row(int c, int R, std::string_view T) {
    c_ = c;
    R_ = R;
    row_ = T;
    // An empty row counts as a blank first character and so ends in the default case, which stops
    // the run.
    const char first = T.empty() ? ' ' : T[0];
    switch (first) {
      case '$': Comment(T.substr(1)); return true;
      case 'O':
      case 'C': return OpenClose(first == 'C');
      case 'Y': return Year();
      case 'M': return Month();
      case 'F': return AdjustFloat();
      case 'R': return ReleaseFloat();
      case 'T': return Report();
      default:
        ui_.MsgBox("Row " + std::to_string(c) +
                   " should have a $(comment), C(close), O(open), F(adjust float), Y(change year), M(change month), "
                   "R(release float) or T(tactic report) in the first col");
        return false;
    }
  }

 private:
  void Comment(std::string_view text) {
    if (s_.sys.SysHeader.VocabularySet == 2) {
      run_.out << std::string(static_cast<size_t>(CommentIndent(text)), ' ');
    }
    run_.out.Line(text);
  }

  // Returns false in each case, so a row method can show its message and stop the run in one
  // return statement.
  bool Stop(std::string_view text) {
    ui_.MsgBox(RowMessage(c_, text));
    return false;
  }

  // ---- designations

  bool Facilities(std::string_view d) { return ReadRowFacilities(s_, ui_, c_, d); }
  bool Sectors(std::string d, SectorReading how) { return ReadRowSectors(s_, ui_, c_, std::move(d), how); }

  // Callers clear names_ first, since the list is a member and would otherwise still hold the
  // chains of an earlier row.
  bool Chains() {
    if (ParseChainNames(row_, names_, capacity_) < 0) return Stop(" in the FI file has invalid chain names");
    return true;
  }

  // ---- scenario rows

  bool OpenClose(bool close) {
    if (!Facilities(RowMid(row_, 3))) return false;
    const int count = s_.selection.Count;
    // The loop works on a copy of the selection, so nothing that opening or closing does to the
    // shared list can change which facilities follow.
    std::vector<int16_t> list;
    for (int k = 1; k <= count && static_cast<size_t>(k) <= s_.selection.FacilityList.size(); ++k)
      list.push_back(s_.selection.FacilityList[static_cast<size_t>(k)]);
    for (const int16_t f : list) {
      // The facilities are handled one by one, so those before one that is already in the wanted
      // state have been changed when the run stops.
      const bool already = close ? TacCloseFacil(s_, run_.pool, f) : TacOpenFacil(s_, run_.pool, f);
      if (already) {
        return Stop(close ? " in the FI file requested to close a facility that is already closed"
                          : " in the FI file requested to open a facility that is already open");
      }
    }
    refresh_ = true;
    return true;
  }

  // Looks one row ahead without moving the current cell. Year and Month use it to join
  // neighbouring Y and M rows into one date change; the last row sees a blank.
  char NextFirst() const {
    if (c_ >= R_) return ' ';
    const std::string next = spFI_.DisplayText(1, c_ + 1);
    return next.empty() ? ' ' : next[0];
  }

  void ShowYear() {
    if (t_.port) t_.port->SetText(kMainWindow, "txtMktYear", std::to_string(s_.run.MarketDate.Year));
  }
  void ShowMonth() {
    if (t_.port) t_.port->SetListIndex("CmbMktMonth", s_.run.MarketDate.Month);
  }

  bool Year() {
    const ModelHeader& h = s_.model.Header;
    const std::optional<int> y = DateNumber(RowMid(row_, 3));
    if (!y || *y < h.FieldYear || *y > 2100)
      return Stop(" in the FI file - has a faulty year(" + std::to_string(h.FieldYear) + "-2100 valid)");
    // Only the first row of a joined pair saves the date, so a rejected step can put back both
    // year and month.
    if (!dateBefore_) dateBefore_ = s_.run.MarketDate;
    s_.run.MarketDate.Year = static_cast<int16_t>(*y);
    ShowYear();
    // The check waits for the month, as the year alone may give a date that is too early. With a
    // field date of June 2020 and a market date of March 2022, "Y 2020" alone would mean March
    // 2020 and stop the run, though a following "M 9" makes it a valid September 2020.
    if (NextFirst() == 'M') return true;
    return DateStep(false);
  }

  bool Month() {
    const std::optional<int> m = DateNumber(RowMid(row_, 3));
    if (!m || *m < 1 || *m > 12) return Stop(" in the FI file - has a faulty month(1-12 valid)");
    if (!dateBefore_) dateBefore_ = s_.run.MarketDate;
    s_.run.MarketDate.Month = static_cast<int16_t>(*m);
    ShowMonth();
    if (NextFirst() == 'Y') return true;
    return DateStep(true);
  }

  // Needs dateBefore_ to be set, which both callers see to. It is cleared at once, so the next Y
  // or M row starts a new step with its own saved date.
  bool DateStep(bool monthRow) {
    const MonthOfYear before = *dateBefore_;
    dateBefore_.reset();
    ModelHeader& h = s_.model.Header;
    MonthOfYear& date = s_.run.MarketDate;
    // A month of 0 means none has been chosen yet; January is used, so that the month count below
    // works.
    if (date.Month == 0) {
      date.Month = 1;
      ShowMonth();
    }
    // Counts whole months from field date to market date, with + 1 because FieldMonth starts at 0.
    // For March 2025 against a FieldMonth of 5 in 2024 it is 24,303 - 24,294 = 9.
    const int k = (date.Year * 12 + date.Month) - (h.FieldYear * 12 + h.FieldMonth + 1);
    if (k < 0) {
      // The market date goes back to where it stood: a stopped run leaves no date its
      // populations were not computed for.
      date = before;
      ShowYear();
      ShowMonth();
      return Stop(monthRow ? " in the FI file - creates a market date  before the field date"
                           : " in the FI file - creates a market date before the field date");
    }
    // The populations and spending already belong to this distance in months, so nothing is
    // recomputed or marked stale.
    if (k == h.MonthsToMarket) return true;
    h.MonthsToMarket = static_cast<int16_t>(k);
    // Population and inflation are brought to the new date before the totals, which are built from
    // them.
    ShowNotices(ui_, CalcCurPop(s_.model, s_.calc, s_.run));
    ApplyInflation(s_.model, s_.calc);
    // The totals follow the new date, so the shares after this row divide by its potential.
    NullProgress quiet;
    CalcMktTotals(s_.model, s_.calc, s_.run, quiet);
    s_.calc.MarketCalculated = false;
    // The model is complete by now; without open grids the run goes on and only the display is
    // skipped.
    if (run_.grids) {
      Sheet& g = run_.grids->spsector1;
      const Model& m = s_.model;
      SetPopHeaders(s_, g);
      WriteSectorColumn(s_, g, kSecCurPopCol, [&](int i) { return m.Sectors[static_cast<size_t>(i)].CurrentPop; });
      WriteSectorColumn(s_, g, kSecPceCol, [&](int i) { return m.Sectors[static_cast<size_t>(i)].Pce; });
    }
    refresh_ = true;
    return true;
  }

  // Common end of the F and R rows: the changed floats make the calculated market stale, the
  // sector grid shows them if it is open, and the facility grid is due for a refresh after the
  // run.
  void ShowFloats() {
    s_.calc.MarketCalculated = false;
    if (run_.grids && s_.model.Header.SectorCount > 0) WriteSectorFloats(s_, run_.grids->spsector1);
    s_.calc.MarketCalculated = false;
    refresh_ = true;
  }

  bool AdjustFloat() {
    const std::string T = Trim(row_);
    const VocabularyWords& words = s_.run.Vocabulary;
    // The sectors run from the third character to the next blank and the percentage follows: "F
    // 1-5 10" splits into "1-5" and "10". A designation with a blank inside it would be cut there.
    const size_t blank = T.size() >= 3 ? T.find(' ', 2) : std::string::npos;
    if (blank == std::string::npos || blank + 1 < 4) return Stop(" in the FI file - has a faulty format ");
    if (!Sectors(std::string(T.substr(2, blank - 2)), {})) return false;
    if (T.size() - (blank + 1) < 1)
      return Stop(" in the FI file -the " + words.FloatWordLower + " adjustment is missing");
    const std::string_view pctText = std::string_view(T).substr(blank + 1);
    if (!IsNumber(pctText)) return true;
    const NumResult<float> p = ParseFloat32(pctText);
    if (!p.ok() || p.value < -99 || p.value > 99)
      return Stop(" in the FI file -" + words.FloatWord + " adjustment must be between -99 and 99");
    const float factor = 1.0f + p.value / 100.0f;
    Model& m = s_.model;
    for (int k = 1; k <= s_.selection.Count; ++k) {
      const size_t i = static_cast<size_t>(s_.selection.SectorList[static_cast<size_t>(k)]);
      if (i < 1 || i > m.Sectors.size()) continue;
      float& f = m.Sectors[i].FloatPct;
      // The adjustment is relative to the sector's present float, not added to it: +10 turns 20
      // into 22. The result stays within 1 to 99, so +10 on 95 gives 99 instead of 104.5, and a
      // float of 0 is raised to 1.
      f = std::clamp(f * factor, 1.0f, 99.0f);
    }
    ShowFloats();
    return true;
  }

  bool ReleaseFloat() {
    const VocabularyWords& words = s_.run.Vocabulary;
    const std::string_view amountText = RowMid(row_, 4);
    if (!IsNumber(amountText))
      return Stop(" in the FI file - has a non-numeric amount of " + words.FloatWordLower + " to be relased");
    // The totals are recomputed first, so the amount is measured against the float that earlier
    // rows have left.
    CalcMktTotals(s_.model, s_.calc, s_.run, ui_);
    const double F = s_.calc.MarketTotals.Float;
    // Besides having nothing to release, a total below 1 would be a poor or zero divisor for the
    // factor below.
    if (F < 1) {
      ui_.MsgBox("There is no " + words.FloatWordLower + " to release.");
      return false;
    }
    const NumResult<float> A = ParseFloat32(amountText);
    // The amount must be strictly below the total, which keeps the factor above 0 and so no
    // sector's float is wiped out.
    if (!A.ok() || !(A.value < F)) {
      ui_.MsgBox("Row " + std::to_string(c_) + "The " + words.FloatWordLower +
                 " amount to be released must be less then the total " + words.FloatWordLower + " in the market (" +
                 FormatPicture(F, "###,##0") + ").");
      return false;
    }
    // Each sector gives up the same proportion: releasing 500 of 2,000 gives 0.75, and a sector's
    // float of 40 becomes 30.
    const float r = static_cast<float>((F - A.value) / F);
    Model& m = s_.model;
    const size_t sectors = std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)), m.Sectors.size());
    // A negative amount raises the float; a sector cannot lose more than all its spending.
    for (size_t i = 1; i <= sectors; ++i) m.Sectors[i].FloatPct = std::min(m.Sectors[i].FloatPct * r, 100.0f);
    ShowFloats();
    return true;
  }

  // ---- report rows

  bool Report() {
    const std::optional<int16_t> n = ReportNumberOf(row_);
    if (!n) {
      ui_.MsgBox(" line " + std::to_string(c_) + "has an invalid report number");
      return false;
    }
    trimmed_ = Trim(row_);
    // row_ is only a view, so the trimmed text is kept in a member that outlives this call's use
    // of it.
    row_ = trimmed_;
    if (*n < kFirstTacReport || *n > kLastTacReport) return true;
    return Request(*n);
  }

  // Unlike Stop, this only shows the message: the row's table is in error, but its caller returns
  // true and the run goes on.
  void WriterError(int16_t err) {
    if (err != 0) ui_.MsgBox(ReportMessage(c_, row_));
  }

  bool FacilityOf(int n, TacRowFields& f) {
    f = TacRowFacil(s_, row_, n);
    if (f.facility < 0) return Stop(" in the FI file does not have the required facility id");
    return true;
  }

  bool FacilityAndForecast(int n, TacRowFields& f) {
    if (!FacilityOf(n, f)) return false;
    if (f.forecast < 0) return Stop(" in the FI file does not have a valid forecast number");
    return true;
  }

  // Shows its own message, so callers just return false. The range is tested before rounding, and
  // since both limits are whole numbers, rounding cannot leave it.
  std::optional<int16_t> ForecastField(std::string_view field) {
    const std::optional<double> v = Number(field);
    if (!v || *v < 1 || *v > s_.model.ForecastCount) {
      Stop(" in the FI file requests an invalid forecast number - " + std::string(field));
      return std::nullopt;
    }
    return static_cast<int16_t>(RoundHalfEven(*v));
  }

  // Columns are counted from 1, and a designation starts one blank after the report number. The
  // selection has to be filled before the table is called, because a table such as T2 takes its
  // facilities from the session and not from an argument.
  bool Request(int n) {
    const std::string_view T = row_;
    TacticsTables& tables = t_.tables;
    TacRowFields f;
    switch (n) {
      case 1:
        if (!Sectors(Trim(RowMid(T, 4)), {.allByDefault = true})) return false;
        tables.ReptT1(run_);
        return true;
      case 2: {
        char flag = 'Y';
        std::string_view d = RowMid(T, 4);
        if (HasYesNoFlag(T)) {
          flag = T.back();
          // Drops the flag and the blank before it: "T2 1-5 N" leaves "1-5". In "T2 N" the flag is
          // all there is, and the designation becomes empty.
          d = d.substr(0, d.size() >= 2 ? d.size() - 2 : 0);
        }
        if (!Facilities(d)) return false;
        tables.ReptT2(run_, flag);
        return true;
      }
      case 3:
      case 16: {
        const std::string_view code = n == 3 ? RowMid(T, 4, 1) : RowMid(T, 5, 2);
        const std::optional<double> v = Number(code);
        const int top = n == 3 ? 9 : 10;
        // The length must match exactly, so T16 needs two digits: "T16 05" is accepted and "T16 5"
        // is not.
        if (code.size() != (n == 3 ? 1u : 2u) || !v || *v < 0 || *v > top)
          return Stop(" in the FI file requests an invalid sort code - " + std::string(code) + "  (0-" +
                      std::to_string(top) + " valid)");
        names_.clear();
        // T3 with nothing after its sort code, or with a lone "*", as in "T3 5 *", passes an empty
        // name list for all chains. T16 has no such short form and must get its names through
        // Chains.
        const bool allChains = n == 3 && (T.size() == 4 || (T.size() == 6 && T[5] == '*'));
        if (!allChains && !Chains()) return false;
        const int16_t sortCol = static_cast<int16_t>(RoundHalfEven(*v));
        if (n == 3) {
          tables.WriteChainSummary(run_, sortCol, names_);
        } else {
          tables.ReptT16(run_, sortCol, names_);
        }
        return true;
      }
      case 4:
      case 20:
      case 21: WriterError(RunPairRow(tables, run_, T, n, 20)); return true;
      case 5: tables.ReptT5(run_); return true;
      case 6: {
        if (!FacilityOf(n, f)) return false;
        StVolRow cols;  // each row its own columns: none unless the row gives them
        if (ParseStVolBySecRow(ui_, T, cols) != 0)
          return Stop(" in the FI file does not have a valid column choice (0-12)");
        tables.WriteStVolBySec(run_, f.facility, cols);
        return true;
      }
      case 7:
        if (!FacilityOf(n, f)) return false;
        if (f.interval < 0) return Stop(" in the FI file does not have the required distance interval");
        tables.ReptT7(run_, f.facility, f.interval);
        return true;
      case 8:
      case 13:
      case 18:
      case 24:
        if (!FacilityAndForecast(n, f)) return false;
        if (n == 8) tables.ReptT8(run_, f.facility, f.forecast);
        if (n == 13) tables.ReptT13(run_, f.facility, f.forecast);
        if (n == 18) tables.ReptT18(run_, f.facility, f.forecast);
        if (n == 24) tables.ReptT24(run_, f.facility, f.forecast);
        return true;
      case 9:
        // T9 names chains only, so its sectors are set here to "*" before the group is parsed; a
        // true result from the parser means a fault.
        s_.selection.DesignationText = "*";
        if (ParseSecGrp(s_, ui_, 0)) return Stop(" in the FI file - has a faulty sector group ");
        names_.clear();
        if (!Chains()) return false;
        tables.WriteChainMSBySec(run_, names_);
        return true;
      case 10: {
        if (T.find(';') != std::string_view::npos) {
          // The list form reads its own segments and gets the row number for its messages;
          // whatever it reports, the run goes on to the next row.
          tables.ReptT10List(run_, c_, T);
          return true;
        }
        const std::optional<int16_t> fc = ForecastField(RowMid(T, 5, 2));
        if (!fc) return false;
        // The designation starts one column later after a two-digit strategy: column 7 in "T10 3
        // 1-5" and column 8 in "T10 12 1-5".
        if (!Facilities(RowMid(T, *fc >= 10 ? 8 : 7))) return false;
        tables.ReptT10(run_, *fc);
        return true;
      }
      case 11:
        if (!Sectors(std::string(RowMid(T, 5)), {.groupTitle = true})) return false;
        tables.ReptT11(run_);
        return true;
      case 12: return BasisOfSales();
      case 14:
        if (!FacilityOf(n, f)) return false;
        tables.ReptT14(run_, f.facility);
        return true;
      case 15:
        if (!Facilities(RowMid(T, 5))) return false;
        tables.ReptT15(run_);
        return true;
      case 17: {
        std::string request(T);
        char flag = 'Y';
        if (HasYesNoFlag(request)) {
          if (request.size() < 6) return Stop(" in the FI file - has a faulty format ");
          flag = request.back();
          request.resize(request.size() - 2);
        }
        // The closing comma lets the parser treat the last field like the others, each of which
        // must end in one.
        request += ',';
        const WhatIfParse p = TacParseWhatIf(s_, ui_, request);
        if (p.error == -1 || p.facility == -1 || p.count == -1) return Stop(" in the FI file - has faulty data ");
        tables.ReptT17(run_, request, p.facility, p.count, flag);
        return true;
      }
      case 19: {
        const NbhdRowParams p = ReadNbhdRow(T);
        WriterError(tables.WriteNbhdVolMS(run_, p.sectorGroup, p.facilityGroup, p.option));
        return true;
      }
      case 22: {
        const size_t blank = SectorEndBlank(T);
        if (blank == 0) return Stop(" in the FI file - has a faulty sector or chain group ");
        if (!Sectors(Trim(RowMid(T, 5, blank - 5)), {})) return false;
        names_.clear();
        if (!Chains()) return false;
        tables.WriteChainMSBySec(run_, names_);
        return true;
      }
      case 23: {
        if (!Sectors(std::string(RowMid(T, 5)), {.groupTitle = true})) return false;
        // The writer gets a copy of the title, which is put back afterwards, so the shared text
        // ends as that copy and not as whatever the writer left in the selection.
        std::string title = s_.selection.DesignationText;
        tables.WriteNbhdChainVol(run_, title);
        s_.selection.DesignationText = std::move(title);
        return true;
      }
      default: return true;
    }
  }

  // Reads strategy, study facility, replaced facility and related facilities, each starting one
  // blank after the one before. In "T12 3 105 0 1-4" they start at columns 5, 7, 11 and 13. The
  // added blank at the end closes the last field and is cut off again from the related text.
  bool BasisOfSales() {
    std::string t = TrimRight(row_);
    t += ' ';
    auto fieldFrom = [&](size_t col) {
      const std::string_view rest = RowMid(t, col);
      return rest.substr(0, rest.find(' '));
    };
    const std::optional<int16_t> fc = ForecastField(RowMid(t, 5, 2));
    if (!fc) return false;
    BasisRequest request;
    request.strategy = *fc;
    const size_t studyCol = *fc >= 10 ? 8 : 7;
    const std::string_view studyField = fieldFrom(studyCol);
    const int study = FacilityOfKeyText(s_, studyField);
    if (study == 0) return Stop(" in the FI file requests an invalid facility number - " + std::string(studyField));
    request.study = static_cast<int16_t>(study);
    const size_t replaceCol = studyCol + studyField.size() + 1;
    const std::string_view replaceField = fieldFrom(replaceCol);
    // A "0" means that no facility is replaced, and the request keeps its default; any other text
    // must be the key of a known facility.
    if (replaceField != "0") {
      const int replaced = FacilityOfKeyText(s_, replaceField);
      if (replaced == 0)
        return Stop(" in the FI file requests an invalid replace facility number - " + std::string(replaceField));
      request.replaced = static_cast<int16_t>(replaced);
    }
    const size_t relatedCol = replaceCol + replaceField.size() + 1;
    const std::string related = relatedCol < t.size() ? t.substr(relatedCol - 1, t.size() - relatedCol) : std::string();
    // Cleared so that a row without related facilities does not pick up the selection of an
    // earlier row.
    s_.selection.Count = 0;
    if (!related.empty()) {
      s_.selection.DesignationText = related;
      if (!Trim(related).empty()) {
        // The related text is either a reference to a stored facility group or a plain
        // designation. For the plain one, group 0 makes the parser read the designation text set
        // above.
        const GroupRef ref = ReadGroupRef(related, 'F');
        if (ref.kind == GroupRefKind::Faulty)
          return Stop(" in the FI file requests Related facilities with a faulty facility group number");
        if (ref.kind == GroupRefKind::Group) {
          if (ParseFacGrp(s_, ui_, ref.group))
            return Stop(" in the FI file requests Related facilities with a faulty facility group ");
        } else if (ParseFacGrp(s_, ui_, 0)) {
          return Stop(" in the FI file has a faulty Related facilities request");
        }
      } else {
        s_.selection.Count = 0;
      }
    }
    const Model& m = s_.model;
    if (m.ClosedFlag[static_cast<size_t>(study)])
      return Stop(" in the FI file requests a Basis of Sales report on a closed facility - " +
                  MapKeyText(m.Facilities[static_cast<size_t>(study)].MapKey));
    // The related facilities are copied into the request, which then no longer depends on the
    // shared selection.
    for (int k = 1; k <= s_.selection.Count; ++k)
      request.related.push_back(s_.selection.FacilityList[static_cast<size_t>(k)]);
    t_.tables.ReptT12(run_, request);
    return true;
  }

  TacticsRun& t_;
  WriterRun& run_;
  Session& s_;
  Ui& ui_;
  Sheet& spFI_;
  size_t capacity_;
  std::vector<std::string> names_;  // the chain-name list, one slot per facility
  int c_ = 0;
  int R_ = 0;
  // Points into the caller's text or into trimmed_, so it is valid only while Row is running.
  std::string_view row_;
  std::string trimmed_;
  // Once set it stays set for the rest of the run, so many scenario rows cost a single grid
  // reload.
  bool refresh_ = false;
  std::optional<MonthOfYear> dateBefore_;  // the market date before the Y and M rows of a date step
};

}  // namespace

TacRunEnd RunTacticsRows(TacticsRun& t, Sheet& spFI) {
  // The check covers the whole editor before any row runs, so a fault it finds in a late row
  // cannot leave the model half changed.
  if (!TacCheckFI(t.run.s, t.run.ui, spFI)) {
    t.run.ui.MsgBox(std::string(kCorrectErrors));
    return TacRunEnd::CheckFailed;
  }
  return RunTacFIRows(t, spFI);
}

// Runs the rows without the check, so callers other than RunTacticsRows must have made it
// themselves.
TacRunEnd RunTacFIRows(TacticsRun& t, Sheet& spFI) {
  TacRun rows(t, spFI);
  const int R = spFI.RowCount();
  Session& s = t.run.s;
  auto refresh = [&] {
    if (!rows.refresh() || !t.run.grids) return;
    GridEventsOff off(s.run);
    const std::string_view order = s.run.FacColumnSorted ? "Srt" : "Reg";
    LoadFacGrid(s, t.run.grids->spfacil1, order);
    // The calculated columns are filled only while the market is current, since stale figures
    // would not belong to the facilities just loaded. Both calls get the same order, so the
    // figures land on the right rows.
    if (s.calc.MarketCalculated) TacRefreshFacGrid(s, t.run.grids->spfacil1, order);
  };
  // A row a step: a cancel stops the run between two rows, or within a row whose own work looks
  // at Cancel (the basis of sales, which then puts back what it changed), as a row that stops it
  // does, and the facility grid shows what the rows before it changed.
  ProgressSteps steps(t.run.ui, R);
  for (int c = 1; c <= R; ++c) {
    // Moves the editor to the row being run, so after a stop the current cell marks the row at
    // fault.
    spFI.SetCurrentCell(1, c);
    const std::string T = spFI.DisplayText(1, c);
    try {
      if (!rows.Row(c, R, T)) return TacRunEnd::Stopped;
      steps.Advance();
    } catch (const WorkCancelled&) {
      refresh();
      throw;
    }
  }
  refresh();
  return TacRunEnd::Completed;
}

void TacRunFI(FICommandContext& c) {
  ReportText* out = ReportOut(c.ed.writer);
  // Without a report to write to, the command ends before any row can change the model.
  if (!out) return;
  WriterRun run{c.s, c.ui, c.pool, *out, c.grids};
  TacticsTables tables;
  TacticsRun t{run, c.port, tables};
  // Only a completed run closes the report and announces that it is finished; the other ends have
  // already shown their own message.
  if (RunTacticsRows(t, c.ed.spFI) != TacRunEnd::Completed) return;
  CloseReportOut(c.ed.writer);
  if (c.processPendingEvents) c.processPendingEvents();
  c.ui.MsgBox(std::string(kFIComplete));
}

}  // namespace tavri
