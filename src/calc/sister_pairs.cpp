#include "calc/sister_pairs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "base/file_values.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/barrier_route.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "model/model.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int16_t kLargestMaximum = 32767;
constexpr int16_t kMaximumStep = 10;

Notice InvalidPairNotice(const SisterPair& pair, NoticeAction action) {
  return Notice("Sister Pair " + MapKeyText(pair.PairKey) + " has an invalid facility. Please correct immediately",
                action);
}

// The factor that carries a length in working units back into model units along one axis. A
// model without extent along the axis measures a span of one unit from the south-west corner
// instead (1 in a planar model), so the factor never divides by zero.
float ModelUnitsPerWorkUnit(float extent, float work, float unitSpan) {
  if (work != 0) return extent / work;
  return unitSpan > 0 && std::isfinite(unitSpan) ? 1 / unitSpan : 1.0f;
}

void ClearMembers(Model& m) { m.SisterMember.fill(false); }

}  // namespace

Notices BuildSisBarriers(Model& m, CalcState& c) {
  Notices notices;
  c.DataBounds = GetModelBounds(m);
  // Measured without the bars themselves: the bars a save stored would otherwise widen the
  // extent, change the scale in a latitude/longitude model and move the bars on each reopening.
  const ModelBounds b = GetPlacesBounds(m);
  float width = CalcBarrierDist(m, b, b.MinX, b.MinY, b.MaxX, b.MinY, 0, c.PathPoints, notices);
  float height = CalcBarrierDist(m, b, b.MinX, b.MaxY, b.MinX, b.MinY, 0, c.PathPoints, notices);
  float unitX = width != 0 ? 0 : CalcBarrierDist(m, b, b.MinX, b.MinY, b.MinX + 1.0, b.MinY, 0, c.PathPoints, notices);
  float unitY = height != 0 ? 0 : CalcBarrierDist(m, b, b.MinX, b.MinY + 1.0, b.MinX, b.MinY, 0, c.PathPoints, notices);
  const float kx = ModelUnitsPerWorkUnit(b.MaxX - b.MinX, width, unitX);
  const float ky = ModelUnitsPerWorkUnit(b.MaxY - b.MinY, height, unitY);

  ClearMembers(m);
  const size_t facilities = FacilitiesInUse(m);
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    const SisterPair& pair = m.SisterPairs[i];
    size_t a = 0;
    size_t bb = 0;
    for (size_t j = 1; j <= facilities && (a == 0 || bb == 0); ++j) {
      int32_t key = m.Facilities[j].MapKey;
      if (key == pair.Facility1Key) {
        a = j;
        m.SisterMember[j] = true;
      }
      if (key == pair.Facility2Key) {
        bb = j;
        m.SisterMember[j] = true;
      }
    }
    if (a == 0 || bb == 0) {
      notices.push_back(InvalidPairNotice(pair, NoticeAction::ShowSisterPairs));
      return notices;
    }
    BarrierRec& bar = m.SisterBarriers[i];
    bar.CrossCount = m.ClosedFlag[a] || m.ClosedFlag[bb] ? 1 : 0;
    const FacilityRec& fa = m.Facilities[a];
    const FacilityRec& fb = m.Facilities[bb];
    float mx = (fa.X + fb.X) / 2;
    float my = (fa.Y + fb.Y) / 2;
    float p = (fa.Y - my) * kx / ky;
    float s = (fa.X - mx) * ky / kx;
    bar.X1 = mx + p;
    bar.Y1 = my - s;
    bar.X2 = mx - p;
    bar.Y2 = my + s;
    bar.BarrierKey = pair.PairKey;
  }
  MarkDistancesStale(c);
  return notices;
}

Notices MarkSisFacils(Model& m, CalcState& c) {
  Notices notices;
  ClearMembers(m);
  const size_t facilities = FacilitiesInUse(m);
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    const SisterPair& pair = m.SisterPairs[i];
    size_t a = 0;
    size_t b = 0;
    for (size_t j = 1; j <= facilities && (a == 0 || b == 0); ++j) {
      int32_t key = m.Facilities[j].MapKey;
      // One facility cannot be both members here, so a pair naming it twice is invalid.
      if (key == pair.Facility1Key) {
        a = j;
        m.SisterMember[j] = true;
      } else if (key == pair.Facility2Key) {
        b = j;
        m.SisterMember[j] = true;
      }
    }
    if (a == 0 || b == 0) {
      notices.push_back(InvalidPairNotice(pair, NoticeAction::None));
      continue;
    }
    BarrierRec& bar = m.SisterBarriers[i];
    bar.CrossCount = 0;
    if (m.ClosedFlag[a] || m.ClosedFlag[b]) {
      c.DistancesCalculated = false;
      bar.CrossCount = 1;
    }
  }
  return notices;
}

