/*
 * Cuts a smaller model out of the loaded one, from chosen sectors and facilities, and writes it to
 * its own file. CreateSubModel recalculates the market, checks that it balances, asks for the
 * sectors and facilities, and for a while puts draw % and float % that fit the cut into the loaded
 * model. WriteSubMod then has BuildSubModel copy the chosen records into a new Session and saves
 * that. SavedValues puts the loaded model's own percentages back when the command ends, so
 * building and writing must happen while it is alive.
 */
#include "mainwindow/sub_model.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <vector>

#include "base/codec.h"
#include "base/entry_rule.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "grids/fac_calc_cols.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "mainwindow/save_model.h"
#include "model/designation_prompt.h"
#include "model/designations.h"
#include "model/model_file.h"
#include "model/save_as_file_name.h"
#include "model/system_file.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr const char* kSectorPrompt =
    "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)";

// A negative count must become 0 before the conversion, since -1 as a size_t would be a huge loop
// limit.
size_t Count(int16_t n) { return n > 0 ? static_cast<size_t>(n) : 0; }

// A Tactics facility's whole volume from its draw %: what its calculated volume stands for.
float TotalVolume(const FacilityRec& f, float draw, float calculated) {
  // With draw 80 and calculated 400 the whole is 400 / 80 * 100 = 500. For class 2 with an
  // observed volume of 1000 and calculated 700, it is 20 % of 1000 plus 700, so 900. A draw or
  // calculated volume below 1 gives 0, which also keeps the division away from a zero draw.
  if (draw < 1 || calculated < 1) return 0;
  if (f.StoreClass == 2) return (100 - draw) / 100 * f.ObservedVolume + calculated;
  return calculated / draw * 100;
}

// Puts the draw % and float % the command saved back into the model on every way out.
class SavedValues {
 public:
  // Draws are recorded at once, because the command replaces them right after creating this
  // object. The vectors count from 0 and the model's records from 1.
  explicit SavedValues(Model& m) : m_(m) {
    for (size_t f = 1; f <= Count(m.Header.FacilityCount); ++f) draw_.push_back(m.Facilities[f].DrawPct);
  }
  // Called just before the floats change. On the exits before that, floatsSaved_ is still false
  // and the destructor leaves the floats alone.
  void SaveFloats() {
    floats_.clear();
    for (size_t j = 1; j <= Count(m_.Header.SectorCount); ++j) floats_.push_back(m_.Sectors[j].FloatPct);
    floatsSaved_ = true;
  }
  // Runs on each return and when an exception unwinds the command. The number of values put back
  // is the number recorded, so the model's arrays must not shrink in between.
  ~SavedValues() {
    for (size_t f = 1; f <= draw_.size(); ++f) m_.Facilities[f].DrawPct = draw_[f - 1];
    if (floatsSaved_)
      for (size_t j = 1; j <= floats_.size(); ++j) m_.Sectors[j].FloatPct = floats_[j - 1];
  }
  // A copy would write the recorded values back a second time, at the end of its own life.
  SavedValues(const SavedValues&) = delete;
  SavedValues& operator=(const SavedValues&) = delete;

 private:
  // A reference, so the model must outlive this object.
  Model& m_;
  std::vector<float> draw_;
  std::vector<float> floats_;
  bool floatsSaved_ = false;
};

// Returns a copy, counted from 0, that later changes to the shared selection cannot alter.
std::vector<int16_t> ListOf(const Vec1<int16_t>& list, int16_t count) {
  std::vector<int16_t> out;
  for (size_t i = 1; i <= std::min(Count(count), list.size()); ++i) out.push_back(list[i]);
  return out;
}

void SetFacilityList(Session& s, const std::vector<int16_t>& facilities) {
  for (size_t i = 1; i <= std::min(facilities.size(), s.selection.FacilityList.size()); ++i)
    s.selection.FacilityList[i] = facilities[i - 1];
  s.selection.Count = static_cast<int16_t>(facilities.size());
}

// The population-date choice of a Tactics sub-model whose field date moves on by `elapsed` years.
int16_t MovedChoice(int16_t choice, int elapsed) {
  // A choice of 5 years with 3 elapsed becomes 2. A choice of 3 with 3 elapsed becomes 0: the date
  // is no longer ahead of the new field date.
  return choice > elapsed ? static_cast<int16_t>(choice - elapsed) : 0;
}

}  // namespace

