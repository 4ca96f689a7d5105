// Writes the market-pass benchmark's market as NumPy arrays (.npy) and its scalars as market.json
// into a folder, with what the engine computes from them (each sector's total pull and demand,
// each facility's volume), so that bench/numpy_market_pass.py can run the same pass in NumPy on
// the same market and check its results against the engine's.
//
//   tavri_market_arrays FOLDER
//
// Sector-by-facility arrays are (sectors, facilities), a sector's facilities side by side, as the
// engine keeps its matrices. Override lists are written in list order with 0-based indexes; the
// lifestyle weights as (segments, facilities) with each sector's segment (-1: none applies).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/market_calc.h"
#include "marketgen/pass_market.h"
#include "model/lifestyle.h"
#include "model/model.h"
#include "session/session.h"

namespace {

template <class T>
constexpr const char* kDescr = "";
// NumPy type strings: "<" marks little-endian values, "|" a type without byte order, and the
// letter and digit give the kind and the size in bytes. WriteNpy copies values straight from
// memory, so "<" holds on a little-endian machine. A new element type needs its own specialization
// here.
template <>
constexpr const char* kDescr<float> = "<f4";
template <>
constexpr const char* kDescr<int16_t> = "<i2";
template <>
constexpr const char* kDescr<int32_t> = "<i4";
template <>
constexpr const char* kDescr<uint8_t> = "|u1";

// The .npy format, version 1.0: magic, a header length, a Python dict padded so that the data
// starts on a multiple of 64 bytes, then the values in C order.
template <class T>
bool WriteNpy(const std::filesystem::path& file, const std::vector<T>& values, std::vector<size_t> shape) {
  // Builds the text of a Python tuple. Two dimensions of 20000 and 1000 become "20000, 1000", the
  // last separator cut off. A single dimension keeps its comma, "1000, ", because Python reads
  // (1000) as a plain number and (1000, ) as a tuple.
  std::string dims;
  for (size_t d : shape) dims += std::to_string(d) + ", ";
  if (shape.size() > 1) dims.resize(dims.size() - 2);
  std::string header = std::string("{'descr': '") + kDescr<T> + "', 'fortran_order': False, 'shape': (" + dims + "), }";
  // Ten bytes come before the dict: eight of magic and version and two of header length; the 1 is
  // the closing newline. A total of 72 is 8 past a multiple of 64, so 56 spaces bring it to 128.
  // The outer % 64 adds nothing when the total is already a multiple.
  const size_t total = 10 + header.size() + 1;
  header.append((64 - total % 64) % 64, ' ');
  header += '\n';
  std::ofstream out(file, std::ios::binary);
  // The count of 8 is given because the version ends in a zero byte, where a C string would stop.
  out.write("\x93NUMPY\x01\x00", 8);
  // The length covers the dict, the padding and the newline but not the ten bytes before them. It
  // is written low byte first, whatever the machine's own order.
  const uint16_t length = static_cast<uint16_t>(header.size());
  const char le[2] = {static_cast<char>(length & 0xff), static_cast<char>(length >> 8)};
  out.write(le, 2);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(T)));
  // A file that cannot be opened leaves the stream failed and the writes after it do nothing, so
  // this one test covers the open too.
  return static_cast<bool>(out);
}

