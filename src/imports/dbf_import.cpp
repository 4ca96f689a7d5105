#include "imports/dbf_import.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/file_values.h"
#include "base/kept_texts.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/text_items.h"
#include "base/ui.h"
#include "grids/add_grid_rows.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "imports/dbf_table.h"
#include "imports/import_context.h"
#include "imports/import_menus.h"
#include "model/redim_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {
namespace {

constexpr char kDbfFilter[] = " dBASE IV(*.dbf)|*.dbf| dBASE III(*.dbf)|*.dbf ";
constexpr char kTractNote[] = "Note that the census tract number is too long and will be truncated";

// Model-list rows never offered, by kind (the grid's computed and internal columns).
constexpr std::array<int, 10> kFacilityRowsHidden{4, 5, 6, 7, 8, 10, 11, 12, 15, 16};
constexpr std::array<int, 4> kSectorRowsHidden{5, 9, 12, 13};

std::string CellText(const Sheet& g, int c, int r) {
  const CellValue v = g.Value(c, r);
  switch (v.type) {
    case ValueType::Text: return std::string(v.text);
    case ValueType::Number: return GeneralNumber(v.number);
    case ValueType::Empty: break;
  }
  return {};
}

Sheet& TargetGrid(ImportContext& c, const DbImport& db) {
  return db.IsFacility() ? c.grids.spfacil1 : c.grids.spsector1;
}

std::optional<std::string> AskTable(ImportContext& c, const char* title) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = kDbfFilter;
  rq.filterIndex = 1;
  rq.title = title;
  rq.initialFolder = DefaultDataFolder(c.s);
  rq.mustExist = true;
  std::optional<std::string> path = c.ui.FileDialog(rq);
  if (!path || path->empty()) return std::nullopt;
  return path;
}

void ShowTrapped(ImportContext& c, const std::string& label, const RuntimeError& e) {
  c.ui.MsgBox(ImportErrorText(label, e.number(), e.source(), e.description()), MsgButtons::OK, "Error");
}

std::string TemplateFilter(const DbImport& db) {
  return db.IsFacility() ? "Facility Import Template (*.fit)|*.fit" : "Sector Import Template (*.sit)|*.sit";
}

// Pairs field row f with model row m, as a click or a template does. The model row that field f
// named before is freed; another field naming m keeps its pairing.
void Pair(DbImport& db, int f, int m) {
  const std::optional<double> before = db.spDbase.Number(kPairRowCol, f);
  if (before && *before >= 1 && *before <= kSheetMaxRows) {
    const int old = static_cast<int>(*before);
    db.spModel.ClearCell(kPairPartnerCol, old);
    db.spModel.ClearCell(kPairRowCol, old);
  }
  db.spModel.SetText(kPairPartnerCol, m, CellText(db.spDbase, kPairNameCol, f));
  db.spModel.SetText(kPairRowCol, m, std::to_string(f));
  db.spDbase.SetText(kPairPartnerCol, f, CellText(db.spModel, kPairNameCol, m));
  db.spDbase.SetText(kPairRowCol, f, std::to_string(m));
}

// Map keys compared in the grid's key form: two decimals, so "101" meets a row showing 101.00.
std::string KeyForm(std::string_view text) {
  if (const std::optional<double> v = ParseNumber(text)) return FormatPicture(*v, "0.00");
  return Trim(text);
}

std::string KeyForm(const Sheet& g, int row) {
  if (const std::optional<double> v = g.Number(kFacKeyCol, row)) return FormatPicture(*v, "0.00");
  return Trim(g.DisplayText(kFacKeyCol, row));
}

// What the Add says when the grid it wrote is refused by the grid's own store.
std::string KeptInGridText(bool facility) {
  return std::string("The dBase information has not been added to the model.  Its rows stay in the ") +
         (facility ? "facility" : "sector") + " grid: correct them there and they are added when the grid is stored.";
}

// What one record of the table does to the grid, worked out before anything is written: left
// out, or the edits of the rows it fills (a row it adds among them), which the block holds from
// `firstEdit` to `endEdit`.
struct RecordPlan {
  bool leftOut = false;
  bool nonNumericKey = false;  // left out, and said so
  bool cutTract = false;       // a tract cut to 11 digits by the tract rule
  int newRow = 0;              // the row the record adds, 0 for none
  size_t firstEdit = 0;
  size_t endEdit = 0;
};

