#!/usr/bin/env bash
# Runs the column-rule check on a small tree of cases: each line below either leaves the flags and
# bounds to the column rule (ok) or clears a flag, writes bounds of its own or writes a grid column's
# record field outside the writer (fault), which the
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
  "calc/j.cpp                fault     s.calc.MarketCalculated = false;"
  "calc/k.cpp                fault     s.calc = CalcState{};"
  "reports/l.cpp             fault     ClearCalculated(s.calc);"
  "model/m.cpp               fault     calc.CurPopCalculated = false;"
  "maps/n.cpp                fault     const CellFormat f = CellFormat::Number(0, false, 1, kMaxWeight);"
  "calc/o.cpp                fault     const CellFormat f = ColumnFormat::Whole(0, 10).Cell();"
  "grids/p.cpp               fault     const CellFormat f = RequiredNumber(CellFormat::Currency(2, Sep(x, y), 0, 9));"
  "reports/q.cpp             ok        const CellFormat f = CellFormat::Number(2, true, 0, 1e9);"
  "grids/r.cpp               ok        const CellFormat f = CellFormat::Number(2);"
  "grids/s.cpp               ok        void ClearCalculated(CalcState& c) {"
  "grids/renumber.cpp        ok        s.grid.FacRowsChanged = true;"
  "maps/t.cpp                fault     s.model.Facilities[f].DrawPct = 50;"
  "calc/u.cpp                fault     SectorRec& r = s.model.Sectors[k]; r.Radius += 1;"
  "imports/v.cpp             fault     auto& demo = m.SectorDemos[j]; demo.MedianIncome = -3;"
  "reports/w.cpp             ok        FacilityRec scratch = m.Facilities[1]; scratch.Curve = 2;"
  "grids/x.cpp               ok        if (m.Facilities[f].Curve == 2) return;"
  "model/model_file.cpp      ok        m.Sectors[k].Pce = in.Real();"
  "grids/field_edit.cpp      ok        m.Facilities[e.index].Curve = 3;"
  "imports/y.cpp             fault     g_.SetNumber(col, row, *e.number);"
  "imports/z.cpp             fault     c.grids.spsector1.SetText(kSecTractCol, r, std::string(\"1\"));"
  "imports/a2.cpp            fault     sheet.ClearCell(kFacDrawCol, r);"
  "imports/b2.cpp            ok        db.spModel.SetText(kPairRowCol, m, std::to_string(f));"
  "imports/c2.cpp            ok        rec.SetText(j, r, table.Value(r, j));"
  "imports/d2.cpp            ok        ApplyRowsAddedEdit(s, grid, g_, added, edits);"
  "grids/e2.cpp              ok        g.SetNumber(kFacKeyCol, r, 1);"
  "calc/y.cpp                fault     m.SisterPairs[k].Strength1 = 50;"
  "grids/z.cpp               fault     s.model.Barriers[b].CrossX[2] = 0;"
  "maps/aa.cpp               fault     OverrideRec& o = m.RadiusOverrides[i]; o.Value = 333.75f;"
  "imports/ab.cpp            fault     SurveyRow& row = m.Surveys[1].Rows[r]; row.Customers = -5;"
  "imports/ac.cpp            fault     m.Surveys[1].Rows[r].Customers = 250000;"
  "calc/ad.cpp               fault     m.SisterPairs[k] = SisterPair{100, 1, 2, 50, 50};"
  "calc/ae.cpp               ok        BarrierRec& bar = m.SisterBarriers[i]; bar.X1 = 3;"
  "calc/af.cpp               ok        SisterPair copy = m.SisterPairs[1]; copy.Strength1 = 50;"
  "grids/ag.cpp              ok        if (m.CurveOverrides[i].Value == 0) return;"
  "grids/grid_stores.cpp     ok        s.model.Barriers[i] = ReadBarrierRow(grid, r);"
  "grids/ah.cpp              fault     CellFormat f = *ColumnCellFormat(s, grid, c); f.max = 300;"
  "maps/ai.cpp               fault     const CellFormat f{.kind = CellKind::Number, .min = 1, .max = 300};"
  "grids/aj.cpp              ok        EntryRule r{.kind = EntryKind::Number, .min = 1, .max = 300};"
  "reports/ak.cpp            ok        CellFormat f = CellFormat::Number(2); f.max = 1e9;"
  "maps/al.cpp               fault     for (auto& f : s.model.Facilities) f.Curve = 2;"
  "calc/am.cpp               fault     for (auto& bar : m.Barriers) bar.X1 = 0;"
  "reports/an.cpp            ok        for (auto f : m.Facilities) f.Curve = 2;"
  "mainwindow/ao_import.cpp  fault     c.grids.spsector1.SetNumber(kSecPceCol, r, 0);"
  "mainwindow/forms/ap_imports.cpp ok  grid.SetText(kFacNameCol, r, name);"
)

