// File > Export > "Facility - Tab" and "Sector - Tab": the model's facilities or sectors, in
// model order, as tab-separated text with a header line, UTF-8 as every tab file of the program,
// and CR LF. Texts keep the full width of their model fields in characters; numbers are written in the general print
// form, a blank or a minus, the number, a blank. Neither command changes the model.
#pragma once

#include <string>

namespace tavri {

class ProgressSteps;
struct ImportContext;
struct Session;

// The whole file's bytes; with steps, a row a step.
std::string FacilityTabText(const Session& s, ProgressSteps* steps = nullptr);
std::string SectorTabText(const Session& s, ProgressSteps* steps = nullptr);

void MnuFExFacTab(ImportContext& c);
void MnuFExSecTab(ImportContext& c);

}  // namespace tavri
