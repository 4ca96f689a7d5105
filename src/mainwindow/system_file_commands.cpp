/*
 * Saves the Header Info and Project Info fields as a system file, and loads another system file in
 * place of the one in use. Saving turns the window's fields into a separate copy of the records,
 * writes that copy, and only then puts it into the session, so an error on the way leaves memory
 * as it was. Loading passes the records through ApplySysSettings before anything is shown. What is
 * shown next depends on whether a model is open: a few settings if so, otherwise all header fields
 * and the sector grid's extra columns.
 */
#include "mainwindow/system_file_commands.h"

#include <algorithm>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_cells.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/header_fields.h"
#include "mainwindow/setting_lists.h"
#include "mainwindow/sys_settings.h"
#include "model/model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr const char* kSaveLabel = " **Error in sub mnuFSysSave";

// The number in a field, or the error that names the field.
template <class T>
T Converted(const FieldValues& f, std::string_view control, NumResult<T> (*parse)(std::string_view)) {
  // The control's name and the text as typed go into the error, so the user can find the one bad
  // box among many. The parser passed in sets the accepted range: for the 16-bit one, "40000" is
  // too large.
  const std::string text = f.Text(control);
  const NumResult<T> r = parse(text);
  if (!r.ok()) {
    const int n = ErrorNumberFor(r.error);
    throw RuntimeError(n, ErrorDescription(n) + " in " + std::string(control) + ": \"" + text + "\"");
  }
  return r.value;
}
float F(const FieldValues& f, std::string_view control) { return Converted<float>(f, control, &ParseFloat32); }
int16_t W(const FieldValues& f, std::string_view control) { return Converted<int16_t>(f, control, &ParseWhole16); }

// A list's choice goes into its field only when an entry is chosen.
void Choice(const FieldValues& f, std::string_view control, int16_t& field, int offset = 0) {
  // A negative index means nothing is selected, and the field then keeps the value it came in
  // with.
  const int index = f.Index(control);
  if (index >= 0) field = static_cast<int16_t>(index + offset);
}

// A folder set in the session's environment takes precedence over the program's own.
// ProposedSysFileName compares this text as it stands, so the closing slash is part of the result.
std::string ProgramFolderOf(const Session& s) {
  return WithSlash(s.env.programFolder.empty() ? ProgramFolder() : s.env.programFolder);
}

}  // namespace

