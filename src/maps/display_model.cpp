/*
 * Redraws a map window's picture from bottom to top: background lines, streets, barriers, sister
 * bars, sectors, legend, facilities. DisplayModel drives it and first tries to put back a kept
 * picture, found by a key built from the data the drawing reads. The street phase is the one part
 * that can be stopped or abandoned, because it yields to events and may read files; it leaves what
 * it read in the street layers of MapState, so later redraws draw from memory. The other functions
 * repaint single parts and must place symbols and keys exactly as the full redraw does, since
 * drawing them again in white is how they are erased.
 */
#include "maps/display_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "maps/drawing_key.h"
#include "maps/map_legend.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kClosedGrey{150, 150, 150};

// Strips spaces at both ends and gives an empty string for a blank name. ReadStreetLayerFiles
// looks at the last character of the result, which trailing spaces would hide.
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The distance lines: one per whole mile (kilometre) across the view, halves to even.
int DistanceLineCount(float mapWidth, float factor) {
  // A width of 25 with factor 10 gives 2.5 and so 2 lines; 35 gives 3.5 and so 4. A zero factor
  // gives no finite number and therefore no lines, and the upper bound keeps the cast to int in
  // range.
  const double n = RoundHalfEven(static_cast<double>(static_cast<float>(mapWidth / factor)));
  if (!std::isfinite(n) || n < 1) return 0;
  return static_cast<int>(std::min(n, 32767.0));
}

// Refused: drawn to the end, but a street file was refused after it drew part of its streets.
enum class StreetEnd { Done, Abandoned, Refused };

// Clears the stop request along with the drawing flag, so that a stop asked for in this street
// phase does not carry over into the next one.
StreetEnd EndStreets(MapState& maps, MapHost& host) {
  maps.DrawingStreets = false;
  maps.StopDrawing = false;
  host.SetKeyPreview(false);
  return StreetEnd::Done;
}

// The pointer is put back here because DisplayModel returns at once on Abandoned and never reaches
// its own reset.
StreetEnd Abandon(MapState& maps, MapHost& host) {
  EndStreets(maps, host);
  host.SetPointer(MapPointer::Default);
  return StreetEnd::Abandoned;
}

}  // namespace

void SetStreetsAside(StreetLayer& L) { SetStreetsAside(L, L.File, L.Present); }

void SetStreetsAside(StreetLayer& L, const std::array<std::string, kStreetMarketCount>& previousFiles,
                     const std::array<bool, kStreetMarketCount>& previousPresent) {
  // With no file marked as kept, the next drawing reads them all again. The vertices and their
  // count stay, and ReadStreetLayerFiles recognises them as the old drawing by just this state.
  L.Cached.fill(false);
  // Changed twice before a drawing: the files drawn last are the ones to come back.
  if (L.HasAside) return;
  L.HasAside = true;
  L.AsideFile = previousFiles;
  L.AsidePresent = previousPresent;
}

