// The Format Report window's editing controls: buttons, File menu, the pop-up Edit menu, pictures
// shown and painted, the font dialog of QtUi.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "output/forms/frm_format_report.h"
#include "session/session.h"
#include "support/bmp_fixture.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/qt_canvas.h"
#include "ui/qt_picture_decoder.h"
#include "ui/qt_ui.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

struct Window {
  Window() : windows(&owner, FormatReportHost{s, ui, {}}) {
    s.model.Header.MaxFIPages = 200;
    ui.AnswerAllWith(Answer::OK);
    Sheet& g = windows.Load();
    std::vector<std::string> lines;
    for (int r = 1; r <= 20; ++r) lines.push_back("line " + std::to_string(r));
    SetReportRows(g, lines);
    w = windows.Window();
    w->resize(1400, 900);
    w->show();
    // Lets the show and resize take effect before a test measures widgets or cells.
    QApplication::processEvents();
  }
  ~Window() {
    // Replaces the OK set in the constructor, so a question asked while closing is answered No.
    ui.AnswerAllWith(Answer::No);
    if (w) w->close();
    // Deferred deletes wait for an event loop that the test never returns to, so they are
    // delivered here, while owner, s and ui still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Sheet& g() { return w->Grid(); }
  // Leaves rows r1 to r2 of column 1 as the one selected block; without the clearing, an earlier
  // selection would still count for the next command.
  void Select(int r1, int r2) {
    g().ClearSelection();
    g().AddSelection(Block::Range(1, r1, 1, r2));
  }
  // The assertion leaves only this helper, not the calling test. A disabled button ignores
  // click(), so a command that depends on Restore needs it enabled first.
  void Click(const char* name) {
    QPushButton* b = FindChild<QPushButton>(w, name);
    ASSERT_NE(b, nullptr);
    b->click();
  }

  // windows is built from owner, s and ui, so it has to be declared after them: members are built
  // in this order and destroyed in reverse.
  QMainWindow owner;
  Session s;
  ScriptedUi ui;
  FormatReportWindows windows;
  FrmFormatReport* w = nullptr;
};

TEST(FrmFormatReportEditor, ButtonsAndMenusCarryTheirCaptions) {
  Window win;
  // Captions are compared exactly, so the closing blank of "SHADE Area " and the inner blanks of
  // the set-up caption count.
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdAlignLeft", "Left Align"},
      {"CmdAlignRight", "Right Align"},
      {"cmdCenter", "Center"},
      {"cmdBorder", "BORDER Area"},
      {"cmdUndoBorder", "Remove Border"},
      {"cmdShadeArea", "SHADE Area "},
      {"cmdUndoShade", "Remove Shading"},
      {"cmdFontSize", "FONTS "},
      {"cmdPhoto", "Add Photo"},
      {"cmdInsertRow", "Insert Row"},
      {"cmdDelete", "Delete Row"},
      {"cmdRestoreRow", "Restore Last Del or Paste"},
      {"CmdCopy", "Copy"},
      {"cmdPaste", "Paste"},
      {"cmdPageBreak", "Insert Page Break"},
      {"CmdDeletePageBreak", "Delete Page Break"},
      {"cmdHiLite", "Hilght Each Page Top"},
      {"cmdSetUp", " Orientation       Margins     Head/Foot Zoom mode"},
  };
  auto* view = FindChild<SheetView>(win.w, "spFormat");
  for (const auto& [name, caption] : buttons) {
    auto* b = FindChild<QPushButton>(win.w, name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text().toStdString(), caption) << name;
    // Beside the grid, never over it, and wide enough for the caption.
    EXPECT_GE(b->mapTo(win.w, QPoint(0, 0)).x(), view->mapTo(win.w, QPoint(view->width(), 0)).x()) << name;
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << name;
  }
  // Nothing has been deleted or pasted yet, so there is nothing to restore.
  EXPECT_FALSE(FindChild<QPushButton>(win.w, "cmdRestoreRow")->isEnabled());
  const std::pair<const char*, const char*> items[] = {
      {"mnuSave", "&Save Report with Formatting"},
      {"mnuPrintPreview", "Print Pre&view"},
      {"mnuPrint", "&Print"},
      {"mnuExit", "E&xit Format Report"},
      {"mnuCopy", "&Copy"},
      {"mnuPaste", "&Paste"},
  };
  for (const auto& [name, caption] : items) {
    auto* a = FindChild<QAction>(win.w, name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->text().toStdString(), caption) << name;
  }
  EXPECT_EQ(FindChild<QMenu>(win.w, "mnuFile")->title().toStdString(), "&File");
  EXPECT_EQ(FindChild<QMenu>(win.w, "mnuEdit")->title().toStdString(), "Edit ");
}

