// The window events pending after a whole run through Execute - New Output run once, after the
// last row, whichever window ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "writer/editor/execute_output.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

TEST(ExecuteEvents, PendingEventsRunOnceAfterTheLastRow) {
  struct Case {
    const char* mode;
    std::vector<std::string> rows;
  };
  for (const Case& c : {Case{"Balance", {"$ totals", "B1"}}, Case{"Tactics", {"$ totals", "T1"}}}) {
    SCOPED_TRACE(c.mode);
    WriterFixture fx({.modelKind = c.mode});
    FIWindows fi{fx.s.writer};
    FIEditor& ed = std::string(c.mode) == "Balance" ? fi.bal : fi.tac;
    SetUpFIGrid(ed);
    SetFIRows(ed.spFI, c.rows);
    TempDir dir;
    fx.ui.File(dir.File("r.txt"));
    fx.ui.AnswerAllWith(Answer::OK);
    int events = 0;
    FICommandContext ctx{fx.s, fx.ui, fx.pool, ed, [&] { ++events; }};
    ExecuteNewOutput(ctx, WindowRun(ed));
    EXPECT_EQ(fx.ui.Texts().back(), "FI file complete");
    EXPECT_EQ(events, 1);
  }
}

}  // namespace
}  // namespace tavri
