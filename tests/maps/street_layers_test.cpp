#include "maps/street_layers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>
#include <utility>

#include "map_test_model.h"
#include "base/number_format.h"
#include "maps/full_view.h"
#include "maps/layer_files.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/street_file_writer.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/pipe_in_place.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

using Stored = std::vector<std::pair<float, float>>;

// A host whose yields can run a step of the test, and whose street readers are the program's.
class ReaderHost : public FakeMapHost {
 public:
  explicit ReaderHost(Ui& ui) : readers(ui) {}
  void Yield() override {
    FakeMapHost::Yield();
    if (onYield) onYield(yields);
  }
  StreetReaders& Streets() override { return readers; }
  FileStreetReaders readers;
  std::function<void(int)> onYield;
};

// The planar market of 0..100 x 0..50; the box round it is found as the readers find it.
struct StreetLayersTest : ::testing::Test {
  StreetLayersTest() {
    BuildMapModel(s, {{10, 10}, {20, 40}, {90, 5}}, {{30, 30}, {60, 20}});
    ModelBounds b;
    Notices notices;
    box = *FindMapBound(s.model, b, notices);
    ui.AnswerAllWith(Answer::OK);
    maps.MapWidth = 10;
    maps.StreetCutoff = 100;
    s.model.Header.DistanceFactor = 1;
  }
  StreetVertex In(float dx, float dy = 0) const { return {50 + dx, 25 + dy}; }
  StreetVertex Out(float dy) const { return {box.Right + 50, 25 + dy}; }

  Stored StoredOf(int layer) const {
    const StreetLayer& L = maps.Layers[static_cast<size_t>(layer)];
    Stored out;
    for (int32_t i = 1; i <= L.Count; ++i) out.emplace_back(L.X[static_cast<size_t>(i)], L.Y[static_cast<size_t>(i)]);
    return out;
  }
  static std::pair<float, float> P(StreetVertex v) { return {v.x, v.y}; }
  size_t Lines() const { return canvas.Calls(CanvasOp::Line).size(); }

  void ReadBinary(const std::vector<uint8_t>& bytes, int layer = 1) {
    dir.Write("f.qxb", std::string(bytes.begin(), bytes.end()));
    err = 0;
    host.readers.DrawRoadMap(s, maps, dir.File("f.qxb"), err, kRgbBlack, layer, pic, host);
  }
  void ReadDxf(const std::string& text, int layer = 1) {
    dir.Write("f.qxm", text);
    err = 0;
    host.readers.DrawRoadMap2(s, maps, dir.File("f.qxm"), err, kRgbBlack, layer, pic, host);
  }

  Session s;
  MapState maps;
  MapBox box;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  ScriptedUi ui;
  ReaderHost host{ui};
  TempDir dir;
  int16_t err = 0;
};

