// The main window's remaining Header Info, Project Info and site fields typed into as a hurried
// user types: an emptied box, letters, a value above and below the range and a good one, sent off
// with Enter and Tab, then Escape. Each asserts the window's own words, where the focus is, what
// the box shows and that a refusal leaves the model as it was; the texts are saved and opened
// again through the File menu with every letter kept.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "entry_typing.h"
#include "form1_fixture.h"
#include "mainwindow/header_fields.h"
#include "model/model_file.h"
#include "sample/sample_market.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// What a refused box shows: the value in force again, or what was typed (kept to be corrected).
const char* const kInForce = "\x01";
const char* const kTyped = "\x02";

struct FieldRow {
  const char* box;
  std::string typed;
  std::string message;  // empty: taken
  std::string shows;    // kInForce, kTyped or the text the window puts in the box
  bool keepsFocus;      // after a refusal: a value put in the typed one's place moves on
  std::string holds;    // taken: the model's value as text afterwards (empty: what was typed)
};

struct EntryInventoryFields : Form1Fixture {
  EntryInventoryFields() { LoadSampleMarket(); }

  // The box on the tab shown, with the header in force in every field.
  QLineEdit* Shown(const char* name) {
    SetHeadTxt(s, form->Grids(), *form, ui);
    auto* box = form->findChild<QLineEdit*>(name);
    EXPECT_TRUE(box) << name;
    if (!box) return nullptr;
    for (int i = 0; i < form->Tabs()->count(); ++i)
      if (form->Tabs()->widget(i)->isAncestorOf(box)) form->Tabs()->setCurrentIndex(i);
    QApplication::processEvents();
    return box;
  }

  // The model's value behind a box, as text.
  std::string Holds(const std::string& box) const {
    const ModelHeader& h = s.model.Header;
    if (box == "txtMaxFac") return std::to_string(h.MaxFacilities);
    if (box == "txtMaxSec") return std::to_string(h.MaxSectors);
    if (box == "txtMaxBar") return std::to_string(h.MaxBarriers);
    if (box == "txtMaxCOV") return std::to_string(h.MaxCurveOverrides);
    if (box == "txtMaxIOV") return std::to_string(h.MaxImageOverrides);
    if (box == "txtMaxROV") return std::to_string(h.MaxRadiusOverrides);
    if (box == "txtMaxCor") return std::to_string(h.MaxSurveys);
    if (box == "txtMaxSis") return std::to_string(h.MaxSisterPairs);
    if (box == "txtMaxSite") return std::to_string(h.MaxSites);
    if (box == "txtMaxFIPages") return std::to_string(h.MaxFIPages);
    if (box == "txtScale") return GeneralNumber(h.MapScale);
    if (box == "txtFldYr") return std::to_string(h.FieldYear);
    if (box == "txtProjBillNo") return TrimRight(h.ProjectNumber.str());
    if (box == "txtLocation") return TrimRight(h.Location.str());
    if (box == "txtAnalyst") return TrimRight(h.Analyst.str());
    if (box == "txtClient") return TrimRight(h.Client.str());
    if (box == "txtDefaultPath_0") return TrimRight(s.sys.SysSettings.DefaultFilePath.str());
    if (box == "txtDefaultPath_1") return TrimRight(h.MapFolder.str());
    if (box == "txtMktYear") return std::to_string(h.MonthsToMarket);
    ADD_FAILURE() << "no value behind " << box;
    return {};
  }

