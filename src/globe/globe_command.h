// Display > "Google Earth": the page written for the model's centre and shown in the globe window.
#pragma once

#include <string>
#include <utility>

namespace tavri {

struct Session;
class Ui;
class SettingsStore;

// The globe subsystem's state for the run: the path of the page written last.
struct GlobeState {
  std::string GlobePage;
};

inline constexpr const char* kGlobePageProblem = "form1 - sub mnuDisplayGE_click - Problem with ";
inline constexpr const char* kGlobeLaunchFailed = "Google Earth failed to launch - error number ";
inline constexpr const char* kGlobePageNotWritten = "The globe page could not be written: ";
// The globe window's note from its opening until the first imagery shows.
inline constexpr const char* kGlobeProgressNote = "Loading the globe, please wait...";

// The globe window as the command sees it.
class GlobeWindow {
 public:
  virtual ~GlobeWindow() = default;
  // Loads the page file into the window's view.
  virtual void Navigate(const std::string& page) = 0;
  // Shows the window modeless and maximised, in front.
  virtual void ShowMaximized() = 0;
};

// What the command needs of the main window.
class GlobeHost {
 public:
  virtual ~GlobeHost() = default;
  // The main window's outer width and height in pixels.
  virtual std::pair<int, int> MainWindowSizePx() const = 0;
  // The globe window while it is loaded, else nullptr.
  virtual GlobeWindow* LoadedGlobeWindow() = 0;
  // Creates the globe window; nullptr when the program has none to make.
  virtual GlobeWindow* LoadGlobeWindow() = 0;
  // The folder for a page that has neither a model path nor a default data folder.
  virtual std::string TempFolder() const = 0;
};

// WriteGEPage: sets GlobePage, rebuilds the chain table (writing the chain fields back trimmed)
// and writes the page for the centre (lon, lat). False when the file could not be written; the
// page file is then as it was.
bool WriteGEPage(Session& s, GlobeState& g, const SettingsStore& settings, GlobeHost& host, float lon, float lat);

// The globe window's load: true when the page is there to be shown, else its message is shown.
bool GlobeWindowLoad(const std::string& page, Ui& ui);

// The Display menu's "Google Earth". Every run shows the page it has just written, also in a
// globe window that is already open.
void DisplayGE(Session& s, GlobeState& g, Ui& ui, const SettingsStore& settings, GlobeHost& host);

}  // namespace tavri