std::string SubModFacLabel(int option) {
  switch (option) {
    case kSubFacSelected: return "Selected facilities";
    case kSubFacMarketShare: return "MS Cutoff";
    case kSubFacVolume: return "TA Volume Cutoff";
    default: return "";
  }
}

// Turns the dialog's option and text into the designation CreateSubModel branches on: "*", "MS",
// "V" or the text as entered. No value means a message was shown and there is no usable choice.
// The cutoffs in `kept` change only after the entry has passed its checks, so a refused entry
// keeps the earlier ones.
std::optional<std::string> SubModFacNext(Ui& ui, int option, const std::string& text, SubModFacResult& kept) {
  switch (option) {
    case kSubFacAll: return std::string("*");
    case kSubFacSelected:
      if (text.empty()) {
        ui.MsgBox("You must enter selected facilities or a facility group");
        return std::nullopt;
      }
      return text;
    case kSubFacMarketShare:
    case kSubFacVolume: {
      const bool ms = option == kSubFacMarketShare;
      const NumResult<float> v = ParseFloat32(text);
      // Both tests must accept the text: it has to read as a number, and its value has to parse as
      // a float.
      if (!IsNumber(text) || !v.ok()) {
        // An emptied box is named, not left as a hole at the end of the words.
        ui.MsgBox(
            std::string(ms ? " The MS Cutoff must be numeric - not " : " The Volume Cutoff must be numeric - not ") +
            EntryNamed(text));
        return std::nullopt;
      }
      // A share above 100 % would choose no facility at all.
      if (ms) {
        if (const std::string no = EntryRefusal(kMarketShareCutoffRule, text); !no.empty()) {
          ui.MsgBox(no);
          return std::nullopt;
        }
      }
      (ms ? kept.marketShareCutoff : kept.volumeCutoff) = v.value;
      (ms ? kept.marketShareCutoffText : kept.volumeCutoffText) = Trim(text);
      return std::string(ms ? "MS" : "V");
    }
    default: ui.MsgBox("You must choose a facility option or cancel request"); return std::nullopt;
  }
}

void SelectAllSubModFacilities(Session& s) {
  // The count is cut to the size of the selection list, so Count does not claim more entries than
  // were filled.
  const size_t n = std::min(Count(s.model.Header.FacilityCount), s.selection.FacilityList.size());
  for (size_t i = 1; i <= n; ++i) s.selection.FacilityList[i] = static_cast<int16_t>(i);
  s.selection.Count = static_cast<int16_t>(n);
  s.selection.DesignationText = std::string("*");  // a temporary: GCC 12 warns falsely on assigning the literal
}

