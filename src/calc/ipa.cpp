#include "calc/ipa.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/codec.h"
#include "base/ui.h"
#include "session.h"

namespace tavri {
namespace {

// Finite values first, larger first; every non-finite value after them, all equal.
bool Before(float a, float b) {
  const bool fa = std::isfinite(a), fb = std::isfinite(b);
  if (fa != fb) return fa;
  return fa && a > b;
}

float OrOne(float v) { return v == 0.0f ? 1.0f : v; }

}  // namespace

std::string IpaRefusalMessage(IpaRefusal refusal) {
  switch (refusal) {
    case IpaRefusal::NoFacilities: return "You cannot calculate IPA without facilities";
    case IpaRefusal::WeightsNot100: return "Warning: Performance Alignment Weights do not total to 100";
    case IpaRefusal::None: break;
  }
  return {};
}

IpaResult CalcIPA(Model& m) {
  IpaResult out;
  const ModelHeader& h = m.Header;
  const size_t n = static_cast<size_t>(std::max<int16_t>(0, h.FacilityCount));
  if (n == 0) {
    out.refusal = IpaRefusal::NoFacilities;
    return out;
  }
  int weightSum = 0;
  for (size_t k = 1; k <= 5; ++k) weightSum += h.IpaWeights[k];
  if (weightSum != 100) {
    out.refusal = IpaRefusal::WeightsNot100;
    return out;
  }
  const float w1 = h.IpaWeights[1], w2 = h.IpaWeights[2], w3 = h.IpaWeights[3], w4 = h.IpaWeights[4],
              w5 = h.IpaWeights[5];

  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Before(m.Facilities[a].Image, m.Facilities[b].Image); });

  std::vector<float> obsPerArea(n), taVol(n), taPerArea(n), ratings(n);
  float sumObs = 0, sumTa = 0, sumRatings = 0, sumSize = 0, sumObsPerArea = 0, sumTaPerArea = 0;
  for (size_t p = 0; p < n; ++p) {
    const size_t f = order[p];
    const FacilityRec& r = m.Facilities[f];
    const float size = m.FacilitySize[f];
    obsPerArea[p] = size > 1.0f ? r.ObservedVolume / size : 0.0f;
    taVol[p] = r.DrawPct / 100.0f * r.ObservedVolume;
    taPerArea[p] = size > 1.0f ? taVol[p] / size : 0.0f;
    ratings[p] = r.Operation + r.ExteriorCondition + static_cast<float>(r.InteriorCondition) + r.Rating1 + r.Rating2 +
                 r.Rating3 + r.Rating4 + r.Rating5;
    sumObs += r.ObservedVolume;
    sumTa += taVol[p];
    sumRatings += ratings[p];
    sumSize += size;
    sumObsPerArea += obsPerArea[p];
    sumTaPerArea += taPerArea[p];
  }
  const float count = static_cast<float>(n);
  const float avgObsPerArea = OrOne(sumSize > 0.0f ? sumObs / sumSize : sumObsPerArea);
  const float avgTaPerArea = OrOne(sumSize > 0.0f ? sumTa / sumSize : sumTaPerArea);
  const float avgObs = OrOne(sumObs / count), avgTa = OrOne(sumTa / count), avgRatings = OrOne(sumRatings / count);

  std::vector<float> score(n), idxObsPerArea(n), idxTaPerArea(n);
  float sumIdxObs = 0, sumIdxTa = 0;
  for (size_t p = 0; p < n; ++p) {
    const FacilityRec& r = m.Facilities[order[p]];
    score[p] = w1 * (r.ObservedVolume * 100.0f / avgObs);
    idxObsPerArea[p] = obsPerArea[p] * 100.0f / avgObsPerArea;
    score[p] = score[p] + w3 * (taVol[p] * 100.0f / avgTa);
    idxTaPerArea[p] = taPerArea[p] * 100.0f / avgTaPerArea;
    score[p] = score[p] + w5 * (ratings[p] * 100.0f / avgRatings);
    sumIdxObs += idxObsPerArea[p];
    sumIdxTa += idxTaPerArea[p];
  }
  const float meanIdxObs = OrOne(sumIdxObs / count), meanIdxTa = OrOne(sumIdxTa / count);
  for (size_t p = 0; p < n; ++p) {
    score[p] = score[p] + w2 * (idxObsPerArea[p] * 100.0f / meanIdxObs);
    score[p] = score[p] + w4 * (idxTaPerArea[p] * 100.0f / meanIdxTa);
    if (ToUpperCp1252(Trim(m.FacilityTexts[order[p]].FacilityType.str())) == "PRICE") {
      score[p] = static_cast<float>(static_cast<double>(h.PriceWeight) * static_cast<double>(score[p]) * 0.01);
    }
  }

  // Competition ranks: 1 + the number of scores strictly above, from the scores in order.
  std::vector<size_t> byScore(n);
  std::iota(byScore.begin(), byScore.end(), size_t{0});
  std::stable_sort(byScore.begin(), byScore.end(), [&](size_t a, size_t b) { return Before(score[a], score[b]); });
  std::vector<int16_t> ipaRank(n);
  for (size_t k = 0; k < n; ++k) {
    const bool tied = k > 0 && !Before(score[byScore[k - 1]], score[byScore[k]]);
    ipaRank[byScore[k]] = tied ? ipaRank[byScore[k - 1]] : static_cast<int16_t>(k + 1);
  }

  out.ranks.resize(n);
  for (size_t p = 0; p < n; ++p) {
    const size_t f = order[p];
    FacilityRec& r = m.Facilities[f];
    r.ImageRank = static_cast<int16_t>(p + 1);
    r.IpaRankText.set(std::to_string(ipaRank[p]));
    out.ranks[f - 1] = IpaRanks{static_cast<int16_t>(p + 1), ipaRank[p], score[p]};
  }
  return out;
}

bool RunIPA(Session& s, Ui& ui) {
  const IpaResult result = CalcIPA(s.model);
  if (result.refusal == IpaRefusal::None) return true;
  ui.MsgBox(IpaRefusalMessage(result.refusal));
  return false;
}

}  // namespace tavri
