#include "imports/maplink_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/grouped_number.h"
#include "base/kept_texts.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/text_items.h"
#include "base/ui.h"
#include "grids/sec_columns.h"
#include "model/model.h"

namespace tavri {

std::string_view TextLines::Next() {
  const size_t start = pos_;
  size_t end = start;
  while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
  pos_ = end;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  return bytes_.substr(start, end - start);
}

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsBlankLine(std::string_view line) { return Trim(line).empty(); }

// The fields of one line, split at its tabs: a refusal names the file, the line and the field, and
// what was found there, so a user finds the cell a spreadsheet saved.
class LineFields {
 public:
  LineFields(std::string_view line, std::string_view file, int number, const char* const* names, size_t expected)
      : file_(file), number_(number), names_(names), expected_(expected) {
    size_t start = 0;
    for (size_t t = line.find('\t'); t != npos; t = line.find('\t', start)) {
      fields_.push_back(line.substr(start, t - start));
      start = t + 1;
    }
    fields_.push_back(line.substr(start));
  }
  size_t Count() const { return fields_.size(); }
  // Field k (from 1).
  std::string_view operator[](size_t k) const { return fields_[k - 1]; }

  // A line of another count of fields: too few is the invalid call of a field not found, too many
  // the type mismatch of a last field holding a tab.
  RuntimeError CountError(const char* expected) const {
    const size_t n = fields_.size();
    const int number = n < expected_ ? kErrInvalidCall : kErrTypeMismatch;
    return RuntimeError(number, ErrorDescription(number) + ": " + Place() + ": found " + std::to_string(n) +
                                    (n == 1 ? " field" : " fields") + ", expected " + expected +
                                    " (separated by tabs)");
  }
  [[noreturn]] void RefuseCount(const char* expected) const { throw CountError(expected); }
  [[noreturn]] void Refuse(int number, size_t k, const char* expected) const {
    std::string found((*this)[k]);
    if (found.size() > kShown) found = found.substr(0, WellFormedUtf8Length(found.substr(0, kShown))) + "...";
    throw RuntimeError(number, ErrorDescription(number) + ": " + Place() + ", field " + std::to_string(k) + " (" +
                                   names_[k - 1] + "): found " + (found.empty() ? "a blank" : "\"" + found + "\"") +
                                   ", expected " + expected);
  }
  template <typename T>
  T Read(size_t k, NumResult<T> (*parse)(std::string_view), const char* expected) const {
    const NumResult<T> v = ParseGrouped((*this)[k], parse);
    if (!v.ok()) Refuse(ErrorNumberFor(v.error), k, expected);
    return v.value;
  }
  float Single(size_t k) const { return Read(k, &ParseFloat32, "a number"); }
  // Free-format numbers: an empty field reads as 0, as the list readers take it.
  float SingleOrZero(size_t k) const { return Trim((*this)[k]).empty() ? 0.0f : Single(k); }
  int32_t Key(size_t k) const { return Read(k, &ParseMapKey, "a key whose hundredfold fits 32 bits"); }

 private:
  static constexpr size_t kShown = 40;
  std::string Place() const { return std::string(file_) + ", line " + std::to_string(number_); }
  std::string_view file_;
  int number_;
  const char* const* names_;
  size_t expected_;
  std::vector<std::string_view> fields_;
};

constexpr const char* kFacilityFields[] = {"map key",         "name",   "X",     "Y",     "size",
                                           "observed volume", "draw %", "curve", "radius"};
constexpr const char* kSectorFields[] = {"map key", "X", "Y", "base PCE", "census population", "float %", "radius"};

float Single(std::string_view text) { return ValueOrThrow(ParseGrouped(text, &ParseFloat32)); }

template <typename T>
T WholeOf(double value) {
  const double r = RoundHalfEven(value);
  if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    throw RuntimeError(kErrOverflow);
  return static_cast<T>(r);
}

RuntimeError NoListLine(std::string_view file, const char* what) {
  return RuntimeError(
      kErrPastEnd, ErrorDescription(kErrPastEnd) + ": " + std::string(file) + " has no " + what + " on its first line");
}

// The lines before the first blank one: a list's records.
int ListLines(std::string_view text) {
  int count = 0;
  for (TextLines lines(text); !lines.AtEnd() && !IsBlankLine(lines.Next());) ++count;
  return count;
}

}  // namespace

