#include "maps/street_layers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/codec.h"
#include "base/large_pages.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

namespace {

// A polyline's flags (group code 70) close it when their lowest bit is set; a value that is no
// integer a flag word can hold (a damaged file) closes nothing.
bool ClosedFlag(const NumResult<float>& flags) {
  if (!flags.ok() || !(flags.value >= 0 && flags.value < 65536.0f)) return false;
  return (static_cast<int>(flags.value) & 1) != 0;
}

// Makes room for more vertices, four times the room at each growth so that a long layer is copied
// seldom. The new block is given large pages before the copy touches it: the copy and the appends
// that fill it then fault once per 2 MB instead of once per 4 KB, which is most of an append's cost.
void GrowVertices(std::vector<float>& v) {
  std::vector<float> grown;
  grown.reserve(std::max<size_t>(v.capacity() * 4, 4096));
  AdviseLargePages(grown.data(), grown.capacity() * sizeof(float));
  grown.assign(v.begin(), v.end());
  v.swap(grown);
}

struct Point {
  float x = 0;
  float y = 0;
};

// The box round the model; a point is inside when strictly within it.
struct ClipBox {
  float left = 0, right = 0, bottom = 0, top = 0;
  bool valid = false;
  bool Inside(Point p) const { return valid && left < p.x && p.x < right && bottom < p.y && p.y < top; }
};

ClipBox ModelClipBox(Session& s, MapState& maps) {
  Notices notices;  // the full view has told them already
  const std::optional<MapBox> box = FindMapBound(s.model, maps.DataBounds, notices);
  if (!box) return {};
  return {box->Left, box->Right, box->Bottom, box->Top, true};
}

StreetLayer* LayerOf(MapState& maps, int layer) {
  if (layer < 1 || layer > kStreetLayerCount) return nullptr;
  return &maps.Layers[static_cast<size_t>(layer)];
}

// A file opened for reading with a buffer of its own; closed when it goes.
class StreetFile {
 public:
  ~StreetFile() {
    if (f_) std::fclose(f_);
  }
  // 0, or the error number of the failed open.
  int Open(const std::string& path) {
    if (path.empty()) return kErrBadFileName;
    try {
      const int fd = OpenFileToRead(path);
      f_ = ::fdopen(fd, "rb");
      if (!f_) {
        const int e = errno;
        ::close(fd);
        return ErrorNumberForErrno(e);
      }
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  }
  // At the end: no byte is left.
  bool AtEnd() {
    if (pos_ < len_) return false;
    Fill();
    return pos_ >= len_;
  }
  // The next byte without taking it, or -1 at the end.
  int Peek() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_]);
  }
  // The next byte, or -1 at the end.
  int Get() {
    if (pos_ >= len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_++]);
  }
  // n bytes into out; error 62 when the file ends first.
  void Read(void* out, size_t n) {
    auto* o = static_cast<char*>(out);
    while (n > 0) {
      if (pos_ >= len_ && !Fill()) throw RuntimeError(kErrPastEnd);
      const size_t k = std::min(n, len_ - pos_);
      std::memcpy(o, buf_ + pos_, k);
      pos_ += k;
      o += k;
      n -= k;
    }
  }

 private:
  bool Fill() {
    pos_ = 0;
    len_ = f_ ? std::fread(buf_, 1, sizeof buf_, f_) : 0;
    if (len_ == 0 && f_ && std::ferror(f_)) throw RuntimeError(kErrPathAccess);
    return len_ > 0;
  }
  std::FILE* f_ = nullptr;
  char buf_[1 << 16];
  size_t pos_ = 0;
  size_t len_ = 0;
};

