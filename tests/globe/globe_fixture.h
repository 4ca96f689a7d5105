// The globe page's fixture: three facilities in two chains (one of a single facility) and two
// sectors on latitude and longitude, the facility names holding a double quote, a backslash,
// "</script>", a tab and accented letters.
#pragma once

#include "session/session.h"

namespace tavri {

void BuildGlobeModel(Session& s);

// The centre, window size and key the golden page was written with.
struct GlobePageInput;
GlobePageInput GoldenGlobeInput();

}  // namespace tavri
