/*
 * Holds the rules of the multi-location dialog: the typed texts sit in ml.fields, and the checked
 * values go to ml.params. ActivateMultiLoc comes first, since it gathers the chains and clears the
 * chain choices that the list functions then read and change. MultiLocOk checks the fields one
 * after another, stores values as it goes, and names the box to focus when it refuses one. An
 * ExclusionDistance of -1 marks a cancelled dialog or a model without facilities.
 */
#include "reports/multiloc/multi_loc_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "model/designation_prompt.h"
#include "model/designations.h"
#include "model/field_bounds.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/weights_file.h"
#include "reports/multiloc/multi_loc_state.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int32_t kHighestSiteNumber = 99999;

std::optional<float> Single(std::string_view text) {
  const NumResult<float> r = ParseFloat32(text);
  if (!r.ok()) return std::nullopt;
  return r.value;
}

// A whole number as the transfer fields take it, halves to even; nothing when not a number.
std::optional<double> Whole(std::string_view text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v) return std::nullopt;
  return RoundHalfEven(*v);
}

// The common way out of a failed check: the message is shown, and the false result keeps the
// dialog open with the focus on the named box.
MultiLocOkResult Stay(Ui& ui, const std::string& text, std::string focus) {
  ui.MsgBox(text);
  return MultiLocOkResult{false, std::move(focus)};
}

// The first facility (in array order, which is key order) with the key, stopping past it.
int FacilityWithKey(const Model& m, int32_t key) {
  const size_t n = FacilitiesInUse(m);
  for (size_t f = 1; f <= n; ++f) {
    const int32_t k = m.Facilities[f].MapKey;
    if (k == key) return static_cast<int>(f);
    if (k > key) break;
  }
  return 0;
}

// Fills TestWeights from one of two sources: "0" asks for a weights file, any other number names a
// facility whose weights are copied. An empty result means the weights are in place and checking
// goes on.
std::optional<MultiLocOkResult> CheckWeights(const Session& s, MultiLocState& ml, Ui& ui) {
  MultiLocParams& p = ml.params;
  const std::string text = Trim(ml.fields.txtLSfacil);
  if (text == "0") {
    // Zero serves as a marker. A weight from a file is at least 1, so a first weight that is still
    // 0 after ReadWeights shows that the file dialog was cancelled or the file was refused.
    if (!p.TestWeights.empty()) p.TestWeights[0] = 0;
    ReadWeights(s, ml, ui);
    if (p.TestWeights.empty() || p.TestWeights[0] == 0)
      return Stay(ui, "When lifestyle mode is on you must have lifestyle numbers to run this report", "txtLSfacil");
    return std::nullopt;
  }
  if (text.empty() || !IsNumber(text))
    return Stay(ui, "When lifestyle mode is on you must have lifestyle numbers for the new facilities", "txtLSfacil");
  const NumResult<int32_t> key = ParseMapKey(text);
  const Model& m = s.model;
  const int f = key.ok() ? FacilityWithKey(m, key.value) : 0;
  const LifestyleWeightArray& w = m.LifestyleWeights;
  if (f == 0 || static_cast<size_t>(f) > w.facilities())
    return Stay(ui, "Can't find lifestyle weight facility " + ml.fields.txtLSfacil, "txtLSfacil");
  // The two arrays may differ in size, so the smaller count bounds the copy; weights beyond it
  // keep their former values.
  const size_t n = std::min(p.TestWeights.size(), w.firstCount() * w.secondCount());
  std::copy_n(w.facility(static_cast<size_t>(f)), n, p.TestWeights.begin());
  return std::nullopt;
}

