// What a grid's view shows of a block, as the texts a person reads there.
#pragma once

#include <QModelIndex>
#include <QVariant>
#include <string>

#include "base/sheet.h"
#include "ui/sheet_model.h"
#include "ui/sheet_view.h"

namespace tavri {

// Columns c1..c2 of rows r1..r2 as the view shows them: tabs between cells, "\n" after each row.
inline std::string ShownTexts(const SheetView& view, const Block& b) {
  std::string out;
  for (int r = b.r1; r <= b.r2; ++r) {
    for (int c = b.c1; c <= b.c2; ++c) {
      if (c > b.c1) out += '\t';
      out += view.sheetModel().IndexOf(c, r).data(Qt::DisplayRole).toString().toStdString();
    }
    out += '\n';
  }
  return out;
}

}  // namespace tavri