// Works in three steps: set aside or draw what the store holds, read each present file not yet
// kept, then settle the refused ones. New vertices go after those already in the store, so the
// count before a file is enough to undo that file.
bool ReadStreetLayerFiles(Session& s, MapState& maps, int layer, Rgb colour, MapPicture& pic, MapHost& host) {
  StreetReaders& readers = host.Streets();
  StreetLayer& L = maps.Layers[static_cast<size_t>(layer)];
  // Vertices while no file of the layer is kept are those of the files it had before: put aside
  // while the new ones are read.
  bool anyKept = false;
  for (int m = 0; m < kStreetMarketCount; ++m)
    if (L.Present[static_cast<size_t>(m)] && L.Cached[static_cast<size_t>(m)]) anyKept = true;
  // Above zero only when vertices are left over from replaced files. If even one present file is
  // kept, the store belongs to the current files and must not be set aside.
  const int32_t aside = anyKept ? 0 : L.Count;
  std::vector<float> asideX, asideY;
  if (aside > 0) {
    // Swapping with empty vectors moves the old vertices out without copying and leaves the store
    // empty for the readers.
    asideX.swap(L.X);
    asideY.swap(L.Y);
    L.Count = 0;
  } else if (L.Count > 0) {
    // The kept files' streets are drawn from memory first; the loop below then adds only the files
    // still to be read.
    readers.DrawSavedMap(s, maps, layer, colour, pic, host);
  }
  const auto putBack = [&] {
    L.X.swap(asideX);
    L.Y.swap(asideY);
    L.Count = aside;
    L.Capacity = std::max(L.Capacity, aside);
  };
  int16_t err = 0;
  bool anyRead = false;
  std::array<bool, kStreetMarketCount> refused{};
  for (int m = 0; m < kStreetMarketCount; ++m) {
    const auto mi = static_cast<size_t>(m);
    if (!L.Present[mi] || L.Cached[mi]) continue;
    const std::string name = Trimmed(L.File[mi]);
    const int32_t before = L.Count;
    // The last letter picks the reader: a name ending in a small "b" goes to DrawRoadMap on layer
    // 3 but to DrawRoadMap2 on layer 7. The test for an empty name must come first, as back()
    // needs at least one character.
    if (layer != 7 && !name.empty() && name.back() == 'b')
      readers.DrawRoadMap(s, maps, name, err, colour, layer, pic, host);
    else
      readers.DrawRoadMap2(s, maps, name, err, colour, layer, pic, host);
    if (maps.StopDrawing) {
      // A partly read layer cannot be told from a whole one by its count, so the whole layer is
      // forgotten. HasAside stays on, so the replaced files can still come back after a later
      // reading.
      L.Count = 0;
      L.Cached.fill(false);
      // Stopped before the new files were read whole: the drawing before them waits again.
      if (aside > 0) putBack();
      return false;
    }
    // A file is kept whatever became of it: its message is shown once.
    L.Cached[mi] = true;
    // Setting the count back is enough to drop the file: with 300 vertices before it and 340 when
    // it was refused, the count returns to 300 and the next file starts there.
    if (err != 0) {
      // Nothing of a refused file stays.
      L.Count = before;
      refused[mi] = true;
    } else if (L.Count > before) {
      anyRead = true;
    }
  }
  // One file with vertices of its own is enough to give up the old drawing, since the old vertices
  // are not separated by market and could not be put back for one market alone.
  const bool putBackNow = aside > 0 && !anyRead;
  if (putBackNow) putBack();
  bool anyRefused = false;
  for (int m = 0; m < kStreetMarketCount; ++m) {
    const auto mi = static_cast<size_t>(m);
    if (!refused[mi]) continue;
    anyRefused = true;
    // Without files set aside there is nothing to go back to. The refused name then stays marked
    // as kept, so it is not tried again at every redraw.
    if (!L.HasAside) continue;
    // The layer names again the file it had; its streets are in the store when they came back.
    L.File[mi] = L.AsideFile[mi];
    L.Present[mi] = L.AsidePresent[mi];
    // Three cases: the old vertices are back in the store, so the old file counts as kept; there
    // was no old file, so nothing is left to read; otherwise it stays unkept and the next street
    // pass reads it.
    L.Cached[mi] = putBackNow || !L.Present[mi];
    if (m == 0 && !s.run.MultiMarket) {
      ModelHeader& h = s.model.Header;
      h.LayerFiles[static_cast<size_t>(layer)].set(L.File[0]);
      // The header stores the flag as -1 for present and 0 for absent.
      h.LayerPresent[static_cast<size_t>(layer)] = L.Present[0] ? -1 : 0;
    }
  }
  // With several markets the header's file fields hold the markets' folders, which no refusal
  // changes; the layer counts as present while any market still has its file.
  if (anyRefused && s.run.MultiMarket && L.HasAside) {
    const bool present = std::find(L.Present.begin(), L.Present.end(), true) != L.Present.end();
    s.model.Header.LayerPresent[static_cast<size_t>(layer)] = present ? -1 : 0;
  }
  // The change is settled, so the next call of SetStreetsAside records a fresh set of files
  // instead of holding on to these.
  L.HasAside = false;
  // Drawn only now because the vertices had been out of the store during the reading and no new
  // file supplied any in their place.
  if (putBackNow) readers.DrawSavedMap(s, maps, layer, colour, pic, host);
  return anyRefused;
}

