/*
 * Edits segment weights in a grid that is separate from the model until Apply.
 * ActivateLifestyleEditor fills the grid from one facility; typing, the group commands, paste and
 * Read Weights then change only its cells, and ApplyLifestyleEditor copies them to the chosen
 * facilities. Group commands and paste check the complete result before writing, so a refusal
 * leaves the cells as they were. Facilities, segments and grid cells are counted from 1, with row
 * and column 0 holding the headings. An open edit has to be ended with CommitLifestyleEdit before
 * the grid is read.
 */
#include "reports/lifestyle/lifestyle_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "base/clipboard_fields.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/sheet.h"
#include "base/sheet_paste.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_clipboard.h"
#include "grids/grid_write_back.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/weights_file.h"
#include "session/session.h"

namespace tavri {

namespace {

struct GroupKind {
  const char* prompt;
  const char* noGrid;
  const char* notNumber;
  const char* noSelection;
};

constexpr GroupKind kSet{"The number you enter below will  \rreplace the number in each cell chosen.",
                         "click on a grid before requesting group add", " Only a number can be entered in each cell.",
                         "You must first select target area for group add"};
constexpr GroupKind kAdd{"The number you enter below will  \rbe added to each cell chosen.",
                         "click on a grid before requesting group add", " The addend must be a number",
                         "You must first select target area for group add"};
constexpr GroupKind kMultiply{"Each cell chosen will be multiplied \rby the number you enter below.",
                              "Click on a grid before requesting group multiply.", " The multiplier must be a number",
                              "You must first select target area for group multiply"};

// Multiply leaves the switch and is answered by the last line, so the function returns a kind on
// every path.
const GroupKind& KindOf(LifestyleGroupOp op) {
  switch (op) {
    case LifestyleGroupOp::Set: return kSet;
    case LifestyleGroupOp::Add: return kAdd;
    case LifestyleGroupOp::Multiply: break;
  }
  return kMultiply;
}

// The upper figure follows kHighestWeight, but the 1 is plain text and has to be changed by hand
// along with kLowestWeight.
std::string RangeTail() { return ".  The range is 1 to " + std::to_string(kHighestWeight) + "."; }

// The weights of the editor's grid: the scheme's dims, never beyond the weight array.
struct Dims {
  int first = 0;
  int second = 0;
};

// Negative dimensions count as 0, which makes the loops over the cells run zero times. Callers
// that index the weight array bound these figures against it themselves, with InWeights or
// std::min.
Dims GridDims(const LifestyleState& ls) {
  return {std::max<int>(ls.LifestyleDims.first, 0), std::max<int>(ls.LifestyleDims.second, 0)};
}

// The tests against 1 come first, so a negative index is turned away before the cast to size_t
// could make it a huge number.
bool InWeights(const LifestyleWeightArray& w, int i, int j, int f) {
  return i >= 1 && j >= 1 && f >= 1 && static_cast<size_t>(i) <= w.firstCount() &&
         static_cast<size_t>(j) <= w.secondCount() && static_cast<size_t>(f) <= w.facilities();
}

// Returns 0 for an empty selection or a number outside the model; facilities count from 1, so 0
// cannot be mistaken for one.
int FirstChosenFacility(const Session& s) {
  const Selection& sel = s.selection;
  if (sel.Count < 1 || sel.FacilityList.size() < 1) return 0;
  const int f = sel.FacilityList[1];
  return f >= 1 && f <= s.model.Header.FacilityCount ? f : 0;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Clamping comes before the cast, as
// converting a double that int16_t cannot hold is undefined; 40000 becomes 32767.
int16_t WholeWeight(double value) {
  const double r = RoundHalfEven(value);
  return static_cast<int16_t>(std::clamp(r, static_cast<double>(std::numeric_limits<int16_t>::min()),
                                         static_cast<double>(std::numeric_limits<int16_t>::max())));
}

// Both ends are included.
struct Span {
  int first;
  int last;
};

}  // namespace

void ActivateLifestyleEditor(Session& s, Sheet& spLife) {
  const LifestyleState& ls = s.model.Lifestyle;
  const Dims d = GridDims(ls);
  spLife.ClearSelection();
  spLife.SetColCount(d.first);
  spLife.SetRowCount(d.second);
  // Old values go first, because cells without a weight to show are skipped below and would
  // otherwise keep the previous showing's numbers.
  spLife.ClearValues(Block::All());
  if (d.first > 0 && d.second > 0) {
    spLife.SetFormat(Block::Range(1, 1, d.first, d.second), WeightCellFormat());
  }
  const bool twoDigit = TwoDigitScheme(ls.LifestyleScheme);
  for (int i = 1; i <= d.first; ++i) {
    const int tens = 10 * (i - 1);
    // Two-digit schemes head the columns "00", "10", "20" and so on; the others use letters, where
    // 64 + 1 is 'A'.
    spLife.SetText(
        i, 0, twoDigit ? (tens < 10 ? "0" : "") + std::to_string(tens) : std::string(1, static_cast<char>(64 + i)));
  }
  // Rows count from 0 in a two-digit scheme, so column 2, row 4 has the headings "10" and "3" and
  // stands for segment 13.
  for (int j = 1; j <= d.second; ++j) spLife.SetText(0, j, std::to_string(twoDigit ? j - 1 : j));

  const int f = FirstChosenFacility(s);
  const LifestyleWeightArray& w = s.model.LifestyleWeights;
  for (int i = 1; i <= d.first; ++i) {
    for (int j = 1; j <= d.second; ++j) {
      if (f > 0 && InWeights(w, i, j, f)) {
        spLife.SetNumber(i, j, w(static_cast<size_t>(i), static_cast<size_t>(j), static_cast<size_t>(f)));
      }
    }
  }
  if (d.first > 0 && d.second > 0) spLife.SetActiveCell(1, 1);
  spLife.GiveFocus();
  s.calc.PullCalculated = false;
}

namespace {

// The weight's words for cell (c, r): "Lifestyle weight B2 is out of range (1 to 300)". The
// segment's code is the first character of its column heading, then its row heading.
std::string WeightWords(const Sheet& spLife, int c, int r, std::string_view entry) {
  const std::string column = spLife.DisplayText(c, 0);
  // Only the first character of the column heading counts: "10" and "3" give "13", and "B" and "2"
  // give "B2".
  const std::string segment = column.substr(0, std::min<size_t>(column.size(), 1)) + spLife.DisplayText(0, r);
  return RefusalText("Lifestyle weight " + segment, WeightCellFormat(), entry);
}

// Whether the weight's rule takes the entry; an empty one empties the cell, as typing does.
bool WeightTakes(std::string_view entry) {
  if (Trim(entry).empty()) return true;
  const std::optional<double> n = CellNumberOf(entry);
  return n && WeightCellFormat().Admits(*n);
}

}  // namespace

std::string LifestyleEntryRefusal(const Sheet& spLife, int c, int r, std::string_view entry) {
  return TypedRefusal(entry, WeightWords(spLife, c, r, entry));
}

// The message is built first, while the refused text is still there to quote. The edit is then
// closed before the message box opens, and the grid takes the focus back afterwards.
void LifestyleGridEvents::EntryRefused(int c, int r, std::string_view text) {
  const std::string message = LifestyleEntryRefusal(spLife_, c, r, text);
  if (spLife_.IsEditing()) spLife_.CancelEdit();
  ui_.MsgBox(message);
  spLife_.GiveFocus();
}

bool CommitLifestyleEdit(Sheet& spLife) {
  if (!spLife.IsEditing()) return true;
  // A move to the active cell itself ends the edit as a person's Enter does, refusal included.
  return spLife.UserMoveTo(spLife.ActiveCol(), spLife.ActiveRow());
}

// The 0 of an empty cell is settled by the callers: Apply turns it into 100, while
// LifestyleWeightsText writes it out as 0.
int16_t LifestyleCellWeight(const Sheet& spLife, int c, int r) {
  const std::optional<double> v = spLife.Number(c, r);
  return v ? WholeWeight(*v) : 0;
}

void ApplyLifestyleEditor(Session& s, const Sheet& spLife, Sheet& spfacil1) {
  Model& m = s.model;
  const LifestyleState& ls = m.Lifestyle;
  const Dims d = GridDims(ls);
  LifestyleWeightArray& w = m.LifestyleWeights;
  // The loops below index the array without further checks, so each bound is the smaller of the
  // model's figure and the array's extent.
  const int facilities = std::min<int>(m.Header.FacilityCount, static_cast<int>(w.facilities()));
  const int first = std::min<int>(d.first, static_cast<int>(w.firstCount()));
  const int second = std::min<int>(d.second, static_cast<int>(w.secondCount()));

  // The cells are read once and reused for each chosen facility. They lie with j running fastest:
  // with second = 5, cell (2, 3) is at (2 - 1) * 5 + 3 - 1 = 7.
  std::vector<int16_t> grid(static_cast<size_t>(first) * static_cast<size_t>(second));
  for (int i = 1; i <= first; ++i) {
    for (int j = 1; j <= second; ++j)
      grid[static_cast<size_t>((i - 1) * second + j - 1)] = LifestyleCellWeight(spLife, i, j);
  }
  const Selection& sel = s.selection;
  const int chosen = std::min<int>(sel.Count, static_cast<int>(sel.FacilityList.size()));
  for (int k = 1; k <= chosen; ++k) {
    const int f = sel.FacilityList[static_cast<size_t>(k)];
    // Numbers in the list that fit no facility are passed over and the rest are still written.
    if (f < 1 || f > facilities) continue;
    for (int i = 1; i <= first; ++i) {
      for (int j = 1; j <= second; ++j) w(i, j, f) = grid[static_cast<size_t>((i - 1) * second + j - 1)];
    }
  }
  // Covers the array's full extent, not just the chosen facilities or the scheme's segments. It
  // has to follow the copy above, so that an emptied cell ends as 100, and precede the column
  // refresh, so that the facility grid shows the 100.
  for (int f = 1; f <= facilities; ++f) {
    int16_t* weights = w.facility(static_cast<size_t>(f));
    for (size_t n = 0; n < w.firstCount() * w.secondCount(); ++n) {
      if (weights[n] == 0) weights[n] = 100;
    }
  }
  for (int i = 1; i <= first; ++i) {
    for (int j = 1; j <= second; ++j) {
      // A facility row beyond the weight array has no stored weight and shows the neutral 100.
      WriteFacilityColumn(s, spfacil1, FacilityWeightColumn(ls, i, j),
                          [&](int f) { return f <= facilities ? static_cast<double>(w(i, j, f)) : 100.0; });
    }
  }
  s.calc.PullCalculated = false;
}

// The checks run in the order the user meets them: grid, number, selection. A missing selection is
// therefore reported only after a number has been typed, and a cancelled or empty prompt ends the
// command without a message.
void LifestyleGroupCommand(Sheet* active, Sheet& spLife, Ui& ui, LifestyleGroupOp op) {
  const GroupKind& kind = KindOf(op);
  if (!active) {
    ui.MsgBox(kind.noGrid);
    return;
  }
  if (active != &spLife) {
    ui.MsgBox(kNotLifestyleGrid);
    return;
  }
  const std::optional<std::string> answer = ui.InputBox(kind.prompt);
  if (!answer || answer->empty()) return;
  // Text that fails IsNumber is turned into the same kind of failure as a failed parse, so one
  // test and one message serve both.
  const NumResult<float> typed = IsNumber(*answer) ? ParseFloat32(*answer) : NumResult<float>{0, NumError::NotNumber};
  if (!typed.ok()) {
    ui.MsgBox(kind.notNumber);
    return;
  }
  const float v = typed.value;
  Sheet& g = spLife;
  const std::vector<Block> blocks = g.Selections();
  if (blocks.empty()) {
    ui.MsgBox(kind.noSelection);
    return;
  }
  // Every result is worked out and checked before any is written; a cell in two blocks is worked
  // on twice, from its new value.
  std::vector<std::tuple<int, int, double>> planned;
  // Gives the newest planned value of a cell, or the grid's own if none is planned. Searching from
  // the back matters for overlapping blocks: adding 5 to a 10 that lies in two blocks plans 15,
  // then 20.
  auto now = [&](int c, int r) -> std::optional<double> {
    for (auto it = planned.rbegin(); it != planned.rend(); ++it) {
      if (std::get<0>(*it) == c && std::get<1>(*it) == r) return std::get<2>(*it);
    }
    return g.Number(c, r);
  };
  const CellFormat weight = WeightCellFormat();
  for (const Block& b : blocks) {
    // A -1 stands for the full extent in that direction. Otherwise min and max put the corners in
    // order, whichever way the block was drawn.
    const Span rows = b.r1 == -1 ? Span{1, g.RowCount()} : Span{std::min(b.r1, b.r2), std::max(b.r1, b.r2)};
    const Span cols = b.c1 == -1 ? Span{1, g.ColCount()} : Span{std::min(b.c1, b.c2), std::max(b.c1, b.c2)};
    // Clipping to 1 and the grid's size keeps heading cells and cells past the edge out of the
    // command.
    for (int r = std::max(rows.first, 1); r <= std::min(rows.last, g.RowCount()); ++r) {
      for (int c = std::max(cols.first, 1); c <= std::min(cols.last, g.ColCount()); ++c) {
        float result = v;
        if (op != LifestyleGroupOp::Set) {
          // An empty cell counts as 0.
          const float value = static_cast<float>(now(c, r).value_or(0));
          // An empty cell multiplied gives 0, which is below the range, so a single one in the
          // selection stops Group Multiply.
          result = op == LifestyleGroupOp::Add ? value + v : value * v;
        }
        if (!weight.Admits(result)) {
          // Separates the two reasons for refusal: 75 times 1.5 is 112.5, within the range but not
          // whole, and gets the weight's own words; 200 times 2 is 400 and gets the range message.
          const bool inRange = result >= kLowestWeight && result <= kHighestWeight;
          const std::string number = GeneralNumber(op == LifestyleGroupOp::Set ? v : result);
          const std::string said =
              op == LifestyleGroupOp::Set ? "The new number " + number : "The resulting number is " + number;
          ui.MsgBox(inRange                       ? said + ": " + WeightWords(g, c, r, number)
                    : op == LifestyleGroupOp::Set ? said + " is out of range" + RangeTail()
                                                  : said + RangeTail());
          g.GiveFocus();
          return;
        }
        planned.emplace_back(c, r, static_cast<double>(result));
      }
    }
  }
  // A cell planned twice is written twice, in order, so its last result stands.
  for (const auto& [c, r, value] : planned) g.SetNumber(c, r, value);
}

std::optional<std::string> LifestyleCopy(const Sheet* active, Ui& ui) {
  if (!active) {
    ui.MsgBox(kSelectCellsToCopy);
    return std::nullopt;
  }
  return EGCopy(*active);
}

void LifestylePaste(Sheet* active, std::string_view clipboard, Ui& ui) {
  if (!active || !CommitLifestyleEdit(*active)) return;
  Sheet& g = *active;
  // The fields are views and own no characters, so the clipboard text must outlive the whole
  // paste; firstEntry is such a view too.
  const std::vector<std::vector<std::string_view>> lines = ClipboardFields(clipboard);
  const int c0 = g.ActiveCol();
  const int r0 = g.ActiveRow();
  if (lines.empty() || c0 < 1 || r0 < 1) return;
  // A block reaching past the grid is refused in the words of every grid's paste.
  if (const std::string refusal = BlockReachRefusal(g, lines); !refusal.empty()) {
    ui.MsgBox(refusal);
    g.GiveFocus();
    return;
  }
  int cells = 0;
  int refused = 0;
  int firstCol = 0;
  int firstRow = 0;
  std::string_view firstEntry;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = 0; j < lines[i].size(); ++j) {
      ++cells;
      // The counter rises only for a refused entry, as || stops at an accepted one. The first
      // refusal goes on to record its place; later ones are just counted.
      if (WeightTakes(lines[i][j]) || ++refused > 1) continue;
      firstCol = c0 + static_cast<int>(j);
      firstRow = r0 + static_cast<int>(i);
      firstEntry = lines[i][j];
    }
  }
  if (refused > 0) {
    ui.MsgBox(RefusedCellsText(refused, cells, firstEntry, firstCol, firstRow,
                               WeightWords(g, firstCol, firstRow, firstEntry)));
    g.GiveFocus();
    return;
  }
  // The first pass has let through only admitted numbers and blanks, so an entry without a number
  // here is a blank and empties its cell. Lines may differ in length; cells they do not reach keep
  // their weights.
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = 0; j < lines[i].size(); ++j) {
      const int c = c0 + static_cast<int>(j);
      const int r = r0 + static_cast<int>(i);
      if (const std::optional<double> n = CellNumberOf(lines[i][j])) {
        g.SetNumber(c, r, *n);
      } else {
        g.ClearCell(c, r);
      }
    }
  }
}

