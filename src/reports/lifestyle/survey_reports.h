// Customer surveys beside the model: which survey rows count for which sectors, the correlation
// of model and survey figures, and the survey report by lifestyle segment ("LS3"), one section per
// survey of every chosen facility, also appended by the correlation report in its sorted mode.
//
// A survey row counts for the sector of the model that carries its sector key; of several rows
// with one key only the first counts. The rows are matched through a key index of the sectors
// built once per run, so a run over many large surveys never scans a survey once per sector.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/sheet_types.h"

namespace tavri {

struct ReportContext;
struct Session;
struct Model;
struct SurveyRec;
class Sheet;
class Ui;

inline constexpr std::string_view kNoSurveyData =
    "This report cannot be run without customer survey  data and there is no customer survey data.";
inline constexpr std::string_view kNoChosenSurvey = "None of the chosen facilities has a customer survey.";
inline constexpr std::string_view kSurveyDesignationTitle =
    "List all facilities for which you want a correlation report";
inline constexpr std::string_view kSurveyByLSTitle = "SURVEY REPORT BY LIFESTYLE";
inline constexpr std::string_view kMarketShareCaption = "-----------Market Share-----------";
inline constexpr std::string_view kSalesCaption = "----------------Sales----------------";

// " Sector <key as ####.00> ,which is in the survey data, has no demand.  ..."
std::string NoDemandMessage(int32_t sectorKey);
// Below 0.01 PCE or 1 person a surveyed sector has nothing to measure a survey share against.
bool SectorWithoutDemand(float pce, int16_t currentPop);

// The sectors of the model by key, built once for a run.
class SectorKeyIndex {
 public:
  explicit SectorKeyIndex(const Model& m);
  // The sectors carrying the key, in model order (none: an empty range).
  std::pair<const std::pair<int32_t, int>*, const std::pair<int32_t, int>*> Find(int32_t key) const;

 private:
  std::vector<std::pair<int32_t, int>> keys_;  // (key, sector), sorted
};

struct SurveyedSector {
  int sector = 0;  // index into the sectors
  int row = 0;     // the survey row that counts for it
};

// The survey's rows in use: its row count within 0..500.
int SurveyRowsInUse(const SurveyRec& survey);
// The surveyed sectors in model order, each with its first row.
std::vector<SurveyedSector> SurveyedSectors(const SectorKeyIndex& index, const SurveyRec& survey);
// The keys of the rows, in survey order, that name no sector of the model (key 0 left out).
std::vector<int32_t> KeysNotInModel(const SectorKeyIndex& index, const SurveyRec& survey);

// The first survey of the facility's key in survey order, or 0.
int FirstSurveyOf(const Session& s, int32_t facilityKey);

// The running sums of one side-by-side comparison, in double as the reports keep them.
struct CorrelationSums {
  double s = 0, ss = 0, m = 0, mm = 0, sm = 0;
  void Add(double survey, double model) {
    s += survey;
    ss += survey * survey;
    m += model;
    mm += model * model;
    sm += survey * model;
  }
  // Pearson's coefficient over n pairs; nothing when the square root's argument is not above 0
  // (all values equal on one side, one pair, or rounding just below 0).
  std::optional<float> Coefficient(int n) const;
};

// The row count of a run of stacked tables. Each table sets the count for itself, and the sheet
// ends the run with the count the last one set; meanwhile it keeps the run's estimated height, so
// that its columns grow in a few steps instead of once per table. `limit` is the most rows the
// sheet holds: a table that would reach past it is refused, and the run stops there with
// ReportCutOffMessage.
class StackedRows {
 public:
  StackedRows(Sheet& sheet, int64_t estimate, int limit = kSheetMaxRows);
  ~StackedRows();
  StackedRows(const StackedRows&) = delete;
  StackedRows& operator=(const StackedRows&) = delete;
  // False, the count left as it was, when the sheet cannot hold that many rows.
  bool Set(int rows);
  int Get() const { return rows_; }
  // The message of a run stopped by a refused Set: how many rows were written.
  std::string CutOffMessage() const;

 private:
  Sheet& sheet_;
  int limit_;
  int estimate_;
  int rows_ = -1;  // none set yet
};

// The rows a section of the survey report by lifestyle can take at most.
int64_t SurveyByLSRowsAtMost(const Session& s, const SurveyRec& survey);

// A number into a cell whose format is set, or an empty cell for a value that is no number.
void WriteFigure(Sheet& sheet, int c, int r, double value);
// The title and heading rows of a table or section back to text cells: the figure formats of the
// table above reach past its own rows when it reported fewer sectors than its survey has rows.
void HeadingRowsAsText(Sheet& sheet, int c2, int r1, int r2);

// One section below row startRow; startRow comes back as the next section's start. False (after
// the no-demand message, with nothing written) when a surveyed sector has no demand: the caller
// ends the run. The caller has laid the sheet out with at least seven columns.
bool RptSurveyByLS(Session& s, Sheet& sheet, StackedRows& rows, Ui& ui, const SectorKeyIndex& index, int facility,
                   int survey, int& startRow);

// Reports > Reports by Lifestyle > Survey Report by Lifestyle.
void AskLSSurveyRpt(ReportContext& ctx);

}  // namespace tavri
