// The market share display's sector colouring dialogs: the view they were chosen over is drawn
// again at once in the new colouring, never left blank until the next facility is typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>

#include "base/number_format.h"
#include "form1_fixture.h"
#include "maps/forms/map_picture_widget.h"
#include "maps/mktshare/mkt_share_display.h"
#include "mainwindow/forms/frm_dms.h"
#include "sample/sample_market.h"

namespace tavri {
namespace {

struct FrmDMSColouring : Form1Fixture {
  FrmDMSColouring() {
    MakeSampleMarket({.facilities = 40, .sectors = 250}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  FrmDMS* Dms() { return static_cast<FrmDMS*>(form->Window("FrmDMS")); }
  int Count(QRgb colour) {
    const QImage& img = Dms()->Picture1()->Image();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  // The profile dialog, once it shows: three limits and Apply, or Cancel.
  void AnswerProfile(std::vector<QString> limits) {
    QTimer::singleShot(0, [this, limits = std::move(limits)] {
      auto* dialog = Dms()->findChild<QDialog*>("frmLSProfile");
      ASSERT_NE(dialog, nullptr);
      for (size_t k = 0; k < limits.size(); ++k)
        FindChild<QLineEdit>(dialog, QString("txtGT_%1").arg(k))->setText(limits[k]);
      FindChild<QPushButton>(dialog, limits.empty() ? "cmdCancel" : "cmdApply")->click();
    });
  }
};

TEST_F(FrmDMSColouring, LifestyleApplyRedrawsTheFacilityInItsGroupsAtOnce) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  const std::string key = MapKeyText(s.model.Facilities[1].MapKey);
  auto* entry = FindChild<QLineEdit>(Dms(), "txtFacSec");
  entry->setFocus();
  entry->setText(QString::fromStdString(key));
  PressKey(entry, Qt::Key_Return);
  const int regularGreen = Count(qRgb(0, 128, 0));
  ASSERT_GT(regularGreen, 100);
  const QImage regular = Dms()->Picture1()->Image().copy();

  AnswerProfile({"150", "100", "10"});
  FindChild<QRadioButton>(Dms(), "optSC_2")->click();
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_EQ(FindChild<QLabel>(Dms(), "Label1_0")->text().toStdString(), "Facility " + key);
  // The sectors in the profile's colours, the facility still shown.
  const QImage profiled = Dms()->Picture1()->Image().copy();
  EXPECT_NE(profiled, regular);
  EXPECT_GT(Count(qRgb(255, 0, 0)) + Count(qRgb(0, 255, 255)) + Count(qRgb(0, 0, 255)), 100);

  // Cancel goes back to the regular colouring of the same facility.
  AnswerProfile({});
  FindChild<QRadioButton>(Dms(), "optSC_2")->click();
  EXPECT_TRUE(FindChild<QRadioButton>(Dms(), "optSC_0")->isChecked());
  EXPECT_EQ(FindChild<QLabel>(Dms(), "Label1_0")->text().toStdString(), "Facility " + key);
  EXPECT_EQ(Dms()->Picture1()->Image(), regular);
}

// "Regular" chosen is what the next model's map shows: the lifestyle profile applied on the last
// model is forgotten with it, and the dialog asks for limits afresh.
TEST_F(FrmDMSColouring, AnotherModelOpensTheWindowInRegularColouring) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  auto show = [this](size_t facility) {
    auto* entry = FindChild<QLineEdit>(Dms(), "txtFacSec");
    entry->setFocus();
    entry->setText(QString::fromStdString(MapKeyText(s.model.Facilities[facility].MapKey)));
    PressKey(entry, Qt::Key_Return);
  };
  auto profileColours = [this] { return Count(qRgb(255, 0, 0)) + Count(qRgb(0, 255, 255)); };
  show(10);
  const int regular = profileColours();
  AnswerProfile({"150", "100", "50"});
  FindChild<QRadioButton>(Dms(), "optSC_2")->click();
  ASSERT_GT(profileColours(), regular + 100);
  FindChild<QPushButton>(Dms(), "cmdExit")->click();

  // Another model comes in: the window forgets what it drew and chose of this one.
  Dms()->ModelReplaced();
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  EXPECT_TRUE(FindChild<QRadioButton>(Dms(), "optSC_0")->isChecked());
  show(10);
  EXPECT_LT(profileColours(), regular + 50);
  EXPECT_FALSE(Dms()->Display().Profile.on);
  EXPECT_EQ(Dms()->Display().Profile.limits, (std::array<int16_t, 3>{}));
  EXPECT_EQ(Dms()->findChild<QDialog*>("frmLSProfile"), nullptr);
}

// The arrows walk the Sectors options without choosing one: a plain Down on Regular opened the
// thematic dialog at once. Space, Enter and a click choose the option with the focus.
TEST_F(FrmDMSColouring, TheArrowsWalkTheSectorsOptionsAndSpaceOrEnterChooses) {
  Trigger("mnuDisplayMktShr");
  ASSERT_TRUE(Dms()->isVisible());
  auto* regular = FindChild<QRadioButton>(Dms(), "optSC_0");
  auto* thematic = FindChild<QRadioButton>(Dms(), "optSC_1");
  auto* lifestyle = FindChild<QRadioButton>(Dms(), "optSC_2");
  QApplication::setActiveWindow(Dms());
  regular->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(regular, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), thematic);
  QTest::keyClick(thematic, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), lifestyle);
  QTest::keyClick(lifestyle, Qt::Key_Up);
  QTest::keyClick(thematic, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), regular);
  EXPECT_TRUE(regular->isChecked());
  EXPECT_EQ(Dms()->findChild<QDialog*>("frmLSProfile"), nullptr);
  EXPECT_TRUE(ui.Texts().empty());

  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
    QApplication::setActiveWindow(Dms());
    regular->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(regular, Qt::Key_Up);  // round to Lifestyle
    ASSERT_EQ(QApplication::focusWidget(), lifestyle);
    bool profileShown = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = Dms()->findChild<QDialog*>("frmLSProfile");
      profileShown = dialog && dialog->isVisible();
      if (dialog) FindChild<QPushButton>(dialog, "cmdCancel")->click();
    });
    QTest::keyClick(lifestyle, key);
    EXPECT_TRUE(profileShown);
    EXPECT_TRUE(regular->isChecked());  // Cancel went back to Regular
  }
}

}  // namespace
}  // namespace tavri
