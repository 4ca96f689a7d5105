// The Path window's map under the sector selection and thematic dialogs, and printed to fit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "base/window_print.h"
#include "form1_fixture.h"
#include "maps/display_model.h"
#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/frm_thematic.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/forms/sector_dialog_windows.h"
#include "maps/map_state.h"
#include "maps/sector_dialogs.h"
#include "maps/sector_fields.h"
#include "mainwindow/forms/frm_dp.h"
#include "sample/sample_market.h"
#include "ui/form_picture.h"

namespace tavri {
namespace {

// The record grids are filled before grid events are switched on, and GridChanged is cleared after
// that, so a test starts with no edit pending. The calculation flags are set by hand, with no
// calculation called here.
struct Form1SectorModes : Form1Fixture {
  Form1SectorModes() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
    form->Maps().Flags.SecMKOn = false;
    Trigger("mnuDisplayPath");
    // Cleared a second time because the display command has run in between; both flags are off
    // when a test begins, whatever it left in them.
    form->Maps().Flags.SecMKOn = false;
    form->Maps().Flags.FacMKOn = false;
  }
  FrmDP* Dp() { return static_cast<FrmDP*>(form->Window("FrmDP")); }
  MapState& Maps() { return form->Maps(); }
  SectorDialogWindows& Dialogs() { return form->SectorDialogs(); }
  // Takes map coordinates and asks the picture for its view on each call, so a redraw that moves
  // the view is followed. Device positions are cut to whole pixels (12.9 reads pixel 12).
  // QImage::pixel gives no usable colour outside the image, so the point must lie within the
  // picture.
  QRgb At(double x, double y) {
    const MapView v = Dp()->Picture1()->View();
    return Dp()->Picture1()->Image().pixel(static_cast<int>(v.ToDeviceX(x)), static_cast<int>(v.ToDeviceY(y)));
  }
  // The sectors whose centre shows the colour.
  int SectorsShowing(QRgb colour) {
    // Sectors count from 1; slot 0 is not a sector, which is why the value lists below also skip
    // their first element.
    int n = 0;
    for (size_t i = 1; i <= static_cast<size_t>(s.model.Header.SectorCount); ++i)
      n += At(s.model.Sectors[i].X, s.model.Sectors[i].Y) == colour;
    return n;
  }
  // Must be called before the call that shows the dialog: the zero timer waits until an event loop
  // runs, and the dialog's own loop is the one meant to run it. Callers capture locals by
  // reference, so the timer has to fire before those go out of scope.
  void WhileShown(std::function<void()> inside) {
    QTimer::singleShot(0, [inside] { inside(); });
  }
};

TEST_F(Form1SectorModes, ConditionLeavesOnlyTheMarkedSectors) {
  ASSERT_TRUE(Dp()->isVisible());
  const std::vector<double> potential = SectorFieldValues(s.model, kFieldPotential, FieldUse::Selection);
  std::vector<double> sorted(potential.begin() + 1, potential.end());
  std::sort(sorted.begin(), sorted.end());
  // With 250 sectors this is sorted[125], so about half of the sectors lie above it.
  const double median = sorted[sorted.size() / 2];
  // The cast drops the fraction, since the limit is typed as a whole number: 812.6 becomes "812".
  const QString limit = QString::number(static_cast<long long>(median));

  Dialogs().LoadSelSecFields();
  FrmShowSelSec& d = Dialogs().SelSec();
  WhileShown([&] {
    d.cmbField()->setCurrentIndex(kFieldPotential);
    // Entry 3 is the "greater than" comparison, as the caption checked below confirms.
    d.cmbCompare()->setCurrentIndex(3);
    d.txtValue()->setText(limit);
    FindChild<QPushButton>(&d, "CmdOK")->click();
  });
  const std::string caption = ShowSelectedSectors(s, Maps(), Dialogs());
  EXPECT_EQ(caption, "Potential $ > " + limit.toStdString());
  Dp()->DisplayModel();

  // Every marked sector shows its disc; most of the others leave the picture white there.
  int marked = 0;
  int markedShown = 0;
  int otherWhite = 0;
  for (size_t i = 1; i <= static_cast<size_t>(s.model.Header.SectorCount); ++i) {
    const QRgb c = At(s.model.Sectors[i].X, s.model.Sectors[i].Y);
    // Compares with the typed limit and not with the median: with a median of 812.6 and a limit of
    // 812, the median sector itself is marked.
    if (potential[i] > limit.toDouble()) {
      EXPECT_EQ(s.model.SectorShowFlags[i], -1);
      ++marked;
      markedShown += c == qRgb(0, 128, 0);
    } else {
      EXPECT_EQ(s.model.SectorShowFlags[i], 0);
      // Counts every colour other than the disc green, not just white.
      otherWhite += c != qRgb(0, 128, 0);
    }
  }
  EXPECT_GT(marked, 50);
  EXPECT_GE(markedShown, marked * 9 / 10);  // a facility or barrier drawn later covers a few
  EXPECT_GT(otherWhite, (250 - marked) * 8 / 10);
}

TEST_F(Form1SectorModes, ThematicClassesColourTheDiscsWithTheirLegend) {
  Dialogs().LoadThematicFields();
  FrmThematic& d = Dialogs().Thematic();
  const std::vector<double> income = SectorFieldValues(s.model, kFieldMedianIncome, FieldUse::Thematic);
  std::vector<double> sorted(income.begin() + 1, income.end());
  std::sort(sorted.begin(), sorted.end());
  std::array<QString, 4> limits;
  // The limits fall from class to class: of 250 sorted incomes they take elements 200, 150, 100
  // and 50, which puts about 50 sectors in each of the five classes. The check for more than 20
  // leaves room for discs that are covered.
  for (size_t k = 0; k < 4; ++k)
    limits[k] = QString::number(static_cast<long long>(sorted[sorted.size() * (4 - k) / 5]));
  WhileShown([&] {
    d.CmbTheFld()->setCurrentIndex(kFieldMedianIncome);
    // Qt emits activated only when a person picks an entry, so setting the index in code needs the
    // signal sent by hand.
    emit d.CmbTheFld()->activated(kFieldMedianIncome);
    for (int k = 0; k < 4; ++k) d.txtGT(k)->setText(limits[static_cast<size_t>(k)]);
    FindChild<QPushButton>(&d, "CmdOK")->click();
  });
  ShowThematicFromPath(s, Maps(), Dialogs(), ui);
  ASSERT_TRUE(Maps().Flags.ThematicMode);
  Dp()->DisplayModel();

  const std::array<QRgb, 5> colours{qRgb(255, 0, 0), qRgb(255, 128, 255), qRgb(255, 255, 0), qRgb(0, 255, 255),
                                    qRgb(0, 0, 255)};
  for (size_t k = 0; k < 5; ++k) EXPECT_GT(SectorsShowing(colours[k]), 20) << "class " << k;
  EXPECT_EQ(SectorsShowing(qRgb(0, 128, 0)), 0);

  // The legend's discs stand down the upper-left corner, one per class.
  const MapView& v = Maps().View;
  // u keeps the sign of Bottom - Top, so the offsets hold for a vertical axis running either way.
  // With Top 36 and Bottom 0, u is -1: the first disc is read at Left + 1 and 34.5, the second at
  // 33.9.
  const double u = (static_cast<double>(v.Bottom) - v.Top) / 36;
  auto legendDisc = [&](int j) { return At(v.Left - u, v.Top + u * (0.6 * j + 1.5)); };
  for (int j = 0; j < 5; ++j) EXPECT_EQ(legendDisc(j), colours[static_cast<size_t>(j)]) << j;
  EXPECT_EQ(Maps().Thematic.Limits[0], limits[0].toStdString());
  EXPECT_EQ(Maps().Thematic.FieldCaption, "Median Household Income");

  // Legend Off: the classes without the legend.
  WhileShown([&] {
    // Only the legend choice changes; the dialog is the same object as before, and the field and
    // limits are not entered again.
    FindChild<QRadioButton>(&d, "LegOff")->click();
    FindChild<QPushButton>(&d, "CmdOK")->click();
  });
  ShowThematicFromPath(s, Maps(), Dialogs(), ui);
  Dp()->DisplayModel();
  EXPECT_FALSE(s.run.ThematicLegendOn);
  int legend = 0;
  for (int j = 0; j < 5; ++j) legend += legendDisc(j) == colours[static_cast<size_t>(j)];
  // One match is allowed, because an ordinary sector disc may happen to lie where a legend disc
  // stood.
  EXPECT_LT(legend, 2);
  EXPECT_GT(SectorsShowing(colours[0]), 20);
}

TEST_F(Form1SectorModes, MapPrintsToOnePdfPageInLandscape) {
  TempDir dir;
  const std::string pdf = dir.path() + "map.pdf";
  PrintChoice choice;
  choice.outputFile = pdf;
  ui.Printer(choice);
  Dp()->showNormal();
  Dp()->resize(1000, 600);
  // Lets the new size reach the central widget before the port is made and the sizes are compared.
  QApplication::processEvents();
  WidgetPicturePort port(Dp()->centralWidget());
  // The landscape check at the end means something only if the picture is wider than it is high.
  ASSERT_GT(Dp()->centralWidget()->width(), Dp()->centralWidget()->height());
  EXPECT_EQ(PrintWindowToFit(ui, s.paper, port), WindowPrintResult::Printed);
  EXPECT_TRUE(ui.Texts().empty());
  // The picture is measured in device pixels: a 1000 by 600 widget at a ratio of 2 gives 2000 by
  // 1200.
  EXPECT_EQ(port.Picture().size(), Dp()->centralWidget()->size() * Dp()->centralWidget()->devicePixelRatio());

  QFile f(QString::fromStdString(pdf));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Latin-1 turns each byte into one character, so the binary parts of the PDF do not disturb the
  // search.
  const QString text = QString::fromLatin1(f.readAll());
  // The [^s] keeps the page tree's "/Type /Pages" out of the count.
  EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
  const QRegularExpressionMatch box =
      QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)").match(text);
  ASSERT_TRUE(box.hasMatch());
  EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
}

}  // namespace
}  // namespace tavri
