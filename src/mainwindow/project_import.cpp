#include "mainwindow/project_import.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <vector>

#include "base/file_values.h"
#include "base/kept_texts.h"
#include "base/text_lines.h"
#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/grouped_number.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sec_columns.h"
#include "grids/sector_grid.h"
#include "imports/import_menus.h"
#include "mainwindow/captions.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/header_fields.h"
#include "mainwindow/model_mode.h"
#include "mainwindow/model_reset.h"
#include "mainwindow/new_model.h"
#include "mainwindow/save_model.h"
#include "mainwindow/startup.h"
#include "model/lifestyle.h"
#include "model/repair_header.h"
#include "model/redim_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr const char* kLabel = " Error from sub mnuFOpenPrjFile";
constexpr const char* kNotSaved = "none - the new model has not been saved";
constexpr int16_t kNeutralWeight = 100;

bool Blank(char ch) { return ch == ' ' || ch == '\t'; }
bool Separator(char ch) { return ch == ',' || ch == '\r' || ch == '\n'; }

// Reads the typed items of the file, naming the item in every error it raises.
class Items {
 public:
  explicit Items(std::string_view bytes) : r_(bytes) {}

  std::string Text() { return r_.Next(); }
  int16_t I16(const char* what) { return Number<int16_t>(what, "a whole number from -32768 to 32767", &ParseWhole16); }
  int32_t I32(const char* what) { return Number<int32_t>(what, "a 32-bit whole number", &ParseWhole32); }
  float Real(const char* what) { return Number<float>(what, "a number", &ParseFloat32); }
  // A number read as Real reads it, given as the file writes it: the column's rule judges the number
  // the file gives, as it judges the number typed, not its nearest single (9999.99, not 9999.990234).
  double Given(const char* what) {
    const float single = Real(what);
    const NumResult<double> given = ParseGrouped(Trim(last_), &ParseDouble);
    return given.ok() ? given.value : static_cast<double>(single);
  }
  // A shown key stored as hundredths, halves to even.
  int32_t Key(const char* what) { return Number<int32_t>(what, "a key whose hundredfold fits 32 bits", &ParseMapKey); }
  // A whole key stored as hundredths.
  int32_t WholeKey(const char* what) {
    const int64_t v = static_cast<int64_t>(I32(what)) * 100;
    if (v < INT32_MIN || v > INT32_MAX) Fail(kErrOverflow, what, "a key whose hundredfold fits 32 bits");
    return static_cast<int32_t>(v);
  }
  void Skip(int n, float (Items::*read)(const char*)) {
    for (int i = 0; i < n; ++i) (this->*read)("an ignored number");
  }
  void SkipWhole(int n) {
    for (int i = 0; i < n; ++i) I32("an ignored whole number");
  }
  void SkipText(int n) {
    for (int i = 0; i < n; ++i) Text();
  }
  // A count that must fit the array it fills.
  int16_t Count(const char* what, size_t size) {
    const int16_t n = I16(what);
    if (n < 0 || static_cast<size_t>(n) > size)
      Fail(kErrSubscript, what, "a count from 0 to " + std::to_string(size) + " (the model's maximum)");
    return n;
  }
  [[noreturn]] void Fail(int number, const std::string& what, const std::string& expected) {
    throw RuntimeError(number, ErrorDescription(number) + ": item " + std::to_string(r_.ItemNumber()) + " (" + what +
                                   ", \"" + DecodeCp1252(last_) + "\"): expected " + expected);
  }

 private:
  template <class T>
  T Number(const char* what, const char* expected, NumResult<T> (*parse)(std::string_view)) {
    last_ = r_.Next();
    const std::string t = Trim(last_);
    if (t.empty()) return T{};
    // A spreadsheet quotes the numbers it writes with thousands separators ("30,000").
    if (!IsGroupedNumber(t)) Fail(kErrTypeMismatch, what, expected);
    const NumResult<T> v = ParseGrouped(t, parse);
    if (!v.ok()) Fail(ErrorNumberFor(v.error), what, expected);
    return v.value;
  }

  PrjItemReader r_;
  std::string last_;
};

std::string Marker(const std::string& item) { return Trim(item); }

// A text kept to its first n bytes of the file, without blanks around it.
template <size_t N>
void SetText(FixedText<N>& field, const std::string& raw, bool cutFirst) {
  const std::string t = cutFirst ? Trim(raw.substr(0, std::min(raw.size(), N))) : Trim(raw);
  field.set(DecodeCp1252(t));
}