// Where an edit of the block comes from: the record, the field (0 for the Add's own marks of a
// row) and the value as the table gives it; a text also as the grid takes it, for the note of the
// letters the model cannot hold.
struct EditOrigin {
  int record = 0;
  int field = 0;
  std::string value;
  std::optional<std::string> text;
};

// One Add. The whole table is worked out first: the rows it adds, the rows each key matches (rows
// the Add itself adds take part), every value as its column's rule reads it. That block is checked
// whole before the first question and the first cell, so a value refused anywhere refuses the Add
// with the grid and the model as they were; then the records are gone through as the user sees
// them (the maximum asked, the progress, Cancel), and the records taken go to the grid through the
// writer as one block before the grid is stored.
class Adder {
 public:
  Adder(ImportContext& c, DbImport& db, std::vector<int16_t> pairs, int keyField)
      : c_(c),
        db_(db),
        pairs_(std::move(pairs)),
        keyField_(keyField),
        facility_(db.IsFacility()),
        grid_(facility_ ? RecordGrid::Facility : RecordGrid::Sector),
        g_(TargetGrid(c, db)) {}

  ~Adder() { EndProgress(); }

  bool Run() {
    const int n = db_.ImportRecordCount;
    PlanRecords(n);
    if (const std::optional<EditRefusal> no = CheckRowsAddedEdit(c_.s, grid_, g_, Added(n), edits_)) {
      EndProgress();
      c_.ui.MsgBox(RefusalMessage(*no) + "  The dBase information has not been added to the model.");
      return false;
    }
    if (g_.RowCount() == 0 && n > Max()) {
      const std::string text = "The database has " + std::to_string(n) + (facility_ ? " facilities, " : " sectors, ") +
                               " but the maximum is " + std::to_string(Max()) + ".  This program will" +
                               " increase the maximum unless you press cancel.";
      if (c_.ui.MsgBox(text, MsgButtons::OKCancel) == Answer::Cancel) return false;
      asked_ = true;
    }
    for (int r = 1; r <= n; ++r) {
      if (CancelledAt(r, n) || !Pass(r)) return KeepWritten(r - 1);
    }
    if (!Write(n)) return false;
    Finish();
    return true;
  }

 private:
  int Max() const { return facility_ ? c_.s.model.Header.MaxFacilities : c_.s.model.Header.MaxSectors; }
  const RecordPlan& PlanOf(int r) const { return plans_[static_cast<size_t>(r - 1)]; }

  // The rows records 1..r add.
  int Added(int r) const {
    int added = 0;
    for (int k = 1; k <= r; ++k) added += PlanOf(k).newRow > 0 ? 1 : 0;
    return added;
  }

  // Every record's plan and edits. Into an empty grid every record adds a row and no key is
  // tested; into a grid with rows a key that is no number (said as the records are gone through)
  // or of no more than 0.009 leaves its record out, and a key matching rows fills them all.
  void PlanRecords(int n) {
    const int rowsBefore = g_.RowCount();
    std::unordered_map<std::string, std::vector<int>> rows;  // key form -> grid rows
    for (int row = 1; row <= rowsBefore; ++row) rows[KeyForm(g_, row)].push_back(row);
    int next = rowsBefore;
    for (int r = 1; r <= n; ++r) {
      RecordPlan p;
      p.firstEdit = edits_.size();
      const std::string key = Key(r);
      if (rowsBefore > 0 && !IsNumber(key)) {
        p.leftOut = p.nonNumericKey = true;
      } else if (rowsBefore > 0 && (!ParseFloat32(key).ok() || ParseFloat32(key).value <= 0.009f)) {
        p.leftOut = true;
      } else if (const auto it = rowsBefore > 0 ? rows.find(KeyForm(key)) : rows.end(); it != rows.end()) {
        for (const int row : it->second) Fill(p, row, r, true);
      } else {
        if (next >= std::numeric_limits<int16_t>::max()) throw RuntimeError(kErrOverflow);
        p.newRow = ++next;
        Fill(p, p.newRow, r, false);
        if (!facility_) Mark(p.newRow, r, kSecHiLiteCol, "0");
        if (rowsBefore > 0) rows[KeyForm(key)].push_back(p.newRow);
      }
      p.endEdit = edits_.size();
      plans_.push_back(p);
    }
  }