float LittleEndianFloat(const unsigned char* b) {
  const uint32_t u = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                     static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// The lines of a DXF file: they end at LF, CR LF or CR; a line longer than kDxfLineLimit is
// read to its end but kept as "" (other text). Reading past the end raises error 62. A line read
// ahead can be given back, to be read again next.
class DxfLines {
 public:
  explicit DxfLines(StreetFile& f) : f_(f) {}
  bool AtEnd() { return !back_ && f_.AtEnd(); }
  // The next line, trimmed.
  std::string Next() {
    if (back_) {
      std::string t = std::move(*back_);
      back_.reset();
      return t;
    }
    if (f_.AtEnd()) throw RuntimeError(kErrPastEnd);
    line_.clear();
    bool tooLong = false;
    for (;;) {
      const int c = f_.Get();
      if (c < 0 || c == '\n') break;
      if (c == '\r') {
        if (f_.Peek() == '\n') f_.Get();
        break;
      }
      if (line_.size() < kDxfLineLimit)
        line_.push_back(static_cast<char>(c));
      else
        tooLong = true;
    }
    if (tooLong) return {};
    return Trim(line_);
  }
  void GiveBack(std::string line) { back_ = std::move(line); }

 private:
  StreetFile& f_;
  std::string line_;
  std::optional<std::string> back_;
};

std::string ReaderBoxText(const char* sub, const std::string& path, const RuntimeError& e, int64_t count) {
  return std::string(" Sub ") + sub + "  file (" + path + ")- Error # " + std::to_string(e.number()) +
         " was generated by " + e.source() + "\r" + e.description() + "  record - " + std::to_string(count);
}

// A refusal of a DXF street file: the file, the line and what was expected there.
class DxfRefusal {
 public:
  DxfRefusal(const std::string& path, Ui& ui) : path_(path), ui_(ui) {}
  void operator()(int64_t line, const std::string& expected, const std::string& read) const {
    ui_.MsgBox(" Error reading " + path_ + " - line " + std::to_string(line) + " expected " + expected + " - read " +
               read);
  }

 private:
  const std::string& path_;
  Ui& ui_;
};

// A group code line: a whole number.
std::optional<int> GroupCode(const std::string& t) {
  if (t.empty() || t.size() > 4) return std::nullopt;
  int code = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    code = code * 10 + (c - '0');
  }
  return code;
}

// A coordinate's line: its number, or the refusal naming what was expected.
bool Coordinate(const std::string& t, int64_t line, const char* what, float& out, const DxfRefusal& refuse) {
  const NumResult<float> v = ParseFloat32(t);
  if (!v.ok()) {
    refuse(line, std::string(what) + " number", t);
    return false;
  }
  out = v.value;
  return true;
}

// What a refusal says was read where the file ends inside an entity.
constexpr char kFileEnd[] = "the end of the file";

// What stands after a group code: a coordinate's number, or the code's value.
std::string ValueExpected(int code) {
  if (code == 10) return "longitude number";
  if (code == 20) return "latitude number";
  return "the value of group code " + std::to_string(code);
}

// Group codes and values, two lines each, up to the group code 0 that ends the entity; the
// value after that 0 (the next entity's name) is given back to be read next. `take` sees each
// pair (code, value, line) and says false to stop the reading (it has refused the file). A file
// that ends inside the entity is refused: `expected()` says what the next group code had to be.
template <typename Take, typename Expected>
bool ReadGroups(DxfLines& in, int64_t& lines, const DxfRefusal& refuse, const Take& take, const Expected& expected) {
  for (;;) {
    if (in.AtEnd()) {
      refuse(lines + 1, expected(), kFileEnd);
      return false;
    }
    const std::string c = in.Next();
    ++lines;
    const std::optional<int> code = GroupCode(c);
    if (!code) {
      refuse(lines, "a group code", c);
      return false;
    }
    if (*code == 0) {
      // A group code 0 is followed by the name of the next entity (or EOF): a file cut here is
      // refused as one cut anywhere else in the entity.
      if (in.AtEnd()) {
        refuse(lines + 1, "the entity name after group code 0", kFileEnd);
        return false;
      }
      in.GiveBack(in.Next());
      return true;
    }
    if (in.AtEnd()) {
      refuse(lines + 1, ValueExpected(*code), kFileEnd);
      return false;
    }
    const std::string value = in.Next();
    ++lines;
    if (!take(*code, value, lines)) return false;
  }
}

