/*
 * Checks the font size command: the prompt it shows, how it turns the answer into a size, and how
 * it fits columns and rows afterwards. The fixture prepares a small sheet, the tests queue answers
 * in the ScriptedUi and run EGChangeFont, then read back font, widths and heights.
 */
#include "grids/grid_font.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/sheet.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

struct GridFont : ::testing::Test {
  GridFont() : g(3, 2) {
    g.SetSheetFont(FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = true});
    g.SetText(0, 0, "");
    g.SetText(1, 0, "key");
    g.SetText(1, 1, "1.5");
    g.SetText(2, 1, "a longer text");
    g.SetText(3, 2, "two\nlines");
    g.SetFontSize(Block::Cell(2, 1), 20);  // a cell of its own size follows too
    // A height set by hand, to show that the heading row is left out of the fitting.
    g.SetRowHeight(0, 400);
  }
  FocusedGrid Grid() { return {&g, "spfacil1"}; }
  Sheet g;
  ScriptedUi ui;
};

TEST_F(GridFont, AsksWithThePresentSizeAsAWholeNumber) {
  ui.Input(std::nullopt);
  EGChangeFont(Grid(), ui);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt, "Please input the font size desired for the current grid");
  EXPECT_EQ(ui.prompts[0].title, "Grid Font");
  // The size 8.25 is offered as 8, but cancelling leaves the sheet at 8.25.
  EXPECT_EQ(ui.prompts[0].defaultText, "8");
  EXPECT_EQ(g.SheetFont().size, 8.25f);
}

// A half goes to the even neighbour, so 10.5 gives 10 and 11.5 gives 12. Both 3 and -5 are raised
// to 4, and 1E400, too large for a double, ends at 72 like 100.
TEST_F(GridFont, SizesAreWholePointsHalfToEvenWithinFourToSeventyTwo) {
  const std::pair<const char*, float> cases[] = {
      {"10.5", 10}, {"11.5", 12}, {"12", 12},  {" 9.4 ", 9},  {"1E1", 10},
      {"3", 4},     {"-5", 4},    {"100", 72}, {"1E400", 72},
  };
  for (const auto& [answer, size] : cases) {
    SCOPED_TRACE(answer);
    ui.Input(answer);
    EGChangeFont(Grid(), ui);
    EXPECT_EQ(g.SheetFont().size, size);
    EXPECT_TRUE(g.SheetFont().bold);
    for (int c = 1; c <= 3; ++c) {
      for (int r = 1; r <= 2; ++r) EXPECT_EQ(g.Style(c, r).font.size, size) << c << "," << r;
    }
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GridFont, FitsEveryColumnAndDataRowAndKeepsTheHeadingRowHeight) {
  ui.Input("14");
  EGChangeFont(Grid(), ui);
  for (int c = 0; c <= 3; ++c) EXPECT_EQ(g.ColWidth(c), g.MaxTextColWidth(c)) << c;
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(g.RowHeight(r), g.MaxTextRowHeight(r)) << r;
  // Row 2 holds a text of two lines, hence twice the line height.
  EXPECT_EQ(g.RowHeight(2), 2 * g.Measure().LineHeight(g.SheetFont()));
  EXPECT_EQ(g.RowHeight(0), 400);
}

TEST_F(GridFont, EmptyCancelOrTextChangeNothing) {
  ui.Input("").Input(std::nullopt).Input("big").Answer(Answer::OK);
  // The three calls use up the three queued inputs in turn; only "big" leads to a box.
  for (int i = 0; i < 3; ++i) EGChangeFont(Grid(), ui);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Only numeric font sizes are allowed"});
  EXPECT_EQ(g.SheetFont().size, 8.25f);
  EXPECT_EQ(g.Style(2, 1).font.size, 20);
  EXPECT_EQ(g.ColWidth(2), Sheet::kDefaultColWidth);
}

TEST_F(GridFont, WithoutAFocusedGridNothingIsAsked) {
  EGChangeFont(FocusedGrid{}, ui);
  EXPECT_TRUE(ui.prompts.empty());
}

}  // namespace
}  // namespace tavri
