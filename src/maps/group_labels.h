// The Groups window's value labels: the facility and sector value chosen from its Display
// Parameter menu, printed just below every open facility and every sector of its map, and the
// captions that name them.
//
// Design note: as on the Path window, a label lives only as pixels of the picture. The eraser
// prints the same text at the same place in white, computed again from the model, so printing
// and erasing share one table and one placing below; nothing printed is remembered.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "maps/groups_window.h"

namespace tavri {

struct Session;
struct Model;
struct VocabularyWords;
class MapPicture;

inline constexpr int kGroupFacCodeCount = 4;   // 0 none, 1 curve, 2 draw %, 3 radius
inline constexpr int kGroupSecCodeCount = 22;  // 0 none, 1 .. 21

// A facility value: its Display Parameter item and pattern.
struct GroupFacLabel {
  std::string_view item;
  std::string_view pattern;
};
inline constexpr std::array<GroupFacLabel, kGroupFacCodeCount> kGroupFacLabels{{
    {"mnuDisPFNone", ""},
    {"mnuDisPFCurve", "#"},
    {"mnuDisPFDraw", "0"},
    {"mnuDisPFRadius", "#.0"},
}};

// Which vocabulary word starts a sector caption.
enum class CaptionWord { None, Float, PceDotted };

// A sector value: its item, the sector field (SectorFieldNo) it shows, its pattern, whether it is
// the double-precision product, whether values below 0 print red, and its caption.
struct GroupSecLabel {
  std::string_view item;
  int field = 0;
  std::string_view pattern;
  bool wide = false;
  bool redBelowZero = false;
  CaptionWord word = CaptionWord::None;
  std::string_view caption;
};
extern const std::array<GroupSecLabel, kGroupSecCodeCount> kGroupSecLabels;

// The caption of lblDisplayFac / lblDisplaySec for a code; empty for none or an unknown code.
std::string FacInfoCaption(int code, const VocabularyWords& w);
std::string SecInfoCaption(int code, const VocabularyWords& w);

// The label of facility i under code 1-3 (the default radius for a radius of 0).
std::string FacInfoText(const Model& m, int code, size_t i);
// The labels of every sector under code 1-21 ([0] unused), with whether each value is below 0.
struct SecInfoLabel {
  std::string text;
  bool negative = false;
};
std::vector<SecInfoLabel> SecInfoTexts(const Model& m, int code);

// The Display Parameter item's code and kind: facility or sector, -1 for another name.
struct DisplayParamItem {
  bool facility = false;
  int code = -1;
};
DisplayParamItem FindDisplayParamItem(std::string_view name);

// The printing on the window's picture: the window's GroupLabelTails.
class GroupLabels : public GroupLabelTails {
 public:
  GroupLabels(Session& s, MapPicture& pic);

  void DrawFacInfo(int code) override;
  void DrawSecInfo(int code) override;
  void EraseFacInfo(int code) override;
  void EraseSecInfo(int code) override;

 private:
  void FacLabels(int code, bool erasing);
  void SecLabels(int code, bool erasing);

  Session& s_;
  MapPicture& pic_;
};

}  // namespace tavri