// The window by keys: the grid it opens in keeps Tab for its cells, Ctrl+Tab and Ctrl+Shift+Tab
// leave it for the buttons, which Tab walks to the set-up button, and Alt+F opens the File menu,
// whose every item has a key of its own.
TEST(FrmFormatReportEditor, TheKeysReachTheButtonsAndTheFileMenuFromTheGrid) {
  Window win;
  win.w->activateWindow();
  // Keyboard focus exists only in an active window; without this wait focusWidget() could be null
  // in the lambdas below.
  ASSERT_TRUE(QTest::qWaitForWindowActive(win.w));
  auto* view = FindChild<SheetView>(win.w, "spFormat");
  view->setFocus(Qt::OtherFocusReason);
  auto focused = [] { return QApplication::focusWidget()->objectName().toStdString(); };
  // Sends the key to whichever widget has the focus at that moment, so each press goes on from
  // where the last one led.
  auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    QApplication::processEvents();
  };
  key(Qt::Key_Tab);
  EXPECT_EQ(focused(), "spFormat");
  key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(focused(), "cmdAlignLeft");
  std::vector<std::string> walk;
  // The limit of 30 ends the walk if Tab never reaches the set-up button; the check after the loop
  // then fails instead of the test hanging.
  for (int i = 0; i < 30 && focused() != "cmdSetUp"; ++i) {
    key(Qt::Key_Tab);
    walk.push_back(focused());
  }
  EXPECT_EQ(walk.back(), "cmdSetUp");
  // A button from the middle of the walk shows that Tab did not jump straight to the last one.
  EXPECT_NE(std::find(walk.begin(), walk.end(), "cmdPageBreak"), walk.end());
  view->setFocus(Qt::OtherFocusReason);
  // Going backwards from the grid enters the buttons at their far end, the one the forward walk
  // finished on.
  key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(focused(), "cmdSetUp");

  auto* file = FindChild<QMenu>(win.w, "mnuFile");
  view->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(win.w, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
  std::vector<std::string> keys;
  // mnemonic() reads the letter after the ampersand, so "E&xit Format Report" gives Alt+X.
  // Comparing the whole list also fixes the order of the items.
  for (QAction* a : file->actions()) keys.push_back(QKeySequence::mnemonic(a->text()).toString().toStdString());
  EXPECT_EQ(keys, (std::vector<std::string>{"Alt+S", "Alt+V", "Alt+P", "Alt+X"}));
  QTest::keyClick(file, Qt::Key_Escape);
  file->hide();
}

// The pop-up Edit menu opens by Shift+F10 and by the Menu key as by a right click, beside the
// active cell, and its items are reached by their letters.
TEST(FrmFormatReportEditor, ShiftF10AndTheMenuKeyOpenThePopUpEditMenuAtTheActiveCell) {
  Window win;
  win.w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(win.w));
  auto* view = FindChild<SheetView>(win.w, "spFormat");
  auto* menu = FindChild<QMenu>(win.w, "mnuEdit");
  struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;
  };
  // The two presses use different rows, so the second cannot pass on the text or menu position of
  // the first.
  const Press presses[] = {{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier, 5},
                           {"MenuKey", Qt::Key_Menu, Qt::NoModifier, 7}};
  for (const Press& p : presses) {
    view->setFocus(Qt::OtherFocusReason);
    win.Select(p.row, p.row);
    win.g().SetActiveCell(1, p.row);
    QApplication::processEvents();
    // Emptied so that the text checked below can only come from this round's Copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, p.key, p.modifiers);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << p.name;
    const QRect cell = view->visualRect(view->sheetModel().IndexOf(1, p.row));
    // The menu's position is in screen coordinates and visualRect gives viewport ones, so one has
    // to be mapped before they are compared.
    const QPoint at = view->viewport()->mapFromGlobal(menu->pos());
    EXPECT_NEAR(at.y(), cell.bottom(), 2) << p.name;
    EXPECT_TRUE(view->viewport()->rect().contains(at)) << p.name;
    // C is the letter marked in "&Copy", so this key both runs the command and closes the menu.
    QTest::keyClick(menu, Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000)) << p.name;
    // Copied rows end in CR LF, which trimmed() takes off before the comparison.
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed().toStdString(), "line " + std::to_string(p.row)) << p.name;
  }
}

