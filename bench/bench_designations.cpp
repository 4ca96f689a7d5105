// Designation parsing speed: a group store parses up to 75 definitions of 500 characters at
// once, and reports parse a designation before every run. Goal: a 500-character definition of
// keys and ranges, and "*", each under 1 ms against 32,767 sectors or facilities. Chain names
// cost a pass over all facilities each; the last benchmark names 40 of them to show that cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/ui.h"
#include "model/designations.h"
#include "model/redim_model.h"
#include "session/session.h"

namespace {

using namespace tavri;

constexpr int16_t kElements = 32767;

// Answers every box with OK; a well-formed definition below shows none.
class SilentUi : public Ui {
 public:
  Answer MsgBox(const std::string&, MsgStyle, const std::string&) override {
    ++boxes;
    return Answer::OK;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
  int boxes = 0;
};

// Element i has the key i (stored as i x 100); facilities belong to one of 40 chains.
std::unique_ptr<Session> BigModel(bool facilities) {
  auto s = std::make_unique<Session>();
  ModelHeader& h = s->model.Header;
  h.MaxFacilities = facilities ? kElements : 1;
  h.MaxSectors = facilities ? 1 : kElements;
  RedimModel(*s);
  if (facilities) {
    h.FacilityCount = kElements;
    for (size_t i = 1; i <= static_cast<size_t>(kElements); ++i) {
      s->model.Facilities[i].MapKey = static_cast<int32_t>(i * 100);
      s->model.FacilityTexts[i].Chain.set("Chain " + std::to_string(i % 40));
    }
  } else {
    h.SectorCount = kElements;
    for (size_t i = 1; i <= static_cast<size_t>(kElements); ++i)
      s->model.Sectors[i].MapKey = static_cast<int32_t>(i * 100);
  }
  return s;
}

// Keys and ranges spread over the whole model, as long as 500 characters allow, none twice.
std::string KeysAndRanges() {
  std::string text;
  for (int k = 1;; k += 331) {
    const std::string item = k % 2 == 0 ? std::to_string(k) : std::to_string(k) + "-" + std::to_string(k + 40);
    if (text.size() + item.size() + 1 > 500) break;
    if (!text.empty()) text += ',';
    text += item;
  }
  return text;
}

void BM_SectorDefinition500(benchmark::State& state) {
  auto s = BigModel(false);
  SilentUi ui;
  s->model.SectorGroupDefs[1].set(KeysAndRanges());
  for (auto _ : state) {
    const bool failed = ParseSecGrp(*s, ui, 1);
    benchmark::DoNotOptimize(failed);
  }
  if (ui.boxes != 0) state.SkipWithError("the definition drew a message");
  state.counters["selected"] = s->selection.Count;
}
BENCHMARK(BM_SectorDefinition500)->Unit(benchmark::kMicrosecond);

void BM_AllFacilities(benchmark::State& state) {
  auto s = BigModel(true);
  SilentUi ui;
  s->selection.DesignationText = "*";
  for (auto _ : state) {
    const bool failed = ParseFacGrp(*s, ui, 0);
    benchmark::DoNotOptimize(failed);
  }
  if (ui.boxes != 0) state.SkipWithError("the designation drew a message");
  state.counters["selected"] = s->selection.Count;
}
BENCHMARK(BM_AllFacilities)->Unit(benchmark::kMicrosecond);

void BM_FacilityChains(benchmark::State& state) {
  auto s = BigModel(true);
  SilentUi ui;
  std::string text;
  for (int c = 0; c < 40; ++c) text += (c == 0 ? "" : ",") + std::string("chain ") + std::to_string(c);
  s->model.FacilityGroupDefs[1].set(text);
  for (auto _ : state) {
    const bool failed = ParseFacGrp(*s, ui, 1);
    benchmark::DoNotOptimize(failed);
  }
  if (ui.boxes != 0) state.SkipWithError("the definition drew a message");
  state.counters["selected"] = s->selection.Count;
}
BENCHMARK(BM_FacilityChains)->Unit(benchmark::kMicrosecond);

}  // namespace
