#include "output/forms/frm_headerfooter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "output/format_report.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/paste_cases.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

class FrmHeaderfooterForm : public ::testing::Test {
 protected:
  FrmHeaderfooterForm() {
    SetReportRows(doc.Load(), {"Market Totals"});
    doc.spFormat.Print().headerCode = "/fn\"Courier New\"/fz\"10\"/fb0/fi0/fu0/fk0/c/date/n";
    doc.spFormat.Print().footerCode = "/fn\"Arial\"/fz\"8\"/fb1/fi0/fu0/fk0/lRiverton 6//1//2010/n";
  }
  FormatReportDoc doc;
  ScriptedUi ui;

  void Click(FrmHeaderfooter& dlg, int c, int r, Qt::MouseButton button = Qt::LeftButton) {
    SheetView* view = dlg.View();
    const QPoint at = view->visualRect(view->sheetModel().IndexOf(c, r)).center();
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, at);
    QApplication::processEvents();
  }
};

TEST_F(FrmHeaderfooterForm, OpensOnTheHeaderAndOkStoresOnlyTheChosenCode) {
  FrmHeaderfooter dlg(ui, doc.spFormat);
  EXPECT_EQ(dlg.windowTitle(), "Change Header/Footer Attributes");
  auto* header = FindChild<QRadioButton>(&dlg, "Option3_0");
  auto* footer = FindChild<QRadioButton>(&dlg, "Option3_1");
  EXPECT_EQ(header->text(), "Header Text");
  EXPECT_EQ(footer->text(), "FooterText");
  EXPECT_TRUE(header->isChecked());
  EXPECT_TRUE(header->font().bold());
  EXPECT_FALSE(footer->font().bold());
  EXPECT_EQ(FindChild<QLabel>(&dlg, "Label8")->text(),
            "Right click the mouse to insert/remove page number or date in the highlighted cell");
  Sheet& t = dlg.Table();
  EXPECT_EQ(t.DisplayText(3, 1), "<Date>");

  t.SetText(5, 2, "C:/data/r.txt");
  FindChild<QPushButton>(&dlg, "Command1")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const std::string tail = "/fn\"MS Sans Serif\"/fz\"8.25\"/fb0/fi0/fu0/fk0/rC://data//r.txt/n";
  EXPECT_EQ(doc.spFormat.Print().headerCode, "/fn\"Courier New\"/fz\"10\"/fb0/fi0/fu0/fk0/c/date/n" + tail);
  EXPECT_EQ(doc.spFormat.Print().footerCode, "/fn\"Arial\"/fz\"8\"/fb1/fi0/fu0/fk0/lRiverton 6//1//2010/n");
}

TEST_F(FrmHeaderfooterForm, SwitchingApplyToDiscardsEditsAndCancelKeepsBothCodes) {
  const PrintSettings before = doc.spFormat.Print();
  FrmHeaderfooter dlg(ui, doc.spFormat);
  dlg.show();
  QApplication::processEvents();
  Sheet& t = dlg.Table();
  t.SetText(1, 1, "typed, not confirmed");
  FindChild<QRadioButton>(&dlg, "Option3_1")->click();
  EXPECT_TRUE(FindChild<QRadioButton>(&dlg, "Option3_1")->font().bold());
  EXPECT_FALSE(FindChild<QRadioButton>(&dlg, "Option3_0")->font().bold());
  EXPECT_EQ(t.DisplayText(1, 1), "Riverton 6/1/2010");
  EXPECT_TRUE(t.Style(1, 1).font.bold);
  EXPECT_EQ(t.Style(1, 1).font.name, "Arial");
  FindChild<QRadioButton>(&dlg, "Option3_0")->click();
  EXPECT_EQ(t.DisplayText(1, 1), "");
  EXPECT_EQ(t.DisplayText(3, 1), "<Date>");
  FindChild<QPushButton>(&dlg, "Command2")->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(doc.spFormat.Print(), before);
}

