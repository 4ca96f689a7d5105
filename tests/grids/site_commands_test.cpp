/*
 * Runs the site tab's commands against a working session and sheet, with a fake window and
 * scripted message boxes in place of the screen. The fixture loads two site records and leaves the
 * first one shown, so a test can edit the sheet or the year box, call a command and compare
 * record, sheet and list afterwards. The commands get all of these through the one context cx. An
 * answer has to be queued in ui before the call that shows its box, and a test that edits the
 * sheet sets GridChanged itself to mark it as not yet stored.
 */
#include "grids/site_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/main_grids.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "survey_site_window.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// Room for three sites; sites "North" (2001) and "South" (99) loaded, North shown.
struct SiteCommands : ::testing::Test {
  SiteCommands() {
    // Order matters here: the records must exist before AddSite fills them, and the sheet must
    // have its shape before LoadSite shows a site on it. GridEventsOn has to be on, because
    // CmbSiteChosen shows nothing while it is off.
    s.model.Header.MaxSites = 3;
    s.model.SiteEvals = Vec1<SiteEval>(3);
    SetUpSiteGrid(grids.spSite);
    focus.Watch(grids.spSite);
    s.run.GridEventsOn = true;
    AddSite("North", "2001", "level lot");
    AddSite("South", "99", "corner");
    LoadSite(s, grids.spSite, window, ui);
  }
  void AddSite(const char* name, const char* year, const char* text1) {
    // The count is raised first and then used as the index, since records count from 1: the first
    // call fills record 1. The fixture makes three records, so after its own two calls one place
    // is left.
    SiteEval& e = s.model.SiteEvals[static_cast<size_t>(++s.model.Header.SiteCount)];
    e.SiteName.set(name);
    e.TrafficYear.set(year);
    for (auto& t : e.Texts) t.set("");
    e.Texts[1].set(text1);
    e.Texts[2].set(std::string(name) + " area");
    e.Analysis.set(std::string(name) + " analysis");
  }
  std::string Cell(int c, int r) const { return grids.spSite.DisplayText(c, r); }

  Session s;
  MainGrids grids;
  FakeSurveySiteWindow window;
  ScriptedUi ui;
  FocusProbe focus;
  // The fake window plays two parts of the context, so it is passed twice. cx comes last because
  // members are built in the order they are declared and it is made from the ones above.
  SurveySiteContext cx{s, grids, window, window, ui};
};

TEST_F(SiteCommands, AddNewSiteRefusesAtMaximumZeroAndAtTheMaximum) {
  s.model.Header.MaxSites = 0;
  ui.Answer(Answer::OK);
  EXPECT_EQ(CmdAddSite(cx), AddCommand::Refused);
  EXPECT_EQ(window.events, (Strings{"tab 0"}));
  s.model.Header.MaxSites = 2;
  ui.Answer(Answer::OK);
  EXPECT_EQ(CmdAddSite(cx), AddCommand::Refused);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "You may not add a site evaluation when the maximum is 0 - Change this on the Header Info tab.");
  EXPECT_EQ(ui.boxes[1].text,
            "You may not add a site evaluation when the number of site evaluations is already at the maximum - Change "
            "this on the Header Info tab.");
  // Both refusals turn to tab 0, but only the one at the maximum also puts the focus into
  // txtMaxSite.
  EXPECT_EQ(window.events, (Strings{"tab 0", "tab 0", "focus txtMaxSite"}));

  s.model.Header.MaxSites = 3;
  EXPECT_EQ(CmdAddSite(cx), AddCommand::ShowDialog);
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(SiteCommands, OkWantsBothBoxes) {
  const NewSiteFields cases[] = {{"East", ""}, {"", "2005"}, {"", ""}};
  for (const NewSiteFields& typed : cases) {
    NewSiteFields f = typed;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(NewSiteOK(cx, f));
    EXPECT_EQ(ui.boxes.back().text, " You must provide a site ID and the traffic count year before pressing OK.");
    // An incomplete entry keeps what was typed in both boxes, whereas an ID already in use empties
    // the site box.
    EXPECT_EQ(f.txtSite, typed.txtSite);
    EXPECT_EQ(f.txtYear, typed.txtYear);
  }
  EXPECT_EQ(s.model.Header.SiteCount, 2);
  EXPECT_EQ(window.lists["cmbSite"].size(), 2u);
}