// The exclusion group, used only with an exclusion distance, into the shared selection; a refused
// group leaves the selection as it was.
MultiLocOkResult CheckExclusionGroup(Session& s, const MultiLocState& ml, Ui& ui) {
  const MultiLocFields& f = ml.fields;
  const std::string group = Trim(f.txtGrp);
  if (ml.params.ExclusionDistance != 0.0f) {
    if (group.empty())
      return Stay(ui, "Error - the exclusion distance is not used if there is not facility group", "txtGrp");
    const std::optional<int16_t> number = DesignationGroup(f.txtGrp, DesignationKind::Facility);
    if (!number) {
      ui.MsgBox(InvalidDesignationMessage(f.txtGrp, DesignationKind::Facility), MsgStyle(MsgButtons::RetryCancel));
      return MultiLocOkResult{false, "txtGrp"};
    }
    // Taken before the text is set, so that a refusal brings back the old designation text along
    // with the old facilities.
    const Selection before = s.selection;
    s.selection.DesignationText = f.txtGrp;
    // ParseFacGrp returns true when it failed, and only then is the earlier selection restored.
    if (ParseFacGrp(s, ui, *number)) {
      s.selection = before;
      return MultiLocOkResult{false, "txtGrp"};
    }
    return MultiLocOkResult{true, ""};
  }
  if (!group.empty()) return Stay(ui, "Groups are not used if the exclusion distance is zero", "txtGrp");
  // With no exclusion distance the shared selection is emptied, so facilities chosen earlier
  // cannot pass for an exclusion group.
  s.selection.Count = 0;
  return MultiLocOkResult{true, ""};
}

}  // namespace

void ResetMultiLocFields(MultiLocState& ml) { ml.fields = MultiLocFields{}; }

void AddMultiLocResetter(ModelReplacedList& list, MultiLocState& ml) {
  // The callback holds ml by reference, so ml must live as long as the list may call it.
  list.Add(ModelReplacedStep::PreviousCleared, [&ml](Session&, MainWindowPort&) { ResetMultiLocFields(ml); });
}

bool ActivateMultiLoc(const Session& s, MultiLocState& st) {
  const Model& m = s.model;
  if (m.Header.FacilityCount < 1) {
    // The same mark that MultiLocCancel leaves, so both ways of not running look alike in the
    // parameters.
    st.params.ExclusionDistance = -1;
    return false;
  }
  MultiLocChains& chains = st.chains;
  // Closed facilities are left out, so the store counts and averages below describe open ones.
  chains.groups = GroupChains(m, [&m](int f) { return !m.ClosedFlag[static_cast<size_t>(f)]; });
  const size_t n = chains.groups.names.size();
  chains.stores.assign(n, 0);
  std::vector<float> curveSum(n, 0.0f), imageSum(n, 0.0f);
  for (size_t f = 1; f < chains.groups.chainOf.size(); ++f) {
    const int c = chains.groups.chainOf[f];
    // A negative number means that the facility belongs to no chain.
    if (c < 0) continue;
    ++chains.stores[static_cast<size_t>(c)];
    curveSum[static_cast<size_t>(c)] += m.Facilities[f].Curve;
    imageSum[static_cast<size_t>(c)] += m.Facilities[f].Image;
  }
  chains.avgCurve.assign(n, 0.0f);
  chains.avgImage.assign(n, 0.0f);
  for (size_t c = 0; c < n; ++c) {
    // The division relies on each chain having at least one facility counted in the loop above.
    chains.avgCurve[c] = curveSum[c] / static_cast<float>(chains.stores[c]);
    chains.avgImage[c] = imageSum[c] / static_cast<float>(chains.stores[c]);
  }
  // The two lists mark "no chain" differently. Entry 0 of the curve list, "any chain name", is a
  // real choice, so none is -1; entry 0 of the image list is blank and itself means none.
  st.params.CurveChainChoice = -1;
  st.params.ImageChainChoice = 0;
  st.fields.cmbChainIndex = -1;
  st.fields.cmbChain2Index = -1;
  st.fields.txtCurAdd.clear();
  st.fields.txtImgAdd.clear();
  return true;
}

namespace {

std::vector<std::string> ChainEntries(const MultiLocState& ml, std::string entry0, const std::string& word,
                                      const std::vector<float>& averages) {
  const MultiLocChains& chains = ml.chains;
  // The extra first entry shifts the chains by one: chain c of chains.groups stands at entry c +
  // 1.
  std::vector<std::string> out{std::move(entry0)};
  for (size_t c = 0; c < chains.groups.names.size(); ++c) {
    out.push_back(chains.groups.names[c] + "; " + std::to_string(chains.stores[c]) + " stores; avg " + word +
                  FormatPicture(averages[c], "#0.00"));
  }
  return out;
}

}  // namespace

