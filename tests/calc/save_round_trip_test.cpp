// A model saved, opened and saved again gives the same file: opening rebuilds the sister bars,
// and the rebuilt bars must be the ones that were saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc/read_model.h"
#include "model/model_file.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

// The writer market with two sister pairs, facilities 1 and 2 and facilities 4 and 5.
std::unique_ptr<Session> PairedMarket(bool latLong) {
  auto s = std::make_unique<Session>();
  BuildWriterMarket(*s, {.facilities = 5, .sectors = 4, .latLong = latLong});
  Model& m = s->model;
  m.LifestyleWeights.fill(100);  // a save refuses weights out of range
  m.Header.LowImage = 1;         // header fields the reader would otherwise mend with a message
  m.Header.FitTolerance = 0.005f;
  m.Header.MaxSisterPairs = 2;
  m.SisterPairs.resize(2);
  m.SisterBarriers.resize(2);
  const int members[2][2] = {{1, 2}, {4, 5}};
  for (size_t p = 1; p <= 2; ++p) {
    SisterPair& pair = m.SisterPairs[p];
    pair.PairKey = static_cast<int32_t>(p) * 100;
    pair.Facility1Key = m.Facilities[static_cast<size_t>(members[p - 1][0])].MapKey;
    pair.Facility2Key = m.Facilities[static_cast<size_t>(members[p - 1][1])].MapKey;
    pair.Strength1 = pair.Strength2 = 1.25f;
  }
  m.Header.SisterPairCount = 2;
  return s;
}

TEST(SaveRoundTrip, SavingAnOpenedModelAgainGivesTheSameBytes) {
  for (const bool latLong : {false, true}) {
    SCOPED_TRACE(latLong ? "latitude/longitude" : "planar");
    TempDir dir;
    ScriptedUi ui;
    auto made = PairedMarket(latLong);
    ASSERT_TRUE(WriteData(*made, ui, dir.File("made.bal")));
    // Opened and saved, twice over: each save the same, every bar where the last open put it.
    auto first = std::make_unique<Session>();
    ASSERT_TRUE(ReadDataVesk(*first, ui, dir.File("made.bal")));
    ASSERT_TRUE(WriteData(*first, ui, dir.File("first.bal")));
    auto second = std::make_unique<Session>();
    ASSERT_TRUE(ReadDataVesk(*second, ui, dir.File("first.bal")));
    ASSERT_TRUE(WriteData(*second, ui, dir.File("second.bal")));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(dir.Read("second.bal"), dir.Read("first.bal"));
    for (size_t p = 1; p <= 2; ++p) {
      const BarrierRec& bar = second->model.SisterBarriers[p];
      EXPECT_EQ(bar, first->model.SisterBarriers[p]) << p;
      EXPECT_NE(bar.Y1, bar.Y2) << p;  // a bar across the line of the facilities
    }
  }
}

}  // namespace
}  // namespace tavri
