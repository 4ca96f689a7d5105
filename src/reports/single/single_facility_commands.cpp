/*
 * Takes a single-facility command from its table row to a facility index. The gate runs the report
 * preamble and records the report code, then the prompt turns a typed map key into an index. A
 * refused key answered with Retry goes back through both steps, while a cancelled one ends the
 * command with no index.
 */
#include "reports/single/single_facility_commands.h"

#include <stdexcept>
#include <string>

#include "base/numeric_text.h"
#include "grids/cell_checks.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

namespace {

// The typed value reaches the limit; a number too large for a double does when it is positive.
bool BeyondKeyLimit(std::string_view answer) {
  const NumResult<double> value = ParseDouble(answer);
  // On overflow there is no usable value to compare, so the sign of the text decides: 1E999 is
  // beyond the limit, -1E999 is not.
  if (value.error == NumError::Overflow) {
    const size_t first = answer.find_first_not_of(" \t");
    return first == std::string_view::npos || answer[first] != '-';
  }
  return value.ok() && value.value >= kFacilityKeyLimit;
}

}  // namespace

const SingleFacilityCommand& SingleFacilityCommandFor(std::string_view code) {
  for (const SingleFacilityCommand& c : kSingleFacilityCommands) {
    if (c.code == code) return c;
  }
  throw std::logic_error("no single-facility command " + std::string(code));
}

bool ReportGate(ReportContext& ctx, const SingleFacilityCommand& command) {
  RunFlags& run = ctx.s.run;
  // The preamble answers false for a failed commit and for failed totals alike.
  if (!PrepareReport(ctx)) {
    // A false preamble is forgiven only when the totals failed, no abort is flagged and the row
    // allows it. So after failed totals 1F3 carries on and 1F7 ends.
    if (run.AbortFlag || command.stopsOnTotalsFailed || !run.TotalsFailed) return false;
  }
  run.ReportCode = std::string(command.code);
  return true;
}

FacilityKeyAnswer AskFacilityKey(const Session& s, Ui& ui, std::string_view title, bool upperLimit) {
  const std::optional<std::string> answer = ui.InputBox(std::string(kFacilityKeyPrompt), std::string(title), "");
  // Cancel and an empty answer are alike: the default FacilityKeyAnswer has the outcome End, and
  // no message is shown.
  if (!answer || answer->empty()) return {};

  std::string message;
  if (!IsNumber(*answer)) {
    message = kKeyNotNumber;
  } else if (upperLimit && BeyondKeyLimit(*answer)) {
    message = *answer + std::string(kKeyNotValid);
  } else {
    // A key beyond the 32-bit range can be no facility's.
    const NumResult<int32_t> key = ParseMapKey(*answer);
    // Facility indices start at 1, so 0 can stand for a key that matches nothing.
    const int facility = key.ok() ? FindFacilityByKey(s, key.value) : 0;
    if (facility > 0) return {KeyOutcome::Found, facility};
    message = *answer + std::string(kKeyNotFound);
  }
  if (ui.MsgBox(message, MsgStyle(MsgButtons::RetryCancel)) == Answer::Retry) return {KeyOutcome::Retry, 0};
  return {};
}

std::optional<int> StartSingleFacilityReport(ReportContext& ctx, const SingleFacilityCommand& command) {
  for (;;) {
    if (!ReportGate(ctx, command)) return std::nullopt;
    const FacilityKeyAnswer key = AskFacilityKey(ctx.s, ctx.ui, command.promptTitle, command.upperLimit);
    if (key.outcome == KeyOutcome::Found) return key.facility;
    if (key.outcome == KeyOutcome::End) return std::nullopt;
  }
}

}  // namespace tavri