int ReadFacML(std::string_view bytes, std::string_view file, Model& m, std::vector<bool>* full, KeptTexts* kept) {
  if (full) full->assign(1, false);
  const int16_t basis = m.Header.SizeBasis;
  LifestyleWeightArray& weights = m.LifestyleWeights;
  // The names in UTF-8 when the file is, as the program's own tab files are.
  const std::string text = DecodeTextFile(bytes);
  const int count = ListLines(text);
  // A file with no facility line would replace every facility with none.
  if (count == 0) throw NoListLine(file, "facility");
  if (static_cast<size_t>(count) > m.Facilities.size()) {
    throw RuntimeError(kErrSubscript,
                       ErrorDescription(kErrSubscript) + ": " + std::string(file) + " holds " + std::to_string(count) +
                           " facilities, more than the maximum number of facilities (" +
                           std::to_string(m.Facilities.size()) + ").  The maximum on Header Info tab must be changed");
  }
  TextLines lines(text);
  for (int i = 1; i <= count; ++i) {
    const auto f = static_cast<size_t>(i);
    const LineFields fields(lines.Next(), file, i, kFacilityFields, 9);
    // The line stops after Y when nothing, or one character, follows the tab after it.
    const size_t n = fields.Count();
    size_t after = n > 4 ? n - 5 : 0;
    for (size_t k = 5; k <= n; ++k) after += fields[k].size();
    const bool shortLine = n >= 4 && after <= 1;
    if (n < 4 || (!shortLine && n != 9)) fields.RefuseCount("4 or 9");
    FacilityRec& rec = m.Facilities[f];
    rec.MapKey = fields.Key(1);
    if (f <= weights.facilities()) {
      for (size_t a = 1; a <= weights.firstCount(); ++a)
        for (size_t b = 1; b <= weights.secondCount(); ++b) weights(a, b, f) = 100;
    }
    const std::string_view name = fields[2];
    rec.Name.set(kept ? kept->Keep("Facility " + MapKeyText(rec.MapKey), "Name", name) : std::string(name));
    rec.X = fields.Single(3);
    rec.Y = fields.Single(4);
    float size = 0;
    if (!shortLine) {
      size = fields.Single(5);
      rec.ObservedVolume = fields.Single(6);
      rec.DrawPct = fields.Single(7);
      rec.Curve = fields.Single(8);
      rec.Radius = fields.Single(9);
    }
    if (full) full->push_back(!shortLine);
    // A closed facility keeps its size and areas positive in memory; ClosedFlag tells it.
    const double whole = RoundHalfEven(std::fabs(static_cast<double>(size)));
    if (!(whole <= static_cast<double>(std::numeric_limits<int32_t>::max())))
      fields.Refuse(kErrOverflow, 5, "a size whose area fits 32 bits");
    const auto area = static_cast<int32_t>(whole);
    if (basis == 1)
      rec.SalesArea = area;
    else
      rec.TotalArea = area;
    m.ClosedFlag[f] = size < 0;
    m.SisterMember[f] = false;
    m.FacilitySize[f] = std::fabs(size);
  }
  return count;
}

