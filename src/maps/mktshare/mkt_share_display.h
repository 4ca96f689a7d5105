// The market share display (FrmDMS) without its widgets: the window's state, the facility and
// sector views with their map drawing, the display controls, the view commands, Create District
// and the print preparation.
//
// Design note: as with the Path window, the commands write the texts and choices of the
// window's controls into DMSControls and the form copies them into its widgets afterwards; the
// two pictures are MapPictures the form owns. A view draws from blank every time; only the
// overview keeps its drawing, and the views move the outline of the main view on it in XOR. What
// every view draws alike (the sector view's underlay, the overview's dots) the pictures keep as
// layers and lay over again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/sheet_types.h"
#include "calc/route_types.h"
#include "maps/map_legend.h"
#include "maps/overview_map.h"
#include "maps/path_window.h"
#include "reports/lifestyle/lifestyle_profile.h"

namespace tavri {

struct Session;
struct MapState;
struct MainGrids;
class MainWindowPort;
class Ui;
class MapPicture;
class MapHost;

// ---- Messages

inline constexpr const char* kNoFacOrSecMessage = "There must be facilities and sectors to display markdet shares.";
// The whole-model view's message, as the window has always spelt it.
inline constexpr const char* kNoLocationOpenMessage =
    "Model does not have valid location information. There must be at least two different locations in order to "
    "draw a map.  Complete location information forfacilities and sectors before requesting display.";
inline constexpr const char* kNoSectorsForCutoff = "There are no sectors with this cutoff";
inline constexpr const char* kNoFacilitiesForCutoff = "There are no facilities for this cutoff";
inline constexpr const char* kDrawingSpecRefusal =
    "Cannot change specifiactions while drawing map.  Pressing the Esc key will stop the drawing of streets.";
inline constexpr const char* kNotValidMsCutoff = " is not a valid market share cutoff (0.0-99.9)";
inline constexpr const char* kNotValidCutoff = " is not a valid cutoff";
inline constexpr const char* kDistrictChainTitle = "Please enter the chain name of included facilities";
inline constexpr const char* kDistrictChainPrompt =
    "The facility group will include facilities with .25% or  greater percent of the district potential if the chain "
    "name is Site or ...";
inline constexpr const char* kDmsPrintErrorLabel = " FrmDP CmdPrint - Error # ";
// Create District's refusal of the chain typed: no facility has that chain name (it is matched
// whole, in any case), or none of the chain's facilities nor a site draws .25% of the district.
std::string DistrictChainRefusal(const std::string& typed, bool chainFound);

// ---- Layout

// The places the opening gives the pictures, the label rows and lblMileHead, in twips, for a
// maximised window of outer width w and height h.
std::vector<std::pair<std::string, ControlPlace>> DMSLayout(int w, int h);

// ---- Pure parts of the views

enum class ValueKind { MS, VOL, BUS };
ValueKind KindOf(const std::string& valueMode);

// The ring of a distance in the model's unit: 1 to 11, or 0 for none (judged to 1/500 unit).
int DistanceRing(float distance, float mapScale);
// The facility's business for "%Bus": 0 when it cannot be told.
float FacilityBusiness(const Session& s, int facility);
// The colour of a value label in mode "MS" with the draw's maximum share.
Rgb ShareLabelColour(float value, float maxShare);
// Distance rings of the facility and the sector view (0: none).
int FacilityRingCount(float mapWidth, bool kilometres);
int SectorRingCount(float mapWidth, bool kilometres);
// The ring table's rows 12..22 from the cumulative ring figures; all empty when ring 11 is 0,
// and blank past the last ring whose figure still changed.
std::array<std::string, 11> RingRows(std::array<float, 12> rings, const std::string& format, bool miles);

// What the facility view computes before it draws.
struct FacilityValues {
  std::string heading;  // lblMileHead
  std::string format;
  float maxShare = 0;
  std::array<float, 12> rings{};      // 1..11, cumulative (mode "MS": the cumulative share)
  std::array<float, 12> potential{};  // mode "MS", cumulative
};
// Every sector's value into Model::SectorScratch and its ring.
FacilityValues ComputeFacilityValues(Session& s, int facility, const std::string& valueMode);

// The survey of a facility matched sector by sector: the first row of each sector key.
struct SurveyMatch {
  bool matched = false;
  double sales = 0;  // y
  double share = 0;  // y'
  bool noDemand = false;
};
class SurveyIndex {
 public:
  SurveyIndex(const Session& s, int survey);
  SurveyMatch Match(const Session& s, int facility, int sector) const;

