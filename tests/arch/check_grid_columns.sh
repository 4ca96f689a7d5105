#!/usr/bin/env bash
# Fails when code in grids/ or imports/ names a grid column by its number instead of by the grid's
# column table (grids/*_columns.h, or the named constants beside a small grid): a cell read or
# write, a block, a column test or a column loop with a literal column. Column 0, the row
# headings, may be named by number. Usage: check_grid_columns.sh <src folder>
set -u
src=${1:?usage: check_grid_columns.sh <src folder>}
status=0
sheet='SetText|SetNumber|Number|Text|Float|Whole16|Whole32|MapKey|ToField|DisplayText|Value|ClearCell|HasFormula|SetActiveCell|SetCurrentCell|ScrollIntoView|FitColWidth|SetColHidden|SetColWidth|TextColWidth|ColWidth|SetFormat|SetLocked|CellText|num|txt'
for f in $(find "$src/grids" "$src/imports" -name '*.cpp' -o -name '*.h' | sort); do
  case "$f" in *_columns.h) continue ;; esac
  hits=$(perl -ne '
    BEGIN { $sheet = shift @ARGV; }
    next if m{^\s*//};
    s{//.*$}{};
    s{"(?:[^"\\]|\\.)*"}{""}g;
    my $bad = 0;
    # A method call with a literal first argument: g.SetText(2, r, ...).
    $bad = 1 if /(?:\.|->)(?:$sheet)\(\s*[1-9]\d*\s*,/;
    # A local writer with a literal column first: num(17, v).
    $bad = 1 if /\b(?:num|txt)\(\s*[1-9]\d*\s*,/;
    # A free reader with the grid first and a literal column: Float(g, 3, r).
    $bad = 1 if /\b(?:$sheet)\(\s*(?!k[A-Z])[a-z][\w.]*\s*,\s*[1-9]\d*\s*,/;
    # A block of literal columns.
    $bad = 1 if /Block::(?:Cols|Cell)\(\s*[1-9]/;
    # A column tested or looped over by number; the first column may bound a range.
    $bad = 1 if /\b(?:c|col|column)\s*(?:==|!=)\s*[1-9]\d*\b/;
    $bad = 1 if /\b(?:c|col|column)\s*(?:<=|>=|<|>)\s*(?:[2-9]|[1-9]\d+)\b/;
    $bad = 1 if /for\s*\(\s*int\s+(?:c|col)\s*=\s*(?:[2-9]|[1-9]\d+)\s*;/;
    $bad = 1 if /for\s*\(\s*int\s+(?:c|col)\s*:\s*\{\s*[1-9]/;
    print "$ARGV:$.: $_" if $bad;
    close ARGV if eof;
  ' "$sheet" "$f")
  if [ -n "$hits" ]; then
    echo "$hits"
    status=1
  fi
done
[ $status -eq 0 ] && echo "no literal grid column outside the column tables"
exit $status