std::vector<std::string> CurveChainEntries(const Session& s, const MultiLocState& ml) {
  return ChainEntries(ml, "any chain name", s.run.Vocabulary.CurveWordLower, ml.chains.avgCurve);
}

std::vector<std::string> ImageChainEntries(const Session& s, const MultiLocState& ml) {
  return ChainEntries(ml, "", s.run.Vocabulary.ImageWordLower, ml.chains.avgImage);
}

// Finds the list entry meant by a typed text. Nothing is returned for a text that matches no entry
// and no chain name, which differs from an emptied box: that gives the list's own value for no
// chain.
std::optional<int> TypedChainEntry(const Session& s, const MultiLocState& ml, bool curveList, std::string_view text) {
  const std::string typed = Trim(text);
  if (typed.empty()) return curveList ? -1 : 0;
  const std::vector<std::string> entries = curveList ? CurveChainEntries(s, ml) : ImageChainEntries(s, ml);
  const std::vector<std::string>& names = ml.chains.groups.names;
  // Each form of the text in turn: the entry shown, then the chain's name; the same letters before
  // any letter case.
  for (const bool sameCase : {true, false}) {
    // The exact pass runs over entries and names before case is ignored. With chains "ABC" and
    // "Abc", typing "Abc" gives entry 2, while "abc" matches in the second pass and gives entry 1.
    auto equal = [sameCase](std::string_view a, std::string_view b) {
      return sameCase ? a == b : EqualsIgnoreCaseAscii(a, b);
    };
    // The blank entry of the image list is passed over, as it is no text one could type.
    for (size_t k = 0; k < entries.size(); ++k)
      if (!entries[k].empty() && equal(Trim(entries[k]), typed)) return static_cast<int>(k);
    for (size_t c = 0; c < names.size(); ++c)
      if (equal(Trim(names[c]), typed)) return static_cast<int>(c) + 1;
  }
  return std::nullopt;
}

std::string ChainRefusal(std::string_view text) {
  return "\"" + std::string(text) + "\" is not the chain of an open facility - choose one from the list";
}

void ChainListTaken(MultiLocState& ml, bool curveList, int entry) {
  if (curveList) {
    ml.fields.cmbChainIndex = entry;
    // An emptied curve list chooses no chain: the typed curve then holds, as OK checks it.
    if (entry < 0) ml.params.CurveChainChoice = -1;
    // CurveChainLeft copies an entry of 0 or more and ignores a negative one, which is why the
    // choice had to be reset by hand just before.
    CurveChainLeft(ml);
  } else {
    ml.fields.cmbChain2Index = entry;
    ImageChainLeft(ml);
  }
}

void CurveChainLeft(MultiLocState& ml) {
  if (ml.fields.cmbChainIndex >= 0) ml.params.CurveChainChoice = static_cast<int16_t>(ml.fields.cmbChainIndex);
}

void ImageChainLeft(MultiLocState& ml) {
  if (ml.fields.cmbChain2Index >= 0) ml.params.ImageChainChoice = static_cast<int16_t>(ml.fields.cmbChain2Index);
}

// MultiLocOk refuses a typed distance below 0, which leaves -1 free to mean that the dialog was
// cancelled.
void MultiLocCancel(MultiLocState& ml) { ml.params.ExclusionDistance = -1; }

// Replaces the test weights after a complete, good read. When the user cancels or the file is
// refused they stay as they are, and CheckWeights depends on that to recognise the failure.
void ReadWeights(const Session& s, MultiLocState& ml, Ui& ui) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.title = std::string(kWeightsDialogTitle);
  request.filter = std::string(kWeightsDialogFilter);
  request.filterIndex = 1;
  request.initialFolder = s.sys.SysFolder;
  const std::optional<std::string> path = ui.FileDialog(request);
  if (!path) return;
  const WeightsFileRead read = ReadLifestyleWeights(*path, s.model.Lifestyle);
  ui.Yield();
  if (read.error != 0) {
    ui.MsgBox(ErrorMessage(std::string(kWeightsErrorLabel), read.error, kErrorSource, read.description), MsgStyle{},
              "Error");
    return;
  }
  MultiLocParams& p = ml.params;
  // The file holds one weight per segment of the active scheme, which may be fewer or more than
  // TestWeights has room for.
  const size_t n = std::min(p.TestWeights.size(), read.values.size());
  std::copy_n(read.values.begin(), n, p.TestWeights.begin());
}

