// The Path window's sector display modes and its closed facilities: Show Selected Sectors,
// customer spotting, the thematic and lifestyle colourings, the plain sectors, Show/Hide Closed.
//
// The buttons set the sector-mode flags the map drawing reads (MapFlags) and either redraw the
// whole map or paint the change over the picture on show; none arms or clears a mouse mode.
#pragma once

#include <string>

namespace tavri {

struct Session;
struct Model;
struct MapState;
struct SurveyRec;
class Ui;
class MapPicture;
class PathWindow;
class PathLabels;
class SectorDialogPort;

inline constexpr const char* kSpottingPrompt = "For which facility?  (please put in the facility map key)";
inline constexpr const char* kSpottingTitle = "Market Shares By Distance";
inline constexpr const char* kSpottingNotNumber = " The facility map key must be a number";
inline constexpr const char* kSpottingNotFound = " cannot be found";
inline constexpr const char* kSpottingNoSurvey = " does not have customer survey data.";
inline constexpr const char* kLifestyleOff = "Lifestyle is turned off - see the project info tab";
inline constexpr const char* kSurveyCaption = "Customer survey for facility";

// SectorShowFlags of sectors 1 .. the sectors in use: -1 where a row of the survey names the
// sector's key, 0 elsewhere. True when some sector was marked.
bool MarkSurveySectors(Model& m, const SurveyRec& survey);

class PathDisplayModes {
 public:
  PathDisplayModes(Session& s, MapState& maps, Ui& ui, PathWindow& w, PathLabels& labels, MapPicture& pic);

  // The dialogs; without them Show Selected Sectors and Thematic Sector Nodes do nothing.
  void SetDialogs(SectorDialogPort* dialogs) { dialogs_ = dialogs; }

  void cmdShowSelSecClick();
  void cmdCorrSecClick();
  void CmdThematicOnClick();
  void cmdThematicOffClick();
  void cmdShowAllSecClick();
  void cmdLifeClick();
  void cmdLifeOffClick();
  void cmdShowClosedFacilsClick();

 private:
  void PlainSectors();

  Session& s_;
  MapState& maps_;
  Ui& ui_;
  PathWindow& w_;
  PathLabels& labels_;
  MapPicture& pic_;
  SectorDialogPort* dialogs_ = nullptr;
};

}  // namespace tavri
