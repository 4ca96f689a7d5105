// The commands of the site-evaluation tab: choosing the site the sheet shows, adding one through
// FrmNewSite within the site maximum, and keeping a typed traffic-count year. Sites are never
// deleted.
#pragma once

#include <string>
#include <string_view>

#include "base/entry_rule.h"
#include "grids/survey_site_tabs.h"

namespace tavri {

inline constexpr std::string_view kSiteMaxIsZero =
    "You may not add a site evaluation when the maximum is 0 - Change this on the Header Info tab.";
inline constexpr std::string_view kSiteAtMaximum =
    "You may not add a site evaluation when the number of site evaluations is already at the maximum - "
    "Change this on the Header Info tab.";
inline constexpr std::string_view kMustProvideSiteAndYear =
    " You must provide a site ID and the traffic count year before pressing OK.";

// cmbSite receives the focus: with an item chosen, the sheet is stored when edited and
// GridChanged cleared.
void CmbSiteGotFocus(SurveySiteContext& c);
// An item of cmbSite chosen at `position` (from 0; -1 none): txtTrafYear and the sheet show
// that site, unless grid events are off.
void CmbSiteChosen(SurveySiteContext& c, int position);

// "Add New Site": the refusals (maximum 0; maximum reached, with the focus in txtMaxSite) show
// their message and tab 0.
AddCommand CmdAddSite(SurveySiteContext& c);

// The traffic-count year: any text of the record's 4 characters, an emptied box taken.
inline constexpr EntryRule kTrafficYearRule{
    .name = "Traffic Cnt Year", .kind = EntryKind::Text, .mayBeEmpty = true, .maxLength = 4};

// The year typed in txtTrafYear into the chosen site's record (4 characters), so that it is kept
// although the sheet was not edited. Nothing chosen: nothing is stored. txtTrafYear runs it when
// read (Enter, leaving it), and the commit of the last edit on tab 12 when the box has the focus.
// Letters the record cannot hold are kept as "?" and said.
void CommitTrafficYear(Session& s, MainWindowPort& port, Ui& ui, const SiteTabInput& tab);

// FrmNewSite's boxes, as the dialog hands them over and takes them back.
struct NewSiteFields {
  std::string txtSite;
  std::string txtYear;
  bool siteRefused = false;  // OK refused the site ID: the focus goes back to its box
};

void NewSiteActivate(NewSiteFields& f);
// Cancel: the main window in front; the dialog hides itself.
void NewSiteCancel(SurveySiteContext& c);
// OK: both boxes must be filled and the site ID one no site of the model has; then site n + 1 named and dated, listed
// as typed and chosen, the sheet emptied for it with the main window in front and the focus at row 3, column 2. True
// when the site was added.
bool NewSiteOK(SurveySiteContext& c, NewSiteFields& f);

}  // namespace tavri
