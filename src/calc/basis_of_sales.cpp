/*
 * Splits the forecast sales of a study facility by where they come from, by running the market
 * repeatedly on the live model and booking the differences between runs. CalcBasisOfSales first
 * refuses any request the run could not index or divide with, before anything has changed.
 * BasisRunner then saves the state, steps the model through its passes, puts everything back even
 * when a step throws, and after a completed run calculates the market once more for the restored
 * model. The passes build on one another through BasisTotalTransfer, so their order matters:
 * transfers, population, inflation, then float and outside sales.
 */
#include "calc/basis_of_sales.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "model/model.h"
#include "session/run_flags.h"

namespace tavri {

namespace {

// A year y is stored in column y + 1 of a facility's BasisFacTransfer row, so 3 years fill columns
// 1 to 4 and column 0 holds a volume. A higher limit would overrun the rows of 5.
constexpr int16_t kMaxBasisYears = 3;

// The classes whose sales are extended by DrawPct. Class 0 is treated as class 1, which is also
// how the refusal text prints it.
bool OutsideClass(int16_t storeClass) { return storeClass == 0 || storeClass == 1 || storeClass == 3; }

// An image the run can divide by.
bool UsableImage(float image) { return std::isfinite(image) && image != 0.0f; }

std::string FacilityName(const Model& m, int16_t f) {
  return "facility " + MapKeyText(m.Facilities[static_cast<size_t>(f)].MapKey);
}

// Each factor applies to the base image and not to the year before: base 2 with factors 1.1 and
// 1.2 gives 2.2 and then 2.4.
float EndImage(const ForecastStrategy& strategy, float base, int k) {
  return base * strategy.EndFactors[static_cast<size_t>(k)];
}

BasisOfSalesRun Refuse(BasisRefusal kind, std::string text) {
  BasisOfSalesRun out;
  out.refusal = kind;
  out.refusalText = std::move(text);
  return out;
}

// Everything the run may change and the restore puts back.
struct Saved {
  // The vectors count from 0, so the values of sector s lie at [s - 1].
  std::vector<float> floatPct, pce, studyPulls, totalPull;
  std::vector<int16_t> curPop;
  bool studyClosed = false, replacedClosed = false, curPopCalculated = false;
};

// Holds references to all its arguments, which must outlive it. Save appends to saved_, so one
// object serves one Run.
class BasisRunner {
 public:
  BasisRunner(Model& m, CalcState& c, const RunFlags& run, const SysSettings& sys, const BasisRequest& req,
              Progress& progress, WorkerPool& pool, BasisOfSalesRun& out)
      : m_(m),
        c_(c),
        run_(run),
        sys_(sys),
        req_(req),
        progress_(progress),
        pool_(pool),
        out_(out),
        sectors_(SectorsInUse(m)),
        facilities_(FacilitiesInUse(m)) {}

  void Run() {
    // Save stays outside the try: it can throw on short arrays, and at that point nothing has
    // changed that Restore would have to undo.
    Save();
    try {
      Steps();
    } catch (...) {
      Restore();
      throw;
    }
    Restore();
    // Without steps_ the closing market does not advance the progress, whose step count covers
    // only the markets inside Steps.
    steps_.reset();
    Market();
  }

 private:
  void Save() {
    // Checked up front because the run later reads and scales the study's row of PullMatrix and
    // TotalPull for each sector.
    if (c_.PullMatrix.rows() < static_cast<size_t>(req_.study) || c_.PullMatrix.cols() < sectors_ ||
        c_.TotalPull.size() < sectors_)
      throw RuntimeError(kErrSubscript);
    for (size_t s = 1; s <= sectors_; ++s) {
      const SectorRec& r = m_.Sectors[s];
      saved_.floatPct.push_back(r.FloatPct);
      saved_.pce.push_back(r.Pce);
      saved_.curPop.push_back(r.CurrentPop);
      saved_.studyPulls.push_back(c_.PullMatrix(static_cast<size_t>(req_.study), s));
      saved_.totalPull.push_back(c_.TotalPull[s]);
    }
    saved_.studyClosed = m_.ClosedFlag[static_cast<size_t>(req_.study)];
    if (req_.replaced > 0) saved_.replacedClosed = m_.ClosedFlag[static_cast<size_t>(req_.replaced)];
    saved_.curPopCalculated = c_.CurPopCalculated;
    // The run steps the current populations itself; no calculation of it may put them back at
    // the market date.
    c_.CurPopCalculated = true;
  }

