// Formulas of computed sheet columns, such as "IF(H#,C#/H#,0)": column letters with "#" for the
// formula's own row (or a row number), numbers, + - * /, comparisons, parentheses and IF.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

class Formula {
 public:
  // The number in a referenced cell: 0 for an empty cell, nothing for a text that is no number.
  using CellReader = std::function<std::optional<double>(int col, int row)>;

  // Nothing when the text is not a formula of this form.
  static std::optional<Formula> Parse(std::string_view text);

  // The value in row `row`; nothing when a referenced cell holds no number, a divisor is zero or
  // the result is not finite.
  std::optional<double> Evaluate(int row, const CellReader& cells) const;

  const std::string& text() const { return text_; }

 private:
  enum class Op : unsigned char { Number, Ref, Negate, Add, Sub, Mul, Div, If, Eq, Ne, Lt, Le, Gt, Ge };
  struct Node {
    Op op = Op::Number;
    double value = 0;
    int col = 0;
    int row = 0;  // 0: the formula's own row
    int a = -1;
    int b = -1;
    int c = -1;
  };
  class Parser;

  std::optional<double> Eval(int node, int row, const CellReader& cells) const;

  std::string text_;
  std::vector<Node> nodes_;
  int root_ = -1;
};

}  // namespace tavri
