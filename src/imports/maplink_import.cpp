#include "imports/maplink_import.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/file_values.h"
#include "base/kept_texts.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/add_grid_rows.h"
#include "grids/barrier_grid.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "grids/survey_commands.h"
#include "grids/survey_grid.h"
#include "imports/dbf_import.h"
#include "imports/import_context.h"
#include "imports/import_menus.h"
#include "imports/maplink_read.h"
#include "model/field_bounds.h"
#include "model/repair_header.h"
#include "model/row_arrays.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {
namespace {

void ShowError(ImportContext& c, const char* label, const RuntimeError& e, const std::string& title = "Error") {
  c.ui.MsgBox(ImportErrorText(label, e.number(), e.source(), e.description()), MsgButtons::OK, title);
}

// The first value of the facilities read that its column refuses, as the file's line and the
// column's words: "fac.txt, line 3: \"150\": draw is out of range (1 to 99)". Each single is
// judged as the decimal it was read from, as the number typed is (a PCE of 9999.99, whose single
// lies just above the bound, is taken as typed).
// The values are the staging model's, the words and the mode the session's.
std::optional<std::string> FacilityLinesRefusal(const Session& s, const Model& m, const std::vector<bool>& full,
                                                int count, std::string_view file, ProgressSteps& steps) {
  const int sizeCol = m.Header.SizeBasis == 1 ? kFacSalesAreaCol : kFacTotalAreaCol;
  for (int i = 1; i <= count; ++i) {
    const auto f = static_cast<size_t>(i);
    const FacilityRec& rec = m.Facilities[f];
    std::vector<std::pair<int, double>> fields{{kFacLongitudeCol, SingleAsDecimal(rec.X)},
                                               {kFacLatitudeCol, SingleAsDecimal(rec.Y)}};
    // A line of four fields leaves the rest at their initial values.
    if (f < full.size() && full[f]) {
      const int32_t area = sizeCol == kFacSalesAreaCol ? rec.SalesArea : rec.TotalArea;
      fields.insert(fields.end(), {{sizeCol, static_cast<float>(area)},
                                   {kFacObsVolCol, SingleAsDecimal(rec.ObservedVolume)},
                                   {kFacDrawCol, SingleAsDecimal(rec.DrawPct)},
                                   {kFacCurveCol, SingleAsDecimal(rec.Curve)},
                                   {kFacRadiusCol, SingleAsDecimal(rec.Radius)}});
    }
    if (std::optional<std::string> no =
            FirstFieldRefusal(s, RecordGrid::Facility, fields, file, "line " + std::to_string(i)))
      return no;
    steps.Advance();
  }
  return std::nullopt;
}

// The same for the sectors read: coordinates, PCE, float and radius of every line.
std::optional<std::string> SectorLinesRefusal(const Session& s, const Model& m, int count, std::string_view file,
                                              ProgressSteps& steps) {
  for (int i = 1; i <= count; ++i) {
    const SectorRec& rec = m.Sectors[static_cast<size_t>(i)];
    const std::vector<std::pair<int, double>> fields{{kSecLongitudeCol, SingleAsDecimal(rec.X)},
                                                     {kSecLatitudeCol, SingleAsDecimal(rec.Y)},
                                                     {kSecPceCol, SingleAsDecimal(rec.Pce)},
                                                     {kSecFloatCol, SingleAsDecimal(rec.FloatPct)},
                                                     {kSecRadiusCol, SingleAsDecimal(rec.Radius)}};
    if (std::optional<std::string> no =
            FirstFieldRefusal(s, RecordGrid::Sector, fields, file, "line " + std::to_string(i)))
      return no;
    steps.Advance();
  }
  return std::nullopt;
}

// The first barrier key read that the barrier grid's key column refuses (an id of 250000, or -5),
// named by its line as the facility and sector lines are.
std::optional<std::string> BarrierKeysRefusal(const Session& s, const Vec1<BarrierRec>& barriers,
                                              const std::vector<int>& lines, int count, std::string_view file) {
  for (int i = 1; i <= count; ++i) {
    const auto b = static_cast<size_t>(i);
    const double key = static_cast<double>(barriers[b].BarrierKey) / 100.0;
    if (std::optional<std::string> no =
            FirstFieldRefusal(s, RecordGrid::Barrier, {{kBarKeyCol, key}}, file, "line " + std::to_string(lines[b])))
      return no;
  }
  return std::nullopt;
}

// The lines read checked as their values would be typed, a line a step, before the model takes
// any: false after the refusal's box, or when the user cancelled (the model then as it was).
bool CheckedLines(ImportContext& c, const std::function<std::optional<std::string>(ProgressSteps&)>& check, int count,
                  const char* notImported) {
  std::optional<std::string> refusal;
  if (!RunUntilCancelled(c.ui, [&] {
        ProgressSteps steps(c.ui, count);
        refusal = check(steps);
      }))
    return false;
  if (!refusal) return true;
  c.ui.MsgBox(*refusal + notImported);
  return false;
}

// The open-file dialog of the imports; nothing on Cancel.
std::optional<std::string> AskImportFile(ImportContext& c, const char* filter) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = filter;
  rq.filterIndex = 1;
  rq.initialFolder = DefaultDataFolder(c.s);
  std::optional<std::string> path = c.ui.FileDialog(rq);
  if (path && path->empty()) path.reset();
  return path;
}

