#include "output/forms/frm_format_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <string>
#include <vector>

#include "output/forms/qt_document_output.h"
#include "session/session.h"
#include "support/form_driver.h"
#include "support/scripted_ui.h"
#include "support/paste_cases.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

int Twips(const QWidget* w, int px) { return static_cast<int>(px * 1440.0 / w->logicalDpiX() + 0.5); }

TEST(FrmFormatReportForm, ShowsTheReportWithItsBoldRowsAndClosesAfterItsQuestion) {
  QMainWindow owner;
  Session s;
  ScriptedUi ui;
  FormatReportWindows windows(&owner, FormatReportHost{s, ui, {}});
  EXPECT_EQ(windows.Window(), nullptr);
  Sheet& g = windows.Load();
  FrmFormatReport* w = windows.Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(&windows.Load(), &g);
  EXPECT_EQ(w->objectName().toStdString(), "frmFormatReport");
  EXPECT_EQ(w->windowTitle().toStdString(), "Format Report");
  EXPECT_FALSE(w->isModal());
  EXPECT_FALSE(w->isVisible());
  // Column 1 is 11,300 twips as the view measures it, the grid 720 twips more.
  EXPECT_NEAR(g.ColWidthTwips(1), 11300, 1);

  SetReportRows(g, {"$Market Totals", "  Sales   1,234"});
  BoldCommentRows(g);
  windows.ShowMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->isMaximized() || w->geometry() == w->screen()->availableGeometry());
  auto* view = FindChild<SheetView>(w, "spFormat");
  ASSERT_NE(view, nullptr);
  // As wide as the window lets it be (the test screen may be narrower than the grid).
  const int gridPx = static_cast<int>((g.ColWidthTwips(1) + 720) * w->logicalDpiX() / 1440.0 + 0.5);
  EXPECT_EQ(view->width(), std::min(gridPx, w->centralWidget()->width()));
  EXPECT_NEAR(Twips(w, gridPx), 11300 + 720, 1440.0 / w->logicalDpiX());
  const QModelIndex title = view->sheetModel().IndexOf(1, 1);
  EXPECT_EQ(title.data(Qt::DisplayRole).toString().toStdString(), "Market Totals");
  EXPECT_TRUE(title.data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(view->sheetModel().IndexOf(1, 2).data(Qt::FontRole).value<QFont>().bold());

  windows.Hide();
  EXPECT_FALSE(w->isVisible());
  windows.ShowMaximized();
  // Once the report changed, closing asks first; No ends the window and the next use makes it
  // anew, empty.
  g.SetBold(Block::Cell(1, 2), true);
  ui.Answer(Answer::Cancel);
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ui.Answer(Answer::No);
  EXPECT_TRUE(w->close());
  EXPECT_EQ(ui.Texts(), std::vector<std::string>(2, std::string(kCloseQuestion)));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.Window(), nullptr);
  Sheet& fresh = windows.Load();
  ASSERT_NE(windows.Window(), nullptr);
  EXPECT_NE(fresh.DisplayText(1, 1), "Market Totals");
  EXPECT_NEAR(fresh.ColWidthTwips(1), 11300, 1);
  // A report as it was loaded closes without a question.
  SetReportRows(fresh, {"Plain"});
  windows.ShowMaximized();
  EXPECT_TRUE(windows.Window()->close());
  EXPECT_EQ(ui.boxes.size(), 2u);
}