  // Record r's edits of grid row `row`: each paired field as its column's rule reads it (the key
  // left alone in a matched row; a later field paired with the same column wins, as written last).
  void Fill(RecordPlan& p, int row, int r, bool skipKey) {
    for (int f = 1; f < static_cast<int>(pairs_.size()); ++f) {
      const int col = pairs_[static_cast<size_t>(f)];
      if (col <= 0 || col > g_.ColCount() || (skipKey && f == keyField_)) continue;
      const std::string X = CellText(db_.spDB, f, r);
      const std::string value = FieldValue(col, X);
      if (!facility_ && col == kSecTractCol && CensusTractEntry(Trim(X)).cut) p.cutTract = true;
      EditOrigin origin{r, f, X, std::nullopt};
      const std::optional<CellFormat> format = ColumnCellFormat(c_.s, grid_, col);
      if (format && format->IsNumeric()) {
        edits_.push_back(CellEdit{col, row, value, std::nullopt});
      } else {
        // The text as the model keeps it; the note of the letters it lost is said for the records
        // the Add writes.
        const ColumnEntry e = CheckColumnEntry(c_.s, grid_, col, value);
        origin.text = e.text;
        KeptTexts scratch;
        CellEdit edit{col, row, scratch.Keep(RecordWord(r), FieldWord(f), e.text), std::nullopt};
        // A blank or invalid lifestyle code gets the scheme's default from the sector store, with
        // its message, as a typed one does.
        edit.storeJudges = !facility_ && col == kSecLifestyleCol;
        edits_.push_back(std::move(edit));
      }
      origins_.push_back(std::move(origin));
    }
    if (facility_) {
      Mark(row, r, kFacIndexCol, std::to_string(row));
      Mark(row, r, kFacHiLiteCol, "0");
    }
  }

  // The Add's own mark of a row it fills.
  void Mark(int row, int r, int col, std::string text) {
    edits_.push_back(CellEdit{col, row, text, std::nullopt});
    origins_.push_back(EditOrigin{r, 0, std::move(text), std::nullopt});
  }

  std::string Key(int r) const { return CellText(db_.spDB, keyField_, r); }
  std::string RecordWord(int r) const {
    std::string words = DbfRecordWords(r, db_.TableRecords);
    words[0] = 'R';
    return words;
  }
  std::string FieldWord(int f) const { return "field " + Trim(CellText(db_.spDB, f, 0)); }

  // The text a field's value stands for in column col: an empty number field is a 0, and a
  // census tract is first read by the tract rule, whose result the column's range then checks.
  std::string FieldValue(int col, std::string_view X) const {
    std::string v = Trim(X);
    const std::optional<CellFormat> format = ColumnCellFormat(c_.s, grid_, col);
    // A logical field ticks a check box: True ticked, False not, and one not set (?) blank.
    if (format && format->kind == CellKind::CheckBox && (v == "True" || v == "False")) return v == "True" ? "1" : "0";
    if (v.empty() && format && format->IsNumeric()) v = "0";
    if (!facility_ && col == kSecTractCol) return CensusTractEntry(v).text;
    return v;
  }

  // The writer's refusal as the file names it: the file, the record, the field, the value as the
  // table gives it and the column's words.
  std::string RefusalMessage(const EditRefusal& no) const {
    size_t k = 0;
    while (k < edits_.size() && !(edits_[k].c == no.c && edits_[k].r == no.r && edits_[k].text == no.entry)) ++k;
    if (k == edits_.size()) return no.words + ".";
    const EditOrigin& o = origins_[k];
    std::string field = o.field > 0 ? CellText(db_.spDB, o.field, 0) : ColumnHeadingOf(c_.s, grid_, no.c);
    if (field.empty()) field = "Col " + std::to_string(o.field);
    return ImportFieldRefusal(db_.FileName, DbfRecordWords(o.record, db_.TableRecords) + ", field " + field, o.value,
                              no.words);
  }