namespace {

// Goes through the layers from the highest number down, so layer 1 lies on top of the others. A
// stop request ends the streets only and the redraw goes on with the barriers, while a switch to
// the main window abandons the whole redraw.
StreetEnd DrawStreets(Session& s, MapState& maps, MapPicture& pic, MapHost& host) {
  MapState& ms = maps;
  StreetReaders& readers = host.Streets();
  host.SetKeyPreview(true);
  ms.DrawingStreets = true;
  ms.StopDrawing = false;
  host.Yield();
  const float factor = s.model.Header.DistanceFactor;
  bool refused = false;
  for (int layer = kStreetLayerCount; layer >= 1; --layer) {
    // Asked again before each layer, since the person may have switched windows while the previous
    // layer yielded.
    if (host.MainWindowActive()) return Abandon(maps, host);
    StreetLayer& L = ms.Layers[static_cast<size_t>(layer)];
    if (L.Use) {
      // Layers count from 1 and the style table from 0, so layer 1 takes entry 0.
      const StreetLayerStyle& style = s.run.LayerTable[static_cast<size_t>(layer - 1)];
      pic.SetDrawWidth(style.Width);
      pic.SetDrawStyle(layer == 5 ? PenStyle::DashDot : PenStyle::Solid);
      // Stays true when the layer has no present file at all; the layer is then drawn from the
      // store and no reader is called.
      bool fully = true;
      for (int m = 0; m < kStreetMarketCount; ++m)
        if (L.Present[static_cast<size_t>(m)] && !L.Cached[static_cast<size_t>(m)]) fully = false;
      if (fully) {
        // Layer 4 is left out of wide views. With a map width of 30 and a factor of 2 the view
        // spans 15, so a cutoff of 12 hides the layer and a cutoff of 20 shows it. The test
        // applies to drawing from memory, not to a layer being read from its files.
        if (layer != 4 || !(ms.MapWidth / factor >= ms.StreetCutoff))
          readers.DrawSavedMap(s, maps, layer, style.Colour, pic, host);
      } else if (ReadStreetLayerFiles(s, maps, layer, style.Colour, pic, host)) {
        refused = true;
      }
    }
    if (ms.StopDrawing) break;
  }
  // Catches a switch made during the last layer, or one followed by a stop, which the test at the
  // head of the loop would miss.
  if (host.MainWindowActive()) return Abandon(maps, host);
  pic.SetDrawWidth(1);
  host.Yield();
  EndStreets(maps, host);
  return refused ? StreetEnd::Refused : StreetEnd::Done;
}

// The width goes back to 1 afterwards because the sister bars, sectors and facilities set no width
// of their own.
void DrawBarriers(const Model& m, double h, MapPicture& pic) {
  pic.SetFillColor(kBlack);
  pic.SetForeColor(kBlack);
  pic.SetDrawWidth(2);
  for (size_t i = 1; i <= BarriersInUse(m); ++i) DrawBarrier(m.Barriers[i], h, pic);
  pic.SetDrawWidth(1);
}

}  // namespace

// Bar i and pair i belong together: the bar gives the line and its key, the pair gives the two
// facilities and their strengths. The style is put back to solid for whatever is drawn next.
void DrawSisterBars(const Model& m, MapPicture& pic, Rgb colour) {
  pic.SetDrawStyle(PenStyle::Dot);
  pic.SetForeColor(colour);
  const double th = pic.TextHeight("123");
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    const BarrierRec& bar = m.SisterBarriers[i];
    const SisterPair& pair = m.SisterPairs[i];
    pic.Line(bar.X1, bar.Y1, bar.X2, bar.Y2, colour);
    const float mx = (bar.X1 + bar.X2) / 2;
    const float my = (bar.Y1 + bar.Y2) / 2;
    pic.CurrentX = mx;
    pic.CurrentY = my;
    pic.Print(MapKeyText(bar.BarrierKey));
    // The pen is set afresh for every text line, so none depends on where the previous Print left
    // it.
    pic.CurrentX = mx;
    pic.CurrentY = my + th;
    // Facility keys are held in hundredths: 1250 prints as 12.5.
    pic.Print(FormatPicture(pair.Facility1Key / 100.0, "0.##") + " - " + FormatPicture(pair.Strength1, "0.##"));
    pic.CurrentX = mx;
    pic.CurrentY = my + 2 * th;
    pic.Print(FormatPicture(pair.Facility2Key / 100.0, "0.##") + " - " + FormatPicture(pair.Strength2, "0.##"));
  }
  pic.SetDrawStyle(PenStyle::Solid);
}

