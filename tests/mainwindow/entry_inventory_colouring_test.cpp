// The colouring dialogs' and the graph window's entry boxes typed into as a hurried user types: an
// emptied box, letters, a value above and below the range and a good one, sent off with Enter, Tab
// and the window's button, then Escape. Each asserts the window's own words, where the focus is,
// what the box shows and that a refusal leaves the model and the colouring as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "entry_typing.h"
#include "form1_fixture.h"
#include "graphs/forms/frm_graph.h"
#include "maps/forms/frm_thematic.h"
#include "maps/sector_fields.h"
#include "reports/lifestyle/forms/frm_ls_profile.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

struct EntryInventoryColouring : Form1Fixture {
  EntryInventoryColouring() { LoadSampleMarket(); }
};

// The lifestyle profile's limits are checked at every keystroke in the dialog's words: what is no
// number becomes 0 with the group's message, a digit that takes a limit past the greatest weight
// names it and keeps the limit in force. Enter and Apply then check the three limits alike and
// leave the profile off when they refuse; Tab only moves on; Escape cancels, keeping the limits.
TEST_F(EntryInventoryColouring, AProfileLimitIsCheckedAsTypedAndAppliedAlikeOnEnterAndApply) {
  struct ProfileRow {
    int box;
    const char* typed;                  // key by key over the whole text; empty: the text deleted
    bool pasted;                        // put in at once, as a paste does
    std::vector<std::string> typing;    // said while typing
    const char* shows;                  // the box afterwards
    int16_t limit;                      // the limit in force afterwards
    std::vector<std::string> applying;  // said by Enter or Apply; empty: applied
  };
  auto numeric = [](int group) {
    return "The lower limit for group " + std::to_string(group) + " weight must be numeric";
  };
  const std::string filled = "All 3 lower limits must be filled.";
  const std::string order = "Group 1 lower limit must be greater than group 2 and group 2 must be greater than group 3";
  const std::string greatest = "The greatest lifestyle weight is 300";
  // The limits in force before each row: 200, 100 and 50.
  const std::vector<ProfileRow> rows{
      {0, "", false, {numeric(1)}, "0", 0, {filled}},
      {1, "ab", false, {numeric(2), numeric(2)}, "0", 0, {filled}},
      {0, "301", false, {greatest}, "30", 30, {order}},
      {2, "999", false, {greatest}, "99", 99, {}},
      {2, "-5", false, {numeric(3)}, "05", 5, {}},  // the sign is no number; the 5 follows the 0
      {2, "-5", true, {}, "-5", -5, {"The lowest lifestyle weight is 1"}},
      {1, "250", false, {}, "250", 250, {order}},
      {1, "200", false, {}, "200", 200, {}},  // equal limits pass
      {0, "150.5", false, {}, "150.5", 150, {}},
      {0, "300", false, {}, "300", 300, {}},
  };
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const ProfileRow& r : rows) {
      SCOPED_TRACE("txtGT_" + std::to_string(r.box) + " \"" + r.typed + "\"" + (r.pasted ? " pasted" : "") +
                   " sent off by " + OffName(off));
      LifestyleProfile profile;
      bool thematic = true;
      int regular = 0;
      const SessionSnapshot before = SessionSnapshot::Take(s);
      QPointer<FrmLSProfile> d = new FrmLSProfile(
          profile, thematic, ui, [&] { ++regular; }, form.get());
      d->show();
      d->activateWindow();
      QApplication::processEvents();
      const char* inForce[] = {"200", "100", "50"};
      for (int k = 0; k < 3; ++k) d->findChild<QLineEdit*>(QString("txtGT_%1").arg(k))->setText(inForce[k]);
      auto* box = d->findChild<QLineEdit*>(QString("txtGT_%1").arg(r.box));
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      ui.TakeTexts();
      if (r.pasted)
        box->insert(r.typed);
      else if (*r.typed)
        QTest::keyClicks(box, r.typed);
      else
        QTest::keyClick(box, Qt::Key_Delete);
      EXPECT_EQ(ui.TakeTexts(), r.typing);
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), r.shows);
      EXPECT_EQ(profile.limits[static_cast<size_t>(r.box)], r.limit);
      const std::array<int16_t, 3> limits = profile.limits;

      if (off == Off::Enter)
        QTest::keyClick(box, Qt::Key_Return);
      else if (off == Off::Tab)
        QTest::keyClick(box, Qt::Key_Tab);
      else
        QTest::mouseClick(d->findChild<QPushButton*>("cmdApply"), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(profile.limits, limits);
      EXPECT_EQ(box->text().toStdString(), r.shows);
      if (off == Off::Tab) {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_FALSE(profile.on);
      } else if (!r.applying.empty()) {
        EXPECT_EQ(ui.TakeTexts(), r.applying);
        EXPECT_TRUE(d->isVisible());
        // Apply's words leave the focus where it was: in the box, or on the button clicked.
        EXPECT_EQ(QApplication::focusWidget(),
                  off == Off::Enter ? static_cast<QWidget*>(box) : d->findChild<QPushButton*>("cmdApply"));
        EXPECT_FALSE(profile.on);
      } else {
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(profile.on);
      }
      if (d->isVisible()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(profile.on);
        EXPECT_FALSE(thematic);
        EXPECT_EQ(regular, 1);
        EXPECT_EQ(profile.limits, limits);
      }
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
      delete d;
    }
  }
}