TEST_F(StreetLayersTest, BothReadersStoreRunsNearTheModel) {
  const StreetVertex a = In(1), b = In(2), c = In(3), d = In(4), o1 = Out(1), o2 = Out(2);
  struct Case {
    const char* name;
    std::vector<StreetPolyline> lines;
    Stored stored;
    size_t drawn;
  };
  const std::vector<Case> cases{
      {"OnePointPolylineStoresOnlyABreak", {{a}}, {{0, 0}}, 0},
      {"LeavingAndComingBackStoresTwoRuns",
       {{a, b, o1, o2, c, d}},
       {P(a), P(b), P(o1), {0, 0}, P(o2), P(c), P(d), {0, 0}},
       4},
      {"BothEndsOutsideIsDropped", {{o1, o2}}, {{0, 0}}, 0},
      {"TwoPolylines", {{a, b}, {c, d}}, {P(a), P(b), {0, 0}, P(c), P(d), {0, 0}}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (bool binary : {true, false}) {
      SCOPED_TRACE(binary ? "binary" : "dxf");
      maps = MapState{};
      canvas.calls.clear();
      if (binary)
        ReadBinary(EncodeBinaryStreets(k.lines, {.leadingSeparators = 2, .separatorsBetween = 3}));
      else
        ReadDxf(EncodeDxfStreets(k.lines));
      EXPECT_EQ(StoredOf(1), k.stored);
      EXPECT_EQ(Lines(), k.drawn);
      EXPECT_EQ(err, 0);
    }
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StreetLayersTest, SeparatorsAloneStoreNothingAndAnOpenLastPolylineIsClosed) {
  ReadBinary(EncodeBinaryStreets({}, {.leadingSeparators = 4}));
  EXPECT_TRUE(StoredOf(1).empty());
  EXPECT_EQ(maps.Layers[1].Capacity, 1000);
  // Without a closing separator, and in DXF with "EOF" right after the last vertex.
  ReadBinary(EncodeBinaryStreets({{In(1), In(2)}}, {.trailingSeparator = false}));
  EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
  maps = MapState{};
  ReadDxf(EncodeDxfStreets({{In(1), In(2)}}, {.header = false, .seqend = false}));
  EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
  // Line ends of every kind and padded numbers.
  for (bool crlf : {true, false}) {
    maps = MapState{};
    ReadDxf(EncodeDxfStreets({{In(1), In(2)}}, {.crlf = crlf, .paddedNumbers = true}));
    EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
  }
  maps = MapState{};
  std::string cr = EncodeDxfStreets({{In(1), In(2)}}, {.crlf = false});
  for (char& ch : cr)
    if (ch == '\n') ch = '\r';
  ReadDxf(cr);
  EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StreetLayersTest, LayerFourFollowsTheCutoffOnlyFromTheBinaryReader) {
  const std::vector<StreetPolyline> lines{{In(1), In(2), In(3)}};
  struct Case {
    float width;
    bool binary;
    size_t drawn;
  };
  for (const Case& k : {Case{100.5f, true, 0}, Case{100, true, 2}, Case{99, true, 2}, Case{500, false, 2}}) {
    maps = MapState{};
    maps.StreetCutoff = 100;
    maps.MapWidth = k.width;
    canvas.calls.clear();
    if (k.binary)
      ReadBinary(EncodeBinaryStreets(lines), 4);
    else
      ReadDxf(EncodeDxfStreets(lines), 4);
    EXPECT_EQ(Lines(), k.drawn) << k.width;
    EXPECT_EQ(StoredOf(4).size(), 4u);
  }
}

TEST_F(StreetLayersTest, TheRedrawFromMemoryBreaksAtAZeroCoordinate) {
  for (auto [x, y] : Stored{{10, 10}, {20, 20}, {30, 0}, {40, 40}, {50, 50}, {0, 60}, {70, 70}})
    AddRoadVertex(maps, 2, x, y, ui);
  host.readers.DrawSavedMap(s, maps, 2, Rgb{1, 2, 3}, pic, host);
  const auto lines = canvas.Calls(CanvasOp::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args, (std::vector<double>{10, 10, 20, 20}));
  EXPECT_EQ(lines[1].args, (std::vector<double>{40, 40, 50, 50}));
  EXPECT_EQ(lines[0].colour, (Rgb{1, 2, 3}));
  // Fewer than two vertices, or no such layer: nothing.
  canvas.calls.clear();
  AddRoadVertex(maps, 3, 5, 5, ui);
  host.readers.DrawSavedMap(s, maps, 3, kRgbBlack, pic, host);
  host.readers.DrawSavedMap(s, maps, 8, kRgbBlack, pic, host);
  host.readers.DrawSavedMap(s, maps, 0, kRgbBlack, pic, host);
  EXPECT_EQ(Lines(), 0u);
}

TEST_F(StreetLayersTest, TheRedrawFromMemoryYieldsEveryThousandAndStops) {
  for (int i = 1; i <= 3500; ++i) AddRoadVertex(maps, 1, static_cast<float>(i), 1, ui);
  host.onYield = [&](int n) {
    if (n == 2) maps.StopDrawing = true;
  };
  host.readers.DrawSavedMap(s, maps, 1, kRgbBlack, pic, host);
  EXPECT_EQ(host.yields, 2);
  EXPECT_EQ(Lines(), 2000u);
}

TEST_F(StreetLayersTest, TheStoreGrowsByThousandsAndRefusesPastItsLimitOncePerLayer) {
  for (int i = 1; i <= 1000; ++i) AddRoadVertex(maps, 1, 1, 1, ui);
  EXPECT_EQ(maps.Layers[1].Capacity, 1000);
  AddRoadVertex(maps, 1, 1, 1, ui);
  EXPECT_EQ(maps.Layers[1].Capacity, 2000);
  EXPECT_EQ(maps.Layers[1].Count, 1001);

  for (int layer : {5, 5, 5, 6, 6}) AddRoadVertex(maps, layer, 1, 1, ui, 0);
  EXPECT_EQ(maps.Layers[5].Count, 0);
  EXPECT_EQ(maps.Layers[5].LimitWarned, 3);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Layer 5 has exceeded the program limit (2,147,483,000 verticies). Subsequent streets on "
                            "this level will be ignored",
                            "Layer 6 has exceeded the program limit (2,147,483,000 verticies). Subsequent streets on "
                            "this level will be ignored"}));
  // The readers keep what fits.
  ui.boxes.clear();
  host.readers.SetVertexLimit(2);
  ReadBinary(EncodeBinaryStreets({{In(1), In(2), In(3), In(4)}}), 3);
  EXPECT_EQ(StoredOf(3), (Stored{P(In(1)), P(In(2))}));
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(StreetLayersTest, FailuresSayWhatAndKeepWhatWasStored) {
  // Missing file.
  err = 0;
  host.readers.DrawRoadMap(s, maps, dir.File("none.qxb"), err, kRgbBlack, 1, pic, host);
  EXPECT_EQ(err, -1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " File " + dir.File("none.qxb") + " is not found and therfore cannot be displayed");
  EXPECT_EQ(ui.boxes[0].title, "File Not Found");
  ui.boxes.clear();

  // A DXF X that is no number, on line 10.
  ReadDxf("0\n POLYLINE\n8\n0\n0\nVERTEX\n8\n0\n10\n abc \n20\n5\n30\n0\n0\nSEQEND\n0\nEOF\n");
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{" Error reading " + dir.File("f.qxm") +
                                                  " - line 10 expected longitude number - read abc"}));
  EXPECT_TRUE(StoredOf(1).empty());
  EXPECT_EQ(err, -1);
  ui.boxes.clear();

  // A bad Y at the third vertex: the first polyline stays; the number beyond single precision too.
  for (const char* bad : {"x", "1e39"}) {
    maps = MapState{};
    ReadDxf(EncodeDxfStreets({{In(1), In(2)}, {In(3), In(4)}},
                             {.crlf = false, .header = false, .badYAt = 3, .badText = bad}));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{" Error reading " + dir.File("f.qxm") +
                                                    " - line 44 expected latitude number - read " + std::string(bad)}));
    EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
    ui.boxes.clear();
  }

  // A DXF file ending with the ninth line of a vertex block: the name of what follows is missing.
  std::string cut = EncodeDxfStreets({{In(1), In(2)}}, {.crlf = false, .header = false, .eof = false, .seqend = false});
  ReadDxf(cut);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{" Error reading " + dir.File("f.qxm") +
                                                  " - line 28 expected the entity name after group code 0 - read the "
                                                  "end of the file"}));
  EXPECT_EQ(err, -1);
  ui.boxes.clear();

  // A binary file cut inside its last record: the whole records stay, their run closed.
  maps = MapState{};
  ReadBinary(EncodeBinaryStreets({{In(1), In(2), In(3)}}, {.trailingSeparator = false, .partialRecordBytes = 5}));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " Sub DrawRoadMap  file (" + dir.File("f.qxb") +
                                  ")- Error # 62 was generated by Tavri\rInput past end of file  record - 3");
  EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), P(In(3)), {0, 0}}));
  EXPECT_EQ(err, -1);
  ui.boxes.clear();

  // A folder.
  err = 0;
  host.readers.DrawRoadMap2(s, maps, dir.path(), err, kRgbBlack, 1, pic, host);
  EXPECT_EQ(err, -1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.rfind(" Sub DrawRoadMap2  file (", 0), 0u);
}

