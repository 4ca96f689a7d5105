#!/usr/bin/env bash
# Fails on an #include "..." under src/ that the table of layers below forbids, naming file and line.
#
# The folders stand in layers, the lowest first; each line names the folders that a folder may
# include besides itself. A folder's forms/ may include what the folder may, the folder itself and
# ui/; the core (everything outside forms/, ui/ and app/) includes no forms/ and no ui/.
set -u

layers=(
  "base       :"
  "session    : base"
  "model      : base session"
  "calc       : base session model"
  "sample     : base session model calc"
  "grids      : base session model calc"
  "reports    : base session model calc grids"
  "maps       : base session model calc grids reports"
  "writer     : base session model calc grids reports output"
  "output     : base session model calc grids reports"
  "graphs     : base session model calc grids reports maps"
  "globe      : base session model calc grids reports maps"
  "imports    : base session model calc grids reports"
  "mainwindow : base session model calc sample grids reports maps writer output graphs globe imports"
  "ui         : base"
  "app        : *"
)

# The plain state structs that Session aggregates. session/ may include these whatever their
# layer; a subsystem that gives Session a member adds its state header here.
state_headers=(
  model/model.h
  calc/calc_state.h
  grids/corr_report_state.h
  grids/grid_flags.h
  grids/selected_block.h
  grids/selection.h
  grids/survey_state.h
  reports/report_state.h
  reports/multiloc/multi_loc_state.h
  maps/map_state.h
  graphs/dirt_value_chart.h
  graphs/theme_facil_state.h
  writer/writer_state.h
)

src="$1"
declare -A allowed
for line in "${layers[@]}"; do
  folder="${line%%:*}"
  folder="${folder// /}"
  allowed[$folder]=" ${line#*:} "
done
declare -A state
for h in "${state_headers[@]}"; do state[$h]=1; done

faults=0
fault() {
  echo "$1: $2"
  faults=$((faults + 1))
}

while IFS=: read -r file line text; do
  rel="${file#"$src"/}"
  [[ "$text" =~ \"([^\"]*)\" ]] && target="${BASH_REMATCH[1]}"
  if [[ "$rel" != */* ]]; then
    fault "src/$rel:$line" "src/ holds only folders; $rel has no layer"
    continue
  fi
  folder="${rel%%/*}"
  if [[ -z "${allowed[$folder]+x}" ]]; then
    fault "src/$rel:$line" "folder $folder/ has no line in the table of layers"
    continue
  fi
  form=0
  [[ "$rel" == */forms/* ]] && form=1
  [[ "$target" != */* ]] && continue  # beside the including file
  to="${target%%/*}"
  to_form=0
  [[ "$target" == */forms/* ]] && to_form=1
  if [[ "${allowed[$folder]}" == *" * "* ]]; then
    continue
  fi
  if ((!form)) && [[ "$folder" != ui ]] && { ((to_form)) || [[ "$to" == ui ]]; }; then
    fault "src/$rel:$line" "includes $target: the core includes no forms/ and no ui/"
    continue
  fi
  [[ "$to" == "$folder" ]] && continue
  ((form)) && [[ "$to" == ui ]] && continue
  [[ "${allowed[$folder]}" == *" $to "* ]] && continue
  [[ "$folder" == session && -n "${state[$target]+x}" ]] && continue
  uses=""
  for f in ${allowed[$folder]}; do uses+=" $f/"; done
  fault "src/$rel:$line" "includes $target, but $folder/ may use only${uses:- itself}"
done < <(grep -rn -E '^\s*#\s*include\s*"' "$src" --include='*.h' --include='*.cpp' --include='*.hpp' | sort)

if ((faults)); then
  echo "$faults include(s) against the layers (table in tests/arch/check_include_layers.sh)"
  exit 1
fi
echo "every include keeps to the layers"