  // Record r as the user sees it go by: its key said when it is no number, the maximum asked
  // before the first row above it (false on Cancel), the tract note once, its texts' notes kept.
  bool Pass(int r) {
    const RecordPlan& p = PlanOf(r);
    if (p.nonNumericKey) {
      ignoredKeys_.Show(Notice("Database has a nonnumeric map key of " + Key(r) + " -- record ignored"));
      return true;
    }
    if (p.leftOut) return true;
    if (p.newRow > Max() && !asked_ && !MayGrow()) return false;
    if (p.cutTract && !tractNoted_) {
      c_.ui.MsgBox(kTractNote);
      tractNoted_ = true;
    }
    for (size_t k = p.firstEdit; k < p.endEdit; ++k) {
      const EditOrigin& o = origins_[k];
      if (o.text) kept_.Keep(RecordWord(r), FieldWord(o.field), *o.text);
    }
    return true;
  }

  // Records 1..r into the grid, as one block through the writer.
  bool Write(int r) {
    const size_t end = r >= 1 ? PlanOf(r).endEdit : 0;
    const std::vector<CellEdit> block(edits_.begin(), edits_.begin() + static_cast<std::ptrdiff_t>(end));
    if (const std::optional<EditRefusal> no = ApplyRowsAddedEdit(c_.s, grid_, g_, Added(r), block)) {
      EndProgress();
      c_.ui.MsgBox(RefusalMessage(*no) + "  The dBase information has not been added to the model.");
      return false;
    }
    return true;
  }

  void EndProgress() {
    if (progressEnded_) return;
    progressEnded_ = true;
    c_.ui.SetProgress(-1);
  }

  // Shows how far the records are before record r; true when the user cancelled there.
  bool CancelledAt(int r, int n) {
    const int percent = static_cast<int>(static_cast<int64_t>(r - 1) * 100 / n);
    if (percent != shownPercent_) {
      shownPercent_ = percent;
      c_.ui.SetProgress(percent);
    }
    return c_.ui.Cancelled();
  }

  // An Add stopped after record r: records 1..r go into the grid and are stored, so that the
  // note is true and the counts, the records and the grid agree; the window stays open.
  bool KeepWritten(int r) {
    if (r < 1 || !Write(r)) return false;
    EndProgress();
    c_.ui.SetBusy(false);
    TellKept();
    c_.ui.MsgBox("Please note that " + std::to_string(r) +
                 (facility_ ? " rows of dBase information have been used to update the facility grid"
                            : " rows of dBase information have been used to update the sector grid"));
    Store();
    EnableMenusAfterImport(c_.s, c_.port, true);
    return false;
  }

  // The growth rule for a grid that had rows: asked once. The maximum grows when the grid is
  // stored, to the rows it then holds, so a refused store leaves it as it was.
  bool MayGrow() {
    const std::string text =
        facility_ ? std::string(
                        "The new facilities in the data base would bring you above the current maximum number "
                        "of facilities.") +
                        "  This program will automatically increase the facility maximum unless you press cancel."
                  : std::string(
                        "The new sectors in the data base would bring you above the current maximum number "
                        "of sectors.") +
                        "  This program will automatically increase the sector maximum unless you press cancel.";
    if (c_.ui.MsgBox(text, MsgButtons::OKCancel) == Answer::Cancel) return false;
    asked_ = true;
    return true;
  }

  // The grid into the model. A refused store leaves the model as it was before the Add, its
  // counts and maxima too, and the rows in the grid to be corrected.
  void Store() {
    Session& s = c_.s;
    bool stored = false;
    if (facility_) {
      for (int col = 1; col <= g_.ColCount(); ++col) g_.SetColWidth(col, g_.MaxTextColWidth(col));
      stored = StoreFacGrid(s, g_, c_.grids.spSister, c_.tabs, c_.ui);
      c_.tabs.ShowTab(kTabFacilities);
    } else {
      stored = StoreSecGrid(s, g_, c_.tabs, c_.ui);
      c_.tabs.ShowTab(kTabSectors);
    }
    if (!stored) {
      // The rows stay in the grid, unstored: the next commit stores them first, whatever tab is
      // then in front (the store's own tab switch has just given the grid the focus).
      (facility_ ? s.grid.FacStorePending : s.grid.SecStorePending) = true;
      const std::string place = StoreRefusalPlace();
      c_.ui.MsgBox(place.empty() ? KeptInGridText(facility_) : place + "  " + KeptInGridText(facility_));
      return;
    }
    // The grid shows what the model now holds (a coordinate in single precision, a tract split
    // into its parts), as it will after the model is saved and opened again.
    if (facility_)
      LoadFacGrid(s, g_, s.run.FacColumnSorted ? "Srt" : "Reg");
    else
      LoadSecGrid(s, g_, s.run.SecColumnSorted ? "Srt" : "Reg");
  }