// A DXF vertex entity after its "VERTEX" line, read as group codes and values up to the next
// entity: X from group 10, Y from group 20, whatever else it holds (a handle, subclass markers,
// Z, flags, a bulge) passed over. The layout README gives (8, layer, 10, X, 20, Y, 30, Z, 0) is
// read line for line as it always was. A vertex without X or Y, what is no number where a
// coordinate stands and a file that ends inside the vertex are refused (false).
bool ReadDxfVertex(DxfLines& in, int64_t& lines, Point& p, const DxfRefusal& refuse) {
  bool haveX = false, haveY = false;
  const auto missing = [&] {
    if (!haveX) return std::string("group code 10 (longitude)");
    return std::string(haveY ? "a group code" : "group code 20 (latitude)");
  };
  const auto take = [&](int code, const std::string& value, int64_t line) {
    if (code == 10) {
      haveX = true;
      return Coordinate(value, line, "longitude", p.x, refuse);
    }
    if (code == 20) {
      haveY = true;
      return Coordinate(value, line, "latitude", p.y, refuse);
    }
    return true;
  };
  if (!ReadGroups(in, lines, refuse, take, missing)) return false;
  if (!haveX || !haveY) {
    refuse(lines, missing(), "0");
    return false;
  }
  return true;
}

// Appends to the store of a layer a reader fills; an allocation that fails is the reader's error.
class StoreWriter {
 public:
  StoreWriter(MapState& maps, int layer, Ui& ui, int32_t limit) : maps_(maps), layer_(layer), ui_(ui), limit_(limit) {}
  void operator()(Point p) { Add(p.x, p.y); }
  void Break() { Add(0, 0); }
  int32_t Count() const {
    const StreetLayer* L = LayerOf(maps_, layer_);
    return L ? L->Count : 0;
  }
  // Forgets what was stored after the first n vertices.
  void CutTo(int32_t n) {
    if (StreetLayer* L = LayerOf(maps_, layer_)) L->Count = std::min(L->Count, std::max(n, 0));
  }

 private:
  void Add(float x, float y) {
    try {
      AddRoadVertex(maps_, layer_, x, y, ui_, limit_);
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    } catch (const std::length_error&) {
      throw RuntimeError(kErrOutOfMemory);
    }
  }
  MapState& maps_;
  int layer_;
  Ui& ui_;
  int32_t limit_;
};

// One polyline's run through the box round the model: each segment with an end inside drawn
// (unless `drawn` is off) and its first end stored. A run that leaves the box is closed, so that
// the redraw does not join it to the next; the polyline's end closes the open run with its last
// vertex and a break.
class RunWriter {
 public:
  RunWriter(const ClipBox& box, MapPicture& pic, Rgb colour, StoreWriter& store, bool drawn)
      : box_(box), pic_(pic), colour_(colour), store_(store), drawn_(drawn) {}
  void Begin(Point p) {
    p1_ = first_ = p;
    inRun_ = false;
    open_ = true;
    mark_ = store_.Count();
  }
  void Segment(Point p2) {
    if (box_.Inside(p1_) || box_.Inside(p2)) {
      if (drawn_) pic_.Line(p1_.x, p1_.y, p2.x, p2.y, colour_);
      store_(p1_);
      inRun_ = true;
    } else if (inRun_) {
      store_(p1_);
      store_.Break();
      inRun_ = false;
    }
    p1_ = p2;
  }
  // closed: the last vertex joined to the first before the end.
  void End(bool closed) {
    if (closed) Segment(first_);
    if (inRun_) store_(p1_);
    store_.Break();
    open_ = false;
  }
  // A file refused inside a polyline: the part drawn is kept and its run closed, as the polyline's
  // end there would, so that the redraw does not join it to the next file's first street. When
  // even that cannot be stored, the polyline goes from the store whole. Never throws.
  void Abandon() {
    if (!open_) return;
    open_ = false;
    try {
      if (inRun_) store_(p1_);
      store_.Break();
    } catch (const RuntimeError&) {
      store_.CutTo(mark_);
    }
  }

