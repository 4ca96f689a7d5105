// The curve, image and radius override grids (spCurOvr on tab 4, spImgOvr on tab 5, spRadOvr on
// tab 6): their one-time set-up and the loading of the override records. Row r shows override r;
// columns 1 and 2 are text cells, so that a row may also name a facility or sector group.
#pragma once

#include <string>

namespace tavri {

struct Session;
struct Model;
class Sheet;
class Ui;

inline constexpr int kOvrCols = 3;
inline constexpr int kOvrFacilityCol = 1;  // a key or a facility group
inline constexpr int kOvrSectorCol = 2;    // a key or a sector group
inline constexpr int kOvrValueCol = 3;

// Column 3's heading of the curve and image grids: the vocabulary word and " Override".
std::string CurveOverrideHeading(const Session& s);
std::string ImageOverrideHeading(const Session& s);

// Column c's heading in the override grid of that tab (kTabCurveOverrides, ...).
std::string OvrHeading(const Session& s, int tab, int c);

// Image grid first, then curve and radius, with the vocabulary in force: headings, whole-column
// kinds, and each column one character wider than its heading.
void SetUpOvrGrids(const Session& s, Sheet& spImgOvr, Sheet& spCurOvr, Sheet& spRadOvr);

// The curve, then the image, then the radius overrides into their grids: keys as text in their
// shortest decimal form ("12.5"), values as stored. A grid whose count is 0 gets no rows and keeps
// its widths; a loaded grid is fitted to its widest texts plus one character. A run-time failure
// is shown as the routine's error and leaves the grids not yet reached as they were.
// GridEventsOn is the caller's.
void LoadOverGrid(const Model& m, Sheet& spCurOvr, Sheet& spImgOvr, Sheet& spRadOvr, Ui& ui);

}  // namespace tavri
