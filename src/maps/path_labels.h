// The Path window's value labels: the facility and sector option tables that the printing and
// the erasing share, ShowFacInfo and ShowSecInfo with their bars, the erasers, the option clicks,
// Variable Icon Size and the two map-key buttons.
//
// Design note: a label lives only as pixels of the picture. An eraser prints the same text, at the
// same place, in white, and covers each bar with the same box in white; nothing is remembered
// between the two, so both take every text, place and size from the one table and the one
// geometry below, recomputed from the model when they run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/arrays.h"
#include "maps/path_window.h"

namespace tavri {

struct Session;
struct Model;
struct MapState;
class MapPicture;

// ---- The option tables

// A facility option: its pattern (empty: the stored text, printed as it stands) and whether it
// labels closed facilities too while they are shown.
struct FacLabelOption {
  std::string_view pattern;
  bool withClosed = false;
};
// Index 0 is "None".
inline constexpr std::array<FacLabelOption, kOptFacCount> kFacLabelOptions{{
    {"", false},
    {"#", true},
    {"#", true},
    {"0", true},
    {"#", true},
    {"", true},
    {"#.00", false},
    {"#", false},
    {"#", false},
    {"#0.00", false},
    {"#.##", true},
    {"", true},
    {"#", false},
    {"#", false},
    {"", true},
    {"", true},
}};

// A sector option: the sector field its value is (SectorFieldNo; 0 for the lifestyle code and the
// extra columns), its pattern (empty: the lifestyle code as stored) and whether values below 0
// print in red.
struct SecLabelOption {
  int field = 0;
  std::string_view pattern;
  bool redBelowZero = false;
};
extern const std::array<SecLabelOption, kOptSecCount> kSecLabelOptions;

inline constexpr int kLifestyleOption = 23;
inline constexpr int kFirstExtraOption = 24;

// Whether option labels facility i: open facilities always, closed ones only for the options
// that take them and only when `closedToo`.
bool FacLabelled(const Model& m, int option, size_t i, bool closedToo);
// The facility label options that show the market calculation's figures.
bool FacLabelCalculated(int option);

// The label of facility i under option 1-15. Nothing where no label is printed: "Mkt Shr" while
// the market potential is not above 0 (the share has no value then).
std::optional<std::string> FacLabelText(const Session& s, const Vec1<float>& salesPerSqFt, int option, size_t i);

// The values of a sector value option (1-22, 24-33) for sectors 1 .. the sectors in use ([0]
// unused), as the labels print them and the bars measure them; zeros for option 23 and others.
std::vector<float> SecLabelValues(const Model& m, int option);

// The label of sector i: the value in the option's pattern, or for option 23 the lifestyle code.
std::string SecLabelText(const Model& m, int option, size_t i, float value);

// The largest value above 0, else 0 (values that are no numbers never count).
float MaxSecInfo(const std::vector<float>& values);

// A sector's value bar: from (x1, y1) to (x2, y2), 2d wide, its bottom edge d below the centre and
// 2d + 10d x v / max high.
struct BarBox {
  double x1, y1, x2, y2;
};
BarBox SecBarBox(float x, float y, float value, float maxSecInfo, float dpsize);

// ---- The printing, the erasers and the clicks

class PathLabels : public PathRedrawTails {
 public:
  PathLabels(Session& s, MapState& maps, PathWindow& w, MapPicture& pic);

  void ShowFacInfo(int option) override;
  void ShowSecInfo(int option) override;
  // The erasers of the options on show (FacLabelOption, SecLabelOption).
  void EraseFacInfo();
  void EraseSecInfo();

  void OptFacClick(int index);
  void OptSecClick(int index);
  void CheckVarIconClick();
  void cmdFacMKClick();
  void cmdSecMKClick();

  // The plain sector disc at every sector, with its key while sector keys are on: the sector
  // symbol of a map without a sector mode.
  void PlainSectorDiscs();

 private:
  void FacLabels(int option, bool erasing);
  void SecLabels(int option, bool erasing);
  // The discs, kept as a layer: labels off draws the same discs over and over.
  void PlainDiscs(bool keys);

  Session& s_;
  MapState& maps_;
  PathWindow& w_;
  MapPicture& pic_;
};

}  // namespace tavri
