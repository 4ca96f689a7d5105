// The arithmetic of one facility's pull on one sector. Every path that computes a pull (one pair,
// a whole pass, a neighbourhood) goes through these functions, so a pull has the same bits however
// and wherever it was computed; they are inline so that the passes can vectorise them.
#pragma once

#include <bit>
#include <cstdint>

namespace tavri::pull {

// The exponents the pull's e^x is taken at: a pull is 0 beyond kPullExponentLimit, and below
// kDecayExpFloor the term vanishes (under 1e-26) against the 1.2 added to it.
inline constexpr double kPullExponentLimit = 38.0;
inline constexpr double kDecayExpFloor = -60.0;

// e^x in double for x up to 38 (the pull's limit), within 0.05 of a float's last place of the
// exact e^x (tavri_exp_check checks every float of the range): all that a divisor stored as a
// float needs. The reduction to |r| <= ln2/2 is made in double with one constant for ln2 (n ln2
// rounds by under 1e-14, far below a float's place); then e^r = 1 + r + r^2 h(r), h standing for
// (e^r - 1 - r) / r^2 as a degree-5 polynomial in float on r rounded to a float, four lanes a
// register even on the baseline path. Its coefficients are floats fitted to the least largest
// error relative to e^r over |r| <= 0.3466, each rounded in turn and the others fitted again.
// h's rounding reaches e^r only through r^2 h (under a sixth of it); the linear term and the sums
// stay in double. Only +, -, *, conversions and bit moves, so the same value comes out of scalar
// and vector code on every path; std::exp may differ between libraries and does not vectorise.
// NaN stays NaN.
// This one for x already in [kDecayExpFloor, kPullExponentLimit], or NaN: what the passes run
// over a block of exponents they have clamped themselves.
inline double DecayExpInRange(double x) {
  constexpr double kLog2e = 1.4426950408889634;
  constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer held in the low bits
  constexpr double kLn2 = 0.6931471805599453;
  const double t = x * kLog2e + kShift;
  const double n = t - kShift;
  const double r = x - n * kLn2;
  const float rf = static_cast<float>(r);
  float h = 0x1.9dfbb0p-13f;
  h = h * rf + 0x1.6d4cbcp-10f;
  h = h * rf + 0x1.11130ep-7f;
  h = h * rf + 0x1.5554e8p-5f;
  h = h * rf + 0x1.555554p-3f;
  h = h * rf + 0.5f;
  const double p = 1.0 + (r + (r * r) * static_cast<double>(h));
  // 2^n: n lies in -87..55 here, so n + 1023 is a normal exponent; the low bits of t hold n.
  const uint64_t bits = std::bit_cast<uint64_t>(t);
  const double scale = std::bit_cast<double>((bits + 1023u) << 52);
  return p * scale;
}

// The same clamped below for any x up to the limit.
inline double DecayExp(double x) { return DecayExpInRange(x < kDecayExpFloor ? kDecayExpFloor : x); }

// The scale a pass hoists out of its distances: MapScale x DistanceFactor, exact in double.
inline double DistanceScale(float mapScale, float distanceFactor) {
  return static_cast<double>(mapScale) * static_cast<double>(distanceFactor);
}
// A matrix distance in miles: its product with the scale in double, stored as a float. A scale
// of exactly 1 gives the distance as it stands, so a pass may skip the product then.
inline float ScaledDistance(float matrixDistance, double scale) {
  return static_cast<float>(static_cast<double>(matrixDistance) * scale);
}

// d: MapScale x DistanceMatrix x DistanceFactor, in miles whatever the model's units.
// Both products of two floats are exact in double, so either order rounds the exact product of
// the three once; this one leaves the pair's part last, for the passes to hoist the scales.
inline float PullDistance(float mapScale, float matrixDistance, float distanceFactor) {
  return ScaledDistance(matrixDistance, DistanceScale(mapScale, distanceFactor));
}

// a: AreaFactor x size x image / 100.
inline float Attraction(float areaFactor, float size, float image) {
  return static_cast<float>(static_cast<double>(areaFactor) * static_cast<double>(size) * static_cast<double>(image) /
                            100.0);
}

// The lifestyle weight as a factor: 100 is neutral.
inline float WeightFactor(int16_t weight) { return static_cast<float>(static_cast<double>(weight) / 100.0); }

// The parts of the exponent that a pass hoists: c x 4 per facility (exact) and 1 / (r x 100) per
// facility or sector (r x 100 is exact; its reciprocal is rounded once).
inline double CurveFactor(float c) { return static_cast<double>(c) * 4.0; }
inline double RadiusFactor(float r) { return 1.0 / (static_cast<double>(r) * 100.0); }

// The weight times the attraction, exact in double (the product of two floats): what a pass
// hoists per facility and lifestyle segment.
inline double WeightedAttraction(float w, float a) { return static_cast<double>(w) * static_cast<double>(a); }

// The pull for weighted attraction wa (w x a), curve factor c4, distance d and radius factor rf:
// 0 beyond the cut-off (a distance equal to it still pulls) and 0 when the exponent exceeds 38;
// otherwise w x a / (e^x + 1.2) with x = c x 4 x d / (r x 100), the divisor stored as a float.
// c x 4 x d is exact in double, so x is rounded twice: once in rf and once in the product.
inline double PullExponent(double c4, float d, double rf) { return c4 * static_cast<double>(d) * rf; }
inline bool PullVanishes(float d, double x, float maxDistance) { return maxDistance < d || x > kPullExponentLimit; }
// The divisor e^x + 1.2 as a float, for x in the range DecayExpInRange takes, and the pull from it.
inline float PullDivisor(double x) { return static_cast<float>(DecayExpInRange(x) + 1.2); }
inline float PullOver(double wa, float divisor) { return static_cast<float>(wa / static_cast<double>(divisor)); }
inline float WeightedPull(double wa, double c4, float d, double rf, float maxDistance) {
  const double x = PullExponent(c4, d, rf);
  const double clamped = x > kPullExponentLimit ? kPullExponentLimit : x;
  const float p = PullOver(wa, PullDivisor(clamped < kDecayExpFloor ? kDecayExpFloor : clamped));
  return PullVanishes(d, x, maxDistance) ? 0.0f : p;
}

// The same for weight w and attraction a.
inline float PairPull(float w, float a, double c4, float d, double rf, float maxDistance) {
  return WeightedPull(WeightedAttraction(w, a), c4, d, rf, maxDistance);
}

// A sector's demand: population times PCE less the float, in double, stored as a float.
inline float SectorDemand(int16_t pop, float pce, float floatPct) {
  return static_cast<float>(static_cast<double>(pop) * static_cast<double>(pce) *
                            ((100.0 - static_cast<double>(floatPct)) / 100.0));
}

// A facility's part of a sector's total pull, scaled (by the demand for sales, by the share of
// the sector left after its float for market shares): the pull times scale / totalPull, the
// division made once per sector, the product rounded once in double and stored as a float.
inline double PartFactor(double totalPull, double scale) { return scale / totalPull; }
inline float PartOf(float pull, double partFactor) {
  return static_cast<float>(static_cast<double>(pull) * partFactor);
}

// x / t for floats, correctly rounded as the float division rounds it, by a multiplication with
// the divisor's reciprocal in double (FloatReciprocal, once per divisor). The exact quotient of two
// floats never lies nearer a point halfway between two floats than 2^-50 of itself, while the
// double product is within 2^-52 of it, so both round to the same float; infinities, zeros and
// NaNs come out as the division gives them.
inline double FloatReciprocal(float t) { return 1.0 / static_cast<double>(t); }
inline float FloatQuotient(float x, double reciprocal) {
  return static_cast<float>(static_cast<double>(x) * reciprocal);
}

// A facility's sales from a sector: its part of the sector's total pull times the demand.
inline float SectorSales(float pull, double totalPull, double demand) {
  return PartOf(pull, PartFactor(totalPull, demand));
}

// Whether the market pass gives a sector's facilities sales at all: some pull and a demand above 1.
inline bool SectorSells(float totalPull, float demand) { return totalPull > 1e-14f && demand > 1.0f; }

}  // namespace tavri::pull
