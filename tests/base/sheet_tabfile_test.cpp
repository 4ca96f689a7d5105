/*
 * Checks both directions of the tab-file code: the text a sheet's used range is turned into and
 * written to disk, and the bytes that are read back into a sheet's cells. Loads are judged through
 * one string holding the sheet's size and display texts, so a wrong size fails as surely as a
 * wrong cell. Tests that touch the disk each work in a temporary folder, and what remains in it
 * afterwards is part of what some of them check.
 */
#include "base/sheet_tabfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/sheet.h"
#include "support/case_names.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Everything a sheet shows as rows of display texts, for comparing whole sheets.
std::string Contents(const Sheet& sheet) {
  // The size tells apart sheets with no cells to list: without it, 0 by 0 and 3 by 0 would both
  // give an empty string. Counting from 1 below leaves the headings in row 0 and column 0 out.
  std::string out = std::to_string(sheet.ColCount()) + "x" + std::to_string(sheet.RowCount()) + ":";
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    for (int c = 1; c <= sheet.ColCount(); ++c) out += "[" + sheet.DisplayText(c, r) + "]";
    out += "/";
  }
  return out;
}

TEST(TabFileSave, DisplayTextsOfTheUsedRangeWithCrLf) {
  Sheet sheet(6, 8);
  sheet.SetText(1, 0, "heading");
  sheet.SetText(0, 1, "FG1");
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2, true));
  sheet.SetText(1, 1, "Zürich");
  sheet.SetNumber(2, 1, 1234.5);
  sheet.SetText(3, 2, "tab\there\r\nline");
  sheet.SetNumber(4, 3, 7);
  // The used range is 4 columns by 3 rows of the 6 by 8 sheet, so each line has three tabs, even
  // where its last cells are empty. Inside a cell the tab, the CR and the LF each become one
  // blank, hence two blanks before "line"; left as they were, they would read as new fields and
  // rows.
  EXPECT_EQ(TabFileText(sheet), "Zürich\t1,234.50\t\t\r\n\t\ttab here  line\t\r\n\t\t\t7\r\n");
}

TEST(TabFileSave, MoneyCellsCarryTheirShownText) {
  Sheet sheet(2, 1);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Dollars(0, true));
  sheet.SetNumber(1, 1, 45000);
  sheet.SetText(2, 1, "x");
  EXPECT_EQ(TabFileText(sheet), "$45,000\tx\r\n");
}

TEST(TabFileSave, AnEmptySheetGivesAnEmptyFile) {
  Sheet sheet(3, 3);
  sheet.SetText(2, 0, "only a heading");
  EXPECT_EQ(TabFileText(sheet), "");
}

TEST(TabFileSave, WritesTheFileAndReplacesAnOldOne) {
  TempDir dir;
  // Longer than the 5 bytes that replace it, so a write that failed to cut the old file short
  // would leave a tail.
  dir.Write("report.tab", "old contents");
  Sheet sheet(2, 1);
  sheet.SetText(1, 1, "a");
  sheet.SetText(2, 1, "b");
  const TabFileResult result = SaveTabFile(sheet, dir.File("report.tab"));
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(dir.Read("report.tab"), "a\tb\r\n");
}

TEST(TabFileSave, AnUnwritableTargetGivesFalseAndLeavesNothing) {
  TempDir dir;
  Sheet sheet(1, 1);
  sheet.SetText(1, 1, "a");
  const TabFileResult result = SaveTabFile(sheet, dir.File("missing/report.tab"));
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.reason.empty());
  // Neither the absent subfolder nor a temporary file may have been created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The writing shows how far it is and stops at a Cancel: the file there before stays whole and
// no temporary file is left; not cancelled, the bar rises to 100 and the whole text is written.
TEST(TabFileSave, ACancelledSaveLeavesTheFolderAsItWas) {
  struct Case {
    const char* name;
    int cancelAt;  // 0: never
    bool oldFile;
  };
  const Case cases[] = {
      {"cancelled at the first look, over an old file", 1, true},
      {"cancelled midway, no file before", 40, false},
      {"written to the end over an old file", 0, true},
  };
  // The 160,000 cells must keep the save busy for at least 40 cancel checks; with fewer, the
  // midway case would run to its end and fail.
  Sheet sheet(8, 20'000);
  for (int r = 1; r <= 20'000; ++r) {
    for (int c = 1; c <= 8; ++c) sheet.SetNumber(c, r, r * 10 + c);
  }
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempDir dir;
    if (tc.oldFile) dir.Write("r.tab", "the old file");
    ScriptedUi ui;
    ui.CancelAtCheck(tc.cancelAt);
    const TabFileResult result = SaveTabFile(sheet, dir.File("r.tab"), &ui);
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.front(), 0);
    EXPECT_EQ(ui.progress.back(), -1);  // the bar ends
    // The closing -1 is left out of the range, as it would break the rising order.
    EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end() - 1));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    if (tc.cancelAt == 0) {
      ASSERT_TRUE(result) << result.reason;
      EXPECT_EQ(ui.progress[ui.progress.size() - 2], 100);
      EXPECT_EQ(dir.Read("r.tab"), TabFileText(sheet));
      EXPECT_EQ(files, 1);
      continue;
    }
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(*std::max_element(ui.progress.begin(), ui.progress.end()), 100);
    // A leftover temporary file would raise this count.
    EXPECT_EQ(files, tc.oldFile ? 1 : 0);
    if (tc.oldFile) {
      EXPECT_EQ(dir.Read("r.tab"), "the old file");
    }
  }
}

struct LoadCase {
  const char* name;
  std::string bytes;
  const char* contents;
};
TAVRI_CASE_PRINTS_ITS_NAME(LoadCase)

class TabFileLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TabFileLoadTest, ALineARowTabsBetweenColumns) {
  // Starts larger than every case's result, so the load has to shrink the sheet to the text's own
  // size.
  Sheet sheet(9, 9);
  const TabFileResult result = LoadTabText(sheet, GetParam().bytes);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(Contents(sheet), GetParam().contents);
}

// The widest line sets the column count and shorter lines are filled with empty cells, as in "Lf".
// A line end closes a row and opens no further one: "a\rb\r" is two rows. A leading byte order
// mark is dropped, and bytes that are not valid UTF-8 are read as Windows-1252, where 0x80 is the
// euro sign.
INSTANTIATE_TEST_SUITE_P(Shapes, TabFileLoadTest,
                         ::testing::Values(LoadCase{"CrLf", "a\tb\r\nc\td\r\n", "2x2:[a][b]/[c][d]/"},
                                           LoadCase{"Lf", "a\tb\nc", "2x2:[a][b]/[c][]/"},
                                           LoadCase{"Cr", "a\rb\r", "1x2:[a]/[b]/"},
                                           LoadCase{"MixedEnds", "a\r\nb\nc\rd", "1x4:[a]/[b]/[c]/[d]/"},
                                           LoadCase{"EmptyLines", "\r\n\r\nx\r\n", "1x3:[]/[]/[x]/"},
                                           LoadCase{"EmptyFields", "\t\tz", "3x1:[][][z]/"},
                                           LoadCase{"Empty", "", "0x0:"},
                                           LoadCase{"QuotesArePlain", "\"a\tb\"", "2x1:[\"a][b\"]/"},
                                           LoadCase{"Utf8WithBom", "\xEF\xBB\xBFZ\xC3\xBCrich", "1x1:[Zürich]/"},
                                           LoadCase{"Windows1252", "Z\xFCrich \x80", "1x1:[Zürich €]/"}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(TabFileLoad, NumberCellsStoreNumbersAndStylesStay) {
  Sheet sheet(2, 1);
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(1, true));
  sheet.SetBold(Block::Cols(1, 1), true);
  // The second line needs a row the sheet lacks; the column's number format and bold must hold
  // there too.
  ASSERT_TRUE(LoadTabText(sheet, "x\t1,234.56\r\ny\tn/a\r\n"));
  EXPECT_EQ(sheet.Value(2, 1).type, ValueType::Number);
  EXPECT_EQ(sheet.DisplayText(2, 1), "1,234.6");
  EXPECT_EQ(sheet.Value(2, 2).type, ValueType::Text);
  EXPECT_TRUE(sheet.Style(1, 2).font.bold);
}

TEST(TabFileLoad, HeadingsStayAndOldCellsGo) {
  Sheet sheet(3, 3);
  sheet.SetText(1, 0, "key");
  sheet.SetText(1, 1, "old");
  sheet.SetText(3, 3, "old");
  // The empty first field must still clear the "old" in that cell.
  ASSERT_TRUE(LoadTabText(sheet, "\tnew\r\n"));
  EXPECT_EQ(Contents(sheet), "2x1:[][new]/");
  EXPECT_EQ(sheet.DisplayText(1, 0), "key");
}

TEST(TabFileLoad, RoundTrip) {
  TempDir dir;
  Sheet source(3, 3);
  source.SetText(1, 1, "één");
  // This cell and the next reach the last column and the last row, so the used range is the full 3
  // by 3; otherwise the copy would come back smaller and the sizes would differ.
  source.SetText(3, 2, "x y");
  source.SetNumber(2, 3, 2.5);
  ASSERT_TRUE(SaveTabFile(source, dir.File("t.tab")));
  Sheet copy;
  ASSERT_TRUE(LoadTabFile(copy, dir.File("t.tab")));
  EXPECT_EQ(Contents(copy), Contents(source));
}

// Holds a sheet with known contents, so that each refused load can be shown to give a reason and
// leave the sheet exactly as it was.
class TabFileBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetText(1, 1, "kept");
    before = Contents(sheet);
  }
  void ExpectRefused(const TabFileResult& result) {
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(Contents(sheet), before);
  }
  Sheet sheet{2, 2};
  std::string before;
  TempDir dir;
};

TEST_F(TabFileBadInput, MissingFile) {
  const TabFileResult result = LoadTabFile(sheet, dir.File("absent.tab"));
  ExpectRefused(result);
  EXPECT_EQ(result.reason, "File not found");
}

TEST_F(TabFileBadInput, AFolderIsNoFile) { ExpectRefused(LoadTabFile(sheet, dir.path())); }

// The explicit length of 10 carries the bytes past the NUL; without it the string would end at "c"
// and be a valid file.
TEST_F(TabFileBadInput, NulByte) { ExpectRefused(LoadTabText(sheet, std::string("a\tb\r\nc\0d\r\n", 10))); }

TEST_F(TabFileBadInput, TooManyColumns) {
  // As many tabs as the column limit make one field too many, and only on the second line, after a
  // good first one. One tab fewer, below, lands exactly on the limit and is accepted.
  ExpectRefused(LoadTabText(sheet, "x\r\n" + std::string(kSheetMaxCols, '\t') + "\r\n"));
  ASSERT_TRUE(LoadTabText(sheet, std::string(kSheetMaxCols - 1, '\t')));
  EXPECT_EQ(sheet.ColCount(), kSheetMaxCols);
}

TEST_F(TabFileBadInput, TooManyRows) {
  ExpectRefused(LoadTabText(sheet, std::string(kSheetMaxRows + 1, '\n')));
  ASSERT_TRUE(LoadTabText(sheet, std::string(kSheetMaxRows, '\n')));
  EXPECT_EQ(sheet.RowCount(), kSheetMaxRows);
}

}  // namespace
}  // namespace tavri
