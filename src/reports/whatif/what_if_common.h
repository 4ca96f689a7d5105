// What the what-if reports share: the preamble that goes on past failed totals, and the map-key
// boxes of their dialogs.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavri {

struct ReportContext;
struct Session;

// The report preamble for the commands that go on when the market totals fail: false only when
// the last edit could not be committed. After failed totals the market is recalculated where
// stale, so the command still starts from current results.
bool PrepareGoingOn(ReportContext& ctx);

// A typed map key looked up as the dialogs do: read as a single, times 100, half to even, the
// first facility in array order with that key. A key beyond the 32-bit range is one no facility
// has.
struct TypedFacility {
  enum Kind { NotNumber, NotFound, Found } kind = NotNumber;
  int16_t index = 0;
};
TypedFacility LookUpTypedFacility(const Session& s, std::string_view text);

}  // namespace tavri