// The report grid's paste (its Edit menu and Ctrl+V) takes lines as typing takes them, or none: a
// line longer than a row holds, or more lines than rows follow, change no row and are said.
TEST(FrmFormatReportForm, APasteTakesTheLinesTypingTakesOrNone) {
  QMainWindow owner;
  Session s;
  ScriptedUi ui;
  FormatReportWindows windows(&owner, FormatReportHost{s, ui, {}});
  Sheet& g = windows.Load();
  SetReportRows(g, {"$Market Totals", "  Sales   1,234", "", "end"});
  windows.ShowMaximized();
  FrmFormatReport* w = windows.Window();
  QApplication::setActiveWindow(w);
  auto* view = FindChild<SheetView>(w, "spFormat");
  view->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  const Block rows = Block::Range(1, 1, 1, 4);
  const std::string tooLong(kFormatMaxChars + 1, 'x');
  auto ctrlV = [&] { QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier); };
  auto menu = [&] { FindChild<QAction>(w, "mnuPaste")->trigger(); };
  ExpectPastesRefused(
      ui, g, *view, rows,
      {{1, 1, "a\r\n" + tooLong + "\r\nc\r\n", ctrlV,
        "Nothing was pasted: the text for row 2, column 1 has 155 characters, and the cell holds at most 154."},
       {1, 3, "a\r\nb\r\nc\r\n", menu,
        "Nothing was pasted: the block has 3 rows from row 3, and the grid ends at row 4."}});
  g.SetActiveCell(1, 3);
  QGuiApplication::clipboard()->setText(QString::fromStdString("new\r\n" + std::string(kFormatMaxChars, 'y')));
  ctrlV();
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(ShownTexts(*view, rows),
            "$Market Totals\n  Sales   1,234\nnew\n" + std::string(kFormatMaxChars, 'y') + "\n");
  ui.Answer(Answer::No);
  w->close();
}

// The set-up button keeps its caption as its text; its face, four framed groups, shows whole on
// the screens users have.
TEST(FrmFormatReportForm, TheSetUpButtonShowsItsFourGroupsApart) {
  QMainWindow owner;
  Session s;
  ScriptedUi ui;
  FormatReportWindows windows(&owner, FormatReportHost{s, ui, {}});
  windows.Load();
  FrmFormatReport* w = windows.Window();
  ASSERT_NE(w, nullptr);
  auto* setUp = FindChild<QPushButton>(w, "cmdSetUp");
  ASSERT_NE(setUp, nullptr);
  EXPECT_EQ(setUp->text().toStdString(), " Orientation       Margins     Head/Foot Zoom mode");
  const QFontMetrics fm(setUp->font());
  int groups = 0;
  for (const char* g : {"Orientation", "Margins", "Head/Foot", "Zoom mode"}) groups += fm.horizontalAdvance(g);
  for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000)}) {
    w->resize(size);
    w->show();
    QApplication::processEvents();
    EXPECT_GE(setUp->width(), setUp->sizeHint().width()) << size.width();
    // Each group has room of its own beyond its words: the gaps and frames between them.
    EXPECT_GE(setUp->width(), groups + 8 * fm.averageCharWidth()) << size.width();
  }
  w->hide();
}

TEST(QtDocumentOutputForm, WritesAnOpenDocumentAndHandsItOn) {
  QStringList opened;
  ScriptedUi ui;
  QtDocumentOutput out(nullptr, ui, [&opened](const QString& path, const OpenerVerdict& verdict) {
    opened << path;
    verdict(true);
  });
  ASSERT_TRUE(out.OpenDocument(ReportParagraphs({"Market Totals", "", "  1,234"}), DocPage{}).opened);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].endsWith(".odt"));
  QFile file(opened[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // An OpenDocument text is a zip holding its content.
  EXPECT_EQ(file.read(2), QByteArray("PK"));
  file.close();
  QFile::remove(opened[0]);
  ASSERT_TRUE(out.NewDocument().opened);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(QFile::exists(opened[1]));
  QFile::remove(opened[1]);

  QtDocumentOutput refused(nullptr, ui, [](const QString&, const OpenerVerdict& verdict) { verdict(false); });
  const DocumentHandOff kept = refused.NewDocument();
  EXPECT_TRUE(kept.written);
  EXPECT_FALSE(kept.opened);
  EXPECT_EQ(kept.path, refused.LastFile().toStdString());
  EXPECT_TRUE(QFile::exists(refused.LastFile()));
  QFile::remove(refused.LastFile());
}

}  // namespace
}  // namespace tavri
