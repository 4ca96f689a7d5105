/*
 * Moves one facility's curve in steps of 1 until its image rank meets or passes its IPA rank.
 * AdjustCurve adjusts the floats first, then in each step changes the curve, refits the images
 * through CalcImageQuiet and ranks again with RunIPA, since both ranks may move. The messages
 * after the loop describe the last refit that was not stopped for demand, and the market totals
 * are run last.
 */
#include "calc/curve_calibration.h"

#include "base/codec.h"
#include "base/file_values.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/ipa.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "model/field_bounds.h"
#include "session/session.h"

namespace tavri {

RefitResult CalcImageQuiet(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool) {
  RefitSettings settings;
  settings.maxPasses = 600;
  settings.salesFloor = 0.0001f;
  const VocabularyWords& w = run.Vocabulary;
  settings.demandMessageTail = " facility " + w.DrawWord + ", " + w.CurveWord + " and size.";
  settings.drawFirst = false;
  RefitResult out = RefitImages(m, c, run, progress, pool, settings);
  // A refit that ended early goes back with its own notices, and the market is not recalculated on
  // it.
  if (out.end != RefitEnd::Done) return out;
  c.MarketCalculated = false;
  MarketRun market = CalcMarket(m, c, run, progress, pool);
  out.notices.insert(out.notices.end(), market.notices.begin(), market.notices.end());
  return out;
}

CalibrationOutcome AdjustCurve(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast,
                               int16_t facility) {
  CalibrationOutcome out;
  Model& m = s.model;
  if (m.Header.SectorCount < 1 || m.Header.FacilityCount < 1) {
    ui.MsgBox(kImageNeedsModel);
    return out;
  }
  // The early returns below hand back this outcome, so what the float adjustment reports is kept
  // even when no curve is stepped.
  out = AdjustFloat(s, ui, checkLast);
  ui.Yield();
  if (s.run.AbortFlag || s.run.TotalsFailed) return out;
  if (facility < 1 || facility > m.Header.FacilityCount) return out;
  FacilityRec& fac = m.Facilities[static_cast<size_t>(facility)];
  const std::string ipaText = FieldText(fac.IpaRankText);
  if (ipaText.empty() || ipaText == "0") {
    ui.MsgBox(kCurveNeedsImage);
    return out;
  }
  // A rank text that is not a whole 16-bit number counts as rank 0.
  auto ipaRankOf = [](const FacilityRec& r) {
    const auto v = ParseWhole16(FieldText(r.IpaRankText));
    return v.ok() ? v.value : int16_t{0};
  };
  int imageRank = fac.ImageRank;
  int ipaRank = ipaRankOf(fac);
  if (imageRank == ipaRank) {
    ui.MsgBox(kCurveRanksEqual);
    return out;
  }
  BusyCursor busy(ui);
  // With image rank 3 and IPA rank 5 the curve goes down, and the loop runs while the image rank
  // is the smaller; in the opposite case it goes up.
  const float step = imageRank < ipaRank ? -1.0f : 1.0f;
  const float curveBefore = fac.Curve;
  int16_t lastOut = 0, outCount = 0;
  float deviation = 0;
  bool aligned = false, demandStopped = false;
  while (step < 0 ? imageRank < ipaRank : ipaRank < imageRank) {
    fac.Curve = fac.Curve + step;
    // The bounds are tested after the step, so the step is taken back and the curve stays at the
    // last value that was fitted.
    if (!kCurveBounds.Holds(fac.Curve)) {
      ui.MsgBox(kCurveOutOfRange, MsgStyle(MsgButtons::OK), "Warning");
      fac.Curve = fac.Curve - step;
      break;
    }
    RefitResult fit = CalcImageQuiet(m, s.calc, s.run, ui, pool);
    ShowNotices(ui, fit.notices);
    if (fit.end == RefitEnd::DemandStop) {
      // Every further refit would stop at the same sector: put the curve back rather than step
      // it to the end of its range with nothing fitted.
      fac.Curve = curveBefore;
      // The curve has just changed again, so the pulls are marked for a new calculation.
      s.calc.PullCalculated = false;
      demandStopped = true;
      break;
    }
    lastOut = fit.lastOut;
    outCount = fit.outCount;
    deviation = fit.diff;
    // Without ranks (the weights refused) the ranks could never meet: one refusal is enough.
    if (!RunIPA(s, ui)) break;
    imageRank = fac.ImageRank;
    ipaRank = ipaRankOf(fac);
    // The opposite of the loop's condition: true only when the ranks met or passed each other, and
    // still false after a break, which then gets no fit message.
    aligned = !(step < 0 ? imageRank < ipaRank : ipaRank < imageRank);
  }
  const float n = static_cast<float>(m.Header.FacilityCount);
  if (aligned) {
    const std::string avg = FormatPicture(deviation / n, "0.000");
    // Compares the sum with the tolerance times the count: a deviation of 6 over 20 facilities is
    // shown as 0.300 and fits a tolerance of 0.5, as 10 is at least 6.
    if (n * m.Header.FitTolerance >= deviation) {
      ui.MsgBox("Curve has been adjusted and model is Fit!  Avg sales displacement =" + avg + "\r");
    } else {
      ui.MsgBox("Model NOT Fit!  Avg sales displacement =" + avg + "\r  Check trade area differences.");
    }
  }
  if (lastOut != 0 && !demandStopped) {
    const std::string& image = s.run.Vocabulary.ImageWordLower;
    if (outCount == 1) {
      const FacilityRec& r = m.Facilities[static_cast<size_t>(lastOut)];
      ui.MsgBox(" Facility " + MapKeyText(r.MapKey) + " was assigned an " + image + " of " + GeneralNumber(r.Image));
    } else {
      ui.MsgBox(std::to_string(outCount) + " facilities were assigned an " + image + " outside the limits ");
    }
  }
  // Reached from every way out of the loop, as earlier steps may have changed images and ranks
  // even when the last one stopped.
  RunMktTotals(s, ui);
  out.facilityCalcColumns = true;
  out.facilityImages = true;
  out.sectorFloats = true;
  out.ipaColumns = true;
  out.curveFacility = facility;
  return out;
}

}  // namespace tavri
