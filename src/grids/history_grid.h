// The model history grid spHistory on tab 0: 32 free lines of 64 characters, saved with the model.
#pragma once

#include <string>

namespace tavri {

struct Model;
class Sheet;
class Ui;

inline constexpr int kHistoryCols = 1;
inline constexpr int kHistoryTextCol = 1;
inline constexpr int kHistoryRows = 32;

// "Model History", 59 blanks and "*".
std::string HistoryHeading();

// Heading, text cells of at most 64 characters, 64 characters wide, "MS Sans Serif" 8.25 regular,
// the row labels hidden.
void SetUpHistoryGrid(Sheet& spHistory);

// The 32 lines as stored, trailing blanks included, then the width of 64 again. A run-time
// failure is shown as the routine's error; the lines written stay.
void LoadHistoryGrid(const Model& m, Sheet& spHistory, Ui& ui);

}  // namespace tavri