  void PutState(int16_t f, bool closed) {
    // Skips a facility already in the wanted state, so that it is not opened or closed twice when
    // the run stopped early.
    if (m_.ClosedFlag[static_cast<size_t>(f)] == closed) return;
    if (closed) {
      RptCloseFacil(m_, c_, pool_, f);
    } else {
      RptOpenFacil(m_, c_, pool_, f);
    }
  }

  void Restore() {
    // The facilities go back first, so that whatever opening and closing them does to the pulls is
    // overwritten by the saved values below.
    PutState(req_.study, saved_.studyClosed);
    if (req_.replaced > 0) PutState(req_.replaced, saved_.replacedClosed);
    for (size_t s = 1; s <= sectors_; ++s) {
      SectorRec& r = m_.Sectors[s];
      r.FloatPct = saved_.floatPct[s - 1];
      r.Pce = saved_.pce[s - 1];
      r.CurrentPop = saved_.curPop[s - 1];
    }
    c_.CurPopCalculated = saved_.curPopCalculated;
    // After a recalculation the saved pulls may be older than the matrix now in place, so the
    // pulls are marked for calculation instead of mixing the two.
    if (pullsRecomputed_) {
      c_.PullCalculated = false;
    } else {
      for (size_t s = 1; s <= sectors_; ++s) {
        c_.PullMatrix(static_cast<size_t>(req_.study), s) = saved_.studyPulls[s - 1];
        c_.TotalPull[s] = saved_.totalPull[s - 1];
      }
    }
    // The shares and volumes still belong to the last step and not to the restored model.
    c_.MarketCalculated = false;
  }

  void Notes(const Notices& notices) {
    for (const Notice& n : notices) AddNoticeOnce(out_.notices, n);
  }

  void Market() {
    // Read before the call, to learn whether the pulls were out of date on entry; Restore chooses
    // its way of putting them back by this.
    if (!c_.PullCalculated || !c_.DistancesCalculated) pullsRecomputed_ = true;
    Notes(CalcMarket(m_, c_, run_, progress_, pool_).notices);
    if (steps_) steps_->Advance();
  }

  float Volume(size_t f) const { return c_.FacilityVolume[f]; }
  float StudyVolume() const { return Volume(static_cast<size_t>(req_.study)); }

  void SetPop(int months) { Notes(SetCurPop(m_, c_, run_, months)); }

  void Image(float image) {
    // Scales from the image now contained in the pulls, so current_ has to follow each change. The
    // facility's record keeps its own Image throughout.
    ScaleFacPull(m_, c_, req_.study, image, current_);
    current_ = image;
  }

  bool Related(size_t f) const {
    return std::find(req_.related.begin(), req_.related.end(), static_cast<int16_t>(f)) != req_.related.end();
  }

