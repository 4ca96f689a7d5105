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
# A record field that a facility or sector grid column shows (the fields of kFacColumns and
# kSecColumns, read from the tables themselves) is written only by the writer (ApplyFieldEdit,
# ApplyColumnEdit and the stores behind them) and by the code that builds a model from a file or
# from nothing (the readers below). A write is an assignment to such a field of a model record:
# `m.Facilities[i].Curve = ...`, or through a reference to one (`SectorRec& r = ...; r.Radius += 1`,
# `for (auto& f : m.Facilities) f.Curve = 2`);
# a copy (`FacilityRec scratch = ...`) is no model record. The calculations and the commands that
# build records (a facility added on the map, a sub-model) keep their writes, counted as above.
# An import writes a grid's cells only through the writer (ApplyColumnEdit, ApplyRowsAddedEdit):
# in imports/ and in the import doors elsewhere (a file named for an import) a cell written into a main-window grid (one of MainGrids, or the door's `g`, `g_`,
# `grid`) or into a column of a record grid (`kFac...Col`, `kSec...Col`) is reported, the lists of
# the import windows left alone; the loaders that show the model in a grid are counted below.
# The smaller grids' records are held alike: a barrier, an override, a sister pair or a survey's
# rows, written whole through their arrays or by a field their grid shows, only by the writer, the
# stores and the readers (the commands that are no column edit counted in smallWrites). A format
# has bounds of its own too where a CellFormat / ColumnFormat variable has its min or max set, or
# one is built with `.min =` / `.max =` in braces.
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
  [calc/sister_pairs.cpp]=2        # pairs suspended, bars rebuilt: the bars move
  [model/legacy_model_file.cpp]=1  # a model read
  [model/model_file.cpp]=3
  [model/repair_header.cpp]=1
  [sample/sample_market.cpp]=4     # the sample built and balanced
  [writer/tactics/tactics_run.cpp]=3
  [grids/add_grid_rows.cpp]=7     # rows added: the keys and the matrices change
  [grids/close_open_ident.cpp]=4  # a facility's records copied to another
  [grids/grid_cells.cpp]=1        # the row readers' renumbering
  [grids/grid_stores.cpp]=4       # the small grids' stores write their records whole; a deleted row's overrides dropped
  [grids/renumber.cpp]=1          # keys renumbered
  [grids/row_commands.cpp]=7      # rows inserted, deleted and sorted
  [imports/dbf_import.cpp]=1      # the facility maximum grown: its matrices made anew, empty
  [imports/maplink_import.cpp]=2  # a facility, sector or barrier file taken in place of the model's records,
                                  # and the trade-area import's own clear of the distances and the pull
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
  [grids/grid_columns.h]=6   # a column table's format as a cell format, and a field's bounds put in it
  [grids/input_grids.cpp]=3  # the coordinate formats at the decimals in force
  [grids/fac_columns.h]=4    # the results' formats: a column over a field takes the field's bounds
  [grids/sec_columns.h]=1
)
# The model's readers: they build a model (or a scratch one) from a file or from nothing, and the
# grids' row readers that the stores write the records by.
readers=(
  model/model_file.cpp
  model/legacy_model_file.cpp
  imports/maplink_read.cpp  # the facility and sector files: a new record list in place of the model's
  sample/sample_market.cpp
  grids/facility_grid.cpp
  grids/sector_grid.cpp
)
declare -A writes=(
  [calc/basis_of_sales.cpp]=5        # the calculations write what they work out
  [calc/curve_calibration.cpp]=3
  [calc/float_calibration.cpp]=12
  [calc/float_release.cpp]=1
  [calc/image_calibration.cpp]=4
  [calc/pce.cpp]=3
  [calc/population.cpp]=3
  [writer/tactics/tactics_run.cpp]=1
  [graphs/dirt_value.cpp]=1          # the images put back after the graph's runs
  [mainwindow/sub_model.cpp]=9       # a sub-model built from the model
  [mainwindow/project_import.cpp]=1  # a read model's current population starts at the base one
  [maps/path_facsec_edit.cpp]=10     # New Facil: a record added with its defaults
  [reports/multiloc/multi_location.cpp]=19  # the test sites of a search
)
# The imports that write a grid's cells of their own: what the grid shows of the model after a read.
declare -A cells=(
  [imports/maplink_import.cpp]=1  # the trade-area sectors' tracts shown as the model holds them
)
# The main window's grids, as MainGrids names them.
sheets=$(sed -n '/^ *Sheet sp/,/;/p' "$src/grids/main_grids.h" 2>/dev/null | grep -o 'sp[A-Za-z0-9_]*' | paste -sd'|')
# The stores and row readers of the smaller grids, which write their records whole.
smallReaders=(
  grids/grid_stores.cpp
  grids/survey_grid.cpp
  mainwindow/project_import.cpp  # the file's barriers and overrides read into its scratch model
)
declare -A smallWrites=(
  [grids/adjust_dot_value.cpp]=1   # a survey rescaled to its facility's new draw
  [grids/barrier_grid.cpp]=2       # a barrier's incomplete weights cleared as it loads
  [grids/close_open_ident.cpp]=1   # a facility's sister pair copied to another
  [grids/survey_commands.cpp]=3    # surveys deleted, the average purchases worked out
  [imports/survey_import.cpp]=1    # a survey file taken whole
  [mainwindow/sub_model.cpp]=2     # a sub-model built from the model
  [maps/path_barrier_edit.cpp]=18  # barriers drawn and moved on the map
)
# The fields of the two column tables, as the tables name them (Field<&R::Curve>).
fields=$(cat "$src/grids/fac_columns.h" "$src/grids/sec_columns.h" 2>/dev/null |
  grep -o 'Field<&[A-Z]::[A-Za-z0-9_]*>' | sed 's/.*:://; s/>//' | sort -u | paste -sd'|')
