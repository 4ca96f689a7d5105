// Damaged model files of the older layout: a small one with every section, cut at every length and
// with every single byte changed. Each read either succeeds or fails with a message, and a failed
// read leaves the model in memory, its path and its mode exactly as they were.
// The sanitizer and fuzz builds walk every length and byte; the ordinary build takes a stratified
// sample that still cuts and changes every section (see ForEachCut).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/read_model.h"
#include "legacy_model_builder.h"
#include "model/model_file.h"
#include "model_file_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

class LegacyModelFileCorruption : public testing::Test {
 protected:
  void SetUp() override {
    // Short surveys and no site keep the file small, so every byte can be tried.
    LegacyModel m = SmallLegacyModel();
    m.shortSurveys = true;
    m.sites.clear();
    LegacyFileBuilder file = m.File();
    original = file.Build();
    sections = {ModelHeader::kSize};
    for (int k = 0; k <= static_cast<int>(LegacySection::Sites); ++k) {
      const auto section = static_cast<LegacySection>(k);
      if (file.Has(section)) sections.push_back(static_cast<size_t>(file.PositionOf(section)));
    }

    Session s;
    BuildFixtureModel(s, dir, {.tactics = true});
    SetFileTestEnvironment(live, dir);
    live.env.memoryLimit = 16u << 20;
    ui.AnswerAllWith(Answer::OK);
    liveFile = EncodeModelFile(s, MakeSaveStamp(s.env));
    ASSERT_TRUE(ReadModelBytes(live, ui, liveFile, livePath));
    baseline = Fingerprint();
    // The undamaged file reads.
    Session t;
    SetFileTestEnvironment(t, dir);
    ASSERT_TRUE(ReadModelBytes(t, ui, original, path));
  }

  // What the model in memory would write, with the state a read sets beside it.
  std::vector<uint8_t> Fingerprint() {
    std::vector<uint8_t> f = EncodeModelFile(live, MakeSaveStamp(live.env));
    std::string extra = live.run.ModelKind + live.run.ModelPath + (live.calc.MarketCalculated ? "M" : "m") +
                        std::to_string(live.sys.SysSettings.DistancesStored);
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
  }

  // A damaged file either reads (and the live model is put back) or fails with a message and
  // changes nothing.
  void Check(const std::vector<uint8_t>& bytes, const std::string& what) {
    ui.boxes.clear();
    if (ReadModelBytes(live, ui, bytes, path)) {
      ui.boxes.clear();
      ASSERT_TRUE(ReadModelBytes(live, ui, liveFile, livePath)) << what;
      return;
    }
    ASSERT_FALSE(ui.boxes.empty()) << what << ": failed without a message";
    ASSERT_EQ(Fingerprint(), baseline) << what << ": the model changed";
  }

  TempDir dir;
  const std::string path = "/models/old.bal";
  const std::string livePath = "/models/live.p1";
  std::vector<uint8_t> original;
  std::vector<size_t> sections;
  std::vector<uint8_t> liveFile;
  std::vector<uint8_t> baseline;
  Session live;
  ScriptedUi ui;
};

TEST_F(LegacyModelFileCorruption, CutAtEveryLength) {
  ForEachCut(
      original, [&](const std::vector<uint8_t>& bytes, const std::string& what) { Check(bytes, what); }, sections);
}

TEST_F(LegacyModelFileCorruption, EverySingleByteChanged) {
  ForEachChangedByte(
      original, [&](const std::vector<uint8_t>& bytes, const std::string& what) { Check(bytes, what); }, sections);
}

}  // namespace
}  // namespace tavri