TEST_F(FrmHeaderfooterForm, ButtonsOpenTheFontDialogAndTheRightButtonCycles) {
  FrmHeaderfooter dlg(ui, doc.spFormat);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QApplication::processEvents();
  Sheet& t = dlg.Table();

  FontChoice chosen;
  chosen.font.name = "Times New Roman";
  chosen.font.size = 12;
  chosen.font.italic = true;
  chosen.colour = {255, 0, 0};
  ui.Font(chosen).Font(std::nullopt);
  Click(dlg, 4, 1);  // the "..." beside the centre of line 1
  ASSERT_EQ(ui.fontDialogs.size(), 1u);
  EXPECT_EQ(ui.fontDialogs[0].font.name, "Courier New");
  EXPECT_EQ(ui.fontDialogs[0].font.size, 10);
  EXPECT_EQ(ui.fontDialogs[0].colour, kHfGrey);
  EXPECT_EQ(t.Style(3, 1).font.name, "Times New Roman");
  EXPECT_TRUE(t.Style(3, 1).font.italic);
  EXPECT_EQ(t.Style(3, 1).foreColor, kHfGrey);  // the colour is not applied
  Click(dlg, 2, 1);                             // cancelled: the cell stays
  EXPECT_EQ(ui.fontDialogs.size(), 2u);
  EXPECT_EQ(t.Style(1, 1).font.name, "MS Sans Serif");

  // The right button works on the active cell, which a left click chooses.
  Click(dlg, 5, 3);
  Click(dlg, 5, 3, Qt::RightButton);
  EXPECT_EQ(t.DisplayText(5, 3), "<Page Number>");
  Click(dlg, 5, 3, Qt::RightButton);
  EXPECT_EQ(t.DisplayText(5, 3), "<Date>");
  FindChild<QPushButton>(&dlg, "Command1")->click();
  const HeaderFooter printed = ParseHeaderFooterCode(doc.spFormat.Print().headerCode);
  ASSERT_EQ(printed.lines.size(), 3u);
  ASSERT_EQ(printed.lines[0].center.size(), 1u);
  EXPECT_EQ(printed.lines[0].center[0].fontName, "Times New Roman");
  EXPECT_EQ(printed.lines[0].center[0].field, HeaderFooterRun::Field::Date);
  ASSERT_EQ(printed.lines[2].right.size(), 1u);
  EXPECT_EQ(printed.lines[2].right[0].field, HeaderFooterRun::Field::Date);
  EXPECT_TRUE(ui.boxes.empty());
}

// Shift+F10 and the Menu key do what the right button does to the active cell: page number, date,
// empty, and the question before a text is replaced.
TEST_F(FrmHeaderfooterForm, ShiftF10AndTheMenuKeyCycleTheActiveCellAsTheRightButtonDoes) {
  FrmHeaderfooter dlg(ui, doc.spFormat);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QApplication::processEvents();
  Sheet& t = dlg.Table();
  SheetView* view = dlg.View();
  t.SetActiveCell(5, 3);
  view->setFocus(Qt::OtherFocusReason);
  struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
  };
  const Press presses[] = {
      {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier, "<Page Number>"},
      {"MenuKey", Qt::Key_Menu, Qt::NoModifier, "<Date>"},
      {"ShiftF10Again", Qt::Key_F10, Qt::ShiftModifier, ""},
  };
  for (const Press& p : presses) {
    QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
    EXPECT_EQ(t.DisplayText(5, 3), p.shown) << p.name;
  }
  t.SetText(1, 4, "Riverton");
  t.SetActiveCell(1, 4);
  ui.Answer(Answer::No);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Inserting page numbering or date in this cell will overwrite "
                                                     "your exiting text.  Do you want to replace the existing text?"});
  EXPECT_EQ(t.DisplayText(1, 4), "Riverton");
  // A button column has no such menu; the key does nothing there.
  const size_t boxes = ui.boxes.size();
  t.SetActiveCell(2, 4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(ui.fontDialogs.empty());
  EXPECT_EQ(ui.boxes.size(), boxes);
}

