/*
 * Moves a column count and ten names between the dialog's boxes, the model, the system file and
 * the sector grid. The three buttons run CheckXtraSecCols before they change anything, and the two
 * that write the system file do so before touching model or grid. ApplyXtraSecCols reads the new
 * count from the model's header, so the header must be set before that call.
 */
#include "mainwindow/extra_sector_columns.h"

#include <algorithm>

#include "base/file_values.h"
#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/model.h"
#include "model/system_file.h"
#include "session/session.h"

namespace tavri {

namespace {

// Measured on the Windows-1252 form, where a character is one byte, so the limit is the 12
// characters the message speaks of.
constexpr size_t kNameBytes = 12;

// The stored names count from 1 and the dialog's from 0, so stored name 1 lands in out[0] and name
// 10 in out[9].
std::array<std::string, 10> TrimmedNames(const Array1<FixedText<kExtraColumnNameWidth>, kExtraColumns>& names) {
  std::array<std::string, 10> out;
  for (size_t i = 1; i <= kExtraColumns; ++i) out[i - 1] = FieldText(names[i]);
  return out;
}

Array1<FixedText<kExtraColumnNameWidth>, kExtraColumns> NamesOf(const std::array<std::string, 10>& texts) {
  Array1<FixedText<kExtraColumnNameWidth>, kExtraColumns> out;
  for (size_t i = 1; i <= kExtraColumns; ++i) out[i].set(texts[i - 1]);
  return out;
}

// Writes the system records to the file in use; false after the message when that fails.
bool WriteSysFile(Session& s, Ui& ui, const ModelHeader& header, const SysSettings& settings) {
  // A RuntimeError becomes a message and false; an exception of another type passes on to the
  // caller.
  try {
    WriteSystemFile(Trim(s.sys.SysFilePath), header, settings);
    return true;
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Error in sub frmXtraSecCol", e), MsgButtons::OK, "Error");
    return false;
  }
}

// The system header with the new count and the current tag, and SysSettings with the new names.
bool SaveToSys(Session& s, Ui& ui, int16_t count, const std::array<std::string, 10>& names) {
  // The changes go into copies, so a failed write leaves the session's header and settings as they
  // were.
  ModelHeader h = s.sys.SysHeader;
  SysSettings st = s.sys.SysSettings;
  h.ExtraColumnCount = count;
  h.Tag.set(kSystemFileTag);
  st.DefaultExtraColumnNames = NamesOf(names);
  if (!WriteSysFile(s, ui, h, st)) return false;
  s.sys.SysHeader = h;
  s.sys.SysSettings = st;
  return true;
}

// The extra columns the sector grid shows for the model now.
int16_t ShownCount(const ModelHeader& h) { return std::clamp<int16_t>(h.ExtraColumnCount, 0, 10); }

}  // namespace

XtraSecColShown XtraSecColActivate(const Session& s, Ui& ui, const std::string& shownCount) {
  XtraSecColShown out;
  out.applyEnabled = s.run.ModelLoaded;
  const int16_t modelCount = s.model.Header.ExtraColumnCount;
  const int16_t sysCount = s.sys.SysHeader.ExtraColumnCount;
  // The question needs a loaded model with count 0 and a system count above 0. With 3 in the model
  // and 5 in the system file the boxes show 3 at once; with 0 and 5 the user is asked.
  if (!s.run.ModelLoaded || modelCount != 0 || sysCount <= 0) {
    out.boxes.names = TrimmedNames(s.model.ExtraSecColNames);
    out.boxes.count = std::to_string(s.run.ModelLoaded ? modelCount : sysCount);
    return out;
  }
  if (ui.MsgBox("There are no extra sector columns for the current model.  Would you like to use the the tavri.sys "
                "values?",
                MsgStyle(MsgButtons::YesNo)) == Answer::Yes) {
    out.boxes.count = std::to_string(sysCount);
    out.boxes.names = TrimmedNames(s.sys.SysSettings.DefaultExtraColumnNames);
  } else {
    // On No the count box's text goes back unparsed, and the names stay the empty strings they
    // were made as.
    out.boxes.count = shownCount;
  }
  return out;
}

namespace {

// The count box's refusal, or empty.
std::string CountRefusal(const std::string& count) {
  if (!IsNumber(count)) return "The number of extra sector columns must be a number between 0 and 10";
  // A text can be a number and still fail here, as 40000 does not fit 16 bits, so ok() is tested
  // before the value is read.
  const NumResult<int16_t> n = ParseWhole16(count);
  if (!n.ok() || n.value < 0 || n.value > 10) return "The number of extra sector columns must be between 1 and 10";
  return {};
}

// Name box i's refusal, or empty. The dialog refuses what it cannot store, so the name stays there
// to be corrected.
std::string NameRefusal(int i, const std::string& name) {
  if (const std::vector<std::string> lost = LettersNotInCp1252(name); !lost.empty()) {
    std::string letters;
    for (const std::string& l : lost) letters += (letters.empty() ? "\"" : ", \"") + l + "\"";
    return "The name for column " + std::to_string(i) + " holds letters the model cannot keep (Windows-1252 has no " +
           letters + ") - information is not saved";
  }
  // Reached only when each letter has a Windows-1252 code, so the encoded size is the character
  // count: 12 pass, 13 are refused.
  if (EncodeCp1252(name).size() > kNameBytes)
    return "The name for column " + std::to_string(i) + " has more than 12 characters - informatiion is not saved ";
  return {};
}

}  // namespace

// Shows no message and stops at the first refusal. It uses the same two tests as CheckXtraSecCols,
// in the same box order, so that both judge the boxes alike.
std::optional<XtraSecColRefusal> XtraSecColRefused(const XtraSecColBoxes& boxes) {
  if (std::string r = CountRefusal(boxes.count); !r.empty()) return XtraSecColRefusal{0, std::move(r)};
  for (int i = 1; i <= 10; ++i) {
    std::string r = NameRefusal(i, Trim(boxes.names[static_cast<size_t>(i - 1)]));
    if (!r.empty()) return XtraSecColRefusal{i, std::move(r)};
  }
  return std::nullopt;
}

std::optional<int16_t> CheckXtraSecCols(Ui& ui, const XtraSecColBoxes& boxes) {
  if (const std::string r = CountRefusal(boxes.count); !r.empty()) {
    ui.MsgBox(r);
    return std::nullopt;
  }
  // CountRefusal has already shown that the text parses and lies in 0 to 10, so the value is taken
  // without another test.
  const int16_t count = ParseWhole16(boxes.count).value;
  // Refusals and warnings in the order of the boxes: a warning for an earlier name comes first.
  for (int i = 1; i <= 10; ++i) {
    const std::string name = Trim(boxes.names[static_cast<size_t>(i - 1)]);
    if (const std::string r = NameRefusal(i, name); !r.empty()) {
      ui.MsgBox(r);
      return std::nullopt;
    }
    // With a count of 3, a text in name box 4 brings this warning and the loop goes on; a later
    // name may still be refused.
    if (i > count && !name.empty()) {
      ui.MsgBox("Warning - Column  " + std::to_string(i) +
                " name will not be used as the number of extra columns is set to " + boxes.count);
    }
  }
  return count;
}

void ApplyXtraSecCols(Session& s, MainGrids& grids, const std::array<std::string, 10>& names, int16_t shownBefore) {
  GridEventsOff quiet(s.run);
  Sheet& g = grids.spsector1;
  const Model& m = s.model;
  const int count = m.Header.ExtraColumnCount;
  const int rows = g.RowCount();
  // A negative count is taken as 0 and a large one is cut to the array's size, which bounds the
  // sector numbers looked up below.
  const size_t sectors = std::min<size_t>(std::max<int16_t>(m.Header.SectorCount, 0), m.ExtraSecCols.size());
  // Entry r is the number of the sector behind grid row r, with 0 for none, so values find their
  // row even when the rows do not stand in the model's order.
  const std::vector<size_t> sources =
      grid_cells::ReadRowSources(g, kSecIndexCol, static_cast<size_t>(std::max(rows, 0)), sectors);
  for (int i = 1; i <= static_cast<int>(kExtraColumns); ++i) {
    // The extra columns follow the lifestyle column directly: with that at 34, extra column 3 is
    // grid column 37.
    const int col = kSecLifestyleCol + i;
    if (col > g.ColCount()) continue;
    const bool shown = i <= count;
    g.SetColHidden(col, !shown);
    // A hidden column is left here, so its heading and cells stay in the grid untouched.
    if (!shown) continue;
    const std::string heading = Trim(names[static_cast<size_t>(i - 1)]);
    g.SetText(col, 0, heading);
    // As wide as the heading's characters, and as the heading needs in the grid's font, so that
    // no name is cut.
    g.SetColWidth(col, std::max(static_cast<double>(heading.size()), g.TextColWidth(col, 0)));
    // A column on show keeps what the grid holds, edits not yet stored included. One shown now
    // takes the values the model kept while it was hidden; a row no sector stands behind, 0.
    if (i <= shownBefore) continue;
    // Going from 2 columns to 4 fills extra columns 3 and 4 from the model and leaves 1 and 2
    // alone.
    for (int r = 1; r <= rows; ++r) {
      const size_t sec = sources[static_cast<size_t>(r)];
      g.SetNumber(col, r, sec >= 1 ? m.ExtraSecCols[sec].Values[static_cast<size_t>(i)] : 0.0);
    }
  }
}

bool XtraSecColApplyCurrent(Session& s, MainGrids& grids, Ui& ui, const XtraSecColBoxes& boxes) {
  const std::optional<int16_t> count = CheckXtraSecCols(ui, boxes);
  if (!count) return false;
  // Must be read before the header takes the new count; read later it would equal that count, and
  // newly shown columns would not be filled.
  const int16_t before = ShownCount(s.model.Header);
  s.model.ExtraSecColNames = NamesOf(boxes.names);
  s.model.Header.ExtraColumnCount = *count;
  ApplyXtraSecCols(s, grids, boxes.names, before);
  return true;
}

bool XtraSecColApplyBoth(Session& s, MainGrids& grids, Ui& ui, const XtraSecColBoxes& boxes) {
  const std::optional<int16_t> count = CheckXtraSecCols(ui, boxes);
  if (!count) return false;
  if (!SaveToSys(s, ui, *count, boxes.names)) return false;
  const int16_t before = ShownCount(s.model.Header);
  s.model.ExtraSecColNames = NamesOf(boxes.names);
  s.model.Header.ExtraColumnCount = *count;
  ApplyXtraSecCols(s, grids, boxes.names, before);
  return true;
}

bool XtraSecColSaveSysOnly(Session& s, MainGrids& grids, Ui& ui, const XtraSecColBoxes& boxes) {
  const std::optional<int16_t> count = CheckXtraSecCols(ui, boxes);
  if (!count) return false;
  if (!SaveToSys(s, ui, *count, boxes.names)) return false;
  // Headings and hidden columns follow the system's choice only while no model is loaded; a loaded
  // model keeps its own columns in the grid.
  if (!s.run.ModelLoaded) {
    GridEventsOff quiet(s.run);
    Sheet& g = grids.spsector1;
    for (int i = 1; i <= static_cast<int>(kExtraColumns); ++i) {
      const int col = kSecLifestyleCol + i;
      if (col > g.ColCount()) continue;
      if (i <= *count) g.SetText(col, 0, Trim(boxes.names[static_cast<size_t>(i - 1)]));
      g.SetColHidden(col, i > *count);
    }
  }
  return true;
}

}  // namespace tavri