  // Types each row with Enter and with Tab, and Escape after each: a refusal says its words
  // once, the box shows what the row says and the focus is where it says; a refusal that shows
  // the value in force or what was typed leaves the model as it was.
  void TypeRows(const std::vector<FieldRow>& rows) {
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    ui.AnswerAllWith(Answer::OK);
    for (const Off off : {Off::Enter, Off::Tab}) {
      for (const FieldRow& r : rows) {
        SCOPED_TRACE(std::string(r.box) + " \"" + r.typed + "\" sent off by " + OffName(off));
        QLineEdit* box = Shown(r.box);
        ASSERT_TRUE(box);
        const std::string inForce = box->text().toStdString();
        const SessionSnapshot before = SessionSnapshot::Take(s);
        const std::string held = Holds(r.box);
        TypeAndSendOff(ui, nullptr, box, r.typed, off, nullptr);
        const std::string shows = r.shows == kInForce ? inForce : r.shows == kTyped ? r.typed : r.shows;
        if (!r.message.empty()) {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{r.message});
          EXPECT_EQ(box->text().toStdString(), shows);
          if (r.keepsFocus) {
            EXPECT_EQ(QApplication::focusWidget(), box);
            // The value in force shown again is selected: the next key types over it.
            QApplication::processEvents();
            if (r.shows == kInForce) {
              EXPECT_EQ(box->selectedText(), box->text());
            }
          }
          if (r.shows == kInForce || r.shows == kTyped) {
            EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
            EXPECT_EQ(Holds(r.box), held);
          }
        } else {
          EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
          EXPECT_EQ(box->text().toStdString(), shows);
          EXPECT_EQ(Holds(r.box), r.holds.empty() ? r.typed : r.holds);
          EXPECT_EQ(QApplication::focusWidget() == box, off == Off::Enter);
        }
        // Escape takes nothing back and says nothing.
        const std::string after = box->text().toStdString();
        const SessionSnapshot settled = SessionSnapshot::Take(s);
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
        EXPECT_EQ(box->text().toStdString(), after);
        EXPECT_TRUE(SameState(settled, SessionSnapshot::Take(s)));
      }
    }
  }
};

// The record maxima take a maximum down to the records the model holds and no lower: a maximum
// below them would lose records. A refusal says the field's words, shows the maximum in force
// and keeps the focus; the report writer's page limit puts 200 in place of what it refuses.
TEST_F(EntryInventoryFields, TheRecordMaximaRefuseAMaximumBelowTheRecordsHeld) {
  const ModelHeader& h = s.model.Header;
  const std::string curve = s.run.Vocabulary.CurveWordLower;
  const std::string image = s.run.Vocabulary.ImageWordLower;
  struct Maximum {
    const char* box;
    std::string what;
    int count;
    bool atLeastOne;  // facilities and sectors
    std::string belowCount;
  };
  auto plain = [](const std::string& what) {
    return "You may not reduce the maximum number of " + what + " to be less than the current number of " + what;
  };
  const std::vector<Maximum> maxima{
      {"txtMaxFac", "facilities", h.FacilityCount, true,
       "The maximum number of facilities must greater than the current number of facilities"},
      {"txtMaxSec", "sectors", h.SectorCount, true,
       "The maximum number of sectors must greater than the current number of sectors"},
      {"txtMaxBar", "barriers", h.BarrierCount, false, plain("barriers")},
      {"txtMaxCOV", curve + " overrides", h.CurveOverrideCount, false,
       "You may not reduce the maximum number of " + curve + " overrides tobe less than the current number of " +
           curve + " overrides"},
      {"txtMaxIOV", image + " overrides", h.ImageOverrideCount, false, plain(image + " overrides")},
      {"txtMaxROV", "radius overrides", h.RadiusOverrideCount, false, plain("radius overrides")},
      {"txtMaxCor", "customer surveys", h.SurveyCount, false, plain("customer surveys")},
      {"txtMaxSis", "sister pairs", h.SisterPairCount, false, plain("sister pairs")},
      {"txtMaxSite", "site evaluations", h.SiteCount, false, plain("site evaluations")},
  };
  std::vector<FieldRow> rows;
  for (const Maximum& m : maxima) {
    ASSERT_GT(m.count, 1) << m.box << ": the sample holds records of every kind";
    const std::string number = "The maximum number of " + m.what + " must be a number";
    const std::string notNumber = m.atLeastOne ? number + " greater than 0" : number;
    const std::string negative = m.atLeastOne ? notNumber : "The maximum number of " + m.what + " must not be negative";
    const std::string tooMany = "The maximum number of " + m.what + " must not be above 32767";
    rows.push_back({m.box, "", notNumber, kInForce, true, ""});
    rows.push_back({m.box, "ab", notNumber, kInForce, true, ""});
    rows.push_back({m.box, "-1", negative, kInForce, true, ""});
    rows.push_back({m.box, "32768", tooMany, kInForce, true, ""});
    rows.push_back({m.box, std::to_string(m.count - 1), m.belowCount, kInForce, true, ""});
    rows.push_back({m.box, std::to_string(m.count + 7), "", kTyped, false, ""});
    // A maximum equal to the records held is taken.
    rows.push_back({m.box, std::to_string(m.count), "", kTyped, false, ""});
  }
  rows.push_back(
      {"txtMaxFac", "0", "The maximum number of facilities must be a number greater than 0", kInForce, true, ""});
  const std::string pages = "The max pages should be between 1 and 32000.  200 is substituted.";
  for (const char* typed : {"", "ab", "0", "32001", "2.5e9"})
    rows.push_back({"txtMaxFIPages", typed, pages, "200", false, "200"});
  rows.push_back({"txtMaxFIPages", "32000", "", kTyped, false, ""});
  rows.push_back({"txtMaxFIPages", "1", "", kTyped, false, ""});
  TypeRows(rows);
}