// Returns 2 for wrong arguments, 1 for a failure and 0 for success. The market is calculated
// first, since the distances, volumes, pulls and demand are read from its CalcState; the facility
// and sector loops then build the key indexes that the override export looks up.
int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavri_market_arrays FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code made;
  // With the error_code overload a folder that already exists is no error, and a failure is
  // reported here instead of thrown.
  std::filesystem::create_directories(folder, made);
  if (made) {
    std::fprintf(stderr, "cannot make the folder %s: %s\n", argv[1], made.message().c_str());
    return 1;
  }
  tavri::WorkerPool pool(0);
  std::unique_ptr<tavri::Session> session = tavri::MakePassMarket(pool);
  tavri::Model& m = session->model;
  tavri::CalcState& c = session->calc;
  tavri::NullProgress progress;
  tavri::CalcMarket(m, c, session->run, progress, pool);

  const size_t facilities = tavri::kPassMarketFacilities, sectors = tavri::kPassMarketSectors;
  bool ok = true;
  auto write = [&](const char* name, const auto& values, std::vector<size_t> shape) {
    if (!WriteNpy(folder / (std::string(name) + ".npy"), values, std::move(shape))) {
      std::fprintf(stderr, "cannot write %s in %s\n", name, argv[1]);
      ok = false;
    }
  };

  // The engine's matrix takes (facility, sector), both from 1. The flat array counts from 0 with
  // the sector as the slow index, so with 1000 facilities, facility 3 of sector 2 lands at 1 *
  // 1000 + 2 = 1002.
  std::vector<float> distances(facilities * sectors);
  for (size_t s = 0; s < sectors; ++s)
    for (size_t k = 0; k < facilities; ++k) distances[s * facilities + k] = c.DistanceMatrix.unchecked(k + 1, s + 1);
  write("distances", distances, {sectors, facilities});

  std::vector<float> size(facilities), image(facilities), curve(facilities), radius(facilities), volume(facilities);
  std::vector<uint8_t> closed(facilities);
  // Map key to 0-based row, filled by the two loops below and read by the overrides lambda.
  std::map<int32_t, int32_t> facilityIndex, sectorIndex;
  for (size_t k = 0; k < facilities; ++k) {
    const tavri::FacilityRec& f = m.Facilities[k + 1];
    size[k] = m.FacilitySize[k + 1];
    image[k] = f.Image;
    curve[k] = f.Curve;
    radius[k] = f.Radius;
    closed[k] = m.ClosedFlag[k + 1] ? 1 : 0;
    volume[k] = c.FacilityVolume[k + 1];
    // emplace refuses a key that is already there, so a duplicate clears ok and the run ends
    // before any override is turned into indexes.
    if (!facilityIndex.emplace(f.MapKey, static_cast<int32_t>(k)).second) ok = false;
  }
  write("facility_size", size, {facilities});
  write("facility_image", image, {facilities});
  write("facility_curve", curve, {facilities});
  write("facility_radius", radius, {facilities});
  write("facility_closed", closed, {facilities});
  write("engine_volume", volume, {facilities});

  const tavri::LifestyleWeightArray& w = m.LifestyleWeights;
  const size_t first = w.firstCount(), second = w.secondCount(), segments = first * second;
  std::vector<float> sradius(sectors), pce(sectors), floatPct(sectors), total(sectors), demand(sectors);
  std::vector<int16_t> pop(sectors);
  // A sector keeps -1 unless both parts of its segment pair pass the range check below.
  std::vector<int32_t> segment(sectors, -1);
  for (size_t s = 0; s < sectors; ++s) {
    const tavri::SectorRec& r = m.Sectors[s + 1];
    sradius[s] = r.Radius;
    pop[s] = r.CurrentPop;
    pce[s] = r.Pce;
    floatPct[s] = r.FloatPct;
    total[s] = c.TotalPull[s + 1];
    demand[s] = c.SectorDemand[s + 1];
    if (!sectorIndex.emplace(r.MapKey, static_cast<int32_t>(s)).second) ok = false;
    const tavri::SegmentPair seg = m.Lifestyle.SectorSegmentIndex[s + 1];
    // Both parts count from 1 and are flattened with the second as the fast index: with 4
    // second-level segments, pair (2, 3) becomes 1 * 4 + 2 = 6. The result picks a row of
    // lifestyle_weights, so both must use the same flattening.
    if (seg.first >= 1 && static_cast<size_t>(seg.first) <= first && seg.second >= 1 &&
        static_cast<size_t>(seg.second) <= second)
      segment[s] = static_cast<int32_t>(static_cast<size_t>(seg.first - 1) * second + (seg.second - 1));
  }
  write("sector_radius", sradius, {sectors});
  write("sector_pop", pop, {sectors});
  write("sector_pce", pce, {sectors});
  write("sector_float_pct", floatPct, {sectors});
  write("sector_segment", segment, {sectors});
  write("engine_total_pull", total, {sectors});
  write("engine_demand", demand, {sectors});

  // The engine holds a row of segments for each facility, and the loop turns that into a row of
  // facilities for each segment. A facility beyond the weight array keeps 100, the value
  // GenerateMarket fills in.
  std::vector<int16_t> weights(segments * facilities, 100);
  for (size_t k = 0; k < facilities && k < w.facilities(); ++k)
    for (size_t g = 0; g < segments; ++g) weights[g * facilities + k] = w.facility(k + 1)[g];
  write("lifestyle_weights", weights, {segments, facilities});

  // An override names its pair by map keys; the index form holds only while each key is one row's.
  if (!ok) {
    std::fprintf(stderr, "two facilities or two sectors share a map key\n");
    return 1;
  }
  const tavri::ModelHeader& h = m.Header;
  // Reads no further than both the header's count and the list's size; a negative count reads
  // nothing, where a bare cast to size_t would make it huge. Entries for the same pair are all
  // kept, in order.
  auto overrides = [&](const char* name, const tavri::Vec1<tavri::OverrideRec>& list, int16_t count) {
    std::vector<int32_t> fi, si;
    std::vector<float> value;
    for (size_t i = 1; i <= static_cast<size_t>(count > 0 ? count : 0) && i <= list.size(); ++i) {
      auto f = facilityIndex.find(list[i].FacilityKey);
      auto s = sectorIndex.find(list[i].SectorKey);
      if (f == facilityIndex.end() || s == sectorIndex.end()) continue;  // applies to no pair
      fi.push_back(f->second);
      si.push_back(s->second);
      value.push_back(list[i].Value);
    }
    // Element i of the three arrays is one override. An empty list still writes its files, with
    // shape (0, ), so the reader finds the same set of names for every market.
    const std::string base = std::string(name) + "_override_";
    write((base + "facility").c_str(), fi, {fi.size()});
    write((base + "sector").c_str(), si, {si.size()});
    write((base + "value").c_str(), value, {value.size()});
  };
  overrides("radius", m.RadiusOverrides, h.RadiusOverrideCount);
  overrides("curve", m.CurveOverrides, h.CurveOverrideCount);
  overrides("image", m.ImageOverrides, h.ImageOverrideCount);

  std::ofstream json(folder / "market.json");
  // Nine significant digits are enough to read any float back to the same bits.
  json.precision(9);
  json << "{\"facilities\": " << facilities << ", \"sectors\": " << sectors << ", \"map_scale\": " << h.MapScale
       << ", \"distance_factor\": " << h.DistanceFactor << ", \"area_factor\": " << h.AreaFactor
       << ", \"default_radius\": " << h.DefaultRadius << ", \"max_distance\": " << tavri::PullCutoff(m)
       << ", \"lifestyle\": " << (tavri::LifestyleSchemeOn(h.LifestyleScheme) ? "true" : "false") << "}\n";
  if (!json) {
    std::fprintf(stderr, "cannot write market.json in %s\n", argv[1]);
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Turns an exception into a message and exit code 1; uncaught, it would end the process through
  // std::terminate.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavri_market_arrays: %s\n", e.what());
    return 1;
  }
}
