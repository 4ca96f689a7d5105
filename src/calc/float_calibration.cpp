/*
 * Calibrates each sector's float %, the share of its money not held by the facilities, so that the
 * sectors' float meets potential minus volume. A command commits the last edit, asks its
 * questions, brings distances or pulls up to date, runs a rule and shows the notices it returns.
 * The modified and log rules write only relative weights, which a market-totals run and the
 * capping rescale then turn into real percentages. The neighbourhood rule scales its own weights
 * without totals. Rules and commands share the model, the market totals and the flags in CalcState
 * that mark distances, pulls and market as current, so each input must be fresh before the step
 * that reads it.
 */
#include "calc/float_calibration.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/ui.h"
#include "calc/distance_matrix.h"
#include "calc/market_calc.h"
#include "session/session.h"

namespace tavri {
namespace {

// Start value for the minimum searches, just under the largest float, so the first real pull or
// distance replaces it.
constexpr float kFarAway = 3.4e38f;

// A negative count becomes 0 before the cast; cast directly it would turn into a huge size_t and
// run the loops past the arrays.
size_t SectorCount(const Model& m) { return static_cast<size_t>(std::max<int16_t>(0, m.Header.SectorCount)); }
size_t FacilityCount(const Model& m) { return static_cast<size_t>(std::max<int16_t>(0, m.Header.FacilityCount)); }

// Runs the market totals and turns a failure into a notice, so callers only have to test the
// returned code.
TotalsFailure Totals(Model& m, CalcState& c, RunFlags& run, Progress& progress, Notices& notices) {
  const TotalsFailure failure = CalcMktTotals(m, c, run, progress);
  if (failure != TotalsFailure::None) notices.emplace_back(TotalsFailureMessage(failure, run.Vocabulary));
  return failure;
}

// The float in money of a sector, as the capping pass weighs it: base population, current PCE.
float CapWeight(const SectorRec& r, float floatPct) {
  // FloatPct is in percent, hence the division: 2000 people at a Pce of 50 with 10 % float weigh
  // 10000.
  return static_cast<float>(r.BasePop) * r.Pce * floatPct / 100.0f;
}

std::string LeakageMessage(int32_t key) { return " Sector " + MapKeyText(key) + " has leakage >100"; }

// The log rule's float % of the listed sectors, in list order; nothing, and the no-demand notice,
// when one of them has no pull. The model is not touched, so a refusal further on has nothing to
// put back.
std::optional<std::vector<float>> LogWeights(const Model& m, const CalcState& c, const VocabularyWords& words,
                                             std::span<const int16_t> sectors, Notices& notices) {
  // First pass: checks every listed pull and finds the smallest before any weight is computed.
  float least = kFarAway;
  for (int16_t s : sectors) {
    const float tp = c.TotalPull[static_cast<size_t>(s)];
    // Written as a negated test so that a NaN pull is refused along with zero and negative ones.
    if (!(tp > 0.0f)) {
      notices.emplace_back(NoDemandMessage(m.Sectors[static_cast<size_t>(s)].MapKey, words));
      return std::nullopt;
    }
    least = std::min(least, tp);
  }
  // Dividing by 2.5 puts the weakest sector at tp / least = 2.5, so the logarithm below is taken
  // of about 9 or more and the weight stays positive and finite.
  least = least / 2.5f;
  std::vector<float> pct(sectors.size(), 0.0f);
  if (least > 0.0f) {
    std::vector<float> weight(sectors.size());
    float sum = 0.0f;
    for (size_t k = 0; k < sectors.size(); ++k) {
      const float tp = c.TotalPull[static_cast<size_t>(sectors[k])];
      // The weight falls slowly as pull grows. Pulls of 1 and 10 give least 0.4, ratios 2.5 and
      // 25, logarithms of 9 and 54, and weights of about 0.455 and 0.251, which the next loop
      // turns into shares of about 64.5 % and 35.5 %.
      weight[k] = static_cast<float>(1.0 / std::log(static_cast<double>((tp / least + 2.0f) * 2.0f)));
      sum += weight[k];
    }
    for (size_t k = 0; k < sectors.size(); ++k) pct[k] = weight[k] / sum * 100.0f;
  }
  return pct;
}

// Every sector's float % as a rule found it, for putting back when the rule refuses after writing.
std::vector<float> SectorFloats(const Model& m) {
  // Sectors count from 1; element 0 is left unused so that the copy takes the same indexes as the
  // model.
  std::vector<float> kept(SectorCount(m) + 1, 0.0f);
  for (size_t s = 1; s < kept.size(); ++s) kept[s] = m.Sectors[s].FloatPct;
  return kept;
}

// Stops at the shorter of the copy and the model, so neither is read or written past its end.
void PutBackSectorFloats(Model& m, const std::vector<float>& kept) {
  for (size_t s = 1; s < kept.size() && s <= SectorCount(m); ++s) m.Sectors[s].FloatPct = kept[s];
}

// The images of the listed facilities, put back when the command that reset them refuses.
struct KeptImages {
  std::vector<std::pair<size_t, float>> images;
  // Must run before the images are reset, or it would record the reset value. A facility listed
  // twice does no harm, as both entries then hold the same image.
  void Keep(const Model& m, std::span<const int16_t> facilities) {
    for (int16_t f : facilities)
      images.emplace_back(static_cast<size_t>(f), m.Facilities[static_cast<size_t>(f)].Image);
  }
  // Does nothing when nothing was kept, so a caller may use it whether or not the images were
  // reset.
  void PutBack(Model& m) const {
    for (const auto& [f, image] : images) m.Facilities[f].Image = image;
  }
};

// The 1-based indexes 1 to n, as the model numbers its sectors and facilities. The counts come
// from int16_t header fields, so the cast back loses nothing.
std::vector<int16_t> OneTo(size_t n) {
  std::vector<int16_t> all(n);
  for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int16_t>(k + 1);
  return all;
}

std::vector<int16_t> AllSectors(const Model& m) { return OneTo(SectorCount(m)); }
std::vector<int16_t> AllFacilities(const Model& m) { return OneTo(FacilityCount(m)); }

// The edit is committed first and the flag read afterwards, so an abort raised during the commit
// stops the command as well.
bool Aborted(Session& s, const std::function<void()>& checkLast) {
  if (checkLast) checkLast();
  return s.run.AbortFlag;
}

// Yes/No/Cancel on resetting the images; nothing when cancelled.
std::optional<bool> AskResetImages(Session& s, Ui& ui) {
  const Answer a = ui.MsgBox("Do you want to reset the " + s.run.Vocabulary.ImageWordLower + "s to 100?",
                             MsgStyle(MsgButtons::YesNoCancel));
  if (a == Answer::Cancel) return std::nullopt;
  return a == Answer::Yes;
}

// The neighbourhood radius, asked until valid; nothing on Cancel.
std::optional<float> AskNbhdRadius(Ui& ui) {
  for (;;) {
    // An input box without an answer is treated as blank text, so it leads to the Retry/Cancel
    // message; the loop is left without a radius only from there.
    const std::string answer = ui.InputBox(kNbhdRadiusPrompt, kNbhdRadiusTitle, "9").value_or("");
    std::string problem;
    if (IsNumber(answer)) {
      const auto parsed = ParseFloat32(answer);
      // Both bounds are taken, as the words "between .1 and 99.9" say.
      if (parsed.ok() && parsed.value >= 0.1f && parsed.value <= 99.9f) return parsed.value;
      problem = answer + " is an invalid radius.  The radius must be between .1 and 99.9.";
    } else {
      problem =
          (answer.empty() ? std::string("A blank") : answer) + " is an invalid radius.  The radius must be numeric.";
    }
    if (ui.MsgBox(problem, MsgStyle(MsgButtons::RetryCancel)) != Answer::Retry) return std::nullopt;
  }
}

// After a rule wrote relative weights: the market totals, then the capping rescale to the
// market's float. Without totals the float % found before (kept) are put back.
void ScaleToMarket(FloatRun& out, Model& m, CalcState& c, RunFlags& run, Progress& progress,
                   const std::vector<float>& kept) {
  // Fresh totals have to come first: CapLeakage takes its target and its first divisor from
  // MarketTotals, which still describe the float % from before the rule wrote.
  out.totals = Totals(m, c, run, progress, out.notices);
  if (out.totals != TotalsFailure::None) {
    PutBackSectorFloats(m, kept);
    out.changed = false;
    return;
  }
  CapLeakageRun cap = CapLeakage(m, c, run, progress);
  out.notices.insert(out.notices.end(), cap.notices.begin(), cap.notices.end());
  out.totals = cap.totals;
}

}  // namespace

std::string NoDemandMessage(int32_t sectorKey, const VocabularyWords& words) {
  return "sector " + MapKeyText(sectorKey) + " has no demand allocated to area stores." +
         "  Check location, current population, " + words.PceWord + " and " + words.FloatWordLower;
}

std::string NoSectorsMessage(const VocabularyWords& words) {
  return "You must have sectors in order to calculate " + words.FloatWordLower;
}

// Repeatedly scales the uncapped sectors to the float still to be placed. Take sectors with money
// 1000 at 80 % and 4000 at 10 %, float 1200, target 1800. Pass 1 multiplies by 1.5: the first
// reaches 120 and is capped at 99.99 (999.9 in money), the second gets 15 % (600). Pass 2
// multiplies by 800.1 / 600, giving the second 20.0025 %, and ends the loop as nothing new was
// capped.
CapLeakageRun CapLeakage(Model& m, CalcState& c, RunFlags& run, Progress& progress) {
  CapLeakageRun out;
  const size_t n = SectorCount(m);
  const double target = c.MarketTotals.Potential - c.MarketTotals.Volume;
  // Once set, a mark stays for the whole run: that sector is skipped from then on and its money
  // remains in cappedSum.
  std::vector<bool> capped(n + 1, false);
  double floatSum = c.MarketTotals.Float;
  float cappedSum = 0.0f;
  bool again = true;
  int pass = 0;
  // Ends when a pass caps nothing, when no uncapped float remains to divide by, or after ten
  // passes.
  while (floatSum > 0.0 && again && pass < 10) {
    const double ratio = (target - static_cast<double>(cappedSum)) / floatSum;
    ++pass;
    again = false;
    floatSum = 0.0;
    // The ceiling drops by 0.01 each pass, from 99.99 in the first to 99.90 in the tenth.
    const float cap = static_cast<float>(100.0 - pass * 0.01);
    for (size_t s = 1; s <= n; ++s) {
      if (capped[s]) continue;
      SectorRec& r = m.Sectors[s];
      r.FloatPct = static_cast<float>(static_cast<double>(r.FloatPct) * ratio);
      if (r.FloatPct > cap) {
        r.FloatPct = cap;
        capped[s] = true;
        again = true;
        cappedSum += CapWeight(r, r.FloatPct);
      } else {
        floatSum += static_cast<double>(CapWeight(r, r.FloatPct));
      }
    }
  }
  out.passes = pass;
  // Reached only when the tenth pass still capped a sector. The remainder is spread once more,
  // this time without a ceiling, so values above 100 are kept and reported.
  if (again && floatSum > 0.01) {
    const double ratio = (target - static_cast<double>(cappedSum)) / floatSum;
    for (size_t s = 1; s <= n; ++s) {
      if (capped[s]) continue;
      SectorRec& r = m.Sectors[s];
      r.FloatPct = static_cast<float>(static_cast<double>(r.FloatPct) * ratio);
      if (r.FloatPct > 100.0f) {
        ++out.aboveHundred;
        // The first four sectors are named; from five on, the total below is added, so seven
        // sectors give four names and "A total of 7".
        if (out.aboveHundred < 5) out.notices.emplace_back(LeakageMessage(r.MapKey));
      }
    }
    if (out.aboveHundred >= 5) {
      out.notices.emplace_back("A total of " + std::to_string(out.aboveHundred) + " have leakage>100");
    }
  }
  c.MarketCalculated = false;
  // The totals read by the loop predate the rescale, so they are run again on the new float %.
  out.totals = Totals(m, c, run, progress, out.notices);
  return out;
}

// Gives every sector the same percentage. The totals run twice: first to supply potential and
// volume, then to take in the new float %. A failure of the first run returns before anything is
// written.
FloatRun CalcFltEven(Model& m, CalcState& c, RunFlags& run, Progress& progress) {
  FloatRun out;
  out.totals = Totals(m, c, run, progress, out.notices);
  if (out.totals != TotalsFailure::None) return out;
  const double potential = c.MarketTotals.Potential;
  // With potential 1,000,000 and volume 800,000 each sector gets 20 %.
  const float even = static_cast<float>((potential - c.MarketTotals.Volume) * 100.0 / potential);
  for (size_t s = 1; s <= SectorCount(m); ++s) m.Sectors[s].FloatPct = even;
  out.changed = true;
  out.totals = Totals(m, c, run, progress, out.notices);
  c.PullCalculated = false;
  return out;
}

// Weights sectors by the distance to their nearest facility, so the farther ones get more float,
// then has ScaleToMarket bring the weights to the market's level.
FloatRun CalcFltMod(Model& m, CalcState& c, RunFlags& run, Progress& progress, WorkerPool& pool) {
  FloatRun out;
  const size_t facilities = FacilityCount(m), sectors = SectorCount(m);
  if (facilities == 0 || sectors == 0) return out;
  if (!c.DistancesCalculated) {
    Notices distances = CalcDistances(m, c, progress, pool);
    out.notices.insert(out.notices.end(), distances.begin(), distances.end());
    // The flag, not the notices, tells whether the distances were made; without them the rule
    // stops before touching a float %.
    if (!c.DistancesCalculated) return out;
  }
  const float scale = m.Header.MapScale / m.Header.DefaultRadius;
  std::vector<float> weight(sectors + 1);
  float sum = 0.0f;
  for (size_t s = 1; s <= sectors; ++s) {
    float nearest = kFarAway;
    // The facilities of one sector lie side by side in the matrix, so column[f] is the distance of
    // facility f + 1. Only its magnitude counts, hence fabs.
    const float* column = &c.DistanceMatrix(1, s);
    for (size_t f = 0; f < facilities; ++f) nearest = std::min(nearest, std::fabs(column[f]));
    // Adding 4 keeps the weight positive at distance 0. With scale 1, distances 0 and 0.8 give ln
    // 4 = 1.386 and ln 20 = 2.996, shares of about 31.6 % and 68.4 %.
    weight[s] = static_cast<float>(std::log(static_cast<double>(scale * (nearest * 20.0f) + 4.0f)));
    sum += weight[s];
  }
  // Copied before the weights are written, because ScaleToMarket needs the old values if the
  // totals fail.
  const std::vector<float> kept = SectorFloats(m);
  if (sum > 0.0f) {
    for (size_t s = 1; s <= sectors; ++s) m.Sectors[s].FloatPct = weight[s] / sum * 100.0f;
    out.changed = true;
  }
  ScaleToMarket(out, m, c, run, progress, kept);
  return out;
}

// LogWeights finishes its checks before the first write, so a sector without pull ends the rule
// with the model untouched.
FloatRun CalcFltLog(Model& m, CalcState& c, RunFlags& run, Progress& progress) {
  FloatRun out;
  const std::vector<int16_t> all = AllSectors(m);
  const std::optional<std::vector<float>> pct = LogWeights(m, c, run.Vocabulary, all, out.notices);
  if (!pct) return out;
  const std::vector<float> kept = SectorFloats(m);
  for (size_t k = 0; k < all.size(); ++k) m.Sectors[static_cast<size_t>(all[k])].FloatPct = (*pct)[k];
  out.changed = true;
  ScaleToMarket(out, m, c, run, progress, kept);
  return out;
}

// Scales the log shares so that their money equals neighbourhood potential minus volume. Two
// sectors with money 1000 each and shares 60 and 40 give nf 1000 and np 2000; a facility drawing
// 50 % of a volume of 3000 gives nv 1500. The ratio is 0.5, the sectors get 30 % and 20 %, and 300
// + 200 is the 500 wanted.
FloatRun CalcFltNbhdLog(Model& m, const CalcState& c, const VocabularyWords& words, std::span<const int16_t> facilities,
                        std::span<const int16_t> sectors) {
  FloatRun out;
  std::optional<std::vector<float>> pct = LogWeights(m, c, words, sectors, out.notices);
  if (!pct) return out;
  // Every check is made on the new values before one is written, so a refusal leaves the
  // neighbourhood's float % as they were.
  float nf = 0.0f, np = 0.0f;
  for (size_t k = 0; k < sectors.size(); ++k) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(sectors[k])];
    nf += static_cast<float>(r.CurrentPop) * r.Pce * (*pct)[k] / 100.0f;
    np += static_cast<float>(r.CurrentPop) * r.Pce;
  }
  if (nf == 0.0f) {
    out.notices.emplace_back("There is no neighborhood float. Check data.");
    return out;
  }
  float nv = 0.0f;
  for (int16_t f : facilities) {
    const FacilityRec& r = m.Facilities[static_cast<size_t>(f)];
    nv += r.DrawPct / 100.0f * r.ObservedVolume;
  }
  // Equality is refused too, since it would make every float % zero; past this test np - nv is
  // positive.
  if (!(np > nv)) {
    out.notices.emplace_back("Neighborhood potential is less than or equal to neighborhood volume- Please check data");
    return out;
  }
  const float ratio = (np - nv) / nf;
  out.changed = true;
  for (size_t k = 0; k < sectors.size(); ++k) {
    SectorRec& r = m.Sectors[static_cast<size_t>(sectors[k])];
    r.FloatPct = (*pct)[k] * ratio;
    // Only a notice: the value outside the range stays in the model.
    if (r.FloatPct < 0.1f || r.FloatPct > 99.9f) {
      out.notices.emplace_back("Sector " + MapKeyText(r.MapKey) + " has float % = " + GeneralNumber(r.FloatPct) +
                               "which is outside the valis=d range of .1 to 99.9");
    }
  }
  return out;
}