 private:
  const ClipBox& box_;
  MapPicture& pic_;
  Rgb colour_;
  StoreWriter& store_;
  bool drawn_;
  Point p1_, first_;
  bool inRun_ = false;
  bool open_ = false;
  int32_t mark_ = 0;
};

// Opens a street file; false after the message when it cannot be read.
bool OpenStreetFile(StreetFile& f, const std::string& path, const char* sub, int16_t& err, Ui& ui) {
  const int n = f.Open(path);
  if (n == 0) return true;
  err = -1;
  if (n == kErrFileNotFound || n == kErrPathNotFound || n == kErrBadFileName)
    ui.MsgBox(FileNotFoundMessage(path), MsgButtons::OK, kFileNotFoundTitle);
  else
    ui.MsgBox(ReaderBoxText(sub, path, RuntimeError(n), 0), MsgButtons::OK, "Error");
  return false;
}

}  // namespace

void InitStreetStore(StreetLayer& layer) {
  layer.X.assign(1, 0.0f);
  layer.Y.assign(1, 0.0f);
  layer.X.reserve(static_cast<size_t>(kStreetCapacityStep) + 1);
  layer.Y.reserve(static_cast<size_t>(kStreetCapacityStep) + 1);
  layer.Count = 0;
  layer.Capacity = kStreetCapacityStep;
}

void ClearStreetStore(StreetLayer& layer) {
  layer.X.clear();
  layer.X.shrink_to_fit();
  layer.Y.clear();
  layer.Y.shrink_to_fit();
  layer.Count = 0;
  layer.Capacity = 0;
}

bool AddRoadVertex(MapState& maps, int layer, float x, float y, Ui& ui, int32_t limit) {
  StreetLayer* L = LayerOf(maps, layer);
  if (!L) return false;
  if (L->Count >= limit) {
    if (L->LimitWarned < INT16_MAX) ++L->LimitWarned;
    if (L->LimitWarned == 1)
      ui.MsgBox("Layer " + std::to_string(layer) +
                " has exceeded the program limit (2,147,483,000 verticies). Subsequent streets on this level will be "
                "ignored");
    return false;
  }
  const size_t at = static_cast<size_t>(L->Count) + 1;
  // The arrays hold exactly the stored vertices after their unused first place.
  if (L->X.size() != at) L->X.resize(at, 0.0f);
  if (L->Y.size() != at) L->Y.resize(at, 0.0f);
  if (L->X.size() == L->X.capacity()) GrowVertices(L->X);
  if (L->Y.size() == L->Y.capacity()) GrowVertices(L->Y);
  L->X.push_back(x);
  L->Y.push_back(y);
  ++L->Count;
  if (L->Count > L->Capacity)
    L->Capacity = static_cast<int32_t>(std::min<int64_t>(int64_t{L->Capacity} + kStreetCapacityStep, INT32_MAX));
  return true;
}

std::string FileNotFoundMessage(const std::string& path) {
  return " File " + Trim(path) + " is not found and therfore cannot be displayed";
}

void FileStreetReaders::DrawSavedMap(Session&, MapState& maps, int layer, Rgb colour, MapPicture& pic, MapHost& host) {
  const StreetLayer* L = LayerOf(maps, layer);
  if (!L) return;
  // A yield may let the store be emptied; the bound is looked at again after each.
  const auto bound = [&] {
    return std::min<int64_t>(
        {int64_t{L->Count}, static_cast<int64_t>(L->X.size()) - 1, static_cast<int64_t>(L->Y.size()) - 1});
  };
  int64_t n = bound();
  if (n < 2) return;
  // A vertex with a coordinate of 0 breaks the line; each run between breaks is one polyline,
  // cut where the drawing yields.
  auto joined = [&](int64_t i) { return L->X[static_cast<size_t>(i)] != 0 && L->Y[static_cast<size_t>(i)] != 0; };
  auto draw = [&](int64_t first, int64_t last) {
    if (last > first)
      pic.Polyline(&L->X[static_cast<size_t>(first)], &L->Y[static_cast<size_t>(first)],
                   static_cast<size_t>(last - first + 1), colour);
  };
  int64_t run = 1;  // the first vertex of the run in hand
  int countdown = 1000;
  for (int64_t i = 2; i <= n; ++i) {
    if (!joined(i)) {
      draw(run, i - 1);
      run = i + 1;
    } else if (!joined(run)) {
      run = i;
    }
    if (--countdown == 0) {
      countdown = 1000;
      draw(run, i);
      host.Yield();
      if (maps.StopDrawing) return;
      n = bound();
      run = i;
    }
  }
  draw(run, n);
}

