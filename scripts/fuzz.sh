#!/usr/bin/env bash
# Fuzzes every reader of outside input: scripts/fuzz.sh MINUTES (per target, fractions allowed).
# Builds the fuzz configuration (clang, ASan + UBSan) in build-fuzz/, then runs each target from
# its seed corpus in fuzz/corpus/ (left as it is; what a run finds goes to build-fuzz/corpus/),
# two at a time, and prints minutes, executions, coverage (the edges libFuzzer counts) and crashes
# per target. A crash's input is kept
# in build-fuzz/artifacts/<target>/; replay it with build-fuzz/fuzz/<target> <file>.
# TAVRI_FUZZ_TARGETS="a b" runs only those targets. Exits non-zero when a target crashed or the
# build failed.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:?usage: scripts/fuzz.sh MINUTES}"
seconds="$(awk -v m="$minutes" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')"
parallel="${TAVRI_FUZZ_PARALLEL:-2}"
# A fixed seed makes a short run repeat what it tried (CI sets it); a long run takes a fresh one.
seed_flag=()
[ -n "${TAVRI_FUZZ_SEED:-}" ] && seed_flag=(-seed="$TAVRI_FUZZ_SEED")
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

run_one() {
  local t="$1" work="build-fuzz/corpus/$1" art="build-fuzz/artifacts/$1/"
  mkdir -p "$work" "$art"
  rm -f "$art"/*
  local start=$SECONDS rc=0
  # The model arrays are held to a few megabytes by the targets, so the limits only catch faults.
  "build-fuzz/fuzz/$t" "${seed_flag[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$art" "$work" "fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1 || rc=$?
  local runs cov crashes
  runs="$(awk '/stat::number_of_executed_units:/ { print $2 }' "build-fuzz/$t.log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "build-fuzz/$t.log" | tail -1 | awk '{ print $2 }')"
  crashes="$(find "$art" -type f | wc -l)"
  printf '%s %s %s %s %s %s\n' "$t" "$(awk -v s=$((SECONDS - start)) 'BEGIN { printf "%.1f", s / 60 }')" \
    "${runs:-?}" "${cov:-?}" "$crashes" "$rc" >"build-fuzz/$t.result"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$t" &
done
wait

failed=0
printf '%-24s %8s %12s %9s %8s\n' target minutes executions coverage crashes
for t in "${targets[@]}"; do
  read -r name mins runs cov crashes rc <"build-fuzz/$t.result"
  printf '%-24s %8s %12s %9s %8s\n' "$name" "$mins" "$runs" "$cov" "$crashes"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    echo "--- $t (exit $rc): the end of build-fuzz/$t.log" >&2
    tail -40 "build-fuzz/$t.log" >&2
  fi
done
exit "$failed"
