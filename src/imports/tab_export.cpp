/*
 * Turns the model's facility or sector records into tab-separated text and, for the two menu
 * commands, writes that text to a file the user picks. ExportTab carries both commands: it commits
 * the pending edit, turns away a model without records, asks for the path, builds the whole text
 * in memory and then hands it to the atomic save. The text builders pass each record through a
 * TabLine, which appends to the shared output string and ends the line when it is destroyed.
 * Headings and record fields are two separate lists, so a column added to one must be added at the
 * same place in the other.
 */
#include "imports/tab_export.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/paths.h"
#include "base/progress_steps.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "imports/import_context.h"
#include "session/session.h"

namespace tavri {
namespace {

// Characters of a facility's comment that go into the file; Text stops at this width or at the
// field's own, whichever is smaller.
constexpr size_t kCommentWidth = 22;

// One line of fields, each after a tab but the first.
class TabLine {
 public:
  // The string is borrowed: it must outlive the line, and nothing else may append to it while the
  // line is open.
  explicit TabLine(std::string& out) : out_(out) {}
  // The line end is written when the object leaves its scope, so each record needs a TabLine of
  // its own. Copying is ruled out because a copy would write a second line end.
  ~TabLine() { out_ += "\r\n"; }
  TabLine(const TabLine&) = delete;
  TabLine& operator=(const TabLine&) = delete;

  void Name(std::string_view name) { Next() += name; }
  // The sign always takes one character and a blank follows the number: 12.5 becomes " 12.5 " and
  // -3 becomes "-3 ". A negative zero compares equal to 0 and is replaced before the sign is
  // looked at.
  template <typename T>
  void Number(T value) {
    if (value == 0) value = 0;  // no minus before a zero
    const std::string text = GeneralNumber(value);
    std::string& out = Next();
    if (text.front() != '-') out += ' ';
    out += text;
    out += ' ';
  }
  // A double holds whole numbers exactly up to 2 to the 53rd, so values within that range lose
  // nothing on the way through Number.
  void Whole(int64_t value) { Number(static_cast<double>(value)); }
  // A fixed-width text at its full width in characters, never-set NULs written as blanks.
  template <size_t N>
  void Text(const FixedText<N>& field, size_t width = N) {
    // The width is counted in the field's single bytes before decoding. The UTF-8 result may be
    // longer in bytes, so cutting after the decoding could split a character.
    std::string bytes;
    for (size_t i = 0; i < width && i < N; ++i) {
      const auto b = static_cast<char>(field.bytes()[i]);
      bytes += b == '\0' ? ' ' : b;
    }
    Next() += DecodeCp1252(bytes);
  }

