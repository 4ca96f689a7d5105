// SheetDelegate: paints a Sheet's cells (colours, fonts, borders, grid lines, overflowing texts,
// check boxes, the active cell) and makes the editor each kind of cell takes.
#pragma once

#include <QStyledItemDelegate>
#include <string>

namespace tavri {

class SheetView;

// Pixels between a cell's edge and its one-line text, on each side; the cell's right edge also
// carries its grid line.
inline constexpr int kCellTextPad = 2;
// What a cell shows beside its text, both sides and the grid line together, with a pixel for
// the rounding of a column's width to whole pixels: a column this much wider than its text
// shows the text whole.
inline constexpr int kCellTextMargin = 2 * kCellTextPad + 1 + 2;

class SheetDelegate : public QStyledItemDelegate {
 public:
  explicit SheetDelegate(SheetView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  // Edits reach the sheet through its own calls (Sheet::CommitEdit and the ends of an edit it
  // runs itself), never through Qt's commit, which would bypass the cell's bounds.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  SheetView* view_;
};

// The text an editor holds; line breaks as "\n".
std::string EditorTextOf(const QWidget* editor);

}  // namespace tavri
