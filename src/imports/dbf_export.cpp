/*
 * Exports the model's facilities or sectors to a dBase table, one record per row. Both menu
 * commands run ExportDbf, which commits open edits, asks for a path, and hands the writer a field
 * layout and a callback that fills one row at a time. Layout and row function are tied by position
 * alone: the nth value goes into the nth field. A name the user wants to change, or a table error
 * the user wants to retry, leads back to the file dialog.
 */
#include "imports/dbf_export.h"

#include <cstdlib>
#include <string>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/file_values.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "imports/import_context.h"
#include "model/save_as_file_name.h"
#include "session/session.h"

namespace tavri {
namespace {

using T = DbfType;

// FacilityDbfRow fills these fields by position, so adding, removing or moving an entry needs the
// same change there. The number is a text field's width and is 0 for the other types.
constexpr DbfFieldDef kFacilityFields[] = {
    {"Key", T::Single, 0},       {"Name", T::Text, 16},        {"Obs_Vol", T::Long, 0},     {"Long", T::Double, 0},
    {"Lat", T::Double, 0},       {"Sales_Area", T::Long, 0},   {"Total_Area", T::Long, 0},  {"XStreet", T::Text, 32},
    {"Parking", T::Integer, 0},  {"Checkouts", T::Integer, 0}, {"Operation", T::Single, 0}, {"Ext_Cond", T::Single, 0},
    {"Int_Cond", T::Integer, 0}, {"Meat", T::Single, 0},       {"Produce", T::Single, 0},   {"Deli", T::Single, 0},
    {"Bakery", T::Single, 0},    {"Rx", T::Single, 0},         {"Hours", T::Text, 32},      {"Adj_Ret1", T::Text, 32},
    {"Adj_Ret2", T::Text, 32},   {"Comment", T::Text, 22},     {"Project", T::Text, 22},    {"Field_Mo", T::Integer, 0},
    {"Field_Yr", T::Integer, 0}, {"Address", T::Text, 30},     {"Quadrant", T::Text, 2},    {"City", T::Text, 25},
    {"State", T::Text, 2},       {"Zipcode", T::Text, 10},     {"Phone", T::Text, 12},      {"Shop_Ctr", T::Text, 25},
    {"Supplier", T::Text, 20},   {"Chain", T::Text, 16},       {"Fac_Type", T::Text, 5},    {"Loc_Type", T::Text, 5},
    {"Fac_Age", T::Integer, 0},  {"Remod_Yr", T::Integer, 0},  {"QXC_ID", T::Text, 10},     {"Curve", T::Single, 0},
    {"Draw", T::Single, 0},
};

// Bound by position to SectorDbfRow in the same way.
constexpr DbfFieldDef kSectorFields[] = {
    {"Key", T::Single, 0},      {"Tract", T::Single, 0},      {"Cen_Pop", T::Integer, 0}, {"Cur_Pop", T::Integer, 0},
    {"Pop2", T::Integer, 0},    {"Pop3", T::Integer, 0},      {"PCE", T::Single, 0},      {"Float", T::Single, 0},
    {"Fix_Flt", T::Integer, 0}, {"Radius", T::Single, 0},     {"AvgHHSiz", T::Single, 0}, {"MedHHInc", T::Single, 0},
    {"White", T::Single, 0},    {"Black", T::Single, 0},      {"Asian", T::Single, 0},    {"Other", T::Single, 0},
    {"Hispanic", T::Single, 0}, {"Under18", T::Single, 0},    {"Over65", T::Single, 0},   {"College", T::Single, 0},
    {"Military", T::Single, 0}, {"Pop_Limit", T::Integer, 0}, {"Sec_Size", T::Single, 0}, {"Nat_Prop", T::Single, 0},
    {"Comment", T::Text, 20},   {"Long", T::Single, 0},       {"Lat", T::Single, 0},      {"CnsCnty", T::Single, 0},
    {"CnsState", T::Single, 0}, {"Lifestyl", T::Text, 2},
};

// A single-precision model value for a Double field, from its own shortest decimal, so a
// longitude held as -95.123456 is written -95.1234560000.
double Shown(float v) { return SingleAsDecimal(v); }
// The model holds some decimals as whole numbers: 20550 with divisor 100 gives 205.5, and 125 with
// divisor 10 gives 12.5.
float Scaled(int32_t held, float divisor) { return static_cast<float>(held) / divisor; }

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t n) {
  // Each round takes one lead byte and the continuation bytes after it, so a character is not
  // split: the first 2 characters of "Año" are 3 bytes. A shorter text comes back whole.
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < n; ++count) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

// Counts the bytes that are not UTF-8 continuation bytes: "Año" has 4 bytes and counts as 3.
size_t CharCount(const std::string& text) {
  size_t n = 0;
  for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
  return n;
}

// The flag selects layout, row count and row function; label heads an unexpected error's text, and
// done comes before the path in the closing message.
struct ExportKind {
  bool facility;
  const char* label;
  const char* done;
};

void ExportDbf(ImportContext& c, const ExportKind& kind) {
  Session& s = c.s;
  Ui& ui = c.ui;
  // Both commit the edit still open in a grid first, so the table holds what the user sees.
  if (!ImportCommitLastEdit(c)) return;
  // Only the sector export is refused when empty; a facility count of 0 goes on with no rows.
  if (!kind.facility && s.model.Header.SectorCount < 1) {
    ui.MsgBox("You cannot create a dBase file when there are no sectors");
    return;
  }
  const std::span<const DbfFieldDef> layout = kind.facility ? FacilityDbfExport() : SectorDbfExport();
  const int rows = std::max<int>(0, kind.facility ? s.model.Header.FacilityCount : s.model.Header.SectorCount);
  // Lives outside the loop, so the dialog gets the last path again when the user wants another
  // name or a retry.
  std::string held;
  for (;;) {
    // An empty path (Cancel, or No to replacing a file) ends the command without a word.
    const std::string path = GetSaveAsFileName(s, ui, kSaveAsDBase, held);
    if (path.empty()) return;
    std::string folder, name, ext;
    bool failed = false;
    SplitPath(path, folder, name, ext, failed, ui);
    if (failed) return;
    held = path;
    // The dialog asked before an existing file was chosen; a name cut to 8 characters was not.
    bool replace = true;
    // Counted in characters, not bytes, so accented letters do not make a name too long. On Yes,
    // "storesnorth" is cut to "storesno" with folder and extension kept; on No the dialog gets the
    // full path back.
    if (CharCount(name) > 8) {
      const Answer a = ui.MsgBox(std::string("dBase table names have a maximum of 8 characters.") +
                                     "  Your table name will be cutoff after 8 characters." +
                                     " If you would like to choose a new file name click the no button",
                                 MsgButtons::YesNoCancel, "Yes-shortened file ok   No-Chose new file  Cancel");
      if (a == Answer::Cancel) return;
      if (a == Answer::No) continue;
      held = folder + "/" + FirstChars(name, 8) + "." + ext;
      // Nobody has agreed to overwrite a file under the shortened name, so the writer may not
      // replace one; an existing table is dealt with as an error below.
      replace = false;
    }
    bool finished = true;
    try {
      // Destroyed when the try block is left, by an error too, and so before any of the message
      // boxes below.
      BusyCursor busy(ui);
      finished = RunUntilCancelled(ui, [&] {
        ProgressSteps steps(ui, rows);
        // r serves directly as the record number, and v is filled afresh by position for each row.
        WriteDbfFile(held, replace, layout, rows, [&](int r, std::vector<DbfValue>& v) {
          if (kind.facility)
            FacilityDbfRow(s, r, v);
          else
            SectorDbfRow(s, r, v);
          steps.Advance();
        });
      });
    } catch (const RuntimeError& e) {
      // These two errors concern the chosen name, so another one may help and the loop starts over
      // on Yes. Other run-time errors are reported and end the command.
      if (e.number() == kErrTableExists || e.number() == kErrTableName) {
        if (ui.MsgBox(e.description() + "Would you like to try again?", MsgButtons::YesNo) == Answer::Yes) continue;
        return;
      }
      ui.MsgBox(ImportErrorText(kind.label, e.number(), e.source(), e.description()), MsgButtons::OK, "Error");
      return;
    }
    // Stopped at its Cancel: the table is built whole before it is written, so nothing was.
    if (!finished) return;
    ui.MsgBox(kind.done + held);
    return;
  }
}

}  // namespace

