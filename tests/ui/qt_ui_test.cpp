#include "ui/qt_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "base/paginator.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Runs `act` on the dialog of that kind once it is shown.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) return act(*d);
    ADD_FAILURE() << "no such dialog shown";
  });
}

void WhenPrinterDialogShows(std::function<void(QPrintDialog&)> act) { WhenShown<QPrintDialog>(std::move(act)); }
void WhenFileDialogShows(std::function<void(QFileDialog&)> act) { WhenShown<QFileDialog>(std::move(act)); }

TEST(QtUiPrinterDialog, OffersTheSelectionAsAskedAndCancelGivesNothing) {
  QtUi ui;
  PrintDialogRequest rq;
  rq.selection = SelectionChoice::Chosen;
  rq.hidePrintToFile = true;
  bool seen = false;
  WhenPrinterDialogShows([&](QPrintDialog& d) {
    seen = true;
    EXPECT_TRUE(d.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(d.printRange(), QAbstractPrintDialog::Selection);
    // The range choices are in view, the preselected Selection among them.
    bool selectionShown = false;
    for (QRadioButton* r : d.findChildren<QRadioButton*>())
      if (r->isChecked() && r->text().contains("Selection")) selectionShown = r->isVisible();
    EXPECT_TRUE(selectionShown);
    // Hidden as asked, unless no printer is installed: a file is then the only way to print.
    EXPECT_EQ(d.testOption(QAbstractPrintDialog::PrintToFile), QPrinterInfo::availablePrinters().isEmpty());
    d.reject();
  });
  EXPECT_FALSE(ui.PrinterDialog(rq).has_value());
  EXPECT_TRUE(seen);
}

TEST(QtUiPrinterDialog, WithoutASelectionChoiceItIsNotOffered) {
  QtUi ui;
  PrintDialogRequest rq;
  rq.selection = SelectionChoice::Off;
  rq.copies = 2;
  WhenPrinterDialogShows([](QPrintDialog& d) {
    EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(d.printRange(), QAbstractPrintDialog::AllPages);
    d.accept();
  });
  std::optional<PrintChoice> c = ui.PrinterDialog(rq);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->copies, 2);
  EXPECT_EQ(c->range, PrintDialogRange::All);
  EXPECT_GT(c->paperWidth, 0);
  EXPECT_GE(c->paperHeight, c->paperWidth);
  EXPECT_TRUE(c->printerName.empty() != c->outputFile.empty());
}

// Opens the printer's properties, where Qt's printer dialog shows the paper, runs `act` on their
// page size choice and closes them with OK.
void WithPaperChoice(QPrintDialog& d, std::function<void(QComboBox&)> act) {
  QPushButton* properties = d.findChild<QPushButton*>(QStringLiteral("properties"));
  ASSERT_NE(properties, nullptr);
  bool seen = false;
  QTimer::singleShot(0, [&seen, act] {
    auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    if (QComboBox* combo = shown->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
      seen = true;
      act(*combo);
    }
    shown->accept();
  });
  properties->click();
  EXPECT_TRUE(seen);
}

// The dialog opens on the document's paper and gives it back on OK, whether or not the user looked
// at the paper; a paper the user picks there is the one given back.
TEST(QtUiPrinterDialog, OpensOnTheDocumentsPaper) {
  const PaperSize letter;
  const PaperSize a4{11906, 16838};
  struct Case {
    const char* name;
    PaperSize document;
    bool opened;         // the printer's properties, where the paper shows
    const char* picked;  // a page size the user picks there; null: left as it opened
    PaperSize answered;
  };
  const Case cases[] = {
      {"Letter", letter, false, nullptr, letter},          {"A4", a4, false, nullptr, a4},
      {"Letter looked at", letter, true, nullptr, letter}, {"A4 looked at", a4, true, nullptr, a4},
      {"A4 picked over Letter", letter, true, "A4", a4},
  };
  for (const Case& c : cases) {
    QtUi ui;
    PrintDialogRequest rq;
    rq.paperWidth = c.document.width;
    rq.paperHeight = c.document.height;
    WhenPrinterDialogShows([&](QPrintDialog& d) {
      if (c.opened) {
        WithPaperChoice(d, [&](QComboBox& combo) {
          const QString shown = c.document == letter ? QStringLiteral("Letter") : QStringLiteral("A4");
          EXPECT_TRUE(combo.currentText().startsWith(shown)) << c.name << ": " << combo.currentText().toStdString();
          if (c.picked) {
            const int i = combo.findText(QString::fromLatin1(c.picked), Qt::MatchStartsWith);
            ASSERT_GE(i, 0) << c.name;
            combo.setCurrentIndex(i);
          }
        });
      }
      d.accept();
    });
    std::optional<PrintChoice> choice = ui.PrinterDialog(rq);
    ASSERT_TRUE(choice.has_value()) << c.name;
    // Qt gives a named size back in whole points; a twip is a twentieth of a point.
    EXPECT_NEAR(choice->paperWidth, c.answered.width, 20) << c.name;
    EXPECT_NEAR(choice->paperHeight, c.answered.height, 20) << c.name;
  }
}