int ReadSecML(std::string_view bytes, std::string_view file, Model& m, Ui& ui) {
  const std::string text = DecodeTextFile(bytes);
  // First the whole file's layout and its count, so that a file too long reads nothing.
  const int count = ListLines(text);
  {
    TextLines lines(text);
    for (int i = 1; i <= count; ++i) {
      const LineFields fields(lines.Next(), file, i, kSectorFields, 7);
      if (fields.Count() < 7) throw SectorFileError{1, fields.CountError("7")};
    }
  }
  if (static_cast<size_t>(count) > m.Sectors.size()) {
    ui.MsgBox("The number of sectors (" + std::to_string(count) +
              ") is greater than the maximum number of sectors.  The maximum on Header Info tab must be changed");
    return -1;
  }
  try {
    if (count == 0) throw NoListLine(file, "sector");
    const LifestyleState& ls = m.Lifestyle;
    TextLines lines(text);
    for (int i = 1; i <= count; ++i) {
      const LineFields fields(lines.Next(), file, i, kSectorFields, 7);
      // A seventh field holding a tab is no radius.
      if (fields.Count() > 7) fields.RefuseCount("7");
      const auto at = static_cast<size_t>(i);
      SectorRec& rec = m.Sectors[at];
      rec.MapKey = Trim(fields[1]).empty() ? 0 : fields.Key(1);
      rec.X = fields.SingleOrZero(2);
      rec.Y = fields.SingleOrZero(3);
      rec.BasePce = fields.SingleOrZero(4);
      rec.Pce = rec.BasePce;
      m.SectorDemos[at].CensusPop =
          Trim(fields[5]).empty() ? int16_t{0} : fields.Read(5, &ParseWhole16, "a whole number from -32768 to 32767");
      rec.FloatPct = fields.SingleOrZero(6);
      rec.BaseFloatPct = rec.FloatPct;
      rec.Radius = fields.SingleOrZero(7);
      rec.LifestyleCode.set(ls.DefaultSegmentCode);
      if (at <= m.Lifestyle.SectorSegmentIndex.size()) m.Lifestyle.SectorSegmentIndex[at] = ls.DefaultSegmentIndex;
    }
  } catch (const RuntimeError& e) {
    throw SectorFileError{2, e};
  }
  return count;
}

