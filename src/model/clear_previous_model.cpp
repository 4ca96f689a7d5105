#include "model/clear_previous_model.h"

#include <algorithm>

namespace tavri {

namespace {

// A count from a file, as far as the array it counts reaches.
size_t Reach(int16_t count, size_t size) { return count > 0 ? std::min(static_cast<size_t>(count), size) : 0; }

}  // namespace

void ClearPreviousModelRecords(Model& m) {
  size_t surveys = Reach(m.Header.SurveyCount, m.Surveys.size());
  for (size_t k = 1; k <= surveys; ++k) {
    SurveyRec& survey = m.Surveys[k];
    size_t rows = Reach(survey.RowCount, survey.Rows.size());
    for (size_t r = 1; r <= rows; ++r) survey.Rows[r] = SurveyRow{};
    survey.FacilityKey = 0;
    survey.ColumnCount = 0;
    survey.RowCount = 0;
    survey.ExcludedVolume = 0;
  }

  // An emptied text is all blanks, as a fixed-width field set to "" is.
  size_t sites = Reach(m.Header.SiteCount, m.SiteEvals.size());
  for (size_t k = 1; k <= sites; ++k) {
    SiteEval& site = m.SiteEvals[k];
    site.SiteName.set("");
    site.TrafficYear.set("");
    for (auto& text : site.Texts) text.set("");
    site.Analysis.set("");
    site.ReservedText.set("");
  }
}

}  // namespace tavri
