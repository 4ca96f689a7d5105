#!/usr/bin/env bash
# Runs the grid-column check on a small tree of cases: each line below either names its columns
# (ok) or numbers one (fault), which the check must report with its file and line.
set -u
source "$(dirname "$0")/expect_reported.sh"
check="$(dirname "$0")/check_grid_columns.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

cases=(
  # file               expected  line
  "grids/a.cpp         fault     g.SetText(2, r, name);"
  "grids/b.cpp         ok        g.SetText(kFacNameCol, r, name);"
  "grids/c.cpp         fault     rec.Curve = Float(g, 13, r);"
  "grids/d.cpp         ok        rec.Curve = Float(g, kFacCurveCol, r);"
  "grids/e.cpp         fault     if (c == 15 || c == kFacPctFacVolCol) return;"
  "grids/f.cpp         fault     g.SetBackColor(Block::Cols(49, 49), kGrey);"
  "grids/g.cpp         fault     for (int c = 8; c <= 31; ++c) g.SetText(c, row, \"0\");"
  "grids/h.cpp         fault     for (int c = kFacSizeCol; c <= 31; ++c) Clear(c);"
  "grids/i.cpp         ok        for (int c = 1; c <= g.ColCount(); ++c) g.FitColWidth(c);"
  "grids/j.cpp         ok        g.SetText(0, r, label);"
  "grids/k.cpp         ok        // Column 12 shows the IPA: g.SetText(12, r, ipa);"
  "grids/l.cpp         ok        ui.MsgBox(\"column 3, row 4\");"
  "grids/m.cpp         ok        g.SetText(kSecKeyCol, 1, key);"
  "grids/n_columns.h   ok        {13, \"curve\", F::Number(2, false, 1, 99.99)},"
  "imports/a.cpp       fault     num(17, d.WhitePct / 10.0);"
  "imports/b.cpp       ok        const std::string part = t.substr(4, 2);"
  "imports/c.cpp       fault     db.spModel.ClearCell(2, old);"
)

expected=$(write_cases "$tree" "${cases[@]}")$'\n'

expect_reported "$check" "$tree" "$expected"
