/*
 * Paints a whole model in layers, each over the one before: barriers with their crosspoints,
 * sister bars, sector dots, then facility squares. A rectangle showing the visible part is
 * afterwards moved across that picture by XOR. The caller keeps the last rectangle between calls,
 * and it must match what is on the picture.
 */
#include "maps/overview_map.h"

#include <algorithm>
#include <cmath>

#include "base/map_view.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "calc/geometry.h"
#include "maps/map_picture.h"
#include "model/model.h"

namespace tavri {

namespace {

constexpr Rgb kOutline{0, 128, 255};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kSisterBlue{0, 0, 220};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{0, 0, 255};

}  // namespace

void DrawOverviewMap(const Model& m, MapPicture& pic, Rgb barrierColour, bool sisterKeys) {
  // One fifth of the text height, taken as positive whichever way the scale runs. A height of -50
  // gives d = 10: crosses 20 wide, dots of radius 8, squares 16 wide.
  const double d = std::fabs(pic.TextHeight("8")) * 0.2;
  pic.SetDrawStyle(PenStyle::Solid);
  pic.SetDrawMode(DrawMode::Copy);
  pic.SetFillStyle(FillStyle::Solid);
  for (size_t i = 1; i <= BarriersInUse(m); ++i) {
    const BarrierRec& b = m.Barriers[i];
    pic.Line(b.X1, b.Y1, b.X2, b.Y2, barrierColour);
    // The clamp keeps a record's count from indexing beyond crosspoint 10.
    for (int c = 1; c <= std::clamp<int>(b.CrossCount, 0, 10); ++c) {
      const double x = b.CrossX[static_cast<size_t>(c)];
      const double y = b.CrossY[static_cast<size_t>(c)];
      pic.Line(x - d, y - d, x + d, y + d, kMagenta);
      pic.Line(x - d, y + d, x + d, y - d, kMagenta);
    }
  }
  if (SisterPairsInUse(m) > 0) {
    pic.SetDrawStyle(PenStyle::Dot);
    for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
      const BarrierRec& b = m.SisterBarriers[i];
      pic.Line(b.X1, b.Y1, b.X2, b.Y2, kSisterBlue);
      if (sisterKeys) {
        pic.SetForeColor(kSisterBlue);
        pic.CurrentX = (b.X1 + b.X2) / 2.0;
        pic.CurrentY = (b.Y1 + b.Y2) / 2.0;
        pic.Print(MapKeyText(b.BarrierKey));
      }
    }
    pic.SetDrawStyle(PenStyle::Solid);
  }
  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(kGreen);
  for (size_t i = 1; i <= SectorsInUse(m); ++i) pic.Circle(m.Sectors[i].X, m.Sectors[i].Y, 0.8 * d, kGreen);
  for (size_t i = 1; i <= FacilitiesInUse(m); ++i) {
    const FacilityRec& f = m.Facilities[i];
    pic.FilledBox(f.X - 0.8 * d, f.Y - 0.8 * d, f.X + 0.8 * d, f.Y + 0.8 * d, kBlue);
  }
}

void MoveOverviewOutline(MapPicture& pic, OverviewOutline& last, const MapView& v) {
  const DrawMode kept = pic.Mode();
  const FillStyle keptFill = pic.FillStyleNow();
  const int width = pic.DrawWidth();
  pic.SetDrawMode(DrawMode::Xor);
  pic.SetFillStyle(FillStyle::Transparent);
  pic.SetDrawWidth(width * 4);
  // Erasing works only with the same width, colour and mode as the drawing, so both boxes share
  // these settings.
  if (last.Top != last.Bottom) pic.Box(last.Left, last.Top, last.Right, last.Bottom, kOutline);
  pic.Box(v.Left, v.Top, v.Right, v.Bottom, kOutline);
  // Undoes the factor of four: 3 became 12 and returns to 3.
  pic.SetDrawWidth(static_cast<int>(RoundHalfEven(pic.DrawWidth() / 4.0)));
  pic.SetDrawMode(kept);
  pic.SetFillStyle(keptFill);
  last = {v.Top, v.Bottom, v.Left, v.Right};
}

}  // namespace tavri
