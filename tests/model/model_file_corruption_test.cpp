// Damaged model files: a written model with every section, cut at every length and with every
// single byte changed. Each read either succeeds or fails with a message, and a failed read leaves
// the model in memory exactly as it was. The sanitizer and fuzz builds walk every length and
// byte; the ordinary build takes a stratified sample that still cuts and changes every section
// (see ForEachCut).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/read_model.h"
#include "model/model_file.h"
#include "model_file_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

class ModelFileCorruption : public testing::Test {
 protected:
  void SetUp() override {
    Session s;
    BuildFixtureModel(s, dir);
    original = EncodeModelFile(s, MakeSaveStamp(s.env));
    sections = SectionStarts(PrepareSaveHeader(s, MakeSaveStamp(s.env)));
    SetFileTestEnvironment(live, dir);
    live.env.memoryLimit = 16u << 20;
    ui.AnswerAllWith(Answer::OK);
    ASSERT_TRUE(ReadModelBytes(live, ui, original, path));
    baseline = Fingerprint();
  }

  // What the model in memory would write, with the state a read sets beside it.
  std::vector<uint8_t> Fingerprint() {
    std::vector<uint8_t> f = EncodeModelFile(live, MakeSaveStamp(live.env));
    std::string extra = live.run.ModelKind + live.run.ModelPath + (live.calc.MarketCalculated ? "M" : "m") +
                        std::to_string(live.sys.SysSettings.DistancesStored);
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
  }

  // Reads the damaged bytes; after a failure the model must be as it was, after a success it is
  // put back by reading the original.
  void Check(const std::vector<uint8_t>& bytes, const std::string& what) {
    ui.boxes.clear();
    if (ReadModelBytes(live, ui, bytes, path)) {
      ui.boxes.clear();
      ASSERT_TRUE(ReadModelBytes(live, ui, original, path)) << what;
      return;
    }
    ASSERT_FALSE(ui.boxes.empty()) << what << ": failed without a message";
    ASSERT_EQ(Fingerprint(), baseline) << what << ": the model changed";
  }

  TempDir dir;
  const std::string path = "/models/fixture.bal";
  std::vector<uint8_t> original;
  std::vector<size_t> sections;
  std::vector<uint8_t> baseline;
  Session live;
  ScriptedUi ui;
};

TEST_F(ModelFileCorruption, CutAtEveryLength) {
  ForEachCut(
      original, [&](const std::vector<uint8_t>& bytes, const std::string& what) { Check(bytes, what); }, sections);
}

TEST_F(ModelFileCorruption, EverySingleByteChanged) {
  ForEachChangedByte(
      original, [&](const std::vector<uint8_t>& bytes, const std::string& what) { Check(bytes, what); }, sections);
}

}  // namespace
}  // namespace tavri
