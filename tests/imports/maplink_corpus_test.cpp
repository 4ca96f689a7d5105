// The MapLink and MapInfo readers on damaged files: every prefix of a good file and the file with
// single bytes changed is read whole or refused with an error, never a crash, and never writes
// beyond the arrays it was given.
#include <gtest/gtest.h>

#include "imports/maplink_read.h"
#include "maplink_files.h"
#include "model/model.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr size_t kMax = 4;

Model Sized() {
  Model m;
  m.Facilities = Vec1<FacilityRec>(kMax);
  m.FacilitySize = Vec1<float>(kMax);
  m.ClosedFlag = Vec1<bool>(kMax);
  m.SisterMember = Vec1<bool>(kMax);
  m.LifestyleWeights = LifestyleWeightArray(3, 2, kMax);
  m.Sectors = Vec1<SectorRec>(kMax);
  m.SectorDemos = Vec1<SectorDemo>(kMax);
  m.Lifestyle.SectorSegmentIndex = Vec1<SegmentPair>(kMax);
  m.Lifestyle.DefaultSegmentCode = "O8";
  return m;
}

// Calls read on every prefix of bytes and on bytes with each position changed to a few values.
template <typename Read>
void Damage(const std::string& bytes, Read read) {
  for (size_t n = 0; n <= bytes.size(); ++n) read(bytes.substr(0, n));
  for (size_t i = 0; i < bytes.size(); ++i) {
    for (char b : {'\0', '\t', '\n', ',', '"', '9', '-', 'E', '.', ' ', '\xff'}) {
      std::string changed = bytes;
      changed[i] = b;
      read(changed);
    }
  }
}

TEST(MapLinkCorpusTest, DamagedFilesAreReadOrRefused) {
  Session s;
  BuildSmallModel(s, {.facilities = 3, .sectors = 3});
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);

  Model m = Sized();
  Damage(FacilityMapLinkFile(s), [&](const std::string& b) {
    try {
      EXPECT_LE(ReadFacML(b, "seed.txt", m), static_cast<int>(kMax));
    } catch (const RuntimeError&) {
    }
  });
  Damage(SectorMapLinkFile(s), [&](const std::string& b) {
    try {
      EXPECT_LE(ReadSecML(b, "seed.txt", m, ui), static_cast<int>(kMax));
    } catch (const SectorFileError&) {
    }
  });
  TradeAreaLine line{"1.5", "12.5", "1234", "20.5", "1.5", "12.3", "3", "4.5", "5.25", "25", "12", "2.65", "45678"};
  const std::string report = TradeAreaReport({line, line});
  Damage(report, [&](const std::string& b) {
    try {
      if (const auto figures = ReadTAML(b, m.Sectors, 3, ui)) {
        for (const TradeAreaFigures& f : *figures) EXPECT_TRUE(f.sector >= 1 && f.sector <= 3) << f.sector;
      }
    } catch (const RuntimeError&) {
    }
  });
  Vec1<BarrierRec> barriers(kMax);
  Damage("BARRIERS\r\n1,0,0,1,1\r\n\"2\",1.5,2,3,4\r\nPOINTS\r\n1,5,5\r\n2,6,6\r\n", [&](const std::string& b) {
    barriers = Vec1<BarrierRec>(kMax);
    try {
      EXPECT_LE(ReadBarML(b, barriers, ui), static_cast<int>(kMax));
    } catch (const RuntimeError&) {
    }
    for (const BarrierRec& r : barriers) EXPECT_LE(r.CrossCount, 10);
  });
}

}  // namespace
}  // namespace tavri