// Reads MarketTotals, which must match the present float %. With potential 1000, volume 400, float
// 500 and 200 of it fixed, rest is 400 and adjustable 300, so a free sector at 30 % goes to 40 %.
Notices AdjustFixedFloat(Model& m, const CalcState& c) {
  Notices notices;
  const size_t n = SectorCount(m);
  float fixedFloat = 0.0f;
  for (size_t s = 1; s <= n; ++s) {
    const SectorRec& r = m.Sectors[s];
    if (r.FixedFloat == 1) fixedFloat += static_cast<float>(r.BasePop) * r.BasePce * r.FloatPct / 100.0f;
  }
  const float rest = static_cast<float>(c.MarketTotals.Potential - c.MarketTotals.Volume) - fixedFloat;
  const float adjustable = static_cast<float>(c.MarketTotals.Float) - fixedFloat;
  // With next to nothing to adjust the factor would be meaningless or enormous, so the float %
  // stay as they are.
  if (adjustable > 0.01f) {
    const float factor = rest / adjustable;
    for (size_t s = 1; s <= n; ++s) {
      SectorRec& r = m.Sectors[s];
      if (r.FixedFloat != 0) continue;
      r.FloatPct = r.FloatPct * factor;
      if (r.FloatPct > 100.0f) notices.emplace_back(LeakageMessage(r.MapKey));
    }
  }
  return notices;
}

