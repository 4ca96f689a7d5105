// The Tactics tables that project the market the run has reached: the projected marketplace (T2,
// T15), one facility's sales by census tract (T14), the basis of sales (T12) and the what-if
// tactics of one facility (T17). Each brings a stale market up to date first and otherwise leaves
// the model and the calculation as it found them.
#pragma once

#include <string_view>

namespace tavri {

struct Session;
struct WriterRun;
struct BasisRequest;
struct BasisOfSalesTables;
class ReportText;

// T2 over the facility SelectionList; totalsFlag 'N' leaves out the Totals and Averages rows.
void ReptT2(WriterRun& run, char totalsFlag);
// T15: T2's rows with curve and radius, always with its totals.
void ReptT15(WriterRun& run);

// T14: facility f's sales forecast by census tract. "You must have sector information to create
// this report" (nothing written) in a model without sectors.
void ReptT14(WriterRun& run, int f);

// T12's two tables from the tables of one basis-of-sales calculation for the request. Entries the
// calculation did not fill for the strategy's years (or outside the trade area of a class-2 study)
// print as 0.
void BuildT12(const Session& s, const BasisOfSalesTables& t, const BasisRequest& request, ReportText& out);
// The calculation on the run's market, then its tables; nothing but the calculation's message
// when it refuses the request.
void ReptT12(WriterRun& run, const BasisRequest& request);

// T17: the request a TacParseWhatIf accepted (the row without its flag, "," appended), its
// facility and tactic count, and the flag ('N' in vocabulary set 2: the short layout). The
// tactics are worked out on scratch figures as the What If report does: the model stays as it is.
void ReptT17(WriterRun& run, std::string_view request, int facility, int count, char flag);

}  // namespace tavri