TEST_F(StreetLayersTest, EscStopsEachReaderAtItsYieldPoint) {
  const std::vector<StreetPolyline> lines{{In(1), In(2)}, {In(3), In(4)}, {In(5), In(6)}};
  // Binary: yields before each polyline; the stop seen at the second returns before it.
  host.onYield = [&](int n) {
    if (n == 2) maps.StopDrawing = true;
  };
  ReadBinary(EncodeBinaryStreets(lines));
  EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
  // DXF: yields after each polyline; the next line read returns.
  maps = MapState{};
  host.yields = 0;
  host.onYield = [&](int n) {
    if (n == 1) maps.StopDrawing = true;
  };
  ReadDxf(EncodeDxfStreets(lines));
  EXPECT_EQ(StoredOf(1), (Stored{P(In(1)), P(In(2)), {0, 0}}));
  EXPECT_EQ(host.yields, 1);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StreetLayersTest, TheRedrawReadsEachFileOnceAndAgainAfterAStop) {
  dir.Write("M001_ltd.qxb", [&] {
    const auto b = EncodeBinaryStreets({{In(1), In(2), In(3)}});
    return std::string(b.begin(), b.end());
  }());
  dir.Write("M001_hwy.qxm", EncodeDxfStreets({{In(-1), In(-2)}}));
  maps.Flags.WithMap = true;
  maps.Layers[1] = {};
  maps.Layers[1].Use = true;
  maps.Layers[1].Present[0] = true;
  maps.Layers[1].File[0] = "  " + dir.File("M001_ltd.qxb") + "  ";
  maps.Layers[2].Use = true;
  maps.Layers[2].Present[0] = true;
  maps.Layers[2].File[0] = dir.File("M001_hwy.qxm");
  Notices notices;
  SetFullView(s.model, maps, notices);
  s.run.LayerTable[0] = {Rgb{255, 96, 96}, 3};
  s.run.LayerTable[1] = {Rgb{48, 117, 255}, 2};

  // Esc during the first layer read (layer 2 comes first): that layer is emptied, layer 1 skipped.
  host.onYield = [&](int) {
    if (host.readers.Opens() > 0) maps.StopDrawing = true;
  };
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  EXPECT_EQ(host.readers.Opens(), 1);
  EXPECT_EQ(maps.Layers[2].Count, 0);
  EXPECT_FALSE(maps.Layers[2].Cached[0]);

  host.onYield = nullptr;
  canvas.calls.clear();
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  EXPECT_EQ(host.readers.Opens(), 3);
  EXPECT_TRUE(maps.Layers[1].Cached[0]);
  EXPECT_TRUE(maps.Layers[2].Cached[0]);
  const size_t drawn = canvas.Calls(CanvasOp::Line).size();

  // Drawn from memory: no file opened, the same lines in the layers' colours.
  canvas.calls.clear();
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  EXPECT_EQ(host.readers.Opens(), 3);
  EXPECT_EQ(canvas.Calls(CanvasOp::Line).size(), drawn);
  size_t red = 0;
  for (const CanvasCall& c : canvas.Calls(CanvasOp::Line))
    if (c.colour == Rgb{255, 96, 96}) ++red;
  EXPECT_EQ(red, 2u);
  EXPECT_TRUE(ui.boxes.empty());
}

