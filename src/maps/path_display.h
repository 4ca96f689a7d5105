// The Path window's opening, as far as the model and the shared map state go: the display
// flags of Display > Path, and the chain table and palettes it builds.
#pragma once

namespace tavri {

struct Model;
struct MapFlags;
struct MapState;
class Ui;

inline constexpr const char* kNoPathDisplayMessage = "There must be facilities and sectors to display paths";

// Display > Path: no sector selection, no thematic colouring, no street layers; sister bars,
// map keys, barriers and the coordinate grid on.
void SetPathDisplayFlags(MapFlags& f);

// ShowPathDisplay's part without a window: the chain table emptied (but covering the facility
// maximum), the palettes filled, then, unless the model lacks facilities or sectors (false after
// the message), ZoomMode cleared and the chain table built.
bool PreparePathDisplay(const Model& m, MapState& maps, Ui& ui);

}  // namespace tavri