// sectorFloats is set even when the rule refused; the window then just rewrites unchanged values.
CalibrationOutcome EvenFloat(Session& s, Ui& ui, const std::function<void()>& checkLast) {
  CalibrationOutcome out;
  if (Aborted(s, checkLast)) return out;
  FloatRun run = CalcFltEven(s.model, s.calc, s.run, ui);
  ShowNotices(ui, run.notices);
  out.sectorFloats = true;
  s.calc.MarketCalculated = false;
  return out;
}

CalibrationOutcome ModifiedFloat(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast) {
  CalibrationOutcome out;
  if (s.model.Header.SectorCount < 1) {
    ui.MsgBox(NoSectorsMessage(s.run.Vocabulary));
    return out;
  }
  if (Aborted(s, checkLast)) return out;
  BusyCursor busy(ui);
  // Two steps: the distances when they are stale, then the rule and its rescale.
  ProgressSteps steps(ui, 2);
  Notices distances;
  // Done here rather than left to CalcFltMod so that the first progress step covers it; the rule
  // then finds the flag set and skips its own calculation.
  if (!s.calc.DistancesCalculated) {
    distances = CalcDistances(s.model, s.calc, ui, pool);
    if (!s.calc.DistancesCalculated) {
      ShowNotices(ui, distances);
      return out;
    }
  }
  steps.Advance();
  FloatRun run = CalcFltMod(s.model, s.calc, s.run, ui, pool);
  steps.Advance();
  // The distance notices arose first, so they go ahead of the rule's.
  run.notices.insert(run.notices.begin(), distances.begin(), distances.end());
  ShowNotices(ui, run.notices);
  out.sectorFloats = true;
  s.calc.MarketCalculated = false;
  return out;
}

