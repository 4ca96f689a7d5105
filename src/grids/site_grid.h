// The site-evaluation sheet spSite on tab 12 with the site list cmbSite and the year box
// txtTrafYear: the sheet's one-time set-up (labels on the left, a site's texts on the right), the
// loading of every site into the list and of one site into the sheet, and the store of the sheet
// into the site chosen in the list.
//
// Showing trims the texts; the store writes what the sheet shows, cut or filled up with blanks
// to each field's width. Column 1 is never read: its labels may be overtyped but are not stored.
#pragma once

#include <cstdint>
#include <string>

namespace tavri {

struct Session;
struct Model;
class Sheet;
class Ui;
class MainWindowPort;

inline constexpr int kSiteCols = 2;
inline constexpr int kSiteLabelCol = 1;
inline constexpr int kSiteValueCol = 2;
inline constexpr int kSiteRows = 23;
inline constexpr int kSiteAnalysisRow = 23;
inline constexpr int kSiteYearRow = 15;

// 2 x 23 in "Times New Roman" 12 bold (the site's texts regular), widths 23 and 60, the analysis
// row eleven lines high and multi-line, the heading block centred and shaded, both blocks
// outlined, and the labels of column 1.
void SetUpSiteGrid(Sheet& spSite);

// Site `site` into the sheet: its texts trimmed (text 1 and the name row followed by 35 blanks),
// and the row 15 label with its year. Neither the list nor txtTrafYear is touched. A site outside
// the array raises the subscript error for the caller to trap.
void LoadSiteGrid(const Model& m, Sheet& spSite, int16_t site);

// Every site: site 1 shown, the list filled with the names as stored (8 characters) and item 0
// chosen, txtTrafYear set to site 1's year. Without sites nothing changes. A run-time failure is
// shown as the routine's error. GridEventsOn is the caller's.
void LoadSite(Session& s, Sheet& spSite, MainWindowPort& port, Ui& ui);

// What the site tab shows when its sheet is stored: the chosen list position (-1: none), that
// item's text and the text of txtTrafYear.
struct SiteTabInput {
  int chosen = -1;
  std::string itemText;
  std::string trafficYear;
};

// The sheet into the site at the chosen position + 1: name, year, texts 1 to 18 and the analysis,
// each cut or filled up to its width; the record's last text is left alone. Nothing chosen, or a
// position that names no site record: nothing happens. No checks, no messages.
void StoreSiteGrid(Session& s, const Sheet& spSite, const SiteTabInput& tab);

// The site part of clearing the previous model from the window: a blank in column 2 from row 3
// to the last row, txtTrafYear and the list emptied.
void ClearSiteGrid(Sheet& spSite, MainWindowPort& port);

}  // namespace tavri
