// Reports > Reports by Lifestyle: one handler for the five items of mnuRptByLifestyle, refusing
// every item while lifestyle segments are off.
#pragma once

#include <array>
#include <string_view>

#include "reports/lifestyle/ls_demographics.h"
#include "reports/lifestyle/ls_sales_reports.h"
#include "reports/lifestyle/survey_reports.h"

namespace tavri {

struct ReportContext;

inline constexpr const char* kLifestyleOff =
    "Lifestyle is turned off - see the project info tab before requesting a lifestyle report";

using LifestyleReportCommand = void (*)(ReportContext&);

struct LifestyleReportEntry {
  std::string_view caption;
  LifestyleReportCommand command;
};

// Items 1 to 5 of mnuRptByLifestyle. Each command runs its own preamble and sets its report code.
inline constexpr std::array<LifestyleReportEntry, 5> kLifestyleReports{{
    {"Single Facility Sales and MS by Lifestyle Segment", AskLSFacSales},
    {"Multi Facility Sales and MS by Lifestyle Segment", AskLSMultiFacSales},
    {"Survey Report by Lifestyle", AskLSSurveyRpt},
    {"Demographics by Lifestyle", RptLifestyleDemo},
    {"User Defined Demographics by Lifestyle", ShowLSSecRpt},
}};

// The click of item index (1 to 5); an index outside the table does nothing.
void MnuRptByLifestyle(ReportContext& ctx, int index);

}  // namespace tavri