  // Where in the table the row the store refused came from, as the Add's refusals name it: the
  // record of the row's key, the field paired with the refused column and, for a zero the store
  // refuses, its words. Empty when no record of the table gave the row.
  std::string StoreRefusalPlace() const {
    const int row = g_.ActiveRow();
    const int col = g_.ActiveCol();
    if (row < 1 || row > g_.RowCount() || col < 1) return {};
    const std::string key = KeyForm(g_, row);
    for (int r = static_cast<int>(plans_.size()); r >= 1; --r) {
      if (PlanOf(r).leftOut || KeyForm(Key(r)) != key) continue;
      int field = 0;
      for (int f = 1; f < static_cast<int>(pairs_.size()); ++f)
        if (pairs_[static_cast<size_t>(f)] == col) field = f;
      const std::string record = DbfRecordWords(r, db_.TableRecords);
      const std::optional<std::string> words = StoreZeroRefusal(c_.s, grid_, col);
      // A column the table does not fill keeps the row's default, which no field of it names.
      if (field == 0) return db_.FileName + ", " + record + (words ? ": " + *words : std::string()) + ".";
      const std::string where = record + ", field " + Trim(CellText(db_.spDB, field, 0));
      if (words) return ImportFieldRefusal(db_.FileName, where, Trim(CellText(db_.spDB, field, r)), *words);
      return db_.FileName + ", " + where + ".";
    }
    return {};
  }

  // The texts that lost letters, said before the grid goes into the model.
  void TellKept() {
    if (kept_.empty()) return;
    c_.ui.MsgBox(kept_.Message());
    kept_ = {};
  }

  void Finish() {
    EndProgress();
    ignoredKeys_.Finish();
    TellKept();
    Store();
    if (!facility_) c_.port.ProcessPendingEvents();
    c_.s.run.GridEventsOn = true;
    EnableMenusAfterImport(c_.s, c_.port, true);
  }

  ImportContext& c_;
  DbImport& db_;
  std::vector<int16_t> pairs_;  // by field row, from 1
  int keyField_;
  bool facility_;
  RecordGrid grid_;
  Sheet& g_;
  std::vector<RecordPlan> plans_;    // by record, from 0
  std::vector<CellEdit> edits_;      // the whole table's block, in record order
  std::vector<EditOrigin> origins_;  // one an edit
  bool asked_ = false;
  int shownPercent_ = -1;
  bool progressEnded_ = false;
  bool tractNoted_ = false;
  KeptTexts kept_;
  // A table of thousands of bad keys would otherwise be a box a record.
  RowBoxes ignoredKeys_{c_.ui};
};

bool OpenTable(ImportContext& c, DbImport& db, const char* title, std::string_view kind, int16_t limit) {
  const std::optional<std::string> path = AskTable(c, title);
  if (!path) return false;
  db.ImportColumnLimit = limit;
  db.ImportKind = std::string(kind);
  c.s.run.GridEventsOn = false;
  if (!ReadDB(c, db, *path)) {
    c.s.run.GridEventsOn = true;
    return false;
  }
  return true;
}

}  // namespace

void EmptyFacilityImportArrays(Session& s) {
  Model& m = s.model;
  ModelHeader& h = m.Header;
  if (h.MaxCurveOverrides > 0) m.CurveOverrides = Vec1<OverrideRec>(static_cast<size_t>(h.MaxCurveOverrides));
  if (h.MaxRadiusOverrides > 0) m.RadiusOverrides = Vec1<OverrideRec>(static_cast<size_t>(h.MaxRadiusOverrides));
  if (h.MaxImageOverrides > 0) m.ImageOverrides = Vec1<OverrideRec>(static_cast<size_t>(h.MaxImageOverrides));
  if (h.SurveyCount > h.MaxSurveys) h.MaxSurveys = h.SurveyCount;
  if (h.MaxSurveys > 0) m.Surveys = Vec1<SurveyRec>(static_cast<size_t>(h.MaxSurveys));
  if (h.MaxSisterPairs > 0) {
    m.SisterPairs = Vec1<SisterPair>(static_cast<size_t>(h.MaxSisterPairs));
    m.SisterBarriers = Vec1<BarrierRec>(static_cast<size_t>(h.MaxSisterPairs));
  }
}

