// Names for the cases of a parameterized test. Left to itself GoogleTest names a case by its index
// and prints its parameter as raw bytes, addresses among them, so the names CTest lists changed
// from build to build and said nothing. A case type with a `name` gives that; any other gives its
// words once through TAVRI_CASE_WORDS, which also prints the parameter by them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tavri {

// The words as a test's name: letters and digits kept, each run of anything else one '_'.
std::string CaseNameOf(std::string_view words);

template <class P>
concept NamedByMember = requires(const P& p) {
  std::string_view(p.name);
};

// The name generator of INSTANTIATE_TEST_SUITE_P.
struct NamedCase {
  template <class P>
  std::string operator()(const testing::TestParamInfo<P>& info) const {
    if constexpr (NamedByMember<P>)
      return CaseNameOf(info.param.name);
    else
      return CaseNameOf(CaseWords(info.param));
  }
};

}  // namespace tavri

// In the namespace of a case type with a `name`: its parameter printed as that name.
#define TAVRI_CASE_PRINTS_ITS_NAME(Type) \
  [[maybe_unused]] inline void PrintTo(const Type& c, std::ostream* os) { *os << ::tavri::CaseNameOf(c.name); }

// In the namespace of a case type without one: `words`, an expression of the case `c`, name it.
#define TAVRI_CASE_WORDS(Type, words)                                            \
  [[maybe_unused]] inline std::string CaseWords(const Type& c) { return words; } \
  [[maybe_unused]] inline void PrintTo(const Type& c, std::ostream* os) { *os << ::tavri::CaseNameOf(CaseWords(c)); }