// The map scale of x,y coordinates takes a number above 0; a refusal says so, shows the scale
// in force and keeps the focus. The field year takes 1950 to 2050.
TEST_F(EntryInventoryFields, TheMapScaleAndTheFieldYearAreReadAlikeOnEnterAndTab) {
  s.model.Header.Coordinates = 0;
  s.model.Header.MapScale = 2.5f;
  form->findChild<QLineEdit*>("txtScale")->setEnabled(true);
  const std::string scale = " the scale must be a positive number";
  TypeRows({
      {"txtScale", "", scale, kInForce, true, ""},
      {"txtScale", "ab", scale, kInForce, true, ""},
      {"txtScale", "0", scale, kInForce, true, ""},
      {"txtScale", "-1", scale, kInForce, true, ""},
      {"txtScale", "1e40", scale, kInForce, true, ""},
      {"txtScale", "0.5", "", kTyped, false, ""},
      {"txtScale", "2.5", "", kTyped, false, ""},
      {"txtFldYr", "1950", "", kTyped, false, ""},
      {"txtFldYr", "2050", "", kTyped, false, ""},
      {"txtFldYr", "2050.1", "2050.1 is an invalid year. ", kTyped, true, ""},
      {"txtFldYr", "2007", "", kTyped, false, ""},
  });
}

// The project texts take what their fields hold: a longer text is refused when it is typed,
// naming the field and its width, and stays in the box to be shortened; blanks before a text are
// part of it, blanks after it are the field's own padding.
TEST_F(EntryInventoryFields, AProjectTextLongerThanItsFieldIsRefusedNamingTheWidth) {
  const std::string a22(22, 'A');
  auto tooLong = [](const std::string& typed, const char* field, int width) {
    return "\"" + typed + "\": " + field + " is too long (at most " + std::to_string(width) + " characters)";
  };
  std::vector<FieldRow> rows{
      {"txtProjBillNo", a22 + "B", tooLong(a22 + "B", "Project Number", 22), kTyped, true, ""},
      {"txtProjBillNo", " " + a22, tooLong(" " + a22, "Project Number", 22), kTyped, true, ""},
      {"txtProjBillNo", a22, "", kTyped, false, ""},
      {"txtProjBillNo", a22 + "   ", "", kTyped, false, a22},
      {"txtProjBillNo", "  RVT-07  ", "", kTyped, false, "  RVT-07"},
      {"txtProjBillNo", "", "", kTyped, false, ""},
  };
  for (const auto& [box, field] :
       std::vector<std::pair<const char*, const char*>>{{"txtLocation", "Study Location"},
                                                        {"txtAnalyst", "Analyst of Record"},
                                                        {"txtClient", "Client Description"}}) {
    const std::string c32(32, 'c');
    rows.push_back({box, c32 + "d", tooLong(c32 + "d", field, 32), kTyped, true, ""});
    rows.push_back({box, c32, "", kTyped, false, ""});
    rows.push_back({box, "Riverton & Sons, Zürich", "", kTyped, false, ""});
    rows.push_back({box, "", "", kTyped, false, ""});
  }
  // Letters the model's Windows-1252 fields cannot hold are kept as "?", and said.
  rows.push_back({"txtClient", "Łódź",
                  "The model keeps its texts in Windows-1252, which has no place for some letters: each is stored as "
                  "\"?\".\nProject Info, Client Description: \"Łódź\" is stored as \"?ód?\" (no \"Ł\", \"ź\").",
                  "?ód?", false, "?ód?"});
  TypeRows(rows);
}

