#include "grids/site_commands.h"

#include <algorithm>
#include <vector>

#include "base/codec.h"
#include "base/kept_texts.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/grid_cells.h"
#include "grids/main_grids.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::string_view kYearBox = "txtTrafYear";
constexpr std::string_view kYearLabel = "Traffic Counts ADT ";
constexpr int kText1Row = 3;
constexpr int kNameRow = 4;
constexpr int kLastTextRow = 21;

bool IsSiteRecord(const Model& m, int position) {
  return position >= 0 && static_cast<size_t>(position) < m.SiteEvals.size();
}

// The add command's refusals. OK asks again: the dialog is modeless, so the count may have
// reached the maximum while it was open.
bool SiteRoomLeft(SurveySiteContext& c) {
  const ModelHeader& h = c.s.model.Header;
  if (h.MaxSites <= 0) {
    c.ui.MsgBox(std::string(kSiteMaxIsZero));
    c.window.ShowTab(kTabHeaderInfo);
    return false;
  }
  if (h.SiteCount >= h.MaxSites ||
      static_cast<size_t>(std::max<int16_t>(h.SiteCount, 0)) >= c.s.model.SiteEvals.size()) {
    c.ui.MsgBox(std::string(kSiteAtMaximum));
    // The tab first: a control of a tab not shown cannot take the focus.
    c.window.ShowTab(kTabHeaderInfo);
    c.window.FocusControl("txtMaxSite");
    return false;
  }
  return true;
}

}  // namespace

void CmbSiteGotFocus(SurveySiteContext& c) {
  const SiteTabInput tab = c.window.SiteTab();
  if (tab.chosen < 0) return;
  if (c.s.run.GridChanged) StoreSiteGrid(c.s, c.grids.spSite, tab);
  c.s.run.GridChanged = false;
}

void CmbSiteChosen(SurveySiteContext& c, int position) {
  const Model& m = c.s.model;
  if (!c.s.run.GridEventsOn || !IsSiteRecord(m, position)) return;
  const int16_t site = static_cast<int16_t>(position + 1);
  c.port.SetText(kMainWindow, kYearBox, grid_cells::CellTextOf(m.SiteEvals[static_cast<size_t>(site)].TrafficYear));
  LoadSiteGrid(m, c.grids.spSite, site);
}

AddCommand CmdAddSite(SurveySiteContext& c) { return SiteRoomLeft(c) ? AddCommand::ShowDialog : AddCommand::Refused; }

void CommitTrafficYear(Session& s, MainWindowPort& port, Ui& ui, const SiteTabInput& tab) {
  if (tab.chosen < 0 || tab.chosen >= s.model.Header.SiteCount || !IsSiteRecord(s.model, tab.chosen)) return;
  // Letters the record cannot hold are said, as the new site's year does, and the box shows what
  // is kept.
  KeptTexts kept;
  const std::string year = kept.Keep("Site evaluation " + std::to_string(tab.chosen + 1), "Year", tab.trafficYear);
  s.model.SiteEvals[static_cast<size_t>(tab.chosen) + 1].TrafficYear.set(year);
  if (kept.empty()) return;
  ui.MsgBox(kept.Message());
  port.SetText(kMainWindow, kYearBox, year);
}

void NewSiteActivate(NewSiteFields& f) {
  f.txtSite.clear();
  f.txtYear.clear();
}

void NewSiteCancel(SurveySiteContext& c) { c.window.BringToFront(); }

bool NewSiteOK(SurveySiteContext& c, NewSiteFields& f) {
  Session& s = c.s;
  if (f.txtSite.empty() || f.txtYear.empty()) {
    c.ui.MsgBox(std::string(kMustProvideSiteAndYear));
    return false;
  }
  if (!SiteRoomLeft(c)) return false;
  // The Site list and the sheet's title name a site by its ID: two sites of one ID could not be
  // told apart. The ID compared is what the record keeps of it.
  const std::string id = Trim(FixedText<8>(f.txtSite).str());
  for (int i = 1; i <= s.model.Header.SiteCount; ++i) {
    if (Trim(s.model.SiteEvals[static_cast<size_t>(i)].SiteName.str()) != id) continue;
    c.ui.MsgBox("Site " + id + " already exists - please give the new site an ID of its own");
    f.txtSite.clear();
    f.siteRefused = true;
    return false;
  }

  ModelHeader& h = s.model.Header;
  Sheet& g = c.grids.spSite;
  const int n = h.SiteCount;
  KeptTexts kept;
  const std::string record = "Site evaluation " + std::to_string(n + 1);
  f.txtSite = kept.Keep(record, "Site", f.txtSite);
  f.txtYear = kept.Keep(record, "Year", f.txtYear);
  if (!kept.empty()) c.ui.MsgBox(kept.Message());
  if (s.run.GridChanged) StoreSiteGrid(s, g, c.window.SiteTab());
  s.run.GridChanged = true;
  if (g.RowCount() < kSiteRows) g.SetRowCount(kSiteRows);
  g.ClearValues(Block::Range(2, kText1Row, 2, kLastTextRow));
  g.ClearCell(kSiteValueCol, kSiteAnalysisRow);
  g.SetText(kSiteValueCol, kNameRow, "Site " + f.txtSite);
  g.SetText(kSiteLabelCol, kSiteYearRow, std::string(kYearLabel) + f.txtYear);

  // The rest of the record is written by the first store of the emptied sheet.
  SiteEval& site = s.model.SiteEvals[static_cast<size_t>(n) + 1];
  site.SiteName.set(f.txtSite);
  site.TrafficYear.set(f.txtYear);

  std::vector<std::string> items;
  if (n > 0) items = c.window.ListItems(kSiteList);
  const int position = std::min(n, static_cast<int>(items.size()));
  items.insert(items.begin() + position, f.txtSite);
  {
    // The choice shows no site: the sheet already shows the new one.
    GridEventsOff quiet(s.run);
    const std::vector<std::string_view> entries(items.begin(), items.end());
    c.port.SetListEntries(kSiteList, entries);
    c.port.SetListIndex(kSiteList, position);
  }
  c.port.SetText(kMainWindow, kYearBox, f.txtYear);
  h.SiteCount = static_cast<int16_t>(n + 1);

  NewSiteActivate(f);
  c.window.BringToFront();
  g.SetActiveCell(kSiteValueCol, kText1Row);
  g.GiveFocus();
  return true;
}

}  // namespace tavri