std::span<const DbfFieldDef> FacilityDbfExport() { return kFacilityFields; }
std::span<const DbfFieldDef> SectorDbfExport() { return kSectorFields; }

// v must already have a slot for each field of the layout, since the values are assigned by index
// and the vector is not grown here. Record, texts and cross street come from separate arrays that
// share the index r.
void FacilityDbfRow(const Session& s, int r, std::vector<DbfValue>& v) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const FacilityRec& f = m.Facilities[static_cast<size_t>(r)];
  const FacilityText& t = m.FacilityTexts[static_cast<size_t>(r)];
  size_t i = 0;
  // Each call uses up one position, so leaving one out would shift all later values into the wrong
  // fields.
  auto num = [&](double x) { v[i++].number = x; };
  // A field never set holds NULs, which a dBase reader would take for text.
  auto text = [&](const std::string& x) { v[i++].text = CutAtNul(x); };
  num(Scaled(f.MapKey, 100));
  text(f.Name.str());
  num(f.ObservedVolume);
  // The coordinates go into Double fields, where a plain widening would show the digits of the
  // single's binary rounding.
  num(Shown(f.X));
  num(Shown(f.Y));
  num(f.SalesArea);
  num(f.TotalArea);
  text(m.CrossStreet[static_cast<size_t>(r)].str());
  num(f.Parking);
  num(f.Checkouts);
  num(f.Operation);
  num(f.ExteriorCondition);
  num(f.InteriorCondition);
  num(f.Rating1);
  num(f.Rating2);
  num(f.Rating3);
  num(f.Rating4);
  num(f.Rating5);
  text(f.Hours.str());
  text(f.AdjacentRetail1.str());
  text(f.AdjacentRetail2.str());
  // Cut by characters, so an accented letter at the limit is kept whole or dropped whole.
  text(FirstChars(f.Comment.str(), kFacilityCommentWidth));
  // Project, month and year come from the model's header and are therefore the same in every row.
  text(h.ProjectNumber.str());
  // The month is held from 0, so a held 0 is written as 1 and 11 as 12.
  num(h.FieldMonth + 1);
  num(h.FieldYear);
  text(t.Address.str());
  text(t.Quadrant.str());
  text(t.City.str());
  text(t.State.str());
  text(t.Zip.str());
  text(t.Phone.str());
  text(t.CenterName.str());
  text(t.Supplier.str());
  text(t.Chain.str());
  text(t.FacilityType.str());
  text(t.LocationType.str());
  num(t.Age);
  num(t.RemodelYear);
  text(t.QxcId.str());
  num(f.Curve);
  num(f.DrawPct);
}