// A project text or a folder is shown without the blanks that pad its field, so what is typed at
// its end follows the text: shown padded, "Riverton" + " North" typed at the end was refused as 37
// characters.
TEST_F(EntryInventoryFields, WhatIsTypedAtTheEndOfAStoredTextFollowsIt) {
  s.model.Header.Location.set("Riverton");
  s.model.Header.MapFolder.set("/data/maps");
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  for (const char* name : {"txtLocation", "txtDefaultPath_1"}) {
    SCOPED_TRACE(name);
    QLineEdit* box = Shown(name);
    ASSERT_TRUE(box);
    const std::string before = box->text().toStdString();
    EXPECT_EQ(before, Holds(name));
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "/North");
    ui.TakeTexts();
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.TakeTexts().empty());
    EXPECT_EQ(Holds(name), before + "/North");
  }
}

// A default folder takes up to 66 characters, blanks around it dropped; a longer one is refused
// in the window's words, stays in the box to be shortened and keeps the focus, and nothing is
// stored.
TEST_F(EntryInventoryFields, ADefaultFolderLongerThanItsFieldIsRefused) {
  const std::string path66 = "/data/" + std::string(59, 'm') + "/";
  const std::string tooLong = "Your default file path is too long.  The max length is 66";
  const std::string lost = "Your default file path holds characters that cannot be stored.";
  std::vector<FieldRow> rows;
  for (const char* box : {"txtDefaultPath_0", "txtDefaultPath_1"}) {
    rows.push_back({box, path66 + "x", tooLong, kTyped, true, ""});
    rows.push_back({box, "/data/Łódź/", lost, kTyped, true, ""});
    rows.push_back({box, path66, "", kTyped, false, ""});
    rows.push_back({box, "   " + path66 + "  ", "", path66, false, path66});
    rows.push_back({box, "/data/maps/", "", kTyped, false, ""});
    rows.push_back({box, "", "", kTyped, false, ""});
  }
  const std::string systemFolder = s.sys.SysHeader.MapFolder.str();
  TypeRows(rows);
  // The open model's map folder only: what a new model starts from stays the system file's.
  EXPECT_EQ(s.sys.SysHeader.MapFolder.str(), systemFolder);
}

// The market year of a Tactics model takes 1950 to 2100, not before the field year; a refusal
// names the text and the range, shows the year in force and keeps the focus.
TEST_F(EntryInventoryFields, TheMarketYearIsReadAlikeOnEnterAndTab) {
  s.run.ModelKind = "Tactics";
  s.model.Header.FieldYear = 2007;
  s.model.Header.FieldMonth = 5;
  s.model.Header.MonthsToMarket = 24;
  for (const char* name : {"txtMktYear", "CmbMktMonth", "lblhead_41", "lblhead_42"})
    form->findChild<QWidget*>(name)->show();
  auto invalid = [](const std::string& shown) {
    return "Invalid Market Year " + shown + " - the year must be from 1950 to 2100";
  };
  TypeRows({
      {"txtMktYear", "", invalid("(blank)"), kInForce, true, ""},
      {"txtMktYear", "ab", invalid("ab"), kInForce, true, ""},
      {"txtMktYear", "2101", invalid("2101"), kInForce, true, ""},
      {"txtMktYear", "1949", invalid("1949"), kInForce, true, ""},
      {"txtMktYear", "99999", invalid("99999"), kInForce, true, ""},
      {"txtMktYear", "2006", "Error - market year precedes field year", kInForce, true, ""},
      // June 2010 and June 2007 are 36 and 0 months after the field date, June 2007.
      {"txtMktYear", "2010", "", kTyped, false, "36"},
      {"txtMktYear", "2007", "", kTyped, false, "0"},
  });
}

// Leaving a refused market year for the month list says the year's refusal, not the month's, and
// gives the focus back to the year; the click that left it opens no list.
TEST_F(EntryInventoryFields, LeavingTheMarketYearForTheMonthListSaysTheYearsRefusal) {
  s.run.ModelKind = "Tactics";
  s.model.Header.FieldYear = 2007;
  s.model.Header.FieldMonth = 5;
  for (const char* name : {"txtMktYear", "CmbMktMonth", "lblhead_41", "lblhead_42"})
    form->findChild<QWidget*>(name)->show();
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  QLineEdit* year = Shown("txtMktYear");
  auto* month = form->findChild<QComboBox*>("CmbMktMonth");
  ASSERT_TRUE(year && month);
  for (const char* typed : {"1800", "ab"}) {
    SCOPED_TRACE(typed);
    year->setFocus(Qt::TabFocusReason);
    year->selectAll();
    QTest::keyClicks(year, typed);
    QTest::mouseClick(month, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(month->view()->isVisible());
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Invalid Market Year " + std::string(typed) +
                                                       " - the year must be from 1950 to 2100"});
    EXPECT_EQ(QApplication::focusWidget(), year);
  }
}