namespace {

// Characters first..last (from 1) of a line, as far as the line reaches.
std::string_view Cols(std::string_view line, size_t first, size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

// A value field of the report: its number when it holds one, else nothing (the value stays).
std::optional<double> FieldNumber(std::string_view line, size_t first, size_t last) {
  const std::string_view text = Cols(line, first, last);
  if (!IsGroupedNumber(text)) return std::nullopt;
  return ValueOrThrow(ParseGrouped(text, &ParseDouble));
}

// A line's figures: the census tract and the sector grid's columns, each where its field holds a
// number (a field that holds none leaves the sector's value as it is).
TradeAreaFigures FiguresOf(std::string_view line) {
  TradeAreaFigures out;
  if (FieldNumber(line, 18, 26)) out.tract = Single(Cols(line, 18, 26));
  const auto field = [&](int c, size_t first, size_t last) {
    if (const auto v = FieldNumber(line, first, last)) out.fields.emplace_back(c, *v);
  };
  field(kSecCensusPopCol, 55, 61);
  // The percentages in percent with their tenths, as the grid shows them.
  constexpr std::pair<int, size_t> kTenths[] = {{kSecCollegeCol, 82},  {kSecMilitaryCol, 91},  {kSecWhiteCol, 100},
                                                {kSecBlackCol, 109},   {kSecHispanicCol, 118}, {kSecAsianCol, 127},
                                                {kSecUnder18Col, 136}, {kSecOver65Col, 145}};
  for (const auto& [c, first] : kTenths) field(c, first, first + 6);
  if (FieldNumber(line, 154, 159)) out.fields.emplace_back(kSecHouseholdSizeCol, Single(Cols(line, 154, 159)));
  field(kSecIncomeCol, 162, 169);
  return out;
}

}  // namespace

std::optional<std::vector<TradeAreaFigures>> ReadTAML(std::string_view bytes, const Vec1<SectorRec>& sectors, int count,
                                                      Ui& ui, ProgressSteps* steps) {
  const int n = std::min(count, static_cast<int>(sectors.size()));
  TextLines lines(bytes);
  auto next = [&lines] {
    if (lines.AtEnd()) throw RuntimeError(kErrPastEnd);
    return lines.Next();
  };
  std::string_view line;
  for (int k = 1; k <= 4; ++k) line = next();
  if (Cols(line, 12, 17) != "Sector") {
    ui.MsgBox(std::string("This file is not in correct maplink format.  ") +
              "Looking for the word Sector in cols 12-17 on line 4.");
    return std::nullopt;
  }
  next();
  next();

  // The first sector of each key, for lines out of the model's order.
  std::unordered_map<int32_t, int> first;
  first.reserve(static_cast<size_t>(n));
  for (int i = n; i >= 1; --i) first[sectors[static_cast<size_t>(i)].MapKey] = i;

  int page = 1;
  int lineNo = 6;
  int search = 1;
  // A report of another market would otherwise be a box a line.
  RowBoxes unknownKeys(ui);
  std::vector<TradeAreaFigures> figures;
  const bool read = [&] {
    while (!lines.AtEnd()) {
      if (++lineNo == 59) {
        for (int k = 0; k < 6; ++k) {
          if (lines.AtEnd()) return true;
          lines.Next();
        }
        ++page;
        lineNo = 6;
        if (lines.AtEnd()) break;
      }
      line = lines.Next();
      if (steps) steps->Advance();
      const std::string_view keyText = Cols(line, 11, 17);
      if (line.size() < 18 && !IsBlankLine(line)) {
        // A line cut short may be a damaged report: the user learns where the data stopped.
        ui.MsgBox(
            "Line " + std::to_string(lineNo) + " (page " + std::to_string(page) +
            ") is shorter than 18 characters: the trade area data ends there and the lines after it are not read.");
        break;
      }
      if (line.size() < 18 || keyText == "       ") break;
      if (!IsGroupedNumber(keyText)) {
        ui.MsgBox("Non-numeric mapkey on line " + std::to_string(lineNo) + " cols 11-17 (page " + std::to_string(page) +
                  ").");
        return false;
      }
      const int32_t key = ValueOrThrow(ParseGrouped(keyText, &ParseMapKey));
      int at = 0;
      if (search <= n && sectors[static_cast<size_t>(search)].MapKey == key) {
        at = search;
        search = search % n + 1;
      } else if (const auto it = first.find(key); it != first.end()) {
        at = it->second;
      }
      if (at == 0) {
        unknownKeys.Show(Notice("Sector Map Key " + DecodeCp1252(keyText) +
                                " in trade area file is not found in model and is not being used."));
        continue;
      }
      TradeAreaFigures& f = figures.emplace_back(FiguresOf(line));
      f.sector = at;
      f.line = lineNo;
      f.page = page;
    }
    return true;
  }();
  unknownKeys.Finish();
  if (!read) return std::nullopt;
  return figures;
}

namespace {

// An id of the barrier file as a map key: rounded half to even, then hundredths.
std::optional<int32_t> BarrierKey(const std::string& item) {
  if (!IsGroupedNumber(item)) return std::nullopt;
  return WholeOf<int32_t>(RoundHalfEven(ValueOrThrow(ParseGrouped(item, &ParseDouble))) * 100.0);
}

std::optional<float> Coordinate(const std::string& item) {
  if (!IsGroupedNumber(item)) return std::nullopt;
  return Single(item);
}

// The items of a barrier file grouped by the line they stand on: a barrier or a crosspoint is
// one line, so a line with an item too few or too many is refused where it stands instead of
// shifting every entry after it.
class ItemLines {
 public:
  explicit ItemLines(std::string_view bytes) : items_(DecodeTextFile(bytes)) { Advance(); }
  bool AtEnd() const { return !next_; }
  // The items of the next line holding any (at most kKept of them; the count is the line's own).
  struct Line {
    int number = 0;
    size_t count = 0;
    std::vector<std::string> items;
  };
  static constexpr size_t kKept = 6;
  Line Next() {
    Line line;
    line.number = nextLine_;
    while (next_ && nextLine_ == line.number) {
      if (line.items.size() < kKept) line.items.push_back(std::move(*next_));
      ++line.count;
      Advance();
    }
    return line;
  }

