// The Overrides window (FrmDO) without its widgets: its state, its layout, the load and the
// activation (which facilities have overrides), the map commands and the picture's zoom and pan.
//
// Design note: as the other map windows, it keeps its controls' texts in OverridesControls for the
// form to copy. The drawing of the chosen facility's overrides plugs in through OverridesTails
// (drawOverInfo), which does nothing until given. PanMode is the window's own MoveMapMode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/arrays.h"
#include "maps/map_window_base.h"
#include "maps/path_window.h"

namespace tavri {

struct Session;
struct MapState;
struct Model;
class Ui;
class MapPicture;
class FullViewHost;

inline constexpr const char* kOverridesPrintShowPrinterLabel = "Print Display Overrides ShowPrinter - Error # ";
inline constexpr const char* kOverridesPrintErrorLabel = " FrmDO CmdPrint - Error # ";

// The override kinds a facility has, as the sum ovrKinds holds.
inline constexpr int16_t kCurveOverrideKind = 1;
inline constexpr int16_t kImageOverrideKind = 2;
inline constexpr int16_t kRadiusOverrideKind = 4;

// The overrides of the facility keyed `facKey`, one value per sector (1 .. the sectors in use, the
// arrays re-dimensioned to them), 0 where it has none. Each row's sector is looked up by key (a
// key several sectors share finds the first of them), and the first row for a sector and kind
// wins, so rows and sectors in any order give what a sorted model gives.
void FindFacilityOverrides(const Model& m, int32_t facKey, Vec1<float>& curve, Vec1<float>& image, Vec1<float>& radius);

// ovrKinds for facilities 1..count: each facility whose map key some override row names gets
// that kind once. A key several facilities share marks the first of them, as the key's lookup
// finds it; neither the rows nor the facilities need be in key order.
Vec1<int16_t> OverrideKinds(const Model& m);

struct OverridesDesignSizes {
  int cmdZoomWidth = 1155;
  int buttonHeight = 375;
  int cmbFacHeight = 315;
  int legendWidth = 1935;
  int valueWidth = 1200;
  int legendHeight = 285;
};

// Control objectName -> place for a maximised Overrides window of W x H twips.
std::vector<std::pair<std::string, ControlPlace>> OverridesLayout(int W, int H, const OverridesDesignSizes& d = {});

// The legend's design captions and colours (Label1(0..2); Label1(3..5) share the colours).
inline constexpr std::array<const char*, 3> kOverrideLegend{"curve override", "image override", "radius override"};
inline constexpr std::array<const char*, 3> kOverrideLegendSet2{"norm override", "flavor override", "radius override"};
inline constexpr std::array<Rgb, 3> kOverrideLegendColours{Rgb{255, 0, 0}, Rgb{255, 128, 0}, Rgb{0, 0, 255}};

struct OverridesControls {
  std::vector<std::string> cmbFac;
  int cmbFacIndex = -1;  // -1: nothing chosen
  std::array<std::string, 6> Label1{kOverrideLegend[0], kOverrideLegend[1], kOverrideLegend[2], "", "", ""};
  std::string focus;  // the control that takes the focus after the command; empty: unchanged
  PathPointer pointer = PathPointer::Arrow;
};

// What follows every redraw: the chosen facility's overrides.
class OverridesTails {
 public:
  virtual ~OverridesTails() = default;
  virtual void drawOverInfo() {}
};

class OverridesWindow : public MapWindowBase {
 public:
  OverridesWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host);

  void SetTails(OverridesTails* tails) { tails_ = tails; }

  bool ZoomArmed() const;
  bool PanArmed() const { return MoveMapMode_; }

  // Load runs when the window is first opened and again after its close box unloaded it.
  void LoadIfUnloaded();
  void Activate();
  // ShowOverDisplay's steps after the window is shown: chain table, ZoomMode, ShowSisterBarKeys.
  void Open();
  // Exit and the close box (`unload`: the window's state is forgotten and Load runs again).
  void Exit(bool unload);

  // The model changed in place since the window drew it: the list of facilities with overrides
  // built again, the facility chosen kept by its record (`facilities`: the record each drawn one is
  // now, 0 gone) while it still has overrides, and the map drawn again.
  void ModelChangedInPlace(const std::vector<int16_t>& facilities);
  // cmbFac's Click: the facility at that list position chosen, the map redrawn, its overrides
  // gathered and drawn. Position -1 (nothing chosen) does nothing.
  void cmbFacClick(int position);
  // curveOvr, imageOvr and radiusOvr filled for ovrFac.
  void FindOverInfo();

  void cmdZoomClick();
  void cmdFullViewClick();
  void cmdMoveMapClick();
  void cmdShowSisBarClick();
  void BeforePrint();
  void RedrawForPrint();

  void RedrawTail();

  // The picture's mouse events (user coordinates); the press measures dpsize for any button.
  void Press(double x, double y, bool left);
  void Move(double x, double y, bool left);
  void Release(double x, double y, bool left);

  OverridesControls controls;

  int16_t ovrFac = 0;
  Vec1<int16_t> ovrKinds;
  std::vector<int16_t> cmbFacIdx;
  Vec1<float> curveOvr;
  Vec1<float> imageOvr;
  Vec1<float> radiusOvr;
  float dpsize = 0;
  float dragStartX = 0, dragStartY = 0, dragLastX = 0, dragLastY = 0;

 private:
  void Load();
  void PanTo(double x, double y);

  bool loaded_ = false;
  bool MoveMapMode_ = false;
  OverridesTails* tails_ = nullptr;
};

// drawOverInfo on the window's picture: the chosen facility's red square and key, its own
// curve, image and radius in the legend, and its override values stacked at each sector in
// the order curve, image, radius.
class OverrideInfoDrawing : public OverridesTails {
 public:
  OverrideInfoDrawing(Session& s, OverridesWindow& w, MapPicture& pic) : s_(s), w_(w), pic_(pic) {}
  void drawOverInfo() override;

 private:
  Session& s_;
  OverridesWindow& w_;
  MapPicture& pic_;
};

}  // namespace tavri
