#!/usr/bin/env bash
# Runs the column-rule check on a small tree of cases: each line below either leaves the flags and
# bounds to the column rule (ok) or clears a flag or writes bounds of its own (fault), which the
# check must report with its file and line.
set -u
source "$(dirname "$0")/expect_reported.sh"
check="$(dirname "$0")/check_column_rule.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

cases=(
  # file                     expected  line
  "grids/a.cpp               fault     s.calc.PullCalculated = false;"
  "grids/b.cpp               fault     calc.DistancesCalculated = calc.MarketCalculated = false;"
  "maps/c.cpp                fault     s.grid.FacRowsChanged = true;"
  "imports/d.cpp             fault     g.SetFormat(Block::Cols(c, c), RequiredNumber(CellFormat::Number(2, false, 0, 10)));"
  "mainwindow/e.cpp          fault     g.SetFormat(Block::Cols(kBarKeyCol, kBarKeyCol), WholeNumberFormat(0, 10));"
  "grids/f.cpp               ok        MarkColumnChanged(s, RecordGrid::Sector, c);"
  "grids/g.cpp               ok        s.calc.PullCalculated = true;"
  "grids/h.cpp               ok        // s.calc.PullCalculated = false;"
  "grids/i.cpp               ok        g.SetFormat(Block::Cols(c, c), *ColumnCellFormat(s, grid, c));"
  "grids/column_rules.cpp    ok        if (ch.pull) calc.PullCalculated = false;"
  "calc/j.cpp                ok        s.calc.MarketCalculated = false;"
  "grids/renumber.cpp        ok        s.grid.FacRowsChanged = true;"
)

expected=$(write_cases "$tree" "${cases[@]}")$'\n'
# A file allowed its clears for edits that are no column's reports one more.
printf '// case\ns.grid.SecRowsChanged = true;\ns.calc.PullCalculated = false;\n' >"$tree/src/grids/renumber.cpp"
expected+="src/grids/renumber.cpp:2"$'\n'"src/grids/renumber.cpp:3"$'\n'

expect_reported "$check" "$tree" "$expected"