TEST_F(SiteCommands, OkStoresTheShownSiteThenEmptiesTheSheetForTheNewOne) {
  // Row 5 shows text 2 of the site. This edit is only in the sheet and the year below only in its
  // box, so both are lost unless NewSiteOK stores record 1 before it empties the sheet.
  grids.spSite.SetText(2, 5, "edited area");
  window.texts["txtTrafYear"] = "2002";
  s.run.GridChanged = true;

  NewSiteFields f{"Riverside1", "2007"};
  ASSERT_TRUE(NewSiteOK(cx, f));
  EXPECT_TRUE(ui.boxes.empty());

  const Model& m = s.model;
  EXPECT_EQ(m.SiteEvals[1].Texts[2].trimmed(), "edited area");
  EXPECT_EQ(m.SiteEvals[1].TrafficYear.str(), "2002");
  EXPECT_EQ(m.Header.SiteCount, 3);
  // The name field holds eight characters, so "Riverside1" loses its last two in the record, while
  // the sheet's title and the list show it in full.
  EXPECT_EQ(m.SiteEvals[3].SiteName.str(), "Riversid");
  EXPECT_EQ(m.SiteEvals[3].TrafficYear.str(), "2007");

  for (int r = 3; r <= 23; ++r) {
    if (r == 4 || r == 22) continue;
    EXPECT_EQ(Cell(2, r), "") << r;
  }
  EXPECT_EQ(Cell(2, 4), "Site Riverside1");
  EXPECT_EQ(Cell(1, 15), "Traffic Counts ADT 2007");
  EXPECT_EQ(Cell(1, 5), "Total Area");
  // The loaded names come from the records and carry their padding to eight characters; the new
  // one is listed without it.
  EXPECT_EQ(window.lists["cmbSite"], (Strings{"North   ", "South   ", "Riverside1"}));
  EXPECT_EQ(window.Chosen("cmbSite"), 2);
  EXPECT_EQ(window.Text("txtTrafYear"), "2007");
  // The old site is stored by now, but the flag stays set for the emptied sheet of the new one, so
  // the next focus on the list stores that too.
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.run.GridEventsOn);
  EXPECT_EQ(window.fronts, 1);
  EXPECT_EQ(grids.spSite.ActiveCol(), 2);
  EXPECT_EQ(grids.spSite.ActiveRow(), 3);
  EXPECT_EQ(focus.requests, 1);
  EXPECT_EQ(f.txtSite, "");
  EXPECT_EQ(f.txtYear, "");

  // The next store of the sheet writes the new site's record, as the list names it.
  grids.spSite.SetText(2, 23, "by the river");
  // SiteTab passes on the list's choice, which counts from 0: position 2 is record 3.
  StoreSiteGrid(s, grids.spSite, window.SiteTab());
  EXPECT_EQ(m.SiteEvals[3].SiteName.str(), "Riversid");
  EXPECT_EQ(m.SiteEvals[3].Analysis.trimmed(), "by the river");
  EXPECT_EQ(m.SiteEvals[3].Texts[1].trimmed(), "");
  EXPECT_EQ(m.SiteEvals[1].Analysis.trimmed(), "North analysis");
}

