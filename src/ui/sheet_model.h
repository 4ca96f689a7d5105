// SheetModel: a Sheet seen as a Qt table model. Qt row i and column j are the sheet's row i + 1
// and column j + 1; the heading row and column are the header data.
#pragma once

#include <QAbstractTableModel>
#include <QModelIndex>
#include <string>

#include "base/sheet.h"

namespace tavri {

// What painting one cell needs, read from the sheet in one go.
struct CellLook {
  std::string text;  // the display text
  CellStyle style;
  ValueType type = ValueType::Empty;
  double number = 0;

  bool Empty() const { return type == ValueType::Empty && text.empty(); }
};

class SheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SheetModel(Sheet& sheet, QObject* parent = nullptr);

  Sheet& sheet() const { return sheet_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The same for every cell, so that painting never asks the sheet; whether a cell may really be
  // edited is the sheet's answer when an edit starts.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  CellLook Look(int c, int r) const;
  // The text an editor opens with: a number at full precision, so that opening and closing an
  // editor never rounds the stored value.
  std::string EditText(int c, int r) const;

  QModelIndex IndexOf(int c, int r) const;
  static int SheetCol(const QModelIndex& index) { return index.column() + 1; }
  static int SheetRow(const QModelIndex& index) { return index.row() + 1; }

  // Cells (not headings) read from the sheet since the count was last reset.
  long long CellReads() const { return cellReads_; }
  void ResetCellReads() { cellReads_ = 0; }

  // Brings the counts Qt knows in line with the sheet; a reset when they differ.
  bool SyncCounts();
  // The sheet is going: from here on the model is empty and never reads it.
  void Detach();

 private:
  Sheet& sheet_;
  bool detached_ = false;
  int rows_ = 0;
  int cols_ = 0;
  mutable long long cellReads_ = 0;
};

}  // namespace tavri
