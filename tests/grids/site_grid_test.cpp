/*
 * Checks how a site evaluation record travels to its sheet and back: the sheet's set-up, loading,
 * storing, clearing, and a load that fails halfway. Loading trims the texts and puts each in its
 * own row of column 2, while the site list and the year box are filled through the port. Storing
 * takes the texts from the sheet but the site's position, name and year from its argument, then
 * cuts or pads each to the width of its field. The sheet has to be set up before anything is
 * loaded, which the fixture does.
 */
#include "grids/site_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "list_port.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Loading and set-up append this many blanks to the texts in rows 2 to 4 of column 2.
const std::string kBlanks35(35, ' ');

struct SiteGrid : ::testing::Test {
  SiteGrid() { SetUpSiteGrid(g); }

  // Replaces the records with n filled ones, keeping count and size equal, and returns the first.
  // The reference must not be used after another call, which replaces the records it points into.
  SiteEval& Sites(int n) {
    s.model.SiteEvals = Vec1<SiteEval>(static_cast<size_t>(n));
    s.model.Header.SiteCount = static_cast<int16_t>(n);
    for (int i = 1; i <= n; ++i) {
      SiteEval& e = s.model.SiteEvals[static_cast<size_t>(i)];
      e.SiteName.set("SITE" + std::to_string(i));
      e.TrafficYear.set(std::to_string(1990 + i));
      for (size_t k = 1; k <= kSiteTextCount; ++k) e.Texts[k].set("text " + std::to_string(k));
      e.Analysis.set("analysis " + std::to_string(i));
      // No row of the sheet shows this text. It is filled so that the store test can see that it
      // is left alone.
      e.ReservedText.set("reserved");
    }
    return s.model.SiteEvals[1];
  }

  Session s;
  Sheet g{2, 23};
  ListPort port;
  ScriptedUi ui;
};

TEST_F(SiteGrid, SetUpShapesTheSheet) {
  EXPECT_EQ(g.ColCount(), 2);
  EXPECT_EQ(g.RowCount(), 23);
  EXPECT_EQ(g.SheetFont(), (FontSpec{.name = "Times New Roman", .size = 12, .bold = true}));
  for (int r : {5, 13, 21, 23}) EXPECT_FALSE(g.Style(2, r).font.bold) << r;
  for (auto [c, r] : {std::pair{1, 5}, {1, 23}, {2, 3}, {2, 4}, {2, 22}})
    EXPECT_TRUE(g.Style(c, r).font.bold) << c << "," << r;
  EXPECT_EQ(g.ColWidth(1), 23);
  EXPECT_EQ(g.ColWidth(2), 60);
  EXPECT_EQ(g.RowHeight(1), g.RowHeight(22));
  // The analysis is a text of up to 1000 characters over several lines, hence a row eleven times
  // as high as the others.
  EXPECT_EQ(g.RowHeight(23), 11 * g.RowHeight(1));

  EXPECT_EQ(g.Format(2, 5), CellFormat::Text(64));
  EXPECT_EQ(g.Format(2, 21), CellFormat::Text(64));
  EXPECT_EQ(g.Format(2, 23), CellFormat::Text(1000));
  EXPECT_TRUE(g.Style(2, 23).multiLine);
  EXPECT_EQ(g.Format(2, 3).kind, CellKind::Text);
  for (int r = 1; r <= 23; ++r) {
    for (int c = 1; c <= 2; ++c) EXPECT_TRUE(g.CanEdit(c, r)) << c << "," << r;
  }

  for (auto [c, r] : {std::pair{1, 1}, {2, 4}}) {
    EXPECT_EQ(g.Style(c, r).hAlign, HAlign::Center);
    EXPECT_EQ(g.Style(c, r).backColor, (Rgb{222, 222, 255}));
  }
  EXPECT_EQ(g.Style(1, 5).backColor, kRgbWhite);
  // Outlines around rows 1-4 and rows 5-21, none inside them.
  EXPECT_EQ(g.Style(1, 1).borderTop, BorderLine::Thin);
  EXPECT_EQ(g.Style(1, 1).borderLeft, BorderLine::Thin);
  EXPECT_EQ(g.Style(2, 4).borderRight, BorderLine::Thin);
  EXPECT_EQ(g.Style(2, 4).borderBottom, BorderLine::Thin);
  // The outline runs around the whole block, so the edge between the two columns has no line.
  EXPECT_EQ(g.Style(1, 2).borderRight, BorderLine::None);
  EXPECT_EQ(g.Style(1, 5).borderTop, BorderLine::Thin);
  EXPECT_EQ(g.Style(2, 21).borderBottom, BorderLine::Thin);
  EXPECT_EQ(g.Style(1, 12).borderBottom, BorderLine::None);
  EXPECT_EQ(g.Style(1, 23).borderTop, BorderLine::None);

  EXPECT_EQ(g.Value(2, 2).text, "Site Evaluation" + kBlanks35);
  const std::vector<std::pair<int, std::string>> labels{
      {5, "Total Area"},        {6, "Sales Area"},           {7, "Proposed Parking"},    {8, "Co-Tenants"},
      {9, "Grade Of Lot"},      {10, "Currrent Land Use"},   {11, "Adjacent Land Use"},  {12, "Street Conditions"},
      {14, "Traffic Controls"}, {15, "Traffic Counts ADT "}, {17, "Traffic Flow"},       {18, "Visibility"},
      {19, "Accessibility"},    {20, "Ingress/Egress"},      {21, "Transient Exposure"}, {23, "Analysis"}};
  for (const auto& [r, text] : labels) EXPECT_EQ(g.Value(1, r).text, text) << r;
  // Rows 13 and 16 take entries like the rows around them but have no label of their own.
  for (int r : {1, 2, 3, 4, 13, 16, 22}) EXPECT_TRUE(g.IsEmpty(1, r)) << r;
}