// Needs a slot in v for each sector field, as the facility row does, and joins the sector and its
// demographics by the same index.
void SectorDbfRow(const Session& s, int r, std::vector<DbfValue>& v) {
  const Model& m = s.model;
  const SectorRec& sec = m.Sectors[static_cast<size_t>(r)];
  const SectorDemo& d = m.SectorDemos[static_cast<size_t>(r)];
  size_t i = 0;
  auto num = [&](double x) { v[i++].number = x; };
  num(Scaled(sec.MapKey, 100));
  num(sec.CensusTract);
  num(d.CensusPop);
  num(sec.CurrentPop);
  num(sec.SecondPop);
  num(sec.ThirdPop);
  num(sec.Pce);
  num(sec.FloatPct);
  num(sec.FixedFloat);
  num(sec.Radius);
  // Held in hundredths, so 257 is written as 2.57; the percentages below passed through Scaled are
  // held in tenths.
  num(Scaled(d.HouseholdSize, 100));
  num(static_cast<float>(d.MedianIncome));
  num(Scaled(d.WhitePct, 10));
  num(Scaled(d.BlackPct, 10));
  num(Scaled(d.AsianPct, 10));
  num(Scaled(sec.OtherPct, 10));
  num(Scaled(d.HispanicPct, 10));
  num(Scaled(d.Under18Pct, 10));
  num(Scaled(d.Over65Pct, 10));
  num(Scaled(sec.CollegePct, 10));
  num(Scaled(sec.MilitaryPct, 10));
  num(sec.PopLimit);
  num(sec.Area);
  num(sec.NatProp);
  // Cut at the first NUL for the same reason as the facility texts.
  v[i++].text = CutAtNul(sec.Comment.str());
  // These coordinates go into Single fields, so unlike the facilities' they need no conversion
  // through Shown.
  num(sec.X);
  num(sec.Y);
  num(sec.County);
  num(sec.State);
  v[i++].text = CutAtNul(sec.LifestyleCode.str());
}

void MnuFExFaDbase(ImportContext& c) {
  ExportDbf(c, {true, " Export facilities to dBase - Error # ", "The facility data has been written to "});
}

// The false flag also brings in the refusal of a model without sectors.
void MnuFExSecDbase(ImportContext& c) {
  ExportDbf(c, {false, " Export sectors to dBase - Error # ", "The sector data has been written to "});
}

}  // namespace tavri
