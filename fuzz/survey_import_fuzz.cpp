// Customer survey files (File > Import > Customer Surveys): any bytes add one survey set of the
// chosen facility, or are refused with the model as it was. A set added holds only sectors of
// the model, at most its rows, with finite customer counts; the model then writes a file that
// reads back to the same model.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "fuzz_grids.h"
#include "grids/survey_site_tabs.h"
#include "imports/survey_import.h"
#include "model/model_file.h"

namespace {

using namespace tavri;

// The survey tab's list as the main window shows it; nothing else of the window is asked.
class QuietSurveyWindow : public SurveySiteWindow {
 public:
  void ShowTab(int tab) override { tab_ = tab; }
  int ShownTab() const override { return tab_; }
  std::vector<std::string> ListItems(std::string_view) const override { return {}; }
  SurveyTabInput SurveyTab() const override { return {}; }
  SiteTabInput SiteTab() const override { return {}; }
  void FocusControl(std::string_view) override {}
  void BringToFront() override {}

 private:
  int tab_ = 0;
};

bool SectorKnown(const Model& m, int32_t key) {
  for (int i = 1; i <= m.Header.SectorCount; ++i)
    if (m.Sectors[static_cast<size_t>(i)].MapKey == key) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  GridHarness& h = RestoredGridHarness();
  Model& m = h.s.model;
  const int facility = 1 + choice % std::max<int>(1, m.Header.FacilityCount);
  const std::string_view text = in.Rest();
  h.ChooseFile("survey.txt", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ImpCorFields fields;
  fields.txtID = MapKeyText(m.Facilities[static_cast<size_t>(facility)].MapKey);
  fields.txtFile = *h.ui.file;
  QuietSurveyWindow window;
  SurveySiteContext c{h.s, h.grids, h.port, window, h.ui};
  const int16_t sets = m.Header.SurveyCount;
  const std::vector<uint8_t> before = EncodeModelFile(h.s, MakeSaveStamp(h.s.env));
  CmdImpCor(c, fields);
  CheckCounts(h.s);
  CheckNumbersFinite(h.s);
  if (m.Header.SurveyCount == sets) {
    if (EncodeModelFile(h.s, MakeSaveStamp(h.s.env)) != before) PropertyFailed("a refused survey changed the model");
    return 0;
  }
  if (m.Header.SurveyCount != sets + 1) PropertyFailed("more than one set added");
  const SurveyRec& rec = m.Surveys[static_cast<size_t>(m.Header.SurveyCount)];
  if (rec.FacilityKey != m.Facilities[static_cast<size_t>(facility)].MapKey)
    PropertyFailed("a set of another facility");
  if (rec.RowCount < 0 || static_cast<size_t>(rec.RowCount) > rec.Rows.size()) PropertyFailed("rows beyond the set");
  for (int r = 1; r <= rec.RowCount; ++r)
    if (!SectorKnown(m, rec.Rows[static_cast<size_t>(r)].SectorKey)) PropertyFailed("a row of no sector");
  CheckWritesAndReadsBack(h.s, h.ui, /*afterOneRead=*/true);
  return 0;
}
