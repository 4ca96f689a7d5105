// The Population and Potential Profile ("MP1" with a block per facility, "MP2" with a block per
// chain): the market's population and potential, a narrative of the trade area, the facility
// profile, then the closing section. RptMktProfile (hand_overs.h) ranks the facilities by image
// when no ranking exists and writes the sheet this builds.
#pragma once

#include <string>

namespace tavri {

struct Session;
class Sheet;

// The sheet, laid out afresh; stores: the block per facility, else the block per chain. Sizes come
// from ReportSizes, so the model is only read. The message to show, or empty: a chain section
// without an open facility leaves the profile alone in the sheet.
std::string BuildMktProfile(const Session& s, bool stores, Sheet& sheet);

}  // namespace tavri
