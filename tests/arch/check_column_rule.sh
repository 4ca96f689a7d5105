#!/usr/bin/env bash
# Fails when code above the calculation clears a staleness flag, or writes a grid column's number
# format with bounds of its own, outside the column rule (grids/column_rules.cpp): a column edit
# clears what depends on it through MarkColumnChanged / ColumnWritten / RecordFieldChanged, and a
# grid's set-up takes its formats from ColumnCellFormat / WriteColumnFormats.
# The commands that are no column edit (a row added or deleted, a store of a whole grid, a file
# opened, a map object moved, a setting changed) keep their clears; each such file is listed below
# with how many it has, so that a clear added to it is reported as well as one in any other file.
# Usage: check_column_rule.sh <src folder>
set -u
src=${1:?usage: check_column_rule.sh <src folder>}
declare -A allowed=(
  [grids/add_grid_rows.cpp]=7     # rows added: the keys and the matrices change
  [grids/close_open_ident.cpp]=4  # a facility's records copied to another
  [grids/grid_cells.cpp]=1        # the row readers' renumbering
  [grids/grid_stores.cpp]=4       # the small grids' stores write their records whole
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
status=0
for dir in grids maps imports mainwindow reports graphs output globe; do
  [ -d "$src/$dir" ] || continue
  for f in $(find "$src/$dir" -name '*.cpp' -o -name '*.h' | sort); do
    rel=${f#"$src"/}
    [ "$rel" = grids/column_rules.cpp ] && continue
    clears=$(perl -ne '
      next if m{^\s*//};
      s{//.*$}{};
      s{"(?:[^"\\]|\\.)*"}{""}g;
      my $bad = 0;
      $bad = 1 if /\b(?:Distances|Pull|Market|CurPop)Calculated\s*=\s*(?:[\w.]+\s*=\s*)*false\b/;
      $bad = 1 if /\b(?:Fac|Sec)RowsChanged\s*=\s*true\b/;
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
    bounds=$(perl -ne '
      next if m{^\s*//};
      s{//.*$}{};
      print "$ARGV:$.: $_" if /SetFormat\(\s*Block::Cols\(.*\b(?:CellFormat::(?:Number|Currency|Dollars)|RequiredNumber|WholeNumberFormat)\(/;
      close ARGV if eof;
    ' "$f")
    if [ -n "$bounds" ] && [[ "$rel" == grids/* || "$rel" == imports/* || "$rel" == mainwindow/* || "$rel" == maps/* ]]; then
      echo "$bounds" | sed "s|^$src/|src/|"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "no staleness flag cleared and no column bounds written outside the column rule"
exit $status