namespace {

// A sector's disc with its map key beside it, its text's middle level with the centre.
void DrawSector(const SectorRec& sec, double h, double th, bool key, Rgb outline, MapPicture& pic) {
  // The key starts a tenth of h outside the disc: with the centre at 10 and h at 2 the edge lies
  // at 12 and the key begins at 12.2. PrintSectorKeys uses the same offsets and has to be changed
  // together with these.
  pic.Circle(sec.X, sec.Y, h, outline);
  if (!key) return;
  pic.CurrentX = sec.X + 1.1 * h;
  pic.CurrentY = sec.Y - th / 2;
  pic.Print(MapKeyText(sec.MapKey));
}

// Segments count from 1, so segment 1 takes palette entry 0. A sector without a segment (0) or
// with one beyond the palette falls back to green.
Rgb LifestyleColour(const MapState& ms, int k) {
  if (k < 1 || k > static_cast<int>(ms.LifestylePalette.size())) return kGreen;
  return ms.LifestylePalette[static_cast<size_t>(k - 1)];
}

// Sectors count from 1. A sector beyond the end of the flags reads as 0, which means not chosen in
// selection mode and class 0 in thematic mode.
int16_t ShowFlag(const Model& m, size_t i) { return i <= m.SectorShowFlags.size() ? m.SectorShowFlags[i] : 0; }

// The legend the sectors' colouring draws, if any: the selection mode has none, the thematic one
// while it is on, the lifestyle one always.
std::optional<MapLegend> SectorLegend(const Session& s, const MapState& maps) {
  // The modes are tested in the same order as in DrawSectors. DisplayModel uses the result to make
  // room and DrawSectors uses it to draw, so both work from the same rows.
  const MapFlags& f = maps.Flags;
  if (f.SectorSelectionMode) return std::nullopt;
  if (f.ThematicMode) {
    if (!s.run.ThematicLegendOn) return std::nullopt;
    return ThematicLegend(maps.Thematic, 1.5);
  }
  if (!f.LifestyleMode) return std::nullopt;
  MapLegend legend;
  legend.title = "Lifestyle";
  legend.firstRow = 2.5;
  legend.rowStep = 1;
  const LifestyleState& ls = s.model.Lifestyle;
  // The smaller of the two sizes, so a dimension larger than the stored names cannot read past
  // them.
  const int count = std::min<int>(ls.LifestyleDims.first, static_cast<int>(ls.SegmentFirstChars.size()));
  for (int k = 1; k <= count; ++k) {
    const Rgb c = LifestyleColour(maps, k);
    legend.rows.push_back({c, c, "   - " + ls.SegmentFirstChars[static_cast<size_t>(k)]});
  }
  return legend;
}

// Where the redraw's symbols stand and how far they and their keys reach.
MapContent DrawnContent(const Model& m, const MapFlags& f, MapPicture& pic) {
  MapContent c;
  c.points = GetModelBounds(m);
  const double h = SymbolSize(pic);
  const double th = std::fabs(pic.TextHeight("123"));
  double sectorKeys = 0;
  double facilityKeys = 0;
  // A key that is switched off adds no width, so the reach then depends on the symbols alone.
  if (f.SecMKOn)
    for (size_t i = 1; i <= SectorsInUse(m); ++i)
      sectorKeys = std::max(sectorKeys, std::fabs(pic.TextWidth(MapKeyText(m.Sectors[i].MapKey))));
  if (f.FacMKOn)
    for (size_t i = 1; i <= FacilitiesInUse(m); ++i)
      facilityKeys = std::max(facilityKeys, std::fabs(pic.TextWidth(MapKeyText(m.Facilities[i].MapKey))));
  c.left = h;
  // A facility key starts 2.2 h from the centre, h to the square's corner and 1.2 h beyond it.
  // With h at 2, sector keys 5 wide and facility keys 6 wide, the reaches are 2, 7.2 and 10.4, so
  // 10.4 counts.
  c.right = std::max({h, 1.1 * h + sectorKeys, 2.2 * h + facilityKeys});
  c.up = std::max(h, th / 2);
  // A facility key's top is level with the top of its square, so it hangs th - h below the centre,
  // while a sector key reaches th / 2 both ways. With th at 5 and h at 2 that makes 2.5 up and 3
  // down.
  c.down = std::max({h, th / 2, th - h});
  return c;
}

// One mode wins, in the order selection, thematic, lifestyle; with none on, all sectors are plain
// green. The solid fill set here is still in force when DisplayModel goes on to the facilities,
// which set no fill style themselves.
void DrawSectors(const Session& s, const MapState& maps, double h, MapPicture& pic, MapHost& host) {
  const Model& m = s.model;
  const MapFlags& f = maps.Flags;
  const double th = pic.TextHeight("123");
  const size_t n = SectorsInUse(m);
  pic.SetFillStyle(FillStyle::Solid);
  if (f.SectorSelectionMode) {
    pic.SetFillColor(kGreen);
    pic.SetForeColor(kGreen);
    for (size_t i = 1; i <= n; ++i)
      if (ShowFlag(m, i) != 0) DrawSector(m.Sectors[i], h, th, f.SecMKOn, kGreen, pic);
  } else if (f.ThematicMode) {
    for (size_t i = 1; i <= n; ++i) {
      const int16_t c = ShowFlag(m, i);
      // Only classes 0 to 4 have a colour; a flag outside that range gives green instead of an
      // index out of bounds.
      const Rgb colour = c >= 0 && c <= 4 ? maps.Thematic.ClassColours[static_cast<size_t>(c)] : kGreen;
      pic.SetFillColor(colour);
      pic.SetForeColor(colour);
      if (f.SecMKOn) pic.SetForeColor(kBlack);
      DrawSector(m.Sectors[i], h, th, f.SecMKOn, kBlack, pic);
    }
    if (const std::optional<MapLegend> legend = SectorLegend(s, maps)) {
      host.LayerStarted(MapLayer::Legend);
      DrawLegend(pic, *legend, h);
    }
  } else if (f.LifestyleMode) {
    const auto& idx = m.Lifestyle.SectorSegmentIndex;
    for (size_t i = 1; i <= n; ++i) {
      const Rgb colour = LifestyleColour(maps, i <= idx.size() ? idx[i].first : 0);
      pic.SetFillColor(colour);
      pic.SetForeColor(colour);
      DrawSector(m.Sectors[i], h, th, f.SecMKOn, colour, pic);
    }
    host.LayerStarted(MapLayer::Legend);
    // Dereferenced without a test because SectorLegend returns a legend whenever lifestyle is on
    // and the two other modes are off, which is the case in this branch.
    DrawLegend(pic, *SectorLegend(s, maps), h);
  } else {
    DrawPlainSectors(m, h, f.SecMKOn, pic);
  }
}

}  // namespace