void FileStreetReaders::DrawRoadMap(Session& s, MapState& maps, const std::string& path, int16_t& err, Rgb colour,
                                    int layer, MapPicture& pic, MapHost& host) {
  StreetLayer* L = LayerOf(maps, layer);
  if (!L) {
    ui_.MsgBox(" Sub DrawRoadMap (ModTavDP)- Error # 9 was generated by " + std::string(kErrorSource) + "\r" +
                   ErrorDescription(kErrSubscript),
               MsgButtons::OK, "Error");
    return;
  }
  // Layer 4 is kept but not drawn on a map wider than the cut-off.
  const bool drawn = !(layer == 4 && maps.MapWidth / s.model.Header.DistanceFactor > maps.StreetCutoff);
  const ClipBox box = ModelClipBox(s, maps);
  if (L->Count == 0) InitStreetStore(*L);
  err = 0;
  int64_t records = 0;
  StreetFile f;
  ++opens_;
  if (!OpenStreetFile(f, path, "DrawRoadMap", err, ui_)) return;
  StoreWriter store(maps, layer, ui_, limit_);
  RunWriter run(box, pic, colour, store, drawn);
  const auto next = [&] {
    unsigned char b[8];
    f.Read(b, sizeof b);
    ++records;
    return Point{LittleEndianFloat(b), LittleEndianFloat(b + 4)};
  };
  try {
    for (;;) {
      host.Yield();
      if (f.AtEnd() || maps.StopDrawing) return;
      const Point p1 = next();
      if (p1.x == 0) continue;
      run.Begin(p1);
      for (;;) {
        // The end of the file ends the polyline as a separator would.
        const bool atEnd = f.AtEnd();
        const Point p2 = atEnd ? Point{} : next();
        if (p2.x == 0) {
          run.End(false);
          if (atEnd) return;
          break;
        }
        run.Segment(p2);
      }
    }
  } catch (const RuntimeError& e) {
    run.Abandon();
    err = -1;
    ui_.MsgBox(ReaderBoxText("DrawRoadMap", path, e, records), MsgButtons::OK, "Error");
    host.Yield();
  }
}