TEST(QtUiFileDialog, AnOpenDialogTakesANewNameUnlessTheFileMustExist) {
  QtUi ui;
  TempDir dir;
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = "Text Files (*.txt)|*.txt| all files (*.*)|*.*";
  rq.initialFolder = dir.path();
  // The tab exports name their new file in an open dialog.
  WhenFileDialogShows([&](QFileDialog& d) {
    EXPECT_EQ(d.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(d.directory().absolutePath(), QDir(QString::fromStdString(dir.path())).absolutePath());
    d.selectFile("new.txt");
    static_cast<QDialog&>(d).accept();
  });
  std::optional<std::string> chosen = ui.FileDialog(rq);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir.File("new.txt"));

  // The name filter the user switched to is the one reported (Format Report reads a formatted
  // report only when its filter was chosen).
  WhenFileDialogShows([&](QFileDialog& d) {
    d.selectNameFilter(d.nameFilters().at(1));
    d.selectFile("report.any");
    static_cast<QDialog&>(d).accept();
  });
  std::optional<FileChoice> choice = ui.FileDialogChoice(rq);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->filterIndex, 2);

  rq.mustExist = true;
  WhenFileDialogShows([](QFileDialog& d) {
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
    d.reject();
  });
  EXPECT_FALSE(ui.FileDialog(rq).has_value());
}

// Save Model As of a Tactics model proposes the model's own path under the filter "*.p*": the
// dialog keeps the name, also when the filter is chosen again, and never writes the pattern in.
TEST(QtUiFileDialog, ASaveDialogKeepsTheProposedNameUnderAPatternFilter) {
  QtUi ui;
  TempDir dir;
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = "All Files (*.*)|*.*|  Tactic files (*.p*)|*.p*";
  rq.filterIndex = 2;
  rq.fileName = dir.File("riverton.p1");
  std::string shown;
  std::string rechosen;
  WhenFileDialogShows([&](QFileDialog& d) {
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    shown = name->text().toStdString();
    d.selectNameFilter(d.nameFilters().at(0));
    d.selectNameFilter(d.nameFilters().at(1));
    rechosen = name->text().toStdString();
    static_cast<QDialog&>(d).accept();
  });
  const std::optional<FileChoice> choice = ui.FileDialogChoice(rq);
  EXPECT_EQ(shown, "riverton.p1");
  EXPECT_EQ(rechosen, "riverton.p1");
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, dir.File("riverton.p1"));
  EXPECT_EQ(choice->filterIndex, 2);
}

// The window a box stands on, seen while it shows; the box is then answered.
QWidget* OwnerOfNextBox(QtUi& ui) {
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&owner] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    owner = box->parentWidget();
    static_cast<QDialog*>(box)->done(0);
  });
  ui.MsgBox("Which window?");
  return owner;
}