// The two lists hold positions, counted from 1, in the source arrays, and they are used as indexes
// without a check, so the caller must pass valid ones. The order of the lists becomes the order of
// the new records. The source session is only read; the caller owns the result.
std::unique_ptr<Session> BuildSubModel(const Session& s, Ui& ui, std::span<const int16_t> sectors,
                                       std::span<const int16_t> facilities, bool keepOverrides, bool keepSurveys) {
  const Model& m = s.model;
  const bool tactics = IsTactics(s.run);
  auto out = std::make_unique<Session>();
  Session& sub = *out;
  // WriteSubMod takes the save stamp from this copied environment.
  sub.env = s.env;
  sub.run.ModelKind = s.run.ModelKind;  // the writer copies draw % into base draw in Balance mode only
  Model& o = sub.model;
  ModelHeader& h = o.Header;
  h = m.Header;
  h.Tag.set(kSystemFileTag);
  h.FormatVersion = 9;
  h.Release = 3;
  // The header was copied whole, so each count that describes a cut array has to be replaced, here
  // or below once its array is built.
  h.FacilityCount = static_cast<int16_t>(facilities.size());
  h.SectorCount = static_cast<int16_t>(sectors.size());
  h.SiteCount = 0;
  h.SitePos = 0;

  // In Tactics mode the field date moves to the market date; the population dates are years after
  // it, so they move back by the years between the two.
  bool zeroSecond = false, zeroThird = false;
  if (tactics) {
    // With a field year of 2020 and a market year of 2023, 3 years have elapsed: a second
    // population 5 years out becomes 2, and a third 3 years out becomes 0.
    const int elapsed = s.run.MarketDate.Year - m.Header.FieldYear;
    h.FieldMonth = static_cast<int16_t>(s.run.MarketDate.Month - 1);
    h.FieldYear = s.run.MarketDate.Year;
    h.SecondPopYears = MovedChoice(m.Header.SecondPopYears, elapsed);
    h.ThirdPopYears = MovedChoice(m.Header.ThirdPopYears, elapsed);
    zeroSecond = h.SecondPopYears == 0;
    zeroThird = h.ThirdPopYears == 0;
    // The warning is for populations lost through the move. A model that had neither date to begin
    // with gets none.
    const bool wereZero = m.Header.SecondPopYears == 0 && m.Header.ThirdPopYears == 0;
    if (zeroSecond && zeroThird && !wereZero) {
      ui.MsgBox("WARNING - the 2nd and 3rd populations will be zero in the sub model", MsgButtons::OK,
                "The dates were earlier than the new field date");
    }
  }

  // Overrides, sister pairs and surveys name their sectors and facilities by map key, not by
  // position. These sets of chosen keys therefore decide what is kept, and the kept records still
  // match after the renumbering.
  std::unordered_set<int32_t> facKeys, secKeys;
  o.Sectors = Vec1<SectorRec>(sectors.size());
  o.SectorDemos = Vec1<SectorDemo>(sectors.size());
  o.ExtraSecCols = Vec1<ExtraSecCols>(sectors.size());
  for (size_t i = 1; i <= sectors.size(); ++i) {
    // j is the sector's old position and i its new one. Sectors, SectorDemos and ExtraSecCols
    // share one numbering, so all three are copied with the same pair.
    const size_t j = static_cast<size_t>(sectors[i - 1]);
    SectorRec rec = m.Sectors[j];
    secKeys.insert(rec.MapKey);
    // Tactics moves the field date, so the current population becomes the base, and a population
    // whose date has passed is cleared along with its date. Balance keeps the dates and takes the
    // current PCE and float % as base values, the float being the one CreateSubModel has raised
    // for left-out facilities.
    if (tactics) {
      rec.BasePop = rec.CurrentPop;
      if (zeroSecond) rec.SecondPop = 0;
      if (zeroThird) rec.ThirdPop = 0;
    } else {
      rec.BasePce = rec.Pce;
      rec.BaseFloatPct = rec.FloatPct;
    }
    o.Sectors[i] = rec;
    o.SectorDemos[i] = m.SectorDemos[j];
    o.ExtraSecCols[i] = m.ExtraSecCols[j];
  }
  if (sectors.empty()) ui.MsgBox("WARNING - the sub model does not have any sectors!");

  const LifestyleWeightArray& w = m.LifestyleWeights;
  o.Facilities = Vec1<FacilityRec>(facilities.size());
  o.FacilityTexts = Vec1<FacilityText>(facilities.size());
  o.ClosedFlag = Vec1<bool>(facilities.size());
  o.LifestyleWeights = LifestyleWeightArray(w.firstCount(), w.secondCount(), facilities.size());
  // A facility's weights for its segments lie next to each other, so they are copied below as one
  // run of this length.
  const size_t segments = w.firstCount() * w.secondCount();
  for (size_t i = 1; i <= facilities.size(); ++i) {
    const size_t f = static_cast<size_t>(facilities[i - 1]);
    FacilityRec rec = m.Facilities[f];
    facKeys.insert(rec.MapKey);
    if (tactics) {
      // A facility beyond the calculated volumes counts as 0, which TotalVolume turns into an
      // observed volume of 0.
      const float calculated = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0;
      rec.ObservedVolume = TotalVolume(rec, rec.DrawPct, calculated);
    }
    o.Facilities[i] = rec;
    o.FacilityTexts[i] = m.FacilityTexts[f];
    o.ClosedFlag[i] = m.ClosedFlag[f];
    std::copy_n(w.facility(f), segments, o.LifestyleWeights.facility(i));
  }

  o.Barriers = m.Barriers;

  // Keeps an override when both its facility and its sector are in the cut. It has to run even
  // when overrides are not wanted: `kept` then stays empty, and the count copied with the source
  // header is set to 0 to match the empty array.
  auto keepOf = [&](const Vec1<OverrideRec>& from, int16_t count, Vec1<OverrideRec>& to, int16_t& outCount,
                    int32_t& pos) {
    std::vector<OverrideRec> kept;
    if (keepOverrides) {
      for (size_t k = 1; k <= std::min(Count(count), from.size()); ++k) {
        if (facKeys.count(from[k].FacilityKey) && secKeys.count(from[k].SectorKey)) kept.push_back(from[k]);
      }
    }
    to = Vec1<OverrideRec>(kept.size());
    for (size_t k = 1; k <= kept.size(); ++k) to[k] = kept[k - 1];
    outCount = static_cast<int16_t>(kept.size());
    pos = 0;
  };
  keepOf(m.RadiusOverrides, m.Header.RadiusOverrideCount, o.RadiusOverrides, h.RadiusOverrideCount,
         h.RadiusOverridePos);
  keepOf(m.CurveOverrides, m.Header.CurveOverrideCount, o.CurveOverrides, h.CurveOverrideCount, h.CurveOverridePos);
  keepOf(m.ImageOverrides, m.Header.ImageOverrideCount, o.ImageOverrides, h.ImageOverrideCount, h.ImageOverridePos);

  // Holds positions rather than records, so that a pair and the barrier at the same position are
  // copied together. A pair needs both its facilities in the cut, and the loop stops at the
  // shortest of the count and the two arrays.
  std::vector<size_t> pairs;
  for (size_t k = 1; k <= std::min({Count(m.Header.SisterPairCount), m.SisterPairs.size(), m.SisterBarriers.size()});
       ++k) {
    if (facKeys.count(m.SisterPairs[k].Facility1Key) && facKeys.count(m.SisterPairs[k].Facility2Key))
      pairs.push_back(k);
  }
  o.SisterPairs = Vec1<SisterPair>(pairs.size());
  o.SisterBarriers = Vec1<BarrierRec>(pairs.size());
  for (size_t i = 1; i <= pairs.size(); ++i) {
    o.SisterPairs[i] = m.SisterPairs[pairs[i - 1]];
    o.SisterBarriers[i] = m.SisterBarriers[pairs[i - 1]];
  }
  h.SisterPairCount = static_cast<int16_t>(pairs.size());
  h.SisterPairPos = 0;

  std::vector<SurveyRec> surveys;
  if (keepSurveys) {
    for (size_t k = 1; k <= std::min(Count(m.Header.SurveyCount), m.Surveys.size()); ++k) {
      const SurveyRec& from = m.Surveys[k];
      if (!facKeys.count(from.FacilityKey)) continue;
      // A new record is filled so that rows of left-out sectors are not carried along. The column
      // count and excluded volume are taken over unchanged.
      SurveyRec cut;
      cut.FacilityKey = from.FacilityKey;
      cut.ColumnCount = from.ColumnCount;
      cut.ExcludedVolume = from.ExcludedVolume;
      int16_t rows = 0;
      for (size_t r = 1; r <= std::min<size_t>(Count(from.RowCount), kMaxSurveyRows); ++r) {
        // Kept rows are packed from 1 without gaps: if the second of three rows belongs to a
        // left-out sector, the third becomes row 2 and RowCount is 2.
        if (secKeys.count(from.Rows[r].SectorKey)) cut.Rows[static_cast<size_t>(++rows)] = from.Rows[r];
      }
      cut.RowCount = rows;
      // A survey with no row left is dropped, even though its facility is in the cut.
      if (rows > 0) surveys.push_back(cut);
    }
  }
  o.Surveys = Vec1<SurveyRec>(surveys.size());
  for (size_t i = 1; i <= surveys.size(); ++i) o.Surveys[i] = surveys[i - 1];
  h.SurveyCount = static_cast<int16_t>(surveys.size());
  h.SurveyPos = 0;

  o.ModelHistory = m.ModelHistory;
  o.ExtraSecColNames = m.ExtraSecColNames;
  return out;
}

