// File > Export > "Facility - dBase" and "Sector - dBase": the model's facilities or sectors, in
// model order, into a new dBase IV table. Neither changes the model.
#pragma once

#include <span>

#include "imports/dbf_table.h"

namespace tavri {

struct ImportContext;
struct Session;

// The two layouts: 41 facility fields and 30 sector fields, in table order.
std::span<const DbfFieldDef> FacilityDbfExport();
std::span<const DbfFieldDef> SectorDbfExport();

// Row r of each layout from the model (map keys as shown, hundredths and tenths as shown, the
// field month from 1).
void FacilityDbfRow(const Session& s, int r, std::vector<DbfValue>& v);
void SectorDbfRow(const Session& s, int r, std::vector<DbfValue>& v);

// mnuFExFaDbase and mnuFExSecDbase.
void MnuFExFaDbase(ImportContext& c);
void MnuFExSecDbase(ImportContext& c);

}  // namespace tavri