// A site named in letters Windows-1252 lacks is told, and the list, the sheet and the record
// hold what the model keeps.
TEST_F(SiteCommands, ANewSiteNameTellsTheLettersTheModelCannotKeep) {
  NewSiteFields f{"\u0141\u00f3d\u017a", "2007"};
  // The box only informs. The site is still added, so an answer is needed even though NewSiteOK
  // returns true.
  ui.Answer(Answer::OK);
  ASSERT_TRUE(NewSiteOK(cx, f));
  EXPECT_EQ(ui.Texts(), (Strings{"The model keeps its texts in Windows-1252, which has no place for some letters: each "
                                 "is stored as \"?\".\nSite evaluation 3, Site: \"\u0141\u00f3d\u017a\" is stored as "
                                 "\"?\u00f3d?\" (no \"\u0141\", \"\u017a\")."}));
  EXPECT_EQ(s.model.SiteEvals[3].SiteName.trimmed(), "?\u00f3d?");
  EXPECT_EQ(Cell(2, 4), "Site ?\u00f3d?");
  EXPECT_EQ(window.lists["cmbSite"], (Strings{"North   ", "South   ", "?\u00f3d?"}));
}

TEST_F(SiteCommands, TheFirstSiteEmptiesTheListAndAnIdInUseIsRefused) {
  s.model.Header.SiteCount = 0;
  // The leftover entry must go when the first site is added, or "South" would be listed at
  // position 1 while its record is number 1, which belongs to position 0.
  window.lists["cmbSite"] = {"stale"};
  NewSiteFields f{"South", "2010"};
  // Record 2 still holds the fixture's "South", but with a count of 0 it is not in use, so the ID
  // is free.
  ASSERT_TRUE(NewSiteOK(cx, f));
  EXPECT_EQ(window.lists["cmbSite"], (Strings{"South"}));
  EXPECT_EQ(window.Chosen("cmbSite"), 0);

  // The ID as the record keeps it: blanks around and characters beyond the eighth do not make
  // it another.
  ui.AnswerAllWith(Answer::OK);
  for (const char* same : {"South", " South ", "Southwestern"}) {
    SCOPED_TRACE(same);
    if (std::string(same) == "Southwestern") {
      // "Southwes" is added first so that "Southwestern", cut to eight characters, meets an ID
      // already in use.
      f = {"Southwes", "2012"};
      ASSERT_TRUE(NewSiteOK(cx, f));
    }
    // Both are taken after the add above, so that the comparison covers the refused call alone.
    const Strings listed = window.lists["cmbSite"];
    const int16_t count = s.model.Header.SiteCount;
    f = {same, "2011"};
    ui.boxes.clear();
    EXPECT_FALSE(NewSiteOK(cx, f));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string id = std::string(same) == "Southwestern" ? "Southwes" : "South";
    EXPECT_EQ(ui.boxes[0].text, "Site " + id + " already exists - please give the new site an ID of its own");
    EXPECT_TRUE(f.siteRefused);
    EXPECT_EQ(f.txtSite, "");
    EXPECT_EQ(f.txtYear, "2011");
    EXPECT_EQ(window.lists["cmbSite"], listed);
    EXPECT_EQ(s.model.Header.SiteCount, count);
  }
  // The refused entries carried 2011, so 2010 shows that none of them reached the record.
  EXPECT_EQ(s.model.SiteEvals[1].TrafficYear.str(), "2010");

  f = {"North", "2011"};
  ASSERT_TRUE(NewSiteOK(cx, f));
  EXPECT_EQ(window.lists["cmbSite"], (Strings{"South", "Southwes", "North"}));
  EXPECT_EQ(window.Chosen("cmbSite"), 2);
}

TEST_F(SiteCommands, OkAtTheMaximumReachedWhileTheDialogWasOpenAddsNothing) {
  // The count is already 2, so lowering the maximum to 2 leaves no place, and NewSiteOK has to
  // check this again for itself.
  s.model.Header.MaxSites = 2;
  NewSiteFields f{"East", "2005"};
  ui.Answer(Answer::OK);
  EXPECT_FALSE(NewSiteOK(cx, f));
  EXPECT_EQ(ui.boxes.back().text.rfind("You may not add a site evaluation when the number ", 0), 0u);
  EXPECT_EQ(window.focus, "txtMaxSite");
  EXPECT_EQ(s.model.Header.SiteCount, 2);
  EXPECT_EQ(window.lists["cmbSite"].size(), 2u);
  EXPECT_EQ(f.txtSite, "East");
}