bool MnuFImpFacDB3(ImportContext& c, DbImport& db) {
  Session& s = c.s;
  if (!ImportCommitLastEdit(c)) return false;
  BusyCursor busy(c.ui);
  try {
    if (!s.run.ModelLoaded) {
      bool rdErr = false;
      RedimFacil(s, rdErr, c.ui);
      if (rdErr) return false;
      EmptyFacilityImportArrays(s);
    }
  } catch (const RuntimeError& e) {
    ShowTrapped(c, " Import facilities from dBase - Error # ", e);
    return false;
  }
  if (!OpenTable(c, db, "Open Facility Table", kFacilityImport, static_cast<int16_t>(c.grids.spfacil1.ColCount())))
    return false;
  // The lifestyle weights stay as they are: new rows get 100 from the row defaults when added.
  const ModelHeader& h = s.model.Header;
  for (int f = 1; f <= h.FacilityCount && static_cast<size_t>(f) <= s.model.Facilities.size(); ++f) {
    const FacilityRec& rec = s.model.Facilities[static_cast<size_t>(f)];
    s.model.FacilitySize[static_cast<size_t>(f)] = static_cast<float>(h.SizeBasis == 1 ? rec.SalesArea : rec.TotalArea);
  }
  EnableSurveyMenu(s, c.port);
  return true;
}

bool MnuFImpSecDB3(ImportContext& c, DbImport& db) {
  Session& s = c.s;
  if (!ImportCommitLastEdit(c)) return false;
  BusyCursor busy(c.ui);
  try {
    if (!s.run.ModelLoaded) {
      bool rdErr = false;
      RedimSector(s, rdErr, c.ui);
      if (rdErr) return false;
    }
  } catch (const RuntimeError& e) {
    ShowTrapped(c, " Import sectors from dBase - Error # ", e);
    return false;
  }
  if (!OpenTable(c, db, "Open Sector Table", kSectorImport, static_cast<int16_t>(c.grids.spsector1.ColCount() + 2)))
    return false;
  EnableSurveyMenu(s, c.port);
  return true;
}

// Opening a table changes nothing that was worked out: what the Add writes clears what its
// columns and its rows feed, through the writer.
bool MnuFImpTADB3(ImportContext& c, DbImport& db) { return MnuFImpSecDB3(c, db); }

bool ReadDB(ImportContext& c, DbImport& db, const std::string& path) {
  Session& s = c.s;
  DbfTable table;
  try {
    table = DbfReader::ReadFile(path);
  } catch (const DbfError& e) {
    c.ui.SetBusy(false);
    // A folder or a pipe chosen as the table is there, it is only no file: said as the model says it.
    const std::string kind = NonFileKind(path);
    c.ui.MsgBox("The dBase table " + path + " cannot be read.\r" +
                    (kind.empty() ? std::string(e.what()) : "It is " + kind + ", not a file."),
                MsgButtons::OK, "Error");
    return false;
  }
  s.run.DBaseFolder = FolderOf(path);
  db.FileName = FileNameOf(path);
  FillImportLists(s, TargetGrid(c, db), db, table);
  return true;
}

