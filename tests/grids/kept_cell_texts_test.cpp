#include "grids/kept_cell_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"

namespace tavri {
namespace {

// A note names a facility or sector by its number as every other message does, whatever
// decimals the key column shows: the sample's facility keys show as "4.00".
TEST(KeptCellTexts, ARecordIsNamedByItsKeyNotByTheKeysDecimals) {
  struct Case {
    const char* grid;
    int keyCol;
    bool numberKey;
    double key;
    const char* textKey;
    std::string named;
  };
  const std::vector<Case> cases = {
      {"spfacil1", kFacKeyCol, true, 4, "", "Facility 4"},
      {"spfacil1", kFacKeyCol, true, 12.5, "", "Facility 12.5"},
      {"spfacil1", kFacKeyCol, true, -3.05, "", "Facility -3.05"},
      {"spsector1", kSecKeyCol, true, 101, "", "Sector 101"},
      {"spsector1", kSecKeyCol, false, 0, " 7a ", "Sector 7a"},
      {"spfacil1", kFacKeyCol, false, 0, "", "Row 2"},
      {"spHistory", 1, true, 4, "", "Row 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    Sheet g;
    g.SetColCount(std::max(kFacKeyCol, kSecKeyCol) + 1);
    g.SetRowCount(3);
    g.SetFormat(Block::Cols(c.keyCol, c.keyCol), CellFormat::Number(2));
    if (c.numberKey) {
      g.SetNumber(c.keyCol, 2, c.key);
    } else if (*c.textKey) {
      g.SetText(c.keyCol, 2, c.textKey);
    }
    EXPECT_EQ(CellRecordName(g, c.grid, 2), c.named);
  }
}

}  // namespace
}  // namespace tavri