 private:
  int survey_ = 0;
  std::vector<std::pair<int32_t, int>> keys_;  // sorted by key, first row of each
};

// The correlation line from the sums over the matched sectors; empty when it cannot be told.
struct SurveySums {
  int n = 0;
  double x = 0, xx = 0, y = 0, yy = 0, xy = 0;
  double xs = 0, xxs = 0, ys = 0, yys = 0, xys = 0;
  void Add(double sales, double modelSales, double share, double modelShare);
};
std::string CorrelationText(const SurveySums& sums);

// The facility panel, rows 0..10.
std::array<std::string, 11> FacilityPanel(const Session& s, int facility);
// The sector panel, rows 0..6.
std::array<std::string, 7> SectorPanel(const Session& s, int sector);

// ---- The window

// What the widgets show, written by the commands.
struct DMSControls {
  std::string txtFacSec = " ";
  std::string txtMScut = " 0.0";
  std::array<std::string, 24> Label1;
  std::string lblMileHead = "Cum %Bus";
  bool facilityMode = true;  // optFacil, else optSector
  int valueOption = 0;       // OptMS, OptVol, OptBus
  int optSC = 0;
  bool createDistrictVisible = false;
  bool showClosedVisible = false;
  std::string cmdShowClosedFacils = "Show closed";
  std::vector<std::string> cmbSecGrp;
  std::vector<std::string> cmbFacGrp;
  int cmbSecGrpIndex = -1;
  int cmbFacGrpIndex = -1;
  PathPointer pointer = PathPointer::Arrow;
  bool mapCleared = false;  // Picture1 was cleared by a command that drew nothing
  std::string focus;        // the control that takes the focus afterwards; empty: unchanged
  // Labels 7..10 left out of the window's picture while it is printed.
  bool printBlanks = false;
};

// What a print needs: false when the question was cancelled.
struct DMSPrintStart {
  bool go = false;
  bool blanked = false;
};

class MktShrDisplay {
 public:
  MktShrDisplay(Session& s, MapState& maps, Ui& ui, MapPicture& main, MapPicture& overview, MapHost& host);

  // ---- Lifecycle
  void Load();
  void Activate();
  // The model changed in place since the window drew it (rows deleted, appended or sorted, a
  // calculation, a Tactics open or close): the choices made in the window are kept (Facility or
  // Sector, the value mode, the cutoff, the entry typed, the highlighted groups), the facility or
  // sector shown follows its record by key (or goes with it), and both pictures are drawn again
  // from the model as it now is. facilitiesNow and sectorsNow: DrawnModel's record of each drawn.
  void ModelChangedInPlace(const std::vector<int16_t>& facilitiesNow, const std::vector<int16_t>& sectorsNow);
  // ShowMktShrDisplay's steps after the window is shown and laid out: the whole-model view and
  // the overview map. False when the model has no extent (the window stays open, blank).
  bool OpenViews();
  // The whole-model view into the map state and the overview's scale; false after the message.
  bool WholeModelView();
  void DrawOverview();
  void Esc();
  void Exit();

  // ---- The views
  void DrawFacMktShr(int facility, int hiSec, int hiFac);
  void DrawSecMktShr(int sector, int hiSec, int hiFac);
  void RedrawMktShr();

  // ---- Controls
  // The boxes' entries as the window reads them: false after the refusal's message, the key's box
  // emptied, the cutoff's box back to the cutoff in force. A text already taken is taken again
  // without a step.
  bool FacSecLostFocus();
  void ModeClick(bool facility);
  void ValueModeClick(int option);
  bool CutoffLostFocus();
  void cmdNextClick();
  void cmdPrevClick();
  void GroupDropDown(bool sectors);
  // The combo's click with the text of the item selected (empty: none).
  void GroupClick(bool sectors, const std::string& item);
  // Regular; Thematic and Lifestyle after their dialogs (the form shows them).
  void SectorColouringRegular();
  void AfterColouringDialog();
  void cmdShowClosedClick();
  void cmdShowSisBarClick();

