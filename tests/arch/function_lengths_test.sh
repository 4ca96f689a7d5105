#!/usr/bin/env bash
# Runs the function-length scan on a small tree of cases: each file holds one construct of
# known length, and the scan must report exactly the functions over the limit, by name, first line
# and length.
set -u
scan="$(dirname "$0")/function_lengths.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# body N: N lines of statements.
body() { for ((i = 0; i < $1; ++i)); do echo "  x += $i;"; done; }

# A function of 151 lines (signature, 149 statements, closing brace) and one of exactly 150.
{ echo "int Long(int x) {"; body 149; echo "}"; } >"$tree/long.cpp"
{ echo "int JustFits(int x) {"; body 148; echo "}"; } >"$tree/fits.cpp"
# Tables and list initialisers at namespace level are no functions, however long.
{ echo "constexpr int kTable[] = {"; for ((i = 0; i < 200; ++i)); do echo "  $i,"; done; echo "};"; } >"$tree/table.cpp"
{ echo "constexpr auto kMenu = std::to_array<Entry>({"; for ((i = 0; i < 200; ++i)); do echo "  {\"a\", $i},"; done
  echo "});"; } >"$tree/menu.cpp"
# A member function defined in its class, under a template and a namespace.
{ echo "namespace a { template <class T>"; echo "class Box : public Base {"; echo " public:"
  echo "  int Member(int x) const {"; body 158; echo "  }"; echo "};"; echo "}  // namespace a"; } >"$tree/member.h"
# A constructor whose member initialisers use braces; the scan counts from its first line.
{ echo "// a comment {"; echo "Widget::Widget(int a)"; echo "    : a_{a}, b_(a), c_{std::max(a, 1)} {"; body 157
  echo "}"; } >"$tree/ctor.cpp"
# Braces in strings, characters, comments and preprocessor lines do not count.
{ echo "#define OPEN {"; echo "std::string Quoted() {"; echo "  auto s = \"{{{\"; char c = '{'; // {"
  echo "  /* { */ auto r = R\"x(}})x\";"; body 50; echo "  return s;"; echo "}"; echo "int After(int x) {"; body 150; echo "}"
} >"$tree/quoted.cpp"
# A lambda at namespace level is a function too; one inside a function belongs to it.
{ echo "const auto kLambda = [](int x) {"; body 155; echo "  return x;"; echo "};"; } >"$tree/lambda.cpp"
{ echo "void Outer() {"; echo "  auto f = [](int x) {"; body 80; echo "  };"; body 80; echo "}"; } >"$tree/outer.cpp"
# A function with a trailing return type and noexcept.
{ echo "auto Trailing() noexcept -> int {"; body 151; echo "}"; } >"$tree/trailing.cpp"

expected="$tree/ctor.cpp:2: Widget::Widget 160
$tree/lambda.cpp:1: kLambda 158
$tree/long.cpp:1: Long 151
$tree/member.h:4: Member 160
$tree/outer.cpp:1: Outer 164
$tree/quoted.cpp:57: After 152
$tree/trailing.cpp:1: Trailing 153"

actual=$(bash "$scan" "$tree")
if [ "$actual" != "$expected" ]; then
  echo "expected:"
  echo "$expected"
  echo "got:"
  echo "$actual"
  exit 1
fi
# The limit is a parameter: at 160 lines only the functions longer than that remain.
actual=$(bash "$scan" -n 160 "$tree")
if [ "$actual" != "$tree/outer.cpp:1: Outer 164" ]; then
  echo "with -n 160, got:"
  echo "$actual"
  exit 1
fi
echo "function lengths reported as expected"
