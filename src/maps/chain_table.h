// The chain table of the map windows and the palettes they colour chains and lifestyles with.
#pragma once

#include <array>
#include <span>

#include "base/sheet_types.h"
#include "maps/map_state.h"

namespace tavri {

struct Model;

// The Path window's ten chain colours, taken in turn by the chains of two or more facilities.
inline constexpr std::array<Rgb, 10> kPathChainPalette{
    Rgb{0, 0, 255},   Rgb{176, 112, 0}, Rgb{255, 0, 0},     Rgb{255, 0, 255}, Rgb{144, 0, 144},
    Rgb{255, 128, 0}, Rgb{200, 200, 0}, Rgb{192, 192, 255}, Rgb{0, 200, 200}, Rgb{255, 192, 255}};

// One colour per lifestyle segment's first character, 1..15.
inline constexpr std::array<Rgb, 15> kLifestylePalette{
    Rgb{255, 0, 0},   Rgb{236, 110, 140}, Rgb{247, 148, 29},  Rgb{255, 242, 0},   Rgb{141, 198, 63},
    Rgb{57, 180, 74}, Rgb{0, 166, 80},    Rgb{0, 169, 157},   Rgb{0, 173, 239},   Rgb{0, 114, 188},
    Rgb{0, 84, 166},  Rgb{102, 45, 145},  Rgb{172, 172, 172}, Rgb{198, 156, 109}, Rgb{140, 98, 57}};

// Chains numbered in the order their trimmed names first occur among the facilities (open and
// closed, letter case counting); a chain of one facility is black, the others take the palette's
// colours in turn, starting again after its last. The arrays cover the facility maximum (at
// least the facilities in use).
ChainTable BuildChainTable(const Model& m, std::span<const Rgb> palette);
// The table built again over the model as it is now (rows deleted, added or renamed since), in
// the palette in force: the table is read by facility position.
void RebuildChainTable(const Model& m, MapState& maps);

// The colour the map draws facility f in: its chain's, or black for a facility the table does
// not cover.
Rgb FacilityChainColour(const ChainTable& t, size_t f);

}  // namespace tavri