TEST(FrmFormatReportEditor, ButtonsRunTheCommandsAndRestoreFollowsDeleteAndPaste) {
  Window win;
  // No block has been selected yet, so the command answers with a message.
  win.Click("cmdBorder");
  EXPECT_EQ(win.ui.TakeTexts(),
            std::vector<std::string>{"Select a block of rows before clicking on the Border Area button"});
  win.Select(2, 3);
  win.Click("cmdShadeArea");
  EXPECT_EQ(win.g().Style(1, 2).backColor, kShadeColour);

  auto* restore = FindChild<QPushButton>(win.w, "cmdRestoreRow");
  // Answers the delete question, which the fixture would otherwise meet with OK.
  win.ui.Answer(Answer::Yes);
  win.Click("cmdDelete");
  EXPECT_EQ(win.ui.TakeTexts(), std::vector<std::string>{"Are you sure you wish to delete?"});
  // Rows 2 and 3 are still selected from the shading step, so two of the 20 rows go.
  EXPECT_EQ(win.g().RowCount(), 18);
  EXPECT_TRUE(restore->isEnabled());
  win.Click("cmdRestoreRow");
  EXPECT_EQ(win.g().RowCount(), 20);
  // One restore uses up what was held, so the button goes off again until the next delete or
  // paste.
  EXPECT_FALSE(restore->isEnabled());

  win.Select(1, 1);
  win.Click("CmdCopy");
  win.Select(5, 5);
  win.Click("cmdPaste");
  EXPECT_EQ(win.g().DisplayText(1, 5), "line 1");
  EXPECT_TRUE(restore->isEnabled());
  // Activation forgets what Restore held and puts marked rows' colours back.
  win.Click("cmdHiLite");
  EXPECT_EQ(win.g().Style(1, 1).backColor, kPageTopColour);
  // Called directly, so the check does not depend on the desktop really switching windows.
  win.w->Activated();
  EXPECT_FALSE(restore->isEnabled());
  EXPECT_EQ(win.g().Style(1, 1).backColor, kRgbWhite);
  EXPECT_EQ(win.ui.TakeTexts(), std::vector<std::string>{});

  // The set-up button clears the marks before the dialog opens.
  bool setUpShown = false;
  // Stands in for the dialog, so nothing modal blocks the test and the colour is read at the very
  // moment the dialog would open.
  win.w->showPageSetup = [&] {
    setUpShown = true;
    EXPECT_EQ(win.g().Style(1, 1).backColor, kRgbWhite);
  };
  win.Click("cmdHiLite");
  win.Click("cmdSetUp");
  EXPECT_TRUE(setUpShown);
}

TEST(FrmFormatReportEditor, AddPhotoShowsThePictureInTheGrid) {
  Window win;
  TempDir dir;
  dir.Write("photo.bmp", MakeBmp(60, 30, Rgb{0, 160, 0}));
  win.Select(4, 4);
  win.ui.File(dir.File("photo.bmp"));
  win.Click("cmdPhoto");
  ASSERT_NE(win.g().Picture(1, 4), nullptr);
  EXPECT_EQ(win.g().Picture(1, 4)->width, 60);
  auto* view = FindChild<SheetView>(win.w, "spFormat");
  // Moves the selection and the active cell off row 4, so that no highlight changes the pixels
  // compared below.
  win.g().ClearSelection();
  win.g().SetActiveCell(1, 1);
  QApplication::processEvents();
  const QRect cell = view->visualRect(view->sheetModel().IndexOf(1, 4));
  EXPECT_NEAR(cell.height(), view->PixelsFromTwips(kPhotoRowTwips), 1);
  // The viewport itself is grabbed, so the coordinates from visualRect fit the image without
  // mapping.
  const QImage shot = view->viewport()->grab().toImage();
  const QColor centre = shot.pixelColor(cell.center());
  EXPECT_EQ(centre, QColor(0, 160, 0));
  // Proportions kept: the picture is twice as wide as high, the cell much wider.
  const int pw = 2 * cell.height();
  // With a cell 100 pixels high the picture is 200 wide and starts 100 left of the centre: 97 left
  // is still green, 104 left is already outside it.
  EXPECT_EQ(shot.pixelColor(cell.center().x() - pw / 2 + 3, cell.center().y()), QColor(0, 160, 0));
  EXPECT_NE(shot.pixelColor(cell.center().x() - pw / 2 - 4, cell.center().y()), QColor(0, 160, 0));
  EXPECT_TRUE(win.ui.boxes.empty());

  // A file that is no picture: error 481.
  dir.Write("text.bmp", "no picture here");
  win.Select(6, 6);
  // The file name ends in .bmp, so it is the content that has to be found unreadable.
  win.ui.File(dir.File("text.bmp"));
  win.Click("cmdPhoto");
  EXPECT_EQ(
      win.ui.TakeTexts(),
      std::vector<std::string>{" Error from sub cmdPhoto_click - Error # 481 was generated by Tavri\rInvalid picture"});
}