void FillImportLists(const Session& s, const Sheet& target, DbImport& db, const DbfTable& table) {
  (void)s;
  const int fields = static_cast<int>(table.fields.size());
  db.ImportFieldCount = static_cast<int16_t>(fields);
  db.ImportRecordCount = static_cast<int16_t>(table.records);
  db.FieldRefusals = table.unreadable;
  db.FieldRefusals.resize(static_cast<size_t>(fields));
  db.TableRecords = table.tableRecords;
  db.connectOn = false;

  // The lists are shown, never typed in.
  for (Sheet* g : {&db.spDbase, &db.spModel, &db.spDB}) {
    g->ClearAll();
    g->SetFormat(Block::All(), CellFormat::Static());
  }
  Sheet& list = db.spDbase;
  list.SetColCount(kPairRowCol);
  list.SetRowCount(fields);
  list.SetText(kPairNameCol, 0, "dBase head");
  list.SetText(kPairPartnerCol, 0, "Model head");
  list.SetColHidden(kPairRowCol, true);

  Sheet& rec = db.spDB;
  rec.SetColCount(fields);
  rec.SetRowCount(table.records);
  for (int j = 1; j <= fields; ++j) {
    const std::string& name = table.fields[static_cast<size_t>(j - 1)];
    rec.SetText(j, 0, name);
    list.SetText(kPairNameCol, j, name);
  }
  for (int r = 1; r <= table.records; ++r)
    for (int j = 1; j <= fields; ++j) rec.SetText(j, r, table.Value(r, j));

  Sheet& model = db.spModel;
  const int rows = db.IsFacility() ? db.ImportColumnLimit : target.ColCount();
  model.SetColCount(kPairRowCol);
  model.SetRowCount(rows);
  model.SetText(kPairNameCol, 0, "Model head");
  model.SetText(kPairPartnerCol, 0, "dBase head");
  model.SetColHidden(kPairRowCol, true);
  for (int m = 1; m <= rows; ++m) {
    const std::string heading = CellText(target, m, 0);
    model.SetText(kPairNameCol, m, heading);
    model.SetRowHidden(m, Trim(heading).empty());
  }
  if (db.IsFacility()) {
    for (int m : kFacilityRowsHidden) model.SetRowHidden(m, true);
  } else {
    for (int m : kSectorRowsHidden) model.SetRowHidden(m, true);
  }
}

void SpDbaseClick(DbImport& db, int col, int row) {
  (void)col;
  if (row < 1 || row > db.spDbase.RowCount()) return;
  db.DBcol = static_cast<int16_t>(row);
  db.DBtext = CellText(db.spDbase, kPairNameCol, row);
  db.connectOn = true;
}

void SpModelClick(DbImport& db, int col, int row) {
  (void)col;
  if (!db.connectOn || row < 1 || row > db.spModel.RowCount()) return;
  Pair(db, db.DBcol, row);
  db.connectOn = false;
}

void FrmDBActivate(DbImport& db) { db.lblModel = "model - " + db.ImportKind; }

void CmdExit(ImportContext& c, DbImport& db) {
  (void)db;
  c.s.run.GridEventsOn = true;
}

std::string TemplateText(const DbImport& db) {
  std::string out;
  for (int f = 1; f <= db.ImportFieldCount; ++f) {
    const std::optional<double> m = db.spDbase.Number(kPairRowCol, f);
    out += (m ? std::to_string(static_cast<long long>(RoundHalfEven(*m))) : std::string("0")) + "\r\n";
  }
  return out;
}

void ApplyTemplate(DbImport& db, std::string_view bytes, const std::string& name) {
  const std::string where = " of the template " + name;
  auto refuse = [&](int number, const std::string& what) {
    throw RuntimeError(number, ErrorDescription(number) + ": " + what);
  };
  TextItems items(TextFileText(bytes, name));
  const int columns = db.spModel.RowCount();
  for (int f = 1; f <= db.ImportFieldCount; ++f) {
    const std::optional<std::string> item = items.Next();
    if (!item) refuse(kErrPastEnd, "the template " + name + " ends before field " + std::to_string(f));
    const std::string line = "line " + std::to_string(items.Line()) + where;
    int16_t m = 0;
    if (!Trim(*item).empty()) {
      try {
        m = ValueOrThrow(ParseWhole16(*item));
      } catch (const RuntimeError& e) {
        refuse(e.number(), line);
      }
    }
    // A column the grid does not have would pair the field with nothing Add could write.
    if (m < 0 || m > columns)
      refuse(kErrSubscript, line + " names column " + std::to_string(m) + "; the grid has " + std::to_string(columns));
    if (m > 0) Pair(db, f, m);
  }
}

