// The arrays with one element per facility and those with one per sector, each group named in one
// place, so that whatever sizes, keeps, swaps in or checks them reaches every one of them.
//
// A group lives partly in the model, partly in the calculation state and the selection. It can also
// be held apart from any session (HeldFacilityArrays, HeldSectorArrays): built whole beside the
// session's arrays, then swapped in, so that a failed allocation leaves the session as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "session/session.h"

namespace tavri {

// Every array indexed by facility. LifestyleWeights holds one column of weights per facility.
inline auto FacilityArrays(Session& s) {
  Model& m = s.model;
  return std::tie(m.Facilities, m.FacilityTexts, m.FacilityOrder, m.FacilitySize, m.CrossStreet, m.SisterMember,
                  m.ClosedFlag, m.FacilityScratch, s.calc.FacilityVolume, s.selection.FacilityList, m.LifestyleWeights);
}

// Every array indexed by sector.
inline auto SectorArrays(Session& s) {
  Model& m = s.model;
  return std::tie(m.Sectors, m.SectorDemos, m.ExtraSecCols, m.SectorOrder, m.SectorScratch, m.SectorShowFlags,
                  m.Lifestyle.SectorSegmentIndex, s.calc.SectorDemand, s.calc.TotalPull, s.selection.SectorList);
}

namespace row_arrays_detail {

template <class Refs>
struct Held;
template <class... T>
struct Held<std::tuple<T&...>> {
  using type = std::tuple<T...>;
};

template <class... T>
std::tuple<T&...> Refs(std::tuple<T...>& held) {
  return std::apply([](auto&... a) { return std::tie(a...); }, held);
}

template <class Refs, class... Holders>
void Visit(Refs refs, auto&& f, Holders&... holders) {
  auto one = [&]<size_t I>(std::integral_constant<size_t, I>) { f(std::get<I>(refs(holders))...); };
  [&]<size_t... I>(std::index_sequence<I...>) { (one(std::integral_constant<size_t, I>{}), ...); }
  (std::make_index_sequence<std::tuple_size_v<decltype(refs(std::declval<Session&>()))>>{});
}

template <class T>
constexpr uint64_t ElementBytes(const Vec1<T>*) {
  return sizeof(T);
}
// The weights' size depends on the lifestyle dimensions; callers count them apart.
constexpr uint64_t ElementBytes(const LifestyleWeightArray*) { return 0; }

template <class... T>
constexpr uint64_t RowBytes(const std::tuple<T...>*) {
  return (ElementBytes(static_cast<const T*>(nullptr)) + ...);
}

}  // namespace row_arrays_detail

using HeldFacilityArrays = row_arrays_detail::Held<decltype(FacilityArrays(std::declval<Session&>()))>::type;
using HeldSectorArrays = row_arrays_detail::Held<decltype(SectorArrays(std::declval<Session&>()))>::type;

inline auto FacilityArrays(HeldFacilityArrays& held) { return row_arrays_detail::Refs(held); }
inline auto SectorArrays(HeldSectorArrays& held) { return row_arrays_detail::Refs(held); }

// Calls f once per array of the group, with that array of each holder (a Session or held arrays):
// f(array) for one holder, f(to, from) for two.
template <class F, class... Holders>
void ForEachFacilityArray(F&& f, Holders&... holders) {
  row_arrays_detail::Visit([](auto& h) { return FacilityArrays(h); }, f, holders...);
}
template <class F, class... Holders>
void ForEachSectorArray(F&& f, Holders&... holders) {
  row_arrays_detail::Visit([](auto& h) { return SectorArrays(h); }, f, holders...);
}

// Bytes one facility (sector) takes across its group, the lifestyle weights apart.
inline constexpr uint64_t kBytesPerFacility = row_arrays_detail::RowBytes(static_cast<HeldFacilityArrays*>(nullptr));
inline constexpr uint64_t kBytesPerSector = row_arrays_detail::RowBytes(static_cast<HeldSectorArrays*>(nullptr));

// Fresh arrays of n elements (numbers 0, flags false, texts NUL); the weights sized by dims, a
// negative dimension taken as 0.
HeldFacilityArrays NewFacilityArrays(size_t n, SegmentPair dims);
HeldSectorArrays NewSectorArrays(size_t n);

// Copies of the session's arrays with n elements: those that fit, then zeros.
HeldFacilityArrays KeptFacilityArrays(Session& s, size_t n);
HeldSectorArrays KeptSectorArrays(Session& s, size_t n);

// The held arrays (or another session's) moved into the session; they cannot fail.
template <class Held>
void TakeFacilityArrays(Session& s, Held& from) noexcept {
  ForEachFacilityArray([](auto& to, auto& a) { to = std::move(a); }, s, from);
}
template <class Held>
void TakeSectorArrays(Session& s, Held& from) noexcept {
  ForEachSectorArray([](auto& to, auto& a) { to = std::move(a); }, s, from);
}

}  // namespace tavri