std::string LifestyleWeightsText(const Sheet& spLife, const LifestyleState& ls) {
  const Dims d = GridDims(ls);
  std::string out;
  // The row index runs fastest: two columns of three rows give the lines A1, A2, A3, B1, B2, B3.
  // ReadWeightsCommand fills the grid in this order, so the two loops must change together.
  for (int i = 1; i <= d.first; ++i) {
    for (int j = 1; j <= d.second; ++j) {
      out += std::to_string(LifestyleCellWeight(spLife, i, j));
      out += "\r\n";
    }
  }
  return out;
}

void ReadWeightsCommand(Session& s, Sheet& spLife, Ui& ui) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.filter = kWeightsFileFilter;
  request.filterIndex = 1;
  request.initialFolder = s.sys.SysFolder;
  const std::optional<std::string> path = ui.FileDialog(request);
  if (!path || path->empty()) return;
  const LifestyleState& ls = s.model.Lifestyle;
  const WeightsFileRead read = ReadLifestyleWeights(*path, ls);
  if (read.error != 0) {
    ui.MsgBox(ErrorMessage(kReadWeightsLabel, read.error, kErrorSource, read.description), MsgButtons::OK, "Error");
    return;
  }
  const Dims d = GridDims(ls);
  size_t n = 0;
  for (int i = 1; i <= d.first; ++i) {
    // n runs on across the columns. When the values run out, the remaining cells keep what they
    // had.
    for (int j = 1; j <= d.second && n < read.values.size(); ++j) spLife.SetNumber(i, j, read.values[n++]);
  }
  ui.Yield();
  if (d.first > 0 && d.second > 0) spLife.SetActiveCell(1, 1);
  spLife.GiveFocus();
}

