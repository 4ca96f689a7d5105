/*
 * Lays out the site-evaluation form, labels on the left and one site's values on the right, and
 * moves a site's record to and from it. Set-up comes first, since loading needs the rows to exist.
 * The sheet shows one site at a time, so a store relies on the list position it is handed to pick
 * the record. Positions count from 0 and records from 1: position 2 is record 3.
 */
#include "grids/site_grid.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/grid_cells.h"
#include "grids/grid_load.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

// Indexed by sheet row, so an entry added or removed here shifts the labels below it. Empty
// entries are rows without a fixed label. The traffic count label ends in a blank because the year
// is appended to it.
constexpr std::array<std::string_view, kSiteRows + 1> kSiteLabels{
    "",
    "",
    "",
    "",
    "",
    "Total Area",
    "Sales Area",
    "Proposed Parking",
    "Co-Tenants",
    "Grade Of Lot",
    "Currrent Land Use",
    "Adjacent Land Use",
    "Street Conditions",
    "",
    "Traffic Controls",
    "Traffic Counts ADT ",
    "",
    "Traffic Flow",
    "Visibility",
    "Accessibility",
    "Ingress/Egress",
    "Transient Exposure",
    "",
    "Analysis",
};

constexpr Rgb kHeadBlock{222, 222, 255};
constexpr int kFirstTextRow = 5;
constexpr int kLastTextRow = 21;
constexpr int kText1Row = 3;
constexpr int kNameRow = 4;
constexpr int kAnalysisLines = 11;

constexpr std::string_view kSiteList = "cmbSite";
constexpr std::string_view kYearBox = "txtTrafYear";

// Text 1, the name and the heading are followed by 35 blanks, which belong to the cell's text.
std::string TrailingBlanks() { return std::string(35, ' '); }

// Text 1 sits in row 3 above the name; texts 2 to 18 fill rows 5 to 21.
constexpr int SiteTextRow(int k) { return k == 1 ? kText1Row : k + 3; }

template <size_t N>
std::string Trimmed(const FixedText<N>& field) {
  return Trim(grid_cells::CellTextOf(field));
}

}  // namespace

// The sheet font is bold throughout; the value cells from row 5 down are then set back to normal,
// which leaves the labels and the heading block bold.
void SetUpSiteGrid(Sheet& spSite) {
  spSite.SetColCount(kSiteCols);
  spSite.SetRowCount(kSiteRows);
  spSite.SetSheetFont(FontSpec{.name = "Times New Roman", .size = 12, .bold = true});
  spSite.SetBold(Block::Range(2, kFirstTextRow, 2, kLastTextRow), false);
  spSite.SetBold(Block::Cell(kSiteValueCol, kSiteAnalysisRow), false);
  spSite.SetColWidth(kSiteLabelCol, 23);
  spSite.SetColWidth(kSiteValueCol, 60);
  // Every row one line of the sheet's font; the analysis row eleven of them.
  for (int r = 1; r <= kSiteRows; ++r) spSite.SetRowHeight(r, 0);
  // Has to follow the loop, which would put this row back to one line. Row 0 supplies the height
  // of a single line.
  spSite.SetRowHeight(kSiteAnalysisRow, kAnalysisLines * spSite.RowHeight(0));

  spSite.SetFormat(Block::Range(2, kFirstTextRow, 2, kLastTextRow), CellFormat::Text(64));
  spSite.SetFormat(Block::Cell(kSiteValueCol, kSiteAnalysisRow), CellFormat::Text(1000));
  spSite.SetMultiLine(Block::Cell(kSiteValueCol, kSiteAnalysisRow), true);
  spSite.SetVAlign(Block::Cell(kSiteValueCol, kSiteAnalysisRow), VAlign::Top);

  // Rows 1 to 4 form the shaded heading block with text 1 and the name; rows 5 to 21 get a box of
  // their own below it.
  const Block head = Block::Range(1, 1, kSiteCols, kNameRow);
  spSite.SetHAlign(head, HAlign::Center);
  spSite.SetBackColor(head, kHeadBlock);
  spSite.SetOutline(head, BorderLine::Thin, kRgbBlack);
  spSite.SetOutline(Block::Range(1, kFirstTextRow, kSiteCols, kLastTextRow), BorderLine::Thin, kRgbBlack);

  for (int r = 1; r <= kSiteRows; ++r) {
    const std::string_view label = kSiteLabels[static_cast<size_t>(r)];
    if (!label.empty()) spSite.SetText(kSiteLabelCol, r, label);
  }
  // Written once here: loading and clearing both start at row 3 and leave this heading alone.
  spSite.SetText(kSiteValueCol, 2, "Site Evaluation" + TrailingBlanks());
}

