// The market share display's facility and sector box typed into as a hurried user types: an emptied
// box, letters, a key above and below any the model holds and a good one, sent off with Enter and
// Tab in either mode. Each asserts the window's own words, where the focus is, what the box shows
// and that a refusal leaves the view and the model as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "entry_typing.h"
#include "form1_fixture.h"
#include "mainwindow/forms/frm_dms.h"
#include "maps/mktshare/mkt_share_display.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

struct EntryInventoryDisplay : Form1Fixture {
  EntryInventoryDisplay() { LoadSampleMarket(); }
};

// The box is read on Enter and on leaving it alike. A key that names no record is refused in the
// window's words and the box is emptied, as the window always has, and the focus comes back to the
// box whatever was typed and in either mode, so the key typed next goes there. An emptied box asks
// nothing; a good key draws its view.
TEST_F(EntryInventoryDisplay, TheFacilityOrSectorBoxIsReadAlikeOnEnterAndTab) {
  auto* dms = static_cast<FrmDMS*>(OpenInFront("mnuDisplayMktShr", "FrmDMS"));
  ASSERT_TRUE(dms);
  ui.AnswerAllWith(Answer::OK);
  struct Row {
    bool facilityMode;
    std::string typed;
    std::string message;  // empty: taken, or an emptied box that asks nothing
  };
  const std::string facility = MapKeyText(s.model.Facilities[3].MapKey);
  const std::string sector = MapKeyText(s.model.Sectors[2].MapKey);
  const std::vector<Row> rows{
      {true, "", ""},
      {true, "ab", "ab is not a valid facility id"},
      {true, "99999", "99999 is not a valid facility id"},
      {true, "-1", "-1 is not a valid facility id"},
      {true, facility, ""},
      {false, "", ""},
      {false, "ab", "ab is not a valid sector id"},
      {false, "99999", "99999 is not a valid sector id"},
      {false, "-1", "-1 is not a valid sector id"},
      {false, sector, ""},
  };
  auto* box = dms->findChild<QLineEdit*>("txtFacSec");
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.facilityMode ? "facility " : "sector ") + "\"" + r.typed + "\" sent off by " +
                   OffName(off));
      auto* mode = dms->findChild<QRadioButton*>(r.facilityMode ? "optFacil" : "optSector");
      if (!mode->isChecked()) QTest::mouseClick(mode, Qt::LeftButton);
      QApplication::processEvents();
      const int16_t fac = dms->Display().facsav;
      const int16_t sec = dms->Display().secsav;
      const SessionSnapshot before = SessionSnapshot::Take(s);
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      QApplication::processEvents();
      EXPECT_EQ(box->text().toStdString(), "");
      if (!r.message.empty()) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(dms->Display().facsav, fac);
        EXPECT_EQ(dms->Display().secsav, sec);
        EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget() == box, off == Off::Enter);
        if (r.typed.empty()) {
          EXPECT_EQ(dms->Display().facsav, fac);
          EXPECT_EQ(dms->Display().secsav, sec);
        } else {
          EXPECT_EQ(dms->Display().facsav, r.facilityMode ? 3 : 0);
          EXPECT_EQ(dms->Display().secsav, r.facilityMode ? 0 : 2);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavri
