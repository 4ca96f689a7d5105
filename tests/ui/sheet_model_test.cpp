/*
 * Checks what Qt gets to see of a Sheet through SheetModel: texts, headings, styles and counts.
 * The model reads cell values from the sheet when asked, so a new number shows at once, while row
 * and column counts stay as they were until SyncCounts(). Sheet calls take column then row, from
 * 1; Qt indexes take row then column, from 0.
 */
#include "ui/sheet_model.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>
#include <QFontInfo>

namespace tavri {
namespace {

TEST(SheetModelTest, CellsAreTheSheetsFromRowAndColumnOne) {
  Sheet sheet(3, 4);
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2, true));
  sheet.SetText(1, 1, "Store");
  sheet.SetNumber(2, 4, 12345.678);
  SheetModel model(sheet);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Store");
  EXPECT_EQ(model.data(model.index(3, 1)).toString(), "12,345.68");
  // Both the order and the base change: column 2, row 4 becomes index(3, 1). Column 0 holds
  // headings and column 4 is past the last, so neither has an index.
  EXPECT_EQ(model.IndexOf(2, 4), model.index(3, 1));
  EXPECT_FALSE(model.IndexOf(0, 1).isValid());
  EXPECT_FALSE(model.IndexOf(4, 1).isValid());
}

TEST(SheetModelTest, HeadingsAreRowZeroAndColumnZero) {
  Sheet sheet(2, 2);
  sheet.SetText(2, 0, "Sales");
  sheet.SetText(0, 1, "FG1");
  SheetModel model(sheet);
  // A heading without text of its own falls back to the column's letter or the row's number.
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "A");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Sales");
  EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "FG1");
  EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "2");
}

TEST(SheetModelTest, AnEditorOpensOnTheFullValueNotTheRoundedDisplay) {
  Sheet sheet(2, 1);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Number(2, true));
  sheet.SetNumber(1, 1, 1234.56789);
  sheet.SetText(2, 1, "plain");
  SheetModel model(sheet);
  EXPECT_EQ(sheet.DisplayText(1, 1), "1,234.57");
  EXPECT_EQ(model.EditText(1, 1), "1234.56789");
  EXPECT_EQ(model.EditText(2, 1), "plain");
  sheet.SetNumber(1, 1, -0.1);
  // The short form has to come back, not the digits of the nearest double, -0.1000000000000000055.
  EXPECT_EQ(model.EditText(1, 1), "-0.1");
}

TEST(SheetModelTest, StyleRolesComeFromTheResolvedCellStyle) {
  Sheet sheet(2, 2);
  sheet.SetBackColor(Block::Cell(1, 1), Rgb{255, 255, 0});
  sheet.SetForeColor(Block::Cell(1, 1), Rgb{150, 150, 150});
  sheet.SetFontName(Block::Cell(1, 1), "Times New Roman");
  sheet.SetBold(Block::Cell(1, 1), true);
  sheet.SetFormat(Block::Cell(2, 2), CellFormat::CheckBox());
  sheet.SetNumber(2, 2, 1);
  SheetModel model(sheet);
  const QModelIndex cell = model.index(0, 0);
  EXPECT_EQ(model.data(cell, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
  EXPECT_EQ(model.data(cell, Qt::ForegroundRole).value<QBrush>().color(), QColor(150, 150, 150));
  const QFont font = model.data(cell, Qt::FontRole).value<QFont>();
  // QFontInfo tells which font was really matched, not the name asked for, so Liberation Serif has
  // to be installed.
  EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif");
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(model.data(cell, Qt::CheckStateRole).isValid());
}

TEST(SheetModelTest, CountsFollowTheSheetOnlyWhenSynced) {
  Sheet sheet(2, 2);
  SheetModel model(sheet);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  sheet.SetRowCount(50);
  EXPECT_EQ(model.rowCount(), 2);  // Qt sees a change of counts only through a reset
  EXPECT_TRUE(model.SyncCounts());
  EXPECT_EQ(model.rowCount(), 50);
  // With the counts already equal there is no second reset, which would make views drop their
  // selection and scroll state.
  EXPECT_FALSE(model.SyncCounts());
  EXPECT_EQ(resets, 1);
}

TEST(SheetModelTest, EveryCellReadIsCounted) {
  Sheet sheet(2, 2);
  SheetModel model(sheet);
  model.Look(1, 1);
  model.data(model.index(1, 1));
  EXPECT_EQ(model.CellReads(), 2);
  // Headings are not cells, so the count stays at the 2 reads made by Look() and data().
  model.headerData(0, Qt::Horizontal);
  EXPECT_EQ(model.CellReads(), 2);
  model.ResetCellReads();
  EXPECT_EQ(model.CellReads(), 0);
}

}  // namespace
}  // namespace tavri
