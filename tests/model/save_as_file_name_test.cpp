#include "model/save_as_file_name.h"

#include <gtest/gtest.h>

#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(SaveAsFilter, ByKind) {
  const std::pair<int16_t, const char*> cases[] = {{kSaveAsTab, "Tab files (*.tab)|*.tab"},
                                                   {kSaveAsExcel, "Excel Files (*.xlsx)|*.xlsx"},
                                                   {kSaveAsDBase, "dBase Table (*.dbf)|*.dbf"},
                                                   {kSaveAsText, "Text file (*.txt)|*.txt"},
                                                   {kSaveAsBalance, "Balance file (*.bal)|*.bal"},
                                                   {9, ""}};
  for (const auto& [kind, filter] : cases) EXPECT_EQ(SaveAsFilter(kind, "Balance"), filter) << kind;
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

TEST(GetSaveAsFileName, AModelStartsAtItsOwnPath) {
  Session s;
  s.run.ModelPath = "/models/market.bal";
  ScriptedUi ui;
  ui.File(std::nullopt);
  GetSaveAsFileName(s, ui, kSaveAsModel, "market.bal");
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/models/market.bal");
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
}

}  // namespace
}  // namespace tavri
