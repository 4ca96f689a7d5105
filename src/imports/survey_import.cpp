#include "imports/survey_import.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/file_values.h"
#include "base/grouped_number.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/text_items.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/main_grids.h"
#include "grids/survey_commands.h"
#include "grids/survey_grid.h"
#include "imports/import_context.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {
namespace {

constexpr char kImpCorLabel[] = " FrmImpCor cmdImpCor - Error # ";
constexpr char kImpCorTitle[] = "Error in  FrmImpCor Sub cmdImpCor ";

// The next number of the file; a text that is no number is the type-mismatch error, as it is
// for free-format input, naming the file, the line, the item and what was found (a header line a
// spreadsheet saved above the pairs).
float NextNumber(TextItems& items, const std::string& path, const char* what) {
  const std::optional<std::string> item = items.Next();
  if (!item) {
    throw RuntimeError(kErrPastEnd, ErrorDescription(kErrPastEnd) + ": " + path + ", line " +
                                        std::to_string(items.Line()) + ": a sector id without its " + what);
  }
  if (item->empty()) return 0;
  const NumResult<float> v = ParseGrouped(*item, &ParseFloat32);
  if (v.ok()) return v.value;
  const int number = ErrorNumberFor(v.error);
  throw RuntimeError(number, ErrorDescription(number) + ": " + path + ", line " + std::to_string(items.Line()) + " (" +
                                 what + "): found \"" + *item + "\", expected a number");
}

std::unordered_set<int32_t> SectorKeys(const Model& m) {
  std::unordered_set<int32_t> keys;
  for (int i = 1; i <= m.Header.SectorCount && static_cast<size_t>(i) <= m.Sectors.size(); ++i)
    keys.insert(m.Sectors[static_cast<size_t>(i)].MapKey);
  return keys;
}

// The pairs of the file, up to an id below 0.01, the end of the file or a No to an invalid
// sector: each pair kept as the survey grid's two cells of its row would take it.
std::vector<CellEdit> ReadPairs(SurveySiteContext& c, const std::string& path) {
  // The trapped error names no file: what stands there in place of one is named with it.
  if (const std::string kind = NonFileKind(path); !kind.empty())
    throw RuntimeError(kErrPathAccess, ErrorDescription(kErrPathAccess) + ": " + path + " is " + kind + ", not a file");
  const std::string bytes = ReadTextFile(path);
  TextItems items(bytes);
  items.SetNumberMode(true);
  const std::unordered_set<int32_t> sectors = SectorKeys(c.s.model);
  // A line a step.
  const int64_t total = std::count(bytes.begin(), bytes.end(), '\n') + 1;
  ProgressSteps steps(c.ui, total);
  std::vector<CellEdit> pairs;
  int rows = 0;
  int lines = 0;
  while (!items.AtEnd()) {
    const float id = NextNumber(items, path, "sector id");
    const float customers = NextNumber(items, path, "customer count");
    steps.Advance(items.Line() - lines);
    lines = items.Line();
    if (!(id >= 0.01f)) break;
    const NumResult<int32_t> key = ParseMapKey(GeneralNumber(id));
    if (key.ok() && sectors.contains(key.value)) {
      if (rows >= kMaxSurveySectors) throw RuntimeError(kErrSubscript);
      ++rows;
      pairs.push_back(NumberEdit(kCorrSectorCol, rows, id));
      pairs.push_back(NumberEdit(kCorrCustomersCol, rows, customers));
    } else {
      const std::string text = " Line " + std::to_string(rows + 1) + " has invalid sector " + GeneralNumber(id) +
                               "  Do you wish to continue?";
      if (c.ui.MsgBox(text, MsgButtons::YesNo, " Error while importing customer survey data") == Answer::No) break;
    }
  }
  steps.Advance(total - lines);  // the lines after an end marker count as read
  return pairs;
}

// The pairs into the survey's rows through the writer: written as one block into a sheet laid out
// as the survey grid, then read from it as the grid's store reads its rows. A value its column
// refuses refuses the file, in the column's words, and leaves rec as it was.
std::optional<std::string> WritePairs(Session& s, const std::string& path, const std::vector<CellEdit>& pairs,
                                      SurveyRec& rec) {
  const int rows = pairs.empty() ? 0 : pairs.back().r;
  Sheet sheet;
  SetUpCorrGrid(sheet);
  sheet.SetRowCount(rows);
  // The sheet is no window's: what the grids on screen hold has not changed.
  const bool gridChanged = s.run.GridChanged;
  const std::optional<EditRefusal> no = ApplyColumnEdit(s, RecordGrid::Survey, sheet, pairs);
  s.run.GridChanged = gridChanged;
  if (no) return ImportFieldRefusal(path, "line " + std::to_string(no->r), no->entry, no->words);
  ReadCorrRows(sheet, rows, rec);
  rec.RowCount = static_cast<int16_t>(rows);
  return std::nullopt;
}

}  // namespace