// The horizontal place is relative to the pen, so the caller must have just drawn the square or
// set CurrentX to its corner. With X at 10 and h at 2 the corner is at 12 and the key starts at
// 14.4.
void FacilityLabel(const FacilityRec& fac, double h, MapPicture& pic) {
  pic.CurrentX = pic.CurrentX + 1.2 * h;
  pic.CurrentY = fac.Y + h;
  pic.Print(MapKeyText(fac.MapKey));
}

void PrintFacilityKeys(const Model& m, const MapState& maps, MapPicture& pic) {
  const MapFlags& f = maps.Flags;
  const double d = SymbolSize(pic);
  const size_t n = FacilitiesInUse(m);
  for (size_t i = 1; i <= n; ++i) {
    // A facility beyond the end of the closed flags counts as open.
    if (i <= m.ClosedFlag.size() && m.ClosedFlag[i]) continue;
    pic.SetForeColor(!f.FacMKOn ? kRgbWhite : f.ThematicMode ? kBlack : FacilityChainColour(maps.Chains, i));
    const FacilityRec& fac = m.Facilities[i];
    // Placed as the map drawing places the key: from the square's corner, 1.2 d on.
    pic.CurrentX = fac.X + d;
    FacilityLabel(fac, d, pic);
  }
}

// Prints over keys already on the picture, so the positions must match those of DrawSector or
// white would not cover the old text.
void PrintSectorKeys(const Model& m, const MapState& maps, MapPicture& pic, bool sectorFill) {
  const MapFlags& f = maps.Flags;
  const double d = SymbolSize(pic);
  const double th = pic.TextHeight("123");
  const size_t n = SectorsInUse(m);
  if (sectorFill) pic.SetFillStyle(FillStyle::Solid);
  for (size_t i = 1; i <= n; ++i) {
    const int16_t flag = i <= m.SectorShowFlags.size() ? m.SectorShowFlags[i] : 0;
    Rgb colour = kGreen;
    if (!f.SecMKOn) {
      colour = kRgbWhite;
    } else if (f.SectorSelectionMode) {
      // Only the chosen sectors are on the map; the others' keys stay white.
      colour = flag != 0 ? kGreen : kRgbWhite;
    } else if (f.ThematicMode) {
      colour = flag >= 0 && flag <= 4 ? maps.Thematic.ClassColours[static_cast<size_t>(flag)] : kGreen;
    }
    pic.SetForeColor(colour);
    if (sectorFill) pic.SetFillColor(colour);
    const SectorRec& sec = m.Sectors[i];
    pic.CurrentX = sec.X + 1.1 * d;
    pic.CurrentY = sec.Y - th / 2;
    pic.Print(MapKeyText(sec.MapKey));
  }
}

void DrawBackground(const Session& s, const MapState& maps, MapPicture& pic, MapHost& host, Rgb colour) {
  const MapView& v = maps.View;
  if (maps.Flags.GridOn) {
    const float h = v.Bottom - v.Top;
    const float w = v.Right - v.Left;
    for (int l = 1; l <= 5; ++l) {
      // Five lines cut each side into six equal parts. With Top at 60 and Bottom at 0, h is -60
      // and the first line lies at 50. Captions 0 to 4 belong to the horizontal lines and 5 to 9
      // to the vertical ones.
      const float y = v.Top + static_cast<float>(l) * h / 6;
      pic.Line(v.Left, y, v.Right, y, colour);
      host.SetGridCaption(l - 1, GeneralNumber(y));
      const float x = v.Left + static_cast<float>(l) * w / 6;
      pic.Line(x, v.Bottom, x, v.Top, colour);
      host.SetGridCaption(l + 4, GeneralNumber(x));
    }
    return;
  }
  // Emptied before the count is tested, so old grid captions go away even when no distance line is
  // drawn.
  for (int i = 0; i < 10; ++i) host.SetGridCaption(i, "");
  const int n = DistanceLineCount(maps.MapWidth, s.model.Header.DistanceFactor);
  if (n < 1) return;
  const float dy = (v.Top - v.Bottom) / static_cast<float>(n);
  // The differences keep their sign, so the steps run from Left towards Right whichever is larger.
  // With Left 0, Right 40 and n 4, dx is -10 and the lines fall at 10, 20, 30 and 40, the last on
  // the edge.
  const float dx = (v.Left - v.Right) / static_cast<float>(n);
  for (int i = 1; i <= n; ++i) {
    const float y = v.Top - static_cast<float>(i) * dy;
    pic.Line(v.Right, y, v.Left, y, colour);
    const float x = v.Left - static_cast<float>(i) * dx;
    pic.Line(x, v.Bottom, x, v.Top, colour);
  }
}

