// The setting fields of the Header Info and Project Info tabs: each commit reads what was
// entered, refuses or corrects it, writes the setting and carries out what the change implies
// (staleness flags, market date, population headings, units, grid headings, lifestyle scheme).
//
// A commit changes the session, shows its messages through Ui, writes other controls and the
// grids through the port and MainGrids, and returns what happens to the field itself; the window
// (or CheckLast) puts that on the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/entry_rule.h"

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;

struct FieldContext {
  Session& s;
  MainGrids& grids;
  MainWindowPort& port;
  Ui& ui;
};

struct FieldOutcome {
  std::optional<std::string> text;  // the field shows this now
  std::optional<int> choice;        // the list shows this entry now
  std::string focus;                // the control that takes the focus (empty: where the user sent it)
  std::optional<int> tab;           // tabdata shows this tab
  friend bool operator==(const FieldOutcome&, const FieldOutcome&) = default;
};

// A box that takes a whole number shows the number it took at once: a fraction typed there is seen
// rounded, as the setting holds it.
void ShowWholeTaken(FieldOutcome& out, int taken, const std::string& text);

// What the window's fields hold, for the commits that read a neighbour and for CheckLast.
class FieldValues {
 public:
  virtual ~FieldValues() = default;
  virtual std::string Text(std::string_view control) const = 0;
  virtual int Index(std::string_view control) const = 0;  // -1: no choice
};

// Text boxes, by objectName ("txtIPAwt_3", "txtDefaultPath_0").
FieldOutcome CommitRegionPce(FieldContext& c, const std::string& text);
FieldOutcome CommitRegionHhSize(FieldContext& c, const std::string& text);
FieldOutcome CommitRegionHhIncome(FieldContext& c, const std::string& text);
FieldOutcome CommitInflation(FieldContext& c, const std::string& text);
FieldOutcome CommitLowImage(FieldContext& c, const std::string& text);
FieldOutcome CommitHighImage(FieldContext& c, const std::string& text);
FieldOutcome CommitTolerance(FieldContext& c, const std::string& text);
FieldOutcome CommitRadius(FieldContext& c, const std::string& text);
// The rule each text box of Header Info and Project Info is read by before its commit runs
// (ui/entry_boxes.h). A number box whose refusal is its own words with the value in force shown
// again, and a project text with its field's width, have theirs here; a box whose commit puts a
// value of its own in place of what it refuses, or says words that name the typed text or the
// model's records, is judged by its commit (kJudgedByCommand). Null for any other control.
const EntryRule* HeaderBoxRule(std::string_view control);
// Every text box of the two tabs that HeaderBoxRule has a rule for.
std::vector<std::string_view> HeaderTextBoxes();
// The rule of a project text box: any text up to its field's width (txtProjBillNo 22, the others
// 32), a longer one kept in the box to be shortened.
const EntryRule& ProjectTextRule(std::string_view control);
FieldOutcome CommitProjectText(FieldContext& c, std::string_view control, const std::string& text);
FieldOutcome CommitCensus(FieldContext& c, const std::string& text);
FieldOutcome CommitLowDraw(FieldContext& c, const std::string& text);
FieldOutcome CommitMarketShareCutoff(FieldContext& c, const std::string& text);
FieldOutcome CommitLowVolume(FieldContext& c, const std::string& text);
FieldOutcome CommitPriceAdjust(FieldContext& c, const std::string& text);
FieldOutcome CommitIpaWeight(FieldContext& c, int index, const std::string& text);
FieldOutcome CommitFieldYear(FieldContext& c, const std::string& text);
FieldOutcome CommitScale(FieldContext& c, const std::string& text);
FieldOutcome CommitMarketYear(FieldContext& c, const std::string& text);
// The refusal of a default folder (too long, or letters its field cannot hold), empty when it
// can be stored; and the folder as stored, without the blanks around it.
std::string DefaultPathRefusal(const std::string& text);
std::string StoredDefaultPath(const std::string& text);
FieldOutcome CommitDefaultPath(FieldContext& c, int index, const std::string& text);
FieldOutcome CommitMaxDistance(FieldContext& c, const std::string& text);

// Lists: the position chosen, -1 for none.
FieldOutcome CommitTimePeriod(FieldContext& c, int position);
FieldOutcome CommitIncludeAddresses(FieldContext& c, int position);
// The market step runs with the market month and year the window shows.
FieldOutcome CommitFieldMonth(FieldContext& c, int position, int marketMonth, const std::string& marketYear);
FieldOutcome CommitDistanceUnit(FieldContext& c, int position);
FieldOutcome CommitCoordSystem(FieldContext& c, int position);
FieldOutcome CommitSizeUnit(FieldContext& c, int position);
FieldOutcome CommitSizeBasis(FieldContext& c, int position);
FieldOutcome CommitMarketMonth(FieldContext& c, int position, const std::string& marketYear);
// Both population lists take part; `third` says which one committed.
FieldOutcome CommitPopulationDate(FieldContext& c, bool third, int pop2, int pop3);
// The words the population lists refuse a pair of years with (the second not before the third,
// then each out of its list's range), or nothing when the pair is one they take.
std::string_view PopulationDatesRefusal(int pop2, int pop3);
FieldOutcome CommitLifestyleScheme(FieldContext& c, int position);
FieldOutcome CommitRatingsKind(FieldContext& c, int position);

// Buttons.
void CheckWeights(FieldContext& c);
// "Set File Path" for txtDefaultPath(index); what the path box shows afterwards.
FieldOutcome SetFilePath(FieldContext& c, int index);

// The commit of a Header Info, Project Info or capacity field by its objectName, reading its
// entry (and any neighbour it needs) from values; nothing for a control that is none of them.
std::optional<FieldOutcome> CommitHeaderField(FieldContext& c, std::string_view control, const FieldValues& values);

// Puts the field's new text or choice on the window.
void ApplyFieldOutcome(std::string_view control, const FieldOutcome& outcome, MainWindowPort& port);

// The open model's header on the Header Info and Project Info tabs, the labels and facility grid
// headings that follow it, and the system header's ratings scale. The first step of reloading
// the grids after a model is read.
void SetHeadTxt(Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui);

// The market date in force in its two boxes on Project Info: no year and no month when there is
// none, so the boxes never offer an earlier model's date to the next commit.
void ShowMarketDate(const Session& s, MainWindowPort& port);

}  // namespace tavri
