/*
 * Checks refused pastes against a snapshot taken once before the first. The cells and the texts
 * the view displays are compared separately, so a change in either alone is caught, and each paste
 * starts from the state the earlier ones must have left intact.
 */
#include "support/paste_cases.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QModelIndex>
#include <QVariant>
#include <utility>

#include "ui/sheet_model.h"
#include "ui/sheet_view.h"

namespace tavri {

std::string ShownTexts(const SheetView& view, const Block& b) {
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

void ExpectPastesRefused(ScriptedUi& ui, Sheet& g, const SheetView& view, const Block& shown,
                         const std::vector<RefusedPaste>& pastes) {
  ui.AnswerAllWith(Answer::OK);
  const std::string cells = g.CopyText(Block::All());
  const std::string before = ShownTexts(view, shown);
  for (const RefusedPaste& p : pastes) {
    SCOPED_TRACE(p.message);
    // A cell that cannot be made active ends the whole table, since the paste would land
    // elsewhere.
    ASSERT_TRUE(g.SetActiveCell(p.col, p.row));
    QGuiApplication::clipboard()->setText(QString::fromStdString(p.text));
    p.paste();
    // Comparing whole lists fails on a missing message as well as on a second one.
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{p.message});
    EXPECT_EQ(g.CopyText(Block::All()), cells);
    EXPECT_EQ(ShownTexts(view, shown), before);
    EXPECT_EQ(std::pair(g.ActiveCol(), g.ActiveRow()), std::pair(p.col, p.row));
  }
}

}  // namespace tavri
