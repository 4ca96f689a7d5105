/*
 * Checks the file names and filters behind the Save As dialog. A scripted user interface is loaded
 * with the dialog's result, and where needed the answer to the replace question, before the call;
 * afterwards the tests look at the returned name and at what the dialog and message boxes were
 * given. An empty returned name means that nothing is to be saved, whether the dialog was
 * cancelled or the replacement refused. Files in a temporary folder decide whether the question
 * comes up.
 */
#include "model/save_as_file_name.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(SaveAsFilter, ByKind) {
  const std::pair<int16_t, const char*> cases[] = {
      {kSaveAsTab, "Tab files (*.tab)|*.tab"},        {kSaveAsExcel, "Excel Files (*.xlsx)|*.xlsx"},
      {kSaveAsDBase, "dBase Table (*.dbf)|*.dbf"},    {kSaveAsText, "Text file (*.txt)|*.txt"},
      {kSaveAsBalance, "Balance file (*.bal)|*.bal"}, {9, ""}};
  // Kind 9 matches none of the named kinds and gives an empty filter.
  for (const auto& [kind, filter] : cases) EXPECT_EQ(SaveAsFilter(kind, "Balance"), filter) << kind;
  // The model's own entry comes second, after All Files, and depends on the model kind passed in.
  EXPECT_EQ(SaveAsFilter(kSaveAsModel, "Balance"), "All Files (*.*)|*.*|  Balance files (*.bal)|*.bal");
  EXPECT_EQ(SaveAsFilter(kSaveAsModel, "Tactics"), "All Files (*.*)|*.*|  Tactic files (*.p*)|*.p*");
}

TEST(GetSaveAsFileName, TrimsAndAsksBeforeReplacing) {
  TempDir dir;
  Session s;
  s.sys.SysSettings.DefaultFilePath.set(" /data ");
  ScriptedUi ui;
  ui.File("  " + dir.File("new.tab") + " ");
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsTab, "proposed"), dir.File("new.tab"));
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/data");
  EXPECT_EQ(ui.fileDialogs[0].fileName, "proposed");
  EXPECT_EQ(ui.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_TRUE(ui.boxes.empty());

  dir.Write("old.tab", "x");
  // old.tab exists, so the choice leads to a question, and No gives back the same empty name as a
  // cancelled dialog.
  ui.File(dir.File("old.tab")).Answer(Answer::No);
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsTab, ""), "");
  EXPECT_EQ(ui.boxes[0].text, "File already exists.  Replace?");
  EXPECT_EQ(ui.boxes[0].title, "Caution");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  ui.File(dir.File("old.tab")).Answer(Answer::Yes);
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsTab, ""), dir.File("old.tab"));

  ui.File(std::nullopt);
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsTab, ""), "");
}

// A model or tab file named without its extension gets the one of the filter entry in force, so
// that Open lists it; under "All Files" and for a Tactics model (*.p*) the name stays as typed.
TEST(GetSaveAsFileName, ANameTypedWithoutItsExtensionGetsTheFilters) {
  TempDir dir;
  struct Case {
    const char* name;
    int16_t kind;
    const char* modelKind;
    int entry;
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"BalanceModel", kSaveAsModel, "Balance", 0, "mkt", "mkt.bal"},
      {"BalanceModelUnderAllFiles", kSaveAsModel, "Balance", 1, "mkt", "mkt"},
      {"TacticsModel", kSaveAsModel, "Tactics", 0, "mkt", "mkt"},
      {"TabFile", kSaveAsTab, "Balance", 0, "facilities", "facilities.tab"},
      {"TabFileNamedTxt", kSaveAsTab, "Balance", 0, "facilities.txt", "facilities.txt"},
  };
  for (const Case& c : cases) {
    Session s;
    s.run.ModelKind = c.modelKind;
    ScriptedUi ui;
    // Entry 1 stands for All Files, the first entry of a model's filter, and leaves mkt alone;
    // with entry 0 a Balance model turns mkt into mkt.bal.
    ui.File(dir.File(c.typed), c.entry);
    EXPECT_EQ(GetSaveAsFileName(s, ui, c.kind, ""), dir.File(c.saved)) << c.name;
  }
}

// A workbook is named for what it is, and the question about replacing asks of that name.
TEST(GetSaveAsFileName, AWorkbookIsNamedXlsx) {
  // An .xls ending is replaced in either case of letters, and a name without an extension gets
  // .xlsx. The dot in /out.d belongs to the folder and the leading dot of .hidden starts no
  // extension, so both names are extended; .csv is kept.
  const std::pair<const char*, const char*> names[] = {
      {"/out/report.xls", "/out/report.xlsx"}, {"/out/report.XLS", "/out/report.xlsx"},
      {"/out/report", "/out/report.xlsx"},     {"/out/report.xlsx", "/out/report.xlsx"},
      {"/out.d/report", "/out.d/report.xlsx"}, {"/out/.hidden", "/out/.hidden.xlsx"},
      {"/out/report.csv", "/out/report.csv"},
  };
  for (const auto& [typed, written] : names) EXPECT_EQ(WorkbookFileName(typed), written) << typed;

  TempDir dir;
  Session s;
  ScriptedUi ui;
  ui.File(dir.File("r.xls"));
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsExcel, ""), dir.File("r.xlsx"));
  EXPECT_TRUE(ui.boxes.empty());
  // r.xlsx exists while r.xls does not, so the question can come only from a check on the
  // corrected name.
  dir.Write("r.xlsx", "x");
  ui.File(dir.File("r.xls")).Answer(Answer::No);
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsExcel, ""), "");
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"File already exists.  Replace?"});
  // Other kinds keep the name as typed.
  ui.File(dir.File("r.xls"));
  EXPECT_EQ(GetSaveAsFileName(s, ui, kSaveAsTab, ""), dir.File("r.xls"));
}

TEST(GetSaveAsFileName, AModelStartsAtItsOwnPath) {
  Session s;
  s.run.ModelPath = "/models/market.bal";
  ScriptedUi ui;
  ui.File(std::nullopt);
  GetSaveAsFileName(s, ui, kSaveAsModel, "market.bal");
  // The whole model path, file name included, is passed as the starting folder.
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/models/market.bal");
  // Filter entries count from 1, so 2 is the model's own filter and not All Files.
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
}

}  // namespace
}  // namespace tavri