// Street files cut at every length and with single bytes changed: every reading ends, drawn,
// with a message or with the error box, and stores no more than the file could hold.
TEST_F(StreetLayersTest, DamagedFilesEndWithAMessageOrDrawn) {
  const std::vector<StreetPolyline> lines{{In(1), In(2), Out(1), In(3)}, {In(4)}, {In(5, 5), In(6, 6)}};
  const auto bin = EncodeBinaryStreets(lines, {.leadingSeparators = 1});
  const std::string binary(bin.begin(), bin.end());
  const std::string dxf = EncodeDxfStreets(lines, {.crlf = false, .header = false});
  const auto run = [&](const std::string& bytes, bool isBinary) {
    maps = MapState{};
    ui.boxes.clear();
    if (isBinary)
      ReadBinary(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    else
      ReadDxf(bytes);
    // No more vertices than the file has records (a break may close each), nothing past the count.
    const StreetLayer& L = maps.Layers[1];
    EXPECT_LE(L.Count, static_cast<int32_t>(2 * bytes.size() / (isBinary ? 8 : 40) + 2));
    EXPECT_LE(ui.boxes.size(), 1u);
    if (err == -1) {
      EXPECT_EQ(ui.boxes.size(), 1u);
    }
  };
  for (bool isBinary : {true, false}) {
    const std::string& whole = isBinary ? binary : dxf;
    for (size_t n = 0; n <= whole.size(); ++n) run(whole.substr(0, n), isBinary);
    for (size_t i = 0; i < whole.size(); ++i)
      for (char b : {'\0', '\n', 'X'}) {
        std::string damaged = whole;
        damaged[i] = b;
        run(damaged, isBinary);
      }
  }
  // NUL bytes and an endless line.
  run(std::string(5000, '\0'), false);
  run("VERTEX\n" + std::string(100000, 'a') + "\n", false);
  run(std::string(100000, 'a'), false);
}

// Drawings as a current DXF library writes them, one group code and one value a line: a handle
// before the layer, subclass markers (R2000 and later), LWPOLYLINE entities. Each vertex holds X
// and Y; `lw` writes one LWPOLYLINE, else a POLYLINE of VERTEX entities.
struct DxfDrawing {
  bool r2000 = false;
  bool lw = false;
  bool closed = false;
  std::string layer = "STREETS";
};
std::string WrittenDxf(const std::vector<StreetPolyline>& lines, const DxfDrawing& d,
                       const std::function<void(std::vector<std::string>&)>& spoil = nullptr) {
  std::vector<std::string> out{"  0", "SECTION", "  2", "ENTITIES"};
  int handle = 0x2A;
  const auto pair = [&](const std::string& code, const std::string& value) {
    out.push_back(code);
    out.push_back(value);
  };
  const auto entity = [&](const std::string& name, const char* subclass) {
    pair("  0", name);
    std::ostringstream h;
    h << std::uppercase << std::hex << handle++;
    pair("  5", h.str());
    if (d.r2000) {
      pair("330", "1F");
      pair("100", "AcDbEntity");
    }
    pair("  8", d.layer);
    if (d.r2000 && subclass) pair("100", subclass);
  };
  const auto number = [](float v) { return GeneralNumber(v); };
  for (const StreetPolyline& pl : lines) {
    if (d.lw) {
      entity("LWPOLYLINE", "AcDbPolyline");
      pair(" 90", std::to_string(pl.size()));
      pair(" 70", d.closed ? "1" : "0");
      pair(" 43", "0.0");
      for (const StreetVertex& v : pl) {
        pair(" 10", number(v.x));
        pair(" 20", number(v.y));
      }
      continue;
    }
    entity("POLYLINE", "AcDb2dPolyline");
    pair(" 66", "1");
    pair(" 10", "0.0");
    pair(" 20", "0.0");
    pair(" 30", "0.0");
    pair(" 70", d.closed ? "1" : "0");
    for (const StreetVertex& v : pl) {
      entity("VERTEX", "AcDbVertex");
      if (d.r2000) pair("100", "AcDb2dVertex");
      pair(" 10", number(v.x));
      pair(" 20", number(v.y));
      pair(" 30", "0.0");
      pair(" 70", "0");
    }
    entity("SEQEND", nullptr);
  }
  pair("  0", "ENDSEC");
  pair("  0", "EOF");
  if (spoil) spoil(out);
  std::string text;
  for (const std::string& l : out) text += l + "\r\n";
  return text;
}

// The line (from 1) of the n-th line reading `what`.
size_t LineOf(const std::vector<std::string>& lines, const std::string& what, int n = 1) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == what && --n == 0) return i + 1;
  return 0;
}

