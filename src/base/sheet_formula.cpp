/*
 * Turns the text of a cell formula into a flat list of nodes and computes a number from them.
 * Formula::Parse limits the length and hands the text to Parser, which appends operands before the
 * operator that uses them and links them by index. Evaluate then walks down from the root node,
 * getting cell values through the caller's CellReader. Failure travels upward in both halves: as
 * index -1 while parsing, as an empty optional while computing.
 */
#include "base/sheet_formula.h"

#include <cmath>

#include "base/numeric_text.h"
#include "base/sheet_types.h"

namespace tavri {

// Recursive descent over the grammar
//   compare  := additive [("=" | "<>" | "<" | "<=" | ">" | ">=") additive]
//   additive := term {("+" | "-") term}
//   term     := unary {("*" | "/") unary}
//   unary    := ("-" | "+") unary | primary
//   primary  := number | letters ("#" | digits) | "IF(" compare "," compare "," compare ")"
//               | "(" compare ")"
class Formula::Parser {
 public:
  Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

  // The root node, or -1 when the text does not parse to its end.
  int Parse() {
    const int root = Compare();
    SkipBlanks();
    // A valid root is not enough: "1 2" parses the 1 and stops before the 2, so the leftover text
    // refuses the formula.
    return root >= 0 && pos_ == text_.size() ? root : -1;
  }

 private:
  static constexpr int kMaxDepth = 200;  // deeper nesting than any real formula; keeps the stack safe

  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  static bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
  static int Upper(char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // Skips blanks even when it then returns false, which is harmless between tokens.
  bool Take(char ch) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == ch) {
      ++pos_;
      return true;
    }
    return false;
  }
  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  int Add(Node node) {
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
  }
  // Either operand at -1 makes the result -1, so an error deep in the text reaches Parse without
  // being checked at each level.
  int Binary(Op op, int a, int b) {
    if (a < 0 || b < 0) return -1;
    Node n;
    n.op = op;
    n.a = a;
    n.b = b;
    return Add(n);
  }

  // Takes at most one comparison: "1<2<3" leaves "<3" unread and fails in Parse, while "(1<2)<3"
  // is accepted.
  int Compare() {
    // Each parenthesis pair costs two levels, one here and one in Unary, so 99 nested pairs pass
    // and 100 do not. The count is not taken back on this return, as the -1 fails the whole parse
    // anyway.
    if (++depth_ > kMaxDepth) return -1;
    int left = Additive();
    const char ch = Peek();
    Op op;
    if (ch == '=') {
      op = Op::Eq;
      ++pos_;
    } else if (ch == '<' || ch == '>') {
      ++pos_;
      // Read without skipping blanks, so the two characters of an operator must touch: "< =" is
      // refused.
      const char next = pos_ < text_.size() ? text_[pos_] : '\0';
      if (ch == '<' && next == '>') {
        op = Op::Ne;
        ++pos_;
      } else if (next == '=') {
        op = ch == '<' ? Op::Le : Op::Ge;
        ++pos_;
      } else {
        op = ch == '<' ? Op::Lt : Op::Gt;
      }
    } else {
      --depth_;
      return left;
    }
    left = Binary(op, left, Additive());
    --depth_;
    return left;
  }

  // The loop groups from the left: 10-4-3 is (10-4)-3 = 3, where recursing on the right would give
  // 9.
  int Additive() {
    int left = Term();
    for (;;) {
      if (Take('+')) {
        left = Binary(Op::Add, left, Term());
      } else if (Take('-')) {
        left = Binary(Op::Sub, left, Term());
      } else {
        return left;
      }
    }
  }

  int Term() {
    int left = Unary();
    for (;;) {
      if (Take('*')) {
        left = Binary(Op::Mul, left, Unary());
      } else if (Take('/')) {
        left = Binary(Op::Div, left, Unary());
      } else {
        return left;
      }
    }
  }

  // A sign binds tighter than "*" and may follow an operator, as in "2*-3". Signs are counted in
  // depth_ because a run of them recurses here without passing through Compare. A plus adds no
  // node.
  int Unary() {
    if (++depth_ > kMaxDepth) return -1;
    int node;
    if (Take('-')) {
      const int inner = Unary();
      node = -1;
      if (inner >= 0) {
        Node n;
        n.op = Op::Negate;
        n.a = inner;
        node = Add(n);
      }
    } else if (Take('+')) {
      node = Unary();
    } else {
      node = Primary();
    }
    --depth_;
    return node;
  }

  int Primary() {
    const char ch = Peek();
    if (ch == '(') {
      ++pos_;
      const int inner = Compare();
      return inner >= 0 && Take(')') ? inner : -1;
    }
    if (IsDigit(ch) || ch == '.') return NumberLiteral();
    if (IsLetter(ch)) return Reference();
    return -1;
  }

