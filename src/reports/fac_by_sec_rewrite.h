// The facility-by-sector tables ("FS1", "FS2", "FS4") that the market and image calculations
// rewrite when one is on show on the Report tab, by report code.
#pragma once

#include <array>
#include <string_view>

#include "reports/fac_by_sec_tables.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"

namespace tavri {

struct ReportContext;

using FacBySecRewrite = void (*)(ReportContext&);

struct FacBySecEntry {
  std::string_view code;
  FacBySecRewrite rewrite;
};

// FS1 RptFacMSBySec, FS2 RptFacSalesBySec, FS4 RptFacSalesMSBySec.
inline constexpr std::array<FacBySecEntry, 3> kFacBySecRewrites{{
    {"FS1", RewriteFacMSBySec},
    {"FS2", RewriteFacSalesBySec},
    {"FS4", RewriteFacSalesMSBySec},
}};

// Null for any other code.
constexpr FacBySecRewrite FindFacBySecRewrite(std::string_view code) {
  for (const FacBySecEntry& e : kFacBySecRewrites) {
    if (e.code == code) return e.rewrite;
  }
  return nullptr;
}

}  // namespace tavri