TEST_F(StreetLayersTest, DrawingsOfACurrentDxfWriterDraw) {
  const StreetVertex a = In(1), b = In(2, 1), c = In(3, -1), d = In(4);
  const std::vector<StreetPolyline> lines{{a, b, c}, {d, a}};
  const struct {
    const char* name;
    DxfDrawing drawing;
    Stored stored;
    size_t drawn;
  } cases[] = {
      {"R12 POLYLINE on a named layer", {}, {P(a), P(b), P(c), {0, 0}, P(d), P(a), {0, 0}}, 3},
      {"R12 POLYLINE on layer 0", {.layer = "0"}, {P(a), P(b), P(c), {0, 0}, P(d), P(a), {0, 0}}, 3},
      {"R2000 POLYLINE", {.r2000 = true}, {P(a), P(b), P(c), {0, 0}, P(d), P(a), {0, 0}}, 3},
      {"LWPOLYLINE", {.r2000 = true, .lw = true}, {P(a), P(b), P(c), {0, 0}, P(d), P(a), {0, 0}}, 3},
      // Closed: the last vertex joined to the first (a two-vertex line has nothing to close).
      {"closed LWPOLYLINE",
       {.r2000 = true, .lw = true, .closed = true},
       {P(a), P(b), P(c), P(a), {0, 0}, P(d), P(a), {0, 0}},
       4},
      {"closed R12 POLYLINE", {.closed = true}, {P(a), P(b), P(c), P(a), {0, 0}, P(d), P(a), {0, 0}}, 4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    maps = MapState{};
    canvas.calls.clear();
    ReadDxf(WrittenDxf(lines, k.drawing), 7);
    EXPECT_EQ(StoredOf(7), k.stored);
    EXPECT_EQ(Lines(), k.drawn);
    EXPECT_EQ(err, 0);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

// R12 drawings whose vertices hold more or less than X, Y and Z, as DXF writers lay them out: each
// vertex is its layer's group 8, X and Y, then `tail` (the groups after Y). `text` puts a TEXT
// entity of that value before the polylines.
std::string R12Dxf(const std::vector<StreetPolyline>& lines, const std::vector<std::string>& tail,
                   const std::string& layer = "STREETS", const std::string& text = "") {
  std::vector<std::string> out{"0", "SECTION", "2", "ENTITIES"};
  if (!text.empty()) out.insert(out.end(), {"0", "TEXT", "8", layer, "10", "1", "20", "1", "40", "2.5", "1", text});
  for (const StreetPolyline& pl : lines) {
    out.insert(out.end(), {"0", "POLYLINE", "8", layer, "66", "1", "70", "0"});
    for (const StreetVertex& v : pl) {
      out.insert(out.end(), {"0", "VERTEX", "8", layer, "10", GeneralNumber(v.x), "20", GeneralNumber(v.y)});
      out.insert(out.end(), tail.begin(), tail.end());
    }
    out.insert(out.end(), {"0", "SEQEND", "8", layer});
  }
  out.insert(out.end(), {"0", "ENDSEC", "0", "EOF"});
  std::string joined;
  for (const std::string& l : out) joined += l + "\n";
  return joined;
}

// Whatever follows a vertex's Y, and whatever a layer or a text is called, the polylines are drawn.
TEST_F(StreetLayersTest, EveryVertexLayoutDraws) {
  const StreetVertex a = In(1), b = In(2, 1), c = In(3, -1), d = In(4);
  const std::vector<StreetPolyline> lines{{a, b, c}, {d, a}};
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"X, Y and Z", R12Dxf(lines, {"30", "0.0"})},
      {"vertex flags after Z", R12Dxf(lines, {"30", "0", "70", "32"})},
      {"a bulge after Z", R12Dxf(lines, {"30", "0", "42", "0.5"})},
      {"no Z", R12Dxf(lines, {})},
      {"a start width, no Z", R12Dxf(lines, {"40", "1.0"})},
      {"a layer called VERTEX", R12Dxf(lines, {"30", "0.0"}, "VERTEX")},
      {"a text reading EOF", R12Dxf(lines, {"30", "0.0"}, "0", "EOF")},
      {"a text reading VERTEX", R12Dxf(lines, {}, "0", "VERTEX")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    maps = MapState{};
    canvas.calls.clear();
    ReadDxf(k.text, 7);
    EXPECT_EQ(StoredOf(7), (Stored{P(a), P(b), P(c), {0, 0}, P(d), P(a), {0, 0}}));
    EXPECT_EQ(Lines(), 3u);
    EXPECT_EQ(err, 0);
  }
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
}

// A file that ends inside a vertex says where and what was still to come, as every refusal does;
// what was drawn before stays.
TEST_F(StreetLayersTest, AFileCutInsideAVertexSaysWhatWasToCome) {
  const std::string whole = EncodeDxfStreets({{In(1), In(2)}, {In(3), In(4)}}, {.crlf = false, .header = false});
  // The first lines of the file, up to and including line n.
  const auto upTo = [&](int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) at = whole.find('\n', at) + 1;
    return whole.substr(0, at);
  };
  // Lines 1-7 open the first polyline; its vertices begin at lines 8 and 18 ("VERTEX"), the second
  // polyline's first vertex at line 38.
  const struct {
    int lines;
    std::string expected;
    Stored stored;
  } cases[] = {
      {9, "line 10 expected the value of group code 8", {}},
      {12, "line 13 expected group code 20 (latitude)", {}},
      {13, "line 14 expected latitude number", {}},
      {16, "line 17 expected a group code", {}},
      {17, "line 18 expected the entity name after group code 0", {}},
      {42, "line 43 expected group code 20 (latitude)", {P(In(1)), P(In(2)), {0, 0}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lines);
    maps = MapState{};
    ReadDxf(upTo(k.lines));
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Error reading " + dir.File("f.qxm") + " - " + k.expected +
                                                       " - read the end of the file"});
    EXPECT_EQ(StoredOf(1), k.stored);
    EXPECT_EQ(err, -1);
  }
  // An LWPOLYLINE cut after a vertex's X.
  std::vector<std::string> lw;
  WrittenDxf({{In(1), In(2)}}, {.r2000 = true, .lw = true}, [&](std::vector<std::string>& l) { lw = l; });
  const size_t x = LineOf(lw, " 10") + 1;  // the first X
  std::string cut;
  for (size_t i = 0; i < x; ++i) cut += lw[i] + "\r\n";
  ReadDxf(cut);
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{" Error reading " + dir.File("f.qxm") + " - line " + std::to_string(x + 1) +
                                     " expected group code 20 (latitude) - read the end of the file"});
  EXPECT_EQ(err, -1);
}