// The thematic dialog reads its four limits on OK, and on Enter (its default button), in its own
// words and order; Tab only moves on. A refusal leaves the dialog open with the focus on the box
// the words name, its text selected, and neither classes the sectors nor ends the sector selection
// on show. Escape then cancels, leaving the sectors' marks as they were.
TEST_F(EntryInventoryColouring, AThematicLimitIsReadAlikeOnEnterAndOk) {
  struct ThematicRow {
    const char* box;
    const char* typed;
    const char* message;  // empty: taken
    const char* focus;    // the box that takes the focus after the refusal
  };
  const char* const each = "  Each number must be less than the one above it.";
  const std::string above0 = std::string("65000 is greater than 60000") + each;
  const std::string equal2 = std::string("65000 is greater than 65000") + each;
  const std::string above3 = std::string("50000 is greater than 45000") + each;
  // The limits typed before each row: 85000, 65000, 45000 and 25000.
  const std::vector<ThematicRow> rows{
      {"txtGT_0", "", "All rangess must be numeric - a blank is not numeric", "txtGT_0"},
      {"txtGT_3", "   ", "All rangess must be numeric - a blank is not numeric", "txtGT_3"},
      {"txtGT_1", "ab", "All rangess must be numeric - ab is not numeric", "txtGT_1"},
      {"txtGT_2", "1e40", "All rangess must be numeric - 1e40 is not numeric", "txtGT_2"},  // past single precision
      {"txtGT_0", "60000", above0.c_str(), "txtGT_1"},
      {"txtGT_2", "65000", equal2.c_str(), "txtGT_2"},
      {"txtGT_3", "50000", above3.c_str(), "txtGT_3"},
      {"txtGT_3", "-5", "", nullptr},
      {"txtGT_0", "1e30", "", nullptr},
      {"txtGT_1", "70000", "", nullptr},
  };
  const std::vector<const char*> order{"txtGT_0", "txtGT_1", "txtGT_2", "txtGT_3"};
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab, Off::Ok}) {
    for (const ThematicRow& r : rows) {
      SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
      // A sector selection on show: its marks in the flags the classes would take.
      s.maps.Flags.SectorSelectionMode = true;
      s.maps.Flags.ThematicMode = false;
      s.model.SectorShowFlags[1] = -1;
      s.model.SectorShowFlags[2] = 0;
      const SessionSnapshot before = SessionSnapshot::Take(s);
      auto* d = new FrmThematic(s, s.maps, ui, form.get());
      d->LoadThematicFields();
      QTimer::singleShot(0, d, [&] {
        d->activateWindow();
        QApplication::processEvents();
        d->CmbTheFld()->setCurrentIndex(kFieldMedianIncome);
        emit d->CmbTheFld()->activated(kFieldMedianIncome);
        const char* limits[] = {"85000", "65000", "45000", "25000"};
        for (int k = 0; k < 4; ++k) d->txtGT(k)->setText(limits[k]);
        auto* box = d->findChild<QLineEdit*>(r.box);
        TypeAndSendOff(ui, d, box, r.typed, off, "CmdOK");
        if (off == Off::Tab) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_TRUE(d->isVisible());
          size_t at = 0;
          while (order[at] != std::string(r.box)) ++at;
          if (at + 1 < order.size()) {
            EXPECT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>(order[at + 1]));
          } else {
            EXPECT_NE(QApplication::focusWidget(), box);
          }
          EXPECT_EQ(box->text().toStdString(), r.typed);
        } else if (*r.message) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_TRUE(d->isVisible());
          auto* focus = d->findChild<QLineEdit*>(r.focus);
          EXPECT_EQ(QApplication::focusWidget(), focus);
          EXPECT_EQ(focus->selectedText().toStdString(), focus->text().toStdString());
          EXPECT_EQ(box->text().toStdString(), r.typed);
          EXPECT_TRUE(s.maps.Flags.SectorSelectionMode);
          EXPECT_FALSE(s.maps.Flags.ThematicMode);
          EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_FALSE(d->isVisible());
        }
        if (d->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      });
      d->ShowModal();
      EXPECT_FALSE(d->isVisible());
      if (off == Off::Tab || *r.message) {
        // Escape cancelled: the marks are kept, nothing is classed.
        EXPECT_FALSE(s.maps.Flags.ThematicMode);
        EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
      } else {
        EXPECT_TRUE(s.maps.Flags.ThematicMode);
        EXPECT_FALSE(s.maps.Flags.SectorSelectionMode);
        const size_t k = static_cast<size_t>(r.box[6] - '0');
        EXPECT_EQ(s.maps.Thematic.Limits[k], r.typed);
        for (int16_t j = 1; j <= s.model.Header.SectorCount; ++j) {
          const int16_t c = s.model.SectorShowFlags[static_cast<size_t>(j)];
          EXPECT_TRUE(c >= 0 && c <= 4) << "sector " << j << " class " << c;
        }
      }
      delete d;
    }
  }
}