CalibrationOutcome LogFloat(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast) {
  CalibrationOutcome out;
  if (s.model.Header.SectorCount < 1) {
    ui.MsgBox(NoSectorsMessage(s.run.Vocabulary));
    return out;
  }
  if (Aborted(s, checkLast)) return out;
  BusyCursor busy(ui);
  const std::optional<bool> reset = AskResetImages(s, ui);
  if (!reset) return out;
  KeptImages kept;
  if (*reset) {
    const std::vector<int16_t> all = AllFacilities(s.model);
    kept.Keep(s.model, all);
    for (int16_t f : all) s.model.Facilities[static_cast<size_t>(f)].Image = 100.0f;
    out.facilityImages = true;
    // The pulls at hand were drawn with the old images; clearing the flag makes the step below
    // draw them again before the rule reads TotalPull.
    s.calc.PullCalculated = false;
  }
  // Two steps: the pulls, then the rule and its rescale.
  ProgressSteps steps(ui, 2);
  if (!s.calc.PullCalculated) ShowNotices(ui, CalcAllPull(s.model, s.calc, ui, pool));
  steps.Advance();
  FloatRun run = CalcFltLog(s.model, s.calc, s.run, ui);
  steps.Advance();
  if (!run.changed && *reset) {
    // The rule refused: the images go back too, and the pulls drawn with the reset ones are stale.
    kept.PutBack(s.model);
    s.calc.PullCalculated = false;
  }
  ShowNotices(ui, run.notices);
  out.sectorFloats = true;
  return out;
}