TEST(QtUiDialogOwner, ABoxStandsOnTheWindowThatAskedAndClosingItGoesBackThere) {
  QMainWindow main;
  main.show();
  QMainWindow map(&main, Qt::Window);  // a map or graph window of the main window
  QtUi ui(&main);
  main.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(OwnerOfNextBox(ui), &main);

  map.show();
  map.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &map);
  EXPECT_EQ(OwnerOfNextBox(ui), &map);
  // A second box of the same command, before the window system handed the activation back.
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(OwnerOfNextBox(ui), &map);

  // A box asked from inside a dialog of the program stands on that dialog.
  QInputDialog dialog(&map);
  QWidget* inner = nullptr;
  QTimer::singleShot(0, [&] {
    inner = OwnerOfNextBox(ui);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_EQ(inner, &dialog);

  // A hidden window owns nothing: the main window takes its boxes.
  map.hide();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(OwnerOfNextBox(ui), &main);
}

// A command that asked from its own dialog and goes on after the dialog closed (the summary after
// the ring groups) asks from the window that opened the dialog, not from the main window.
TEST(QtUiDialogOwner, AfterTheAskingDialogClosedTheWindowThatOpenedItOwnsTheBox) {
  QMainWindow main;
  main.show();
  QMainWindow groups(&main, Qt::Window);
  groups.show();
  QtUi ui(&main);
  groups.activateWindow();
  QApplication::processEvents();
  {
    QDialog asking(&groups);
    QWidget* inside = nullptr;
    QTimer::singleShot(0, [&] {
      inside = OwnerOfNextBox(ui);
      asking.accept();
    });
    asking.exec();
    EXPECT_EQ(inside, &asking);
    // Closed, before the window system hands the activation back.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(OwnerOfNextBox(ui), &groups);
  }
  // A dialog closed but kept, two levels down: the nearest window still shown.
  QDialog outer(&groups);
  QDialog inner(&outer);
  outer.show();
  inner.show();
  inner.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(OwnerOfNextBox(ui), &inner);
  inner.hide();
  outer.hide();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(OwnerOfNextBox(ui), &groups);
}

// A map window's own dialog (the barrier picker) asks nothing of the Ui; after it closed, the box of
// the command that goes on stands on the map window, not on the main window where the last box
// stood, so closing the box leaves the map window in front.
TEST(QtUiDialogOwner, AfterAMapWindowsOwnDialogClosedTheMapWindowOwnsTheBox) {
  QMainWindow main;
  main.show();
  QMainWindow map(&main, Qt::Window);
  map.show();
  QtUi ui(&main);
  // The picker is kept hidden for its next use, or gone.
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept);
    main.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(OwnerOfNextBox(ui), &main);
    map.activateWindow();
    QApplication::processEvents();
    auto picker = std::make_unique<QDialog>(&map);
    QTimer::singleShot(0, [&] { picker->accept(); });
    picker->exec();
    if (!kept) picker.reset();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(OwnerOfNextBox(ui), &map);
  }
}