void ClearStaleness(Session& s) {
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = false;
}

// A staging session holding what RedimFacil and RedimSector read: the model's header, the system
// file's maxima and the lifestyle dimensions and default code.
std::unique_ptr<Session> Staging(const Session& s) {
  auto st = std::make_unique<Session>();
  st->model.Header = s.model.Header;
  st->sys.SysHeader = s.sys.SysHeader;
  LifestyleState& ls = st->model.Lifestyle;
  ls.LifestyleDims = s.model.Lifestyle.LifestyleDims;
  ls.DefaultSegmentCode = s.model.Lifestyle.DefaultSegmentCode;
  ls.DefaultSegmentIndex = s.model.Lifestyle.DefaultSegmentIndex;
  return st;
}

void ShowMaximum(ImportContext& c, const char* field, int16_t before, int16_t after) {
  if (before != after) c.port.SetText(kMainWindow, field, std::to_string(after));
}

void TakeFacilities(ImportContext& c, Session& st, int count) {
  Session& s = c.s;
  Model& m = s.model;
  Model& from = st.model;
  TakeFacilityArrays(s, st);
  ShowMaximum(c, "txtMaxFac", m.Header.MaxFacilities, from.Header.MaxFacilities);
  m.Header.MaxFacilities = from.Header.MaxFacilities;
  m.Header.FacilityCount = static_cast<int16_t>(count);
  s.grid.FacRowsChanged = false;
  s.run.FacColumnSorted = false;
}

void TakeSectors(ImportContext& c, Session& st, int count) {
  Session& s = c.s;
  Model& m = s.model;
  Model& from = st.model;
  TakeSectorArrays(s, st);
  ShowMaximum(c, "txtMaxSec", m.Header.MaxSectors, from.Header.MaxSectors);
  m.Header.MaxSectors = from.Header.MaxSectors;
  m.Header.SectorCount = static_cast<int16_t>(count);
  s.grid.SecRowsChanged = false;
}

// The records that name facilities by key (overrides, surveys, sister pairs and their barriers)
// cannot outlive a new facility list: emptied, counted 0 and shown so.
void EmptyFacilityReferences(ImportContext& c) {
  Session& s = c.s;
  ModelHeader& h = s.model.Header;
  EmptyFacilityImportArrays(s);
  h.CurveOverrideCount = h.ImageOverrideCount = h.RadiusOverrideCount = 0;
  h.SurveyCount = 0;
  h.SisterPairCount = 0;
  MainGrids& g = c.grids;
  LoadOverGrid(s.model, g.spCurOvr, g.spImgOvr, g.spRadOvr, c.ui);
  LoadCorr(s, g.spcorr, c.port, c.ui);
  LoadSisGrid(s.model, g.spSister, c.ui);
  ShowCorrReportForModel(s, c.port);
}

