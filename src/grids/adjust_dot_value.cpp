#include "grids/adjust_dot_value.h"

#include <algorithm>
#include <string>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/input_grids.h"
#include "grids/survey_grid.h"
#include "session/session.h"

namespace tavri {

void AdjustDotValue(Session& s, Sheet& spcorr, Ui& ui, int32_t ic, float& draw) {
  Model& m = s.model;
  if (ic < 1 || static_cast<size_t>(ic) > m.Surveys.size()) return;
  SurveyRec& survey = m.Surveys[static_cast<size_t>(ic)];
  // A row count a model file forged never reaches past the rows the record holds.
  const int rows = std::clamp<int>(survey.RowCount, 0, kMaxSurveyRows);

  float sales = 0;
  for (int k = 1; k <= rows; ++k) {
    const SurveyRow& row = survey.Rows[static_cast<size_t>(k)];
    sales += row.Customers * row.AvgPurchase;
  }
  if (sales == 0) return;

  const size_t facilities =
      std::min(static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0)), m.Facilities.size());
  const FacilityRec* facility = nullptr;
  for (size_t i = 1; i <= facilities; ++i) {
    if (m.Facilities[i].MapKey == survey.FacilityKey) {
      facility = &m.Facilities[i];
      break;
    }
  }
  const std::string key = GeneralNumber(static_cast<double>(survey.FacilityKey) / 100);
  if (!facility) {
    ui.MsgBox("facility " + key + " is not in the current model - operation aborted");
    return;
  }
  if (draw < 1) draw = facility->DrawPct;

  // With no volume left above the volume not included, the factor would wipe out or negate
  // every average purchase of the survey.
  const float left = facility->ObservedVolume * draw / 100 - survey.ExcludedVolume;
  if (!(left > 0)) {
    ui.MsgBox("facility " + key + " has no volume left to scale the survey to - operation aborted");
    return;
  }
  const float factor = left / sales;
  for (int k = 1; k <= rows; ++k) survey.Rows[static_cast<size_t>(k)].AvgPurchase *= factor;

  if (ic != s.survey.CurrentSurvey) return;
  GridEventsOff quiet(s.run);
  // The grid shows the survey's rows; a survey longer than the grid (a forged count) writes back
  // only the rows the grid has.
  const int shown = std::min(rows, spcorr.RowCount());
  for (int k = 1; k <= shown; ++k)
    spcorr.SetNumber(kCorrAvgPurchaseCol, k, survey.Rows[static_cast<size_t>(k)].AvgPurchase);
}

}  // namespace tavri
