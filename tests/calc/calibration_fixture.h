// Markets for the calibration tests: a generated market whose observed volumes come from known
// images, so a calibration has something true to find.
#pragma once

#include <array>

#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "marketgen/market_generator.h"
#include "session/session.h"

namespace tavri {

// Open facilities with images `truth`; every draw 100 and observed volume the volume those images
// give; the images then all set to 100.
inline Session KnownImageMarket(std::array<float, 3> truth = {50, 100, 200}, int sectors = 40) {
  Session s;
  MarketSpec spec;
  spec.facilities = 3;
  spec.sectors = sectors;
  spec.closedShare = 0;
  GenerateMarket(spec, s);
  s.run.Vocabulary = MakeVocabularyWords(1);
  ModelHeader& h = s.model.Header;
  h.HighImage = 1000;
  h.LowImage = 1;
  h.FitTolerance = 0.005f;
  for (size_t k = 1; k <= 5; ++k) h.IpaWeights[k] = 20;
  h.PriceWeight = 100;
  h.ImageOverrideCount = 0;
  for (size_t f = 1; f <= 3; ++f) {
    s.model.ClosedFlag[f] = false;
    s.model.Facilities[f].Image = truth[f - 1];
    s.model.Facilities[f].DrawPct = 100;
  }
  WorkerPool pool(1);
  NullProgress progress;
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  for (size_t f = 1; f <= 3; ++f) {
    s.model.Facilities[f].ObservedVolume = s.calc.FacilityVolume[f];
    s.model.Facilities[f].Image = 100;
  }
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
  return s;
}

}  // namespace tavri