// The absolute value keeps the size positive whatever sign the picture's scale gives to text
// heights; callers add it to and subtract it from a centre as a half width.
double SymbolSize(MapPicture& pic) { return std::fabs(static_cast<float>(0.4 * pic.TextHeight("8"))); }

void DrawBarrier(const BarrierRec& bar, double h, MapPicture& pic, const BarrierColours& colours) {
  pic.Line(bar.X1, bar.Y1, bar.X2, bar.Y2, colours.line);
  pic.CurrentX = (bar.X1 + bar.X2) / 2;
  pic.CurrentY = (bar.Y1 + bar.Y2) / 2;
  pic.SetForeColor(colours.key);
  pic.Print(MapKeyText(bar.BarrierKey));
  // A zero in either coordinate means that there is no side point.
  if (bar.SideX != 0 && bar.SideY != 0) {
    pic.SetForeColor(colours.side);
    pic.SetDrawStyle(PenStyle::DashDotDot);
    pic.Line(bar.X1, bar.Y1, bar.SideX, bar.SideY, colours.side);
    pic.Line(bar.X2, bar.Y2, bar.SideX, bar.SideY, colours.side);
    pic.CurrentX = bar.SideX;
    pic.CurrentY = bar.SideY;
    pic.Print(GeneralNumber(bar.Weight1) + " - " + GeneralNumber(bar.Weight2));
    // The key colour and the solid style come back here, so the crosses below are not drawn
    // dash-dotted.
    pic.SetForeColor(colours.key);
    pic.SetDrawStyle(PenStyle::Solid);
  }
  // Crosspoints count from 1, and each is marked by two diagonals that reach h from it in both
  // directions.
  for (int16_t j = 1; j <= CrosspointsInUse(bar.CrossCount); ++j) {
    const double x = bar.CrossX[static_cast<size_t>(j)];
    const double y = bar.CrossY[static_cast<size_t>(j)];
    pic.Line(x - h, y - h, x + h, y + h, colours.line);
    pic.Line(x - h, y + h, x + h, y - h, colours.line);
  }
}

void DrawFacilities(const Session& s, const MapState& maps, MapWindow target, MapPicture& pic) {
  const Model& m = s.model;
  const MapFlags& f = maps.Flags;
  const size_t n = FacilitiesInUse(m);
  const double h = SymbolSize(pic);
  auto closed = [&](size_t i) { return i <= m.ClosedFlag.size() && m.ClosedFlag[i]; };
  if (target == MapWindow::Overrides || f.ThematicMode) {
    pic.SetFillColor(kBlack);
    pic.SetForeColor(kBlack);
    for (size_t i = 1; i <= n; ++i) {
      if (closed(i)) continue;
      const FacilityRec& fac = m.Facilities[i];
      pic.FilledBox(fac.X - h, fac.Y - h, fac.X + h, fac.Y + h, kBlack);
      if (f.FacMKOn) FacilityLabel(fac, h, pic);
    }
  } else {
    for (size_t i = 1; i <= n; ++i) {
      // The colour is looked up by the facility's own index, so closed facilities still use up
      // their number and the others keep their colours.
      const Rgb colour = FacilityChainColour(maps.Chains, i);
      pic.SetFillColor(colour);
      pic.SetForeColor(colour);
      if (closed(i)) continue;
      const FacilityRec& fac = m.Facilities[i];
      pic.Box(fac.X - h, fac.Y - h, fac.X + h, fac.Y + h, kBlack);
      if (f.FacMKOn) FacilityLabel(fac, h, pic);
    }
  }
  if (target != MapWindow::Path || !f.ShowClosedFacils) return;
  DrawClosedFacilities(m, pic);
}