// Starts from copies of the session's records, so fields without a control are carried over
// unchanged. The session is const and a bad number throws, which drops the half-filled copy.
SysRecords SysRecordsFromFields(const Session& s, const FieldValues& f) {
  SysRecords out{s.sys.SysHeader, s.sys.SysSettings};
  ModelHeader& h = out.header;
  SysSettings& st = out.settings;

  h.Tag.set(kSystemFileTag);
  Choice(f, "cmbPop2", h.SecondPopYears);
  Choice(f, "cmbPop3", h.ThirdPopYears);
  Choice(f, "cmbFacilRat", h.RatingsKind);
  // The list has a blank entry first; the file counts the month from 0 = January. The blank
  // entry (no month) keeps the month stored.
  if (f.Index("CmbFldMo") >= 1) h.FieldMonth = static_cast<int16_t>(f.Index("CmbFldMo") - 1);
  h.FieldYear = W(f, "txtFldYr");
  // ApplySysSettings resets the lifestyle scheme and extra columns of anything below format 9, so
  // this stamp is what lets them survive being read again.
  h.FormatVersion = 9;
  h.Release = 3;
  Choice(f, "cmbSizK", h.SizeBasis);
  h.RegionHouseholdSize = F(f, "txtRgnHHS");
  h.RegionHouseholdIncome = F(f, "txtRgnHHI");
  h.RegionPce = F(f, "txtRgnPCE");
  h.MapScale = F(f, "txtScale");
  st.DefaultFilePath.set(f.Text("txtDefaultPath_0"));
  st.MarketShareCutoff = F(f, "txtMScut");
  st.LowDraw = F(f, "txtLowDraw");
  Choice(f, "cmbInclAddr", st.IncludeAddresses);
  // With a model open, its extra column names become the defaults; otherwise the defaults already
  // stored are kept.
  if (s.run.ModelLoaded) st.DefaultExtraColumnNames = s.model.ExtraSecColNames;
  Choice(f, "cmbLatL", h.Coordinates);
  h.MapScale = s.model.Header.MapScale;

  const int dist = f.Index("cmbDist");
  // The factor is recomputed only when the unit really changes. Coordinates has to be filled in
  // before this point, because the switch to kilometres sets the scale to 1.6 only for latitude
  // and longitude.
  if (dist >= 0 && dist != h.DistanceUnit) {
    h.DistanceUnit = static_cast<int16_t>(dist);
    h.DistanceFactor = h.DistanceUnit == kDistanceMiles ? 1.0f : 0.625f;
    if (h.DistanceUnit == kDistanceKilometres && h.Coordinates == kCoordinatesLatLong) h.MapScale = 1.6f;
  }
  const int area = f.Index("cmbSizM");
  // Unit and factor change together; an unchanged or empty choice leaves the stored pair alone.
  if (area >= 0 && area != h.AreaUnit) {
    h.AreaUnit = static_cast<int16_t>(area);
    h.AreaFactor = h.AreaUnit == 1 ? 1.0f : 10.76391f;
  }

  h.MaxFacilities = W(f, "txtMaxFac");
  h.MaxSectors = W(f, "txtMaxSec");
  h.MaxBarriers = W(f, "txtMaxBar");
  h.MaxSurveys = W(f, "txtMaxCor");
  h.MaxCurveOverrides = W(f, "txtMaxCOV");
  h.MaxImageOverrides = W(f, "txtMaxIOV");
  h.MaxRadiusOverrides = W(f, "txtMaxROV");
  h.HighImage = F(f, "txtHiImg");
  h.LowImage = F(f, "txtLowImg");
  h.DefaultRadius = F(f, "txtRadius");
  h.FitTolerance = F(f, "txtTolerance");
  h.MaxPullDistance = W(f, "txtMaxDist");
  h.ProjectNumber.set(f.Text("txtProjBillNo"));
  h.Location.set(f.Text("txtLocation"));
  h.Analyst.set(f.Text("txtAnalyst"));
  h.Client.set(f.Text("txtClient"));
  h.CensusYear = W(f, "txtCensus");
  h.MapFolder.set(f.Text("txtDefaultPath_1"));
  for (int i = 1; i <= 5; ++i) h.IpaWeights[static_cast<size_t>(i)] = W(f, "txtIPAwt_" + std::to_string(i));

  Choice(f, "cmbLifestyles", h.LifestyleScheme);
  // Choice keeps the old value when nothing is selected, so a bad scheme already in the session
  // could still get this far. The limits here match those in ShowHeaderInfo.
  if (h.LifestyleScheme < 0 || h.LifestyleScheme >= SettingListSize("cmbLifestyles")) h.LifestyleScheme = 0;
  if (h.ExtraColumnCount < 0 || h.ExtraColumnCount > 10) h.ExtraColumnCount = 0;
  return out;
}

// The name is kept exactly as the file in use spells it: "tavri.sys" in the program folder is
// proposed as "tavri.sys". A blank path or a file in another folder gives the default name.
std::string ProposedSysFileName(const Session& s) {
  const std::string inUse = Trim(s.sys.SysFilePath);
  if (!inUse.empty() && FolderOf(inUse) == ProgramFolderOf(s) && !FileNameOf(inUse).empty()) return FileNameOf(inUse);
  return "Tavri.Sys";
}

