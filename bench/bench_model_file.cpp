// Writing and reading a model of 1,000 facilities and 10,000 sectors with distances and volumes
// (goal: each under 1 s), and reading one whose sectors are stored in reverse key order (goal:
// under 1.5 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records.h"
#include "base/ui.h"
#include "calc/read_model.h"
#include "marketgen/market_generator.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "session/session.h"

namespace {

class SilentUi : public tavri::Ui {
 public:
  tavri::Answer MsgBox(const std::string&, tavri::MsgStyle, const std::string&) override { return tavri::Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const tavri::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<tavri::PrintChoice> PrinterDialog(const tavri::PrintDialogRequest&) override { return std::nullopt; }
};

// The market with every distance and volume current; reversed: sectors stored in descending key
// order.
std::unique_ptr<tavri::Session> Market(bool reversed) {
  tavri::MarketSpec spec;
  spec.seed = 11;
  spec.facilities = 1000;
  spec.sectors = 10000;
  auto s = std::make_unique<tavri::Session>();
  tavri::GenerateMarket(spec, *s);
  s->env.programPath = "/nonexistent/tavri";
  s->env.today = tavri::FixedClock(tavri::Date{2010, 4, 27});
  s->sys.SysHeader = tavri::DefaultSysHeader();
  s->sys.SysSettings = tavri::DefaultSysSettings();
  s->sys.SysFolder = "/nonexistent/";
  tavri::Model& m = s->model;
  const size_t sectors = static_cast<size_t>(m.Header.SectorCount);
  if (reversed) {
    std::reverse(m.Sectors.begin(), m.Sectors.begin() + sectors);
    std::reverse(m.SectorDemos.begin(), m.SectorDemos.begin() + sectors);
    std::reverse(m.ExtraSecCols.begin(), m.ExtraSecCols.begin() + sectors);
  }
  for (size_t f = 1; f <= static_cast<size_t>(m.Header.FacilityCount); ++f) {
    s->calc.FacilityVolume[f] = static_cast<float>(f) * 10.5f;
    for (size_t j = 1; j <= sectors; ++j) s->calc.DistanceMatrix(f, j) = static_cast<float>(f + j) / 16;
  }
  s->calc.DistancesCalculated = true;
  s->calc.MarketCalculated = true;
  return s;
}

std::string TempPath(const char* name) { return std::string(P_tmpdir) + "/tavri-bench-" + name; }

void BM_WriteData(benchmark::State& state) {
  auto s = Market(false);
  SilentUi ui;
  const std::string path = TempPath("write.bal");
  for (auto _ : state) {
    if (!tavri::WriteData(*s, ui, path)) state.SkipWithError("save failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_WriteData)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sink over a buffer with room for the whole file, emptied before each encoding: the encoding
// is measured, not the growth of the buffer or the first touch of its pages.
class ReservedSink : public tavri::ByteSink {
 public:
  explicit ReservedSink(size_t room) { bytes_.reserve(room); }
  void Write(const void* data, size_t n) override {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void Clear() { bytes_.clear(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

void BM_EncodeModelFile(benchmark::State& state) {
  auto s = Market(false);
  tavri::VectorSink first;
  tavri::WriteModelFile(*s, tavri::PrepareSaveHeader(*s, tavri::MakeSaveStamp(s->env)), first);
  ReservedSink sink(first.bytes().size());
  tavri::WriteModelFile(*s, tavri::PrepareSaveHeader(*s, tavri::MakeSaveStamp(s->env)), sink);  // pages touched
  for (auto _ : state) {
    sink.Clear();
    tavri::ModelHeader h = tavri::PrepareSaveHeader(*s, tavri::MakeSaveStamp(s->env));
    tavri::WriteModelFile(*s, h, sink);
    benchmark::DoNotOptimize(sink.bytes().data());
  }
  state.counters["bytes"] = static_cast<double>(sink.bytes().size());
}
BENCHMARK(BM_EncodeModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: sectors stored in reverse key order (0 or 1).
void BM_ReadDataVesk(benchmark::State& state) {
  const std::string path = TempPath("read.bal");
  {
    auto s = Market(state.range(0) != 0);
    SilentUi ui;
    if (!tavri::WriteData(*s, ui, path)) state.SkipWithError("save failed");
  }
  auto t = std::make_unique<tavri::Session>();
  t->sys.SysFolder = "/nonexistent/";
  SilentUi ui;
  // A first read before the timing: the file in the page cache and the session's arrays at their
  // size. Each read still builds its scratch model and swaps it in, as every read must.
  if (!tavri::ReadDataVesk(*t, ui, path)) state.SkipWithError("read failed");
  for (auto _ : state) {
    if (!tavri::ReadDataVesk(*t, ui, path)) state.SkipWithError("read failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadDataVesk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
