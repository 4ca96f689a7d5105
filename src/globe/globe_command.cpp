/*
 * Writes the globe page for the model's centre and shows it in the globe window. DisplayGE leads:
 * it works out the centre, has WriteGEPage save the page, checks the file and then navigates an
 * open window or a new one. The path travels between these steps in g.GlobePage, which WriteGEPage
 * sets first, so nothing may read it for this run before that call.
 */
#include "globe/globe_command.h"

#include "base/file_helpers.h"
#include "base/notice.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/settings_store.h"
#include "base/ui.h"
#include "globe/globe_page.h"
#include "maps/full_view.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

bool WriteGEPage(Session& s, GlobeState& g, const SettingsStore& settings, GlobeHost& host, float lon, float lat) {
  g.GlobePage = GlobePagePath(s.run.ModelBasePath, s.sys.SysSettings.DefaultFilePath, host.TempFolder());
  // Must come before GlobePageText, which picks each facility's icon from these chain indexes.
  RebuildGlobeChains(s.model, s.maps.Chains);
  GlobePageInput in;
  in.centreLon = lon;
  in.centreLat = lat;
  std::tie(in.mainWidthPx, in.mainHeightPx) = host.MainWindowSizePx();
  in.key = settings.GetSetting(kGlobeKeyApp, kGlobeKeySection, kGlobeKeyName);
  const std::string page = GlobePageText(s.model, s.maps.Chains, in);
  try {
    SaveFileAtomic(g.GlobePage, [&](ByteSink& sink) { sink.Write(page.data(), page.size()); });
  } catch (const RuntimeError&) {
    return false;
  }
  return true;
}

bool GlobeWindowLoad(const std::string& page, Ui& ui) {
  // Starts as a failure, so the page counts as present only when CheckForFile sets it to 0.
  int16_t err = 1;
  CheckForFile(page, err, ui);
  ui.Yield();
  if (err != 0) {
    ui.MsgBox(kGlobeLaunchFailed + std::to_string(err));
    return false;
  }
  return true;
}

void DisplayGE(Session& s, GlobeState& g, Ui& ui, const SettingsStore& settings, GlobeHost& host) {
  // Without bounds these stay 0: the user gets the message, and the page is still written, centred
  // on 0, 0.
  float top = 0, bottom = 0, right = 0, left = 0;
  Notices notices;
  const std::optional<MapBox> box = FindMapBound(s.model, s.maps.DataBounds, notices);
  ShowNotices(ui, notices);
  if (box) {
    top = box->Top;
    bottom = box->Bottom;
    right = box->Right;
    left = box->Left;
  } else {
    ui.MsgBox(kNoLocationMessage);
  }
  const float lon = (right + left) / 2;
  const float lat = (top + bottom) / 2;
  if (!WriteGEPage(s, g, settings, host, lon, lat)) {
    ui.MsgBox(kGlobePageNotWritten + g.GlobePage);
    return;
  }
  ui.Yield();

  int16_t err = 1;
  ui.Yield();
  CheckForFile(g.GlobePage, err, ui);
  ui.Yield();
  if (err != 0) {
    ui.MsgBox(kGlobePageProblem + g.GlobePage);
    return;
  }
  GlobeWindow* w = host.LoadedGlobeWindow();
  if (w) {
    w->Navigate(g.GlobePage);
  } else {
    w = host.LoadGlobeWindow();
    if (!w) return;
    // A failed check skips only the navigation; the new window is still shown below.
    if (GlobeWindowLoad(g.GlobePage, ui)) w->Navigate(g.GlobePage);
  }
  w->ShowMaximized();
}

}  // namespace tavri