void CmdFindFile(const Session& s, Ui& ui, ImpCorFields& f) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = "Text Files (*.txt)|*.txt| all files (*.*)|*.*";
  rq.filterIndex = 1;
  rq.title = "Choose the directory you want and click on save";
  rq.initialFolder = DefaultDataFolder(s);
  rq.overwritePrompt = false;
  const std::optional<std::string> path = ui.FileDialog(rq);
  if (path && !path->empty()) f.txtFile = *path;
}

bool CmdImpCor(SurveySiteContext& c, ImpCorFields& f) {
  f.refused = ImpCorBox::None;
  Session& s = c.s;
  Model& m = s.model;
  ModelHeader& h = m.Header;
  const int set = h.SurveyCount + 1;
  if (set > h.MaxSurveys || static_cast<size_t>(set) > m.Surveys.size()) {
    c.ui.MsgBox("Adding another customer survey set would exceed the maximum of " + std::to_string(h.MaxSurveys));
    return true;
  }
  // A new set starts empty: nothing of what its slot held before stays with it.
  SurveyRec rec;
  rec.ColumnCount = 3;
  if (const NumResult<float> volume = ParseFloat32(f.txtVol); volume.ok()) rec.ExcludedVolume = volume.value;

  const NumResult<int32_t> facility = ParseMapKey(f.txtID);
  bool found = false;
  if (IsNumber(f.txtID) && facility.ok()) {
    for (int i = 1; i <= h.FacilityCount && static_cast<size_t>(i) <= m.Facilities.size(); ++i)
      found = found || m.Facilities[static_cast<size_t>(i)].MapKey == facility.value;
  }
  if (!found) {
    c.ui.MsgBox("Invalid facility ID");
    f.refused = ImpCorBox::ID;
    return false;
  }
  rec.FacilityKey = facility.value;
  const std::string path = Trim(f.txtFile);
  if (path.empty()) {
    c.ui.MsgBox("You must have a file name");
    f.refused = ImpCorBox::File;
    return false;
  }
  try {
    std::optional<std::string> refused;
    // Stopped at its Cancel: no set is added, and the dialog stays as it is.
    if (!RunUntilCancelled(c.ui, [&] { refused = WritePairs(s, path, ReadPairs(c, path), rec); })) return false;
    if (refused) {
      c.ui.MsgBox(*refused + "  The survey has not been imported.");
      f.refused = ImpCorBox::File;
      return false;
    }
  } catch (const RuntimeError& e) {
    c.ui.MsgBox(ImportErrorText(kImpCorLabel, e.number(), e.source(), e.description()), MsgButtons::OK, kImpCorTitle);
    f.refused = ImpCorBox::File;
    return false;
  }

  m.Surveys[static_cast<size_t>(set)] = rec;
  h.SurveyCount = static_cast<int16_t>(set);
  c.ui.MsgBox(std::to_string(rec.RowCount) + " sectors were imported for facility " + f.txtID);
  if (set == 1) {
    EnableCorrReport(s, c.port, true);
    LoadCorr(s, c.grids.spcorr, c.port, c.ui);
  } else {
    const int chosen = c.window.SurveyTab().chosen;
    std::vector<std::string> items = c.window.ListItems(kSurveyList);
    const size_t at = std::min(items.size(), static_cast<size_t>(set - 1));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), MapKeyText(rec.FacilityKey));
    const std::vector<std::string_view> entries(items.begin(), items.end());
    c.port.SetListEntries(kSurveyList, entries);
    c.port.SetListIndex(kSurveyList, chosen);
  }
  return true;
}

}  // namespace tavri