TEST(QtUiDialogOwner, AKeptDialogStandsOnTheAskingWindowWhileShownAndGoesBackToItsOwner) {
  QMainWindow main;
  main.show();
  QMainWindow map(&main, Qt::Window);
  QDialog kept(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  map.show();
  map.activateWindow();
  QApplication::processEvents();
  {
    ShownOverAsker over(kept);
    EXPECT_EQ(kept.parentWidget(), &map);
    EXPECT_EQ(kept.windowFlags(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  }
  EXPECT_EQ(kept.parentWidget(), &main);
  EXPECT_TRUE(kept.isWindow());

  // Asked from the main window it stays where it is.
  main.activateWindow();
  QApplication::processEvents();
  {
    ShownOverAsker over(kept);
    EXPECT_EQ(kept.parentWidget(), &main);
  }
  EXPECT_EQ(kept.parentWidget(), &main);
}

TEST(QtUiProgress, AModalBarWhoseCancelTheWorkSeesAndWhichEndsWithIt) {
  QWidget window;
  QtUi ui(&window);
  EXPECT_FALSE(ui.Cancelled());
  ui.SetProgress(0);
  QProgressDialog* bar = ui.ProgressDialog();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->windowModality(), Qt::ApplicationModal);
  ui.SetProgress(40);
  EXPECT_EQ(bar->value(), 40);
  EXPECT_FALSE(ui.Cancelled());
  auto* cancel = bar->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_TRUE(ui.Cancelled());
  // The work keeps what it did and ends the bar; the next work starts uncancelled.
  ui.SetProgress(-1);
  EXPECT_EQ(ui.ProgressDialog(), nullptr);
  EXPECT_FALSE(ui.Cancelled());
  ui.SetProgress(-1);
}

// Work that looks at Cancel between two moves of the bar sees a Cancel click or Escape on the
// shown bar within a look or two, the bar's value never moving meanwhile.
TEST(QtUiProgress, ALookAtCancelLetsTheBarsClickOrEscapeThrough) {
  enum class Press { Click, Escape };
  for (const Press press : {Press::Click, Press::Escape}) {
    SCOPED_TRACE(press == Press::Click ? "Cancel clicked" : "Escape pressed");
    QMainWindow main;
    main.show();
    QtUi ui(&main);
    ui.SetProgress(30);
    QProgressDialog* bar = ui.ProgressDialog();
    ASSERT_NE(bar, nullptr);
    auto* cancel = bar->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    bar->show();
    QApplication::processEvents();
    if (press == Press::Click) {
      // As the window system hands the click over: queued until events run.
      QTimer::singleShot(0, cancel, &QPushButton::click);
    } else {
      // Enter typed ahead for the command's last box is no Cancel.
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QApplication::postEvent(bar, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QApplication::postEvent(bar, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
      }
      QElapsedTimer typed;
      typed.start();
      while (typed.elapsed() < qint64{3} * kBarInputEveryMs) EXPECT_FALSE(ui.Cancelled());
      EXPECT_TRUE(bar->isVisible());
      QApplication::postEvent(bar, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    while (!seen && clock.elapsed() < 1000) seen = ui.Cancelled();
    EXPECT_TRUE(seen);
    EXPECT_LT(clock.elapsed(), qint64{2} * kBarInputEveryMs + 50);
    ui.SetProgress(-1);
  }
}

// Before the bar shows (the work's first moments), an Escape stops the work as the shown bar's
// Escape does, and every other click and key goes nowhere, as the modal bar would take it.
TEST(QtUiProgress, AnEscapeBeforeTheBarShowsCancelsTheWork) {
  struct Case {
    std::vector<Qt::Key> keys;
    bool cancels;
  };
  const Case cases[] = {
      {{Qt::Key_Escape}, true},
      {{Qt::Key_A, Qt::Key_Return, Qt::Key_Escape}, true},
      {{Qt::Key_A, Qt::Key_Return}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys.size()) + " keys");
    QMainWindow main;
    auto* edit = new QLineEdit(&main);
    main.setCentralWidget(edit);
    main.show();
    edit->setFocus();
    QApplication::processEvents();
    QtUi ui(&main);
    ui.SetProgress(5);
    QProgressDialog* bar = ui.ProgressDialog();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->isVisible());
    for (const Qt::Key key : c.keys) {
      const QString text = key == Qt::Key_A ? QStringLiteral("a") : QString();
      QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
      QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    while (!seen && clock.elapsed() < qint64{4} * kBarInputEveryMs) seen = ui.Cancelled();
    EXPECT_EQ(seen, c.cancels);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(edit->text(), QString());
    // The work ends the bar; the next work starts uncancelled, and keys reach the window again.
    ui.SetProgress(-1);
    EXPECT_FALSE(ui.Cancelled());
    QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("b"));
  }
}

// A step that gives no count shows a busy bar with the step named; the next percent shows a
// counting bar again.
TEST(QtUiProgress, ABusyStepShowsTheStepUntilTheNextPercent) {
  QWidget window;
  QtUi ui(&window);
  ui.SetProgress(95);
  ui.SetProgressBusy("Compressing the workbook");
  QProgressDialog* bar = ui.ProgressDialog();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(bar->labelText(), "Compressing the workbook");
  ui.SetProgress(100);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 100);
  EXPECT_EQ(bar->labelText(), "");
  ui.SetProgress(-1);
  // Busy from the start, too.
  ui.SetProgressBusy("Compressing the workbook");
  ASSERT_NE(ui.ProgressDialog(), nullptr);
  EXPECT_EQ(ui.ProgressDialog()->maximum(), 0);
  ui.SetProgress(-1);
  EXPECT_EQ(ui.ProgressDialog(), nullptr);
}

// Runs `act` on the dialog of that kind once it shows, looking again until it does: ending a
// shown bar lets pending events run before the box opens.
template <class Dialog>
void OnceShown(std::function<void(Dialog&)> act) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) {
        poll->deleteLater();
        poll->stop();
        return act(*d);
      }
    }
    if (++*tries > 500) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no such dialog shown";
    }
  });
  poll->start(10);
}

