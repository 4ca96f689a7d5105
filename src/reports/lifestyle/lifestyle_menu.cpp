/*
 * Turns a menu index that counts from 1 into a call through the report table, once the index is in
 * range and lifestyle is switched on.
 */
#include "reports/lifestyle/lifestyle_menu.h"

#include "base/ui.h"
#include "model/lifestyle.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

void MnuRptByLifestyle(ReportContext& ctx, int index) {
  if (index < 1 || index > static_cast<int>(kLifestyleReports.size())) return;
  if (!LifestyleSchemeOn(ctx.s.model.Header.LifestyleScheme)) {
    ctx.ui.MsgBox(kLifestyleOff);
    return;
  }
  kLifestyleReports[static_cast<size_t>(index - 1)].command(ctx);
}

}  // namespace tavri