TEST_F(SiteGrid, LoadShowsTheFirstSiteTrimmedAndListsTheNamesAsStored) {
  SiteEval& e = Sites(2);
  e.SiteName.set("ABCDEF");
  e.Texts[1].set("   corner lot  ");
  e.Texts[2].set("  12,000 sq ft");
  e.Texts[18].set("high");
  // 500 + 2 + 498 characters fill the field of 1000 exactly, so a lost line break or a cut at the
  // end would show.
  const std::string analysis = std::string(500, 'a') + "\r\n" + std::string(498, 'b');
  e.Analysis.set(analysis);
  g.SetText(1, 15, "overtyped");
  g.SetText(1, 10, "my label");

  LoadSite(s, g, port, ui);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(port.lists["cmbSite"], (std::vector<std::string>{"ABCDEF  ", "SITE2   "}));
  EXPECT_EQ(port.chosen["cmbSite"], 0);
  EXPECT_EQ(port.Text("txtTrafYear"), "1991");
  EXPECT_EQ(g.Value(2, 3).text, "corner lot" + kBlanks35);
  EXPECT_EQ(g.Value(2, 4).text, "Site ABCDEF  " + kBlanks35);
  EXPECT_EQ(g.Value(2, 5).text, "12,000 sq ft");
  // From text 2 on, text k stands in row k + 3: text 11 in row 14, text 18 in row 21. Text 1
  // stands apart in row 3.
  EXPECT_EQ(g.Value(2, 14).text, "text 11");
  EXPECT_EQ(g.Value(2, 15).text, "text 12");
  EXPECT_EQ(g.Value(2, 21).text, "high");
  EXPECT_EQ(g.Value(2, 23).text, analysis);
  EXPECT_EQ(g.Value(1, 15).text, "Traffic Counts ADT 1991");
  EXPECT_EQ(g.Value(1, 10).text, "my label");                           // only the year's label is written again
  EXPECT_EQ(e.Texts[1].str(), "   corner lot" + std::string(51, ' '));  // showing changes no record

  // LoadSiteGrid gets only the model and the sheet, with the site counted from 1. It cannot reach
  // the year box, which therefore still shows the first site's year.
  LoadSiteGrid(s.model, g, 2);
  EXPECT_EQ(g.Value(2, 4).text, "Site SITE2   " + kBlanks35);
  EXPECT_EQ(g.Value(1, 15).text, "Traffic Counts ADT 1992");
  EXPECT_EQ(port.Text("txtTrafYear"), "1991");  // the caller's
}