  void Steps() {
    BasisOfSalesTables& t = out_.tables;
    const ForecastStrategy& strategy = m_.Forecasts[static_cast<size_t>(req_.strategy)];
    const int years = std::clamp<int>(strategy.Years, 0, kMaxBasisYears);
    t.Years = static_cast<int16_t>(years);
    const float base = m_.Facilities[static_cast<size_t>(req_.study)].Image;
    current_ = base;
    auto image = [&](int k) { return EndImage(strategy, base, k); };
    const int toMarket = m_.Header.MonthsToMarket;
    const size_t study = static_cast<size_t>(req_.study);
    const size_t replaced = static_cast<size_t>(req_.replaced);
    t.BasisFacTransfer = Vec1<std::array<float, 5>>(facilities_);
    // A market a step (one for each year's image even where it moves nothing); a cancel comes
    // between two, and Run puts everything back.
    steps_.emplace(progress_, 4 * years + 3);

    // The base year, without the study facility and at base float.
    RptCloseFacil(m_, c_, pool_, req_.study);
    // The replaced facility is closed in the model, but it trades in the base year; its volume
    // there becomes BasisExistingSales once the study facility opens in its place.
    if (replaced > 0) RptOpenFacil(m_, c_, pool_, req_.replaced);
    for (size_t s = 1; s <= sectors_; ++s) m_.Sectors[s].FloatPct = m_.Sectors[s].BaseFloatPct;
    // A market date less than a year away gives month 0: 18 months to market gives 6, while 6
    // gives 0.
    const int baseMonth = std::max(0, toMarket - 12);
    SetCurPCE(m_, c_, baseMonth);
    SetPop(baseMonth);
    Market();
    // For the other facilities column 0 is a running value, overwritten below with each year's
    // volume so that the next year is compared with it.
    for (size_t f = 1; f <= facilities_; ++f) t.BasisFacTransfer[f][0] = Volume(f);

    // The opening.
    RptOpenFacil(m_, c_, pool_, req_.study);
    if (replaced > 0) {
      RptCloseFacil(m_, c_, pool_, req_.replaced);
      t.BasisExistingSales = t.BasisFacTransfer[replaced][0];
    }
    Market();

    // What the opening and each year's image take from the other facilities.
    for (int y = 0; y <= years; ++y) {
      const size_t i = static_cast<size_t>(y);
      t.BasisTotalTransfer[i] = t.BasisCompetition[i] = t.BasisRelated[i] = 0;
      for (size_t f = 1; f <= facilities_; ++f) {
        // Without a replacement, replaced is 0 and matches no facility, as f starts at 1.
        if (f == study || f == replaced) continue;
        const float now = Volume(f);
        // A loss is positive here but is stored as a negative change for a related facility: a
        // volume falling from 500 to 460 adds 40 to BasisRelated and puts -40 in the facility's
        // column.
        const float lost = t.BasisFacTransfer[f][0] - now;
        t.BasisFacTransfer[f][0] = now;
        if (Related(f)) {
          t.BasisFacTransfer[f][i + 1] = -lost;
          t.BasisRelated[i] += lost;
        } else {
          t.BasisCompetition[i] += lost;
        }
      }
      t.BasisTotalTransfer[i] = t.BasisRelated[i] + t.BasisCompetition[i];
      // The replaced facility's sales pass to the study once, at the opening, so later years do
      // not count them again.
      if (y == 0) t.BasisTotalTransfer[i] += t.BasisExistingSales;
      // The market for year y + 1 is run at the end of turn y, ready for the next turn to read. If
      // the image does not change, the volumes cannot either, so only the progress moves and the
      // next turn finds no loss.
      if (y < years && image(y + 1) != current_) {
        Image(image(y + 1));
        Market();
      } else if (y < years) {
        steps_->Advance();
      }
    }

    // Each pass credits the new factor with what the earlier ones leave unexplained.
    int month = toMarket - 12;
    float cum = t.BasisTotalTransfer[0];
    for (int y = 1; y <= years; ++y) {
      // The transfer loop left the pulls at the last year's image, so this pass goes back to year
      // 1. PCE stays at the base month and float at its base, which leaves population as the only
      // new factor.
      Image(image(y));
      month += 12;
      SetPop(month);
      Market();
      cum += t.BasisTotalTransfer[static_cast<size_t>(y)];
      // If the opening brought 100 and year 1 transfers 20, a volume of 150 leaves a gain of 30.
      // Year 1's total becomes 50 and cum 150, so the next pass starts from a sum that already
      // contains the population.
      const float gain = StudyVolume() - cum;
      t.BasisPopulation[static_cast<size_t>(y)] = gain;
      t.BasisTotalTransfer[static_cast<size_t>(y)] += gain;
      cum += gain;
      // Counts the people of the sectors where the study's share, from the market just run,
      // reaches the cutoff.
      int32_t population = 0;
      for (size_t s = 1; s <= sectors_; ++s)
        if (c_.ShareMatrix(study, s) >= sys_.MarketShareCutoff) population += m_.Sectors[s].CurrentPop;
      t.BasisTAPopulation[static_cast<size_t>(y)] = population;
    }

    month = toMarket - 12;
    cum = t.BasisTotalTransfer[0];
    for (int y = 1; y <= years; ++y) {
      Image(image(y));
      month += 12;
      SetPop(month);
      // Repeats the population pass with PCE moving as well, so the gain over the totals so far is
      // due to PCE alone.
      SetCurPCE(m_, c_, month);
      Market();
      cum += t.BasisTotalTransfer[static_cast<size_t>(y)];
      const float gain = StudyVolume() - cum;
      t.BasisInflation[static_cast<size_t>(y)] = gain;
      t.BasisTotalTransfer[static_cast<size_t>(y)] += gain;
      cum += gain;
    }

    // The sectors' own float replaces the base float from here on, and what the last pass finds
    // unexplained is booked to it.
    for (size_t s = 1; s <= sectors_; ++s) m_.Sectors[s].FloatPct = saved_.floatPct[s - 1];

    const FacilityRec& rec = m_.Facilities[study];
    // One year earlier than in the passes above, because this loop begins at year 0. For the same
    // reason cum starts at 0: year 0's total is added inside the loop.
    month = toMarket - 24;
    cum = 0;
    for (int y = 0; y <= years; ++y) {
      const size_t i = static_cast<size_t>(y);
      Image(y > 0 ? image(y) : base);
      month += 12;
      SetPop(month);
      SetCurPCE(m_, c_, month);
      Market();
      const float v = StudyVolume();
      cum += t.BasisTotalTransfer[i];
      t.BasisFloat[i] = v - cum;
      t.BasisTotalTransfer[i] += t.BasisFloat[i];
      cum += t.BasisFloat[i];
      if (OutsideClass(rec.StoreClass)) {
        // The volume is taken as DrawPct percent of all sales: 800 at 80 % means 1000 in all, so
        // 200 from outside. Each year books only the increase, so if year 0 booked 160, year 1
        // books 40. The amount goes into the year's total but not into cum, which is compared with
        // a study volume that does not contain it.
        const float outside = v / rec.DrawPct * 100.0f - v;
        float earlier = 0;
        for (size_t k = 0; k < i; ++k) earlier += t.BasisOutsideTA[k];
        t.BasisOutsideTA[i] = outside - earlier;
        t.BasisTotalTransfer[i] += t.BasisOutsideTA[i];
      } else {
        t.BasisOutsideTA[i] = 0;
      }
    }
  }

