// TA Volume Impact ("F11"): every facility's trade-area volume as it stands, after a first tactic
// step and after a second, each step opening and closing at most one facility; and the rules of
// frmImpact, which asks for the four facilities. The model is left as it was found: the steps are
// worked out on scratch copies (calc/what_if_market.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/notice.h"
#include "reports/whatif/what_if_dialogs.h"

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class Ui;
class WorkerPool;

inline constexpr std::string_view kImpactCaption = "Trade Area Volume Impact ";
inline constexpr std::string_view kStep1MustBeClosed =
    " Step 1:  The facility must be closed in order for the report to open it";
inline constexpr std::string_view kStep1MustBeOpen =
    " Step 1:  The facility must be open in order for the report to close it";
inline constexpr std::string_view kStep2AlreadyOpened = " Step 2:  The facility was already opened in step 1";
inline constexpr std::string_view kStep2MustBeClosed =
    " Step 2:  The facility must be closed in order for the report to open it";
inline constexpr std::string_view kStep2AlreadyClosed = "Step 2:   The facility was already closed in step 1";
inline constexpr std::string_view kStep2MustBeOpen =
    "Step 2:   The facility must be open in order for the report to close it";

struct ImpactOkOutcome {
  enum Kind { StayOpen, Accepted, Cancelled } kind = StayOpen;
  int refusedBox = 0;  // 1-4: the box to empty and give the focus (after Retry)
};

// cmdOK: the four boxes (txtFacil_1 to txtFacil_4) checked in order against the facilities'
// states as they stand; the first refusal is a Retry/Cancel box, whose Cancel (or close) ends the
// dialog as cmdCancel does. Accepted: the tactic in tactic. Nothing in the model changes.
ImpactOkOutcome ImpactOK(const Session& s, Ui& ui, const std::array<std::string, 4>& boxes, ImpactTactic& tactic);

// Every facility's volume (0-based) as it stands, after step one and after step two. A step at a
// time (the Cancel looked at before each and after the last, WorkCancelled thrown); the model and
// the calculation are as they were when it returns or throws.
struct ImpactVolumes {
  std::vector<float> base, step1, step2;
  Notices notices;
};
ImpactVolumes ImpactSteps(Session& s, WorkerPool& pool, const ImpactTactic& tactic, Progress& progress);

// The menu command (mnuRptImpact).
void MnuRptImpact(ReportContext& ctx);
// The sheet for a tactic and its volumes.
void RptImpact(const Session& s, Sheet& sheet, const ImpactTactic& tactic, const ImpactVolumes& volumes);

}  // namespace tavri