void SaveHeaderInfo(ModelCommandContext& c, const FieldValues& fields) {
  Session& s = c.s;
  // An edit that cannot be committed ends the command before any question is asked.
  if (!CommitLastEdit(c)) return;
  if (c.ui.MsgBox("Are you sure you want to save the system file?", MsgStyle(MsgButtons::YesNo),
                  "Save System File?" + s.sys.SysFilePath) != Answer::Yes)
    return;

  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = "sys file (*.sys)|*.sys";
  rq.filterIndex = 1;
  rq.initialFolder = ProgramFolderOf(s);
  rq.fileName = ProposedSysFileName(s);
  const std::optional<std::string> chosen = AskSaveName(c.ui, rq);
  if (!chosen || chosen->empty()) return;
  const std::string& path = *chosen;

  // Three outcomes: 0 means the file exists and needs consent, not found means the name is free,
  // and any other error ends the command with nothing written.
  int16_t err = 0;
  CheckForFile(path, err, c.ui);
  if (err == 0) {
    if (c.ui.MsgBox("File already exists.  Replace?", MsgStyle(MsgButtons::YesNo), "Caution") != Answer::Yes) return;
  } else if (err != kErrFileNotFound) {
    return;
  }

  try {
    // The order protects the session: reading the fields or writing the file may throw, and the
    // two assignments are then never reached. SysFilePath is not touched here, so saving under a
    // new name does not switch to that file.
    const SysRecords records = SysRecordsFromFields(s, fields);
    WriteSystemFile(path, records.header, records.settings);
    s.sys.SysHeader = records.header;
    s.sys.SysSettings = records.settings;
  } catch (const RuntimeError& e) {
    c.ui.MsgBox(ErrorMessage(kSaveLabel, e), MsgButtons::OK, "Error");
    c.ui.SetStatus("");
  }
}

void ShowSysExtraColumns(Session& s, MainGrids& grids) {
  Sheet& g = grids.spsector1;
  // Clamped here as well, so a count outside 0 to 10 cannot upset the hiding below.
  const int shown = std::clamp<int>(s.sys.SysHeader.ExtraColumnCount, 0, 10);
  for (int i = 1; i <= static_cast<int>(kExtraColumns); ++i) {
    const int col = kSecFirstExtraCol + i - 1;
    // The grid may have fewer columns than there are names; the surplus names are passed over.
    if (col > g.ColCount()) continue;
    g.SetText(col, 0, grid_cells::CellTextOf(s.model.ExtraSecColNames[static_cast<size_t>(i)]));
    if (const std::optional<CellFormat> f = ColumnCellFormat(s, RecordGrid::Sector, col))
      g.SetFormat(Block::Cols(col, col), *f);
    // Every extra column is set either way, so columns left visible by an earlier file disappear:
    // a count of 3 shows the first three and hides the rest, and 0 hides them all.
    g.SetColHidden(col, i > shown);
  }
}

void ReadAltSysFile(ModelCommandContext& c) {
  Session& s = c.s;
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = "System Files (*.sys)|*.sys| All files (*.*)|*.*";
  rq.filterIndex = 1;
  rq.initialFolder = s.sys.SysFolder;
  const std::optional<std::string> chosen = c.ui.FileDialog(rq);
  // A blank name counts as Cancel, so LoadSystemFile is not called with it.
  if (!chosen || Trim(*chosen).empty()) return;

  const SysFileRead read = LoadSystemFile(s.sys, *chosen);
  if (!read.ok()) {
    c.ui.MsgBox(SysFileErrorText(*chosen, read));
    return;
  }
  // Runs whether or not a model is open, since the repairs and the vocabulary apply in both cases.
  ApplyToWindow(ApplySysSettings(s, c.grids), c.grids, c.port);

  // The header boxes belong to the open model, so only boxes fed from SysSettings are refreshed.
  // Going on to ShowHeaderInfo would put the system header on show and replace the model's extra
  // column names.
  if (s.run.ModelLoaded) {
    const SysSettings& st = s.sys.SysSettings;
    c.port.SetText(kMainWindow, "txtLowDraw", GeneralNumber(st.LowDraw));
    c.port.SetText(kMainWindow, "txtMScut", GeneralNumber(st.MarketShareCutoff));
    c.port.SetListIndex("cmbInclAddr", st.IncludeAddresses == 0 ? 0 : 1);
    c.port.SetText(kMainWindow, "txtDefaultPath_0", FieldShownText(st.DefaultFilePath.str()));
    return;
  }
  // ShowHeaderInfo comes first because it loads the column names and repairs the count that
  // ShowSysExtraColumns then uses.
  ApplyToWindow(ShowHeaderInfo(s), c.port);
  ShowSysExtraColumns(s, c.grids);
}

}  // namespace tavri