 private:
  void Advance() {
    next_ = items_.Next();
    nextLine_ = items_.Line();
  }
  TextItems items_;
  std::optional<std::string> next_;
  int nextLine_ = 0;
};

[[noreturn]] void RefuseLine(int number, int line, const std::string& what) {
  throw RuntimeError(number, ErrorDescription(number) + ": line " + std::to_string(line) + " " + what);
}

// A barrier or crosspoint line: the id as a map key, then `coordinates` numbers. A line of
// another shape is refused with `what`; a number beyond its type with its own error, both naming
// the line.
struct ParsedLine {
  int32_t key = 0;
  std::array<float, 4> values{};
};
ParsedLine ParseLine(const ItemLines::Line& line, size_t coordinates, const char* what) {
  if (line.count != coordinates + 1) RefuseLine(kErrTypeMismatch, line.number, what);
  ParsedLine out;
  try {
    const std::optional<int32_t> key = BarrierKey(line.items[0]);
    if (!key) RefuseLine(kErrTypeMismatch, line.number, what);
    out.key = *key;
    for (size_t k = 0; k < coordinates; ++k) {
      const std::optional<float> v = Coordinate(line.items[k + 1]);
      if (!v) RefuseLine(kErrTypeMismatch, line.number, what);
      out.values[k] = *v;
    }
  } catch (const RuntimeError& e) {
    if (e.description() != ErrorDescription(e.number())) throw;
    RefuseLine(e.number(), line.number, "holds a number beyond its type");
  }
  return out;
}

}  // namespace

int ReadBarML(std::string_view bytes, Vec1<BarrierRec>& barriers, Ui& ui, ProgressSteps* steps,
              std::vector<int>* barrierLines) {
  if (barrierLines) barrierLines->assign(1, 0);
  ItemLines lines(bytes);
  if (lines.AtEnd()) throw RuntimeError(kErrPastEnd);
  const ItemLines::Line head = lines.Next();
  // A line of the file a step, blank lines counted with the next.
  int done = 0;
  auto reached = [&](int number) {
    if (!steps) return;
    steps->Advance(number - done);
    done = number;
  };
  reached(head.number);
  if (head.count != 1 || head.items[0] != "BARRIERS") {
    ui.MsgBox("Unexpected format for line 1 of Mapinfo Barrier File");
    return -1;
  }
  const int max = static_cast<int>(barriers.size());
  int count = 0;
  bool points = false;
  while (!lines.AtEnd()) {
    const ItemLines::Line line = lines.Next();
    reached(line.number);
    if (line.count == 1 && line.items[0] == "POINTS") {
      points = true;
      break;
    }
    if (++count > max) {
      ui.MsgBox("Cannot read complete barrier file because the barrier max is too low");
      return -1;
    }
    const ParsedLine b = ParseLine(line, 4, "is not a barrier (an id and the X and Y of its two ends)");
    BarrierRec& rec = barriers[static_cast<size_t>(count)];
    if (barrierLines) barrierLines->push_back(line.number);
    rec.BarrierKey = b.key;
    rec.X1 = b.values[0];
    rec.Y1 = b.values[1];
    rec.X2 = b.values[2];
    rec.Y2 = b.values[3];
  }
  if (!points) return count;

  // The barriers of each id, in file order: a crosspoint goes to every one of them, and a file of
  // many barriers and crosspoints is not read in the time of their product.
  std::unordered_map<int32_t, std::vector<int>> ofKey;
  for (int i = 1; i <= count; ++i) ofKey[barriers[static_cast<size_t>(i)].BarrierKey].push_back(i);
  while (!lines.AtEnd()) {
    const ItemLines::Line line = lines.Next();
    reached(line.number);
    const ParsedLine p = ParseLine(line, 2, "is not a crosspoint (a barrier id, X and Y)");
    const auto found = ofKey.find(p.key);
    if (found == ofKey.end()) continue;
    for (const int i : found->second) {
      BarrierRec& b = barriers[static_cast<size_t>(i)];
      if (b.CrossCount >= static_cast<int16_t>(b.CrossX.size()))
        RefuseLine(kErrSubscript, line.number, "is one crosspoint more than a barrier holds");
      ++b.CrossCount;
      b.CrossX[static_cast<size_t>(b.CrossCount)] = p.values[0];
      b.CrossY[static_cast<size_t>(b.CrossCount)] = p.values[1];
    }
  }
  return count;
}

}  // namespace tavri
