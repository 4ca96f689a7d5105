// Group Add and Group Mutiply of the Edit Grid menu: a number added to, or multiplied into, every
// cell of the selected blocks of the focused grid, each new value tested against its cell's rules.
//
// The commands change the grid only and set GridChanged, so the grid's store carries the values
// into the model, and clear the staleness flags of the columns they wrote by the columns' rules
// (column_rules.h). Every new value is tested before any is written: a refused cell (out of its
// range, locked, a text, an empty number cell, which has no value to work on, or a value its
// column's rule refuses) stops the command with the grid as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
class Sheet;
class Ui;

inline constexpr const char* kGroupAddPrompt = "The number you enter below will  \rbe added to each cell chosen.";
inline constexpr const char* kGroupMultiplyPrompt =
    "Each cell chosen will be multiplied \rby the number you enter below.";

// Whether X may be written at (icol, irow): a locked cell, a number cell whose bounds X leaves (X
// beyond single precision always does) and any cell that is neither a number nor a check box are
// refused. The refusal's message, or nothing when X passes; no X stands for a value that is no
// number.
std::optional<std::string> RangeRefusal(const Sheet& g, int irow, int icol, std::optional<float> X);

// spcorr, the survey grid, for the question that changed draws ask about their facilities' surveys.
void EGGroupAdd(Session& s, const FocusedGrid& grid, Ui& ui, Sheet* spcorr = nullptr);
void EGGroupMultiply(Session& s, const FocusedGrid& grid, Ui& ui, Sheet* spcorr = nullptr);

}  // namespace tavri