// The decay curve's facility box takes a facility's map key, or 0 for the four parameters, on Enter
// and on Tab alike, and keeps the focus either way. A key that names no facility is refused in the
// window's words and the box is emptied, as the window always has; the chart keeps its lines.
// Escape does nothing.
TEST_F(EntryInventoryColouring, TheDecayCurveFacilityIsReadAlikeOnEnterAndTab) {
  struct GraphRow {
    const char* typed;
    std::optional<std::string> parameters;  // the answer to the parameters' prompt, when asked
    std::vector<std::string> messages;
    const char* shows;
    const char* legend;  // the line added; null: none
  };
  const FacilityRec& first = s.model.Facilities[1];
  const std::string key = MapKeyText(first.MapKey);
  const std::string legend = key + " " + CutAtNul(first.Name.str());
  const std::vector<GraphRow> rows{
      {"", std::nullopt, {}, "", nullptr},
      {"   ", std::nullopt, {"A blank is not a valid facility id"}, "", nullptr},
      {"ab", std::nullopt, {"ab is not a valid facility id"}, "", nullptr},
      {"99999", std::nullopt, {"99999 is not a valid facility id"}, "", nullptr},
      {"-1", std::nullopt, {"-1 is not a valid facility id"}, "", nullptr},
      {"0", std::string(), {}, "0", nullptr},
      {"0", std::string("45000,90,50"), {"Invalid format", "Invalid parameter string "}, "0", nullptr},
      {"0", std::string("45000,90,50,2"), {}, "", "45000,90,50,2"},
      {key.c_str(), std::nullopt, {}, "", legend.c_str()},
  };
  form->show();
  QApplication::processEvents();
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const GraphRow& r : rows) {
      SCOPED_TRACE(std::string("\"") + r.typed + "\" sent off by " + OffName(off));
      ui.AnswerAllWith(Answer::OK);
      Trigger("mnuGraphCurve");
      FrmGraph* g = form->GraphWindow();
      g->activateWindow();
      QApplication::processEvents();
      auto* box = g->findChild<QLineEdit*>("txtFacil");
      ASSERT_EQ(QApplication::focusWidget(), box);
      // A line on the chart before each row: facility 2's.
      TypeAndSendOff(ui, nullptr, box, MapKeyText(s.model.Facilities[2].MapKey), Off::Enter, nullptr);
      ASSERT_EQ(ui.TakeTexts(), std::vector<std::string>{});
      const ChartArea chart = g->state.Graph(1);
      ASSERT_EQ(chart.numSeries, 1);
      const SessionSnapshot before = SessionSnapshot::Take(s);
      const size_t prompts = ui.prompts.size();
      if (r.parameters) {
        ui.Input(*r.parameters);
        if (r.messages.size() == 2) ui.Answer(Answer::OK).Answer(Answer::Cancel);
      }
      TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
      EXPECT_EQ(ui.TakeTexts(), r.messages);
      EXPECT_EQ(ui.prompts.size(), prompts + (r.parameters ? 1 : 0));
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), r.shows);
      if (r.legend) {
        EXPECT_EQ(g->state.Graph(1).numSeries, 2);
        EXPECT_EQ(g->state.Graph(1).Legend(2), r.legend);
        EXPECT_EQ(g->state.Graph(1).Legend(1), chart.Legend(1));
      } else {
        EXPECT_TRUE(g->state.Graph(1) == chart);
      }
      const ChartArea after = g->state.Graph(1);
      QTest::keyClick(box, Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
      EXPECT_TRUE(g->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text().toStdString(), r.shows);
      EXPECT_TRUE(g->state.Graph(1) == after);
      EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
    }
  }
}

}  // namespace
}  // namespace tavri
