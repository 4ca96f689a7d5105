/*
 * Scores each facility on five indices, combines them with the header's weights and ranks the
 * result beside the facility's image rank. AlignPerformance fills the table in passes, since each
 * pass divides by totals the one before has summed. CalcIPA checks the weights, builds the table
 * in image order, stores the ranks through WriteIpaRanks and returns them by facility; RunIPA
 * wraps it with the message box. CalcPerfAlign takes the same table in record order and leaves the
 * model untouched.
 */
#include "calc/ipa.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "session/session.h"

namespace tavri {
namespace {

// Finite values first, larger first; every non-finite value after them, all equal.
bool Before(float a, float b) {
  // A NaN compares false with everything, so a plain a > b would break the consistent ordering
  // std::stable_sort requires; splitting on finiteness first keeps it valid.
  const bool fa = std::isfinite(a), fb = std::isfinite(b);
  if (fa != fb) return fa;
  return fa && a > b;
}

float OrOne(float v) { return v == 0.0f ? 1.0f : v; }

// Bounded by the size array because AlignPerformance reads FacilitySize for each record it counts;
// an empty array therefore counts as no facilities.
size_t FacilityCount(const Model& m) { return std::min(FacilitiesInUse(m), m.FacilitySize.size()); }

bool IsPriceStore(const Model& m, size_t f) {
  return ToUpperCp1252(FieldText(m.FacilityTexts[f].FacilityType)) == "PRICE";
}

// Competition ranks over the rows' combined values, in n log n: after a stable sort each row
// takes its place, or the rank of the row before it when their values are equal.
void RankCombined(std::vector<IpaRow>& rows) {
  std::vector<size_t> byValue(rows.size());
  std::iota(byValue.begin(), byValue.end(), size_t{0});
  std::stable_sort(byValue.begin(), byValue.end(),
                   [&](size_t a, size_t b) { return Before(rows[a].combined, rows[b].combined); });
  for (size_t k = 0; k < byValue.size(); ++k) {
    // The order is already sorted, so "not before" can only mean equal. Combined values 120, 110,
    // 110, 90 get ranks 1, 2, 2, 4.
    const bool tied = k > 0 && !Before(rows[byValue[k - 1]].combined, rows[byValue[k]].combined);
    rows[byValue[k]].ipaRank = tied ? rows[byValue[k - 1]].ipaRank : static_cast<int16_t>(k + 1);
  }
}

}  // namespace

std::string IpaRefusalMessage(IpaRefusal refusal) {
  switch (refusal) {
    case IpaRefusal::NoFacilities: return "You cannot calculate IPA without facilities";
    case IpaRefusal::WeightsNot100: return "Warning: Performance Alignment Weights do not total to 100";
    case IpaRefusal::None: break;
  }
  return {};
}

std::vector<size_t> ImageOrder(const Model& m) {
  std::vector<size_t> order(FacilityCount(m));
  std::iota(order.begin(), order.end(), size_t{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Before(m.Facilities[a].Image, m.Facilities[b].Image); });
  return order;
}

IpaTable AlignPerformance(const Model& m, IpaOrder order) {
  IpaTable out;
  const size_t n = FacilityCount(m);
  if (n == 0) return out;
  const ModelHeader& h = m.Header;
  const float w1 = h.IpaWeights[1], w2 = h.IpaWeights[2], w3 = h.IpaWeights[3], w4 = h.IpaWeights[4],
              w5 = h.IpaWeights[5];

  std::vector<size_t> facilities;
  if (order == IpaOrder::Image) {
    facilities = ImageOrder(m);
  } else {
    facilities.resize(n);
    std::iota(facilities.begin(), facilities.end(), size_t{1});
  }
  std::vector<IpaRow>& rows = out.rows;
  rows.resize(n);
  IpaSums& t = out.sums;

  // The measures and their totals.
  float sumD = 0, sumE = 0;
  for (size_t p = 0; p < n; ++p) {
    IpaRow& row = rows[p];
    const size_t f = facilities[p];
    const FacilityRec& r = m.Facilities[f];
    const float size = m.FacilitySize[f];
    row.facility = f;
    row.imageRank = order == IpaOrder::Image ? static_cast<int16_t>(p + 1) : int16_t{0};
    row.V = r.ObservedVolume;
    // An area of 1 or less gives a rate of 0 rather than a huge quotient, yet it still counts in
    // the total size below.
    row.D = size > 1.0f ? row.V / size : 0.0f;
    row.T = r.DrawPct / 100.0f * row.V;
    row.E = size > 1.0f ? row.T / size : 0.0f;
    row.R = r.Operation + r.ExteriorCondition + static_cast<float>(r.InteriorCondition) + r.Rating1 + r.Rating2 +
            r.Rating3 + r.Rating4 + r.Rating5;
    t.image += r.Image;
    t.size += size;
    t.V += row.V;
    t.T += row.T;
    t.R += row.R;
    sumD += row.D;
    sumE += row.E;
  }

  // Market rates per area (the plain totals when no facility has a size), the averages, and no
  // divisor left at 0.
  const float count = static_cast<float>(n);
  t.mD = OrOne(t.size > 0.0f ? t.V / t.size : sumD);
  t.mE = OrOne(t.size > 0.0f ? t.T / t.size : sumE);
  t.aV = OrOne(t.V / count);
  t.aT = OrOne(t.T / count);
  t.aR = OrOne(t.R / count);

  for (IpaRow& row : rows) {
    row.IV = row.V * 100.0f / t.aV;
    row.rD = row.D * 100.0f / t.mD;
    row.IT = row.T * 100.0f / t.aT;
    row.rE = row.E * 100.0f / t.mE;
    row.IR = row.R * 100.0f / t.aR;
    // Only three weights can be applied here: ID and IE need the averages of rD and rE over all
    // rows, which are known after this loop.
    row.combined = w1 * row.IV;
    row.combined = row.combined + w3 * row.IT;
    row.combined = row.combined + w5 * row.IR;
    t.IV += row.IV;
    t.rD += row.rD;
    t.IT += row.IT;
    t.rE += row.rE;
    t.IR += row.IR;
  }
  // Second scaling, so that ID and IE average 100. Volumes 300 and 100 on areas 10 and 30 give a
  // market rate of 10, rD of 300 and 33.3, qD of 166.7, and ID of 180 and 20.
  t.qD = OrOne(t.rD / count);
  t.qE = OrOne(t.rE / count);

  const float priceWeight = h.PriceWeight;
  for (IpaRow& row : rows) {
    row.ID = row.rD * 100.0f / t.qD;
    row.IE = row.rE * 100.0f / t.qE;
    row.combined = row.combined + w2 * row.ID;
    row.combined = row.combined + w4 * row.IE;
    // With a PriceWeight of 90, a price store's 11000 becomes 9900. This must precede the total
    // and the ranking, which both use the adjusted value.
    if (order == IpaOrder::Image && IsPriceStore(m, row.facility)) {
      row.combined = static_cast<float>(static_cast<double>(priceWeight * row.combined) * 0.01);
    }
    t.ID += row.ID;
    t.IE += row.IE;
    t.combined += row.combined;
  }
  RankCombined(rows);
  return out;
}

// Expects an image-order table: the rows of a record-order one carry image rank 0, which would
// overwrite the stored ranks.
void WriteIpaRanks(Model& m, const IpaTable& table) {
  for (const IpaRow& row : table.rows) {
    FacilityRec& r = m.Facilities[row.facility];
    r.ImageRank = row.imageRank;
    r.IpaRankText.set(std::to_string(row.ipaRank));
  }
}

IpaResult CalcIPA(Model& m) {
  IpaResult out;
  if (FacilityCount(m) == 0) {
    out.refusal = IpaRefusal::NoFacilities;
    return out;
  }
  int weightSum = 0;
  for (size_t k = 1; k <= 5; ++k) weightSum += m.Header.IpaWeights[k];
  // Tested before anything is written, so a refusal leaves the stored ranks as they were.
  if (weightSum != 100) {
    out.refusal = IpaRefusal::WeightsNot100;
    return out;
  }
  const IpaTable table = AlignPerformance(m, IpaOrder::Image);
  WriteIpaRanks(m, table);
  out.ranks.resize(table.rows.size());
  // Rows stand in image order, so the record number, not the row position, picks the slot.
  for (const IpaRow& row : table.rows) out.ranks[row.facility - 1] = IpaRanks{row.imageRank, row.ipaRank, row.combined};
  return out;
}

Vec1<float> CalcPerfAlign(const Model& m) {
  const IpaTable table = AlignPerformance(m, IpaOrder::Record);
  Vec1<float> out(table.rows.size());
  // With weights totalling 100, a facility at 100 on all five indices has a combined value of
  // 10000 and so an index of 100.
  for (const IpaRow& row : table.rows) out[row.facility] = row.combined / 100.0f;
  return out;
}

bool RunIPA(Session& s, Ui& ui) {
  const IpaResult result = CalcIPA(s.model);
  if (result.refusal == IpaRefusal::None) return true;
  ui.MsgBox(IpaRefusalMessage(result.refusal));
  return false;
}

}  // namespace tavri