void CmdSaveT(ImportContext& c, DbImport& db) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = TemplateFilter(db);
  rq.filterIndex = 1;
  rq.fileName = db.IsFacility() ? "Template1.fit" : "Template1.sit";
  rq.title = "Choose the directory you want and click on save";
  rq.initialFolder = DefaultDataFolder(c.s);
  // A name typed without ".fit" (".sit") gets it, so that Load Template lists the file.
  const std::optional<std::string> path = AskSaveName(c.ui, rq);
  if (!path || path->empty()) return;
  try {
    const std::string text = TemplateText(db);
    SaveFileAtomic(*path, [&](ByteSink& sink) { sink.Write(text.data(), text.size()); });
  } catch (const RuntimeError& e) {
    ShowTrapped(c, " Error in sub cmdSaveT in frmDB - Error # ", e);
  }
}

void CmdLoadT(ImportContext& c, DbImport& db) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = TemplateFilter(db);
  rq.filterIndex = 1;
  rq.title = db.IsFacility() ? "Choose the Facility Import Template" : "Choose the Sector Import Template";
  rq.initialFolder = DefaultDataFolder(c.s);
  rq.mustExist = true;
  const std::optional<std::string> path = c.ui.FileDialog(rq);
  if (!path || path->empty()) return;
  try {
    ApplyTemplate(db, ReadTextFile(*path), *path);
  } catch (const RuntimeError& e) {
    ShowTrapped(c, " Error in sub cmdLoadT in frmDB - Error # ", e);
  }
}

bool CmdUpdate(ImportContext& c, DbImport& db) {
  const int fields = db.ImportFieldCount;
  std::vector<int16_t> pairs(static_cast<size_t>(fields) + 1, 0);
  int keyField = 0;
  for (int f = 1; f <= fields; ++f) {
    const std::string t = Trim(CellText(db.spDbase, kPairRowCol, f));
    if (t.empty()) continue;
    const std::optional<double> v = ParseNumber(t);
    if (!v) {
      c.ui.MsgBox("Column " + std::to_string(f) + " in the dBase grid has invalid information. ");
      return false;
    }
    const double m = RoundHalfEven(*v);
    if (m > db.ImportColumnLimit || m < 0) {
      c.ui.MsgBox("Row " + std::to_string(f) + " in the dBase grid has invalid information. ");
      return false;
    }
    pairs[static_cast<size_t>(f)] = static_cast<int16_t>(m);
    if (m == 1) keyField = f;
  }
  if (keyField == 0) {
    c.ui.MsgBox("The database does not have the required map key field");
    return false;
  }
  for (int f = 1; f <= fields; ++f) {
    const size_t k = static_cast<size_t>(f - 1);
    if (pairs[static_cast<size_t>(f)] <= 0 || k >= db.FieldRefusals.size() || db.FieldRefusals[k].empty()) continue;
    c.ui.MsgBox(db.FileName + ", field " + Trim(CellText(db.spDbase, kPairNameCol, f)) + ": " + db.FieldRefusals[k] +
                    ".  The dBase information has not been added to the model.",
                MsgButtons::OK, "Error");
    return false;
  }
  BusyCursor busy(c.ui);
  try {
    return Adder(c, db, std::move(pairs), keyField).Run();
  } catch (const RuntimeError& e) {
    ShowTrapped(c, db.IsFacility() ? " Add facilities from dBase - Error # " : " Add sectors from dBase - Error # ", e);
    return false;
  }
}

void RedimSectorDB(ImportContext& c, int16_t inc) {
  const int max = c.s.model.Header.MaxSectors + inc;
  if (max > std::numeric_limits<int16_t>::max()) throw RuntimeError(kErrOverflow);
  ResizeSectorArrays(c.s, static_cast<int16_t>(max));
  c.port.SetText(kMainWindow, "txtMaxSec", std::to_string(max));
}

void RedimFacilDB(ImportContext& c, int16_t inc) {
  Session& s = c.s;
  const int max = s.model.Header.MaxFacilities + inc;
  if (max > std::numeric_limits<int16_t>::max()) throw RuntimeError(kErrOverflow);
  ResizeFacilityArrays(s, static_cast<int16_t>(max));
  // What was worked out for the old facility list goes with it.
  CalcState& calc = s.calc;
  s.model.FacilityScratch.fill(0);
  for (Matrix1<float>* x : {&calc.DistanceMatrix, &calc.PullMatrix, &calc.SalesMatrix, &calc.ShareMatrix}) x->fill(0);
  calc.DistancesCalculated = calc.MarketCalculated = false;
  c.port.SetText(kMainWindow, "txtMaxFac", std::to_string(max));
}

}  // namespace tavri
