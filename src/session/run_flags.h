// Run-time flags and values of the main window that the commands share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/file_helpers.h"
#include "base/file_stamp.h"
#include "base/sheet_types.h"
#include "session/recent_models.h"
#include "session/vocabulary.h"

namespace tavri {

// A month of a year; the Tactics market date (month 1..12, 0 while not chosen).
struct MonthOfYear {
  int16_t Month = 0;
  int16_t Year = 0;
  friend bool operator==(const MonthOfYear&, const MonthOfYear&) = default;
};

struct StreetLayerStyle {
  Rgb Colour;
  int16_t Width = 1;
};

struct RunFlags {
  bool ModelLoaded = false;
  bool AbortFlag = false;
  bool GridEventsOn = false;
  bool GridChanged = false;
  bool TotalsFailed = false;
  std::string ModelKind = "Balance";
  std::string ModelPath;
  std::string ModelBasePath;
  // The model file as this program last read or wrote it: a save over that file asks first when
  // something (another running copy of the program) has written it since.
  std::string StampedPath;
  FileStamp ModelFileStamp;

  // Derived from the header when a model is read; the windows show them.
  int16_t MaxDistance = 100;  // pull cut-off: MaxPullDistance, 100 when that is 0
  int16_t CoordDecimals = 2;  // decimals of the coordinate columns: 6 lat/long, 2 planar
  bool MultiMarket = false;   // a 2nd, 3rd or 4th market number is set
  MonthOfYear MarketDate;
  int16_t Pop2Months = 0;  // months from the field date to the 2nd and 3rd populations
  int16_t Pop3Months = 0;
  bool SurveyMenuEnabled = false;  // "&Customer Surveys" (mnuFImpCor)

  // The facility (sector) grid is sorted by one of its columns.
  bool FacColumnSorted = false;
  bool SecColumnSorted = false;

  // The main window's own state. GetOut: the start-up failed, so closing the window skips Quit;
  // DoNotCancel: Quit chose to keep the program running.
  bool GetOut = false;
  bool DoNotCancel = false;
  RecentModels Recent;  // RecentCount and the recent-model items of the File menu
  tavri::MonthNames MonthNames;
  VocabularyWords Vocabulary;  // the words of the system file's VocabularySet
  std::string ReportCode;      // the report on show on the Report tab; empty for none
  bool CellErrorPending = false;
  bool BarriersMapEdited = false;  // the Path display changed barriers: store the barrier grid
  std::string DBaseFolder;         // the dBase import's folder last used
  int16_t ReDoType = 0;            // the last report the Report tab can redo; 0 none
  bool ReDoActive = false;         // that report is being redone
  bool ThematicLegendOn = true;
  std::string DistrictChainName;
  int16_t CommaFormat = 6;  // 6 Yes, 7 No: "Would you prefer a format with commas?"
  // Street layers 1..7 of the map drawing (7: the sector boundaries): colour and pen width.
  std::array<StreetLayerStyle, 7> LayerTable{};
};

}  // namespace tavri
