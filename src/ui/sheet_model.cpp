/*
 * Answers Qt's questions about a sheet's cells and headings by reading the sheet at the moment of
 * asking, so no cell content is kept here. What is kept is the row and column counts, taken at
 * construction and renewed in SyncCounts; a sheet that changes size looks the same to Qt until
 * that call. Most cell roles go through Look, the edit text through EditText. Detach cuts the
 * model off by setting both counts to zero.
 */
#include "ui/sheet_model.h"

#include <QBrush>
#include <QColor>
#include <charconv>

#include "ui/qt_text_measure.h"

namespace tavri {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

Qt::Alignment ToQtAlign(HAlign h, VAlign v, bool number) {
  Qt::Alignment a;
  switch (h) {
    // General depends on the value, not on the cell's kind: numbers go right, texts and empty
    // cells left.
    case HAlign::General: a = number ? Qt::AlignRight : Qt::AlignLeft; break;
    case HAlign::Left: a = Qt::AlignLeft; break;
    case HAlign::Center: a = Qt::AlignHCenter; break;
    case HAlign::Right: a = Qt::AlignRight; break;
  }
  switch (v) {
    case VAlign::Center: a |= Qt::AlignVCenter; break;
    case VAlign::Top: a |= Qt::AlignTop; break;
    case VAlign::Bottom: a |= Qt::AlignBottom; break;
  }
  return a;
}

}  // namespace

SheetModel::SheetModel(Sheet& sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(sheet), rows_(sheet.RowCount()), cols_(sheet.ColCount()) {}

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

CellLook SheetModel::Look(int c, int r) const {
  // Counted here, once per call, however many of the sheet's methods the look takes.
  ++cellReads_;
  CellLook look;
  const CellValue v = sheet_.Value(c, r);
  look.type = v.type;
  look.number = v.number;
  look.text = sheet_.DisplayText(c, r);
  look.style = sheet_.Style(c, r);
  return look;
}

std::string SheetModel::EditText(int c, int r) const {
  const CellValue v = sheet_.Value(c, r);
  if (v.type == ValueType::Text) return std::string(v.text);
  if (v.type != ValueType::Number) return {};
  // The shortest fixed-point text that reads back as the same double.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v.number, std::chars_format::fixed);
  // The buffer holds any finite double: the largest has 309 digits, and 5e-324 takes 326
  // characters. The display text is the fallback should the conversion fail.
  if (res.ec != std::errc()) return sheet_.DisplayText(c, r);
  return std::string(buf, res.ptr);
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int c = SheetCol(index);
  const int r = SheetRow(index);
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(Look(c, r).text);
    // EditText does not count its own read, so the count is raised here.
    case Qt::EditRole: ++cellReads_; return QString::fromStdString(EditText(c, r));
    case Qt::FontRole: return ToQFont(Look(c, r).style.font);
    case Qt::BackgroundRole: return QBrush(ToQColor(Look(c, r).style.backColor));
    case Qt::ForegroundRole: return QBrush(ToQColor(Look(c, r).style.foreColor));
    case Qt::TextAlignmentRole: {
      const CellLook look = Look(c, r);
      return static_cast<int>(ToQtAlign(look.style.hAlign, look.style.vAlign, look.type == ValueType::Number));
    }
    case Qt::CheckStateRole: {
      const CellLook look = Look(c, r);
      // An invalid QVariant tells Qt that the cell has no check box; an Unchecked would give it
      // one.
      if (look.style.format.kind != CellKind::CheckBox) return {};
      return look.type == ValueType::Number && look.number != 0 ? Qt::Checked : Qt::Unchecked;
    }
    default: return {};
  }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Headings lie in the sheet's row 0 and column 0: horizontal section 2 reads (3, 0), vertical
  // section 2 reads (0, 3).
  const int c = orientation == Qt::Horizontal ? section + 1 : 0;
  const int r = orientation == Qt::Horizontal ? 0 : section + 1;
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(sheet_.DisplayText(c, r));
    case Qt::FontRole: return ToQFont(sheet_.Style(c, r).font);
    case Qt::TextAlignmentRole: return static_cast<int>(Qt::AlignCenter);
    default: return {};
  }
}

QModelIndex SheetModel::IndexOf(int c, int r) const {
  // Heading cells and positions beyond the cached counts give an invalid index.
  if (c < 1 || r < 1 || c > cols_ || r > rows_) return {};
  return index(r - 1, c - 1);
}

bool SheetModel::SyncCounts() {
  if (detached_) return false;
  if (rows_ == sheet_.RowCount() && cols_ == sheet_.ColCount()) return false;
  // Both counts change between begin and end, so that views drop their old indexes and never see
  // one new count with one old.
  beginResetModel();
  rows_ = sheet_.RowCount();
  cols_ = sheet_.ColCount();
  endResetModel();
  return true;
}

void SheetModel::Detach() {
  beginResetModel();
  // From here SyncCounts returns before it touches the sheet, so the zero counts stay.
  detached_ = true;
  rows_ = cols_ = 0;
  endResetModel();
}

}  // namespace tavri
