// What the multi-location search keeps between runs: the parameter dialog's fields as typed, the
// search parameters its OK leaves, the dialog's own chain lists and the map view of the last run.
// The main window owns it and hands it to the report commands with their context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/chain_groups.h"

namespace tavri {

// The dialog's fields; the values are those of a first load.
struct MultiLocFields {
  std::string txtSpcDist = "1";
  std::string txtBorExc = "0";
  std::string txtExcDist = "0";
  std::string txtGrp;
  std::string txtDraw = "0";
  std::string txtImage;
  std::string txtCurve;
  std::string txtRadius;
  std::string txtSize;
  std::string txtCurAdd;
  std::string txtImgAdd;
  std::string txtMax;
  std::string txtStartFacil = "1000";
  std::string txtLSfacil = "0";
  bool OptYes = false;
  // The entry each chain list shows selected; -1 when none (nothing chosen, or a typed text that
  // matches no entry).
  int cmbChainIndex = -1;
  int cmbChain2Index = -1;
};

struct MultiLocParams {
  float ExclusionDistance = 0;  // miles; below 0: the dialog was cancelled
  float SearchSpacing = 0;      // miles
  float BorderDistance = 0;     // miles
  float TestDraw = 0;
  float TestImage = 0;
  float TestCurve = 0;
  float TestRadius = 0;
  float TestSize = 0;
  float CurveAddend = 0;
  float ImageAddend = 0;
  int16_t CurveChainChoice = -1;  // -1 none, 0 any chain, k chain k
  int16_t ImageChainChoice = 0;   // 0 none, k chain k
  bool AutoTransfer = false;
  int16_t TransferMax = 0;
  int32_t TransferStartKey = 100000;
  // The test facility's lifestyle weights, first code character outer.
  int16_t WeightsFirst = 0;
  int16_t WeightsSecond = 0;
  std::vector<int16_t> TestWeights;
};

// The chains of the open facilities as the dialog last listed them, with their store counts and
// average curve and image; kept apart from any chain table the map windows read.
struct MultiLocChains {
  ChainGroups groups;
  std::vector<int> stores;
  std::vector<float> avgCurve;
  std::vector<float> avgImage;
};

struct MultiLocState {
  MultiLocFields fields;
  MultiLocParams params;
  MultiLocChains chains;
};

}  // namespace tavri