# Prints the lines found in file $rel and fails when they are more than its allowance.
# Usage: over <lines> <allowed> <what they do> <what the allowed ones are>
over() {
  local n=0
  [ -n "$1" ] && n=$(grep -c . <<<"$1")
  [ "$n" -le "$2" ] && return 0
  echo "$1" | sed "s|^$src/|src/|"
  echo "  ($rel $3 on $n lines, $2 of them $4)"
  return 1
}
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
  # The writer of record fields clears what the fields it writes feed, as the rule does.
  [ "$rel" = grids/field_edit.cpp ] && clears=
  over "$clears" "${allowed[$rel]:-0}" "clears staleness flags" "for edits that are no column's" || status=1
  if [ -n "$fields" ] && [[ "$rel" != grids/field_edit.cpp && " ${readers[*]} " != *" $rel "* ]]; then
    written=$(FIELDS="$fields" perl -e '
      my $f = qr/(?:$ENV{FIELDS})/;
      my $op = qr/(?:=(?!=)|[-+*\/]=|\+\+|--)/;
      my @lines = <>;
      my %refs;
      for (@lines) {
        my $l = $_;
        $l =~ s{//.*$}{};
        $refs{$1} = 1 while $l =~ /\b(?:FacilityRec|SectorRec|SectorDemo|FacilityText)\s*[&*]\s*(\w+)/g;
        $refs{$1} = 1 while $l =~ /\bauto\s*[&*]\s*(\w+)\s*=[^;]*\b(?:Facilities|Sectors|SectorDemos|FacilityTexts)\s*\[/g;
        # A range-for over a record array: each element is a model record.
        $refs{$1} = 1 while $l =~ /\bauto\s*&\s*(\w+)\s*:[^;)]*\b(?:Facilities|Sectors|SectorDemos|FacilityTexts)\b/g;
      }
      my $vars = join("|", map { quotemeta } sort keys %refs);
      for my $i (0 .. $#lines) {
        my $l = $lines[$i];
        next if $l =~ m{^\s*//};
        $l =~ s{//.*$}{};
        $l =~ s{"(?:[^"\\]|\\.)*"}{""}g;
        my $bad = $l =~ /\b(?:Facilities|Sectors|SectorDemos|FacilityTexts)\s*\[(?:[^\[\]]|\[[^\]]*\])*\]\s*\.\s*$f\s*$op/;
        $bad ||= $vars ne "" && $l =~ /\b(?:$vars)\s*(?:\.|->)\s*$f\s*$op/;
        print "$ARGV:" . ($i + 1) . ": $l" if $bad;
      }
    ' "$f")
    over "$written" "${writes[$rel]:-0}" "writes record fields of grid columns" "for edits that are no column's" ||
      status=1
  fi
  # The import doors outside imports/ (Open Prj File) are held alike; their windows are forms.
  door=${rel##*/}
  if [[ "$rel" == imports/* || ("$door" == *import* && "$rel" != */forms/*) ]]; then
    cellWrites=$(SHEETS="${sheets:-spfacil1|spsector1}" perl -ne '
      next if m{^\s*//};
      s{//.*$}{};
      s{"(?:[^"\\]|\\.)*"}{""}g;
      my $sheet = qr/\b(?:g|g_|grid|$ENV{SHEETS})\s*(?:\.|->)\s*/;
      my $set = qr/(?:SetNumber|SetText|ClearCell|SetValue)\s*\(/;
      print "$ARGV:$.: $_" if /$sheet$set/ || /\b$set\s*k(?:Fac|Sec)\w*Col\b/;
      close ARGV if eof;
    ' "$f")
    over "$cellWrites" "${cells[$rel]:-0}" "writes grid cells past the writer" "the model shown" || status=1
  fi
  if [[ "$rel" != grids/field_edit.cpp && " ${readers[*]} ${smallReaders[*]} " != *" $rel "* ]]; then
    written=$(perl -e '
      my $idx = qr/\[(?:[^\[\]]|\[[^\]]*\])*\]/;
      my $op = qr/(?:=(?!=)|[-+*\/]=|\+\+|--)/;
      # Each smaller grid'"'"'s record array, its record type and the fields its grid shows. A
      # reference is a model record where it is taken from the array (a scratch record filled by
      # a reader is none, nor a sister bar, which is a barrier the program builds).
      my %fam = (
        bar => [qr/Barriers/, qr/BarrierRec/,
                qr/(?:BarrierKey|X1|Y1|X2|Y2|Weight1|Weight2|CrossX|CrossY|CrossCount)/],
        ovr => [qr/(?:Curve|Image|Radius)Overrides/, qr/OverrideRec/, qr/(?:FacilityKey|SectorKey|Value)/],
        sis => [qr/SisterPairs/, qr/SisterPair/, qr/(?:PairKey|Facility1Key|Facility2Key|Strength1|Strength2)/],
        svy => [qr/Surveys/, qr/SurveyRec/, qr/Rows\s*$idx\s*\.\s*(?:SectorKey|Customers|AvgPurchase)/],
        row => [qr/Rows/, qr/SurveyRow/, qr/(?:SectorKey|Customers|AvgPurchase)/],
      );
      my %refOf = map {
        my ($arr, $type) = @{$fam{$_}};
        ($_ => qr/\b(?:$type|auto)\s*[&*]\s*(\w+)\s*(?:=[^;]*\b$arr\s*\[|:[^;)]*\b$arr\b)/)
      } keys %fam;
      my @lines = <>;
      my %refs;
      for (@lines) {
        next unless /\[|:/;
        my $l = $_;
        $l =~ s{//.*$}{};
        for my $k (keys %fam) {
          $refs{$k}{$1} = 1 while $l =~ /$refOf{$k}/g;
        }
      }
      my @checks;
      for my $k (sort keys %fam) {
        my ($arr, $type, $f) = @{$fam{$k}};
        # A record written whole through its array, or a field of it; a survey row only through
        # its survey or a reference to it.
        push @checks, qr/\b$arr\s*$idx(?:\s*\.\s*$f(?:\s*$idx)?)?\s*$op/ if $k ne "row";
        my $vars = join("|", map { quotemeta } sort keys %{$refs{$k}});
        push @checks, qr/\b(?:$vars)\s*(?:\.|->)\s*$f(?:\s*$idx)?\s*$op/ if $vars ne "";
      }
      for my $i (0 .. $#lines) {
        my $l = $lines[$i];
        next if $l =~ m{^\s*//};
        $l =~ s{//.*$}{};
        next unless $l =~ /$op/;
        $l =~ s{"(?:[^"\\]|\\.)*"}{""}g;
        for my $c (@checks) {
          if ($l =~ $c) { print "$ARGV:" . ($i + 1) . ": $l"; last; }
        }
      }
    ' "$f")
    over "$written" "${smallWrites[$rel]:-0}" "writes records of the smaller grids" "for edits that are no column's" ||
      status=1
  fi
  case "$rel" in
    grids/* | imports/* | mainwindow/* | maps/* | calc/*) ;;
    *) continue ;;
  esac
  bounds=$(perl -e '
    my $arg = qr{(?:[^(),]|\((?:[^()]|\([^()]*\))*\))*};
    my @lines = <>;
    my %formats;
    for (@lines) {
      my $l = $_;
      $l =~ s{//.*$}{};
      $formats{$1} = 1 while $l =~ /\b(?:CellFormat|ColumnFormat)\s*[&*]?\s*(\w+)\s*[=;{(),]/g;
    }
    delete $formats{$_} for qw(Text Static Number Currency Dollars Whole Cell);
    my $vars = join("|", map { quotemeta } sort keys %formats);
    for my $i (0 .. $#lines) {
      local $_ = $lines[$i];
      next if m{^\s*//};
      s{//.*$}{};
      print "$ARGV:" . ($i + 1) . ": $_"
        if /\b(?:CellFormat|ColumnFormat|F)::(?:Number|Currency|Dollars|Whole)\($arg,$arg,$arg,/
        || /\b(?:CellFormat|ColumnFormat|F)::Whole\($arg,$arg\)/
        || /\bWholeNumberFormat\(/ && !/^\s*CellFormat\s+WholeNumberFormat\(/
        || /\b(?:CellFormat|ColumnFormat)\s*(?:\w+\s*)?\{[^}]*\.(?:min|max)\s*=/
        || $vars ne "" && /\b(?:$vars)\s*(?:\.|->)\s*(?:min|max)\s*=(?!=)/;
    }
  ' "$f")
  over "$bounds" "${formats[$rel]:-0}" "writes bounds of its own" "the rule's own" || status=1
done
[ $status -eq 0 ] &&
  echo "no staleness flag cleared, no column bounds and no grid column's record field written outside the column rule"
exit $status
