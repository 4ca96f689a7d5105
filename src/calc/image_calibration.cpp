#include "calc/image_calibration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/column_sums.h"
#include "calc/ipa.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/pull_kernel.h"
#include "session/session.h"

namespace tavri {
namespace {

constexpr size_t kChunksPerWorker = 4;

// The image-override pairs of one refit: for each sector, the facilities (ascending) whose pull
// keeps its fixed image in the scaling walk, and those whose pull follows the mean image.
struct OverridePairs {
  std::vector<std::vector<int32_t>> fixedInScaling;  // index s - 1
  std::vector<std::vector<int32_t>> followMean;
};

// The two cursor walks of the passes. A row out of the list's order, or naming a key that does
// not exist, stops its cursor, so neither it nor any later row is matched.
OverridePairs MatchOverrides(const Model& m, size_t facilities, size_t sectors) {
  OverridePairs pairs;
  pairs.fixedInScaling.resize(sectors);
  pairs.followMean.resize(sectors);
  const size_t count =
      std::min<size_t>(static_cast<size_t>(std::max<int16_t>(0, m.Header.ImageOverrideCount)), m.ImageOverrides.size());
  if (count == 0) return pairs;
  size_t k = 1;
  for (size_t f = 1; f <= facilities; ++f) {
    const int32_t key = m.Facilities[f].MapKey;
    for (size_t s = 1; s <= sectors && k <= count && m.ImageOverrides[k].FacilityKey == key; ++s) {
      if (m.ImageOverrides[k].SectorKey == m.Sectors[s].MapKey) {
        pairs.fixedInScaling[s - 1].push_back(static_cast<int32_t>(f));
        ++k;
      }
    }
  }
  k = 1;
  for (size_t f = 1; f <= facilities; ++f) {
    const int32_t key = m.Facilities[f].MapKey;
    if (k > count || m.ImageOverrides[k].FacilityKey != key) continue;
    for (size_t s = 1; s <= sectors; ++s) {
      if (m.ImageOverrides[k].SectorKey != m.Sectors[s].MapKey) continue;
      pairs.followMean[s - 1].push_back(static_cast<int32_t>(f));
      ++k;
      if (k > count || m.ImageOverrides[k].FacilityKey != key) break;
    }
  }
  return pairs;
}

// Each pull's sales, pull / total x demand in float, added to its facility's sum.
__attribute__((always_inline)) inline void AddVolumesOf(const float* __restrict pull, float total, float demand,
                                                        size_t n, float* __restrict sums) {
  const double reciprocal = pull::FloatReciprocal(total);
  for (size_t k = 0; k < n; ++k) sums[k] += pull::FloatQuotient(pull[k], reciprocal) * demand;
}

template <class Fn>
void SectorChunks(WorkerPool& pool, size_t sectors, const Fn& fn) {
  if (sectors == 0) return;
  const size_t workers = std::max<size_t>(1, pool.Workers());
  const size_t chunks = std::min(sectors, workers * kChunksPerWorker);
  const size_t size = (sectors + chunks - 1) / chunks;
  pool.Run(chunks, [&](size_t chunk) {
    const size_t s0 = chunk * size;
    if (s0 < sectors) fn(s0 + 1, std::min(sectors, s0 + size) + 1);
  });
}

// Scales the pulls of sectors [from, to) by their facilities' ratios, leaving the pairs the
// scaling walk matched, and adds the change of the open facilities' pulls (each ratio less one,
// times the pull) to TotalPull, in facility order as the walk does. Sectors go in groups scaled
// and totalled side by side; then after(s, pull) runs for each sector of the group, in sector
// order, while its column is at hand. A matched pair keeps its pull and adds nothing: its column
// is scaled with a ratio of 1 and a change factor of -0 at that facility.
template <class After>
void ScaleColumns(CalcState& c, VectorPath path, const OverridePairs& pairs, const float* isOpen, const float* ratio,
                  const float* less, size_t facilities, size_t from, size_t to, const After& after) {
  constexpr size_t kGroup = kOrderedSumColumns;
  const size_t stride = c.PullMatrix.rows();
  std::vector<float> own(2 * kGroup * facilities);  // the ratios and change factors of columns with matched pairs
  float* columns[kGroup];
  const float* ratios[kGroup];
  const float* lesses[kGroup];
  float totals[kGroup];
  for (size_t g = from; g < to; g += kGroup) {
    const size_t held = std::min(kGroup, to - g);
    for (size_t j = 0; j < held; ++j) {
      const size_t s = g + j;
      columns[j] = c.PullMatrix.raw() + (s - 1) * stride;
      totals[j] = c.TotalPull.unchecked(s);
      ratios[j] = ratio;
      lesses[j] = less;
      const std::vector<int32_t>& fixed = pairs.fixedInScaling[s - 1];
      if (fixed.empty()) continue;
      float* r = own.data() + 2 * j * facilities;
      float* l = r + facilities;
      std::copy(ratio, ratio + facilities, r);
      std::copy(less, less + facilities, l);
      for (int32_t f : fixed) {
        r[f - 1] = 1.0f;
        l[f - 1] = -0.0f;
      }
      ratios[j] = r;
      lesses[j] = l;
    }
    ScaleColumnsInOrder(path, columns, ratios, lesses, isOpen, held, facilities, totals);
    for (size_t j = 0; j < held; ++j) {
      c.TotalPull.unchecked(g + j) = totals[j];
      after(g + j, columns[j]);
    }
  }
}

template <class Fn>
void BySectors(WorkerPool& pool, size_t sectors, const Fn& fn) {
  if (sectors == 0) return;
  const size_t workers = std::max<size_t>(1, pool.Workers());
  const size_t chunks = std::min(sectors, workers * kChunksPerWorker);
  const size_t size = (sectors + chunks - 1) / chunks;
  pool.Run(chunks, [&](size_t chunk) {
    const size_t s0 = chunk * size;
    for (size_t s = s0; s < std::min(sectors, s0 + size); ++s) fn(s + 1);
  });
}

// Each facility's volume from the scaled pulls, its sectors added in index order. Facility blocks
// walk the sectors together so the matrix is read down its contiguous columns.
void SumVolumes(CalcState& c, size_t facilities, size_t sectors, WorkerPool& pool) {
  const size_t workers = std::max<size_t>(1, pool.Workers());
  // One block per worker: each walks its part of every column, the longest runs the matrix allows.
  size_t block = (facilities + workers - 1) / workers;
  block = std::max<size_t>(16, (block + 15) / 16 * 16);
  const size_t chunks = (facilities + block - 1) / block;
  const size_t stride = c.PullMatrix.rows();
  pool.Run(chunks, [&](size_t chunk) {
    const size_t from = chunk * block, n = std::min(facilities, from + block) - from;
    std::vector<float> sums(n, 0.0f);
    for (size_t s = 1; s <= sectors; ++s) {
      const float* pull = c.PullMatrix.raw() + (s - 1) * stride + from;
      const float total = c.TotalPull.unchecked(s), demand = c.SectorDemand.unchecked(s);
      OnPath<AddVolumesOf>(pool.Path(), pull, total, demand, n, sums.data());
    }
    std::copy(sums.begin(), sums.end(), c.FacilityVolume.raw() + from);
  });
}

// A failure leaves the pulls scaled in step with the images but the shares and sales as they
// were: the market is marked stale so the next calculation re-shares the scaled pulls.
Notice Fail(CalcState& c, Progress& progress, const RunFlags& run, int number) {
  c.MarketCalculated = false;
  progress.SetStatus("");
  const RuntimeError e(number);
  return Notice(ErrorMessage(" calc " + run.Vocabulary.ImageWordLower + " error", e), NoticeAction::None, "Error");
}

// Ends the refit as failed, with the error's notice.
RefitResult& Failed(RefitResult& out, CalcState& c, Progress& progress, const RunFlags& run, int number) {
  out.end = RefitEnd::Failed;
  out.notices.push_back(Fail(c, progress, run, number));
  return out;
}

// Any image outside the model's limits starts every facility again at 100.
void ResetImagesOutOfLimits(Model& m, size_t facilities) {
  const ModelHeader& h = m.Header;
  for (size_t f = 1; f <= facilities; ++f) {
    const float image = m.Facilities[f].Image;
    if (image < h.LowImage || image > h.HighImage) {
      for (size_t g = 1; g <= facilities; ++g) m.Facilities[g].Image = 100.0f;
      return;
    }
  }
}

// False, with the notice, when a sector of almost no pull sells nothing above the floor at any
// facility: its demand could never be fitted.
bool EverySectorSells(const Model& m, const CalcState& c, const RunFlags& run, const RefitSettings& settings,
                      size_t facilities, size_t sectors, RefitResult& out) {
  for (size_t s = 1; s <= sectors; ++s) {
    if (!(c.TotalPull[s] < 5.0f)) continue;
    bool sold = false;
    for (size_t f = 1; f <= facilities && !sold; ++f) sold = c.SalesMatrix(f, s) > settings.salesFloor;
    if (!sold) {
      out.end = RefitEnd::DemandStop;
      out.notices.emplace_back(NoDemandMessage(m.Sectors[s].MapKey, run.Vocabulary) + settings.demandMessageTail);
      return false;
    }
  }
  return true;
}

// What the passes of one refit work with: per facility (from 1) the volume it should reach, the
// ratio of the last pass and 1 when open; per facility (from 0) the ratio less one and, with one
// worker, the volume summed while the pulls are scaled; the override pairs.
struct RefitTables {
  std::vector<float> target, ratio, open;
  std::vector<float> less, sums;
  OverridePairs pairs;
  bool oneWorker = false;
};

RefitTables MakeRefitTables(const Model& m, const RefitSettings& settings, size_t facilities, size_t sectors,
                            const WorkerPool& pool) {
  RefitTables t;
  t.target.resize(facilities + 1);
  t.ratio.resize(facilities + 1);
  t.open.resize(facilities + 1);
  for (size_t f = 1; f <= facilities; ++f) {
    const FacilityRec& r = m.Facilities[f];
    t.target[f] = settings.drawFirst ? r.DrawPct / 100.0f * r.ObservedVolume : r.DrawPct * r.ObservedVolume / 100.0f;
    t.open[f] = m.ClosedFlag[f] ? 0.0f : 1.0f;
  }
  t.pairs = MatchOverrides(m, facilities, sectors);
  t.less.resize(facilities);
  t.oneWorker = pool.Workers() <= 1;
  t.sums.resize(t.oneWorker ? facilities : 0);
  return t;
}

// Each image times its facility's ratio of target to volume (0 without a volume); returns the
// images' sum.
float ScaleImages(Model& m, const CalcState& c, RefitTables& t, size_t facilities) {
  float sum = 0.0f;
  for (size_t f = 1; f <= facilities; ++f) {
    const float volume = c.FacilityVolume[f];
    t.ratio[f] = volume > 1e-6f ? t.target[f] / volume : 0.0f;
    m.Facilities[f].Image = t.ratio[f] * m.Facilities[f].Image;
    sum += m.Facilities[f].Image;
  }
  for (size_t f = 1; f <= facilities; ++f) t.less[f - 1] = t.ratio[f] - 1.0f;
  return sum;
}

// The pulls scaled in step with the images, the overridden pairs that follow the mean image by
// the images' growth. One worker walks the sectors in order and sums the volumes as it goes.
void ScalePulls(CalcState& c, WorkerPool& pool, RefitTables& t, size_t facilities, size_t sectors, float growth) {
  const OverridePairs& pairs = t.pairs;
  const float* const open = t.open.data() + 1;
  // The overridden pairs that follow the mean image, after their sector's scaling walk.
  auto followMean = [&](size_t s, float* pull) {
    if (pairs.followMean[s - 1].empty()) return;
    float total = c.TotalPull.unchecked(s);
    for (int32_t f : pairs.followMean[s - 1]) {
      if (t.open[static_cast<size_t>(f)] != 0.0f) total = total + (growth - 1.0f) * pull[f - 1];
      pull[f - 1] = growth * pull[f - 1];
    }
    c.TotalPull.unchecked(s) = total;
  };
  if (t.oneWorker) {
    // One worker walks the sectors in order, so each facility's volume can take its sectors'
    // sales while their columns are still in cache, in the order the volume sums add them.
    std::fill(t.sums.begin(), t.sums.end(), 0.0f);
    ScaleColumns(c, pool.Path(), pairs, open, t.ratio.data() + 1, t.less.data(), facilities, 1, sectors + 1,
                 [&](size_t s, float* pull) {
                   followMean(s, pull);
                   OnPath<AddVolumesOf>(pool.Path(), static_cast<const float*>(pull), c.TotalPull.unchecked(s),
                                        c.SectorDemand.unchecked(s), facilities, t.sums.data());
                 });
  } else {
    SectorChunks(pool, sectors, [&](size_t from, size_t to) {
      ScaleColumns(c, pool.Path(), pairs, open, t.ratio.data() + 1, t.less.data(), facilities, from, to, followMean);
    });
  }
}

// Counts facility f when its image has left the limits.
void CountOutOfLimits(const Model& m, size_t f, RefitResult& out) {
  const float image = m.Facilities[f].Image;
  if (image < out.lower || image > out.upper) {
    ++out.outCount;
    out.lastOut = static_cast<int16_t>(f);
  }
}

// The facilities' volumes from the scaled pulls, the images out of limits counted, and the sum of
// the volumes' distances from their targets.
float MeasureFit(const Model& m, CalcState& c, WorkerPool& pool, const RefitTables& t, size_t facilities,
                 size_t sectors, RefitResult& out) {
  if (t.oneWorker) {
    std::copy(t.sums.begin(), t.sums.end(), c.FacilityVolume.raw());
  } else {
    SumVolumes(c, facilities, sectors, pool);
  }
  float diff = 0.0f;
  for (size_t f = 1; f <= facilities; ++f) {
    CountOutOfLimits(m, f, out);
    diff += std::fabs(c.FacilityVolume[f] - t.target[f]);
  }
  return diff;
}

// The images scaled to average 100, the pulls and their totals with them.
void NormaliseImages(Model& m, CalcState& c, WorkerPool& pool, size_t facilities, size_t sectors, float sum,
                     RefitResult& out) {
  out.factor = 1.0f;
  if (sum > 1.0f) out.factor = static_cast<float>(facilities) / sum * 100.0f;
  const float factor = out.factor;
  for (size_t f = 1; f <= facilities; ++f) m.Facilities[f].Image = m.Facilities[f].Image * factor;
  const size_t stride = c.PullMatrix.rows();
  BySectors(pool, sectors, [&](size_t s) {
    float* pull = c.PullMatrix.raw() + (s - 1) * stride;
    for (size_t k = 0; k < facilities; ++k) pull[k] = pull[k] * factor;
    c.TotalPull.unchecked(s) = c.TotalPull.unchecked(s) * factor;
  });
}

}  // namespace

RefitResult RefitImages(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool,
                        const RefitSettings& settings) {
  RefitResult out;
  const ModelHeader& h = m.Header;
  const size_t facilities = static_cast<size_t>(std::max<int16_t>(0, h.FacilityCount));
  const size_t sectors = static_cast<size_t>(std::max<int16_t>(0, h.SectorCount));

  ResetImagesOutOfLimits(m, facilities);
  c.PullCalculated = false;
  MarketRun market = CalcMarket(m, c, run, progress, pool);
  out.notices = std::move(market.notices);
  if (!EverySectorSells(m, c, run, settings, facilities, sectors, out)) return out;

  RefitTables t = MakeRefitTables(m, settings, facilities, sectors, pool);
  const std::string label = "Calculating " + run.Vocabulary.ImageWord;
  const std::string ofPasses = " : " + std::to_string(settings.maxPasses);
  out.lower = h.LowImage;
  out.upper = h.HighImage;
  float prevDiff = 3.4e38f;
  out.tolerance = static_cast<float>(facilities) * h.FitTolerance;
  float prevSum = static_cast<float>(facilities) * 100.0f;
  float sum = 0.0f;
  progress.SetStatus(label);
  progress.Yield();
  // A pass a step: a fit found early ends the bar before its end.
  ProgressSteps steps(progress, settings.maxPasses);

  for (;;) {
    progress.SetStatus(label + "\n" + std::to_string(out.pass) + ofPasses);
    steps.Check();
    sum = ScaleImages(m, c, t, facilities);
    if (!std::isfinite(sum)) return Failed(out, c, progress, run, kErrOverflow);
    const float growth = sum / prevSum;
    ScalePulls(c, pool, t, facilities, sectors, growth);
    out.upper = out.upper * growth;
    out.lower = out.lower * growth;
    prevSum = sum;

    bool zeroPull = false;
    for (size_t s = 1; s <= sectors && !zeroPull; ++s) zeroPull = c.TotalPull.unchecked(s) == 0.0f;
    if (zeroPull) {
      // The first volume sum divides by the empty total; only facility 1 was looked at by then.
      if (facilities >= 1) CountOutOfLimits(m, 1, out);
      out.diff = 0.0f;
      return Failed(out, c, progress, run, kErrDivisionByZero);
    }
    out.diff = MeasureFit(m, c, pool, t, facilities, sectors, out);
    if (!std::isfinite(out.diff)) return Failed(out, c, progress, run, kErrOverflow);
    if (out.diff > prevDiff || out.diff < out.tolerance) {
      out.stop = out.diff > prevDiff ? RefitStop::Worsened : RefitStop::Fitted;
      break;
    }
    prevDiff = out.diff;
    ++out.pass;
    steps.Advance();
    if (out.outCount != 0) {
      out.stop = RefitStop::OutOfLimits;
      break;
    }
    if (out.pass >= settings.maxPasses) {
      out.stop = RefitStop::PassLimit;
      break;
    }
  }
  progress.SetStatus("");
  progress.Yield();
  NormaliseImages(m, c, pool, facilities, sectors, sum, out);
  return out;
}

RefitResult CalcImage(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool) {
  RefitSettings settings;
  RefitResult out = RefitImages(m, c, run, progress, pool, settings);
  if (out.end != RefitEnd::Done) return out;
  const int16_t n = m.Header.FacilityCount;
  const std::string avg = FormatPicture(out.diff / static_cast<float>(n), "0.000");
  if (out.diff > out.tolerance) {
    out.notices.emplace_back("Model NOT Fit!  Avg sales displacement =" + avg + "\r  Check trade area differences.");
  } else {
    out.notices.emplace_back("Model is Fit!  Avg sales displacement =" + avg + "\r\r" + std::string(25, ' ') +
                             std::to_string(out.pass) + ":300");
  }
  const std::string& image = run.Vocabulary.ImageWordLower;
  if (out.lastOut != 0) {
    if (out.outCount == 1) {
      out.lower = out.lower * out.factor;
      out.upper = out.upper * out.factor;
      FacilityRec& r = m.Facilities[static_cast<size_t>(out.lastOut)];
      out.notices.emplace_back(" Facility " + MapKeyText(r.MapKey) + " was assigned an " + image + " of " +
                               GeneralNumber(r.Image) + "  The lower limit is " + GeneralNumber(out.lower) +
                               "  The upper limit is " + GeneralNumber(out.upper) + "  Its " + image + " is set to 10");
      // Ten, not the image named above: the words say what the grid shows next.
      r.Image = 10.0f;
    } else {
      out.notices.emplace_back(std::to_string(out.outCount) + " facilities were assigned an " + image +
                               " outside the limits of (" + GeneralNumber(out.lower) + " - " +
                               GeneralNumber(out.upper) + " ).");
    }
  }
  c.MarketCalculated = false;
  MarketRun market = CalcMarket(m, c, run, progress, pool);
  out.notices.insert(out.notices.end(), market.notices.begin(), market.notices.end());
  return out;
}

float CalcFacVolImage(const Model& m, const CalcState& c, float factor, const Vec1<int16_t>& pop,
                      const Vec1<float>& pce, int fac, int mode) {
  const size_t f = static_cast<size_t>(fac);
  if (m.ClosedFlag[f]) return 0.0f;
  const int32_t key = m.Facilities[f].MapKey;
  const size_t overrides =
      std::min<size_t>(static_cast<size_t>(std::max<int16_t>(0, m.Header.ImageOverrideCount)), m.ImageOverrides.size());
  float b = factor - 1.0f;
  bool hasOverrides = false;
  if (mode == 2) {
    b = 0.0f;
  } else {
    for (size_t k = 1; k <= overrides && !hasOverrides; ++k) hasOverrides = m.ImageOverrides[k].FacilityKey == key;
  }
  auto overridden = [&](int32_t sectorKey) {
    for (size_t k = 1; k <= overrides; ++k) {
      if (m.ImageOverrides[k].FacilityKey == key && m.ImageOverrides[k].SectorKey == sectorKey) return true;
    }
    return false;
  };
  float sum = 0.0f;
  const size_t sectors = static_cast<size_t>(std::max<int16_t>(0, m.Header.SectorCount));
  for (size_t s = 1; s <= sectors; ++s) {
    const float total = c.TotalPull[s];
    if (!(total > 1e-6f)) continue;
    const float demand = static_cast<float>(pop[s]) * pce[s] * (100.0f - m.Sectors[s].FloatPct) / 100.0f;
    if (!(demand > 1.0f)) continue;
    const float pull = c.PullMatrix(f, s);
    const float share =
        hasOverrides && overridden(m.Sectors[s].MapKey) ? pull / total : factor * pull / (b * pull + total);
    sum += share * demand;
  }
  return sum;
}

CalibrationOutcome CalculateImage(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast) {
  CalibrationOutcome out;
  if (s.model.Header.SectorCount < 1 || s.model.Header.FacilityCount < 1) {
    ui.MsgBox(kImageNeedsModel);
    return out;
  }
  out = AdjustFloat(s, ui, checkLast);
  if (s.run.AbortFlag || s.run.TotalsFailed) return out;
  BusyCursor busy(ui);
  RefitResult fit = CalcImage(s.model, s.calc, s.run, ui, pool);
  ShowNotices(ui, fit.notices);
  RunMktTotals(s, ui);
  out.facilityCalcColumns = true;
  out.facilityImages = true;
  out.sectorFloats = true;
  out.ipaColumns = RunIPA(s, ui);
  const std::string& code = s.run.ReportCode;
  if (code == "FS1" || code == "FS2" || code == "FS4") out.rebuildReport = code;
  return out;
}

}  // namespace tavri