void ApplySisterPairs(Session& t, Ui& ui) {
  ShowNotices(ui, MarkSisFacils(t.model, t.calc));
  ui.Yield();
  if (t.model.Header.SisterPairCount > 0) {
    ShowNotices(ui, BuildSisBarriers(t.model, t.calc));
    ui.Yield();
  }
}

std::vector<SisterCandidate> FindSisterPairs(const Model& m, double maxDistance, Notices& notices) {
  // Only facilities of one chain can pair, so each chain's facilities are compared among
  // themselves; sorting then restores the order of the plain double loop over b < c.
  std::map<std::string, std::vector<int16_t>> chains;
  const size_t facilities = FacilitiesInUse(m);
  for (size_t f = 1; f <= facilities; ++f)
    chains[FieldText(m.FacilityTexts[f].Chain)].push_back(static_cast<int16_t>(f));

  std::vector<SisterCandidate> found;
  for (const auto& [name, members] : chains) {
    for (size_t i = 0; i + 1 < members.size(); ++i) {
      const FacilityRec& b = m.Facilities[static_cast<size_t>(members[i])];
      for (size_t k = i + 1; k < members.size(); ++k) {
        const FacilityRec& cc = m.Facilities[static_cast<size_t>(members[k])];
        if (DistanceInUnits(m.Header, b.X, b.Y, cc.X, cc.Y, notices) < maxDistance) {
          found.push_back(SisterCandidate{members[i], members[k]});
        }
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const SisterCandidate& x, const SisterCandidate& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  return found;
}

namespace {

// Asks until a number of at least 0.001 is typed; nothing when the user cancels.
std::optional<double> AskMaxDistance(Ui& ui) {
  for (;;) {
    std::string entry = ui.InputBox("Please enter the maximum distance between sister pairs", "", "5").value_or("");
    std::optional<double> value = ParseNumber(entry);
    std::string text;
    if (!value) {
      text = entry + " is not numeric. The distance must be a number";
    } else if (*value < 0.001) {
      text = entry + " is not a valid distance. The distance must be a number > .001";
    } else {
      return value;
    }
    if (ui.MsgBox(text, MsgStyle(MsgButtons::RetryCancel)) != Answer::Retry) return std::nullopt;
  }
}

// Asks until a number is typed; any number is taken here, and the sister grid's column rule judges
// it when the pairs are written. Nothing when the user cancels.
std::optional<float> AskStrength(Ui& ui) {
  for (;;) {
    std::string entry = ui.InputBox("Please enter the strength of the sister store barriers", "", "1.25").value_or("");
    NumResult<float> value = ParseFloat32(entry);
    if (value.ok()) return value.value;
    if (ui.MsgBox(entry + " is not numeric. The strength must be a number", MsgStyle(MsgButtons::RetryCancel)) !=
        Answer::Retry)
      return std::nullopt;
  }
}

// Room for pair k in both arrays, whatever size a file left them.
void EnsureRoom(Model& m, size_t k) {
  size_t size = std::max(k, static_cast<size_t>(std::max<int16_t>(m.Header.MaxSisterPairs, 0)));
  if (m.SisterPairs.size() < size) m.SisterPairs.resize(size);
  if (m.SisterBarriers.size() < size) m.SisterBarriers.resize(size);
}

}  // namespace

SisterPairsOutcome CreateSisterPairs(Session& s, Ui& ui, const std::function<void()>& checkLast,
                                     const SisterPairWriter& write) {
  SisterPairsOutcome outcome;
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return outcome;

  Model& m = s.model;
  ModelHeader& h = m.Header;
  // Once the pairs have changed, every way out leaves the bars and marks in line with the pairs
  // that remain, and tells the window layer to refill the grid.
  auto changed = [&] {
    outcome.pairsChanged = true;
    s.run.GridChanged = false;
  };

  if (h.SisterPairCount > 0) {
    Answer a = ui.MsgBox("You already have sister stores. If you continue these sister pairs will be deleted",
                         MsgStyle(MsgButtons::OKCancel), "Press cancel if you wish to keep these sister pairs");
    if (a == Answer::Cancel) return outcome;
    if (write(s, {}, PairsWrite::Write)) return outcome;  // no pairs at all: nothing a column could refuse
    changed();
  }
  // With no pairs left, rebuilding the marks only clears them.
  auto stopAfterDeleting = [&] {
    if (outcome.pairsChanged) MarkSisFacils(m, s.calc);
    return outcome;
  };

  std::optional<double> maxDistance = AskMaxDistance(ui);
  if (!maxDistance) return stopAfterDeleting();
  std::optional<float> strength = AskStrength(ui);
  if (!strength) return stopAfterDeleting();

  Notices shown;  // a condition is reported once per command, whichever step meets it
  auto show = [&](const Notices& notices) {
    Notices fresh;
    for (const Notice& n : notices) {
      if (std::find(shown.begin(), shown.end(), n) == shown.end()) fresh.push_back(n);
    }
    shown.insert(shown.end(), fresh.begin(), fresh.end());
    if (ShowNotices(ui, fresh).showSisterPairs) outcome.showSisterPairs = true;
  };
  Notices searchNotices;
  std::vector<SisterCandidate> candidates = FindSisterPairs(m, *maxDistance, searchNotices);
  show(searchNotices);

  // A strength the strength columns refuse is said in their words and asked again, before the
  // pairs are counted; any other refusal comes with the pairs.
  while (!candidates.empty()) {
    const SisterCandidate& first = candidates.front();
    const SisterPair probe{.PairKey = 100,
                           .Facility1Key = m.Facilities[static_cast<size_t>(first.first)].MapKey,
                           .Facility2Key = m.Facilities[static_cast<size_t>(first.second)].MapKey,
                           .Strength1 = *strength,
                           .Strength2 = *strength};
    const std::optional<SisterPairRefusal> no = write(s, {probe}, PairsWrite::Check);
    if (!no || !no->strength) break;
    if (ui.MsgBox(no->words, MsgStyle(MsgButtons::RetryCancel)) != Answer::Retry) return stopAfterDeleting();
    strength = AskStrength(ui);
    if (!strength) return stopAfterDeleting();
  }

  // The maximum is raised once the pairs are written, so a refused block leaves it as it was.
  int16_t maximum = h.MaxSisterPairs;
  std::vector<SisterPair> pairs;
  for (const SisterCandidate& pair : candidates) {
    const auto k = static_cast<int16_t>(pairs.size() + 1);
    if (k > maximum) {
      if (maximum > kLargestMaximum - kMaximumStep) break;
      Answer a =
          ui.MsgBox("The new sister pairs would bring you above the current maximum of " + std::to_string(maximum) +
                        ".  This program will automatically increase the maximum by 10 unless you press cancel.",
                    MsgStyle(MsgButtons::OKCancel));
      if (a == Answer::Cancel) break;
      maximum = static_cast<int16_t>(maximum + kMaximumStep);
    }
    pairs.push_back(SisterPair{.PairKey = int32_t{k} * 100,
                               .Facility1Key = m.Facilities[static_cast<size_t>(pair.first)].MapKey,
                               .Facility2Key = m.Facilities[static_cast<size_t>(pair.second)].MapKey});
  }

  if (pairs.empty()) {
    std::string unit = h.DistanceUnit == kDistanceMiles ? "miles" : "kilometers";
    ui.MsgBox(
        "No sister stores were created.  To be a sister pair the stores must have the same chain name and be less "
        "than " +
        GeneralNumber(*maxDistance) + " " + unit + " apart");
    return stopAfterDeleting();
  }
  for (SisterPair& p : pairs) p.Strength1 = p.Strength2 = *strength;
  if (const std::optional<SisterPairRefusal> no = write(s, pairs, PairsWrite::Write)) {
    ui.MsgBox("No sister pairs were created.  Sister pair " + std::to_string(no->pair) + ": " + no->words);
    return stopAfterDeleting();
  }
  h.MaxSisterPairs = maximum;
  EnsureRoom(m, static_cast<size_t>(maximum));
  changed();
  show(BuildSisBarriers(m, s.calc));
  ui.MsgBox(std::to_string(h.SisterPairCount) + " sister pairs were created");
  return outcome;
}

}  // namespace tavri
