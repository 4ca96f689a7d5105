#!/usr/bin/env bash
# Fails when code clears a staleness flag, or writes a number format with bounds of its own,
# outside the column rule (grids/column_rules.cpp): a column edit clears what depends on it through
# ApplyColumnEdit / ColumnWritten / RecordFieldChanged, and a grid takes its formats from
# ColumnCellFormat / WriteColumnFormats, its bounds from the fields' facts (model/field_facts.h).
# A flag is cleared in any form: set false (alone or in a chain), the calculation state replaced
# whole (`calc = CalcState{}`), or a helper that clears them called (`MarkDistancesStale(...)`); every
# folder of src/ is read, the calculation included. A format has bounds of its own where a
# CellFormat / ColumnFormat Number, Currency, Dollars or Whole is built with its bounds, or
# WholeNumberFormat is called, in the folders that take entries (grids, imports, mainwindow, maps,
# calc); the reports' sheets show numbers and take none.
# The commands that are no column edit (a row added or deleted, a store of a whole grid, a file
# opened, a map object moved, a setting changed, a calculation that invalidates what it replaces)
# keep their clears; each such file is listed below with how many it has, so that a clear added to
# it is reported as well as one in any other file.
# Usage: check_column_rule.sh <src folder>
set -u
src=${1:?usage: check_column_rule.sh <src folder>}
declare -A allowed=(
  [calc/basis_of_sales.cpp]=3      # the calculations: each invalidates what it replaces
  [calc/calc_state.h]=5
  [calc/curve_calibration.cpp]=2
  [calc/distance_matrix.cpp]=2
  [calc/float_calibration.cpp]=8
  [calc/float_release.cpp]=2
  [calc/image_calibration.cpp]=3
  [calc/market_calc.cpp]=6
  [calc/open_close.cpp]=2
  [calc/pce.cpp]=3
  [calc/population.cpp]=2
  [calc/prepare_display.cpp]=1
  [calc/sector_radius.cpp]=2       # a radius for every designated sector
  [calc/sister_pairs.cpp]=3        # pairs created or suspended: the bars move
  [model/legacy_model_file.cpp]=1  # a model read
  [model/model_file.cpp]=3
  [model/repair_header.cpp]=1
  [sample/sample_market.cpp]=4     # the sample built and balanced
  [writer/tactics/tactics_run.cpp]=3
  [grids/add_grid_rows.cpp]=7     # rows added: the keys and the matrices change
  [grids/close_open_ident.cpp]=4  # a facility's records copied to another
  [grids/grid_cells.cpp]=1        # the row readers' renumbering
  [grids/grid_stores.cpp]=3       # the small grids' stores write their records whole
  [grids/renumber.cpp]=1          # keys renumbered
  [grids/row_commands.cpp]=7      # rows inserted, deleted and sorted
  [imports/dbf_import.cpp]=6      # a table read and added whole
  [imports/maplink_import.cpp]=2  # a file taken in place of the model's records
  [mainwindow/capacity_fields.cpp]=2
  [mainwindow/header_fields.cpp]=13  # the Header Info settings
  [mainwindow/model_mode.cpp]=1
  [mainwindow/new_model.cpp]=2
  [mainwindow/project_import.cpp]=1
  [mainwindow/startup.cpp]=3
  [maps/path_barrier_edit.cpp]=9  # barriers drawn and moved on the map
  [maps/path_facsec_edit.cpp]=5   # facilities and sectors moved, added, deleted on the map
  [maps/path_renumber.cpp]=2
  [graphs/dirt_value.cpp]=4
  [reports/lifestyle/lifestyle_editor.cpp]=2
  [reports/multiloc/multi_location.cpp]=2
  [reports/prepare_report.cpp]=1
  [reports/sector/district_stores.cpp]=1
  [reports/whatif/basis_of_sales_report.cpp]=2
)
# Files that build the formats the column rule names: the tables' own formats and the coordinates.
declare -A formats=(
  [grids/grid_columns.h]=2   # a column table's format as a cell format
  [grids/input_grids.cpp]=3  # the coordinate formats at the decimals in force
  [grids/fac_columns.h]=4    # the results' formats: a column over a field takes the field's bounds
  [grids/sec_columns.h]=1
)
status=0
for f in $(find "$src" -name '*.cpp' -o -name '*.h' | sort); do
  rel=${f#"$src"/}
  case "$rel" in
    grids/column_rules.cpp | base/* | ui/* | app/*) continue ;;
  esac
  clears=$(perl -ne '
    next if m{^\s*//};
    s{//.*$}{};
    s{"(?:[^"\\]|\\.)*"}{""}g;
    my $bad = 0;
    $bad = 1 if /\b(?:Distances|Pull|Market|CurPop)Calculated\s*=\s*(?:[\w.]+\s*=\s*)*false\b/;
    $bad = 1 if /\b(?:Fac|Sec)RowsChanged\s*=\s*true\b/;
    $bad = 1 if /\bcalc\s*=\s*(?:CalcState\s*)?[{(]\s*[})]/;
    $bad = 1 if /\b(?:ClearCalculated|MarkDistancesStale)\s*\(/ && !/^\s*(?:void|inline|static)\b/;
    print "$ARGV:$.: $_" if $bad;
    close ARGV if eof;
  ' "$f")
  n=0
  [ -n "$clears" ] && n=$(grep -c . <<<"$clears")
  limit=${allowed[$rel]:-0}
  if [ "$n" -gt "$limit" ]; then
    echo "$clears" | sed "s|^$src/|src/|"
    echo "  ($rel clears staleness flags on $n lines, $limit of them for edits that are no column's)"
    status=1
  fi
  case "$rel" in
    grids/* | imports/* | mainwindow/* | maps/* | calc/*) ;;
    *) continue ;;
  esac
  bounds=$(perl -ne '
    next if m{^\s*//};
    s{//.*$}{};
    my $arg = qr{(?:[^(),]|\((?:[^()]|\([^()]*\))*\))*};
    print "$ARGV:$.: $_"
      if /\b(?:CellFormat|ColumnFormat|F)::(?:Number|Currency|Dollars|Whole)\($arg,$arg,$arg,/
      || /\b(?:CellFormat|ColumnFormat|F)::Whole\($arg,$arg\)/
      || /\bWholeNumberFormat\(/ && !/^\s*CellFormat\s+WholeNumberFormat\(/;
    close ARGV if eof;
  ' "$f")
  n=0
  [ -n "$bounds" ] && n=$(grep -c . <<<"$bounds")
  limit=${formats[$rel]:-0}
  if [ "$n" -gt "$limit" ]; then
    echo "$bounds" | sed "s|^$src/|src/|"
    echo "  ($rel writes bounds of its own on $n lines, $limit of them the rule's own)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "no staleness flag cleared and no column bounds written outside the column rule"
exit $status