// Values are stored while the checks run, some of them before their range is tested, so after a
// refusal ml.params can hold a mix of new, old and refused values. It is fit for a run only when
// the result is true.
MultiLocOkResult MultiLocOk(Session& s, MultiLocState& ml, Ui& ui) {
  const MultiLocFields& f = ml.fields;
  MultiLocParams& p = ml.params;
  const ModelHeader& h = s.model.Header;
  const float df = h.DistanceFactor;

  // The fields are checked in this order; the first wrong one is refused with its message and keeps
  // the focus.
  // The test facility's lifestyle weights.
  if (LifestyleSchemeOn(h.LifestyleScheme)) {
    if (auto stop = CheckWeights(s, ml, ui)) return *stop;
  }
  // Spacing; its bounds hold in miles.
  {
    const std::optional<float> v = Single(f.txtSpcDist);
    if (!v) return Stay(ui, "The spacing distance must be a number between .1 and 10", "txtSpcDist");
    // The factor is applied before the bounds are tested. With a factor of 0.5, a typed 16 becomes
    // 8 and passes, although the message speaks of 10.
    p.SearchSpacing = *v * df;
    // Compared in double because the float nearest to .1 lies slightly above it; a typed .1 with a
    // factor of 1 is therefore accepted.
    if (static_cast<double>(p.SearchSpacing) < 0.1 || p.SearchSpacing > 10.0f)
      return Stay(ui, "The spacing distance must be between .1 and 10", "txtSpcDist");
  }
  // Draw: empty is 0, the draw of the closest facility.
  {
    const std::string text = Trim(f.txtDraw);
    if (text.empty()) {
      p.TestDraw = 0;
    } else if (const std::optional<float> v = Single(f.txtDraw)) {
      p.TestDraw = *v;
      if (p.TestDraw < 0.0f || p.TestDraw > 999999.0f)
        return Stay(ui, "The draw must be between 0 and 999,999", "txtDraw");
    } else {
      return Stay(ui, "The draw must be a number between 0 and 999,999", "txtDraw");
    }
  }
  // Image, unless an image chain is chosen.
  if (f.cmbChain2Index <= 0) {
    // The limits come from the model's header, so the range in the message changes with the model.
    // Entry 0 of the image list is blank and still calls for a typed image.
    const std::string low = GeneralNumber(h.LowImage), high = GeneralNumber(h.HighImage);
    const std::optional<float> v = Single(f.txtImage);
    if (!v) return Stay(ui, "The image must be a number between " + low + " and " + high, "txtImage");
    p.TestImage = *v;
    if (p.TestImage < h.LowImage || p.TestImage > h.HighImage)
      return Stay(ui, "The image must be between " + low + " and " + high, "txtImage");
  }
  // Curve, unless a curve chain entry is selected.
  if (f.cmbChainIndex < 0) {
    // Here the test is for a negative index, because entry 0, "any chain name", already stands in
    // for a typed curve.
    const std::optional<float> v = Single(f.txtCurve);
    const std::string range = GeneralNumber(kCurveBounds.min) + " and " + GeneralNumber(kCurveBounds.max);
    if (!v) return Stay(ui, "The curve must be a number between " + range, "txtCurve");
    p.TestCurve = *v;
    if (!kCurveBounds.Holds(p.TestCurve)) return Stay(ui, "The curve must be between " + range, "txtCurve");
  }
  // Radius.
  {
    const std::optional<float> v = Single(f.txtRadius);
    if (!v) return Stay(ui, "The radius must be a number greater than 0 and less than 100", "txtRadius");
    p.TestRadius = *v;
    if (p.TestRadius <= 0.0f || p.TestRadius >= 100.0f)
      return Stay(ui, "The radius must be be greater than 0 and less than 100", "txtRadius");
  }
  // Size.
  {
    const std::optional<float> v = Single(f.txtSize);
    if (!v) return Stay(ui, "The size must be a number greater than 0 ", "txtSize");
    p.TestSize = *v;
    if (p.TestSize <= 0.0f) return Stay(ui, "The size must be greater than zero ", "txtSize");
  }
  // Auto transfer. The sites' numbers must stay valid map keys.
  if (f.OptYes) {
    p.AutoTransfer = true;
    const std::optional<double> max = Whole(f.txtMax);
    if (!max) return Stay(ui, "The maximum must be numeric", "txtMax");
    const std::optional<double> start = Whole(f.txtStartFacil);
    if (!start) return Stay(ui, "The start facility # must be a number", "txtStartFacil");
    // Tested before the cast to 16 bits further down, which a larger maximum would not survive.
    if (*max < 1 || *max > 32767) return Stay(ui, "The maximum must be from 1 to 32767", "txtMax");
    // Start 99990 with a maximum of 10 ends at 99999 and passes; a maximum of 11 would end at
    // 100000 and is refused. The sum is taken in double and cannot overflow.
    if (*start < 0 || *start + *max - 1 > kHighestSiteNumber)
      return Stay(ui, "The test site facility numbers must lie from 0 to 99999", "txtStartFacil");
    p.TransferMax = static_cast<int16_t>(*max);
    const auto first = static_cast<int32_t>(*start);
    p.TransferStartKey = first * 100;
    // Map keys are site numbers times 100. Start 500 with a maximum of 20 gives keys 50000 to
    // 51900.
    const int32_t lastKey = p.TransferStartKey + 100 * (p.TransferMax - 1);
    const Model& m = s.model;
    const size_t n = FacilitiesInUse(m);
    bool taken = false;
    for (size_t i = 1; i <= n && !taken; ++i) {
      const int32_t k = m.Facilities[i].MapKey;
      // Any key inside the span counts, including one between two sites such as 50050.
      taken = k >= p.TransferStartKey && k <= lastKey;
    }
    if (taken) {
      ui.MsgBox("There are already facilities with map keys " + std::to_string(first) + " to " +
                std::to_string(first + p.TransferMax - 1) + ".  Auto transfer is canceled.");
      // A clash switches off the transfer but does not refuse the dialog; the remaining fields are
      // still checked.
      p.AutoTransfer = false;
    }
  } else {
    p.AutoTransfer = false;
    const std::optional<double> start = Whole(f.txtStartFacil);
    // Without auto transfer a bad start number is not refused. It falls back to key 100000, which
    // is site number 1000.
    p.TransferStartKey =
        start && *start >= 0 && *start <= kHighestSiteNumber ? static_cast<int32_t>(*start) * 100 : 100000;
  }
  // The addends.
  {
    const std::string text = Trim(f.txtCurAdd);
    // An empty addend is accepted as 0, while a text that is no number is refused; the image
    // addend below follows the same rule.
    if (text.empty()) {
      p.CurveAddend = 0;
    } else if (const std::optional<float> v = Single(text)) {
      p.CurveAddend = *v;
    } else {
      return Stay(ui, "Error - Non numeric curve addend", "txtCurAdd");
    }
  }
  {
    const std::string text = Trim(f.txtImgAdd);
    if (text.empty()) {
      p.ImageAddend = 0;
    } else if (const std::optional<float> v = Single(text)) {
      p.ImageAddend = *v;
    } else {
      return Stay(ui, "Error - Non numeric image addend", "txtImgAdd");
    }
  }
  // Border, any number.
  {
    const std::optional<float> v = Single(f.txtBorExc);
    if (!v) return Stay(ui, "Error - Non numeric border exclusion distance", "txtBorExc");
    p.BorderDistance = *v * df;
  }
  // Exclusion distance and group.
  const std::optional<float> v = Single(f.txtExcDist);
  if (!v) return Stay(ui, "Error - Non numeric distance", "txtExcDist");
  if (*v < 0.0f) return Stay(ui, "The exclusion distance must be 0 or more", "txtExcDist");
  // Stored before the call below, because CheckExclusionGroup reads it to decide whether a group
  // is required or forbidden.
  p.ExclusionDistance = *v * df;
  // Comes last because it changes the shared selection: a refusal of an earlier field then leaves
  // the selection untouched.
  return CheckExclusionGroup(s, ml, ui);
}

}  // namespace tavri
