// File > Export > "Facility - Tab" and "Sector - Tab": the model's facilities or sectors, in
// model order, as tab-separated text with a header line, Windows-1252 and CR LF. Texts keep the
// full byte width of their model fields; numbers are written in the general print form, a blank
// or a minus, the number, a blank. Neither command changes the model.
#pragma once

#include <string>

namespace tavri {

struct ImportContext;
struct Session;

// The whole file's bytes.
std::string FacilityTabText(const Session& s);
std::string SectorTabText(const Session& s);

void MnuFExFacTab(ImportContext& c);
void MnuFExSecTab(ImportContext& c);

}  // namespace tavri