void FileStreetReaders::DrawRoadMap2(Session& s, MapState& maps, const std::string& path, int16_t& err, Rgb colour,
                                     int layer, MapPicture& pic, MapHost& host) {
  StreetLayer* L = LayerOf(maps, layer);
  if (!L) return;
  const ClipBox box = ModelClipBox(s, maps);
  if (L->Count == 0) InitStreetStore(*L);
  int64_t lines = 0;
  err = 0;
  StreetFile f;
  ++opens_;
  if (!OpenStreetFile(f, path, "DrawRoadMap2", err, ui_)) return;
  StoreWriter store(maps, layer, ui_, limit_);
  DxfLines in(f);
  const DxfRefusal refuse(path, ui_);
  RunWriter run(box, pic, colour, store, true);
  int64_t polylines = 0;
  const auto begin = [&](Point p) {
    run.Begin(p);
    ++polylines;
  };
  const auto refused = [&] {
    run.Abandon();
    err = -1;
  };
  // The group 70 of the POLYLINE entity in hand, read as its lines are passed over: bit 1 closes it.
  int64_t sincePolyline = -1;
  bool codeIs70 = false, closed = false;
  // Only the value of a group code 0 names an entity or ends the file: a layer or a text may be
  // called "VERTEX" or "EOF".
  bool named = false;
  try {
    for (;;) {
      // A file that ends without "EOF" ends here, after its last whole line.
      if (in.AtEnd()) break;
      std::string t = in.Next();
      ++lines;
      const bool keyword = named;
      named = GroupCode(t) == 0;
      if ((keyword && t == "EOF") || maps.StopDrawing) break;
      if (keyword && t == "POLYLINE") {
        sincePolyline = 0;
        closed = false;
        continue;
      }
      if (keyword && t == "LWPOLYLINE") {
        sincePolyline = -1;
        // Group 90 the count, 70 the flags, then a 10 (X) and a 20 (Y) for each vertex.
        std::vector<Point> points;
        bool lwClosed = false, waitingY = false;
        const auto take = [&](int code, const std::string& v, int64_t line) {
          if (code == 70) {
            lwClosed = ClosedFlag(ParseFloat32(v));
          } else if (code == 10) {
            if (waitingY) {
              refuse(line - 1, "group code 20 (latitude)", "10");
              return false;
            }
            points.emplace_back();
            waitingY = true;
            return Coordinate(v, line, "longitude", points.back().x, refuse);
          } else if (code == 20) {
            if (!waitingY) {
              refuse(line - 1, "group code 10 (longitude)", "20");
              return false;
            }
            waitingY = false;
            return Coordinate(v, line, "latitude", points.back().y, refuse);
          }
          return true;
        };
        const auto expected = [&] { return std::string(waitingY ? "group code 20 (latitude)" : "a group code"); };
        const bool whole = ReadGroups(in, lines, refuse, take, expected);
        if (whole && waitingY) refuse(lines, "group code 20 (latitude)", "0");
        if (!whole || waitingY) return refused();
        named = true;
        if (points.empty()) continue;
        begin(points.front());
        for (size_t k = 1; k < points.size(); ++k) run.Segment(points[k]);
        run.End(lwClosed && points.size() > 2);
        host.Yield();
        continue;
      }
      if (!keyword || t != "VERTEX") {
        if (sincePolyline >= 0) {
          // Passed over as group codes and values: odd lines codes, even lines values.
          ++sincePolyline;
          if (sincePolyline % 2 == 1) {
            codeIs70 = t == "70";
          } else if (codeIs70) {
            closed = ClosedFlag(ParseFloat32(t));
          }
        }
        continue;
      }
      const bool closes = sincePolyline >= 0 && closed;
      sincePolyline = -1;
      closed = false;
      Point p;
      if (!ReadDxfVertex(in, lines, p, refuse)) return refused();
      begin(p);
      int64_t vertices = 1;
      // Each vertex ends at a group code 0, so the line after it names the next entity.
      for (;;) {
        t = in.Next();
        if (t != "VERTEX") break;
        ++lines;
        Point p2;
        if (!ReadDxfVertex(in, lines, p2, refuse)) return refused();
        run.Segment(p2);
        ++vertices;
      }
      // The entity that ended the polyline (SEQEND, the next POLYLINE, "EOF") is read as any other.
      in.GiveBack(std::move(t));
      named = true;
      run.End(closes && vertices > 2);
      if (maps.StopDrawing) return;
      host.Yield();
    }
  } catch (const RuntimeError& e) {
    run.Abandon();
    err = -1;
    ui_.MsgBox(ReaderBoxText("DrawRoadMap2", path, e, lines), MsgButtons::OK, "Error");
    host.Yield();
    return;
  }
  if (polylines == 0 && !maps.StopDrawing) {
    err = -1;
    ui_.MsgBox(" Error reading " + path + " - no polyline (POLYLINE with VERTEX entities, or LWPOLYLINE) in its " +
               std::to_string(lines) + " lines; nothing to draw");
  }
}

}  // namespace tavri