// The low volume is read at every change of its text: a text that is no number is refused at
// once, the box shows the volume still in force, selected, and keeps the focus; Enter and Tab
// read nothing more.
TEST_F(EntryInventoryFields, TheLowVolumeRefusesEachKeyThatLeavesNoNumber) {
  struct KeyRow {
    std::string typed;  // over the whole text; empty: the text deleted
    std::vector<std::string> messages;
    std::string shows;
    float holds;
  };
  const std::string numeric = "Low Volume must be numeric";
  const std::vector<KeyRow> rows{
      {"", {numeric}, "150000", 150000},
      {"90000", {}, "90000", 90000},
      {"12x", {numeric}, "12", 12},
      {"a", {numeric}, "150000", 150000},
      // The volume shown again after a refusal is selected: the next key types over it.
      {"x9", {numeric}, "9", 9},
      {"1.5e3", {numeric}, "3", 3},
  };
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  ui.AnswerAllWith(Answer::OK);
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const KeyRow& r : rows) {
      SCOPED_TRACE("\"" + r.typed + "\" sent off by " + OffName(off));
      s.model.Header.LowVolume = 150000;
      s.sys.SysHeader.LowVolume = 150000;
      QLineEdit* box = Shown("txtLowVol");
      ASSERT_TRUE(box);
      ui.TakeTexts();
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      // Each key after the window has done with the one before, as a user's keys come.
      if (r.typed.empty()) QTest::keyClick(box, Qt::Key_Delete);
      for (const char key : r.typed) {
        QTest::keyClick(box, key);
        QApplication::processEvents();
      }
      QApplication::processEvents();
      EXPECT_EQ(ui.TakeTexts(), r.messages);
      EXPECT_EQ(box->text().toStdString(), r.shows);
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(s.model.Header.LowVolume, r.holds);
      EXPECT_EQ(s.sys.SysHeader.LowVolume, 150000);
      QTest::keyClick(box, off == Off::Enter ? Qt::Key_Return : Qt::Key_Tab);
      QApplication::processEvents();
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
      EXPECT_EQ(box->text().toStdString(), r.shows);
      EXPECT_EQ(s.model.Header.LowVolume, r.holds);
      EXPECT_EQ(QApplication::focusWidget() == box, off == Off::Enter);
    }
  }
}

// The main window started on its system file, the sample market opened from the File menu.
struct FieldsSavedAndOpened : StartedForm1Fixture {
  void OpenFile(const std::string& path) {
    ui.File(path);
    FindChild<QAction>(form.get(), "mnuFOpenFile")->trigger();
    QApplication::processEvents();
  }
  QLineEdit* Box(const char* name) { return FindChild<QLineEdit>(form.get(), name); }
  // The program started, then the small sample market written to a file and opened; every
  // question answered `answer`.
  void StartOnSample(Answer answer) {
    MakeSampleMarket({.facilities = 12, .sectors = 20}, sample);
    ScriptedUi quiet;
    ASSERT_TRUE(WriteData(sample, quiet, data.File("sample.bal")));
    Started();
    ui.AnswerAllWith(answer);
    OpenFile(data.File("sample.bal"));
    ASSERT_TRUE(s.run.ModelLoaded);
  }
  // Save As `name`, the sample opened over it, then `name` opened again.
  void SaveAsAndOpen(const std::string& name) {
    ui.File(data.File(name));
    FindChild<QAction>(form.get(), "mnuFsaveas")->trigger();
    QApplication::processEvents();
    OpenFile(data.File("sample.bal"));
    ASSERT_EQ(s.run.ModelPath, data.File("sample.bal"));
    OpenFile(data.File(name));
    ASSERT_EQ(s.run.ModelPath, data.File(name));
  }
  Session sample;
  TempDir data;
};

