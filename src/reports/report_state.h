// What the report framework keeps between commands: the redo counts, the neighbourhood and
// what-if answers the shared dialogs hand back, and the last export's file name.
// ReportCode, ReDoType, ReDoActive and CommaFormat live in RunFlags with the other window state.
#pragma once

#include <cstdint>
#include <string>

namespace tavri {

struct ReportState {
  // The model's counts when the redo-able report last ran.
  int16_t ReDoFacilityCount = 0;
  int16_t ReDoSectorCount = 0;
  // The designation and group number of the last Stores in Operation run: ReDo parses them
  // again, since the selection list may have been refilled by any parse since.
  std::string StoresDesignation;
  int16_t StoresGroup = 0;

  // The neighbourhood dialog's last accepted selection.
  std::string NbhdFacilityText;
  std::string NbhdSectorText;
  int16_t NbhdFacilityCount = 0;
  int16_t NbhdSectorCount = 0;

  // The what-if dialog: 1 closed with its run button, 0 with Cancel; the facility last accepted.
  int16_t WhatIfResult = 0;
  int16_t WhatIfFacility = 0;

  // The facility-by-sector table ("FS1", "FS2", "FS4") a calculation left out of date while the
  // Report tab was behind another: rewritten when the tab is shown, since rewriting the largest
  // table costs many times the calculation. Empty when the table on show is up to date.
  std::string DueRewrite;

  // The report writer's output file name, which the Report tab's exports also leave their file in.
  std::string ReportOutFile;
};

}  // namespace tavri
