/*
 * Checks and applies the maxima typed into the header fields, resizing the model's arrays to
 * match. CommitCapacity finds the kind of maximum by the control's name, parses the text, compares
 * it with the current count, resizes, and only then stores the new maximum. A refusal shows a
 * message, puts the old maximum back into the field and keeps the focus there. CommitMaxFIPages
 * works differently: it replaces a bad value with the default.
 */
#include "mainwindow/capacity_fields.h"

#include <array>
#include <cstdint>
#include <new>

#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "model/redim_model.h"
#include "session/session.h"

namespace tavri {

namespace {

// Facilities and Sectors set the dimensions of the calculation matrices and follow stricter rules
// in CommitCapacity than the other kinds.
enum class Capacity {
  Facilities,
  Sectors,
  Barriers,
  CurveOverrides,
  ImageOverrides,
  RadiusOverrides,
  Surveys,
  SisterPairs,
  Sites
};

struct CapacityField {
  std::string_view control;
  Capacity kind;
};

// Ties each control's name to its kind. A new entry needs the array's length raised and a case in
// MaximumOf, CountOf, MessagesOf and ResizeSmallArrays.
constexpr std::array<CapacityField, 9> kCapacityFields{{
    {"txtMaxFac", Capacity::Facilities},
    {"txtMaxSec", Capacity::Sectors},
    {"txtMaxBar", Capacity::Barriers},
    {"txtMaxCOV", Capacity::CurveOverrides},
    {"txtMaxIOV", Capacity::ImageOverrides},
    {"txtMaxROV", Capacity::RadiusOverrides},
    {"txtMaxCor", Capacity::Surveys},
    {"txtMaxSis", Capacity::SisterPairs},
    {"txtMaxSite", Capacity::Sites},
}};

// Returns a reference, so that CommitCapacity reads the old maximum and stores the new one through
// the same choice. The return after the switch is reached only by a value outside the enum.
int16_t& MaximumOf(ModelHeader& h, Capacity k) {
  switch (k) {
    case Capacity::Facilities: return h.MaxFacilities;
    case Capacity::Sectors: return h.MaxSectors;
    case Capacity::Barriers: return h.MaxBarriers;
    case Capacity::CurveOverrides: return h.MaxCurveOverrides;
    case Capacity::ImageOverrides: return h.MaxImageOverrides;
    case Capacity::RadiusOverrides: return h.MaxRadiusOverrides;
    case Capacity::Surveys: return h.MaxSurveys;
    case Capacity::SisterPairs: return h.MaxSisterPairs;
    case Capacity::Sites: return h.MaxSites;
  }
  return h.MaxSites;
}

// The number of records in use, which a new maximum may equal but not fall below.
int16_t CountOf(const ModelHeader& h, Capacity k) {
  switch (k) {
    case Capacity::Facilities: return h.FacilityCount;
    case Capacity::Sectors: return h.SectorCount;
    case Capacity::Barriers: return h.BarrierCount;
    case Capacity::CurveOverrides: return h.CurveOverrideCount;
    case Capacity::ImageOverrides: return h.ImageOverrideCount;
    case Capacity::RadiusOverrides: return h.RadiusOverrideCount;
    case Capacity::Surveys: return h.SurveyCount;
    case Capacity::SisterPairs: return h.SisterPairCount;
    case Capacity::Sites: return h.SiteCount;
  }
  return 0;
}

// The refusals for one kind. For facilities and sectors negative stays empty, because a value
// below 1 is answered there with notNumber.
struct CapacityMessages {
  std::string notNumber;
  std::string negative;
  std::string belowCount;
  std::string tooLarge;
};

std::string TooLarge(const std::string& what) {
  return "The maximum number of " + what + " must not be above " + std::to_string(INT16_MAX);
}

CapacityMessages MessagesOf(const Session& s, Capacity k) {
  // The words for curve and image come from the session's vocabulary, so the messages use the same
  // terms as the rest of the screen.
  const std::string& curve = s.run.Vocabulary.CurveWordLower;
  const std::string& image = s.run.Vocabulary.ImageWordLower;
  auto plain = [](const std::string& what) {
    return CapacityMessages{
        "The maximum number of " + what + " must be a number",
        "The maximum number of " + what + " must not be negative",
        "You may not reduce the maximum number of " + what + " to be less than the current number of " + what,
        TooLarge(what)};
  };
  switch (k) {
    case Capacity::Facilities:
      return {"The maximum number of facilities must be a number greater than 0",
              {},
              "The maximum number of facilities must greater than the current number of facilities",
              TooLarge("facilities")};
    case Capacity::Sectors:
      return {"The maximum number of sectors must be a number greater than 0",
              {},
              "The maximum number of sectors must greater than the current number of sectors",
              TooLarge("sectors")};
    case Capacity::Barriers: return plain("barriers");
    case Capacity::CurveOverrides:
      return {"The maximum number of " + curve + " overrides must be a number",
              "The maximum number of " + curve + " overrides must not be negative",
              "You may not reduce the maximum number of " + curve + " overrides to" +
                  "be less than the current number of " + curve + " overrides",
              TooLarge(curve + " overrides")};
    case Capacity::ImageOverrides: return plain(image + " overrides");
    case Capacity::RadiusOverrides: return plain("radius overrides");
    case Capacity::Surveys: return plain("customer surveys");
    case Capacity::SisterPairs: return plain("sister pairs");
    case Capacity::Sites: return plain("site evaluations");
  }
  return {};
}

template <class T>
void KeepResized(Vec1<T>& v, int16_t n) {
  v.resize(static_cast<size_t>(n));
}

// The arrays behind one of the smaller maxima, kept; all are allocated before any is swapped in.
void ResizeSmallArrays(Session& s, Capacity k, int16_t n) {
  Model& m = s.model;
  // Works on a copy: if memory runs out while copying or resizing, the model still holds its old
  // array at its old length.
  auto kept = [n](const auto& v) {
    auto out = v;
    KeepResized(out, n);
    return out;
  };
  switch (k) {
    case Capacity::Barriers: m.Barriers = kept(m.Barriers); break;
    case Capacity::CurveOverrides: m.CurveOverrides = kept(m.CurveOverrides); break;
    case Capacity::ImageOverrides: m.ImageOverrides = kept(m.ImageOverrides); break;
    case Capacity::RadiusOverrides: m.RadiusOverrides = kept(m.RadiusOverrides); break;
    case Capacity::Surveys: m.Surveys = kept(m.Surveys); break;
    case Capacity::SisterPairs: {
      // Both copies are finished before the first is moved in, so a failure on the second cannot
      // leave the two arrays with different lengths.
      auto pairs = kept(m.SisterPairs);
      auto barriers = kept(m.SisterBarriers);
      m.SisterPairs = std::move(pairs);
      m.SisterBarriers = std::move(barriers);
      break;
    }
    case Capacity::Sites: m.SiteEvals = kept(m.SiteEvals); break;
    // Facilities and sectors do not come here; CommitCapacity sends them to resize functions of
    // their own.
    default: break;
  }
}

// Work values of the market-share display and the four matrices start again empty.
void ClearAfterFacilityResize(Session& s) {
  // The matrices hold no results after this, so the caller must also clear the flags that say
  // distances and market are calculated.
  s.model.FacilityScratch.fill(0);
  s.calc.DistanceMatrix.fill(0);
  s.calc.PullMatrix.fill(0);
  s.calc.SalesMatrix.fill(0);
  s.calc.ShareMatrix.fill(0);
}

std::string OutOfMemoryMessage(int16_t n) {
  return "There is not enough memory for a maximum of " + std::to_string(n) + ".  The maximum is unchanged.";
}

}  // namespace

// Names are compared exactly, upper and lower case included. For a name refused here
// CommitCapacity returns an empty outcome and changes nothing.
bool IsCapacityField(std::string_view control) {
  for (const CapacityField& f : kCapacityFields)
    if (f.control == control) return true;
  return false;
}

FieldOutcome CommitCapacity(FieldContext& c, std::string_view control, const std::string& text) {
  Capacity kind = Capacity::Facilities;
  bool found = false;
  for (const CapacityField& f : kCapacityFields) {
    if (f.control == control) {
      kind = f.kind;
      found = true;
    }
  }
  FieldOutcome out;
  if (!found) return out;

  ModelHeader& h = c.s.model.Header;
  const CapacityMessages msg = MessagesOf(c.s, kind);
  // Copied before any change, so that a refusal can put the maximum in force back into the field.
  const int16_t stored = MaximumOf(h, kind);
  const int16_t count = CountOf(h, kind);
  // A refusal shows the maximum in force and keeps the focus, as the other Header Info fields do.
  auto refuse = [&](const std::string& message) {
    c.ui.MsgBox(message);
    out.text = std::to_string(stored);
    out.focus = std::string(control);
    return out;
  };

  // The text must pass as a number before it is read as a 16-bit whole number, which separates a
  // wrong entry from one that is too big.
  const NumResult<int16_t> whole = IsNumber(text) ? ParseWhole16(text) : NumResult<int16_t>{0, NumError::NotNumber};
  // A number the field cannot hold is named as too large, not as no number.
  const bool overflow = whole.error == NumError::Overflow;
  // 40000 overflows and is positive, so it is refused as too large. -40000 overflows too but goes
  // on to the checks for low values.
  if (overflow && ParseNumber(text).value_or(0) > 0) return refuse(msg.tooLarge);
  if (!whole.ok() && !overflow) return refuse(msg.notNumber);
  // A negative overflow takes the lowest 16-bit value, so -40000 meets the same refusal as -5.
  const int16_t n = overflow ? INT16_MIN : whole.value;
  // An unchanged maximum skips the resize, which keeps the matrices and the calculated figures in
  // force.
  if (n == stored) {
    ShowWholeTaken(out, n, text);
    return out;
  }

  const bool matrixDim = kind == Capacity::Facilities || kind == Capacity::Sectors;
  if (matrixDim) {
    // These two need room for at least one record. With 12 facilities a maximum of 12 is accepted
    // and 11 is refused.
    if (n < 1) return refuse(msg.notNumber);
    if (n < count) return refuse(msg.belowCount);
  } else {
    if (n < 0) return refuse(msg.negative);
    if (n < count) return refuse(msg.belowCount);
  }

  try {
    if (kind == Capacity::Facilities) {
      ResizeFacilityArrays(c.s, n);
      ClearAfterFacilityResize(c.s);
    } else if (kind == Capacity::Sectors) {
      ResizeSectorArrays(c.s, n);
      c.s.model.SectorScratch.fill(0);
    } else if (n > 0) {
      ResizeSmallArrays(c.s, kind, n);
    }
  } catch (const RuntimeError&) {
    // Running out of memory counts as a refusal: the header's maximum is assigned further down and
    // has not been reached yet.
    return refuse(OutOfMemoryMessage(n));
  } catch (const std::bad_alloc&) {
    return refuse(OutOfMemoryMessage(n));
  }
  MaximumOf(h, kind) = n;
  ShowWholeTaken(out, n, text);
  // Distances and market figures depend on both matrix dimensions, so they must be calculated
  // again. The smaller maxima leave them in force.
  if (matrixDim) {
    c.s.calc.DistancesCalculated = false;
    c.s.calc.MarketCalculated = false;
  }
  return out;
}

FieldOutcome CommitMaxFIPages(FieldContext& c, const std::string& text) {
  FieldOutcome out;
  const NumResult<int16_t> whole = IsNumber(text) ? ParseWhole16(text) : NumResult<int16_t>{0, NumError::NotNumber};
  // The lower bound is 1 and the upper one kMaxFIPagesLimit, both included.
  if (whole.ok() && whole.value >= 1 && whole.value <= kMaxFIPagesLimit) {
    c.s.model.Header.MaxFIPages = whole.value;
    ShowWholeTaken(out, whole.value, text);
    return out;
  }
  c.ui.MsgBox("The max pages should be between 1 and 32000.  200 is substituted.");
  // The default is stored and shown in place of the entry. No focus is set in the outcome, so the
  // user is not held in the field as after a refused maximum.
  c.s.model.Header.MaxFIPages = kDefaultFIPages;
  out.text = std::to_string(kDefaultFIPages);
  return out;
}

}  // namespace tavri
