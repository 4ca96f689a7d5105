#!/usr/bin/env bash
# Fuzzes every reader of outside input. Builds the fuzz configuration (clang, ASan + UBSan) in
# build-fuzz/, then runs the targets two at a time in one of two ways:
#   scripts/fuzz.sh MINUTES   a long run by hand: each target for MINUTES (fractions allowed) with a
#                             fresh seed, from its seed corpus fuzz/corpus/<target> (left as it is)
#                             and build-fuzz/corpus/<target>, which each long run grows.
#   scripts/fuzz.sh --fixed   CI's run (scripts/fuzz-ci.sh): each target runs the number of inputs
#                             fuzz/ci_runs.txt gives it, with seed 1, from its seed corpus alone, in
#                             one process, without address randomisation and without the mutations
#                             that copy compared values (addresses among them), so that the same
#                             commit tries the same inputs on every machine. Its time guard (TAVRI_FUZZ_GUARD seconds a target, 60 unless
#                             set) only stops a machine too slow for the step, and fails it by name.
# Prints seconds, executions, coverage (the edges libFuzzer counts), crashes and the seed per
# target. A crash's input is kept in build-fuzz/artifacts/<target>/; replay it with
# build-fuzz/fuzz/<target> <file>. TAVRI_FUZZ_TARGETS="a b" runs only those targets. Exits
# non-zero when a target crashed, a fixed run stopped short, or the build failed.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:?usage: scripts/fuzz.sh MINUTES | --fixed}"
parallel="${TAVRI_FUZZ_PARALLEL:-2}"
source scripts/env.sh

# Held to no warning, as g++'s build of scripts/test.sh is: clang sees what g++ does not.
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DTAVRI_CORE_ONLY=ON -DTAVRI_FUZZ=ON -DTAVRI_SANITIZE=ON -DTAVRI_BUILD_TESTS=OFF -DTAVRI_BUILD_BENCH=OFF -DTAVRI_WERROR=ON >/dev/null
cmake --build build-fuzz -j"${TAVRI_FUZZ_JOBS:-$jobs}" --target tavri_fuzz_targets

targets=()
if [ -n "${TAVRI_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$TAVRI_FUZZ_TARGETS"
else
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

launch=()
if [ "$mode" = --fixed ]; then
  guard="${TAVRI_FUZZ_GUARD:-60}"
  # Without address randomisation: the order of two addresses decides branches of the string
  # code, and so the coverage that steers what is tried next.
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    launch=(setarch "$(uname -m)" -R)
  else
    echo "warning: setarch cannot turn address randomisation off here; the fixed runs may try" \
      "other inputs than on another machine" >&2
  fi
  for t in "${targets[@]}"; do
    if ! awk -v t="$t" '$1 == t { found = 1 } END { exit !found }' fuzz/ci_runs.txt; then
      echo "fuzz/ci_runs.txt gives no number of inputs for $t" >&2
      exit 1
    fi
  done
else
  seconds="$(awk -v m="$mode" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')"
fi

# The libFuzzer options of one target's run, one a line.
options() {
  local t="$1"
  if [ "$mode" = --fixed ]; then
    # The seed files in one order on every file system, and no corpus folder: nothing found is
    # kept, so nothing from one run changes the next.
    find "fuzz/corpus/$t" -type f | LC_ALL=C sort | paste -sd, >"build-fuzz/$t.seeds"
    echo "-seed=1"
    # The values of comparisons, which the mutations copy into inputs, include addresses.
    echo "-use_cmp=0"
    echo "-runs=$(awk -v t="$t" '$1 == t { print $2 }' fuzz/ci_runs.txt)"
    echo "-max_total_time=$guard"
    echo "-seed_inputs=@build-fuzz/$t.seeds"
  else
    mkdir -p "build-fuzz/corpus/$t"
    echo "-max_total_time=$seconds"
    echo "build-fuzz/corpus/$t"
    echo "fuzz/corpus/$t"
  fi
}

run_one() {
  local t="$1" art="build-fuzz/artifacts/$1/"
  mkdir -p "$art"
  rm -f "$art"/*
  local opts=()
  mapfile -t opts < <(options "$t")
  # The target's temporary files lie in a folder of a fixed-length name, so that no path's length
  # (which a loop over its letters counts) differs between machines.
  local tmp start=$EPOCHREALTIME rc=0
  tmp="$(mktemp -d /tmp/tavri-fuzz.XXXXXX)"
  # The model arrays are held to a few megabytes by the targets, so the limits only catch faults.
  local command=("${launch[@]}" "build-fuzz/fuzz/$t" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$art" "${opts[@]}")
  echo "${command[*]}" >"build-fuzz/$t.log"
  TMPDIR="$tmp" "${command[@]}" >>"build-fuzz/$t.log" 2>&1 || rc=$?
  rm -rf "$tmp"
  local runs cov seed crashes wanted=-
  runs="$(awk '/stat::number_of_executed_units:/ { print $2 }' "build-fuzz/$t.log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "build-fuzz/$t.log" | tail -1 | awk '{ print $2 }')"
  seed="$(awk '/INFO: Seed:/ { print $3 }' "build-fuzz/$t.log" | head -1)"
  crashes="$(find "$art" -type f | wc -l)"
  [ "$mode" = --fixed ] && wanted="$(awk -v t="$t" '$1 == t { print $2 }' fuzz/ci_runs.txt)"
  printf '%s %s %s %s %s %s %s %s\n' "$t" "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')" "${runs:-0}" "${cov:-?}" "$crashes" "${seed:-?}" \
    "$rc" "$wanted" >"build-fuzz/$t.result"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$t" &
done
wait

failed=0
printf '%-24s %8s %12s %9s %8s %11s\n' target seconds executions coverage crashes seed
for t in "${targets[@]}"; do
  read -r name secs runs cov crashes seed rc wanted <"build-fuzz/$t.result"
  printf '%-24s %8s %12s %9s %8s %11s\n' "$name" "$secs" "$runs" "$cov" "$crashes" "$seed"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    echo "--- $t (exit $rc): the end of build-fuzz/$t.log" >&2
    tail -40 "build-fuzz/$t.log" >&2
  elif [ "$wanted" != - ] && [ "$runs" -lt "$wanted" ]; then
    failed=1
    echo "--- $t: the time guard of $guard s stopped it after $runs of its $wanted inputs;" \
      "this machine is too slow for the fixed fuzz step (TAVRI_FUZZ_GUARD sets the guard)" >&2
  fi
done
exit "$failed"