void WriteSubMod(const Session& s, Ui& ui, const std::string& path, std::span<const int16_t> sectors,
                 std::span<const int16_t> facilities, bool keepOverrides, bool keepSurveys) {
  try {
    // The whole sub-model is built before the save begins, so a failure while building happens
    // before the target is touched.
    std::unique_ptr<Session> sub = BuildSubModel(s, ui, sectors, facilities, keepOverrides, keepSurveys);
    const ModelHeader header = PrepareSaveHeader(*sub, MakeSaveStamp(sub->env));
    SaveFileAtomic(path, [&](ByteSink& sink) { WriteModelFile(*sub, header, sink); });
  } catch (const std::bad_alloc&) {
    // CreateSubModel catches RuntimeError only, so running out of memory has to arrive as one to
    // get its message.
    throw RuntimeError(kErrOutOfMemory);
  }
}

void CreateSubModel(ModelCommandContext& c, WorkerPool& pool, const ChooseSubModFacilities& chooseFacilities) {
  Session& s = c.s;
  Ui& ui = c.ui;
  if (!s.run.ModelLoaded) {
    ui.MsgBox("you must have a model in to create a sub model");
    return;
  }
  if (!CommitLastEdit(c)) return;
  if (!RunMktTotals(s, ui)) return;
  {
    // The inner block ends the busy cursor and the suspended grid events before the balance check
    // below can show its message. Events are off so that filling the computed columns is not
    // handled as typing.
    BusyCursor busy(ui);
    ShowNotices(ui, CalcMarket(s.model, s.calc, s.run, ui, pool).notices);
    RunMktTotals(s, ui);
    GridEventsOff quiet(s.run);
    FillFacCalcCols(s, c.grids.spfacil1, s.run.FacColumnSorted ? "Srt" : "Reg");
  }

  const MarketTotalsRec& totals = s.calc.MarketTotals;
  // With a potential of 1000 and a volume of 900, the float should account for 100. A float of 101
  // still passes; 102 leaves 2 and is refused.
  if (totals.Float - (totals.Potential - totals.Volume) > 1) {
    ui.MsgBox("The model is not balanced");
    return;
  }
  // The save is offered while the model still holds its own draw % and float %, before the
  // temporary ones go in.
  if (!OfferToSave(c, kSaveDataFirst)) return;

  DesignationPrompt prompt{kSectorPrompt, " Sectors in the Sub Model", "*", false};
  if (!AskDesignation(s, ui, DesignationKind::Sector, prompt)) return;
  // Copied now, because the facility choice below reuses the selection and its Count.
  const std::vector<int16_t> sectors = ListOf(s.selection.SectorList, s.selection.Count);

  Model& m = s.model;
  const CalcState& k = s.calc;
  const size_t nFac = Count(m.Header.FacilityCount);
  // One slot more than there are facilities, so that facility numbers from 1 index it directly;
  // slot 0 stays unused.
  std::vector<double> areaVolume(nFac + 1, 0.0);
  double areaPotential = 0;
  for (int16_t j16 : sectors) {
    const size_t j = static_cast<size_t>(j16);
    // Skips a sector with practically no pull, which then adds neither potential nor sales.
    // Written as a negated comparison, the test also skips a value that is not a number.
    if (!(k.TotalPull[j] > 1e-10f)) continue;
    areaPotential += static_cast<double>(m.Sectors[j].CurrentPop) * m.Sectors[j].Pce;
    // A sector with a demand of 1 or less has already added its potential, but it adds no sales.
    if (!(k.SectorDemand[j] > 1)) continue;
    for (size_t f = 1; f <= nFac; ++f) {
      if (!m.ClosedFlag[f]) areaVolume[f] += k.SalesMatrix(f, j);
    }
  }
  // The market-share test below divides by areaPotential, so zero must stop the command here.
  if (areaPotential == 0 || totals.Potential == 0) {
    ui.MsgBox("Report cannot be made when there is zero neighborhood potential");
    return;
  }

  // Must be created before the loop that replaces the draws. From here on a plain return is enough
  // to put the model back.
  SavedValues saved(m);
  const bool tactics = IsTactics(s.run);
  // Each draw % becomes the share of the facility's volume that comes from the chosen sectors. In
  // Balance mode, sales of 300 there against an observed 1200 give 25. Tactics divides by the
  // whole volume worked out from the old draw, so that total is taken before the draw is
  // overwritten. Without a usable volume the draw is 0.
  for (size_t f = 1; f <= nFac; ++f) {
    FacilityRec& rec = m.Facilities[f];
    const float volume = static_cast<float>(areaVolume[f]);
    if (tactics) {
      const float total = TotalVolume(rec, rec.DrawPct, k.FacilityVolume[f]);
      rec.DrawPct = total > 1 ? volume / total * 100 : 0;
    } else {
      rec.DrawPct = rec.ObservedVolume > 0 ? volume / rec.ObservedVolume * 100 : 0;
    }
  }

  std::vector<int16_t> facilities;
  // Asks again after each Retry. The loop is left by break with the facilities chosen, or by a
  // return that ends the command.
  for (;;) {
    const SubModFacResult choice = chooseFacilities ? chooseFacilities() : SubModFacResult{};
    const std::string& d = choice.designation;
    s.selection.DesignationText = d;
    if (d.empty()) return;
    if (d == "*" || d == "MS" || d == "V") {
      facilities.clear();
      for (size_t f = 1; f <= nFac; ++f) {
        // Sales of 50 against an area potential of 1000 are a share of 5 %, which a cutoff of 5
        // lets in, as the comparisons include the limit. "*" still leaves out facilities selling
        // less than 1 in the chosen sectors.
        const double v = areaVolume[f];
        const bool in = d == "*"    ? v >= 1
                        : d == "MS" ? v / areaPotential * 100 >= choice.marketShareCutoff
                                    : v >= choice.volumeCutoff;
        if (in) facilities.push_back(static_cast<int16_t>(f));
      }
      // A sub-model without facilities has no market volume: it is refused before it is written.
      if (facilities.empty()) {
        // The message repeats the cutoff as it was typed and falls back to the formatted number
        // when no text was kept.
        auto typed = [](const std::string& text, float value) { return text.empty() ? GeneralNumber(value) : text; };
        const std::string what =
            d == "*"    ? std::string("sales of at least 1")
            : d == "MS" ? "a market share of at least " + typed(choice.marketShareCutoffText, choice.marketShareCutoff)
                        : "a volume of at least " + typed(choice.volumeCutoffText, choice.volumeCutoff);
        if (ui.MsgBox("No facility has " + what + " in the chosen sectors - the sub model would have no facilities",
                      MsgStyle(MsgButtons::RetryCancel)) == Answer::Retry)
          continue;
        return;
      }
      // The other branch leaves its result in the shared selection through ParseFacGrp; this keeps
      // the selection in step with `facilities` here too.
      SetFacilityList(s, facilities);
      break;
    }
    const std::optional<int16_t> group = DesignationGroup(d, DesignationKind::Facility);
    if (!group) {
      if (ui.MsgBox(d + " is not a valid facilty designation", MsgStyle(MsgButtons::RetryCancel)) == Answer::Retry)
        continue;
      return;
    }
    // A true result means stop: the command ends without building anything. On false the list is
    // read from the selection.
    if (ParseFacGrp(s, ui, *group)) return;
    facilities = ListOf(s.selection.FacilityList, s.selection.Count);
    break;
  }

  // Lets the loop below test a facility by its number. Numbers outside the model's range are
  // passed over.
  std::vector<bool> chosen(nFac + 1, false);
  for (int16_t f : facilities)
    if (f >= 1 && static_cast<size_t>(f) <= nFac) chosen[static_cast<size_t>(f)] = true;
  // The floats must be recorded before the loop below raises them.
  saved.SaveFloats();
  for (int16_t j16 : sectors) {
    const size_t j = static_cast<size_t>(j16);
    double leftOut = 0;
    // Sales that the left-out facilities make in this sector have no facility in the sub-model, so
    // they are added to its float.
    for (size_t f = 1; f <= nFac; ++f)
      if (!chosen[f]) leftOut += k.SalesMatrix(f, j);
    SectorRec& sec = m.Sectors[j];
    // A sector without left-out sales keeps its float, and one without population is passed over
    // because the next line divides by it.
    if (leftOut == 0 || sec.CurrentPop == 0) continue;
    // With a population of 1000 and a PCE of 20 the potential is 20000. Left-out sales of 5000 are
    // 25 % of it, so a float of 10 becomes 35.
    sec.FloatPct = static_cast<float>(leftOut / (static_cast<double>(sec.CurrentPop) * sec.Pce) * 100 + sec.FloatPct);
  }

  const ModelHeader& h = m.Header;
  // Each question is asked only when the model has something of that kind; otherwise the answer
  // stays false and there is nothing to lose.
  bool keepOverrides = false, keepSurveys = false;
  if (h.CurveOverrideCount > 0 || h.ImageOverrideCount > 0 || h.RadiusOverrideCount > 0) {
    keepOverrides = ui.MsgBox("Do you wish to retain the overrides in the sub model?", MsgStyle(MsgButtons::YesNo),
                              "Keep overrides?") == Answer::Yes;
  }
  if (h.SurveyCount > 0) {
    keepSurveys = ui.MsgBox("Do you wish to retain the customer surveys in the sub model?", MsgStyle(MsgButtons::YesNo),
                            "Keep customer surveys?") == Answer::Yes;
  }

  const std::string path = GetSaveAsFileName(s, ui, kSaveAsBalance, "");
  // Cancelling even this late writes nothing, and `saved` puts the percentages back.
  if (path.empty()) return;
  try {
    // The build reads the temporary draw % and float % from the loaded model, so this call must
    // come before `saved` goes out of scope. A failure shows its message and the values are put
    // back just the same.
    WriteSubMod(s, ui, path, sectors, facilities, keepOverrides, keepSurveys);
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Error in sub mnuFCreateSub", e), MsgButtons::OK, "Error");
  }
}

}  // namespace tavri