// Takes a record number from 1, not a list position, and does not check it; the caller makes sure
// the record exists.
void LoadSiteGrid(const Model& m, Sheet& spSite, int16_t site) {
  const SiteEval& e = m.SiteEvals[static_cast<size_t>(site)];
  grid_load::RequireCell(spSite, kSiteCols, kSiteRows);
  // The stored text is trimmed before the 35 blanks go on, so blanks a store brought back from the
  // cell cannot pile up with each load.
  spSite.SetText(kSiteValueCol, kText1Row, Trimmed(e.Texts[1]) + TrailingBlanks());
  spSite.SetText(kSiteValueCol, kNameRow, "Site " + grid_cells::CellTextOf(e.SiteName) + TrailingBlanks());
  // Built from the bare label each time, so the year of the site shown before is replaced, not
  // added to.
  spSite.SetText(kSiteLabelCol, kSiteYearRow,
                 std::string(kSiteLabels[kSiteYearRow]) + grid_cells::CellTextOf(e.TrafficYear));
  for (int k = 2; k <= static_cast<int>(kSiteTextCount); ++k)
    spSite.SetText(kSiteValueCol, SiteTextRow(k), Trimmed(e.Texts[static_cast<size_t>(k)]));
  spSite.SetText(kSiteValueCol, kSiteAnalysisRow, Trimmed(e.Analysis));
}

// Shows site 1 and lists the names of all sites. With no sites it returns at once and leaves
// sheet, list and year box as they were.
void LoadSite(Session& s, Sheet& spSite, MainWindowPort& port, Ui& ui) {
  grid_load::Trapped(ui, " Load site evaluation grid ", " Error in Sub LoadSite ", [&] {
    const Model& m = s.model;
    const int count = m.Header.SiteCount;
    if (count <= 0) return;
    LoadSiteGrid(m, spSite, 1);
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
      names.push_back(grid_cells::CellTextOf(m.SiteEvals[static_cast<size_t>(i)].SiteName));
    // The views point into the strings of names, so they are taken only once that vector has
    // stopped growing, and it must outlive the call that reads them.
    const std::vector<std::string_view> items(names.begin(), names.end());
    port.SetListEntries(kSiteList, items);
    // Position 0 is site 1, the one already loaded into the sheet, so list and sheet agree.
    port.SetListIndex(kSiteList, 0);
    port.SetText(kMainWindow, kYearBox, grid_cells::CellTextOf(m.SiteEvals[1].TrafficYear));
  });
}

// Run this while the choice still names the site the sheet shows; once the choice has moved, the
// texts would land in another site's record. With nothing chosen it stores nothing. The edited
// flag is left to the caller.
void StoreSiteGrid(Session& s, const Sheet& spSite, const SiteTabInput& tab) {
  if (tab.chosen < 0 || static_cast<size_t>(tab.chosen) >= s.model.SiteEvals.size()) return;
  SiteEval& e = s.model.SiteEvals[static_cast<size_t>(tab.chosen) + 1];
  // Name and year come from the tab's controls because their cells hold more than the value: the
  // name cell reads "Site " plus the name and trailing blanks.
  e.SiteName.set(tab.itemText);
  e.TrafficYear.set(tab.trafficYear);
  for (int k = 1; k <= static_cast<int>(kSiteTextCount); ++k)
    e.Texts[static_cast<size_t>(k)].set(grid_cells::Text(spSite, kSiteValueCol, SiteTextRow(k)));
  e.Analysis.set(grid_cells::Text(spSite, kSiteValueCol, kSiteAnalysisRow));
}

// Empties the form, the year box and the site list without touching the model.
void ClearSiteGrid(Sheet& spSite, MainWindowPort& port) {
  // A sheet with fewer rows than the full form is cleared only as far as it goes.
  const int last = std::min(spSite.RowCount(), kSiteRows);
  if (spSite.ColCount() >= 2) {
    for (int r = kText1Row; r <= last; ++r) spSite.SetText(kSiteValueCol, r, " ");
  }
  // The traffic year a site put beside its label goes with the site.
  if (last >= kSiteYearRow && spSite.ColCount() >= kSiteLabelCol)
    spSite.SetText(kSiteLabelCol, kSiteYearRow, std::string(kSiteLabels[kSiteYearRow]));
  port.SetText(kMainWindow, kYearBox, "");
  port.SetListEntries(kSiteList, {});
}

}  // namespace tavri