// Where a line of the report stands, as a refusal names it.
std::string TradeAreaPlace(const TradeAreaFigures& f) {
  return "line " + std::to_string(f.line) + " (page " + std::to_string(f.page) + ")";
}

// The report's figures into the sectors through the writer, as one block checked whole first: a
// figure its column refuses refuses the report, naming its line, and nothing is written. The
// report gives the tract alone, which goes into the sector's own field beside its state and county
// as the tract column splits them; a tract beyond its four digits and two decimals (in hundredths,
// as the column keeps it) is refused with the rest, before anything is written.
std::optional<std::string> WriteTradeArea(Session& s, const std::vector<TradeAreaFigures>& figures,
                                          std::string_view file) {
  std::vector<FieldEdit> edits;
  for (const TradeAreaFigures& f : figures) {
    for (const auto& [col, value] : f.fields) edits.push_back({static_cast<size_t>(f.sector), col, value});
    if (f.tract && !kCensusTractPartBounds.Holds(RoundHalfEven(static_cast<double>(*f.tract) * 100.0) / 100.0)) {
      return ImportFieldRefusal(file, TradeAreaPlace(f), GeneralNumber(*f.tract),
                                ColumnHeadingOf(s, RecordGrid::Sector, kSecTractCol) + " is out of range (" +
                                    GeneralNumber(kCensusTractPartBounds.min) + " to " +
                                    FormatPicture(kCensusTractPartBounds.max, "#,##0.00") + ")");
    }
  }
  if (const std::optional<FieldRefusal> no = ApplyFieldEdit(s, RecordGrid::Sector, edits)) {
    const auto named = std::find_if(figures.begin(), figures.end(), [&](const TradeAreaFigures& f) {
      return static_cast<size_t>(f.sector) == no->edit.index &&
             std::find(f.fields.begin(), f.fields.end(), std::pair{no->edit.c, no->edit.value}) != f.fields.end();
    });
    const std::string where =
        named == figures.end() ? std::string("sector ") + std::to_string(no->edit.index) : TradeAreaPlace(*named);
    return ImportFieldRefusal(file, where, no->value, no->words);
  }
  for (const TradeAreaFigures& f : figures) {
    if (f.tract) s.model.Sectors[static_cast<size_t>(f.sector)].CensusTract = *f.tract;
  }
  return std::nullopt;
}

}  // namespace

void MnuFImpFacMapLink(ImportContext& c) {
  Session& s = c.s;
  if (!ImportCommitLastEdit(c)) return;
  BusyCursor busy(c.ui);
  std::unique_ptr<Session> st;
  try {
    st = Staging(s);
    bool rdErr = false;
    RedimFacil(*st, rdErr, c.ui);
    if (rdErr) return;
  } catch (const RuntimeError& e) {
    ShowError(c, " Sub ReadFacML  - Error # ", e);
    return;
  }
  const std::optional<std::string> path = AskImportFile(c, kMapLinkFilter);
  if (!path) return;
  GridEventsOff off(s.run);
  int count = 0;
  KeptTexts kept;
  std::vector<bool> full;
  try {
    count = ReadFacML(ReadTextFile(*path), *path, st->model, &full, &kept);
  } catch (const RuntimeError& e) {
    ShowError(c, " Sub ReadFacML  - Error # ", e);
    return;
  }
  if (!CheckedLines(
          c, [&](ProgressSteps& steps) { return FacilityLinesRefusal(s, st->model, full, count, *path, steps); }, count,
          "  The facilities were not imported."))
    return;
  TakeFacilities(c, *st, count);
  EnableMenusAfterImport(s, c.port, true);
  ClearStaleness(s);
  Model& m = s.model;
  for (int f = 1; f <= count; ++f) {
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(f)];
    m.FacilitySize[static_cast<size_t>(f)] =
        static_cast<float>(m.Header.SizeBasis == 1 ? rec.SalesArea : rec.TotalArea);
  }
  LoadFacGrid(s, c.grids.spfacil1, "Reg");
  EmptyFacilityReferences(c);
  if (!kept.empty()) c.ui.MsgBox(kept.Message());
}

