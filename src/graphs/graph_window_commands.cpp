/*
 * Carries out the graph window's menu commands and the click on a pie slice. ReportCode, with the
 * Tactics test for "G2", decides which chart areas a menu command works on. Commands that alter a
 * chart change its entry in window.state first and then call Draw, which counts the draw and has
 * the window repaint from that state. Printing and saving only choose the areas, pages and file
 * name here and leave the output to the window, whose false result becomes a message. Dialogs and
 * messages go through ui.
 */
#include "graphs/graph_window_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/sheet_pages.h"
#include "base/ui.h"
#include "base/trapped_error.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {
namespace {

// "G2" outside Tactics mode fails this test and is treated as a single main chart.
bool TacticsPair(const Session& s) { return s.run.ReportCode == "G2" && IsTactics(s.run); }

// The extensions must be in lower case, since CheckPictureName lower-cases the typed one before
// comparing. Bitmap stands first because PictureFormatOf falls back to the first row.
constexpr PictureFormat kFormats[] = {
    {PictureKind::Bitmap, "  Bitmap files (*.bmp)|*.bmp", "bmp",
     "All bitmap file names should have a file extension bmp (example - myfile.bmp).  File not saved.",
     "All Bitmap names should have a file extension bmp (example - myfile.bmp).  File not saved."},
    {PictureKind::Jpeg, "  JPEG files (*.jpg)|*.jpg", "jpg",
     "All JPEG file names should have a file extension jpg (example - myfile.jpg).  File not saved.",
     "All JPEG names should have a file extension jpg (example - myfile.jpg).  File not saved."},
    {PictureKind::Png, "  PNG files (*.png)|*.png", "png",
     "All png file names should have a file extension png (example - myfile.png).  File not saved.",
     "All PNG names should have a file extension png (example - myfile.png).  File not saved."},
    {PictureKind::Metafile, "  metafiles (*.wmf)|*.wmf", "wmf",
     "All metafile names should have a file extension wmf (example - myfile.wmf).  File not saved.",
     "All metafile names should have a file extension wmf (example - myfile.wmf).  File not saved."},
};

}  // namespace

// The list is never empty, which MenuFPrint relies on when it takes the front.
std::vector<int> ChartsOnShow(const Session& s) {
  if (s.run.ReportCode == "G10") return {3};
  if (s.run.ReportCode == "G1") return {4};
  if (TacticsPair(s)) return {1, 2};
  return {1};
}

int ChartToSave(const Session& s) {
  if (s.run.ReportCode == "G10") return 3;
  if (s.run.ReportCode == "G1") return 4;
  if (TacticsPair(s)) return 2;
  return 1;
}

// The reference points into a static table, so callers may keep it.
const PictureFormat& PictureFormatOf(PictureKind kind) {
  for (const PictureFormat& f : kFormats) {
    if (f.kind == kind) return f;
  }
  return kFormats[0];
}