  Model& m_;
  CalcState& c_;
  const RunFlags& run_;
  const SysSettings& sys_;
  const BasisRequest& req_;
  Progress& progress_;
  WorkerPool& pool_;
  BasisOfSalesRun& out_;
  size_t sectors_ = 0;
  size_t facilities_ = 0;
  Saved saved_;
  std::optional<ProgressSteps> steps_;  // while the steps run: not the closing market
  float current_ = 0;
  bool pullsRecomputed_ = false;
};

}  // namespace

// Applies a new image to the study's existing pulls without calculating them again. oldImage must
// be the image those pulls now contain, and not 0.
void ScaleFacPull(const Model& m, CalcState& c, int16_t study, float newImage, float oldImage) {
  const size_t f = static_cast<size_t>(study);
  const int32_t key = m.Facilities[f].MapKey;
  const float ratio = newImage / oldImage;
  std::vector<int32_t> overridden;
  const size_t overrides =
      std::min(static_cast<size_t>(std::max<int16_t>(0, m.Header.ImageOverrideCount)), m.ImageOverrides.size());
  for (size_t i = 1; i <= overrides; ++i) {
    const OverrideRec& o = m.ImageOverrides[i];
    // Stopping here relies on the overrides being in ascending order of FacilityKey.
    if (o.FacilityKey > key) break;
    if (o.FacilityKey == key) overridden.push_back(o.SectorKey);
  }
  std::sort(overridden.begin(), overridden.end());
  for (size_t s = 1; s <= SectorsInUse(m); ++s) {
    // An overridden sector keeps its pull, as the facility's image is not what applies there.
    if (std::binary_search(overridden.begin(), overridden.end(), m.Sectors[s].MapKey)) continue;
    float& pull = c.PullMatrix(f, s);
    // The total must be adjusted while pull still holds the old value: a pull of 50 in a total of
    // 200 at ratio 1.2 raises the total to 210, and only then becomes 60.
    c.TotalPull[s] = c.TotalPull[s] + pull * (ratio - 1.0f);
    c.MarketCalculated = false;
    pull = ratio * pull;
  }
}

BasisOfSalesRun CalcBasisOfSales(Model& m, CalcState& c, const RunFlags& run, const SysSettings& sys,
                                 const BasisRequest& request, Progress& progress, WorkerPool& pool) {
  const int facilities = static_cast<int>(FacilitiesInUse(m));
  const BasisRequest& r = request;
  const int strategies = std::min<int>(m.ForecastCount, static_cast<int>(kMaxForecasts));
  if (r.strategy < 1 || r.strategy > strategies)
    return Refuse(BasisRefusal::Strategy, std::to_string(r.strategy) + " is not a valid forecast number");
  // The index checks come first because the later checks and FacilityName use these numbers as
  // subscripts.
  if (r.study < 1 || r.study > facilities)
    return Refuse(BasisRefusal::StudyIndex, "Study facility number " + std::to_string(r.study) + " does not exist");
  if (r.replaced < 0 || r.replaced > facilities)
    return Refuse(BasisRefusal::ReplacedIndex,
                  "Replacement facility number " + std::to_string(r.replaced) + " does not exist");
  for (int16_t f : r.related)
    if (f < 1 || f > facilities)
      return Refuse(BasisRefusal::RelatedIndex, "Related facility number " + std::to_string(f) + " does not exist");
  if (r.replaced == r.study)
    return Refuse(BasisRefusal::StudyIsReplaced, "The study " + FacilityName(m, r.study) + " cannot replace itself");
  if (m.ClosedFlag[static_cast<size_t>(r.study)])
    return Refuse(BasisRefusal::StudyClosed, "The study " + FacilityName(m, r.study) + " must be open");
  if (r.replaced > 0 && !m.ClosedFlag[static_cast<size_t>(r.replaced)])
    return Refuse(BasisRefusal::ReplacedOpen, "The replacement facility " +
                                                  MapKeyText(m.Facilities[static_cast<size_t>(r.replaced)].MapKey) +
                                                  " must be closed");

  const FacilityRec& study = m.Facilities[static_cast<size_t>(r.study)];
  const std::string imageWord = run.Vocabulary.ImageWordLower.empty() ? "image" : run.Vocabulary.ImageWordLower;
  // The first change of image divides by this value.
  if (!UsableImage(study.Image))
    return Refuse(BasisRefusal::Image,
                  "The " + imageWord + " of " + FacilityName(m, r.study) + " is " + GeneralNumber(study.Image));
  const ForecastStrategy& strategy = m.Forecasts[static_cast<size_t>(r.strategy)];
  // The same limit as in Steps, so each end factor the run will use is tested here.
  const int years = std::clamp<int>(strategy.Years, 0, kMaxBasisYears);
  for (int k = 1; k <= years; ++k) {
    const float image = EndImage(strategy, study.Image, k);
    // The product is tested and not the factor alone, since it can overflow and since the next
    // change of image divides by it.
    if (!UsableImage(image))
      return Refuse(BasisRefusal::EndFactor,
                    "End factor " + std::to_string(k) + " of forecast " + std::to_string(r.strategy) + " (" +
                        GeneralNumber(strategy.EndFactors[static_cast<size_t>(k)]) + ") makes the " + imageWord +
                        " of " + FacilityName(m, r.study) + " " + GeneralNumber(image));
  }
  // Tested only for the classes that divide by DrawPct; other facilities may hold anything there.
  if (OutsideClass(study.StoreClass) && !(std::isfinite(study.DrawPct) && study.DrawPct != 0.0f))
    return Refuse(BasisRefusal::DrawPct, "The draw % of " + FacilityName(m, r.study) + " (store class " +
                                             std::to_string(study.StoreClass == 0 ? 1 : study.StoreClass) + ") is " +
                                             GeneralNumber(study.DrawPct));

  BasisOfSalesRun out;
  BasisRunner(m, c, run, sys, request, progress, pool, out).Run();
  return out;
}

}  // namespace tavri