expected=$(write_cases "$tree" "${cases[@]}")$'\n'
# The fields a write is looked for in come from the column tables of the tree.
root="$(dirname "$0")/../../src"
cp "$root/grids/fac_columns.h" "$root/grids/sec_columns.h" "$root/grids/main_grids.h" "$tree/src/grids/"
# A file allowed its clears for edits that are no column's reports one more.
printf '// case\ns.grid.SecRowsChanged = true;\ns.calc.PullCalculated = false;\n' >"$tree/src/grids/renumber.cpp"
expected+="src/grids/renumber.cpp:2"$'\n'"src/grids/renumber.cpp:3"$'\n'

expect_reported "$check" "$tree" "$expected"

# The program's own tree passes, and each bypass put into a copy of it is reported where it stands.
copy=$(mktemp -d)
trap 'rm -rf "$tree" "$copy"' EXIT
cp -r "$root" "$copy/src"
if ! bash "$check" "$copy/src" >/dev/null; then
  echo "the program's own tree fails the check"
  exit 1
fi
bypasses=(
  "grids/group_arithmetic.cpp|s.calc = CalcState{};"
  "calc/sector_radius.cpp|ClearCalculated(s.calc);"
  "imports/survey_import.cpp|s.calc.PullCalculated = s.calc.MarketCalculated = false;"
  "maps/path_window.cpp|const CellFormat bounds = CellFormat::Number(2, false, 0, 99.99);"
  "maps/group_parameters.cpp|void Bypass(Model& m) { m.Facilities[1].Curve = 5; }"
  "calc/sector_radius.cpp|void Bypass(Session& s) { SectorRec& r = s.model.Sectors[1]; r.Radius = 333.75f; }"
  "calc/sister_pairs.cpp|void Bypass(Model& m) { m.SisterPairs[1].Strength1 = 50; }"
  "imports/survey_import.cpp|void Bypass(Model& m) { SurveyRec& rec = m.Surveys[1]; rec.Rows[1].Customers = -5; }"
  "maps/path_facsec_edit.cpp|void Bypass(Model& m) { auto& bar = m.Barriers[1]; bar.CrossCount = 0; }"
  "grids/group_arithmetic.cpp|void Bypass(CellFormat& f) { f.min = 0.5; }"
  "imports/survey_import.cpp|void Bypass(Model& m) { m.Sectors[2].BasePop -= 1; }"
  "imports/dbf_import.cpp|void Bypass(Sheet& g_, int col) { g_.SetNumber(col, 1, 0); }"
  "imports/maplink_import.cpp|void Bypass(MainGrids& grids) { grids.spfacil1.SetText(kFacDrawCol, 1, \"0\"); }"
  "mainwindow/project_import.cpp|void Bypass(Model& m) { m.Facilities[1].DrawPct = 500; }"
  "imports/maplink_import.cpp|void Bypass(Model& m) { SectorDemo& d = m.SectorDemos[1]; d.CensusPop = 1; }"
  "maps/path_facsec_edit.cpp|void Bypass(Model& m) { for (auto& f : m.Facilities) f.DrawPct = 5; }"
  "mainwindow/project_import.cpp|void Bypass(MainGrids& grids) { grids.spfacil1.SetText(kFacDrawCol, 1, \"0\"); }"
)
# Each file is judged on its own (its allowances and the column tables the check reads), so a bypass
# is checked in a tree of its file and those tables alone: the whole tree, read once above, stays
# as it was, and a pass over every file for each would cost minutes.
tables=(grids/fac_columns.h grids/sec_columns.h grids/main_grids.h)
for b in "${bypasses[@]}"; do
  file=${b%%|*}
  one="$copy/one"
  rm -rf "$one"
  for t in "${tables[@]}" "$file"; do
    mkdir -p "$(dirname "$one/src/$t")"
    cp "$copy/src/$t" "$one/src/$t"
  done
  printf '%s\n' "${b#*|}" >>"$one/src/$file"
  if out=$(bash "$check" "$one/src"); then
    echo "not reported: ${b#*|} in $file"
    exit 1
  fi
  if ! grep -q "src/$file:" <<<"$out"; then
    echo "reported elsewhere than $file:"
    echo "$out"
    exit 1
  fi
done
echo "every bypass in a copy of the program's tree reported"
