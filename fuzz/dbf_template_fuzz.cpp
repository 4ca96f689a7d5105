// dBase pairing templates (.fit, .sit): any bytes pair the fields of a table with the facility or
// sector grid's columns (the first byte chooses) or are refused naming the template. A pairing
// always names a column the grid has and the two lists agree on it; the pairings save as a
// template that loads back the same; and Add then runs with them over a small sample market
// without a count beyond its array or a number that is not finite.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/runtime_error.h"
#include "fuzz_grids.h"
#include "imports/dbf_import.h"
#include "imports/dbf_table.h"
#include "imports/import_context.h"

namespace {

using namespace tavri;

constexpr const char* kTemplateName = "/templates/t.fit";

// Keys the sample market holds and keys it does not, a text that is no key, numbers in and out
// of their columns' bounds.
DbfTable Table() {
  DbfTable t;
  t.fields = {"KEY", "NAME", "X", "Y", "SIZE", "POP", "PCT", "NOTE"};
  t.records = 5;
  t.values = {"1.25",  "First", "-93.25", "45.5",  "1200", "900", "12.5", "a",     "999",  "New",
              "-93.5", "45.25", "-3",     "1e9",   "150",  "",    "abc",  "Bad",   "x",    "",
              "",      "",      "",       "b",     "2.5",  "",    "0",    "0",     "0",    "0",
              "0",     "c",     "999",    "Again", "-94",  "46",  "800",  "12000", "7.25", "d"};
  return t;
}

void Fill(GridHarness& h, DbImport& db, bool facility) {
  db.ImportKind = std::string(facility ? kFacilityImport : kSectorImport);
  const Sheet& target = facility ? h.grids.spfacil1 : h.grids.spsector1;
  db.ImportColumnLimit = static_cast<int16_t>(target.ColCount() + (facility ? 0 : 2));
  FillImportLists(h.s, target, db, Table());
}

void CheckPairings(const DbImport& db) {
  const int columns = db.spModel.RowCount();
  for (int f = 1; f <= db.ImportFieldCount; ++f) {
    const std::optional<double> m = db.spDbase.Number(3, f);
    if (!m) {
      if (!db.spDbase.IsEmpty(3, f)) PropertyFailed("a pairing that is no column");
      continue;
    }
    if (*m < 1 || *m > columns || *m != static_cast<int>(*m)) PropertyFailed("a pairing beyond the grid");
    const int col = static_cast<int>(*m);
    if (db.spDbase.DisplayText(2, f) != db.spModel.DisplayText(1, col)) PropertyFailed("a field shows another heading");
    const std::optional<double> back = db.spModel.Number(3, col);
    if (!back || *back < 1 || *back > db.ImportFieldCount) PropertyFailed("a paired column names no field");
    if (db.spDbase.Number(3, static_cast<int>(*back)) != m) PropertyFailed("the lists disagree on a column");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const bool facility = choice % 2 == 0;
  GridHarness& h = RestoredGridHarness();
  DbImport db;
  Fill(h, db, facility);
  bool refused = false;
  try {
    ApplyTemplate(db, in.Rest(), kTemplateName);
  } catch (const RuntimeError& e) {
    refused = true;
    if (e.description().find(kTemplateName) == std::string::npos)
      PropertyFailed("a refusal that does not name the template");
  }
  CheckPairings(db);
  if (!refused) {
    DbImport again;
    Fill(h, again, facility);
    const std::string text = TemplateText(db);
    ApplyTemplate(again, text, kTemplateName);
    if (TemplateText(again) != text) PropertyFailed("a saved template loads other pairings");
  }
  if (choice / 2 % 2 == 1) {
    ImportContext c{h.s, h.ui, h.port, h.grids, h.window, {}, {}};
    h.s.run.GridEventsOn = false;
    CmdUpdate(c, db);
    CheckCounts(h.s);
    CheckNumbersFinite(h.s);
  }
  return 0;
}