TEST(FrmFormatReportEditor, PopUpEditMenuMovesCellsThroughTheClipboard) {
  Window win;
  win.Select(2, 3);
  FindChild<QAction>(win.w, "mnuCopy")->trigger();
  // Every copied row ends in CR LF, the last one too; the text pasted below has the same form.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "line 2\r\nline 3\r\n");
  QGuiApplication::clipboard()->setText("pasted a\r\npasted b\r\n");
  // Only row 7 is selected, yet two lines are pasted: the second runs on into row 8.
  win.Select(7, 7);
  FindChild<QAction>(win.w, "mnuPaste")->trigger();
  EXPECT_EQ(win.g().DisplayText(1, 7), "pasted a");
  EXPECT_EQ(win.g().DisplayText(1, 8), "pasted b");
  // Pasting from the menu leaves Restore off, unlike the Paste button, which turns it on.
  EXPECT_FALSE(FindChild<QPushButton>(win.w, "cmdRestoreRow")->isEnabled());

  // A right button released over the grid without Shift, Ctrl or Alt pops the menu up.
  auto* menu = FindChild<QMenu>(win.w, "mnuEdit");
  win.g().MouseUp(kMouseRight, kShiftKey);
  EXPECT_FALSE(menu->isVisible());
  win.g().MouseUp(kMouseRight, 0);
  // Can be checked at once because the menu pops up without blocking; a menu run modally would
  // hold MouseUp until it closed.
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
}

TEST(QtPictureParts, DecoderAndCanvasDrawTheFilesPicture) {
  const std::string bmp = MakeBmp(8, 4, Rgb{0, 0, 200});
  QtPictureDecoder decoder;
  ASSERT_TRUE(decoder.Measure(bmp));
  EXPECT_EQ(decoder.Measure(bmp)->width, 8);
  EXPECT_EQ(decoder.Measure(bmp)->height, 4);
  // The right first two letters are not enough: a picture that cannot be decoded has no size, and
  // neither has empty data.
  EXPECT_FALSE(decoder.Measure("BM but not really"));
  EXPECT_FALSE(decoder.Measure(""));

  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels of the image are read.
    QPainter painter(&image);
    QtCanvas canvas(painter, QRectF(0, 0, 100, 100));
    canvas.SetScale(0, 0, 1000, 1000);
    // The four numbers are two corners, not a corner and a size. At 10 units a pixel, 200,200 to
    // 600,400 covers pixels 20 to 60 across and 20 to 40 down, so (40, 30) is its centre and (70,
    // 30) lies outside.
    canvas.Picture(200, 200, 600, 400, SheetPicture{bmp, 8, 4});
    // Would cover pixels 0 to 10 each way, which is why (5, 5) must stay white.
    canvas.Picture(0, 0, 100, 100, SheetPicture{"junk", 8, 4});  // draws nothing
  }
  EXPECT_EQ(image.pixelColor(40, 30), QColor(0, 0, 200));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(70, 30), QColor(Qt::white));
}

TEST(QtUiFontDialog, PresetsTheDialogAndReturnsTheChosenFont) {
  QtUi ui;
  FontDialogRequest request;
  request.font = FontSpec{"Courier New", 10, true, false, false, false};
  request.colour = Rgb{0, 0, 255};
  QFont seen;
  // FontDialog does not return until the dialog closes, so the timer is queued first and fires
  // inside the dialog's own event loop. What it sees there is kept in seen for the checks
  // afterwards.
  QTimer::singleShot(0, [&seen] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = dialog->currentFont();
    QFont f = dialog->currentFont();
    f.setUnderline(true);  // an effect box: every family has it, unlike an italic face
    f.setPointSizeF(12);
    dialog->setCurrentFont(f);
    dialog->accept();
  });
  std::optional<FontChoice> choice = ui.FontDialog(request);
  ASSERT_TRUE(choice);
  EXPECT_TRUE(seen.bold());
  EXPECT_DOUBLE_EQ(seen.pointSizeF(), 10);
  EXPECT_TRUE(choice->font.underline);
  EXPECT_FLOAT_EQ(choice->font.size, 12);
  // QFontDialog has no colour to choose, so the colour of the request has to come back with the
  // new font.
  EXPECT_EQ(choice->colour, (Rgb{0, 0, 255}));

  // Cancelling gives an empty result, not the font that was passed in.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  EXPECT_FALSE(ui.FontDialog(request));
}

}  // namespace
}  // namespace tavri