// A refused street file names itself, the line and what was expected there; the layer keeps the
// drawing and the name of the file it had before, and the picture shows nothing of the refused one.
TEST_F(StreetLayersTest, ARefusedFileSaysWhereAndKeepsTheLayersDrawing) {
  const std::vector<StreetPolyline> lines{{In(1), In(2), In(3)}};
  dir.Write("before.dxf", EncodeDxfStreets({{In(-1), In(-2)}, {In(5), In(6)}}));
  maps.Flags.WithMap = true;
  StreetLayer& L = maps.Layers[7];
  L.Use = true;
  L.Present[0] = true;
  L.File[0] = dir.File("before.dxf");
  s.model.Header.LayerFiles[7].set(dir.File("before.dxf"));
  s.run.LayerTable[6] = {Rgb{1, 2, 3}, 5};
  const auto layerLines = [&] {
    size_t n = 0;
    for (const CanvasCall& call : canvas.Calls(CanvasOp::Line)) n += call.colour == Rgb{1, 2, 3};
    return n;
  };
  Notices notices;
  SetFullView(s.model, maps, notices);
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  const Stored before = StoredOf(7);
  ASSERT_EQ(before.size(), 6u);

  const auto spoilt = [&](const DxfDrawing& d, const std::function<void(std::vector<std::string>&)>& spoil) {
    return WrittenDxf(lines, d, spoil);
  };
  std::vector<std::string> r12, lw, r2000;
  WrittenDxf(lines, {}, [&](std::vector<std::string>& l) { r12 = l; });
  WrittenDxf(lines, {.r2000 = true, .lw = true}, [&](std::vector<std::string>& l) { lw = l; });
  WrittenDxf(lines, {.r2000 = true}, [&](std::vector<std::string>& l) { r2000 = l; });
  const struct {
    const char* name;
    std::string text;
    std::string message;  // after " Error reading <file> - "
  } cases[] = {
      {"R12, a longitude that is no number",
       spoilt({}, [](std::vector<std::string>& l) { l[LineOf(l, "VERTEX", 2) + 5] = "x1"; }),
       "line " + std::to_string(LineOf(r12, "VERTEX", 2) + 6) + " expected longitude number - read x1"},
      {"R12 on layer 0, a vertex without its latitude",
       spoilt({.layer = "0"},
              [](std::vector<std::string>& l) {
                const size_t at = LineOf(l, "VERTEX", 3) + 6;  // the " 20" line of the third vertex
                l.erase(l.begin() + static_cast<long>(at), l.begin() + static_cast<long>(at) + 2);
              }),
       "line " + std::to_string(LineOf(r12, "VERTEX", 3) + 11) + " expected group code 20 (latitude) - read 0"},
      {"LWPOLYLINE, a latitude that is no number",
       spoilt({.r2000 = true, .lw = true}, [](std::vector<std::string>& l) { l[LineOf(l, "LWPOLYLINE") + 23] = "-"; }),
       "line " + std::to_string(LineOf(lw, "LWPOLYLINE") + 24) + " expected latitude number - read -"},
      {"R2000, a group code that is no number",
       spoilt({.r2000 = true}, [](std::vector<std::string>& l) { l[LineOf(l, "AcDbVertex")] = "AcDb2dVertex"; }),
       "line " + std::to_string(LineOf(r2000, "AcDbVertex") + 1) + " expected a group code - read AcDb2dVertex"},
      {"no polyline at all",
       "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n2\r\n"
       " 11\r\n3\r\n 21\r\n4\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
       "no polyline (POLYLINE with VERTEX entities, or LWPOLYLINE) in its 20 lines; nothing to draw"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    dir.Write("new.dxf", k.text);
    LayerFileControls c;
    c.txtMapFile[7] = dir.File("new.dxf");
    c.yes[7] = true;
    ASSERT_TRUE(LayerFilesSave(c, s, maps, ui));
    canvas.calls.clear();
    DisplayModel(s, maps, MapWindow::Path, pic, host);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Error reading " + dir.File("new.dxf") + " - " + k.message});
    EXPECT_EQ(StoredOf(7), before);
    EXPECT_EQ(L.File[0], dir.File("before.dxf"));
    EXPECT_EQ(s.model.Header.LayerFiles[7].trimmed(), dir.File("before.dxf"));
    EXPECT_EQ(s.model.Header.LayerPresent[7], -1);
    // The picture is drawn again after the refusal: from the last clearing on, the layer's lines
    // are the kept drawing's alone; and again from memory without another message.
    const std::vector<CanvasCall>& calls = canvas.calls;
    const auto clears = [&](size_t i) { return calls[i].op == CanvasOp::FillBox && calls[i].colour == kRgbWhite; };
    size_t firstClear = 0;
    while (firstClear < calls.size() && !clears(firstClear)) ++firstClear;
    ASSERT_LT(firstClear, calls.size());
    size_t lastClear = firstClear;
    for (size_t i = firstClear + 1; i < calls.size(); ++i)
      if (clears(i) && calls[i].args == calls[firstClear].args) lastClear = i;
    ASSERT_GT(lastClear, firstClear);
    canvas.calls.erase(canvas.calls.begin(), canvas.calls.begin() + static_cast<long>(lastClear));
    EXPECT_EQ(layerLines(), 2u);
    canvas.calls.clear();
    DisplayModel(s, maps, MapWindow::Path, pic, host);
    EXPECT_EQ(layerLines(), 2u);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
    // The next file's own drawing takes the layer.
    c.txtMapFile[7] = dir.File("before.dxf");
    ASSERT_TRUE(LayerFilesSave(c, s, maps, ui));
  }
  // A good file in its place replaces the drawing.
  dir.Write("good.dxf", WrittenDxf(lines, {.r2000 = true, .lw = true}));
  LayerFileControls c;
  c.txtMapFile[7] = dir.File("good.dxf");
  c.yes[7] = true;
  ASSERT_TRUE(LayerFilesSave(c, s, maps, ui));
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  EXPECT_EQ(StoredOf(7), (Stored{P(In(1)), P(In(2)), P(In(3)), {0, 0}}));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
}

// A layer that had no file takes a file it then refuses: the refusal is the one message, and the
// drawings after it open no file of the layer (no box naming an empty file).
TEST_F(StreetLayersTest, ARefusedFirstFileOfALayerIsSaidOnce) {
  maps.Flags.WithMap = true;
  Notices notices;
  SetFullView(s.model, maps, notices);
  const std::vector<StreetPolyline> lines{{In(1), In(2), In(3)}};
  dir.Write("cut.dxf", WrittenDxf(lines, {}, [](std::vector<std::string>& l) { l.resize(l.size() / 2); }));
  LayerFileControls c;
  c.txtMapFile[7] = dir.File("cut.dxf");
  c.yes[7] = true;
  ASSERT_TRUE(LayerFilesSave(c, s, maps, ui));
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  DisplayModel(s, maps, MapWindow::Path, pic, host);
  const std::vector<std::string> texts = ui.TakeTexts();
  ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0].rfind(" Error reading " + dir.File("cut.dxf"), 0), 0u) << texts[0];
  EXPECT_TRUE(StoredOf(7).empty());
}

