/*
 * Builds a small model, loads it into the facility and sector grids with grid events on, and
 * drives the dBase import through the calls its menu command and clicks make. Pair acts on the
 * same db that Open fills.
 */
#include "import_fixture.h"

#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"

namespace tavri {

ImportFixture::ImportFixture(int facilities, int sectors) {
  BuildSmallModel(s, {.facilities = facilities, .sectors = sectors});
  SetUpRecordGrids(s, grids);
  LoadFacGrid(s, grids.spfacil1, "Reg");
  LoadSecGrid(s, grids.spsector1, "Reg");
  s.run.GridEventsOn = true;
}

std::string ImportFixture::File(const std::string& name, const std::string& bytes) const {
  dir.Write(name, bytes);
  return dir.File(name);
}

void ImportFixture::Open(std::string_view kind, const std::string& path) {
  ImportContext c = Ctx();
  // Queued first, because the menu command takes its path from the scripted Ui.
  ui.File(path);
  const bool shown = kind == kFacilityImport ? MnuFImpFacDB3(c, db) : MnuFImpSecDB3(c, db);
  if (shown) FrmDBActivate(db);
}

void ImportFixture::Pair(int f, int m) {
  SpDbaseClick(db, 1, f);
  SpModelClick(db, 1, m);
}

}  // namespace tavri
