// The MapLink and MapInfo readers (facility and sector lists, trade-area reports, barrier files):
// any bytes are read or refused with an error, never a crash or a write outside the arrays they
// were given; a list read never counts more than its maximum, and a barrier never holds more
// than ten crosspoints. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "imports/maplink_read.h"
#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  constexpr size_t kMax = 6;
  FuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const std::string_view bytes = in.Rest();
  AnsweringUi ui;
  Model m;
  m.Sectors = Vec1<SectorRec>(kMax);
  m.SectorDemos = Vec1<SectorDemo>(kMax);
  try {
    switch (choice % 4) {
      case 0: {
        m.Facilities = Vec1<FacilityRec>(kMax);
        m.FacilitySize = Vec1<float>(kMax);
        m.ClosedFlag = Vec1<bool>(kMax);
        m.SisterMember = Vec1<bool>(kMax);
        m.LifestyleWeights = LifestyleWeightArray(3, 2, kMax);
        if (ReadFacML(bytes, "fuzz.txt", m) > static_cast<int>(kMax))
          PropertyFailed("more facilities than the maximum");
        break;
      }
      case 1:
        m.Lifestyle.SectorSegmentIndex = Vec1<SegmentPair>(kMax);
        m.Lifestyle.DefaultSegmentCode = "O8";
        if (ReadSecML(bytes, "fuzz.txt", m, ui) > static_cast<int>(kMax))
          PropertyFailed("more sectors than the maximum");
        break;
      case 2: {
        for (size_t k = 1; k <= kMax; ++k) m.Sectors[k].MapKey = static_cast<int32_t>(k * 50);
        const int count = static_cast<int>(choice / 4 % (kMax + 1));
        if (const auto figures = ReadTAML(bytes, m.Sectors, count, ui)) {
          for (const TradeAreaFigures& f : *figures)
            if (f.sector < 1 || f.sector > count) PropertyFailed("a figure for a sector the report may not name");
        }
        break;
      }
      default: {
        Vec1<BarrierRec> barriers(kMax);
        if (ReadBarML(bytes, barriers, ui) > static_cast<int>(kMax)) PropertyFailed("more barriers than the maximum");
        for (const BarrierRec& b : barriers)
          if (b.CrossCount > 10) PropertyFailed("more than ten crosspoints");
        break;
      }
    }
  } catch (const RuntimeError&) {
  } catch (const SectorFileError&) {
  }
  return 0;
}
