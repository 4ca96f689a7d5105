#include "ui/qt_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>

#include <functional>

namespace tavri {
namespace {

// Runs `act` on the printer dialog once it is shown.
void WhenPrinterDialogShows(std::function<void(QPrintDialog&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) return act(*d);
    ADD_FAILURE() << "no printer dialog shown";
  });
}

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