  // Takes neither sign nor exponent: "1e3" stops after the 1 and fails on the leftover.
  int NumberLiteral() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    const std::string_view digits = text_.substr(start, pos_ - start);
    if (digits == ".") return -1;
    const std::optional<double> value = ParseNumber(digits);
    if (!value) return -1;
    Node n;
    n.value = *value;
    return Add(n);
  }

  // Column letters followed by "#" or a row number, or the IF function.
  int Reference() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsLetter(text_[pos_])) ++pos_;
    const std::string_view letters = text_.substr(start, pos_ - start);
    // "IF" is the function only before "("; otherwise the letters name a column, as in "IF5".
    if (letters.size() == 2 && Upper(letters[0]) == 'I' && Upper(letters[1]) == 'F' && Peek() == '(') {
      ++pos_;
      const int cond = Compare();
      if (cond < 0 || !Take(',')) return -1;
      const int then = Compare();
      if (then < 0 || !Take(',')) return -1;
      const int otherwise = Compare();
      if (otherwise < 0 || !Take(')')) return -1;
      Node n;
      n.op = Op::If;
      n.a = cond;
      n.b = then;
      n.c = otherwise;
      return Add(n);
    }
    // Three letters reach at most 18278 (ZZZ), so the sum below cannot overflow.
    if (letters.size() > 3) return -1;
    int col = 0;
    // Base 26 with A as 1: "AB" is 1 * 26 + 2 = 28.
    for (char ch : letters) col = col * 26 + (Upper(ch) - 'A' + 1);
    if (col > kSheetMaxCols) return -1;
    Node n;
    n.op = Op::Ref;
    n.col = col;
    // No row is stored for "#"; Eval reads row 0 as the row being computed. Written rows start at
    // 1, so the two cannot be confused.
    if (pos_ < text_.size() && text_[pos_] == '#') {
      ++pos_;
    } else {
      int row = 0;
      const size_t digitsStart = pos_;
      // Stops once the row passes kSheetMaxRows, so a long run of digits cannot keep growing the
      // int; the check below then refuses it.
      while (pos_ < text_.size() && IsDigit(text_[pos_]) && row <= kSheetMaxRows)
        row = row * 10 + (text_[pos_++] - '0');
      if (pos_ == digitsStart || row < 1 || row > kSheetMaxRows) return -1;
      n.row = row;
    }
    return Add(n);
  }

  std::string_view text_;
  std::vector<Node>& nodes_;
  size_t pos_ = 0;
  int depth_ = 0;
};

std::optional<Formula> Formula::Parse(std::string_view text) {
  // Evaluation recurses once per operator; a bound on the length bounds the stack it needs.
  constexpr size_t kMaxLength = 1024;
  // The parser's depth limit does not cover chains: "1+1+..." of 1023 characters never nests, yet
  // its 511 operators form a tree 511 levels deep for Eval.
  if (text.size() > kMaxLength) return std::nullopt;
  Formula f;
  f.text_ = std::string(text);
  Parser parser(f.text_, f.nodes_);
  f.root_ = parser.Parse();
  if (f.root_ < 0) return std::nullopt;
  return f;
}

std::optional<double> Formula::Evaluate(int row, const CellReader& cells) const {
  if (root_ < 0) return std::nullopt;
  std::optional<double> v = Eval(root_, row, cells);
  // An overflowed result counts as no value.
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<double> Formula::Eval(int index, int row, const CellReader& cells) const {
  const Node& n = nodes_[static_cast<size_t>(index)];
  switch (n.op) {
    case Op::Number: return n.value;
    case Op::Ref: return cells(n.col, n.row == 0 ? row : n.row);
    case Op::Negate: {
      const std::optional<double> a = Eval(n.a, row, cells);
      if (!a) return std::nullopt;
      return -*a;
    }
    case Op::If: {
      const std::optional<double> cond = Eval(n.a, row, cells);
      if (!cond) return std::nullopt;
      // Only the chosen branch is computed, so IF(B1=0,0,A1/B1) gives 0 when B1 is 0 instead of
      // failing on the division.
      return Eval(*cond != 0 ? n.b : n.c, row, cells);
    }
    default: break;
  }
  const std::optional<double> a = Eval(n.a, row, cells);
  if (!a) return std::nullopt;
  const std::optional<double> b = Eval(n.b, row, cells);
  if (!b) return std::nullopt;
  switch (n.op) {
    case Op::Add: return *a + *b;
    case Op::Sub: return *a - *b;
    case Op::Mul: return *a * *b;
    case Op::Div:
      // Stopped here because Evaluate checks only the final result: an infinity inside "(1/0)>5"
      // would otherwise come out as 1.
      if (*b == 0) return std::nullopt;
      return *a / *b;
    // Comparisons give 1 or 0, usable as numbers or as an IF condition. Equality is exact on
    // doubles, so 0.1+0.2=0.3 gives 0.
    case Op::Eq: return *a == *b ? 1.0 : 0.0;
    case Op::Ne: return *a != *b ? 1.0 : 0.0;
    case Op::Lt: return *a < *b ? 1.0 : 0.0;
    case Op::Le: return *a <= *b ? 1.0 : 0.0;
    case Op::Gt: return *a > *b ? 1.0 : 0.0;
    case Op::Ge: return *a >= *b ? 1.0 : 0.0;
    default: return std::nullopt;
  }
}

}  // namespace tavri