// With several markets the header's file fields hold the markets' folders: a refused file leaves
// them alone, and the layer is present in the header only while a market still has its file.
TEST_F(StreetLayersTest, ARefusedFileOfSeveralMarketsLeavesTheFoldersAndCountsTheLayerAgain) {
  s.run.MultiMarket = true;
  maps.Flags.WithMap = true;
  s.run.LayerTable[4] = {Rgb{1, 2, 3}, 5};
  ModelHeader& h = s.model.Header;
  h.LayerFiles[1].set(dir.File("first"));
  h.LayerFiles[2].set(dir.File("second"));
  dir.Write("good.dxf", EncodeDxfStreets({{In(1), In(2)}}));
  dir.Write("bad.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  const struct {
    const char* name;
    bool firstHadOne;  // the first market had its file of the layer before
    int16_t present;   // the header's mark of the layer after the refusal
  } cases[] = {{"the only file of the layer refused", false, 0}, {"another market keeps its file", true, -1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    StreetLayer& L = maps.Layers[5];
    L = StreetLayer{};
    L.Use = true;
    L.Present[0] = k.firstHadOne;
    L.File[0] = k.firstHadOne ? dir.File("good.dxf") : "";
    const auto files = L.File;
    const auto present = L.Present;
    // Continue found the second market's file of the layer.
    L.File[1] = dir.File("bad.dxf");
    L.Present[1] = true;
    SetStreetsAside(L, files, present);
    h.LayerPresent[5] = -1;
    Notices notices;
    SetFullView(s.model, maps, notices);
    DisplayModel(s, maps, MapWindow::Path, pic, host);
    EXPECT_EQ(ui.TakeTexts().size(), 1u);
    EXPECT_FALSE(L.Present[1]);
    EXPECT_EQ(L.File[1], "");
    EXPECT_EQ(h.LayerPresent[5], k.present);
    EXPECT_EQ(h.LayerFiles[1].trimmed(), dir.File("first"));
    EXPECT_EQ(h.LayerFiles[2].trimmed(), dir.File("second"));
    EXPECT_EQ(h.LayerFiles[5].trimmed(), "");
  }
}

// A file refused inside a polyline keeps nothing of what it read: the next file's streets are the
// layer's, in the kept vertices and in the redraw from them (what the refused file drew while it
// was read is its caller's to draw over).
TEST_F(StreetLayersTest, AFileRefusedInsideAPolylineKeepsNoneOfIt) {
  const StreetVertex a = In(1), b = In(2), c = In(3), d = In(4), e = In(-5, 5), f = In(-6, 5);
  using Segment = std::vector<double>;
  const auto segment = [](StreetVertex p, StreetVertex q) { return Segment{p.x, p.y, q.x, q.y}; };
  const struct {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<Segment> drawn;  // while the refused file was read
  } cases[] = {
      {"binary, cut inside the record after the fourth vertex",
       "cut.qxb",
       [&] {
         const std::vector<uint8_t> v =
             EncodeBinaryStreets({{a, b, c, d}}, {.trailingSeparator = false, .partialRecordBytes = 3});
         return std::string(v.begin(), v.end());
       }(),
       {segment(a, b), segment(b, c), segment(c, d)}},
      {"DXF, a latitude that is no number at the third vertex",
       "cut.qxm",
       EncodeDxfStreets({{a, b, c, d}}, {.crlf = false, .header = false, .badYAt = 3, .badText = "x"}),
       {segment(a, b)}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    maps = MapState{};
    canvas.calls.clear();
    dir.Write(k.file, k.bytes);
    dir.Write("sound.qxm", EncodeDxfStreets({{e, f}}));
    StreetLayer& L = maps.Layers[2];
    L.Use = true;
    L.Present[0] = L.Present[1] = true;
    L.File[0] = dir.File(k.file);
    L.File[1] = dir.File("sound.qxm");
    ReadStreetLayerFiles(s, maps, 2, kRgbBlack, pic, host);
    EXPECT_EQ(ui.TakeTexts().size(), 1u);

    EXPECT_EQ(StoredOf(2), (Stored{P(e), P(f), {0, 0}}));
    std::vector<Segment> drawn = k.drawn;
    drawn.push_back(segment(e, f));
    const auto lines = [&] {
      std::vector<Segment> out;
      for (const CanvasCall& call : canvas.Calls(CanvasOp::Line)) out.push_back(call.args);
      return out;
    };
    EXPECT_EQ(lines(), drawn);
    canvas.calls.clear();
    host.readers.DrawSavedMap(s, maps, 2, kRgbBlack, pic, host);
    EXPECT_EQ(lines(), std::vector<Segment>{segment(e, f)});
  }
}

// A named pipe in place of a street file is refused at once, as a folder is.
TEST_F(StreetLayersTest, APipeIsRefusedAsAFolder) {
  const std::string folder = dir.File("in.qxb");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  PipeInPlace pipe(dir.File("pipe.qxb"));
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "dxf");
    const auto read = [&](const std::string& path) {
      err = 0;
      if (binary)
        host.readers.DrawRoadMap(s, maps, path, err, kRgbBlack, 1, pic, host);
      else
        host.readers.DrawRoadMap2(s, maps, path, err, kRgbBlack, 1, pic, host);
      EXPECT_EQ(err, -1);
    };
    read(folder);
    const std::vector<std::string> refused = ui.TakeTexts();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(pipe.ReturnsAtOnce([&] { read(pipe.path()); }));
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{ReplaceAll(refused[0], folder, pipe.path())});
  }
}

}  // namespace
}  // namespace tavri
