// Rescaling a customer survey's average purchases so that its sales, with the volume it does not
// include, match its facility's observed volume at a draw.
#pragma once

#include <cstdint>

namespace tavri {

struct Session;
class Sheet;
class Ui;

// Survey `ic` (1-based): its average purchases times (observed volume x draw / 100 - volume not
// included) / the survey's sales. A draw below 1 takes the facility's recorded draw and hands it
// back. A survey without sales changes nothing; a missing facility, or no volume left once the
// volume not included is taken off, shows a message and changes nothing. When the survey is the
// one spcorr shows, column 3 is rewritten with GridEventsOn clear. GridChanged is left alone:
// the model already holds the new values.
void AdjustDotValue(Session& s, Sheet& spcorr, Ui& ui, int32_t ic, float& draw);

}  // namespace tavri