TEST_F(SiteGrid, StoreWritesTheSheetCutAndFilledToTheFields) {
  SiteEval& e = Sites(2);
  e.Texts[2].set("   leading blanks");
  const std::string analysis = std::string(600, 'x') + "\n" + std::string(399, 'y');
  e.Analysis.set(analysis);
  LoadSite(s, g, port, ui);
  g.SetText(2, 21, "transient");

  // Position 0 is record 1. The name is cut to eight characters and the year to four.
  StoreSiteGrid(s, g, {0, "ABCDEFGHIJ", "19989"});
  EXPECT_EQ(e.SiteName.str(), "ABCDEFGH");
  EXPECT_EQ(e.TrafficYear.str(), "1998");
  EXPECT_EQ(e.Texts[1].str(), "text 1" + std::string(58, ' '));  // the 35 blanks fall within 64
  // The load trimmed the three leading blanks, so the store writes the text without them: 14
  // characters and 50 blanks make 64.
  EXPECT_EQ(e.Texts[2].str(), "leading blanks" + std::string(50, ' '));
  EXPECT_EQ(e.Texts[18].str(), "transient" + std::string(55, ' '));
  EXPECT_EQ(e.Analysis.str(), analysis);
  EXPECT_EQ(e.ReservedText.str(), "reserved" + std::string(56, ' '));
  EXPECT_EQ(s.model.SiteEvals[2].SiteName.str(), "SITE2   ");

  const SiteEval before = s.model.SiteEvals[2];
  StoreSiteGrid(s, g, {});
  StoreSiteGrid(s, g, {2, "X", "1"});  // no third record
  EXPECT_EQ(s.model.SiteEvals[2], before);
}

TEST_F(SiteGrid, NoSitesLeaveTheClearedSheetWithItsLabels) {
  Sites(1);
  LoadSite(s, g, port, ui);
  ClearSiteGrid(g, port);
  EXPECT_TRUE(port.lists["cmbSite"].empty());
  EXPECT_EQ(port.Text("txtTrafYear"), "");
  s.model.Header.SiteCount = 0;
  // With the fake's texts removed, a box that nobody writes reads as "<unset>", which tells an
  // untouched box from an emptied one.
  port.texts.clear();
  LoadSite(s, g, port, ui);
  EXPECT_EQ(port.Text("txtTrafYear"), "<unset>");  // nothing is written
  for (int r = 3; r <= 23; ++r) EXPECT_EQ(g.Value(2, r).text, " ") << r;
  EXPECT_EQ(g.Value(2, 2).text, "Site Evaluation" + kBlanks35);
  EXPECT_EQ(g.Value(1, 15).text, "Traffic Counts ADT ");  // the traffic year went with the site
  EXPECT_EQ(g.Value(1, 23).text, "Analysis");
}

TEST_F(SiteGrid, ARunTimeFailureIsShownAndKeepsWhatWasDone) {
  Sites(1);
  // The count says two sites but only one record exists, so reading the second raises error 9.
  s.model.Header.SiteCount = 2;
  ui.Answer(Answer::OK);
  LoadSite(s, g, port, ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " Load site evaluation grid  - Error # 9 was generated by Tavri\rSubscript out of range");
  EXPECT_EQ(ui.boxes[0].title, " Error in Sub LoadSite ");
  // The first site stays on the sheet: the failure is reported, and nothing already shown is taken
  // back.
  EXPECT_EQ(g.Value(2, 4).text, "Site SITE1   " + kBlanks35);
}

}  // namespace
}  // namespace tavri