// The stores of the file into m: keys, names and the even lifestyle weights written, the values
// of the grid's columns given as edits for the writer.
std::vector<FieldEdit> ReadStores(Items& in, Model& m) {
  const size_t segments = m.LifestyleWeights.firstCount() * m.LifestyleWeights.secondCount();
  const int sizeCol = FacSizeSourceCol(m.Header.SizeBasis);
  std::vector<FieldEdit> stores;
  for (size_t f = 1; f <= static_cast<size_t>(m.Header.FacilityCount); ++f) {
    FacilityRec& rec = m.Facilities[f];
    rec.MapKey = in.Key("a store key");
    in.Skip(2, &Items::Real);
    const double y = in.Given("a store's y");
    const double x = in.Given("a store's x");
    // The file has one area; it stands for both, whichever the size basis names.
    const int32_t area = in.I32("a store's sales area");
    in.I32("an ignored whole number");
    const double volume = in.Given("a store's volume");
    in.Real("an ignored number");
    const double curve = in.Given("a store's curve");
    const double draw = in.Given("a store's draw %");
    const double image = in.Given("a store's image");
    const int other = sizeCol == kFacSalesAreaCol ? kFacTotalAreaCol : kFacSalesAreaCol;
    stores.insert(stores.end(), {{f, kFacLongitudeCol, x},
                                 {f, kFacLatitudeCol, y},
                                 {f, sizeCol, static_cast<double>(area)},
                                 {f, other, static_cast<double>(area)},
                                 {f, kFacObsVolCol, volume},
                                 {f, kFacCurveCol, curve},
                                 {f, kFacDrawCol, draw},
                                 {f, kFacImageCol, image}});
    in.Real("an ignored number");
    in.SkipWhole(4);
    in.Real("an ignored number");
    SetText(rec.Name, in.Text(), true);
    std::fill_n(m.LifestyleWeights.facility(f), segments, kNeutralWeight);
  }
  return stores;
}

// The sectors of the file into m, as the stores are.
std::vector<FieldEdit> ReadSectors(Items& in, Model& m) {
  std::vector<FieldEdit> sectors;
  for (size_t j = 1; j <= static_cast<size_t>(m.Header.SectorCount); ++j) {
    SectorRec& rec = m.Sectors[j];
    rec.MapKey = in.Key("a sector key");
    in.Skip(2, &Items::Real);
    const int16_t pop = in.I16("a sector's population");
    const double pce = in.Given("a sector's PCE");
    const double floatPct = in.Given("a sector's float %");
    in.Real("an ignored number");
    in.SkipWhole(2);
    const int16_t second = in.I16("a sector's 2nd population");
    const int16_t third = in.I16("a sector's 3rd population");
    in.Real("an ignored number");
    const double y = in.Given("a sector's y");
    const double x = in.Given("a sector's x");
    sectors.insert(sectors.end(), {{j, kSecLongitudeCol, x},
                                   {j, kSecLatitudeCol, y},
                                   {j, kSecBasePopCol, static_cast<double>(pop)},
                                   {j, kSecSecondPopCol, static_cast<double>(second)},
                                   {j, kSecThirdPopCol, static_cast<double>(third)},
                                   {j, kSecPceCol, pce},
                                   {j, kSecFloatCol, floatPct}});
    in.SkipWhole(5);
    in.Real("an ignored number");
    in.SkipWhole(3);
    in.Text();
    rec.LifestyleCode.set(m.Lifestyle.DefaultSegmentCode);
    m.Lifestyle.SectorSegmentIndex[j] = m.Lifestyle.DefaultSegmentIndex;
  }
  return sectors;
}

// The file's values of the store and sector columns, written into the scratch model through the
// writer as the grids' stores would write them, each block checked whole first at the model, in
// the words and the mode of the kind the file names, as a MapLink import of the same fields is.
std::optional<PrjValueRefusal> WriteProjectValues(const Session& s, Session& read, const std::string& kind,
                                                  const std::vector<FieldEdit>& stores,
                                                  const std::vector<FieldEdit>& sectors) {
  read.run.Vocabulary = s.run.Vocabulary;
  read.run.CoordDecimals = s.run.CoordDecimals;
  read.run.ModelKind = kind;
  for (const auto& [grid, edits, record] :
       {std::tuple{RecordGrid::Facility, &stores, "store "}, std::tuple{RecordGrid::Sector, &sectors, "sector "}}) {
    if (const std::optional<FieldRefusal> no = ApplyFieldEdit(read, grid, *edits))
      return PrjValueRefusal{record + std::to_string(no->edit.index), no->value, no->words};
  }
  return std::nullopt;
}