void MnuFImpSecMapLink(ImportContext& c) {
  Session& s = c.s;
  if (!ImportCommitLastEdit(c)) return;
  BusyCursor busy(c.ui);
  std::unique_ptr<Session> st;
  try {
    st = Staging(s);
    bool rdErr = false;
    RedimSector(*st, rdErr, c.ui);
    if (rdErr) return;
  } catch (const RuntimeError& e) {
    ShowError(c, " Sub ReadSecML part 1 - Error # ", e);
    return;
  }
  const std::optional<std::string> path = AskImportFile(c, kMapLinkFilter);
  if (!path) return;
  int count = 0;
  {
    GridEventsOff off(s.run);
    try {
      count = ReadSecML(ReadTextFile(*path), *path, st->model, c.ui);
    } catch (const RuntimeError& e) {
      ShowError(c, " Sub ReadSecML part 1 - Error # ", e);
      return;
    } catch (const SectorFileError& e) {
      ShowError(c, e.part == 1 ? " Sub ReadSecML part 1 - Error # " : " Sub ReadSecML part 2 - Error # ", e.error);
      return;
    }
    if (count < 0) return;
    if (!CheckedLines(
            c, [&](ProgressSteps& steps) { return SectorLinesRefusal(s, st->model, count, *path, steps); }, count,
            "  The sectors were not imported."))
      return;
    TakeSectors(c, *st, count);
    EnableSurveyMenu(s, c.port);
    LoadSecGrid(s, c.grids.spsector1, "Reg");
    s.run.SecColumnSorted = false;
  }
  EnableMenusAfterImport(s, c.port, false);
  ModelHeader& h = s.model.Header;
  RepairPopulationDates(h, c.ui);
  SetPopMonths(h, s.run);
  if (c.setBalanceMode) c.setBalanceMode();
  ClearStaleness(s);
  SetPopHeaders(s, c.grids.spsector1);
}

// The sector columns a trade-area file fills, besides the census tract.
constexpr int kTradeAreaCols[] = {kSecCensusPopCol, kSecHouseholdSizeCol, kSecIncomeCol,   kSecWhiteCol,
                                  kSecBlackCol,     kSecAsianCol,         kSecHispanicCol, kSecUnder18Col,
                                  kSecOver65Col,    kSecCollegeCol,       kSecMilitaryCol};

void LoadTA2SecGrid(const Session& s, Sheet& g, Ui& ui) {
  const Model& m = s.model;
  const int count = s.model.Header.SectorCount;
  if (count < 1) return;
  try {
    const int rows = std::min(g.RowCount(), count);
    for (int r = 1; r <= rows; ++r) {
      // The grid keeps each row's sector in its hidden index column through every sort.
      const CellValue index = g.Value(kSecIndexCol, r);
      int sec = r;
      if (index.type == ValueType::Number && index.number >= 1 && index.number <= count)
        sec = static_cast<int>(index.number);
      const SectorRec& rec = m.Sectors[static_cast<size_t>(sec)];
      const SectorDemo& d = m.SectorDemos[static_cast<size_t>(sec)];
      const int64_t tract = CensusTractCount(rec.State, rec.County, rec.CensusTract);
      g.SetNumber(kSecTractCol, r, static_cast<double>(tract) / 10000.0);
      for (int c : kTradeAreaCols) {
        const SecColumn& col = SecColumnAt(c);
        col.field.write(g, c, r, col.scale, rec, d);
      }
    }
    for (int c : {kSecTractCol, kSecCensusPopCol}) g.FitColWidth(c);
    for (int c = kSecHouseholdSizeCol; c <= kSecMilitaryCol; ++c) g.FitColWidth(c);
  } catch (const RuntimeError& e) {
    ui.MsgBox(
        ImportErrorText(" Load trade area data to sector grid  - Error # ", e.number(), e.source(), e.description()),
        MsgButtons::OK, " Error in Sub LoadTA2SecGrid ");
  }
}