  // ---- View commands
  void cmdZoomClick();
  void cmdFullScrnClick();
  void cmdMoveMapClick();
  void Press(double x, double y, bool left);
  void Move(double x, double y, bool left);
  void Release(double x, double y, bool left);

  // ---- Create District
  void cmdCreateDistrictClick(MainGrids& grids, MainWindowPort& port);

  // ---- Print: the question and the move mode off; then the redraw the print dialog calls for.
  DMSPrintStart BeforePrint();
  void RedrawForPrint();

  // Whether the entry, next, previous, Zoom and Full Screen refuse now.
  bool RefuseWhileDrawing(const char* message);

  DMSControls controls;

  // The window's variables.
  int16_t facsav = 0;
  int16_t secsav = 0;
  int16_t hiSecGrp = 0;
  int16_t hiFacGrp = 0;
  std::string prevFacSec;
  bool streetFileRefused = false;  // a street file was refused while this view drew
  std::string prevCutoff;
  float bandX = 0, bandY = 0;
  int16_t secGrpDropped = 0;
  float downX = 0, downY = 0;
  int16_t facGrpDropped = 0;
  bool MoveMapMode = false;
  bool pressed = false;

  // The display's data.
  float DisplayCutoff = 0;
  std::string ValueMode = "MS";
  OverviewOutline OverviewFrame;
  bool FacHasSurvey = false;
  int16_t FacSurveyIndex = 0;
  std::vector<int16_t> ShownSectors;  // 1..sector count, -1 marked
  LifestyleProfile Profile;
  // The highlighted groups' members as they were when the group was chosen.
  std::vector<int16_t> HiSecMembers;
  std::vector<int16_t> HiFacMembers;

 private:
  void FindSurvey(int facility);
  void FillGroupLists();
  // The calculated figures brought up to date for the model as it now is (Session::mainEdit's
  // gate); false, with the map and panel emptied, when they could not be.
  bool FiguresUpToDate();
  void OutlineOverview();
  void StreetPhase();
  void RedrawAfterRefusedStreets(const std::function<void()>& view);
  void DrawBarriersAndBars(double t, bool keysAlways);
  void OverviewDots();
  // The sector view under its rings' sector and facilities: streets, barriers and bars, and every
  // sector in grey with its key; the same for every sector shown in one view, so kept as a layer.
  void SectorUnderlay(double h, double th);
  // The steps of the facility view. The view fitted to the facility and the sectors at or above
  // the cutoff (false when it cannot be, leaving the last view); its distance rings; the open
  // facilities, the facility's chain in cyan; the sectors below then at or above the cutoff with
  // their values and survey figures, summed for the correlation; the lifestyle, thematic or
  // highlight colouring with its legend; the panel and the ring table.
  bool FitFacilityView(size_t fi, size_t n);
  void DrawFacilityRings(size_t fi);
  void DrawOpenFacilities(size_t fi, double t, int hiFac);
  SurveySums DrawFacilitySectors(int facility, const FacilityValues& values, size_t n, double t, double th);
  void ColourFacilitySectors(size_t fi, size_t n, double t, double th, int hiSec);
  // The facility view's legend (lifestyle weights, or the thematic classes while their legend is
  // on), and where the view's trade area and its labels lie.
  std::optional<MapLegend> FacilityViewLegend() const;
  MapContent FacilityViewContent(size_t fi, size_t n, const std::string& format);
  void FillFacilityPanel(int facility, const FacilityValues& values, const SurveySums& sums);
  bool FitView(ModelBounds box, bool sectorView);
  void ClearMap();
  // The side panel emptied with the map it stands beside: no figures of a view not on screen.
  void EmptyFacSec();
  void ClearPanel();
  void ApplyView();
  void Shift(double x, double y);
  void RubberBox(double x, double y);
  void ZoomRelease(double x, double y);
  std::vector<int> GridPositions(bool facilities) const;
  // Next (+1) or Previous (-1) along the grid order.
  void StepGrid(int direction);

  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MapPicture& pic_;
  MapPicture& pic2_;
  MapHost& host_;
  std::vector<std::string> blankedLabels_;
};

}  // namespace tavri