// Dots in folder names do not count: "/a.b/pic" has no extension. The first dot decides, so
// "my.chart.bmp" is refused for "cha"; "pic.jpeg" is refused as a JPEG for "jpe", while "pic.JPGx"
// passes as "jpg".
std::string CheckPictureName(const std::string& name, const PictureFormat& format) {
  const size_t slash = name.rfind('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = file.find('.');
  if (dot == std::string::npos) return format.noExtension;
  // A name ending in its dot gives an empty extension here, and so the wrong-extension message.
  std::string ext = file.substr(dot + 1, 3);
  // tolower is undefined for negative values other than EOF, which a plain char can hold for bytes
  // above 127; hence the cast.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext != format.ext) return format.wrongExtension;
  return {};
}

// g is the left margin that would centre a square of half the page height, and both pies share it.
// Their sides are a little shorter, H / 2.5: a printable area 12000 wide and 16000 high gives g =
// 2000 and sides of 6400.
std::vector<PrintedChart> TacticsPiePage(const TwipRect& p) {
  const double W = p.width;
  const double H = p.height;
  const double g = (W - H / 2) / 2;
  const double size = std::round(H / 2.5);
  return {{1, false, {std::round(p.left + g), std::round(p.top + 0.11 * H), size, size}},
          {2, false, {std::round(p.left + g), std::round(H / 2), size, size}}};
}

void MenuFPrint(GraphWindowContext& c) {
  PrintDialogRequest request;
  request.selection = SelectionChoice::Off;
  request.hidePrintToFile = true;
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(c.ui, request, c.s.paper);
  // Cancelling the printer dialog ends the command without a message.
  if (!choice) return;
  std::vector<std::vector<PrintedChart>> pages;
  // Copies are made by repeating the page in the list: 3 copies give three equal entries, and a
  // count of 0 or less still gives one.
  const int copies = std::max(choice->copies, 1);
  for (int copy = 0; copy < copies; ++copy) {
    if (TacticsPair(c.s)) {
      pages.push_back(TacticsPiePage(c.window.PrintableArea(*choice)));
    } else {
      // Outside the Tactics pair ChartsOnShow holds a single area, so its front is the whole
      // selection.
      pages.push_back({PrintedChart{ChartsOnShow(c.s).front(), true, {}}});
    }
  }
  if (!c.window.Print(pages, *choice)) {
    c.ui.MsgBox(TrappedErrorText(" MenuFPrint in frmGraph- Error # ", kErrPrinter, kErrPrinterText), MsgButtons::OK,
                "Error");
  }
}

void MenuFSaveAs(GraphWindowContext& c, PictureKind kind) {
  const PictureFormat& format = PictureFormatOf(kind);
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.filter = format.filter;
  request.filterIndex = 1;
  request.fileName.clear();
  request.initialFolder = Trim(CutAtNul(c.s.sys.SysSettings.DefaultFilePath.str()));
  request.overwritePrompt = false;
  // A cancelled dialog and a blank name both end up as an empty string, so both get the
  // missing-filename message.
  const std::string name = Trim(c.ui.FileDialog(request).value_or(""));
  if (name.empty()) {
    c.ui.MsgBox(kMissingFilename);
    return;
  }
  if (std::string refused = CheckPictureName(name, format); !refused.empty()) {
    c.ui.MsgBox(refused);
    return;
  }
  const int graph = ChartToSave(c.s);
  // Recorded before the write, and it stays recorded if the write fails.
  c.window.state.Graph(graph).pictureFile = name;
  if (!c.window.WritePicture(graph, name, kind)) {
    c.ui.MsgBox("Graph could not be written to file " + name);
    return;
  }
  c.ui.MsgBox("Graph written to file " + name);
}

// The stored size may be negative, so the step works on its magnitude and the sign is put back
// afterwards. For "G10" the step is a factor: 100 becomes 120 or 80. Otherwise it is a fixed 5:
// 100 becomes 105 or 95.
void MenuELabelSize(GraphWindowContext& c, bool increase) {
  constexpr int kMinSize = 50;  // 4 points
  for (int n : ChartsOnShow(c.s)) {
    int16_t& size = c.window.state.Graph(n).textSize[static_cast<size_t>(ChartText::Labels)];
    const int sign = size < 0 ? -1 : 1;
    // Widened to int first, since the magnitude of -32768 does not fit in an int16_t.
    int magnitude = std::abs(static_cast<int>(size));
    if (c.s.run.ReportCode == "G10") {
      magnitude = static_cast<int>(std::lround(magnitude * (increase ? 1.2 : 0.8)));
    } else {
      magnitude += increase ? 5 : -5;
    }
    // The upper bound keeps the cast back to int16_t in range. At the lower one, -52 made smaller
    // gives 47, is raised to 50 and is stored as -50.
    magnitude = std::clamp(magnitude, kMinSize, 32767);
    size = static_cast<int16_t>(sign * magnitude);
    c.window.Draw(n);
  }
}

void MenuERotate(GraphWindowContext& c) {
  ChartArea& g = c.window.state.Graph(1);
  if (c.s.run.ReportCode == "G10" || g.type != ChartType::Bar) return;
  const std::optional<std::string> answer =
      c.ui.InputBox("Choose a rotation between -90 and 90", "The current rotation is " + std::to_string(g.rotation));
  // A cancelled or empty answer leaves the rotation as it is, with no message.
  if (!answer || answer->empty()) return;
  const NumResult<int16_t> angle = ParseWhole16(*answer);
  // The parse result is tested before its value is used. Both -90 and 90 are accepted.
  if (!angle.ok() || angle.value < -90 || angle.value > 90) {
    c.ui.MsgBox(kRotationMessage);
    return;
  }
  g.rotation = angle.value;
  c.window.Draw(1);
}

void MenuEGrphStyle(GraphWindowContext& c) {
  if (c.s.run.ReportCode == "G10") {
    c.ui.MsgBox(kRightClick);
    return;
  }
  const int n = c.s.run.ReportCode == "G1" ? 4 : 1;
  ChartArea& g = c.window.state.Graph(n);
  // The range check uses max, but the prompts spell out their limits, so a change in MaxStyle for
  // pies or bars needs the same change in the texts below.
  const int max = MaxStyle(g.type);
  const std::string prompt = g.type == ChartType::Pie   ? "Choose a style between 0 and 3"
                             : g.type == ChartType::Bar ? "Choose a style between 0 and 11"
                                                        : "";
  const std::optional<std::string> answer = c.ui.InputBox(prompt, "The current style is " + std::to_string(g.style));
  if (!answer || answer->empty()) return;
  const NumResult<int16_t> style = ParseWhole16(*answer);
  // Style 0 and max itself are accepted: with a max of 3, an answer of 4 or -1 is refused and the
  // chart keeps its style.
  if (!style.ok() || style.value < 0 || style.value > max) {
    // The refusal names what was typed and the range the prompt gave.
    const std::string range = max > 0 ? " - choose a style between 0 and " + std::to_string(max)
                                      : std::string(" - this graph has style 0 only");
    c.ui.MsgBox(std::string(kInvalidStyle) + " \"" + *answer + "\"" + range);
    return;
  }
  g.style = style.value;
  c.window.Draw(n);
  // The second pie follows the main choice without a check of its own. The visible flag decides
  // this, not the report code, so it must be right before the command runs.
  ChartArea& second = c.window.state.Graph(2);
  if (second.visible) {
    second.style = style.value;
    c.window.Draw(2);
  }
}

// graph must be 1 to 4, because Graph indexes its array with graph - 1 and does not check it. The
// flag is flipped for this slice only, so several slices can be out at once.
void PieSliceClick(GraphWindowContext& c, int graph, int point) {
  ChartArea& g = c.window.state.Graph(graph);
  g.SetExploded(point, !g.Exploded(point));
  c.window.Draw(graph);
}

}  // namespace tavri
