#!/usr/bin/env bash
# Runs the include-layer check on a small tree of cases: each include below either keeps to the
# layers (ok) or must be reported with its file and line (fault).
set -u
source "$(dirname "$0")/expect_reported.sh"
check="$(dirname "$0")/check_include_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

cases=(
  # file                          include                       expected
  "model/a.cpp                    base/ui.h                      ok"
  "model/b.cpp                    session/session.h              ok"
  "model/c.cpp                    calc/market_calc.h             fault"
  "calc/a.cpp                     grids/main_grids.h             fault"
  "calc/b.cpp                     calc/calc_state.h              ok"
  "calc/c.cpp                     local.h                        ok"
  "grids/a.cpp                    mainwindow/header_fields.h     fault"
  "reports/a.cpp                  grids/main_grids.h             ok"
  "maps/a.cpp                     reports/report_sheet.h         ok"
  "maps/b.cpp                     writer/report_writer.h         fault"
  "session/a.h                    calc/calc_state.h              ok"
  "session/b.h                    calc/market_calc.h             fault"
  "base/a.h                       session/session.h              fault"
  "grids/forms/a.cpp              grids/sort.h                   ok"
  "grids/forms/b.cpp              ui/sheet_view.h                ok"
  "grids/forms/c.cpp              reports/report_tab.h           fault"
  "grids/d.cpp                    grids/forms/frm_sort.h         fault"
  "grids/e.cpp                    ui/sheet_view.h                fault"
  "mainwindow/forms/a.cpp         reports/forms/frm_chn.h        ok"
  "ui/a.cpp                       grids/main_grids.h             fault"
  "app/main.cpp                   mainwindow/forms/form1.h       ok"
  "nowhere/a.cpp                  base/ui.h                      fault"
)

expected=""
for c in "${cases[@]}"; do
  read -r file include want <<<"$c"
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '// case\n#include "%s"\n' "$include" >"$tree/src/$file"
  [[ "$want" == fault ]] && expected+="src/$file:2"$'\n'
done

expect_reported "$check" "$tree" "$expected"
