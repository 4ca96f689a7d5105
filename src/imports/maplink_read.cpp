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

// The fields of one line, taken in order: each up to the next tab, or the rest of the line.
class Fields {
 public:
  explicit Fields(std::string_view line) : line_(line) {}
  // A field that must end at a tab; a line without one there is an invalid call.
  std::string_view ToTab() {
    const size_t t = line_.find('\t', pos_);
    if (t == npos) throw RuntimeError(kErrInvalidCall);
    return Take(t, t + 1);
  }
  std::string_view Rest() { return Take(line_.size(), line_.size()); }
  // Where the next tab stands, npos when none follows.
  size_t NextTab() const { return line_.find('\t', pos_); }
  std::string_view Take(size_t end, size_t next) {
    const std::string_view f = line_.substr(pos_, end - pos_);
    pos_ = next;
    return f;
  }

 private:
  std::string_view line_;
  size_t pos_ = 0;
};

float Single(std::string_view text) { return ValueOrThrow(ParseFloat32(text)); }

// Free-format numbers: an empty field reads as 0, as the list readers take it.
float SingleOrZero(std::string_view text) { return Trim(text).empty() ? 0.0f : Single(text); }

template <typename T>
T WholeOf(double value) {
  const double r = RoundHalfEven(value);
  if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    throw RuntimeError(kErrOverflow);
  return static_cast<T>(r);
}

}  // namespace

int ReadFacML(std::string_view bytes, Model& m, std::vector<bool>* full, KeptTexts* kept) {
  if (full) full->assign(1, false);
  const int16_t basis = m.Header.SizeBasis;
  LifestyleWeightArray& weights = m.LifestyleWeights;
  // The names in UTF-8 when the file is, as the program's own tab files are.
  const std::string text = DecodeTextFile(bytes);
  TextLines lines(text);
  int i = 0;
  while (!lines.AtEnd()) {
    const std::string_view line = lines.Next();
    if (IsBlankLine(line)) break;
    ++i;
    const auto f = static_cast<size_t>(i);
    if (f > m.Facilities.size()) throw RuntimeError(kErrSubscript);
    FacilityRec& rec = m.Facilities[f];
    Fields fields(line);
    rec.MapKey = ValueOrThrow(ParseMapKey(fields.ToTab()));
    if (f <= weights.facilities()) {
      for (size_t a = 1; a <= weights.firstCount(); ++a)
        for (size_t b = 1; b <= weights.secondCount(); ++b) weights(a, b, f) = 100;
    }
    const std::string_view name = fields.ToTab();
    rec.Name.set(kept ? kept->Keep("Facility " + MapKeyText(rec.MapKey), "Name", name) : std::string(name));
    rec.X = Single(fields.ToTab());
    const size_t tab = fields.NextTab();
    float size = 0;
    if (tab == npos || tab + 2 >= line.size()) {
      rec.Y = Single(tab == npos ? fields.Rest() : fields.Take(tab, tab + 1));
    } else {
      rec.Y = Single(fields.Take(tab, tab + 1));
      size = Single(fields.ToTab());
      rec.ObservedVolume = Single(fields.ToTab());
      rec.DrawPct = Single(fields.ToTab());
      rec.Curve = Single(fields.ToTab());
      rec.Radius = Single(fields.Rest());
    }
    if (full) full->push_back(tab != npos && tab + 2 < line.size());
    // A closed facility keeps its size and areas positive in memory; ClosedFlag tells it.
    const int32_t area = WholeOf<int32_t>(std::fabs(static_cast<double>(size)));
    if (basis == 1)
      rec.SalesArea = area;
    else
      rec.TotalArea = area;
    m.ClosedFlag[f] = size < 0;
    m.SisterMember[f] = false;
    m.FacilitySize[f] = std::fabs(size);
  }
  // A file with no facility line would replace every facility with none.
  if (i == 0) throw RuntimeError(kErrPastEnd);
  return i;
}

int ReadSecML(std::string_view bytes, Model& m, Ui& ui) {
  // First the whole file's layout and its count, so that a file too long reads nothing.
  int count = 0;
  for (TextLines lines(bytes); !lines.AtEnd();) {
    const std::string_view line = lines.Next();
    if (IsBlankLine(line)) break;
    size_t tabs = 0;
    for (char ch : line) tabs += ch == '\t';
    if (tabs < 6) throw SectorFileError{1, RuntimeError(kErrInvalidCall)};
    ++count;
  }
  if (static_cast<size_t>(count) > m.Sectors.size()) {
    ui.MsgBox("The number of sectors (" + std::to_string(count) +
              ") is greater than the maximum number of sectors.  The maximum on Header Info tab must be changed");
    return -1;
  }
  try {
    if (count == 0) throw RuntimeError(kErrPastEnd);
    const LifestyleState& ls = m.Lifestyle;
    TextLines lines(bytes);
    for (int i = 1; i <= count; ++i) {
      Fields fields(lines.Next());
      const auto at = static_cast<size_t>(i);
      SectorRec& rec = m.Sectors[at];
      const std::string_view key = fields.ToTab();
      rec.MapKey = Trim(key).empty() ? 0 : ValueOrThrow(ParseMapKey(key));
      rec.X = SingleOrZero(fields.ToTab());
      rec.Y = SingleOrZero(fields.ToTab());
      rec.BasePce = SingleOrZero(fields.ToTab());
      rec.Pce = rec.BasePce;
      const std::string_view pop = fields.ToTab();
      m.SectorDemos[at].CensusPop = Trim(pop).empty() ? int16_t{0} : ValueOrThrow(ParseWhole16(pop));
      rec.FloatPct = SingleOrZero(fields.ToTab());
      rec.BaseFloatPct = rec.FloatPct;
      rec.Radius = SingleOrZero(fields.Rest());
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
  if (!IsNumber(text)) return std::nullopt;
  return ValueOrThrow(ParseDouble(text));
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
      if (!IsNumber(keyText)) {
        ui.MsgBox("Non-numeric mapkey on line " + std::to_string(lineNo) + " cols 11-17 (page " + std::to_string(page) +
                  ").");
        return false;
      }
      const int32_t key = ValueOrThrow(ParseMapKey(keyText));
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
  if (!IsNumber(item)) return std::nullopt;
  return WholeOf<int32_t>(RoundHalfEven(ValueOrThrow(ParseDouble(item))) * 100.0);
}

std::optional<float> Coordinate(const std::string& item) {
  if (!IsNumber(item)) return std::nullopt;
  return Single(item);
}

// The items of a barrier file grouped by the line they stand on: a barrier or a crosspoint is
// one line, so a line with an item too few or too many is refused where it stands instead of
// shifting every entry after it.
class ItemLines {
 public:
  explicit ItemLines(std::string_view bytes) : items_(TextItems::FromFileBytes(bytes)) { Advance(); }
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

int ReadBarML(std::string_view bytes, Vec1<BarrierRec>& barriers, Ui& ui, ProgressSteps* steps) {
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