 private:
  // Writes the tab that separates a field from the one before it. A field with empty text still
  // takes its column, because the tab depends on the call and not on the text.
  std::string& Next() {
    if (any_) out_ += '\t';
    any_ = true;
    return out_;
  }
  std::string& out_;
  bool any_ = false;
};

void Names(std::string& out, std::initializer_list<std::string_view> names) {
  TabLine line(out);
  for (std::string_view n : names) line.Name(n);
}

// What differs between the two exports: which records are counted and written, the message for a
// model without them, the start of the error message, and the start of the success message, which
// the path completes.
struct TabExport {
  bool facility;
  const char* empty;
  const char* label;
  const char* done;
};

void ExportTab(ImportContext& c, const TabExport& kind) {
  Session& s = c.s;
  Ui& ui = c.ui;
  // The commit comes before the counts are read, since the pending edit may change the records
  // that are exported.
  if (!ImportCommitLastEdit(c)) return;
  const ModelHeader& h = s.model.Header;
  if ((kind.facility ? h.FacilityCount : h.SectorCount) < 1) {
    ui.MsgBox(kind.empty);
    return;
  }
  // An open dialog that also takes the name of a file not yet there, and asks nothing before an
  // existing one is replaced.
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = "Text Files (*.txt)|*.txt| all files (*.*)|*.*";
  rq.filterIndex = 1;
  rq.initialFolder = DefaultDataFolder(s);
  rq.overwritePrompt = false;
  rq.mustExist = false;
  const std::optional<std::string> path = ui.FileDialog(rq);
  if (!path || path->empty()) return;
  bool finished = true;
  try {
    finished = RunUntilCancelled(ui, [&] {
      // The total is the header's count and the text builders advance one step per record, so the
      // bar follows the rows.
      ProgressSteps steps(ui, kind.facility ? h.FacilityCount : h.SectorCount);
      const std::string bytes = kind.facility ? FacilityTabText(s, &steps) : SectorTabText(s, &steps);
      SaveFileAtomic(*path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
    });
  } catch (const RuntimeError& e) {
    ui.MsgBox(ImportErrorText(kind.label, e.number(), e.source(), e.description()), MsgButtons::OK, "Error");
    return;
  }
  // Stopped at its Cancel: the text is made whole before it is written, so nothing was.
  if (!finished) return;
  ui.MsgBox(kind.done + *path);
}

}  // namespace

std::string FacilityTabText(const Session& s, ProgressSteps* steps) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  // Only the heading depends on the ratings kind: 1 gives "Rx", 3 gives "NtlFd", another kind an
  // empty name. The fifth rating is written in each case, so the columns stay aligned.
  const std::string_view rx = h.RatingsKind == 1 ? "Rx" : h.RatingsKind == 3 ? "NtlFd" : "";
  std::string out;
  Names(out, {"Key",      "Name",    "Obs_Vol",   "Long",      "Lat",      "Sales_Area", "Total_Area",
              "XStreet",  "Parking", "Checkouts", "Operation", "Ext_Cond", "Int_Cond",   "Meat",
              "Produce",  "Deli",    "Bakery",    rx,          "Hours",    "Adj_Ret1",   "Adj_Ret2",
              "Comment",  "Project", "Field_Mo",  "Field_Yr",  "Address",  "Quadrant",   "City",
              "State",    "Zipcode", "Phone",     "Shop_Ctr",  "Supplier", "Chain",      "Fac_Type",
              "Loc_Type", "Fac_Age", "Remod_Yr",  "QXC_ID",    "Curve",    "Draw"});
  // Records are numbered from 1. The header's count is held to the length of Facilities;
  // FacilityTexts and CrossStreet are read at the same index and must be at least as long.
  const int count = std::min<int>(h.FacilityCount, static_cast<int>(m.Facilities.size()));
  // An estimate of the row length that saves regrowing the string. A negative count is raised to 0
  // first, as it would turn into a huge size.
  out.reserve(out.size() + static_cast<size_t>(std::max(count, 0)) * 560);
  for (int i = 1; i <= count; ++i) {
    const auto f = static_cast<size_t>(i);
    const FacilityRec& r = m.Facilities[f];
    const FacilityText& t = m.FacilityTexts[f];
    TabLine line(out);
    // Map keys are stored in hundredths: 1250 is written as 12.5.
    line.Number(r.MapKey / 100.0);
    line.Text(r.Name);
    line.Number(r.ObservedVolume);
    line.Number(r.X);
    line.Number(r.Y);
    line.Whole(r.SalesArea);
    line.Whole(r.TotalArea);
    line.Text(m.CrossStreet[f]);
    line.Whole(r.Parking);
    line.Whole(r.Checkouts);
    line.Number(r.Operation);
    line.Number(r.ExteriorCondition);
    line.Whole(r.InteriorCondition);
    // The five ratings fill the columns Meat, Produce, Deli, Bakery and the one named by rx, in
    // this order.
    for (float rating : {r.Rating1, r.Rating2, r.Rating3, r.Rating4, r.Rating5}) line.Number(rating);
    line.Text(r.Hours);
    line.Text(r.AdjacentRetail1);
    line.Text(r.AdjacentRetail2);
    line.Text(r.Comment, kCommentWidth);
    line.Text(h.ProjectNumber);
    // The stored month counts from 0, so 3 is written as 4. Project, month and year belong to the
    // model and repeat in each row.
    line.Whole(h.FieldMonth + 1);
    line.Whole(h.FieldYear);
    line.Text(t.Address);
    line.Text(t.Quadrant);
    line.Text(t.City);
    line.Text(t.State);
    line.Text(t.Zip);
    line.Text(t.Phone);
    line.Text(t.CenterName);
    line.Text(t.Supplier);
    line.Text(t.Chain);
    line.Text(t.FacilityType);
    line.Text(t.LocationType);
    line.Whole(t.Age);
    line.Whole(t.RemodelYear);
    line.Text(t.QxcId);
    line.Number(r.Curve);
    line.Number(r.DrawPct);
    if (steps) steps->Advance();
  }
  return out;
}

std::string SectorTabText(const Session& s, ProgressSteps* steps) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  // The vocabulary set changes two headings and no figures.
  const bool noise = s.sys.SysHeader.VocabularySet >= 2;
  std::string out;
  Names(out, {"Key",
              "Tract",
              "Census_Pop",
              "Base_pop",
              "pop2",
              "pop3",
              "PCE",
              noise ? "Noise_%" : "Float_%",
              noise ? "Perm_Noise" : "Perm_Float",
              "Radius",
              "Avg_HH_Size",
              "Median_HH_Income",
              "% White",
              "%_Black",
              "%_Asian",
              "%_Other",
              "%_Hispanic",
              "%_Under_18",
              "%_Over_65",
              "%_Colllege",
              "%_Military",
              "Pop_Limit",
              "Sector_Size",
              "Nat_Prop",
              "Comment",
              "Longitude",
              "Latitude",
              "Census_Cnty",
              "Census_State",
              "LifestyleIndex"});
  // Both arrays are read at the same index, so the shorter one limits the rows along with the
  // header's count.
  const int count = std::min(
      {static_cast<int>(h.SectorCount), static_cast<int>(m.Sectors.size()), static_cast<int>(m.SectorDemos.size())});
  out.reserve(out.size() + static_cast<size_t>(std::max(count, 0)) * 200);
  for (int i = 1; i <= count; ++i) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(i)];
    const SectorDemo& d = m.SectorDemos[static_cast<size_t>(i)];
    TabLine line(out);
    line.Number(r.MapKey / 100.0);
    line.Number(r.CensusTract);
    line.Whole(d.CensusPop);
    line.Whole(r.BasePop);
    line.Whole(r.SecondPop);
    line.Whole(r.ThirdPop);
    line.Number(r.Pce);
    line.Number(r.FloatPct);
    line.Whole(r.FixedFloat);
    line.Number(r.Radius);
    // Stored in hundredths: 254 is written as 2.54.
    line.Number(d.HouseholdSize / 100.0);
    line.Whole(d.MedianIncome);
    // Percentages are stored in tenths, so 125 is written as 12.5. The order follows the headings
    // from "% White" to "%_Military", though the values come from two records.
    for (int16_t tenths : {d.WhitePct, d.BlackPct, d.AsianPct, r.OtherPct, d.HispanicPct, d.Under18Pct, d.Over65Pct,
                           r.CollegePct, r.MilitaryPct})
      line.Number(tenths / 10.0);
    line.Whole(r.PopLimit);
    line.Number(r.Area);
    line.Number(r.NatProp);
    line.Text(r.Comment);
    line.Number(r.X);
    line.Number(r.Y);
    line.Whole(r.County);
    line.Whole(r.State);
    line.Text(r.LifestyleCode);
    if (steps) steps->Advance();
  }
  return out;
}

void MnuFExFacTab(ImportContext& c) {
  ExportTab(c, {true, "You cannot create a tab file when there are no facilities",
                " Error from sub mnuFExFacTab_Click - Error # ", "Facility tab file written to "});
}

void MnuFExSecTab(ImportContext& c) {
  ExportTab(c, {false, "You cannot create a tab file when there are no sectors",
                " Error from sub mnuFExsecTab_Click - Error # ", "Sector tab file written to "});
}

}  // namespace tavri