// Every letter of a text a project box takes is there when the model is saved and opened again:
// a text at its field's full width, letters beyond ASCII that Windows-1252 holds, blanks before
// it; what a field cannot hold was refused when typed.
TEST_F(FieldsSavedAndOpened, TheProjectTextsAndTheMapFolderKeepEveryLetter) {
  StartOnSample(Answer::No);
  const std::vector<std::pair<const char*, std::string>> typed{
      {"txtProjBillNo", "Zürich–Genève № 2007-1"},
      {"txtProjBillNo", "Zürich–Genève 2007-01½"},
      {"txtLocation", "  Sankt Pölten, Niederösterreich"},
      {"txtAnalyst", "Ægir Þórðarson & François Œuvré"},
      {"txtDefaultPath_1", "/data/märkte/" + std::string(52, 'k') + "/"},
      {"txtClient", std::string(32, 'C')},
  };
  form->ShowTab(kTabProjectInfo);
  QApplication::processEvents();
  for (const auto& [name, text] : typed) {
    SCOPED_TRACE(name);
    if (name != typed.back().first) TypeAndSendOff(ui, nullptr, Box(name), text, Off::Enter, nullptr);
  }
  // The last is typed and saved at once: the save reads the box the focus is in.
  QLineEdit* last = Box(typed.back().first);
  last->setFocus(Qt::TabFocusReason);
  last->selectAll();
  TypeLetters(last, typed.back().second);
  SaveAsAndOpen("typed.bal");
  for (const auto& [name, text] : std::vector<std::pair<const char*, std::string>>(typed.begin() + 1, typed.end())) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TrimRight(Box(name)->text().toStdString()), text);
  }
}

// The program opens on Header Info with its first box holding the focus, and choosing the tab
// again puts it there: what is typed lands in a box the user sees.
TEST_F(FieldsSavedAndOpened, HeaderInfoOpensWithItsFirstBoxHoldingTheFocus) {
  Started();
  ASSERT_EQ(form->Tabs()->currentIndex(), kTabHeaderInfo);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->objectName(), "cmbLatL");
  EXPECT_TRUE(focused->isVisible());
  // A command run at once commits the box as it stands: nothing of the model changes.
  const SessionSnapshot before = SessionSnapshot::Take(s);
  form->CheckLast();
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_FALSE(s.run.AbortFlag);
  form->Tabs()->setCurrentIndex(kTabFacilities);
  QApplication::processEvents();
  form->Tabs()->setCurrentIndex(kTabHeaderInfo);
  QApplication::processEvents();
  focused = QApplication::focusWidget();
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->objectName(), "cmbLatL");
  EXPECT_TRUE(form->Tabs()->widget(kTabHeaderInfo)->isAncestorOf(focused));
}

// The site's traffic-count year holds four characters: the box lets no fifth in, takes an
// emptied year, says the letters the record cannot hold, and the year chosen is there when the
// model is saved and opened again.
TEST_F(FieldsSavedAndOpened, TheTrafficYearKeepsWhatTheBoxShows) {
  StartOnSample(Answer::OK);
  ASSERT_GE(s.model.Header.SiteCount, 1);
  form->ShowTab(kTabSiteEvaluation);
  QApplication::processEvents();
  struct YearRow {
    std::string typed;
    std::string message;  // empty: none
    std::string shows;
  };
  const std::vector<YearRow> rows{
      {"20105", "", "2010"},
      {"", "", ""},
      {"Łó",
       "The model keeps its texts in Windows-1252, which has no place for some letters: each is stored as "
       "\"?\".\nSite evaluation 1, Year: \"Łó\" is stored as \"?ó\" (no \"Ł\").",
       "?ó"},
      {"2012", "", "2012"},
  };
  QLineEdit* year = Box("txtTrafYear");
  for (const Off off : {Off::Enter, Off::Tab}) {
    for (const YearRow& r : rows) {
      SCOPED_TRACE("\"" + r.typed + "\" sent off by " + OffName(off));
      TypeAndSendOff(ui, nullptr, year, r.typed, off, nullptr);
      // Enter reads the year as leaving the box does; leaving it then reads what the box shows
      // and has nothing more to say.
      if (off == Off::Enter) FindChild<QWidget>(form.get(), "cmbSite")->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      EXPECT_EQ(ui.TakeTexts(), r.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.message});
      EXPECT_EQ(year->text().toStdString(), r.shows);
      EXPECT_EQ(TrimRight(s.model.SiteEvals[1].TrafficYear.str()), r.shows);
    }
  }
  SaveAsAndOpen("typed.bal");
  EXPECT_EQ(TrimRight(s.model.SiteEvals[1].TrafficYear.str()), "2012");
}

}  // namespace
}  // namespace tavri
