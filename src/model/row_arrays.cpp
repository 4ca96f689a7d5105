/*
 * Builds complete replacement sets of the facility and sector arrays outside the session, either
 * fresh or carrying over the session's contents. Overloads of Fresh and Kept absorb the one array
 * that is sized differently, the lifestyle weights, so a single generic lambda serves a whole
 * group. The session is only read here; a finished set goes in through the header's Take
 * functions.
 */
#include "model/row_arrays.h"

#include <algorithm>

namespace tavri {

namespace {

template <class T>
void Fresh(Vec1<T>& a, size_t n, SegmentPair) {
  a = Vec1<T>(n);
}

void Fresh(LifestyleWeightArray& a, size_t n, SegmentPair dims) {
  // Cast unclamped, a dimension of -1 would become an enormous size_t.
  a = LifestyleWeightArray(static_cast<size_t>(std::max<int16_t>(dims.first, 0)),
                           static_cast<size_t>(std::max<int16_t>(dims.second, 0)), n);
}

// v itself is left whole, so a failure part way through a group of these loses nothing.
template <class T>
void Kept(Vec1<T>& out, const Vec1<T>& v, size_t n) {
  Vec1<T> fresh(n);
  // Going from 5 elements to 3 copies 3; from 3 to 5 also copies 3.
  std::copy_n(v.begin(), std::min(n, v.size()), fresh.begin());
  out = std::move(fresh);
}

void Kept(LifestyleWeightArray& out, const LifestyleWeightArray& w, size_t n) { out = w.WithFacilities(n); }

}  // namespace

HeldFacilityArrays NewFacilityArrays(size_t n, SegmentPair dims) {
  HeldFacilityArrays held;
  ForEachFacilityArray([&](auto& a) { Fresh(a, n, dims); }, held);
  return held;
}

HeldSectorArrays NewSectorArrays(size_t n) {
  HeldSectorArrays held;
  ForEachSectorArray([&](auto& a) { Fresh(a, n, {}); }, held);
  return held;
}

HeldFacilityArrays KeptFacilityArrays(Session& s, size_t n) {
  HeldFacilityArrays held;
  ForEachFacilityArray([&](auto& out, const auto& a) { Kept(out, a, n); }, held, s);
  return held;
}

HeldSectorArrays KeptSectorArrays(Session& s, size_t n) {
  HeldSectorArrays held;
  ForEachSectorArray([&](auto& out, const auto& a) { Kept(out, a, n); }, held, s);
  return held;
}

}  // namespace tavri