// The file's manual curves as the curve override grid takes them at the model, after the stores
// and sectors (the keys may name a group as well as a record, so only the curve is judged here).
std::optional<PrjValueRefusal> ManualCurveRefusal(const Session& read) {
  const size_t n = static_cast<size_t>(read.model.Header.CurveOverrideCount);
  for (size_t k = 1; k <= n && k < read.model.CurveOverrides.size(); ++k) {
    const double value = read.model.CurveOverrides[k].Value;
    if (std::optional<std::string> no =
            ColumnValueRefusal(read, RecordGrid::CurveOverride, kOvrValueCol, value, CheckAt::Model))
      return PrjValueRefusal{"manual curve " + std::to_string(k),
                             RefusedValueText(read, RecordGrid::CurveOverride, kOvrValueCol, value, CheckAt::Model),
                             *no};
  }
  return std::nullopt;
}

}  // namespace

std::string PrjItemReader::Next() {
  if (pos_ >= bytes_.size())
    throw RuntimeError(kErrPastEnd,
                       ErrorDescription(kErrPastEnd) + ": item " + std::to_string(item_ + 1) + " is missing");
  while (pos_ < bytes_.size() && Blank(bytes_[pos_])) ++pos_;
  std::string item;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    const size_t close = bytes_.find('"', pos_ + 1);
    const size_t end = close == std::string_view::npos ? bytes_.size() : close;
    item.assign(bytes_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end == bytes_.size() ? end : end + 1;
    while (pos_ < bytes_.size() && !Separator(bytes_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < bytes_.size() && !Separator(bytes_[pos_])) ++pos_;
    item.assign(bytes_.substr(start, pos_ - start));
  }
  if (pos_ < bytes_.size()) {
    const char sep = bytes_[pos_++];
    if (sep == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }
  ++item_;
  return item;
}

std::unique_ptr<Session> MakeImportScratch(const Session& s) {
  auto out = std::make_unique<Session>();
  Session& x = *out;
  x.env = s.env;
  Model& m = x.model;
  // What the file does not give starts from the system file's defaults, as a new model does:
  // nothing of the model the import replaces (its analyst, dates, market numbers) comes along.
  const ModelHeader& sys = s.sys.SysHeader;
  m.Header = NewModelHeader(sys, sys.MaxFacilities, sys.MaxSectors);
  ModelHeader& h = m.Header;
  h.ExtraColumnCount = 0;
  h.LifestyleScheme = 0;
  // Scheme 0's dimensions, so the weights the arrays get are the ones a save of scheme 0 writes.
  m.Lifestyle = s.model.Lifestyle;
  SetLifestyleDims(m.Lifestyle, h);
  m.Forecasts = s.model.Forecasts;
  m.ForecastCount = s.model.ForecastCount;
  m.ExtraSecColNames = s.sys.SysSettings.DefaultExtraColumnNames;
  RedimModel(x);
  return out;
}

PrjReadResult ReadProjectFile(const Session& s, std::string_view bytes) {
  PrjReadResult out;
  std::unique_ptr<Session> scratch = MakeImportScratch(s);
  Model& m = scratch->model;
  ModelHeader& h = m.Header;
  Items in(bytes);

  in.SkipText(5);
  SetText(h.Location, in.Text(), false);
  in.SkipText(3);
  in.SkipWhole(4);
  const int32_t yearA = in.I32("the first population year");
  const int32_t yearB = in.I32("the second population year");
  const int32_t yearC = in.I32("the third population year");
  int second = h.SecondPopYears;
  int third = h.ThirdPopYears;
  if (yearB - yearA >= 1 && yearB - yearA <= 4) second = yearB - yearA;
  if (yearC - yearB >= 1 && yearC - yearB <= 4) third = yearC - yearB;
  // A year out of range leaves its date as it was, which may not go with the other one the file
  // gives: the model takes no pair its lists would refuse.
  if (const std::string_view no = PopulationDatesRefusal(second, third); no.empty()) {
    h.SecondPopYears = static_cast<int16_t>(second);
    h.ThirdPopYears = static_cast<int16_t>(third);
  } else {
    out.populationDates = "the population years " + std::to_string(yearA) + ", " + std::to_string(yearB) + " and " +
                          std::to_string(yearC) + " give population dates of " + std::to_string(second) + " and " +
                          std::to_string(third) + ": " + Trim(no) + ".  The model keeps " +
                          std::to_string(h.SecondPopYears) + " and " + std::to_string(h.ThirdPopYears) + ".";
  }
  in.SkipWhole(7);
  const bool modelNext = in.Text() == "[Model]";
  const int16_t month = in.I16("the field month");
  if (month < 1 || month > 12) in.Fail(kErrInvalidCall, "the field month", "a month from 1 to 12");
  h.FieldMonth = static_cast<int16_t>(month - 1);
  h.FieldYear = in.I16("the field year");
  h.LifestyleScheme = 0;
  if (!modelNext) {
    while (Marker(in.Text()) != "[Model]") {
    }
  }

  out.modelKind = Trim(in.Text()) == "BAL" ? "Balance" : "Tactics";
  SetText(h.ProjectNumber, in.Text(), false);
  in.Text();

  auto expect = [&](const char* marker, const char* name) {
    const std::string item = in.Text();
    if (Marker(item) == marker) return true;
    out.markerMessage = std::string("Error reading text.  Expected ") + name + " - read " + DecodeCp1252(item);
    return false;
  };
  if (!expect("[Item Counts]", "Items Counts")) return out;
  h.FacilityCount = in.Count("the facility count", m.Facilities.size());
  h.SectorCount = in.Count("the sector count", m.Sectors.size());
  h.BarrierCount = in.Count("the barrier count", m.Barriers.size());
  in.I16("an ignored count");
  in.I32("an ignored count");
  h.CurveOverrideCount = in.Count("the manual curve count", m.CurveOverrides.size());
  in.SkipWhole(2);

  if (!expect("[Stores]", "Stores")) return out;
  const std::vector<FieldEdit> stores = ReadStores(in, m);

  if (!expect("[Sectors]", "Sectors")) return out;
  const std::vector<FieldEdit> sectors = ReadSectors(in, m);

  if (!expect("[Barriers]", "Barriers")) return out;
  const size_t barriers = static_cast<size_t>(h.BarrierCount);
  for (size_t b = 1; b <= barriers; ++b) {
    BarrierRec& rec = m.Barriers[b];
    rec.BarrierKey = in.Key("a barrier key");
    rec.X1 = in.Real("a barrier's x1");
    rec.Y1 = in.Real("a barrier's y1");
    rec.X2 = in.Real("a barrier's x2");
    rec.Y2 = in.Real("a barrier's y2");
    in.SkipWhole(2);
  }
  for (size_t k = 1; k <= barriers; ++k) {
    const int32_t b = in.I32("a crosspoint's barrier number");
    if (b < 1 || static_cast<size_t>(b) > barriers)
      in.Fail(kErrSubscript, "a crosspoint's barrier number", "a barrier from 1 to " + std::to_string(barriers));
    const int32_t n = in.I32("a crosspoint number");
    if (n < 1 || n > 10) in.Fail(kErrSubscript, "a crosspoint number", "a crosspoint from 1 to 10");
    BarrierRec& rec = m.Barriers[static_cast<size_t>(b)];
    rec.CrossX[static_cast<size_t>(n)] = in.Real("a crosspoint's x");
    rec.CrossY[static_cast<size_t>(n)] = in.Real("a crosspoint's y");
    if ((rec.CrossX[static_cast<size_t>(n)] != 0 || rec.CrossY[static_cast<size_t>(n)] != 0) && n > rec.CrossCount)
      rec.CrossCount = static_cast<int16_t>(n);
  }

  if (h.CurveOverrideCount > 0) {
    while (Marker(in.Text()) != "[Manual Curves]") {
    }
    for (size_t k = 1; k <= static_cast<size_t>(h.CurveOverrideCount); ++k) {
      OverrideRec& rec = m.CurveOverrides[k];
      rec.FacilityKey = in.WholeKey("a manual curve's store key");
      rec.SectorKey = in.WholeKey("a manual curve's sector key");
      rec.Value = in.Real("a manual curve");
    }
  }
  m.Header.Tag.set(out.modelKind == "Tactics" ? kTacticsTag : kBalanceTag);
  if ((out.refused = WriteProjectValues(s, *scratch, out.modelKind, stores, sectors))) return out;
  if ((out.refused = ManualCurveRefusal(*scratch))) return out;
  // The current population starts at the base one, which Tactics works out again when it is stale.
  for (size_t j = 1; j <= static_cast<size_t>(h.SectorCount); ++j) m.Sectors[j].CurrentPop = m.Sectors[j].BasePop;
  out.model = std::move(scratch);
  return out;
}

void OpenPrjFile(ModelCommandContext& c) {
  Session& s = c.s;
  Ui& ui = c.ui;
  const bool replacing = s.run.ModelLoaded;
  if (replacing) {
    if (!CommitLastEdit(c)) return;
    SettleOpenWindows(c);
    if (!OfferToSave(c, kSaveDataFirst)) return;
  }
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = "All Files (*.*)|*.*| Prj files (*.prj)|*.prj";
  rq.filterIndex = 2;
  const std::string folder = FieldText(s.sys.SysSettings.DefaultFilePath);
  if (!folder.empty()) rq.initialFolder = folder;
  const std::optional<std::string> chosen = ui.FileDialog(rq);
  if (!chosen || chosen->empty()) return;

  PrjReadResult read;
  // A file saved as UTF-8 is read as the letters it holds, as the other readers of texts do; those
  // the model's Windows-1252 texts have no place for are kept as "?" and said after the read.
  KeptTexts kept;
  try {
    try {
      const std::string text = ReadTextFile(*chosen);
      int64_t line = 0;
      for (std::string_view t : TextFileLines(text)) kept.Keep(*chosen, "line " + std::to_string(++line), t);
      read = ReadProjectFile(s, EncodeCp1252(text));
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    }
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(kLabel, e), MsgButtons::OK, "Error");
    return;
  }
  if (read.refused) {
    ui.MsgBox(ImportFieldRefusal(*chosen, read.refused->where, read.refused->value, read.refused->words) +
              "  The project file has not been opened.");
    return;
  }
  if (!read.model) {
    ui.MsgBox(read.markerMessage);
    return;
  }

  // The whole file was read: the import replaces the open model.
  s.run.GridEventsOn = false;
  if (replacing) {
    s.modelReplaced.Run(ModelReplacedStep::ChainDialog, s, c.port);
    ReinitLayers(s, c.port);
  }
  s.model = std::move(read.model->model);
  s.calc = std::move(read.model->calc);
  s.selection = std::move(read.model->selection);
  s.run.FacColumnSorted = s.run.SecColumnSorted = false;
  if (replacing) ClearPreviousModel(s, c.grids, c.port, true);
  s.run.ModelLoaded = true;
  s.run.ModelKind = read.modelKind;
  s.run.ModelPath.clear();
  s.run.ModelBasePath.clear();
  s.run.ReportCode.clear();

  const ModelHeader& h = s.model.Header;
  SetPopMonths(h, s.run);
  EnableMenusAfterImport(s, c.port, true);
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = false;
  for (size_t f = 1; f <= static_cast<size_t>(h.FacilityCount); ++f) {
    const FacilityRec& rec = s.model.Facilities[f];
    s.model.FacilitySize[f] = static_cast<float>(h.SizeBasis == 1 ? rec.SalesArea : rec.TotalArea);
  }
  // Scheme 0: the lifestyle menus the last model showed go.
  ShowLifestyleDims(s.model.Lifestyle, c.grids, c.port);
  SetUpModelComingIn(s, c.port);
  // Every grid is loaded from the imported model, so none shows what the previous one held.
  ReloadModelGrids(s, c.grids, c.port, ui);
  s.run.GridEventsOn = true;
  if (read.modelKind == "Tactics")
    SetTacticsMode(c);
  else
    SetBalanceMode(c);
  SetPopHeaders(s, c.grids.spsector1);

  EnableSaveModel(c, false);
  c.port.SetText(kMainWindow, "lblhead_37", kNotSaved);
  ShowFormCaptions(s, c.port);
  if (!read.populationDates.empty()) ui.MsgBox(*chosen + ", " + read.populationDates);
  if (!kept.empty()) ui.MsgBox(kept.Message());
}

}  // namespace tavri