void WriteWeightsCommand(Session& s, const Sheet& spLife, Ui& ui) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.filter = kWeightsFileFilter;
  request.filterIndex = 1;
  request.initialFolder = s.sys.SysFolder;
  request.fileName = "";
  // Under "Text Files" a name typed without ".txt" gets it, so that Read Weights lists the file.
  const std::optional<std::string> chosen = AskSaveName(ui, request);
  if (!chosen || chosen->empty()) return;
  const std::string& name = *chosen;
  int16_t err = 0;
  CheckForFile(name, err, ui);
  // An error of 0 means the file exists and may be replaced only on a Yes. "Not found" is the
  // normal case of a new file and goes on to the save; any other error ends the command.
  if (err == 0) {
    if (ui.MsgBox(kWeightsFileExists, MsgStyle(MsgButtons::YesNo), "Caution") != Answer::Yes) return;
  } else if (err != kErrFileNotFound) {
    return;
  }
  // The text is complete before the save begins, so the writer has just one block to put out.
  const std::string text = LifestyleWeightsText(spLife, s.model.Lifestyle);
  try {
    SaveFileAtomic(name, [&](ByteSink& sink) { sink.Write(text.data(), text.size()); });
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(kWriteWeightsLabel, e), MsgButtons::OK, "Error");
    return;
  }
  ui.MsgBox(kWeightsWritten + name);
  ui.Yield();
}

}  // namespace tavri
