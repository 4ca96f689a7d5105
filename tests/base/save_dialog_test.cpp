#include "base/save_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The name typed, trimmed, with the extension of the filter entry in force when the dialog closed.
TEST(AskSaveName, AddsTheExtensionOfTheEntryInForceToANameTypedWithout) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = "Text Files (*.txt)|*.txt| All files (*.*)|*.*";
  rq.filterIndex = 1;
  struct Case {
    const char* name;
    std::optional<std::string> typed;
    int entry;  // the entry in force when the dialog closed; 0 the one it opened on
    std::optional<std::string> saved;
  };
  const Case cases[] = {
      {"NoExtension", "/d/weights", 0, "/d/weights.txt"},
      {"BlanksAround", "  /d/weights ", 0, "/d/weights.txt"},
      {"ItsOwnExtension", "/d/weights.dat", 0, "/d/weights.dat"},
      {"AllFilesChosen", "/d/weights", 2, "/d/weights"},
      {"OnlyBlanks", "   ", 0, ""},
      {"Cancel", std::nullopt, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    ui.File(c.typed, c.entry);
    EXPECT_EQ(AskSaveName(ui, rq), c.saved) << c.name;
    ASSERT_EQ(ui.fileDialogs.size(), 1u) << c.name;
    EXPECT_EQ(ui.fileDialogs[0].filter, rq.filter) << c.name;
  }
}

}  // namespace
}  // namespace tavri