// Prints the keys whatever FacMKOn says. The mode is saved and put back because the caller may be
// drawing in another one, while the grey fill and fore colours remain set.
void DrawClosedFacilities(const Model& m, MapPicture& pic) {
  const DrawMode kept = pic.Mode();
  const double h = SymbolSize(pic);
  pic.SetFillColor(kClosedGrey);
  pic.SetForeColor(kClosedGrey);
  pic.SetDrawMode(DrawMode::Copy);
  const size_t n = FacilitiesInUse(m);
  for (size_t i = 1; i <= n; ++i) {
    if (!(i <= m.ClosedFlag.size() && m.ClosedFlag[i])) continue;
    const FacilityRec& fac = m.Facilities[i];
    pic.Box(fac.X - h, fac.Y - h, fac.X + h, fac.Y + h, kBlack);
    FacilityLabel(fac, h, pic);
  }
  pic.SetDrawMode(kept);
}

// Ignores the sectors' show flags, unlike the selection and thematic drawing.
void DrawPlainSectors(const Model& m, double h, bool keys, MapPicture& pic) {
  const double th = pic.TextHeight("123");
  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(kGreen);
  pic.SetForeColor(kGreen);
  const size_t n = SectorsInUse(m);
  for (size_t i = 1; i <= n; ++i) DrawSector(m.Sectors[i], h, th, keys, kGreen, pic);
}

namespace {

// Everything the redraw below reads: the model's drawn records, the map state, the street
// layers' kept vertices, the run's layer styles and the picture's scale and font. Nothing when a
// street layer would be read from its files: such a drawing is not kept.
std::optional<uint64_t> DrawingKeyOf(const Session& s, const MapState& maps, MapWindow target, const MapPicture& pic) {
  // Whatever the redraw comes to read in future has to be added here as well; otherwise a change
  // in it would leave the key the same and bring back an outdated picture.
  DrawingKey k;
  k.Add(static_cast<int>(target));
  AddPicture(k, pic);
  const MapView& v = maps.View;
  for (float f : {v.Top, v.Bottom, v.Right, v.Left, maps.MapWidth, maps.StreetCutoff}) k.Add(f);
  const MapFlags& f = maps.Flags;
  for (bool b : {f.GridOn, f.WithMap, f.BarriersOn, f.SisBarsOn, f.FacMKOn, f.SecMKOn, f.ShowClosedFacils,
                 f.LifestyleMode, f.SectorSelectionMode, f.ThematicMode, f.LifestyleProfile, f.ShowSisterBarKeys})
    k.Add(b);
  const ChainTable& chains = maps.Chains;
  // Sizes go in ahead of the entries so that lists of different lengths stay distinct: without
  // them {1, 2} followed by {3} would feed the same values as {1} followed by {2, 3}.
  k.Add(chains.FacChainIndx.size());
  for (size_t i = 1; i <= chains.FacChainIndx.size(); ++i) k.Add(chains.FacChainIndx[i]);
  k.Add(chains.ChainColor.size());
  for (size_t i = 1; i <= chains.ChainColor.size(); ++i) k.Add(chains.ChainColor[i]);
  for (Rgb c : maps.LifestylePalette) k.Add(c);
  for (Rgb c : maps.Thematic.ClassColours) k.Add(c);
  for (const std::string& t : maps.Thematic.Limits) k.Add(t);
  k.Add(maps.Thematic.FieldCaption);
  k.Add(s.run.ThematicLegendOn);
  if (f.WithMap && !AddStreets(k, s, maps)) return std::nullopt;

  const Model& m = s.model;
  k.Add(m.Header.DistanceFactor);
  const size_t facilities = FacilitiesInUse(m);
  k.Add(facilities);
  for (size_t i = 1; i <= facilities; ++i) {
    const FacilityRec& r = m.Facilities[i];
    for (float c : {r.X, r.Y}) k.Add(c);
    k.Add(r.MapKey);
    k.Add(i <= m.ClosedFlag.size() && m.ClosedFlag[i]);
  }
  const size_t sectors = SectorsInUse(m);
  k.Add(sectors);
  const auto& segments = m.Lifestyle.SectorSegmentIndex;
  for (size_t i = 1; i <= sectors; ++i) {
    const SectorRec& r = m.Sectors[i];
    for (float c : {r.X, r.Y}) k.Add(c);
    k.Add(r.MapKey);
    k.Add(ShowFlag(m, i));
    k.Add(i <= segments.size() ? segments[i].first : int16_t{0});
  }
  const LifestyleState& ls = m.Lifestyle;
  k.Add(ls.LifestyleDims.first);
  k.Add(ls.SegmentFirstChars.size());
  for (size_t i = 1; i <= ls.SegmentFirstChars.size(); ++i) k.Add(ls.SegmentFirstChars[i]);
  k.Add(BarriersInUse(m));
  for (size_t i = 1; i <= BarriersInUse(m); ++i) AddBarrier(k, m.Barriers[i]);
  k.Add(SisterPairsInUse(m));
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    AddBarrier(k, m.SisterBarriers[i]);
    const SisterPair& p = m.SisterPairs[i];
    k.Add(p.Facility1Key);
    k.Add(p.Facility2Key);
    k.Add(p.Strength1);
    k.Add(p.Strength2);
  }
  return k.Value();
}

