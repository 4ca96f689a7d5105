// The readers of the MapLink and MapInfo text files: facility and sector lists, trade-area
// reports and barrier files.
//
// Every reader writes into arrays the caller hands it (a staging copy) and never into the open
// model, so a file that fails part way leaves the model as it was. Run-time failures (a missing
// field, a text that is no number, a value beyond its type, a line beyond the maximum) raise
// RuntimeError, which the commands report in their own error form; the failures that have a
// message of their own show it through the Ui and return false. A refusal of a field names the
// file, the line, the field and what was found there. The files are UTF-8 or Windows-1252, read
// as DecodeTextFile reads them (a byte order mark dropped), and a number may carry the thousands
// separators a spreadsheet saves ("29,100"). Any bytes may come: nothing is allocated beyond the
// maxima the caller sized.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "base/arrays.h"
#include "base/runtime_error.h"
#include "model/model_records.h"

namespace tavri {

struct Model;
class Ui;
class KeptTexts;
class ProgressSteps;

// The lines of a text, CR LF, LF or CR each ending one; the last line needs no line end.
class TextLines {
 public:
  explicit TextLines(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // The next line without its line end; an empty view at the end.
  std::string_view Next();

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// A facility list into facilities 1, 2, ... of m, whose per-facility arrays are sized and empty:
// map key, name, X, Y and, when the line carries them, size, observed volume, draw %, curve and
// radius; the size rounded into the sales or total area by the size basis, closed when negative.
// The file is read as UTF-8 when it is well-formed UTF-8, else as Windows-1252 (DecodeTextFile).
// Every lifestyle weight of a facility read becomes 100. Returns the count read; more lines than
// m.Facilities holds raise kErrSubscript saying the count and the maximum, with nothing read; a
// file without a facility line (empty, or blank at its first line) kErrPastEnd. `file` names the
// file in a refusal. `full`, when given, tells for each facility read (from index 1) whether its
// line carried the fields after Y. A name with letters the model cannot hold is noted in `kept`.
int ReadFacML(std::string_view bytes, std::string_view file, Model& m, std::vector<bool>* full = nullptr,
              KeptTexts* kept = nullptr);

// A sector list into sectors 1, 2, ... of m, whose per-sector arrays are sized and empty. A line
// with fewer than six tabs raises SectorFileError{1, ...}; a value that is no number, a line of
// more than seven fields, a census population beyond 16 bits or a file without a sector line
// SectorFileError{2, ...}. More lines
// than m.Sectors holds shows "The number of sectors (" ... and returns -1 with nothing read.
struct SectorFileError {
  int part = 1;
  RuntimeError error;
};
int ReadSecML(std::string_view bytes, std::string_view file, Model& m, Ui& ui);

// One data line of a trade-area report: the sector its key names (as the model counts them),
// where the line stands, the census tract when the line gives one, and the figures it gives for
// the sector grid's columns (column, value as the grid shows it: percentages in percent).
struct TradeAreaFigures {
  int sector = 0;
  int line = 0;
  int page = 0;
  std::optional<float> tract;
  std::vector<std::pair<int, double>> fields;
};

// The data lines of a trade-area report for the sectors (the model's, counted by `count`): nothing
// after the format or map-key message, the figures when the report was read to its end: a blank
// line, blank key columns or a line shorter than 18 characters (which says so) end the data. A key
// the model has no sector of is said and its line left out. Nothing is written: the figures go
// into the sectors through the column rule. A number beyond its type raises RuntimeError.
// With steps, a line a step.
std::optional<std::vector<TradeAreaFigures>> ReadTAML(std::string_view bytes, const Vec1<SectorRec>& sectors, int count,
                                                      Ui& ui, ProgressSteps* steps = nullptr);

// A barrier file into barriers 1, 2, ... of `barriers` (sized to the maximum and empty), one
// barrier a line, then after "POINTS" one crosspoint a line. Returns the count read, or -1 after
// the format or too-many message. A line of another shape, or whose id or coordinates are no
// numbers, raises kErrTypeMismatch naming the line; an eleventh crosspoint kErrSubscript.
// With steps, a line a step; with barrierLines, the line of each barrier read (from index 1).
int ReadBarML(std::string_view bytes, Vec1<BarrierRec>& barriers, Ui& ui, ProgressSteps* steps = nullptr,
              std::vector<int>* barrierLines = nullptr);

}  // namespace tavri
