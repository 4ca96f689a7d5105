#!/usr/bin/env bash
# Times what CI runs on a cold machine: clones the repository fresh, turns the compiler cache off,
# runs scripts/test.sh on 2 jobs and prints the minutes spent configuring, building and testing.
#   bash scripts/ci-budget.sh [<commit>]     (default: HEAD; TAVRI_BUDGET_JOBS=N for another count)
# Every cmake and ctest call of the test command is timed through a small wrapper on PATH, so the
# figures cover whatever steps the test command has at that commit; their -j is set to the budget.
# On a shared machine the wall-clock minutes grow with the load; the processor minutes do not, and
# divided by the jobs they give what an idle machine with that many cores would take.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
ref="${1:-HEAD}"
budget_jobs="${TAVRI_BUDGET_JOBS:-2}"
work="$(mktemp -d "${TMPDIR:-/tmp}/tavri-budget.XXXXXX")"
trap 'rm -rf "$work"' EXIT

git clone -q --no-local "$src" "$work/clone"
git -C "$work/clone" checkout -q --detach "$(git -C "$src" rev-parse "$ref")"

mkdir -p "$work/bin"
for tool in cmake ctest; do
  real="$(command -v "$tool")"
  cat >"$work/bin/$tool" <<WRAP
#!/usr/bin/env bash
args=()
for a in "\$@"; do
  case "\$a" in -j[0-9]*) a="-j$budget_jobs" ;; esac
  args+=("\$a")
done
case "$tool \$*" in
  "ctest "*) phase=tests ;;
  "cmake --build"*) phase=build ;;
  "cmake -S"*|"cmake -B"*) phase=configure ;;
  *) exec "$real" "\${args[@]}" ;;
esac
start=\$(date +%s.%N)
"$real" "\${args[@]}"; rc=\$?
# The processor time of the call and everything it started (user and system), from the shell.
times >"$work/times.\$\$"
cpu=\$(tail -1 "$work/times.\$\$" | awk '{ split(\$1, u, "m"); split(\$2, s, "m"); print u[1] * 60 + u[2] + s[1] * 60 + s[2] }')
rm -f "$work/times.\$\$"
echo "\$phase \$start \$(date +%s.%N) \$cpu" >>"$work/times"
exit \$rc
WRAP
  chmod +x "$work/bin/$tool"
done

export CCACHE_DISABLE=1
: >"$work/times"
echo "Commit $(git -C "$work/clone" log -1 --format='%h %s')"
echo "Load before: $(uptime | sed 's/.*load average/load average/')"
start=$(date +%s)
rc=0
PATH="$work/bin:$PATH" bash "$work/clone/scripts/test.sh" >"$work/log" 2>&1 || rc=$?
total=$(( $(date +%s) - start ))
echo "Load after:  $(uptime | sed 's/.*load average/load average/')"
if [ "$rc" -ne 0 ]; then
  tail -40 "$work/log"
  echo "The test command failed (exit $rc)"
fi

lines=$(cd "$work/clone" && git ls-files -- '*.cpp' '*.h' | xargs cat | wc -l)
awk -v total="$total" -v jobs="$budget_jobs" -v lines="$lines" '
  { wall[$1] += $3 - $2; cpu[$1] += $4 }
  END {
    printf "Jobs %d, compiler cache off       wall     processor   processor / jobs\n", jobs
    split("configure build tests", phases, " ")
    for (i = 1; i <= 3; ++i) {
      p = phases[i]
      printf "  %-10s %19.1f min %9.1f min %9.1f min\n", p, wall[p] / 60, cpu[p] / 60, cpu[p] / 60 / jobs
      allcpu += cpu[p]
    }
    printf "  total      %19.1f min %9.1f min %9.1f min\n", total / 60, allcpu / 60, allcpu / 60 / jobs
    printf "Build per thousand lines of C++ (%d lines): %.1f s wall, %.1f processor-s\n", lines,
           wall["build"] / (lines / 1000), cpu["build"] / (lines / 1000)
  }' "$work/times"
exit "$rc"