// The captions the background leaves, as DrawBackground sets them.
void BackgroundCaptions(const MapState& maps, MapHost& host) {
  const MapView& v = maps.View;
  if (!maps.Flags.GridOn) {
    for (int i = 0; i < 10; ++i) host.SetGridCaption(i, "");
    return;
  }
  const float h = v.Bottom - v.Top;
  const float w = v.Right - v.Left;
  for (int l = 1; l <= 5; ++l) {
    const float y = v.Top + static_cast<float>(l) * h / 6;
    host.SetGridCaption(l - 1, GeneralNumber(y));
    const float x = v.Left + static_cast<float>(l) * w / 6;
    host.SetGridCaption(l + 4, GeneralNumber(x));
  }
}

}  // namespace

void DisplayModel(Session& s, MapState& maps, MapWindow target, MapPicture& pic, MapHost& host) {
  // Called before the first yield, so that a switch of windows during that yield already counts
  // for this redraw.
  host.RedrawStarted();
  host.Yield();
  // Comes before the key and the symbol size, since both depend on the picture's scale.
  MakeRoomForLegend(maps, pic, SectorLegend(s, maps), [&] { return DrawnContent(s.model, maps.Flags, pic); });
  // The same drawing again is the kept one: its pixels and drawing state are put back.
  // The key as a plain value: a std::optional kept across the drawing misleads g++'s
  // -Wmaybe-uninitialized.
  const std::optional<uint64_t> drawnFrom = pic.CanKeep() ? DrawingKeyOf(s, maps, target, pic) : std::nullopt;
  const bool keyed = drawnFrom.has_value();
  // The 0 is only a filler for the case without a key; every use of the value is guarded by keyed.
  const uint64_t key = drawnFrom.value_or(0);
  if (keyed && pic.PutKept(key)) {
    BackgroundCaptions(maps, host);
    host.SetPointer(MapPointer::Default);
    return;
  }
  // Dropped before anything is drawn, so a redraw that is abandoned halfway leaves no older
  // picture to be put back.
  pic.DropKept();
  pic.Cls();
  host.Refresh();
  host.SetPointer(MapPointer::Hourglass);
  host.Yield();

  const double h = SymbolSize(pic);
  // Kept as a function because a refused street file makes the picture start again from the
  // background. It ends in solid style, ready for the layers that follow.
  const auto background = [&] {
    pic.SetDrawWidth(1);
    pic.SetDrawMode(DrawMode::Copy);
    pic.SetDrawStyle(PenStyle::Dot);
    host.LayerStarted(MapLayer::Background);
    DrawBackground(s, maps, pic, host, kBlack);
    pic.SetDrawStyle(PenStyle::Solid);
    pic.SetDrawMode(DrawMode::Copy);
  };
  background();
  if (maps.Flags.WithMap) {
    host.LayerStarted(MapLayer::Streets);
    StreetEnd end = DrawStreets(s, maps, pic, host);
    if (end == StreetEnd::Refused) {
      // A refused street file drew its first streets before the refusal: the picture starts again
      // from what the layers keep, which no longer holds them.
      pic.Cls();
      background();
      host.LayerStarted(MapLayer::Streets);
      // Repeated once at most: a second refusal is not followed by a third pass, and only an
      // abandoned pass ends the redraw here.
      end = DrawStreets(s, maps, pic, host);
    }
    if (end == StreetEnd::Abandoned) return;
  }
  const Model& m = s.model;
  if (BarriersInUse(m) > 0 && maps.Flags.BarriersOn) {
    host.LayerStarted(MapLayer::Barriers);
    DrawBarriers(m, h, pic);
  }
  if (SisterPairsInUse(m) > 0 && maps.Flags.SisBarsOn) {
    host.LayerStarted(MapLayer::SisterBars);
    DrawSisterBars(m, pic, kSisterBarColour);
  }
  host.LayerStarted(MapLayer::Sectors);
  DrawSectors(s, maps, h, pic, host);
  host.LayerStarted(MapLayer::Facilities);
  DrawFacilities(s, maps, target, pic);
  host.SetPointer(MapPointer::Default);
  // Kept only when nothing it was drawn from changed while it yielded (a stopped street layer
  // empties its store, for one).
  if (keyed && DrawingKeyOf(s, maps, target, pic) == key) pic.Keep(key);
}

}  // namespace tavri
