// Stable sorting of a Sheet's rows on one or two keys.
#include <algorithm>
#include <numeric>

#include "base/sheet_data.h"

namespace tavri {

using sheet_detail::ReadNumberText;

namespace {

// How a cell sorts: numbers before texts before empty cells.
struct SortValue {
  enum Class : uint8_t { Number, Text, Empty };
  Class cls = Empty;
  double number = 0;
  std::string_view text;
};

unsigned char LowerAscii(unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch + 32) : ch; }

// Ignoring ASCII case first; texts that differ only in case then go bytewise.
int CompareTexts(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = LowerAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = LowerAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int raw = a.compare(b);
  return raw < 0 ? -1 : raw > 0 ? 1 : 0;
}

// Empty cells go last whichever the direction; the rest follow it.
int Compare(const SortValue& a, const SortValue& b, bool ascending) {
  if (a.cls == SortValue::Empty || b.cls == SortValue::Empty) {
    return (a.cls == SortValue::Empty ? 1 : 0) - (b.cls == SortValue::Empty ? 1 : 0);
  }
  int order;
  if (a.cls != b.cls) {
    order = a.cls < b.cls ? -1 : 1;
  } else if (a.cls == SortValue::Number) {
    order = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  } else {
    order = CompareTexts(a.text, b.text);
  }
  return ascending ? order : -order;
}

}  // namespace

void Sheet::SortRows(int r1, int r2, SortKey key1, std::optional<SortKey> key2) {
  d_->AbandonRewrite();
  d_->Materialize();
  if (r1 > r2) std::swap(r1, r2);
  r1 = std::max(r1, 1);
  r2 = std::min(r2, d_->rows);
  if (r2 <= r1 || key1.col < 1 || key1.col > d_->cols) return;
  if (key2 && (key2->col < 1 || key2->col > d_->cols)) key2.reset();
  EndEdit(EditEnd::Code);

  const size_t n = static_cast<size_t>(r2 - r1 + 1);
  auto keysOf = [&](int col) {
    std::vector<SortValue> keys(n);
    for (size_t i = 0; i < n; ++i) {
      const int r = r1 + static_cast<int>(i);
      const CellValue v = d_->ValueAt(col, r, 0);
      SortValue& k = keys[i];
      if (v.type == ValueType::Number) {
        k.cls = SortValue::Number;
        k.number = v.number;
      } else if (v.type == ValueType::Text) {
        std::optional<double> number;
        if (d_->FormatAt(col, r).IsNumeric()) number = ReadNumberText(v.text);
        if (number) {
          k.cls = SortValue::Number;
          k.number = *number;
        } else {
          k.cls = SortValue::Text;
          k.text = v.text;
        }
      }
    }
    return keys;
  };
  const std::vector<SortValue> first = keysOf(key1.col);
  const std::vector<SortValue> second = key2 ? keysOf(key2->col) : std::vector<SortValue>{};

  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
    const int byFirst = Compare(first[i], first[j], key1.ascending);
    if (byFirst != 0) return byFirst < 0;
    return key2 && Compare(second[i], second[j], key2->ascending) < 0;
  });

  // Rows travel whole: the cells of every data column with their own styles, and each row's
  // style, lock, height and hidden flag. Row headings and page breaks belong to the positions.
  const size_t top = static_cast<size_t>(r1);
  const size_t end = static_cast<size_t>(r2) + 1;
  auto permute = [&](auto& items) {
    using Item = typename std::remove_reference_t<decltype(items)>::value_type;
    if (items.size() <= top) return;
    if (items.size() < end) items.resize(end);
    std::vector<Item> moved(items.begin() + static_cast<std::ptrdiff_t>(top),
                            items.begin() + static_cast<std::ptrdiff_t>(end));
    for (size_t i = 0; i < n; ++i) items[top + i] = moved[order[i]];
  };
  for (int c = 1; c <= d_->cols; ++c) permute(d_->cells[static_cast<size_t>(c)]);
  if (d_->rowInfo.size() > top) {
    std::vector<bool> breaks;
    for (size_t r = top; r < std::min(end, d_->rowInfo.size()); ++r) breaks.push_back(d_->rowInfo[r].pageBreak);
    permute(d_->rowInfo);
    for (size_t r = top; r < end; ++r) d_->rowInfo[r].pageBreak = r - top < breaks.size() && breaks[r - top];
  }
  NotifyCells(Block::Rows(r1, r2));
  NotifyLayout();
}

}  // namespace tavri
