/*
 * Runs the market forward from randomly drawn images and stores the resulting volumes as the
 * observed ones, then overwrites the images, so the returned vector alone keeps the answer.
 */
#include "marketgen/hidden_images.h"

#include <algorithm>
#include <random>

#include "base/ui.h"
#include "calc/market_calc.h"
#include "session/session.h"

namespace tavri {

std::vector<float> HideImages(const HiddenImages& spec, Session& s, WorkerPool& pool) {
  Model& m = s.model;
  const size_t n = static_cast<size_t>(std::max<int16_t>(0, m.Header.FacilityCount));
  // Uniform numbers from the engine's raw output only, as the generator draws them.
  std::mt19937_64 engine(spec.seed);
  auto unit = [&] { return static_cast<double>(engine() >> 11) * 0x1.0p-53; };
  std::vector<float> truth(n);
  for (size_t f = 1; f <= n; ++f) {
    m.ClosedFlag[f] = false;
    truth[f - 1] = static_cast<float>(spec.low + (spec.high - spec.low) * unit());
    m.Facilities[f].Image = truth[f - 1];
  }
  // Marks the results stale, since the images have just changed.
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
  NullProgress progress;
  CalcMarket(m, s.calc, s.run, progress, pool);
  for (size_t f = 1; f <= n; ++f) {
    FacilityRec& r = m.Facilities[f];
    // A volumeNoise of 0.02 gives factors from 0.98 to 1.02.
    const double noise = 1.0 + spec.volumeNoise * (2.0 * unit() - 1.0);
    const double draw = r.DrawPct > 0 ? r.DrawPct : 100.0;
    r.DrawPct = static_cast<float>(draw);
    // A volume of 5000 at a draw of 10 % is stored as 50000.
    r.ObservedVolume = static_cast<float>(s.calc.FacilityVolume[f] * noise * 100.0 / draw);
    r.Image = spec.startImage;
  }
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
  return truth;
}

}  // namespace tavri
