// The dBase, MapLink and tab-separated imports and exports on the largest files they meet. Goals: a
// 30,000-record, 30-field table read into the import window's record grid under 1 s; Add of
// 30,000 sector records to a grid of 30,000 matching rows under 2 s; the dBase export of 30,000
// sectors under 1 s; the MapLink imports of 30,000 sectors and of 10,000 facilities under 0.3 s
// each; a 30,000-line trade-area report in model order and in reverse order under 0.5 s each;
// the tab export of 30,000 sectors under 0.3 s. Add of 200 new facilities to a model of 500
// facilities over 5,000 sectors, and of 32,000 new sectors to 700, grow the maxima once, beside
// a growth one record at a time, in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/ui.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "imports/dbf_export.h"
#include "imports/dbf_import.h"
#include "imports/dbf_table.h"
#include "imports/import_context.h"
#include "imports/maplink_import.h"
#include "imports/tab_export.h"
#include "marketgen/grid_market.h"
#include "model/redim_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace {

using namespace tavri;

class QuietUi : public Ui {
 public:
  Answer MsgBox(const std::string& text, MsgStyle = {}, const std::string& = {}) override {
    all += text + " | ";
    last = text;
    return Answer::OK;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return file; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
  std::string last;
  std::string all;                  // every message, for a benchmark that stops
  std::optional<std::string> file;  // what every file dialog gives
};

class StillWindow : public GridTabs, public MainWindowPort {
 public:
  void ShowTab(int) override {}
  int ShownTab() const override { return 0; }
  void ShowMaximized() override {}
  void ProcessPendingEvents() override {}
  void CloseWithoutQuit() override {}
  void SetText(std::string_view, std::string_view, const std::string&) override {}
  void SetTabCaption(int, const std::string&) override {}
  void SetEnabled(std::string_view, std::string_view, bool) override {}
  void SetVisible(std::string_view, std::string_view, bool) override {}
  void SetChecked(std::string_view, bool) override {}
  void SetListEntries(std::string_view, std::span<const std::string_view>) override {}
  void SetListIndex(std::string_view, int) override {}
  void ShowRecentItems(const RecentModels&) override {}
};

// A file of its own in the temporary folder, removed at the end.
struct ScratchFile {
  ScratchFile() {
    char name[] = "/tmp/tavri-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = name;
  }
  ~ScratchFile() { std::remove(path.c_str()); }
  std::string path;
};

struct Market {
  explicit Market(int sectors) {
    GenerateGridMarket(20, sectors, s);
    SetUpSecGrid(s, grids.spsector1);
    LoadSecGrid(s, grids.spsector1, "Reg");
  }
  ImportContext Ctx() { return ImportContext{s, ui, window, grids, window, {}, {}}; }
  Session s;
  MainGrids grids;
  QuietUi ui;
  StillWindow window;
};

void BM_ReadTableIntoRecordGrid(benchmark::State& state) {
  std::vector<DbfFieldDef> fields;
  static constexpr const char* kNames[] = {"N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10",
                                           "T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09", "T10",
                                           "L01", "L02", "L03", "L04", "L05", "L06", "L07", "L08", "L09", "L10"};
  for (int f = 0; f < 30; ++f)
    fields.push_back({kNames[f], f < 10 ? DbfType::Single : f < 20 ? DbfType::Text : DbfType::Long, 12});
  ScratchFile file;
  WriteDbfFile(file.path, true, fields, 30000, [](int r, std::vector<DbfValue>& v) {
    for (size_t f = 0; f < v.size(); ++f) {
      v[f].number = r * 1.25 + static_cast<double>(f);
      v[f].text = "Text " + std::to_string(r);
    }
  });
  Market m(20);
  DbImport db;
  db.ImportKind = "sector";
  for (auto _ : state) FillImportLists(m.s, m.grids.spsector1, db, DbfReader::ReadFile(file.path));
  state.counters["records"] = db.ImportRecordCount;
  state.counters["fields"] = db.ImportFieldCount;
}
BENCHMARK(BM_ReadTableIntoRecordGrid)->Unit(benchmark::kMillisecond);

void BM_AddSectorsToMatchingRows(benchmark::State& state) {
  Market m(30000);
  DbImport db;
  db.ImportKind = "sector";
  db.ImportColumnLimit = static_cast<int16_t>(m.grids.spsector1.ColCount() + 2);
  const Session& s = m.s;
  FillImportLists(m.s, m.grids.spsector1, db,
                  DbfReader::ReadBytes(BuildDbfTable(SectorDbfExport(), s.model.Header.SectorCount,
                                                     [&](int r, std::vector<DbfValue>& v) { SectorDbfRow(s, r, v); })));
  // Key, current population into the base population, longitude and latitude.
  for (auto [field, column] : {std::pair{1, 1}, {4, 4}, {26, kSecLongitudeCol}, {27, kSecLatitudeCol}}) {
    SpDbaseClick(db, 1, field);
    SpModelClick(db, 1, column);
  }
  for (auto _ : state) {
    ImportContext c = m.Ctx();
    m.s.run.AbortFlag = false;
    if (!CmdUpdate(c, db) || m.s.run.AbortFlag) state.SkipWithError(("the Add stopped: " + m.ui.last).c_str());
  }
  state.counters["rows"] = m.grids.spsector1.RowCount();
}
BENCHMARK(BM_AddSectorsToMatchingRows)->Unit(benchmark::kMillisecond);

// New records added to a model whose maxima equal its counts, after the question. Arg 0: Add as it
// is, the maxima grown once. Arg 1: the maxima grown one record at a time (each step
// copies every array of the kind and sizes the four matrices afresh), then the same Add, which
// then needs no growth. Each new record is a key and the fields `more` gives for record r; the
// table's fields after the key go to `columns` in order.
struct NewRecords {
  bool facility;
  int facilities;
  int sectors;
  int added;
  std::vector<std::string> fields;
  std::vector<int> columns;  // the key's first
  std::function<std::vector<std::string>(int)> more;
};

void AddNewRecords(benchmark::State& state, const NewRecords& spec) {
  Market m(20);
  Session built;
  GenerateGridMarket(spec.facilities, spec.sectors, built);
  ModelHeader& h = built.model.Header;
  if (spec.facility) {
    h.MaxFacilities = h.FacilityCount;
    ResizeFacilityArrays(built, h.MaxFacilities);
  } else {
    h.MaxSectors = h.SectorCount;
    ResizeSectorArrays(built, h.MaxSectors);
  }
  DbfTable table;
  table.fields = spec.fields;
  table.records = spec.added;
  for (int r = 1; r <= spec.added; ++r) {
    table.values.push_back(std::to_string(60000 + r) + ".5");
    for (std::string& v : spec.more(r)) table.values.push_back(std::move(v));
  }
  Sheet& grid = spec.facility ? m.grids.spfacil1 : m.grids.spsector1;
  int16_t& count = spec.facility ? m.s.model.Header.FacilityCount : m.s.model.Header.SectorCount;
  for (auto _ : state) {
    state.PauseTiming();
    m.s = built;
    if (spec.facility) {
      SetUpFacilitySheet(m.s, m.grids);
      LoadFacGrid(m.s, grid, "Reg");
    } else {
      SetUpSecGrid(m.s, grid);
      LoadSecGrid(m.s, grid, "Reg");
    }
    DbImport db;
    db.ImportKind = spec.facility ? "facility" : "sector";
    db.ImportColumnLimit = static_cast<int16_t>(grid.ColCount() + (spec.facility ? 0 : 2));
    FillImportLists(m.s, grid, db, table);
    for (size_t f = 0; f < spec.columns.size(); ++f) {
      SpDbaseClick(db, 1, static_cast<int>(f) + 1);
      SpModelClick(db, 1, spec.columns[f]);
    }
    const int before = count;
    state.ResumeTiming();
    ImportContext c = m.Ctx();
    if (state.range(0) == 1) {
      for (int k = 0; k < spec.added; ++k) {
        if (spec.facility)
          RedimFacilDB(c, 1);
        else
          RedimSectorDB(c, 1);
      }
    }
    if (!CmdUpdate(c, db) || count != before + spec.added)
      state.SkipWithError(("the Add stopped: " + m.ui.all).c_str());
  }
  state.counters["facilities"] = m.s.model.Header.FacilityCount;
  state.counters["sectors"] = m.s.model.Header.SectorCount;
}

// 200 new facilities (key, name, longitude, latitude, and the draw, curve and sales area the store
// requires) added to 500 facilities over 5,000 sectors, their matrices sized.
void BM_AddNewFacilities(benchmark::State& state) {
  AddNewRecords(
      state, {true,
              500,
              5000,
              200,
              {"KEY", "NAME", "LON", "LAT", "DRAW", "CURVE", "SIZE"},
              {kFacKeyCol, kFacNameCol, kFacLongitudeCol, kFacLatitudeCol, kFacDrawCol, kFacCurveCol, kFacSalesAreaCol},
              [](int r) {
                return std::vector<std::string>{
                    "New store " + std::to_string(r), "-93.25", "45.5", "50", "25", "20000"};
              }});
}
BENCHMARK(BM_AddNewFacilities)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// 5,000 new facilities with a sales and a total area added to 20 facilities over 700 sectors: every
// row's areas are checked against each other with the whole block's values in it.
void BM_AddNewFacilitiesWithAreas(benchmark::State& state) {
  AddNewRecords(state, {true,
                        20,
                        700,
                        5000,
                        {"KEY", "LON", "LAT", "DRAW", "CURVE", "SALES", "TOTAL"},
                        {kFacKeyCol, kFacLongitudeCol, kFacLatitudeCol, kFacDrawCol, kFacCurveCol, kFacSalesAreaCol,
                         kFacTotalAreaCol},
                        [](int) { return std::vector<std::string>{"-93.25", "45.5", "50", "25", "20000", "24000"}; }});
}
BENCHMARK(BM_AddNewFacilitiesWithAreas)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// 32,000 new sectors (key, longitude, latitude) added to 20 facilities over 700 sectors: the sector
// maximum reaches 32,700 of the 32,767 it can hold.
void BM_AddNewSectors(benchmark::State& state) {
  AddNewRecords(
      state, {false, 20, 700, 32000, {"KEY", "LON", "LAT"}, {kSecKeyCol, kSecLongitudeCol, kSecLatitudeCol}, [](int) {
                return std::vector<std::string>{"-93.25", "45.5"};
              }});
}
BENCHMARK(BM_AddNewSectors)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportSectors(benchmark::State& state) {
  Market m(30000);
  ScratchFile file;
  const Session& s = m.s;
  for (auto _ : state) {
    WriteDbfFile(file.path, true, SectorDbfExport(), s.model.Header.SectorCount,
                 [&](int r, std::vector<DbfValue>& v) { SectorDbfRow(s, r, v); });
  }
}
BENCHMARK(BM_ExportSectors)->Unit(benchmark::kMillisecond);

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BM_MapLinkSectorImport(benchmark::State& state) {
  Market m(20);
  m.s.model.Header.MaxSectors = 30000;
  std::string text;
  for (int i = 1; i <= 30000; ++i)
    text += std::to_string(i) + ".5\t-93." + std::to_string(i) + "\t45." + std::to_string(i) +
            "\t9000.5\t1200\t4.5\t0.75\r\n";
  ScratchFile file;
  WriteText(file.path, text);
  m.ui.file = file.path;
  for (auto _ : state) {
    ImportContext c = m.Ctx();
    MnuFImpSecMapLink(c);
    if (m.s.model.Header.SectorCount != 30000) state.SkipWithError(("the import stopped: " + m.ui.last).c_str());
  }
}
BENCHMARK(BM_MapLinkSectorImport)->Unit(benchmark::kMillisecond);

void BM_MapLinkFacilityImport(benchmark::State& state) {
  Market m(20);
  SetUpFacilitySheet(m.s, m.grids);
  m.s.model.Header.MaxFacilities = 10000;
  std::string text;
  for (int i = 1; i <= 10000; ++i)
    text += std::to_string(i) + ".25\tStore " + std::to_string(i) + "\t-93.25\t45.5\t" + std::to_string(1000 + i) +
            "\t812.5\t12\t3.5\t2.25\r\n";
  ScratchFile file;
  WriteText(file.path, text);
  m.ui.file = file.path;
  for (auto _ : state) {
    ImportContext c = m.Ctx();
    MnuFImpFacMapLink(c);
    if (m.s.model.Header.FacilityCount != 10000) state.SkipWithError(("the import stopped: " + m.ui.last).c_str());
  }
}
BENCHMARK(BM_MapLinkFacilityImport)->Unit(benchmark::kMillisecond);

// A report line of 30,000 sectors: the key in columns 11-17, the census population in 55-61, the
// household size in 154-159 and the income in 162-169; in model order or the reverse (arg 1).
void BM_TradeAreaReport(benchmark::State& state) {
  Market m(30000);
  const int n = m.s.model.Header.SectorCount;
  std::string text = "report\r\n\r\n\r\n           Sector\r\n\r\n\r\n";
  int lineNo = 6;
  for (int k = 1; k <= n; ++k) {
    const int i = state.range(0) == 0 ? k : n - k + 1;
    if (++lineNo == 59) {
      text += "\r\n\r\n\r\n\r\n\r\n\r\n";
      lineNo = 6;
    }
    std::string line(170, ' ');
    auto place = [&line](size_t last, const std::string& t) { line.replace(last - t.size(), t.size(), t); };
    place(17, MapKeyText(m.s.model.Sectors[static_cast<size_t>(i)].MapKey));
    place(61, "1234");
    place(159, "2.65");
    place(169, "45678");
    text += line + "\r\n";
  }
  ScratchFile file;
  WriteText(file.path, text);
  m.ui.file = file.path;
  for (auto _ : state) {
    ImportContext c = m.Ctx();
    m.s.calc.PullCalculated = true;
    MnuFImpTAMaplink(c);
    if (m.s.calc.PullCalculated) state.SkipWithError(("the import stopped: " + m.ui.last).c_str());
  }
}
BENCHMARK(BM_TradeAreaReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TabExportSectors(benchmark::State& state) {
  Market m(30000);
  ScratchFile file;
  m.ui.file = file.path;
  for (auto _ : state) {
    ImportContext c = m.Ctx();
    MnuFExSecTab(c);
  }
  state.counters["bytes"] = static_cast<double>(ReadWholeFile(file.path).size());
}
BENCHMARK(BM_TabExportSectors)->Unit(benchmark::kMillisecond);

}  // namespace
