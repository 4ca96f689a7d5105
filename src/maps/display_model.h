// The full redraw of a map window (Path, Groups, Overrides): background lines, street layers,
// barriers, sister bars, sectors with their legend, and the facilities on top.
//
// Design note: the redraw draws on the picture of the window it is given, never on "the active
// window". It yields to pending events at fixed points, so the person can stop the street layers
// (Esc, Exit) or switch to the main window; the host tells it when that happened, and it then
// abandons the drawing as the street phase's end would leave it. Only the street phase looks: a
// redraw a command asks for always starts, even while the main window still holds the activation
// that a closing dialog or a hidden window handed it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct Model;
struct MapState;
struct BarrierRec;
struct FacilityRec;
class MapPicture;
class MapHost;

enum class MapWindow { Path, Groups, Overrides };

// The drawing's layers, in the order they are drawn.
enum class MapLayer { Background, Streets, Barriers, SisterBars, Sectors, Legend, Facilities };

enum class MapPointer { Default, Hourglass };

// The street layers' drawing from memory and their two file readers (binary, DXF text). Each
// draws on the picture, keeps what it read in the session's street store and yields through the
// host; a stop request (MapState::StopDrawing) ends it early.
class StreetReaders {
 public:
  virtual ~StreetReaders() = default;
  virtual void DrawSavedMap(Session& s, MapState& maps, int layer, Rgb colour, MapPicture& pic, MapHost& host) = 0;
  virtual void DrawRoadMap(Session& s, MapState& maps, const std::string& path, int16_t& err, Rgb colour, int layer,
                           MapPicture& pic, MapHost& host) = 0;
  virtual void DrawRoadMap2(Session& s, MapState& maps, const std::string& path, int16_t& err, Rgb colour, int layer,
                            MapPicture& pic, MapHost& host) = 0;
};

// Street readers that have nothing to draw: no layer file can be read yet.
class NoStreetReaders : public StreetReaders {
 public:
  void DrawSavedMap(Session&, MapState&, int, Rgb, MapPicture&, MapHost&) override {}
  void DrawRoadMap(Session&, MapState&, const std::string&, int16_t&, Rgb, int, MapPicture&, MapHost&) override {}
  void DrawRoadMap2(Session&, MapState&, const std::string&, int16_t&, Rgb, int, MapPicture&, MapHost&) override {}
};

// What the redraw needs of the window it draws on.
class MapHost {
 public:
  virtual ~MapHost() = default;
  // Lets pending events run, person's input included (the model commands are disabled meanwhile).
  virtual void Yield() = 0;
  // A redraw begins: what happened to the activation before it does not count.
  virtual void RedrawStarted() {}
  // The person switched from this window to the main window since the redraw began, or the window
  // was hidden: the street phase is abandoned.
  virtual bool MainWindowActive() = 0;
  virtual void SetPointer(MapPointer pointer) = 0;
  // While on, the window's key handler sees Esc before any control.
  virtual void SetKeyPreview(bool on) = 0;
  // lblGrid(index), 0..9.
  virtual void SetGridCaption(int index, const std::string& text) = 0;
  // Shows the cleared picture at once.
  virtual void Refresh() {}
  virtual StreetReaders& Streets() = 0;
  // Told as each layer of the drawing starts.
  virtual void LayerStarted(MapLayer) {}
};

// The symbol size h: |0.4 x the text height of "8"|, in map units (single precision).
double SymbolSize(MapPicture& pic);

// The background in the colour: the coordinate grid with its captions while GridOn, else the
// distance lines with the captions emptied. White paints the other one out.
void DrawBackground(const Session& s, const MapState& maps, MapPicture& pic, MapHost& host, Rgb colour);

// The street layer's files not yet kept in memory read, market after market, each drawn as it is
// read and kept. A stop request empties the layer, so that the next redraw reads it again. While
// no file of the layer is kept, its vertices are those of the files it had before they changed:
// they are set aside, and come back (and are drawn) when no file read gives a drawing of its own
// (each refused, or holding no polyline).
// A refused file leaves nothing in the store and gives the layer back the file it replaced (in
// the header too, for one market); true when a file was refused, since what it drew before the
// refusal is on the picture and the caller draws the picture again.
bool ReadStreetLayerFiles(Session& s, MapState& maps, int layer, Rgb colour, MapPicture& pic, MapHost& host);

// A layer whose files change: read again at the next drawing, its drawing kept until then. The
// files it had before the change, the layer's own unless given, come back when a new one is refused.
struct StreetLayer;
void SetStreetsAside(StreetLayer& layer);
void SetStreetsAside(StreetLayer& layer, const std::array<std::string, 4>& previousFiles,
                     const std::array<bool, 4>& previousPresent);

// The redraw of the target window's picture, scaled to the maps' view.
void DisplayModel(Session& s, MapState& maps, MapWindow target, MapPicture& pic, MapHost& host);

// The sister barriers, dotted, each with its key and its pair's two facilities and strengths in
// three lines below its midpoint, all in the colour (white erases them).
inline constexpr Rgb kSisterBarColour{0, 0, 220};
void DrawSisterBars(const Model& m, MapPicture& pic, Rgb colour);

// The facilities as squares in their chain's colour (black on the Overrides window and in
// thematic mode), with their map keys; on the Path window the closed ones in grey when asked.
void DrawFacilities(const Session& s, const MapState& maps, MapWindow target, MapPicture& pic);

// The closed facilities as grey squares outlined in black with their keys in grey, in copy mode
// (the draw mode is put back): the Path window's closed-facility symbols.
void DrawClosedFacilities(const Model& m, MapPicture& pic);

// Every sector as the plain green disc of radius h, with its map key beside it when asked.
void DrawPlainSectors(const Model& m, double h, bool keys, MapPicture& pic);

// A facility's map key beside its square of half side h, the pen left at the square's second
// corner, in the fore colour.
void FacilityLabel(const FacilityRec& fac, double h, MapPicture& pic);

// The map keys of the open facilities and of every sector printed where the map drawing prints
// them, in the colours that the key flags and the sector modes give them now: white while the
// flag is off, which paints printed keys out. Nothing else is drawn. `sectorFill` also gives each
// sector's colour to the fill colour (the Path window's sector key button does).
void PrintFacilityKeys(const Model& m, const MapState& maps, MapPicture& pic);
void PrintSectorKeys(const Model& m, const MapState& maps, MapPicture& pic, bool sectorFill);

// The colours of a barrier's figure: its line and crosses, its key, its side lines and weights.
// Erasing draws the figure again with all three white.
struct BarrierColours {
  Rgb line{255, 0, 255};
  Rgb key{0, 0, 0};
  Rgb side{200, 200, 200};
};
inline constexpr BarrierColours kBarrierErase{kRgbWhite, kRgbWhite, kRgbWhite};

// One barrier: its line, its key at the midpoint, its side lines and weights when the side point
// has both coordinates, and a cross of half size h at each crosspoint.
void DrawBarrier(const BarrierRec& bar, double h, MapPicture& pic, const BarrierColours& colours = {});

}  // namespace tavri