void MnuFImpTAMaplink(ImportContext& c) {
  Session& s = c.s;
  if (!ImportCommitLastEdit(c)) return;
  BusyCursor busy(c.ui);
  Model& m = s.model;
  if (m.Header.SectorCount < 1) {
    c.ui.MsgBox("Trade Area Information cannot be input until after the sector information.  ");
    return;
  }
  const std::optional<std::string> path = AskImportFile(c, kMapLinkFilter);
  if (!path) return;
  GridEventsOff off(s.run);
  std::optional<std::vector<TradeAreaFigures>> figures;
  try {
    const bool finished = RunUntilCancelled(c.ui, [&] {
      ProgressSteps steps(c.ui, m.Header.SectorCount);
      figures = ReadTAML(ReadFileBytes(*path), m.Sectors, m.Header.SectorCount, c.ui, &steps);
    });
    // Stopped at its Cancel: the sectors are as they were.
    if (!finished || !figures) return;
  } catch (const RuntimeError& e) {
    ShowError(c, " mnuFImpTAmaplink - Error # ", e);
    return;
  }
  if (const std::optional<std::string> no = WriteTradeArea(s, *figures, *path)) {
    c.ui.MsgBox(*no + "  The trade area data has not been imported.");
    return;
  }
  LoadTA2SecGrid(s, c.grids.spsector1, c.ui);
  EnableMenusAfterImport(s, c.port, false);
  s.calc.PullCalculated = s.calc.DistancesCalculated = false;
}

void MnuFImpBarmapInfo(ImportContext& c) {
  Session& s = c.s;
  if (!ImportCommitLastEdit(c)) return;
  BusyCursor busy(c.ui);
  ModelHeader& h = s.model.Header;
  int16_t max = h.MaxBarriers;
  if (max <= 0) max = s.sys.SysHeader.MaxBarriers;
  if (max <= 0) {
    c.ui.MsgBox(std::string("Barriers cannot be input when the maximum is 0.  ") +
                "Please change the maximum number of barriers on the header info.");
    return;
  }
  Vec1<BarrierRec> barriers;
  try {
    barriers = Vec1<BarrierRec>(static_cast<size_t>(max));
  } catch (const RuntimeError& e) {
    ShowError(c, " mnuFImpBarMapInfo - Error # ", e);
    return;
  }
  const std::optional<std::string> path = AskImportFile(c, kBarrierFilter);
  if (!path) return;
  GridEventsOff off(s.run);
  int count = 0;
  std::vector<int> lines;
  try {
    const std::string bytes = ReadTextFile(*path);
    // Stopped at its Cancel: the barriers are as they were.
    if (!RunUntilCancelled(c.ui, [&] {
          // The lines: a last one may end without its line end.
          const bool open = !bytes.empty() && bytes.back() != '\n';
          ProgressSteps steps(c.ui, std::count(bytes.begin(), bytes.end(), '\n') + (open ? 1 : 0));
          count = ReadBarML(bytes, barriers, c.ui, &steps, &lines);
        }))
      return;
  } catch (const RuntimeError& e) {
    ShowError(c, " Sub ReadBarML - Error # ", e);
    return;
  }
  if (count < 0) return;
  if (const std::optional<std::string> no = BarrierKeysRefusal(s, barriers, lines, count, *path)) {
    c.ui.MsgBox(*no + "  The barriers were not imported.");
    return;
  }
  ShowMaximum(c, "txtMaxBar", h.MaxBarriers, max);
  s.model.Barriers = std::move(barriers);
  h.MaxBarriers = max;
  h.BarrierCount = static_cast<int16_t>(count);
  LoadBarGrid(s.model, c.grids.spbarr, c.ui);
  ClearStaleness(s);
}

}  // namespace tavri