TEST_F(SiteCommands, ChoosingASiteShowsItAndItsYearAsStored) {
  window.SetListIndex("cmbSite", 1);
  {
    // While this guard lives, grid events are off and CmbSiteChosen leaves North on the sheet,
    // although the list already stands on South. The same call after the block shows South.
    GridEventsOff quiet(s.run);
    CmbSiteChosen(cx, 1);
  }
  EXPECT_EQ(window.Text("txtTrafYear"), "2001");
  EXPECT_EQ(Cell(2, 4).rfind("Site North   ", 0), 0u);

  CmbSiteChosen(cx, 1);
  // The year field is four characters wide, so "99" comes back with two blanks, in the box and in
  // the label of row 15.
  EXPECT_EQ(window.Text("txtTrafYear"), "99  ");
  EXPECT_EQ(Cell(2, 4).rfind("Site South   ", 0), 0u);
  EXPECT_EQ(Cell(1, 15), "Traffic Counts ADT 99  ");
  EXPECT_EQ(Cell(2, 23), "South analysis");
}

TEST_F(SiteCommands, TheListsFocusStoresAnEditedSheet) {
  window.SetListIndex("cmbSite", 0);
  grids.spSite.SetText(2, 6, "sales");
  s.run.GridChanged = true;
  CmbSiteGotFocus(cx);
  EXPECT_EQ(s.model.SiteEvals[1].Texts[3].trimmed(), "sales");
  EXPECT_FALSE(s.run.GridChanged);

  window.SetListIndex("cmbSite", -1);
  // With nothing chosen there is no record to store into, so the flag must stay set and the edit
  // still counts as unstored.
  s.run.GridChanged = true;
  CmbSiteGotFocus(cx);
  EXPECT_TRUE(s.run.GridChanged);
}

TEST_F(SiteCommands, ATypedYearIsKeptWhenAnotherSiteIsChosen) {
  window.SetListIndex("cmbSite", 0);
  window.texts["txtTrafYear"] = "20085";
  // The box loses the focus to the list, which the user then uses.
  CommitTrafficYear(s, window, ui, window.SiteTab());
  // The choice may move only after the year is committed: SiteTab names the record by the list's
  // position, so the other order would write North's year into South.
  window.SetListIndex("cmbSite", 1);
  CmbSiteGotFocus(cx);
  CmbSiteChosen(cx, 1);
  // Five characters were typed for a field of four, so "20085" is kept as "2008".
  EXPECT_EQ(s.model.SiteEvals[1].TrafficYear.str(), "2008");
  EXPECT_EQ(window.Text("txtTrafYear"), "99  ");
  CmbSiteChosen(cx, 0);
  EXPECT_EQ(window.Text("txtTrafYear"), "2008");

  // Nothing chosen, or no sites: nothing is stored.
  const Model before = s.model;
  CommitTrafficYear(s, window, ui, {-1, "", "1999"});
  s.model.Header.SiteCount = 0;
  CommitTrafficYear(s, window, ui, {0, "North", "1999"});
  s.model.Header.SiteCount = 2;
  EXPECT_EQ(s.model.SiteEvals[1], before.SiteEvals[1]);
  EXPECT_EQ(s.model.SiteEvals[2], before.SiteEvals[2]);
}

TEST_F(SiteCommands, ActivationEmptiesTheBoxesAndCancelBringsTheMainWindowBack) {
  NewSiteFields f{"East", "2005"};
  // NewSiteCancel is not given the fields, so it is the activation that removes what an earlier
  // use of the dialog left in them.
  NewSiteActivate(f);
  EXPECT_EQ(f.txtSite, "");
  EXPECT_EQ(f.txtYear, "");
  NewSiteCancel(cx);
  EXPECT_EQ(window.fronts, 1);
}

}  // namespace
}  // namespace tavri