CalibrationOutcome NeighborhoodLogFloat(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast,
                                        const std::function<Neighborhood()>& chooseNeighborhood) {
  CalibrationOutcome out;
  Model& m = s.model;
  if (m.Header.SectorCount < 1) {
    ui.MsgBox(NoSectorsMessage(s.run.Vocabulary));
    return out;
  }
  if (Aborted(s, checkLast)) return out;
  const std::optional<float> radius = AskNbhdRadius(ui);
  if (!radius) return out;
  Neighborhood nbhd = chooseNeighborhood ? chooseNeighborhood() : Neighborhood{};
  // Indexes outside the model are dropped, so a stale selection cannot reach past the arrays.
  std::erase_if(nbhd.facilities, [&](int16_t f) { return f < 1 || f > m.Header.FacilityCount; });
  std::erase_if(nbhd.sectors, [&](int16_t x) { return x < 1 || x > m.Header.SectorCount; });
  // Ends without a message, and before an image is reset.
  if (nbhd.facilities.empty() || nbhd.sectors.empty()) return out;
  BusyCursor busy(ui);
  const std::optional<bool> reset = AskResetImages(s, ui);
  if (!reset) return out;
  KeptImages kept;
  if (*reset) {
    kept.Keep(m, nbhd.facilities);
    for (int16_t f : nbhd.facilities) m.Facilities[static_cast<size_t>(f)].Image = 100.0f;
  }
  out.facilityImages = true;
  // The radius question is put only when an override exists: one counted in the header, or a
  // positive radius on a chosen facility or sector.
  bool ask = m.Header.RadiusOverrideCount >= 1;
  for (int16_t f : nbhd.facilities) ask = ask || m.Facilities[static_cast<size_t>(f)].Radius > 0.0f;
  for (int16_t x : nbhd.sectors) ask = ask || m.Sectors[static_cast<size_t>(x)].Radius > 0.0f;
  bool useRadii = false;
  if (ask) {
    const Answer a = ui.MsgBox("Do you wish to use the radius overrides?", MsgStyle(MsgButtons::YesNoCancel));
    if (a == Answer::Cancel) {
      kept.PutBack(m);  // a cancelled command keeps the images it found
      return out;
    }
    useRadii = a == Answer::Yes;
  }
  // Two steps: the neighbourhood's pulls, then the rule.
  ProgressSteps steps(ui, 2);
  ShowNotices(ui, CalcAllPullNbhd(m, s.calc, ui, pool, *radius, useRadii, nbhd.facilities, nbhd.sectors));
  // TotalPull now holds the neighbourhood's pulls, so a later command that needs the whole
  // market's must draw them again.
  s.calc.PullCalculated = false;
  steps.Advance();
  FloatRun run = CalcFltNbhdLog(m, s.calc, s.run.Vocabulary, nbhd.facilities, nbhd.sectors);
  steps.Advance();
  if (!run.changed) kept.PutBack(m);  // the rule refused: the model as the command found it
  ShowNotices(ui, run.notices);
  out.sectorFloats = true;
  return out;
}

// Runs the totals before the rescale, which reads them, and again afterwards so that they match
// the new float %.
CalibrationOutcome AdjustFloat(Session& s, Ui& ui, const std::function<void()>& checkLast) {
  CalibrationOutcome out;
  if (s.model.Header.SectorCount < 1) {
    ui.MsgBox(NoSectorsMessage(s.run.Vocabulary));
    return out;
  }
  if (Aborted(s, checkLast)) return out;
  if (!RunMktTotals(s, ui)) return out;
  // Without more than 0.1 of potential above volume there is no float to distribute, and the
  // command ends with the float % unchanged.
  if (!(s.calc.MarketTotals.Potential - s.calc.MarketTotals.Volume > 0.1)) return out;
  BusyCursor busy(ui);
  ShowNotices(ui, AdjustFixedFloat(s.model, s.calc));
  RunMktTotals(s, ui);
  out.sectorFloats = true;
  s.calc.MarketCalculated = false;
  return out;
}

}  // namespace tavri