// A box of long work stands alone in front with the keys: the bar that showed is gone before the
// box picks its owner, and the work's next step shows a new bar.
TEST(QtUiProgress, ABoxOfTheWorkEndsTheBarAndTakesTheKeys) {
  QMainWindow main;
  main.show();
  QtUi ui(&main);
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "after Cancel" : "while running");
    ui.SetProgress(66);
    QProgressDialog* bar = ui.ProgressDialog();
    ASSERT_NE(bar, nullptr);
    bar->show();
    QApplication::processEvents();
    if (cancelled) {
      bar->findChild<QPushButton*>()->click();
      ASSERT_TRUE(ui.Cancelled());
    }
    bool barGone = false;
    bool boxIsModal = false;
    QWidget* owner = nullptr;
    OnceShown<QMessageBox>([&](QMessageBox& box) {
      barGone = ui.ProgressDialog() == nullptr;
      boxIsModal = QApplication::activeModalWidget() == &box;
      owner = box.parentWidget();
      box.accept();
    });
    EXPECT_EQ(ui.MsgBox("Zero draw is not allowed - please change"), Answer::OK);
    EXPECT_TRUE(barGone);
    EXPECT_TRUE(boxIsModal);
    EXPECT_EQ(owner, &main);
    // A Cancel clicked before the box still stops the work after it; ending the bar forgets it.
    EXPECT_EQ(ui.Cancelled(), cancelled);
    ui.SetProgress(70);
    ASSERT_NE(ui.ProgressDialog(), nullptr);
    EXPECT_EQ(ui.Cancelled(), cancelled);
    ui.SetProgress(-1);
    EXPECT_FALSE(ui.Cancelled());
  }
  // So do the input box and the file dialogs.
  ui.SetProgress(10);
  OnceShown<QInputDialog>([&](QInputDialog& d) {
    EXPECT_EQ(ui.ProgressDialog(), nullptr);
    d.reject();
  });
  EXPECT_EQ(ui.InputBox("Key?"), std::nullopt);
}

// The title carries what the user must know (the allowed range, the current value): the boxes
// are at least as wide as their whole title.
TEST(QtUiBoxes, AreAtLeastAsWideAsTheirTitle) {
  QtUi ui;
  const std::string title = "Facility zoom factor, a number from .1 to 20";
  const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(title));
  int shown = 0;
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    ++shown;
    EXPECT_GT(box.width(), titleWidth);
    box.accept();
  });
  ui.MsgBox("Zoom?", MsgStyle(MsgButtons::OK), title);
  WhenShown<QInputDialog>([&](QInputDialog& box) {
    ++shown;
    EXPECT_GT(box.width(), titleWidth);
    EXPECT_EQ(box.windowTitle().toStdString(), title);
    box.reject();
  });
  EXPECT_FALSE(ui.InputBox("Zoom?", title, "5").has_value());
  WhenShown<QInputDialog>([&](QInputDialog& box) {
    ++shown;
    EXPECT_GT(box.width(), titleWidth);
    box.reject();
  });
  EXPECT_FALSE(ui.InputBox("Zoom?", title, "5", InputPlacement::HalfWindowDown).has_value());
  EXPECT_EQ(shown, 3);
}

// The folder chooser's title says "click on save": its button says Save.
TEST(QtUiFolderDialog, TheButtonReadsAsTheTitleSays) {
  QtUi ui;
  bool seen = false;
  WhenFileDialogShows([&](QFileDialog& d) {
    seen = true;
    EXPECT_EQ(d.labelText(QFileDialog::Accept), "Save");
    EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
    d.reject();
  });
  EXPECT_FALSE(ui.FolderDialog("Choose the directory you want and click on save", QDir::tempPath().toStdString()));
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tavri

TEST(QtFilter, PairsBecomeNameFiltersWithTheChosenOneSelected) {
  QString selected;
  const QString f = tavri::QtFilter("Model Files (*.bal;*.p1)|*.bal;*.p1|All Files (*.*)|*.*", 2, &selected);
  EXPECT_EQ(f, "Model Files (*.bal *.p1);;All Files (*)");
  // Every file shows under "*.*", also one without a dot.
  EXPECT_EQ(selected, "All Files (*)");
  tavri::QtFilter("sys file (*.sys)|*.sys", 1, &selected);
  EXPECT_EQ(selected, "sys file (*.sys)");
}