// A text longer than the reader reads back is refused as it is typed, naming the limit: the cell
// keeps its text and the frame, OK stays open on it; what OK stores then opens again unchanged.
TEST_F(FrmHeaderfooterForm, ATextTheReaderCannotReadBackIsRefusedWhenTyped) {
  const PrintSettings before = doc.spFormat.Print();
  const std::string refusal = "The text has 115 characters. A header or footer text can hold at most 99 characters.";
  const QString longText(115, QChar('x'));
  {
    FrmHeaderfooter dlg(ui, doc.spFormat);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    Sheet& t = dlg.Table();
    ui.AnswerAllWith(Answer::OK);
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    // Each key goes to the widget with the focus at that moment, as a person's would.
    auto type = [](const QString& text) {
      for (QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    };

    Click(dlg, 1, 2);
    type(longText);
    key(Qt::Key_Tab);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{refusal});
    EXPECT_EQ(t.DisplayText(1, 2), "");
    EXPECT_EQ(std::pair(t.ActiveCol(), t.ActiveRow()), std::pair(1, 2));
    EXPECT_EQ(dlg.View()->Editor(), nullptr);

    // Tab goes from text cell to text cell, over the "..." buttons and on to the next line.
    type(QString(99, QChar('y')));
    key(Qt::Key_Tab);
    EXPECT_EQ(std::pair(t.ActiveCol(), t.ActiveRow()), std::pair(3, 2));
    type("centre");
    key(Qt::Key_Tab);
    EXPECT_EQ(std::pair(t.ActiveCol(), t.ActiveRow()), std::pair(5, 2));
    key(Qt::Key_Tab);
    EXPECT_EQ(std::pair(t.ActiveCol(), t.ActiveRow()), std::pair(1, 3));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(std::pair(t.ActiveCol(), t.ActiveRow()), std::pair(5, 2));
    Click(dlg, 5, 2, Qt::RightButton);  // the page number on the right
    EXPECT_EQ(t.DisplayText(1, 2), std::string(99, 'y'));
    EXPECT_EQ(t.DisplayText(3, 2), "centre");

    // OK with the long text still being typed: said, and the dialog stays.
    Click(dlg, 3, 3);
    type(longText);
    FindChild<QPushButton>(&dlg, "Command1")->click();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{refusal});
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(t.DisplayText(3, 3), "");
    EXPECT_EQ(doc.spFormat.Print(), before);
    FindChild<QPushButton>(&dlg, "Command1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  FrmHeaderfooter again(ui, doc.spFormat);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(again.Table().DisplayText(3, 1), "<Date>");
  EXPECT_EQ(again.Table().DisplayText(1, 2), std::string(99, 'y'));
  EXPECT_EQ(again.Table().DisplayText(3, 2), "centre");
  EXPECT_EQ(again.Table().DisplayText(5, 2), "<Page Number>");
}

// The frame stands on line 1 when the dialog opens and after a choice of "Apply to": what is typed
// then goes into that cell, not to the radio buttons.
TEST_F(FrmHeaderfooterForm, TypingAtOnceGoesWhereTheFrameIs) {
  FrmHeaderfooter dlg(ui, doc.spFormat);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QApplication::processEvents();
  Sheet& t = dlg.Table();
  auto typeLine = [](const QString& text) {
    for (QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  };
  typeLine("Head left");
  EXPECT_EQ(t.DisplayText(1, 1), "Head left");
  EXPECT_EQ(std::pair(t.ActiveCol(), t.ActiveRow()), std::pair(3, 1));

  auto* footer = FindChild<QRadioButton>(&dlg, "Option3_1");
  QTest::mouseClick(footer, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(footer->isChecked());
  const int col = t.ActiveCol();
  const int row = t.ActiveRow();
  typeLine("Foot");
  EXPECT_EQ(t.DisplayText(col, row), "Foot");
  EXPECT_TRUE(ui.boxes.empty());
}

// A header an earlier version wrote with a longer run opens with the reader's message; OK without
// a change keeps it whole instead of storing the part that was read.
TEST_F(FrmHeaderfooterForm, OkKeepsAHeaderThatCouldNotBeReadWhole) {
  const std::string code = "/fn\"Arial\"/fz\"8\"/fb0/fi0/fu0/fk0/c" + std::string(115, 'x') +
                           "/fn\"Arial\"/fz\"8\"/fb0/fi0/fu0/fk0/rPage /p/n";
  doc.spFormat.Print().headerCode = code;
  const PrintSettings before = doc.spFormat.Print();
  ui.AnswerAllWith(Answer::OK);
  FrmHeaderfooter dlg(ui, doc.spFormat);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Error parsing TEXT");
  EXPECT_EQ(ui.boxes[0].title, "GetHeaderDetail");
  FindChild<QPushButton>(&dlg, "Command1")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(doc.spFormat.Print(), before);
}

// Ctrl+V takes a block as typing takes each of its texts, or nothing: a refused text is said with
// its line and part, and the table, what it shows and the stored codes stay as they were.
TEST_F(FrmHeaderfooterForm, APasteTakesWhatTypingTakesOrNothing) {
  const PrintSettings before = doc.spFormat.Print();
  FrmHeaderfooter dlg(ui, doc.spFormat);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  dlg.View()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  Sheet& t = dlg.Table();
  const std::string x115(115, 'x');
  const auto ctrlV = [&dlg] { QTest::keyClick(dlg.View(), Qt::Key_V, Qt::ControlModifier); };
  const std::string code = TableHeaderFooterCode(t);
  ExpectPastesRefused(
      ui, t, *dlg.View(), Block::Range(1, 1, kHfCols, kHfLines),
      {{1, 1, "a\t...\t" + x115 + "\r\nb\r\n", ctrlV,
        "Line 1, Center: The text has 115 characters. A header or footer text can hold at most 99 characters."},
       {3, 3, "ok\r\n" + std::string(50, '/') + "\r\n", ctrlV,
        "Line 4, Center: The text has 100 characters (each / counts as two). A header or footer text can hold at most "
        "99 characters."},
       {5, 8, "a\r\nb\r\nc\r\n", ctrlV,
        "Nothing was pasted: the block has 3 rows from row 8, and the grid ends at row 9."},
       {5, 1, "a\tb\tc\r\n", ctrlV,
        "Nothing was pasted: the block has 3 columns from column 5, and the grid ends at column 6."}});
  EXPECT_EQ(TableHeaderFooterCode(t), code);

  // A block every text of which fits: the "..." buttons keep theirs, an empty text empties its cell.
  ASSERT_TRUE(t.SetActiveCell(1, 1));
  QGuiApplication::clipboard()->setText(
      QString::fromStdString("left\t...\t\t...\t" + std::string(99, 'r') + "\r\nsecond\r\n"));
  QTest::keyClick(dlg.View(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(ShownTexts(*dlg.View(), Block::Range(1, 1, kHfCols, 2)),
            "left\t...\t\t...\t" + std::string(99, 'r') + "\t...\nsecond\t...\t\t...\t\t...\n");
  // Ctrl+C gives the selected block back as the paste reads it.
  t.UserSelectBlock(Block::Range(1, 1, 2, 2), false);
  QTest::keyClick(dlg.View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "left\t...\r\nsecond\t...\r\n");
  FindChild<QPushButton>(&dlg, "Command1")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_NE(doc.spFormat.Print().headerCode, before.headerCode);
  FrmHeaderfooter again(ui, doc.spFormat);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(again.Table().DisplayText(5, 1), std::string(99, 'r'));
  EXPECT_EQ(again.Table().DisplayText(3, 1), "");
  EXPECT_EQ(again.Table().DisplayText(1, 2), "second");
}

}  // namespace
}  // namespace tavri
