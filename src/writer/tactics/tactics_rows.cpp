/*
 * Turns the text of Tactics rows into facility indexes, forecast numbers, distance intervals and
 * What If requests, and passes opening and closing on to the calculation. Keys go through
 * FacilityOfKeyText or the shared row reader, and numbers are checked as text before they are
 * converted. Faults come back as -1 or 0 in the result, and only the What If parser shows messages
 * itself. Nothing here writes a table.
 */
#include "writer/tactics/tactics_rows.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/open_close.h"
#include "grids/cell_checks.h"
#include "model/designations.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"

namespace tavri {

namespace {

// The range is tested after rounding, so the cast cannot overflow. Halves go to the even number:
// "2.5" gives 2 and "3.5" gives 4.
std::optional<int16_t> Nearest16(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<double> v = ParseDouble(text);
  if (!v.ok()) return std::nullopt;
  const double r = RoundHalfEven(v.value);
  if (!(r >= INT16_MIN && r <= INT16_MAX)) return std::nullopt;
  return static_cast<int16_t>(r);
}

}  // namespace

// RowFacilFrom leaves in end where the key stopped, and the field after it is read from there, so
// a key may have any length.
TacRowFields TacRowFacil(const Session& s, std::string_view row, int reportNumber) {
  TacRowFields out;
  const size_t start = reportNumber == 0 ? 3 : reportNumber < 10 ? 4 : 5;
  size_t end = start;
  out.facility = RowFacilFrom(s, row, start, &end);
  if (out.facility < 0) return out;
  const std::string trimmed = Trim(row);
  if (reportNumber == 7) {
    const std::string_view text = RowMid(trimmed, end + 2);
    if (!IsNumber(text)) {
      out.facility = -1;
      return out;
    }
    const NumResult<float> v = ParseFloat32(text);
    if (v.ok() && v.value > 0) out.interval = v.value;
    return out;
  }
  if (reportNumber == 8 || reportNumber == 13 || reportNumber == 18 || reportNumber == 24) {
    const std::string_view text = RowMid(trimmed, end + 2, trimmed.size() > end + 2 ? 2 : 1);
    // Text that is no number voids the facility as well, whereas a number out of range keeps the
    // facility and leaves forecast at -1. The caller tells the two apart by this and picks its
    // message.
    if (!IsNumber(text)) {
      out.facility = -1;
      return out;
    }
    const std::optional<int16_t> f = Nearest16(text);
    if (f && *f >= 1 && *f <= s.model.ForecastCount) out.forecast = *f;
  }
  return out;
}

// Expects "T17 key,count," and then six fields for each tactic, each closed by a comma, which is
// why the caller appends one. The fields are only checked here; ReptT17 gets the same text again.
WhatIfParse TacParseWhatIf(Session& s, Ui& ui, std::string_view text) {
  WhatIfParse p;
  // An empty message sets the error without a box, leaving the caller's own message to report the
  // fault.
  auto fault = [&](std::string_view message) {
    if (!message.empty()) ui.MsgBox(std::string(message));
    p.error = -1;
    return p;
  };
  if (text.size() < 5) return fault({});
  const size_t comma = text.find(',', 4);
  if (comma == std::string_view::npos) return fault({});
  const std::string_view keyText = text.substr(4, comma - 4);
  const int f = FacilityOfKeyText(s, keyText);
  if (f <= 0) return fault("Invalid facility number in What If request");
  p.facility = static_cast<int16_t>(f);
  const size_t next = text.find(',', comma + 1);
  if (next == std::string_view::npos) return fault({});
  const std::optional<int16_t> count = Nearest16(text.substr(comma + 1, next - comma - 1));
  // A request without a tactic has no table to write.
  if (!count || *count < 1) return fault("Invalid number of tactics in What If request");
  p.count = *count;
  size_t at = next + 1;
  for (int t = 1; t <= p.count; ++t) {
    for (int field = 1; field <= 6; ++field) {
      if (at >= text.size()) return fault(" What If request is missing information");
      const size_t end = text.find(',', at);
      if (end == std::string_view::npos) return fault({});
      const std::string_view value = text.substr(at, end - at);
      at = end + 1;
      // The sixth field is the footnote and may be empty. A comma ends it even inside braces, so a
      // footnote "{a,b}" is read as "{a" and refused.
      if (field == 6) {
        // A footnote must close before the next tactic, which reads its fields after the "}".
        if (!value.empty() && value[0] == '{' && value.find('}') == std::string_view::npos)
          return fault(" What If request is missing information");
        break;
      }
      if (value.empty()) return fault("All fields except footnotes must be filled in for What If request");
      if (!IsNumber(value))
        return fault("What If request tactic " + std::to_string(t) + " field " + std::to_string(field) +
                     " is nonnumeric - error");
    }
  }
  return p;
}

bool TacCloseFacil(Session& s, WorkerPool& pool, int facility) {
  return RptCloseFacil(s.model, s.calc, pool, static_cast<int16_t>(facility));
}

bool TacOpenFacil(Session& s, WorkerPool& pool, int facility) {
  return RptOpenFacil(s.model, s.calc, pool, static_cast<int16_t>(facility));
}

int FacilityOfKeyText(const Session& s, std::string_view text) {
  if (!IsNumber(text)) return 0;
  const NumResult<int32_t> key = ParseMapKey(text);
  if (!key.ok()) return 0;
  // The lookup's negative result for an unknown key becomes 0, so callers have one value to test
  // for each kind of failure.
  return std::max(FindFacilityByKey(s, key.value), 0);
}

bool HasYesNoFlag(std::string_view trimmedRow) {
  return !trimmedRow.empty() && (trimmedRow.back() == 'Y' || trimmedRow.back() == 'N');
}

}  // namespace tavri
